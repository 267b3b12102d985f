// SPDX-License-Identifier: GPL-3.0-or-later
// A self-voiced window listing the speech history as it was when the window
// opened: one row per utterance with its time and voice, newest last and
// selected, read as any list is; "Copy all" puts the rows on the clipboard
// as lines of text. Main thread only.
#pragma once

#include "dialogs/VoOpeningSpeech.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxListBox;
class VoSpeech;

class VoSpeechHistoryDialog : public wxDialog
{
public:
    // The rows are taken from the speech's history now; later speech (this
    // window's own, too) is not added.
    VoSpeechHistoryDialog(wxWindow* parent, VoSpeech& speech);

    wxListBox* GetListBox() const { return m_list; }
    const wxArrayString& GetRows() const { return m_rows; }
    // The rows as copied: one line each, newest last.
    wxString GetText() const;

private:
    void OnCopy(wxCommandEvent& event);

    wxArrayString m_rows;
    wxListBox* m_list = nullptr;
    VoSpeech& m_speech;
    VoSelfVoicing m_selfVoicing;
    VoOpeningSpeech m_opening;

    wxDECLARE_ABSTRACT_CLASS(VoSpeechHistoryDialog);
    wxDECLARE_EVENT_TABLE();
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The sample's preferences: a "General" page bound to the value the menu's
// toggle item edits, and a "Speech" page with the speech settings panel of
// each channel. OK applies what was changed; Cancel leaves the channels as
// they were.
#pragma once

#include "dialogs/VoOpeningSpeech.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/propdlg.h>

class wxPanel;
class wxTTSSpeechSettingsPanel;

class SampleSettingsDialog : public wxPropertySheetDialog
{
public:
    SampleSettingsDialog() = default;
    SampleSettingsDialog(wxWindow* parent, wxWindowID id = 10002, const wxString& caption = _("Preferences"),
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                         long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    bool Create(wxWindow* parent, wxWindowID id = 10002, const wxString& caption = _("Preferences"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    void CreateControls();

    bool TransferDataFromWindow() override;
    // A cancelled dialog puts back the engines its panels changed.
    void EndModal(int retCode) override;

    wxPanel* GetGeneralPanel() const { return m_generalPanel; }
    wxTTSSpeechSettingsPanel* GetMainChannelPanel() const { return m_mainChannelPanel; }
    wxTTSSpeechSettingsPanel* GetContentChannelPanel() const { return m_contentChannelPanel; }

private:
    wxPanel* m_generalPanel = nullptr;
    wxTTSSpeechSettingsPanel* m_mainChannelPanel = nullptr;
    wxTTSSpeechSettingsPanel* m_contentChannelPanel = nullptr;
    VoSelfVoicing m_selfVoicing;
    VoOpeningSpeech m_opening;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(SampleSettingsDialog);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The summary view's window: a read-only text shown beside the menu, with a
// row of buttons that read it aloud on the content channel (all of it, from
// the caret, sentence by sentence) and stop or pause the reading.
#pragma once

#include "voicing/VoSelfVoicing.h"
#include "voicing/VoTextCtrl.h"

#include <wx/panel.h>

class wxBoxSizer;
class wxButton;
class VoButtonAdapter;
class VoTextCtrl;
class VoTextCtrlAdapter;

class VoSummaryViewPanel : public wxPanel
{
public:
    enum
    {
        ID_SPEAK_ALL = 11100,
        ID_SPEAK_FROM_CURSOR = 11101,
        ID_STOP = 11102,
        ID_PAUSE = 11103,
        ID_PREVIOUS_SENTENCE = 11104,
        ID_NEXT_SENTENCE = 11105
    };

    VoSummaryViewPanel() = default;
    VoSummaryViewPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxNO_BORDER | wxTAB_TRAVERSAL);
    // Takes the two sentence buttons' adapters off before the buttons go.
    ~VoSummaryViewPanel() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxNO_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    // The summary view writes its text here; the panel never changes it.
    VoTextCtrl* GetTextCtrl() const { return m_textCtrl; }
    const VoSelfVoicing& GetSelfVoicing() const { return m_selfVoicing; }

protected:
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnSpeakAll(wxCommandEvent& event);
    void OnSpeakFromCursor(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnUpdatePause(wxUpdateUIEvent& event);
    void OnPreviousSentence(wxCommandEvent& event);
    void OnNextSentence(wxCommandEvent& event);

private:
    // The text control's own adapter, which does all the reading.
    VoTextCtrlAdapter* Reader() const;

    wxBoxSizer* m_innerSizer = nullptr;
    VoTextCtrl* m_textCtrl = nullptr;
    wxBoxSizer* m_buttonSizer = nullptr;
    wxButton* m_speakAllButton = nullptr;
    wxButton* m_speakFromCursorButton = nullptr;
    wxButton* m_stopButton = nullptr;
    wxButton* m_previousButton = nullptr;
    wxButton* m_nextButton = nullptr;
    VoButtonAdapter* m_nextAdapter = nullptr;
    VoButtonAdapter* m_previousAdapter = nullptr;
    VoSelfVoicing m_selfVoicing;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoSummaryViewPanel);
    wxDECLARE_EVENT_TABLE();
};

// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog of the speech settings family that holds no controls of its own:
// owners put speech settings panels into it.
#pragma once

#include <wx/dialog.h>

class wxTTSSpeechSettingsPanel;

class wxTTSSpeechSettingsDialog : public wxDialog
{
public:
    wxTTSSpeechSettingsDialog() {}
    wxTTSSpeechSettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                              long style = wxDEFAULT_DIALOG_STYLE);

    wxTTSSpeechSettingsPanel* GetPanel() const { return m_panel; }
    void SetPanel(wxTTSSpeechSettingsPanel* panel) { m_panel = panel; }

private:
    wxTTSSpeechSettingsPanel* m_panel = nullptr;
    int m_channel = 0;
    int m_selection = 0;

    wxDECLARE_DYNAMIC_CLASS(wxTTSSpeechSettingsDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxTTSSpeechSettingsDialog);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of the MP3 settings: owners either put a panel of their own into
// it or let CreatePanel make the usual one with OK and Cancel.
#pragma once

#include <wx/dialog.h>

class wxTTSMP3SettingsPanel;

class wxTTSMP3SettingsDialog : public wxDialog
{
public:
    wxTTSMP3SettingsDialog() {}
    wxTTSMP3SettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxDEFAULT_DIALOG_STYLE);

    // Makes a settings panel above OK and Cancel and lays the dialog out.
    wxTTSMP3SettingsPanel* CreatePanel();

    wxTTSMP3SettingsPanel* GetPanel() const { return m_panel; }
    void SetPanel(wxTTSMP3SettingsPanel* panel) { m_panel = panel; }

private:
    wxTTSMP3SettingsPanel* m_panel = nullptr;
    int m_selection = 0;

    wxDECLARE_DYNAMIC_CLASS(wxTTSMP3SettingsDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxTTSMP3SettingsDialog);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/wxTTSMP3SettingsDialog.h"

#include "dialogs/wxTTSMP3SettingsPanel.h"

#include <wx/button.h>
#include <wx/sizer.h>

// Sets the dialog up in two steps: the constructor makes an empty window, and CreatePanel fills it
// and hands back the panel, so that the owner can give it values before showing the dialog.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSMP3SettingsDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTTSMP3SettingsDialog, wxDialog)
wxEND_EVENT_TABLE()

wxTTSMP3SettingsDialog::wxTTSMP3SettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                               const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
}
// clang-format on

wxTTSMP3SettingsPanel* wxTTSMP3SettingsDialog::CreatePanel()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    m_panel = new wxTTSMP3SettingsPanel(this, wxID_ANY);
    top->Add(m_panel, 1, wxGROW | wxALL, 5);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetHelpText(_("Keeps these settings."));
    buttons->AddButton(ok);
    wxButton* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    cancel->SetHelpText(_("Leaves the settings as they were."));
    buttons->AddButton(cancel);
    // Realize puts the buttons in the platform's own order, so it has to follow the last
    // AddButton.
    buttons->Realize();
    top->Add(buttons, 0, wxGROW | wxALL, 5);
    // Fitting waits until every child is in the sizer, since the size is taken from the finished
    // layout.
    SetSizerAndFit(top);
    ok->SetDefault();
    return m_panel;
}

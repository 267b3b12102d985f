// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/wxTTSSpeechSettingsDialog.h"

// Passes the constructor's arguments straight to wxDialog and adds no behaviour: the event table
// is empty, so events are handled by the base class.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSSpeechSettingsDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTTSSpeechSettingsDialog, wxDialog)
wxEND_EVENT_TABLE()

wxTTSSpeechSettingsDialog::wxTTSSpeechSettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                                     const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
}
// clang-format on

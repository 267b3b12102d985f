// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line field in which the user sets a key combination by pressing
// keys rather than typing, made for keyboard-only and screen-reader use:
// Alt, Control and Shift are toggled one press at a time instead of being
// held, any other valid key becomes the key, and after every key the field
// shows the spoken form of the combination ("Control + Shift + F5") and takes
// the focus again so that the new value is read out.
#pragma once

#include "settings/wxShortcutManager.h"

#include <wx/textctrl.h>

class wxShortcutCtrl : public wxTextCtrl
{
public:
    wxShortcutCtrl();
    wxShortcutCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                   const wxString& name = wxTextCtrlNameStr);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxTextCtrlNameStr);

    // Sets the text to GetShortcutText(); the owner calls it after putting a
    // shortcut into the member.
    void UpdateText();
    // The spoken form of the member's modifiers and key.
    wxString GetShortcutText() const;

    wxShortcutItem& GetShortcut() { return m_shortcut; }
    const wxShortcutItem& GetShortcut() const { return m_shortcut; }

    // The item being edited; only its flags and key code change here. Starts
    // with no modifiers and the letter A.
    wxShortcutItem m_shortcut;

protected:
    void OnKeyDown(wxKeyEvent& event);
    // Keeps the text equal to GetShortcutText() whatever else tries to edit
    // it (pasting, middle-click insertion); only the key handler changes it.
    void OnText(wxCommandEvent& event);
    void OnClipboard(wxClipboardTextEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(wxShortcutCtrl);
    wxDECLARE_NO_COPY_CLASS(wxShortcutCtrl);
    wxDECLARE_EVENT_TABLE();
};

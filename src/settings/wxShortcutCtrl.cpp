// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/wxShortcutCtrl.h"

#include <wx/accel.h>
#include <wx/defs.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxShortcutCtrl, wxTextCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(wxShortcutCtrl, wxTextCtrl)
    EVT_KEY_DOWN(wxShortcutCtrl::OnKeyDown)
    EVT_TEXT(wxID_ANY, wxShortcutCtrl::OnText)
    EVT_TEXT_PASTE(wxID_ANY, wxShortcutCtrl::OnClipboard)
    EVT_TEXT_CUT(wxID_ANY, wxShortcutCtrl::OnClipboard)
wxEND_EVENT_TABLE()
// clang-format on

wxShortcutCtrl::wxShortcutCtrl() : m_shortcut(0, wxEmptyString, wxEmptyString, wxEmptyString, 0, 'A') {}

wxShortcutCtrl::wxShortcutCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
    : wxShortcutCtrl()
{
    Create(parent, id, value, pos, size, style, name);
}

bool wxShortcutCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                            const wxSize& size, long style, const wxString& name)
{
    return wxTextCtrl::Create(parent, id, value, pos, size, style, wxDefaultValidator, name);
}

void wxShortcutCtrl::UpdateText()
{
    // SetValue, not ChangeValue: the owner hears of every new combination
    // through the text event.
    SetValue(GetShortcutText());
}

wxString wxShortcutCtrl::GetShortcutText() const
{
    return wxGetSpokenShortcutText(m_shortcut.m_flags, m_shortcut.m_keyCode);
}

void wxShortcutCtrl::OnKeyDown(wxKeyEvent& event)
{
    const int keyCode = event.GetKeyCode();
    switch (keyCode)
    {
    // Tab moves on and Return confirms through the default handling. Escape
    // is never taken as the key: it cancels the dialog around the field.
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE:
        event.Skip();
        return;
    case WXK_SHIFT:
        m_shortcut.m_flags ^= wxACCEL_SHIFT;
        break;
    case WXK_ALT:
        m_shortcut.m_flags ^= wxACCEL_ALT;
        break;
    case WXK_CONTROL:
        m_shortcut.m_flags ^= wxACCEL_CTRL;
        break;
    default:
        if (IsValidShortcutKey(keyCode))
            m_shortcut.m_keyCode = keyCode;
        break;
    }
    // Consumed: no character is typed and no native editing happens.
    UpdateText();
    SetFocus();
}

void wxShortcutCtrl::OnText(wxCommandEvent& event)
{
    const wxString expected = GetShortcutText();
    if (GetValue() == expected)
    {
        event.Skip();
        return;
    }
    ChangeValue(expected);
    SetInsertionPointEnd();
}

void wxShortcutCtrl::OnClipboard(wxClipboardTextEvent&)
{
    // Pasting or cutting would edit the text; copying it stays possible.
}

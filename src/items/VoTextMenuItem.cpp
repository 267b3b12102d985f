// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoTextMenuItem.h"

#include "items/VoTextInputDialog.h"
#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenuController.h"
#include "menu/VoViewManager.h"

#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

// Lets the user edit a string from a menu and keeps three copies in step: the item's value, the
// program's bound string and the label on show. Choosing the item runs the activator, which opens
// a modal dialog, stores a confirmed change in the item and then sends the event. Storing a value
// pushes it through the validator to the bound string; a refresh pulls it the other way before the
// label is rebuilt.
wxIMPLEMENT_DYNAMIC_CLASS(VoTextMenuItem, VoMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoTextActivator, VoAutoUpdateActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoTextValidator, VoValidator);

VoTextMenuItem::VoTextMenuItem()
{
    SetKind(_("text"));
    SetDynamic(true);
    // This activator has empty templates, so its refreshes expand to nothing and leave the label
    // as it is.
    SetActivator(new VoTextActivator);
}

VoTextMenuItem::VoTextMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate,
                               const wxString& id, const wxString& caption, const wxString& message,
                               const wxString& value, int style)
    : VoMenuItem(labelTemplate, descriptionTemplate, id), m_caption(caption), m_message(message),
      m_value(value)
{
    SetStyle(style);
    SetKind(_("text"));
    SetDynamic(true);
    SetActivator(new VoTextActivator(labelTemplate, descriptionTemplate));
}

VoMenuItem* VoTextMenuItem::Clone() const
{
    VoTextMenuItem* item = new VoTextMenuItem;
    item->Copy(*this);
    return item;
}

void VoTextMenuItem::Copy(const VoTextMenuItem& other)
{
    VoMenuItem::Copy(other);
    m_caption = other.m_caption;
    m_message = other.m_message;
    m_value = other.m_value;
}

// Also reached from TransferDataToMenu, where it writes the string just read back to its source.
// That ends there, because TransferDataFromMenu never calls SetValue.
void VoTextMenuItem::SetValue(const wxString& value)
{
    m_value = value;
    TransferDataFromMenu(false);
}

wxString VoTextMenuItem::CreateLabel(const wxString& labelTemplate) const
{
    wxString text = labelTemplate;
    // With "Name: %VALUE%", the value "Ann" gives "Name: Ann" and an empty one "Name: none". The
    // word is for display only; m_value stays empty.
    text.Replace(wxS("%VALUE%"), m_value.empty() ? wxString(_("none")) : m_value);
    return text;
}

bool VoTextMenuItem::SendTextEvent()
{
    // The event id comes from the item's string identifier, so handlers can match it with XRCID.
    // Processing is synchronous, and the result is true whether or not a handler took it.
    wxCommandEvent event(wxEVT_TEXT, wxXmlResource::GetXRCID(GetId()));
    event.SetString(m_value);
    event.SetEventObject(this);
    ProcessEvent(event);
    return true;
}

VoActivator* VoTextActivator::Clone() const
{
    VoTextActivator* copy = new VoTextActivator;
    copy->Copy(*this);
    return copy;
}

wxString VoTextActivator::CreateLabel(const wxString& labelTemplate, bool)
{
    if (VoTextMenuItem* item = VoCastIfKindOf<VoTextMenuItem>(GetMenuItem()))
        return item->CreateLabel(labelTemplate);
    // An empty text makes the refresh keep the present label or description.
    return wxString();
}

VoMenu* VoTextActivator::Activate(VoMenuController* controller, VoMenuItem*)
{
    VoTextMenuItem* item = VoCastIfKindOf<VoTextMenuItem>(GetMenuItem());
    if (!item)
        return nullptr;

    // A copy, not a reference to the item's member, so the comparison below uses the text the
    // dialog opened with even if the item changes while the modal loop runs.
    const wxString oldValue = item->GetValue();
    const long style =
        (item->GetStyle() & VoTEXT_MULTILINE) ? VoTEXT_INPUT_MULTILINE_STYLE : VoTEXT_INPUT_SINGLELINE_STYLE;
    VoTextInputDialog dialog(nullptr, item->GetMessage(), item->GetCaption(), oldValue, wxDefaultPosition,
                             wxDefaultSize, style);
    if (VoViewManager* viewManager = VoViewManager::Get())
    {
        dialog.SetSpeech(&viewManager->GetSpeech());
        dialog.SetShortcutManager(viewManager->GetShortcutManager());
    }
    const bool confirmed = dialog.ShowModal() == wxID_OK;
    if (confirmed && dialog.GetValue() != oldValue)
    {
        // Stored before the event goes out, so handlers find the new text in both the item and the
        // bound string.
        item->SetValue(dialog.GetValue());
        item->SendTextEvent();
    }
    // The dialog says nothing as it closes: the menu says the new value, or
    // that nothing changed.
    if (controller)
        controller->AnnounceReturnFromDialog(!confirmed);
    return nullptr;
}

bool VoTextValidator::TransferDataFromMenu()
{
    VoTextMenuItem* item = VoCastIfKindOf<VoTextMenuItem>(GetMenuItem());
    if (item && m_stringPtr)
        *m_stringPtr = item->GetValue();
    return true;
}

bool VoTextValidator::TransferDataToMenu()
{
    VoTextMenuItem* item = VoCastIfKindOf<VoTextMenuItem>(GetMenuItem());
    if (item && m_stringPtr)
        item->SetValue(*m_stringPtr);
    return true;
}

VoValidator* VoTextValidator::Clone() const
{
    // The pointer goes through the constructor because this class has no Copy of its own. Original
    // and clone then share one string.
    VoTextValidator* copy = new VoTextValidator(m_stringPtr);
    copy->Copy(*this);
    return copy;
}

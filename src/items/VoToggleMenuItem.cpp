// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoToggleMenuItem.h"

#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenuController.h"
#include "speech/VoSpeechEvent.h"

#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

// Flips a bool from a menu and shows one of two labels to match. Choosing the item changes the
// state, writes it to the bound variable, redraws and speaks the row, and sends the event last. In
// the other direction, displaying or updating the menu reads the variable back into the item, so a
// flip that is not written out would be lost at the next refresh.
wxIMPLEMENT_DYNAMIC_CLASS(VoToggleMenuItem, VoMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoToggleActivator, VoActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoToggleValidator, VoValidator);

VoToggleMenuItem::VoToggleMenuItem()
{
    SetKind(_("toggle"));
    SetActivator(new VoToggleActivator);
}

VoToggleMenuItem::VoToggleMenuItem(const wxString& offLabel, const wxString& onLabel,
                                   const wxString& description, const wxString& id, bool state)
    : VoMenuItem(wxEmptyString, description, id), m_offLabel(offLabel), m_onLabel(onLabel)
{
    SetKind(_("toggle"));
    SetActivator(new VoToggleActivator);
    // The base class was given an empty label; this call puts in the one that fits the state.
    SetState(state);
}

VoMenuItem* VoToggleMenuItem::Clone() const
{
    VoToggleMenuItem* item = new VoToggleMenuItem;
    item->Copy(*this);
    return item;
}

void VoToggleMenuItem::Copy(const VoToggleMenuItem& other)
{
    VoMenuItem::Copy(other);
    m_state = other.m_state;
    m_offLabel = other.m_offLabel;
    m_onLabel = other.m_onLabel;
}

// Touches the item only. Unlike the text item's SetValue it doesn't write to the bound variable,
// so a caller that changes the state has to transfer it too.
void VoToggleMenuItem::SetState(bool state)
{
    m_state = state;
    SetLabel(state ? m_onLabel : m_offLabel);
}

bool VoToggleMenuItem::SendToggleEvent()
{
    wxCommandEvent event(wxEVT_CHECKBOX, wxXmlResource::GetXRCID(GetId()));
    // 1 or 0, as a real check box sends, so handlers can use IsChecked.
    event.SetInt(m_state ? 1 : 0);
    event.SetEventObject(this);
    ProcessEvent(event);
    return true;
}

VoActivator* VoToggleActivator::Clone() const
{
    VoToggleActivator* copy = new VoToggleActivator;
    copy->Copy(*this);
    return copy;
}

VoMenu* VoToggleActivator::Activate(VoMenuController* controller, VoMenuItem*)
{
    VoToggleMenuItem* item = VoCastIfKindOf<VoToggleMenuItem>(GetMenuItem());
    if (!item)
        return nullptr;

    item->SetState(!item->GetState());
    // Must follow the flip and precede the event: handlers may read the program's variable and
    // expect the new state there.
    item->TransferDataFromMenu(false);
    if (controller)
    {
        controller->RefreshItem(item);
        // Replaces the announcement queued before the state changed.
        controller->EmitSpeechEvent(wxS("ACTIVATEITEM"), 0, VoSPEECH_PURGE);
    }
    item->SendToggleEvent();
    return nullptr;
}

namespace
{

// True when the label changed.
bool RefreshToggle(VoMenuItem* menuItem)
{
    VoToggleMenuItem* item = VoCastIfKindOf<VoToggleMenuItem>(menuItem);
    if (!item)
        return false;
    const wxString before = item->GetLabel();
    item->TransferDataToMenu(false);
    // Needed when no validator is bound: the transfer then leaves the item alone, and this still
    // brings the label in line with the state. If the variable went from false to true, the label
    // moves from the off text to the on text and the result is true; with two identical labels it
    // is false.
    item->SetState(item->GetState());
    return item->GetLabel() != before;
}

} // namespace

bool VoToggleActivator::BeforeDisplay(VoMenuController*, VoMenuItem*)
{
    // The result is dropped, as the whole menu is about to be drawn anyway.
    RefreshToggle(GetMenuItem());
    return true;
}

bool VoToggleActivator::UpdateItem(VoMenuController* controller, VoMenuItem*)
{
    // A variable changed elsewhere (a dialog's check box) shows in the row.
    if (RefreshToggle(GetMenuItem()) && controller)
        controller->RefreshItem(GetMenuItem());
    return true;
}

bool VoToggleValidator::TransferDataFromMenu()
{
    VoToggleMenuItem* item = VoCastIfKindOf<VoToggleMenuItem>(GetMenuItem());
    if (item && m_boolPtr)
        *m_boolPtr = item->GetState();
    return true;
}

bool VoToggleValidator::TransferDataToMenu()
{
    VoToggleMenuItem* item = VoCastIfKindOf<VoToggleMenuItem>(GetMenuItem());
    if (item && m_boolPtr)
        item->SetState(*m_boolPtr);
    return true;
}

VoValidator* VoToggleValidator::Clone() const
{
    // The clone is bound to the same bool, so both items read and write one variable.
    VoToggleValidator* copy = new VoToggleValidator(m_boolPtr);
    copy->Copy(*this);
    return copy;
}

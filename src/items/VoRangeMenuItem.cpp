// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoRangeMenuItem.h"

#include "items/VoTextInputDialog.h"
#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenu.h"
#include "menu/VoModalMenu.h"
#include "menu/VoViewManager.h"

#include <wx/intl.h>
#include <wx/spinctrl.h>
#include <wx/xrc/xmlres.h>

#include <climits>

// Implements a menu item holding an integer, the activator that changes it and the validator that
// ties it to a program variable. Activating the item builds a submenu whose entries carry
// activators of the same class, each with another action and a pointer back to the range item. A
// step or a typed number is checked against the range first, then stored with SetValue, which
// writes it through the validator, and only then announced with an event. Labels are filled from
// the range item's held number, so that number is refreshed from the variable before an entry is
// shown or updated.
wxIMPLEMENT_DYNAMIC_CLASS(VoRangeMenuItem, VoMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoRangeActivator, VoAutoUpdateActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoRangeValidator, VoValidator);

namespace
{

// Optional leading white space and sign, then the leading digits; no digits
// give 0. Values past the int range are clamped rather than overflowing.
int TextToInt(const wxString& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        // The cap is one above INT_MAX so that "-2147483648" still comes out exact after negation.
        // A longer number such as "99999999999" stays at the cap, which keeps the next
        // multiplication within long long, and ends as 2147483647.
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

} // namespace

VoRangeMenuItem::VoRangeMenuItem()
{
    SetKind(_("range"));
    SetDynamic(true);
    SetActivator(new VoRangeActivator);
}

VoRangeMenuItem::VoRangeMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate,
                                 const wxString& id, int min, int max, int value)
    : VoMenuItem(labelTemplate, descriptionTemplate, id), m_min(min), m_max(max), m_value(value)
{
    SetKind(_("range"));
    SetDynamic(true);
    SetActivator(new VoRangeActivator(labelTemplate, descriptionTemplate, VoRANGE_MENU));
}

VoMenuItem* VoRangeMenuItem::Clone() const
{
    VoRangeMenuItem* item = new VoRangeMenuItem;
    item->Copy(*this);
    return item;
}

// Assigns the number directly instead of through SetValue, so copying does not itself write to a
// bound variable.
void VoRangeMenuItem::Copy(const VoRangeMenuItem& other)
{
    VoMenuItem::Copy(other);
    m_min = other.m_min;
    m_max = other.m_max;
    m_value = other.m_value;
}

void VoRangeMenuItem::SetValue(int value)
{
    m_value = value;
    TransferDataFromMenu(false);
}

// The order of the replacements does not matter, since "%MINVALUE%" does not contain "%VALUE%"
// with its leading percent sign. With value 3 and maximum 10, "%VALUE% of %MAXVALUE%" becomes "3
// of 10".
wxString VoRangeMenuItem::CreateLabel(const wxString& labelTemplate) const
{
    wxString text = labelTemplate;
    text.Replace(wxS("%VALUE%"), wxString::Format(wxS("%d"), m_value));
    text.Replace(wxS("%MINVALUE%"), wxString::Format(wxS("%d"), m_min));
    text.Replace(wxS("%MAXVALUE%"), wxString::Format(wxS("%d"), m_max));
    return text;
}

// The event id is the XRC id of the item's string id, so a handler can be bound with XRCID.
// Handlers run before this returns, and the result is true whether or not one took the event.
bool VoRangeMenuItem::SendValueEvent(int value)
{
    wxCommandEvent event(wxEVT_SPINCTRL, wxXmlResource::GetXRCID(GetId()));
    event.SetInt(value);
    event.SetEventObject(this);
    ProcessEvent(event);
    return true;
}

VoActivator* VoRangeActivator::Clone() const
{
    VoRangeActivator* copy = new VoRangeActivator;
    copy->Copy(*this);
    return copy;
}

// The pointers are copied as they are, so the copy of a submenu entry acts on the same range item
// as the original.
void VoRangeActivator::Copy(const VoRangeActivator& other)
{
    VoAutoUpdateActivator::Copy(other);
    m_action = other.m_action;
    m_controller = other.m_controller;
    m_rangeItem = other.m_rangeItem;
}

// Submenu entries sit on plain menu items and need the pointer they were given. The range item's
// own activator has none and falls back to the item it belongs to.
VoRangeMenuItem* VoRangeActivator::GetRangeItem() const
{
    if (VoRangeMenuItem* item = VoCastIfKindOf<VoRangeMenuItem>(m_rangeItem))
        return item;
    return VoCastIfKindOf<VoRangeMenuItem>(GetMenuItem());
}

wxString VoRangeActivator::CreateLabel(const wxString& labelTemplate, bool)
{
    VoRangeMenuItem* item = GetRangeItem();
    return item ? item->CreateLabel(labelTemplate) : wxString();
}

namespace
{

// Skipped when the displayed item is the range item itself; only the submenu's entries need
// another item refreshed.
void RefreshRangeItem(VoMenuItem* rangeItem, VoMenuItem* item)
{
    if (rangeItem && rangeItem != item)
        rangeItem->TransferDataToMenu(false);
}

} // namespace

bool VoRangeActivator::BeforeDisplay(VoMenuController* controller, VoMenuItem* item)
{
    // Must come before the base call, because CreateLabel reads the number held by the range item
    // and not the variable.
    RefreshRangeItem(GetRangeItem(), item);
    return VoAutoUpdateActivator::BeforeDisplay(controller, item);
}

bool VoRangeActivator::UpdateItem(VoMenuController* controller, VoMenuItem* item)
{
    RefreshRangeItem(GetRangeItem(), item);
    return VoAutoUpdateActivator::UpdateItem(controller, item);
}

VoMenu* VoRangeActivator::Activate(VoMenuController* controller, VoMenuItem*)
{
    switch (m_action)
    {
    case VoRANGE_INCREMENT:
        Step(+1);
        return nullptr;
    case VoRANGE_DECREMENT:
        Step(-1);
        return nullptr;
    case VoRANGE_ENTER_NUMBER:
        EnterValue();
        return nullptr;
    case VoRANGE_MENU:
        if (VoRangeMenuItem* item = GetRangeItem())
            return BuildRangeMenu(controller, item);
        return nullptr;
    default:
        return nullptr;
    }
}

VoMenu* VoRangeActivator::BuildRangeMenu(VoMenuController* controller, VoRangeMenuItem* item)
{
    VoMenu* menu = new VoMenu(
        _("Range"), wxString::Format(_("Increase or decrease the value, or enter a value between %d and %d."),
                                     item->GetMin(), item->GetMax()));
    struct Entry
    {
        const wxChar* id;
        wxString label;
        wxString description;
        int action;
    };
    // "%VALUE%" stays in the texts for CreateLabel to fill in later, while the limits are fixed
    // when the menu is built. The sentence with "%VALUE%" is appended after Format, which would
    // otherwise take its percent sign for a conversion.
    const Entry entries[] = {
        {wxS("DECREMENT"), _("Decrease (%VALUE%)"), _("Decrement the value."), VoRANGE_DECREMENT},
        {wxS("INCREMENT"), _("Increase (%VALUE%)"), _("Increment the value."), VoRANGE_INCREMENT},
        {wxS("ENTERTEXT"), _("Enter number (%VALUE%)"),
         wxString::Format(_("Enter a number between %d and %d."), item->GetMin(), item->GetMax()) +
             _(" The current value  is %VALUE%."),
         VoRANGE_ENTER_NUMBER},
    };
    for (const Entry& entry : entries)
    {
        VoMenuItem* step = new VoMenuItem(entry.label, entry.description, entry.id);
        step->SetStyle(VoMENUITEM_BOLD);
        step->SetActivator(
            new VoRangeActivator(entry.label, entry.description, entry.action, controller, item));
        menu->AddItem(step);
    }
    menu->AddItem(new VoGoUpMenuItem);
    return menu;
}

// Tests the result of the step, not the starting value: at 10 with a maximum of 10, +1 gives 11
// and is refused without an event. The sum is made in long long so that a step from INT_MAX or
// INT_MIN cannot overflow.
bool VoRangeActivator::Step(int delta)
{
    VoRangeMenuItem* item = GetRangeItem();
    if (!item)
        return false;
    const long long next = static_cast<long long>(item->GetValue()) + delta;
    if (next < item->GetMin() || next > item->GetMax())
        return false;
    // Stored before the event is sent, so a handler that asks the item for its value gets the new
    // one.
    item->SetValue(static_cast<int>(next));
    item->SendValueEvent(item->GetValue());
    return true;
}

bool VoRangeActivator::EnterValue()
{
    VoRangeMenuItem* item = GetRangeItem();
    if (!item)
        return false;

    const wxString oldText = wxString::Format(wxS("%d"), item->GetValue());
    VoTextInputDialog dialog(
        nullptr,
        wxString::Format(_("Please enter a value between %d and %d."), item->GetMin(), item->GetMax()),
        _("Numeric Input"), oldText, wxDefaultPosition, wxDefaultSize, VoTEXT_INPUT_SINGLELINE_STYLE);
    // Voiced like every other input dialog of the menus.
    if (VoViewManager* viewManager = VoViewManager::Get())
    {
        dialog.SetSpeech(&viewManager->GetSpeech());
        dialog.SetShortcutManager(viewManager->GetShortcutManager());
    }
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Confirming the text unchanged counts as success, but stores nothing and sends no event.
    if (dialog.GetValue() == oldText)
        return true;

    const int number = TextToInt(dialog.GetValue());
    if (number < item->GetMin() || number > item->GetMax())
    {
        // Uses the controller given at construction, since Activate does not pass its own on to
        // this method. The result is true after the alert too, so it does not tell a caller that
        // the number changed.
        VoModalAlertMenu alert(
            m_controller, item, _("Incorrect range value"),
            wxString::Format(_("Sorry, %d was not within %d and %d. Select this item to continue."), number,
                             item->GetMin(), item->GetMax()),
            _("Incorrect range value"), 0, _("OK"), _("Cancel"), _("Yes"), _("No"), wxS("OK"));
        alert.ShowModal();
        return true;
    }
    item->SetValue(number);
    item->SendValueEvent(number);
    return true;
}

// Without a bound int, or on an item of another kind, nothing is copied and the transfer still
// succeeds.
bool VoRangeValidator::TransferDataFromMenu()
{
    VoRangeMenuItem* item = VoCastIfKindOf<VoRangeMenuItem>(GetMenuItem());
    if (item && m_intPtr)
        *m_intPtr = item->GetValue();
    return true;
}

bool VoRangeValidator::TransferDataToMenu()
{
    VoRangeMenuItem* item = VoCastIfKindOf<VoRangeMenuItem>(GetMenuItem());
    // SetValue writes back through the item's validator, which puts the same number into the
    // variable again. It ends there, because TransferDataFromMenu does not call SetValue.
    if (item && m_intPtr)
        item->SetValue(*m_intPtr);
    return true;
}

// The copy is bound to the same int, so both items then read and write one variable.
VoValidator* VoRangeValidator::Clone() const
{
    VoRangeValidator* copy = new VoRangeValidator(m_intPtr);
    copy->Copy(*this);
    return copy;
}

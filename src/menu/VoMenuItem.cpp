// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoMenuItem.h"

#include "menu/VoActivator.h"
#include "menu/VoMenu.h"
#include "menu/VoValidator.h"

#include <wx/app.h>
#include <wx/intl.h>

#include <algorithm>

// A menu item owns its data, activator, validator and submenu, while its parent menu is only a
// back pointer. The setters keep both ends of each link in step; those for data, activator and
// validator delete what they replace, but SetSubMenu only relinks and leaves the old menu to its
// caller. Copy builds deep clones on top of these setters. Command events climb from the item
// through its activator and the menus above until something handles them.
wxIMPLEMENT_DYNAMIC_CLASS(VoMenuItemData, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(VoMenuItem, wxEvtHandler);
wxIMPLEMENT_DYNAMIC_CLASS(VoGoUpMenuItem, VoMenuItem);

VoMenuItemData* VoMenuItemData::Clone() const
{
    return new VoMenuItemData;
}

VoMenuItem::VoMenuItem() {}

VoMenuItem::VoMenuItem(const wxString& label, const wxString& description, const wxString& id,
                       VoActivator* activator)
    : m_label(label), m_id(id), m_description(description)
{
    // Goes through the setter so that the activator learns which item it serves; the item owns it
    // from here on.
    SetActivator(activator);
}

VoMenuItem::~VoMenuItem()
{
    // Leaves the parent first, so the menu does not keep a pointer to a freed item.
    if (m_parent)
        m_parent->RemoveItem(this);

    if (m_subMenu)
    {
        VoMenu* subMenu = m_subMenu;
        // Unlinked before it is deleted, so the submenu's destructor does not find this
        // half-destroyed item as its parent.
        SetSubMenu(nullptr);
        delete subMenu;
    }

    delete m_data;
    m_data = nullptr;
    delete m_activator;
    m_activator = nullptr;
    delete m_validator;
    m_validator = nullptr;
}

VoMenuItem* VoMenuItem::Clone() const
{
    VoMenuItem* item = new VoMenuItem;
    // Copy does not touch the parent, so the clone belongs to no menu until it is added to one.
    item->Copy(*this);
    return item;
}

bool VoMenuItem::TransferDataToMenu(bool recurse)
{
    // The item's own validator runs before those of the submenu, and the result is true whatever
    // they do.
    if (m_validator)
        m_validator->TransferDataToMenu();
    if (recurse && m_subMenu)
        m_subMenu->TransferDataToMenu(recurse);
    return true;
}

bool VoMenuItem::TransferDataFromMenu(bool recurse)
{
    if (m_validator)
        m_validator->TransferDataFromMenu();
    if (recurse && m_subMenu)
        m_subMenu->TransferDataFromMenu(recurse);
    return true;
}

bool VoMenuItem::ProcessEvent(wxEvent& event)
{
    // Reached as a chained handler of another one: only this item's own table.
    if (event.ShouldProcessOnlyIn(this))
        return TryBeforeAndHere(event);

    // Only the local tables are asked at each step: the toolkit's own
    // ProcessEvent would hand every event to the application at once, before
    // it has climbed the tree.
    if (ProcessEventLocally(event))
        return true;
    if (m_activator && m_activator->ProcessEventLocally(event))
        return true;
    // Other events stop at the item and its activator; only command events climb.
    if (!event.IsCommandEvent())
        return false;

    if (m_parent)
    {
        if (m_parent->ProcessEventLocally(event))
            return true;
        // The owner repeats the whole sequence, its activator included, and its answer is final,
        // so the application is asked once, from the top. From an item in Home > Tools the order
        // is the item, the Tools menu, the Tools item, the Home menu, the application.
        if (VoMenuItem* owner = m_parent->GetParentItem())
            return owner->ProcessEvent(event);
    }

    // Top of the tree: commands nobody in it handled go to the application.
    if (wxTheApp && wxTheApp != static_cast<wxEvtHandler*>(this))
        return wxTheApp->ProcessEvent(event);
    return false;
}

void VoMenuItem::Copy(const VoMenuItem& other)
{
    if (&other == this)
        return;

    // Clone everything before deleting anything: other may live inside this
    // item's own submenu.
    VoMenuItemData* data = other.m_data ? other.m_data->Clone() : nullptr;
    VoActivator* activator = other.m_activator ? other.m_activator->Clone() : nullptr;
    VoValidator* validator = other.m_validator ? other.m_validator->Clone() : nullptr;
    VoMenu* subMenu = nullptr;
    if (other.m_subMenu)
    {
        subMenu = new VoMenu;
        subMenu->Copy(*other.m_subMenu);
    }

    m_id = other.m_id;
    m_style = other.m_style;
    m_label = other.m_label;
    m_kind = other.m_kind;
    m_description = other.m_description;
    m_dynamic = other.m_dynamic;
    m_enabled = other.m_enabled;

    SetData(data);
    SetActivator(activator);
    SetValidator(validator);

    VoMenu* oldSubMenu = m_subMenu;
    SetSubMenu(subMenu);
    // Kept for last because other may be freed along with the old submenu; nothing is read from it
    // after this point.
    delete oldSubMenu;
}

void VoMenuItem::SetData(VoMenuItemData* data)
{
    if (data == m_data)
        return;
    delete m_data;
    m_data = data;
}

void VoMenuItem::SetSubMenu(VoMenu* menu)
{
    // A menu that has meanwhile been given to another item keeps that newer parent.
    if (m_subMenu && m_subMenu != menu && m_subMenu->GetParentItem() == this)
        m_subMenu->SetParentItem(nullptr);
    m_subMenu = menu;
    if (menu)
        menu->SetParentItem(this);
}

void VoMenuItem::SetActivator(VoActivator* activator)
{
    // Setting the same activator again must not delete it; the back pointer is simply renewed.
    if (activator != m_activator)
        delete m_activator;
    m_activator = activator;
    if (activator)
        activator->SetMenuItem(this);
}

void VoMenuItem::SetValidator(VoValidator* validator)
{
    if (validator != m_validator)
        delete m_validator;
    m_validator = validator;
    if (validator)
        validator->SetMenuItem(this);
}

int VoMenuItem::GetPosition() const
{
    if (!m_parent)
        return 0;
    // An item without a parent, or one its parent does not find (-1), reports 0, the same as the
    // first item.
    return std::max(m_parent->IndexOf(this), 0);
}

// The id is left untranslated, unlike the label and description, so looking the item up by id
// works in any language.
VoGoUpMenuItem::VoGoUpMenuItem()
    : VoMenuItem(_("Go Up"), _("Go up to the previous menu"), wxS("GO UP"), new VoUpActivator)
{
    SetStyle(VoMENUITEM_BOLD);
}

VoMenuItem* VoGoUpMenuItem::Clone() const
{
    // Overridden so that the clone keeps this class; Copy then replaces the activator made by the
    // constructor with a clone of this item's own.
    VoGoUpMenuItem* item = new VoGoUpMenuItem;
    item->Copy(*this);
    return item;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoMenu.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(VoMenu, wxEvtHandler);

std::vector<VoMenu*> VoMenu::sm_pendingDeletion;

VoMenu::VoMenu(const wxString& label, const wxString& description)
    : m_label(label), m_description(description)
{
}

VoMenu::~VoMenu()
{
    // A menu deleted by other means must not be deleted again later.
    auto pending = std::find(sm_pendingDeletion.begin(), sm_pendingDeletion.end(), this);
    if (pending != sm_pendingDeletion.end())
        sm_pendingDeletion.erase(pending);

    Detach();

    DeleteAllItems();
}

void VoMenu::DeleteAllItems()
{
    // Take the items off the menu first (in one step, so a large menu is not
    // torn down in quadratic time) and in order, so none reaches back into it.
    std::vector<VoMenuItem*> items;
    items.swap(m_items);
    for (VoMenuItem* item : items)
    {
        if (item->GetParent() == this)
            item->SetParent(nullptr);
        delete item;
    }
}

bool VoMenu::TransferDataToMenu(bool recurse)
{
    for (VoMenuItem* item : m_items)
        item->TransferDataToMenu(recurse);
    return true;
}

bool VoMenu::TransferDataFromMenu(bool recurse)
{
    for (VoMenuItem* item : m_items)
        item->TransferDataFromMenu(recurse);
    return true;
}

void VoMenu::AddItem(VoMenuItem* item)
{
    if (!item)
        return;
    m_items.push_back(item);
    item->SetParent(this);
}

void VoMenu::InsertItem(VoMenuItem* item, size_t index)
{
    if (!item)
        return;
    m_items.insert(m_items.begin() + long(std::min(index, m_items.size())), item);
    // The selection stays on the item it was on.
    if (m_selection >= 0 && size_t(m_selection) >= index)
        ++m_selection;
    item->SetParent(this);
}

void VoMenu::RemoveItem(VoMenuItem* item)
{
    auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return;
    m_items.erase(found);
    // The item may outlive this menu: it must not reach back into it.
    if (item->GetParent() == this)
        item->SetParent(nullptr);
}

VoMenuItem* VoMenu::FindItem(const wxString& id) const
{
    for (VoMenuItem* item : m_items)
    {
        if (item->GetId() == id)
            return item;
    }
    return nullptr;
}

VoMenuItem* VoMenu::GetCurrentItem() const
{
    if (m_selection < 0 || static_cast<size_t>(m_selection) >= m_items.size())
        return nullptr;
    return m_items[m_selection];
}

VoMenuItem* VoMenu::GetItem(size_t index) const
{
    return index < m_items.size() ? m_items[index] : nullptr;
}

void VoMenu::Detach()
{
    if (m_parentItem && m_parentItem->GetSubMenu() == this)
        m_parentItem->SetSubMenu(nullptr);
    m_parentItem = nullptr;
}

void VoMenu::Copy(const VoMenu& other)
{
    if (&other == this)
        return;

    std::vector<VoMenuItem*> copies;
    copies.reserve(other.m_items.size());
    for (const VoMenuItem* item : other.m_items)
        copies.push_back(item->Clone());

    m_id = other.m_id;
    m_label = other.m_label;
    m_description = other.m_description;
    m_selection = other.m_selection;
    m_modal = other.m_modal;

    DeleteAllItems();
    for (VoMenuItem* item : copies)
        AddItem(item);
}

void VoMenu::ScheduleForDeletion(VoMenu* menu)
{
    if (!menu || IsPendingDeletion(menu))
        return;
    sm_pendingDeletion.push_back(menu);
}

void VoMenu::DeletePendingMenus()
{
    // Deleting one menu may delete others on the list (they leave it then).
    while (!sm_pendingDeletion.empty())
    {
        VoMenu* menu = sm_pendingDeletion.front();
        sm_pendingDeletion.erase(sm_pendingDeletion.begin());
        delete menu;
    }
}

bool VoMenu::IsPendingDeletion(const VoMenu* menu)
{
    return std::find(sm_pendingDeletion.begin(), sm_pendingDeletion.end(), menu) != sm_pendingDeletion.end();
}

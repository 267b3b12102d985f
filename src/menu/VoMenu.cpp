// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoMenu.h"

#include "menu/VoMenuController.h"
#include "menu/VoViewManager.h"

#include <algorithm>

// Holds a menu's rows as slots, each with either a finished item or just an entry number in
// m_source, from which GetItem makes the item on first use. Label, style and id queries read the
// source directly, so a long menu can be listed or searched without building its items. Entries
// may also arrive through a future, which WaitForItems turns into slots. A slot without an item
// relies on m_source being set. Menus waiting for deletion sit in one static list, which the
// destructor keeps free of dead pointers.
wxIMPLEMENT_DYNAMIC_CLASS(VoMenu, wxEvtHandler);

std::vector<VoMenu*> VoMenu::sm_pendingDeletion;

VoMenu::VoMenu(const wxString& label, const wxString& description)
    : m_label(label), m_description(description)
{
    Bind(wxEVT_THREAD, &VoMenu::OnItemsGathered, this);
}

// Waits for any earlier batch first, since replacing a valid future would lose its entries.
void VoMenu::SetPendingItems(std::future<std::unique_ptr<VoMenuItemSource>> items)
{
    WaitForItems();
    m_pendingItems = std::move(items);
}

void VoMenu::WaitForItems()
{
    if (!m_pendingItems.valid())
        return;
    // get() blocks until the task is done and leaves the future invalid, so a second call returns
    // at once. An exception stored by the task is rethrown here.
    AddItems(m_pendingItems.get());
}

void VoMenu::OnItemsGathered(wxThreadEvent&)
{
    // Does nothing if a direct WaitForItems call already took the entries; the rows are refreshed
    // either way.
    WaitForItems();
    VoViewManager* viewManager = VoViewManager::Get();
    if (VoMenuController* controller = viewManager ? viewManager->GetMenuController() : nullptr)
        controller->RefreshMenuRows(this);
}

VoMenu::~VoMenu()
{
    // Entries still being gathered: the task ends (and queues its last
    // event, dropped with this handler) before anything here goes.
    if (m_pendingItems.valid())
        m_pendingItems.wait();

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
    std::vector<Slot> items;
    items.swap(m_items);
    for (const Slot& slot : items)
    {
        VoMenuItem* item = slot.item;
        if (!item)
            continue;
        if (item->GetParent() == this)
            item->SetParent(nullptr);
        delete item;
    }
}

// Entries not made yet hold no value of the program's.
bool VoMenu::TransferDataToMenu(bool recurse)
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (VoMenuItem* item = m_items[i].item)
            item->TransferDataToMenu(recurse);
    return true;
}

bool VoMenu::TransferDataFromMenu(bool recurse)
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (VoMenuItem* item = m_items[i].item)
            item->TransferDataFromMenu(recurse);
    return true;
}

void VoMenu::AddItem(VoMenuItem* item)
{
    if (!item)
        return;
    m_items.push_back(Slot{item, 0});
    item->SetParent(this);
}

// Accepts a single source per menu, because entry numbers are indices into m_source alone; a later
// one is dropped. With 2 items present, a source of 3 entries gives rows 2, 3 and 4 the entries 0,
// 1 and 2.
void VoMenu::AddItems(std::unique_ptr<VoMenuItemSource> source)
{
    if (!source || m_source)
        return;
    const size_t count = source->GetCount();
    m_items.reserve(m_items.size() + count);
    for (size_t i = 0; i < count; ++i)
        m_items.push_back(Slot{nullptr, static_cast<uint32_t>(i)});
    m_source = std::move(source);
}

// An index past the end appends. With row 2 selected, inserting at 1 moves the selection to 3,
// while inserting at 3 leaves it at 2.
void VoMenu::InsertItem(VoMenuItem* item, size_t index)
{
    if (!item)
        return;
    m_items.insert(m_items.begin() + long(std::min(index, m_items.size())), Slot{item, 0});
    // The selection stays on the item it was on.
    if (m_selection >= 0 && size_t(m_selection) >= index)
        ++m_selection;
    item->SetParent(this);
}

// Takes the item off without deleting it, so the caller becomes responsible for it.
void VoMenu::RemoveItem(VoMenuItem* item)
{
    const int index = item ? IndexOf(item) : -1;
    if (index < 0)
        return;
    m_items.erase(m_items.begin() + index);
    // The item may outlive this menu: it must not reach back into it.
    if (item->GetParent() == this)
        item->SetParent(nullptr);
}

VoMenuItem* VoMenu::FindItem(const wxString& id) const
{
    const int index = FindItemIndex(id);
    return index < 0 ? nullptr : GetItem(static_cast<size_t>(index));
}

// Returns the first match at or after from, or -1. Passing the last result plus one finds the next
// row with the same id.
int VoMenu::FindItemIndex(const wxString& id, size_t from) const
{
    for (size_t i = from; i < m_items.size(); ++i)
    {
        const Slot& slot = m_items[i];
        if (slot.item ? slot.item->GetId() == id : m_source->GetId(slot.entry) == id)
            return static_cast<int>(i);
    }
    return -1;
}

VoMenuItem* VoMenu::GetCurrentItem() const
{
    if (m_selection < 0 || static_cast<size_t>(m_selection) >= m_items.size())
        return nullptr;
    return GetItem(static_cast<size_t>(m_selection));
}

// Although const, this fills the slot, so later calls return the same item and changes to it
// persist.
VoMenuItem* VoMenu::GetItem(size_t index) const
{
    if (index >= m_items.size())
        return nullptr;
    Slot& slot = m_items[index];
    if (!slot.item && m_source)
    {
        slot.item = m_source->MakeItem(slot.entry);
        slot.item->SetParent(const_cast<VoMenu*>(this));
    }
    return slot.item;
}

wxString VoMenu::GetItemLabel(size_t index) const
{
    if (index >= m_items.size())
        return wxString();
    const Slot& slot = m_items[index];
    return slot.item ? slot.item->GetLabel() : m_source->GetLabel(slot.entry);
}

wxString VoMenu::GetItemKind(size_t index) const
{
    const VoMenuItem* item = PeekItem(index);
    return item ? item->GetKind() : wxString();
}

int VoMenu::GetItemStyle(size_t index) const
{
    if (index >= m_items.size())
        return 0;
    const Slot& slot = m_items[index];
    return slot.item ? slot.item->GetStyle() : m_source->GetStyle(slot.entry);
}

bool VoMenu::IsItemEnabled(size_t index) const
{
    const VoMenuItem* item = PeekItem(index);
    // A row in range without an item counts as enabled; an index out of range does not.
    return item ? item->IsEnabled() : index < m_items.size();
}

size_t VoMenu::GetItemLabelLength(size_t index) const
{
    if (index >= m_items.size())
        return 0;
    const Slot& slot = m_items[index];
    return slot.item ? slot.item->GetLabel().length() : m_source->GetLabelLength(slot.entry);
}

int VoMenu::IndexOf(const VoMenuItem* item) const
{
    // Slots not made yet hold null, so a null argument would otherwise match the first of them.
    if (!item)
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i].item == item)
            return static_cast<int>(i);
    }
    return -1;
}

void VoMenu::Detach()
{
    // The parent item is cleared only if it still points here, so a submenu that replaced this one
    // stays attached.
    if (m_parentItem && m_parentItem->GetSubMenu() == this)
        m_parentItem->SetSubMenu(nullptr);
    m_parentItem = nullptr;
}

void VoMenu::Copy(const VoMenu& other)
{
    if (&other == this)
        return;

    // Cloning finishes before this menu's own items are deleted. GetItem makes every entry of
    // other, so the copy consists of finished items and needs no source.
    std::vector<VoMenuItem*> copies;
    copies.reserve(other.m_items.size());
    for (size_t i = 0; i < other.m_items.size(); ++i)
        copies.push_back(other.GetItem(i)->Clone());

    m_id = other.m_id;
    m_label = other.m_label;
    m_description = other.m_description;
    m_selection = other.m_selection;
    m_modal = other.m_modal;

    DeleteAllItems();
    m_source.reset();
    for (VoMenuItem* item : copies)
        AddItem(item);
}

void VoMenu::ScheduleForDeletion(VoMenu* menu)
{
    // A duplicate entry would be deleted twice, as the destructor removes just one.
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
        // Unlisted before deletion, so the destructor finds nothing to erase; the loop then reads
        // the front afresh.
        sm_pendingDeletion.erase(sm_pendingDeletion.begin());
        delete menu;
    }
}

bool VoMenu::IsPendingDeletion(const VoMenu* menu)
{
    return std::find(sm_pendingDeletion.begin(), sm_pendingDeletion.end(), menu) != sm_pendingDeletion.end();
}

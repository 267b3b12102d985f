// SPDX-License-Identifier: GPL-3.0-or-later
// A menu: an ordered list of items it owns, with a title and the index of the
// current item.
#pragma once

#include "menu/VoMenuItem.h"

#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

// Supplies entries of a long menu whose items are made only when first asked
// for: a folder of a hundred thousand files then costs a few bytes per entry
// until the user reaches one. The entry's label, identifier and style are
// read without making its item. Used on the main thread only.
class VoMenuItemSource
{
public:
    virtual ~VoMenuItemSource() = default;
    // Number of entries.
    virtual size_t GetCount() const = 0;
    // A new item for entry index, exactly as it would have been made at once;
    // it must show its final label from the start (activators' display
    // hooks run only for items already made).
    virtual VoMenuItem* MakeItem(size_t index) = 0;
    // The label the entry's item gets.
    virtual wxString GetLabel(size_t index) = 0;
    // The identifier the entry's item gets.
    virtual wxString GetId(size_t index) = 0;
    // The style (VoMENUITEM_ bits) the entry's item gets.
    virtual int GetStyle(size_t index) = 0;
    // About the label's length in characters, for picking the longest
    // labels of a long menu; the exact length unless overridden.
    virtual size_t GetLabelLength(size_t index) { return GetLabel(index).length(); }
};

class VoMenu : public wxEvtHandler
{
public:
    // An empty menu; label is its title, spoken as the user enters it.
    VoMenu(const wxString& label = wxEmptyString, const wxString& description = wxEmptyString);
    // Detaches from the owner item, leaves the pending-deletion list and
    // deletes the items from the front.
    ~VoMenu() override;

    // Each item's TransferDataToMenu: the program's variables into the items
    // (recurse: the submenus' items too).
    virtual bool TransferDataToMenu(bool recurse);
    // Each item's TransferDataFromMenu: the items into the program's variables
    // (recurse: the submenus' too).
    virtual bool TransferDataFromMenu(bool recurse);

    // Takes ownership of item and makes this menu its parent.
    void AddItem(VoMenuItem* item);
    // Appends every entry of source (owned) as an item made on first use;
    // one source per menu, a second one is ignored (and deleted).
    void AddItems(std::unique_ptr<VoMenuItemSource> source);
    // Entries still being gathered on another thread (a folder being read):
    // they are appended with AddItems once there, at the latest when
    // WaitForItems is called. The task must queue a wxEVT_THREAD event to
    // this menu as its last step, through wxEvtHandler::QueueEvent (not the
    // virtual call: the menu may be waiting for it in its destructor); the
    // menu then appends the entries and has the view manager's controller
    // list them (RefreshMenuRows).
    void SetPendingItems(std::future<std::unique_ptr<VoMenuItemSource>> items);
    // Whether entries are still being gathered (not appended yet).
    bool HasPendingItems() const { return m_pendingItems.valid(); }
    // Waits for the pending entries, if any, and appends them.
    void WaitForItems();
    // The same, at index (at the end when index is past it).
    void InsertItem(VoMenuItem* item, size_t index);
    // Takes item out of the list without deleting it (and clears its parent);
    // an item this menu does not hold is ignored.
    void RemoveItem(VoMenuItem* item);
    // First item whose identifier equals id exactly, or null.
    VoMenuItem* FindItem(const wxString& id) const;
    // Index of the first item from index from on whose identifier equals id,
    // or -1; makes no item.
    int FindItemIndex(const wxString& id, size_t from = 0) const;
    // The item at the selection, or null when the selection is outside the list.
    VoMenuItem* GetCurrentItem() const;

    // Index of the current item.
    int GetSelection() const { return m_selection; }
    // Makes the item at selection current; the list shows it when the menu is
    // next shown.
    void SetSelection(int selection) { m_selection = selection; }
    // Number of items.
    size_t GetItemCount() const { return m_items.size(); }
    // Null when index is past the end. An entry of the item source is made
    // now if it was not yet.
    VoMenuItem* GetItem(size_t index) const;
    // The item at index if it exists already, else null (never makes one):
    // for walks over every item that need only the items made so far.
    VoMenuItem* PeekItem(size_t index) const
    {
        return index < m_items.size() ? m_items[index].item : nullptr;
    }
    // The label of the item at index, read without making it; empty past
    // the end.
    wxString GetItemLabel(size_t index) const;
    // Its kind word; empty for an entry not made yet.
    wxString GetItemKind(size_t index) const;
    // Its style bits, read without making it.
    int GetItemStyle(size_t index) const;
    // Whether it is enabled; an entry not made yet is.
    bool IsItemEnabled(size_t index) const;
    // Index of item in this menu, or -1; makes no item.
    int IndexOf(const VoMenuItem* item) const;
    // About the length of the label at index (see VoMenuItemSource), read
    // without making the item.
    size_t GetItemLabelLength(size_t index) const;

    // The title, spoken as the user enters the menu.
    const wxString& GetLabel() const { return m_label; }
    // Sets the title.
    void SetLabel(const wxString& label) { m_label = label; }
    // An identifier of the program's choosing; never spoken.
    const wxString& GetId() const { return m_id; }
    // Sets the identifier.
    void SetId(const wxString& id) { m_id = id; }
    // What the menu is for, in a sentence; kept and copied with the menu
    // for the program's own use.
    const wxString& GetDescription() const { return m_description; }
    // Sets the description.
    void SetDescription(const wxString& description) { m_description = description; }
    // The item whose submenu this is (not owned), or null for a home or
    // unlinked menu.
    VoMenuItem* GetParentItem() const { return m_parentItem; }
    // Sets the owner item only; VoMenuItem::SetSubMenu links both ways.
    void SetParentItem(VoMenuItem* item) { m_parentItem = item; }
    // Whether the menu is modal: the user leaves it only through one of its
    // items (Escape chooses its CANCEL item).
    bool IsModal() const { return m_modal; }
    // Makes the menu modal or not.
    void SetModal(bool modal) { m_modal = modal; }

    // Unlinks this menu from its owner item, both ways.
    void Detach();

    // Replaces this menu's fields and items with copies of other's.
    void Copy(const VoMenu& other);

    // Menus that left the screen while still in use are deleted later, at
    // idle time. Scheduling a menu twice keeps one entry.
    static void ScheduleForDeletion(VoMenu* menu);
    // Deletes the menus scheduled for deletion; the controller calls it at idle
    // time.
    static void DeletePendingMenus();
    // Whether menu waits for deletion.
    static bool IsPendingDeletion(const VoMenu* menu);
    // Whether any menu waits for deletion (idle time has work left).
    static bool HasPendingDeletions() { return !sm_pendingDeletion.empty(); }

private:
    void DeleteAllItems();

    // An item, or an entry of the source whose item is not made yet.
    struct Slot
    {
        VoMenuItem* item;
        uint32_t entry;
    };
    // Mutable: reading an entry makes its item.
    mutable std::vector<Slot> m_items;
    std::unique_ptr<VoMenuItemSource> m_source;
    // A task still running is waited for first thing in the destructor.
    std::future<std::unique_ptr<VoMenuItemSource>> m_pendingItems;
    void OnItemsGathered(wxThreadEvent& event);
    wxString m_label;
    wxString m_id;
    wxString m_description;
    VoMenuItem* m_parentItem = nullptr;
    int m_selection = 0;
    bool m_modal = false;

    static std::vector<VoMenu*> sm_pendingDeletion;

    wxDECLARE_DYNAMIC_CLASS(VoMenu);
    wxDECLARE_NO_COPY_CLASS(VoMenu);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// A menu: an ordered list of items it owns, with a title and the index of the
// current item.
#pragma once

#include "menu/VoMenuItem.h"

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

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
    // The same, at index (at the end when index is past it).
    void InsertItem(VoMenuItem* item, size_t index);
    // Takes item out of the list without deleting it (and clears its parent);
    // an item this menu does not hold is ignored.
    void RemoveItem(VoMenuItem* item);
    // First item whose identifier equals id exactly, or null.
    VoMenuItem* FindItem(const wxString& id) const;
    // The item at the selection, or null when the selection is outside the list.
    VoMenuItem* GetCurrentItem() const;

    // Index of the current item.
    int GetSelection() const { return m_selection; }
    // Makes the item at selection current; the list shows it when the menu is
    // next shown.
    void SetSelection(int selection) { m_selection = selection; }
    // Number of items.
    size_t GetItemCount() const { return m_items.size(); }
    // Null when index is past the end.
    VoMenuItem* GetItem(size_t index) const;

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

    std::vector<VoMenuItem*> m_items;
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

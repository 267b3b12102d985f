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
    VoMenu(const wxString& label = wxEmptyString, const wxString& description = wxEmptyString);
    // Detaches from the owner item, leaves the pending-deletion list and
    // deletes the items from the front.
    ~VoMenu() override;

    virtual bool TransferDataToMenu(bool recurse);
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

    int GetSelection() const { return m_selection; }
    void SetSelection(int selection) { m_selection = selection; }
    size_t GetItemCount() const { return m_items.size(); }
    // Null when index is past the end.
    VoMenuItem* GetItem(size_t index) const;

    const wxString& GetLabel() const { return m_label; }
    void SetLabel(const wxString& label) { m_label = label; }
    const wxString& GetId() const { return m_id; }
    void SetId(const wxString& id) { m_id = id; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    VoMenuItem* GetParentItem() const { return m_parentItem; }
    void SetParentItem(VoMenuItem* item) { m_parentItem = item; }
    bool IsModal() const { return m_modal; }
    void SetModal(bool modal) { m_modal = modal; }

    // Unlinks this menu from its owner item, both ways.
    void Detach();

    // Replaces this menu's fields and items with copies of other's.
    void Copy(const VoMenu& other);

    // Menus that left the screen while still in use are deleted later, at
    // idle time. Scheduling a menu twice keeps one entry.
    static void ScheduleForDeletion(VoMenu* menu);
    static void DeletePendingMenus();
    static bool IsPendingDeletion(const VoMenu* menu);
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

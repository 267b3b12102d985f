// SPDX-License-Identifier: GPL-3.0-or-later
// The application's table of keyboard shortcuts: one item per command with
// its key, modifiers and texts, persisted in the configuration store, turned
// into accelerator tables and menu labels, and rendered as text for menus and
// for speech.
#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxAcceleratorTable;
class wxConfigBase;
class wxMenu;
class wxMenuBar;
class wxWindow;

// One command's shortcut. Fields are public: editors and the capture control
// read and write them directly.
class wxShortcutItem : public wxObject
{
public:
    wxShortcutItem() = default;
    wxShortcutItem(int id, const wxString& name, const wxString& category, const wxString& description,
                   int flags, int keyCode, bool enabled = true);
    wxShortcutItem(const wxShortcutItem& item) = default;
    wxShortcutItem& operator=(const wxShortcutItem& item) = default;

    // Copies every field, or every field but m_id when keepId is true (a
    // dialog edits a copy and writes it back into the table's own item).
    void Copy(const wxShortcutItem& item, bool keepId = false);

    // Compares everything but the command id.
    bool operator==(const wxShortcutItem& item) const;
    bool operator!=(const wxShortcutItem& item) const { return !(*this == item); }

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    bool IsEnabled() const { return m_enabled; }
    void Enable(bool enable = true) { m_enabled = enable; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetCategory() const { return m_category; }
    void SetCategory(const wxString& category) { m_category = category; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    int GetKeyCode() const { return m_keyCode; }
    void SetKeyCode(int keyCode) { m_keyCode = keyCode; }

    int m_id = 0;           // command id sent when the shortcut is pressed
    bool m_enabled = true;  // disabled shortcuts stay out of the accelerator table
    wxString m_name;        // command name, also the key in the configuration store
    wxString m_category;    // group shown to the user
    wxString m_description; // what the command does
    int m_flags = 0;        // wxACCEL_ALT 0x1, wxACCEL_CTRL 0x2, wxACCEL_SHIFT 0x4
    int m_keyCode = 0;      // character code for letters and digits, WXK_* otherwise
};

// Copies of items, as returned by FindClashes.
using wxShortcutItemArray = std::vector<wxShortcutItem>;

// The shortcut text both renderings start from: "Alt-", "Ctrl-", "Shift-"
// (translated) in that order, then the key ("F5", "KP_3", "SPECIAL2", a named
// key such as "LEFT", or the character itself), or an empty key part when
// the code has no name.
wxString wxGetShortcutBaseText(int flags, int keyCode);

// Speech form of a shortcut: Ctrl with U reads "Control + U".
wxString wxGetSpokenShortcutText(int flags, int keyCode);

// Menu-label form of a shortcut: "Ctrl+U", and "Ctrl+-" for the minus key.
wxString wxGetMenuShortcutText(int flags, int keyCode);

// True for keys a shortcut may use: F1 to F12, the keypad digits,
// WXK_SPECIAL1 to WXK_SPECIAL20, the named keys and letters and digits.
bool IsValidShortcutKey(int keyCode);

// True for the keys the menus and dialogs themselves need, pressed without
// Alt or Control: Return, keypad Enter, Escape, the arrows, Tab and
// Shift+Tab, Home, End, Page Up, Page Down, Space (and their keypad forms)
// and Alt alone. A command on one of them would take it away from every
// menu and dialog and could lock the user out, so none may have one.
bool wxIsReservedShortcut(int flags, int keyCode);

// The spoken reason a reserved shortcut is refused.
wxString wxGetReservedShortcutReason(int flags, int keyCode);

// The name shown for a named key code (untranslated), or empty when the code
// is not in the table of named keys. The first name listed for a code wins.
wxString wxGetShortcutKeyName(int keyCode);

class wxShortcutManager : public wxObject
{
public:
    wxShortcutManager() = default;
    wxShortcutManager(const wxShortcutManager& manager);
    wxShortcutManager& operator=(const wxShortcutManager& manager);
    ~wxShortcutManager() override = default;

    // Appends a copy of the item.
    void Add(const wxShortcutItem& item);

    // Lookups return null for unknown ids, names and indexes. The returned
    // items belong to the table and stay valid across RestoreDefaults.
    wxShortcutItem* Find(int id) const;
    wxShortcutItem* FindByName(const wxString& name) const;
    wxShortcutItem* GetItem(size_t index) const;
    size_t GetCount() const { return m_items.size(); }

    // Copies of every item with the same key code and modifiers as item,
    // except the one whose id is excludedId (-1 excludes nothing). The
    // enabled flag is not considered.
    wxShortcutItemArray FindClashes(const wxShortcutItem& item, int excludedId = -1) const;

    // Writes "Shortcuts/<name>-Enabled", "-Description", "-Flags" and
    // "-KeyCode" for every item.
    virtual bool Save(wxConfigBase& config);
    // Records the current table as the defaults, then reads every item's
    // entries; a missing entry leaves its field alone. A stored key that is
    // reserved (wxIsReservedShortcut) is not used: that item keeps its
    // current key and modifiers and its name is listed in GetRefused().
    virtual bool Load(wxConfigBase& config);
    // The names of the items whose stored key the last Load refused.
    const wxArrayString& GetRefused() const { return m_refused; }
    virtual bool StoreDefaults();
    // Writes the default values back into the table's own item objects, so
    // pointers that editors hold to them stay valid.
    virtual bool RestoreDefaults();
    // One entry per enabled item, in table order.
    virtual wxAcceleratorTable GetAcceleratorTable() const;
    virtual bool SetAcceleratorTable(wxWindow* window) const;
    virtual bool UpdateMenuBar(wxMenuBar* menuBar) const;
    // Writes each shortcut into the label of the menu item with its id; a
    // disabled shortcut or one without text leaves only the text before the tab.
    virtual bool UpdateMenu(wxMenu* menu) const;
    virtual wxString GetSpokenShortcut(const wxShortcutItem& item) const;
    virtual wxString GetMenuShortcut(const wxShortcutItem& item) const;

    const wxShortcutItem* GetDefaultItem(size_t index) const
    {
        return index < m_defaultItems.size() ? m_defaultItems[index].get() : nullptr;
    }
    size_t GetDefaultCount() const { return m_defaultItems.size(); }

private:
    using ItemList = std::vector<std::unique_ptr<wxShortcutItem>>;
    static void CopyItems(ItemList& to, const ItemList& from);

    ItemList m_items;
    ItemList m_defaultItems;
    wxArrayString m_refused;

    wxDECLARE_DYNAMIC_CLASS(wxShortcutManager);
};

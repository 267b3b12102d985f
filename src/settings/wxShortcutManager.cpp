// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/wxShortcutManager.h"

#include <wx/accel.h>
#include <wx/config.h>
#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <algorithm>

// Keeps a table of commands with their key combinations, turns combinations into text for speech
// and for menus, and hands the table to windows and menu bars. Items are added first; Load then
// snapshots them as the defaults and lays the user's stored settings over them, Save writes the
// table back, and RestoreDefaults returns to the snapshot. The table and the snapshot own separate
// copies of their items. Editing an item changes neither a window nor a menu by itself:
// SetAcceleratorTable and UpdateMenuBar must run again afterwards.
wxIMPLEMENT_DYNAMIC_CLASS(wxShortcutManager, wxObject);

namespace
{

// A key code with its English name. The name is only marked for translation here; KeyText
// translates it when the text is built, so the language in use at that moment counts.
struct NamedKey
{
    int code;
    const char* name;
};

// Searched in order; where two names share a code the first is shown.
const NamedKey kNamedKeys[] = {
    {WXK_DELETE, wxTRANSLATE("DEL")},
    {WXK_DELETE, wxTRANSLATE("DELETE")},
    {WXK_BACK, wxTRANSLATE("BACK")},
    {WXK_INSERT, wxTRANSLATE("INS")},
    {WXK_INSERT, wxTRANSLATE("INSERT")},
    {WXK_RETURN, wxTRANSLATE("ENTER")},
    {WXK_RETURN, wxTRANSLATE("RETURN")},
    {WXK_PAGEUP, wxTRANSLATE("PGUP")},
    {WXK_PAGEDOWN, wxTRANSLATE("PGDN")},
    {WXK_LEFT, wxTRANSLATE("LEFT")},
    {WXK_RIGHT, wxTRANSLATE("RIGHT")},
    {WXK_UP, wxTRANSLATE("UP")},
    {WXK_DOWN, wxTRANSLATE("DOWN")},
    {WXK_HOME, wxTRANSLATE("HOME")},
    {WXK_END, wxTRANSLATE("END")},
    {WXK_SPACE, wxTRANSLATE("SPACE")},
    {WXK_TAB, wxTRANSLATE("TAB")},
    {WXK_ESCAPE, wxTRANSLATE("ESC")},
    {WXK_ESCAPE, wxTRANSLATE("ESCAPE")},
    {WXK_CANCEL, wxTRANSLATE("CANCEL")},
    {WXK_CLEAR, wxTRANSLATE("CLEAR")},
    {WXK_MENU, wxTRANSLATE("MENU")},
    {WXK_PAUSE, wxTRANSLATE("PAUSE")},
    {WXK_CAPITAL, wxTRANSLATE("CAPITAL")},
    {WXK_SELECT, wxTRANSLATE("SELECT")},
    {WXK_PRINT, wxTRANSLATE("PRINT")},
    {WXK_EXECUTE, wxTRANSLATE("EXECUTE")},
    {WXK_SNAPSHOT, wxTRANSLATE("SNAPSHOT")},
    {WXK_HELP, wxTRANSLATE("HELP")},
    {WXK_ADD, wxTRANSLATE("ADD")},
    {WXK_SEPARATOR, wxTRANSLATE("SEPARATOR")},
    {WXK_SUBTRACT, wxTRANSLATE("SUBTRACT")},
    {WXK_DECIMAL, wxTRANSLATE("DECIMAL")},
    {WXK_DIVIDE, wxTRANSLATE("DIVIDE")},
    {WXK_NUMLOCK, wxTRANSLATE("NUM_LOCK")},
    {WXK_SCROLL, wxTRANSLATE("SCROLL_LOCK")},
    {WXK_PAGEUP, wxTRANSLATE("PAGEUP")},
    {WXK_PAGEDOWN, wxTRANSLATE("PAGEDOWN")},
    {WXK_NUMPAD_SPACE, wxTRANSLATE("KP_SPACE")},
    {WXK_NUMPAD_TAB, wxTRANSLATE("KP_TAB")},
    {WXK_NUMPAD_ENTER, wxTRANSLATE("KP_ENTER")},
    {WXK_NUMPAD_HOME, wxTRANSLATE("KP_HOME")},
    {WXK_NUMPAD_LEFT, wxTRANSLATE("KP_LEFT")},
    {WXK_NUMPAD_UP, wxTRANSLATE("KP_UP")},
    {WXK_NUMPAD_RIGHT, wxTRANSLATE("KP_RIGHT")},
    {WXK_NUMPAD_DOWN, wxTRANSLATE("KP_DOWN")},
    {WXK_NUMPAD_PAGEUP, wxTRANSLATE("KP_PRIOR")},
    {WXK_NUMPAD_PAGEUP, wxTRANSLATE("KP_PAGEUP")},
    {WXK_NUMPAD_PAGEDOWN, wxTRANSLATE("KP_NEXT")},
    {WXK_NUMPAD_PAGEDOWN, wxTRANSLATE("KP_PAGEDOWN")},
    {WXK_NUMPAD_END, wxTRANSLATE("KP_END")},
    {WXK_NUMPAD_BEGIN, wxTRANSLATE("KP_BEGIN")},
    {WXK_NUMPAD_INSERT, wxTRANSLATE("KP_INSERT")},
    {WXK_NUMPAD_DELETE, wxTRANSLATE("KP_DELETE")},
    {WXK_NUMPAD_EQUAL, wxTRANSLATE("KP_EQUAL")},
    {WXK_NUMPAD_MULTIPLY, wxTRANSLATE("KP_MULTIPLY")},
    {WXK_NUMPAD_ADD, wxTRANSLATE("KP_ADD")},
    {WXK_NUMPAD_SEPARATOR, wxTRANSLATE("KP_SEPARATOR")},
    {WXK_NUMPAD_SUBTRACT, wxTRANSLATE("KP_SUBTRACT")},
    {WXK_NUMPAD_DECIMAL, wxTRANSLATE("KP_DECIMAL")},
    {WXK_NUMPAD_DIVIDE, wxTRANSLATE("KP_DIVIDE")},
    {WXK_WINDOWS_LEFT, wxTRANSLATE("WINDOWS_LEFT")},
    {WXK_WINDOWS_RIGHT, wxTRANSLATE("WINDOWS_RIGHT")},
    {WXK_WINDOWS_MENU, wxTRANSLATE("WINDOWS_MENU")},
    {WXK_COMMAND, wxTRANSLATE("COMMAND")},
};
static_assert(sizeof(kNamedKeys) / sizeof(kNamedKeys[0]) == 65, "the named-key table has 65 entries");

bool IsAsciiAlnum(int code)
{
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// Punctuation has no name in the table but is still a real key (Ctrl with
// minus must read "Ctrl+-"), so printable ASCII shows as itself.
bool IsPrintableAscii(int code)
{
    return code > ' ' && code < 127;
}

// Builds the modifier part in the fixed order Alt, Ctrl, Shift, whatever the user pressed first.
// Each piece ends in its own separator, so the key can be appended directly, and no modifiers give
// an empty string.
wxString ModifierText(int flags)
{
    wxString text;
    if (flags & wxACCEL_ALT)
        text += _("Alt-");
    if (flags & wxACCEL_CTRL)
        text += _("Ctrl-");
    if (flags & wxACCEL_SHIFT)
        text += _("Shift-");
    return text;
}

// Numbered key ranges are computed, the table supplies the named keys, and printable ASCII is the
// last resort. A code that fits none of these gives an empty string.
wxString KeyText(int keyCode)
{
    // WXK_F5 is WXK_F1 + 4, so 1 is added to get "F5"; the keypad digits below start at 0 and need
    // no such step.
    if (keyCode >= WXK_F1 && keyCode <= WXK_F12)
        return wxString::Format("F%d", keyCode - WXK_F1 + 1);
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        return wxString::Format("KP_%d", keyCode - WXK_NUMPAD0);
    if (keyCode >= WXK_SPECIAL1 && keyCode <= WXK_SPECIAL20)
        return wxString::Format("SPECIAL%d", keyCode - WXK_SPECIAL1 + 1);
    const wxString name = wxGetShortcutKeyName(keyCode);
    if (!name.empty())
        return wxGetTranslation(name);
    if (IsPrintableAscii(keyCode))
        return wxString(wxUniChar(keyCode));
    return wxString();
}

} // namespace

// ---------------------------------------------------------------------------
// wxShortcutItem

wxShortcutItem::wxShortcutItem(int id, const wxString& name, const wxString& category,
                               const wxString& description, int flags, int keyCode, bool enabled)
    : m_id(id), m_enabled(enabled), m_name(name), m_category(category), m_description(description),
      m_flags(flags), m_keyCode(keyCode)
{
}

// Assigns the whole item and then puts the old id back if asked, so a field added to the class
// later is copied without a change here.
void wxShortcutItem::Copy(const wxShortcutItem& item, bool keepId)
{
    const int id = m_id;
    *this = item;
    if (keepId)
        m_id = id;
}

// The id is left out: two items with different ids are equal when everything else matches.
bool wxShortcutItem::operator==(const wxShortcutItem& item) const
{
    return m_enabled == item.m_enabled && m_name == item.m_name && m_category == item.m_category &&
           m_description == item.m_description && m_flags == item.m_flags && m_keyCode == item.m_keyCode;
}

// ---------------------------------------------------------------------------
// Shortcut texts and the key check

wxString wxGetShortcutKeyName(int keyCode)
{
    // The name comes back untranslated. Letters, digits and function keys have no entry and give
    // an empty string, which KeyText and IsValidShortcutKey both read as "not a named key".
    for (const NamedKey& key : kNamedKeys)
        if (key.code == keyCode)
            return wxString::FromAscii(key.name);
    return wxString();
}

// Control and Shift with F5 give "Ctrl-Shift-F5" before translation; the spoken form is made by
// rewriting this text.
wxString wxGetShortcutBaseText(int flags, int keyCode)
{
    return ModifierText(flags) + KeyText(keyCode);
}

wxString wxGetSpokenShortcutText(int flags, int keyCode)
{
    wxString text = wxGetShortcutBaseText(flags, keyCode);
    // The search strings go through the same translation as the pieces in ModifierText; if the two
    // differed, the replacement would find nothing and the short form would be spoken.
    text.Replace(_("Alt-"), _("Alt + "));
    text.Replace(_("Ctrl-"), _("Control + "));
    text.Replace(_("Shift-"), _("Shift + "));
    text.Replace(_("XCtrl-"), _("Control + "));
    return text;
}

// Tells whether menus and dialogs need this combination for themselves. Alt or Control frees every
// key: Return alone is reserved, Control+Return is not. Plain letters and function keys are never
// reserved.
bool wxIsReservedShortcut(int flags, int keyCode)
{
    // Shift does not free Tab: Shift+Tab moves back.
    if (flags & (wxACCEL_ALT | wxACCEL_CTRL))
        return false;
    switch (keyCode)
    {
    case WXK_TAB:
    case WXK_NUMPAD_TAB:
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_HOME:
    case WXK_END:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_SPACE:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_HOME:
    case WXK_NUMPAD_END:
    case WXK_NUMPAD_PAGEUP:
    case WXK_NUMPAD_PAGEDOWN:
    case WXK_NUMPAD_SPACE:
    case WXK_ALT:
        // Shift is enough to free these keys: Home is reserved, Shift+Home is not.
        return (flags & wxACCEL_SHIFT) == 0;
    default:
        return false;
    }
}

// Only words the refusal; it does not test the combination, so call wxIsReservedShortcut first.
wxString wxGetReservedShortcutReason(int flags, int keyCode)
{
    return wxString::Format(_("%s cannot be a shortcut: menus and dialogs need it. Add Control or Alt."),
                            wxGetSpokenShortcutText(flags, keyCode));
}

wxString wxGetMenuShortcutText(int flags, int keyCode)
{
    // Only the separators after the modifiers turn into "+": the key itself
    // may be the minus sign ("Ctrl+-", and a bare "-" stays "-").
    wxString modifiers = ModifierText(flags);
    // Done before the key is appended: "Ctrl-Shift-" becomes "Ctrl+Shift+", and F5 then completes
    // "Ctrl+Shift+F5".
    modifiers.Replace("-", "+");
    return modifiers + KeyText(keyCode);
}

// Narrower than what KeyText can show: a minus sign has a text but is not accepted as a key here.
// Reserved keys such as Tab do pass, because they have names; wxIsReservedShortcut is a separate
// check.
bool IsValidShortcutKey(int keyCode)
{
    if (keyCode >= WXK_F1 && keyCode <= WXK_F12)
        return true;
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        return true;
    if (keyCode >= WXK_SPECIAL1 && keyCode <= WXK_SPECIAL20)
        return true;
    if (!wxGetShortcutKeyName(keyCode).empty())
        return true;
    return IsAsciiAlnum(keyCode);
}

// ---------------------------------------------------------------------------
// wxShortcutManager

wxShortcutManager::wxShortcutManager(const wxShortcutManager& manager) : wxObject()
{
    *this = manager;
}

wxShortcutManager& wxShortcutManager::operator=(const wxShortcutManager& manager)
{
    // CopyItems clears its target before reading the source, so assigning a table to itself would
    // empty it without this test.
    if (this != &manager)
    {
        CopyItems(m_items, manager.m_items);
        CopyItems(m_defaultItems, manager.m_defaultItems);
    }
    return *this;
}

// Makes new items and destroys those that were in the target, so pointers obtained from the target
// earlier become invalid.
void wxShortcutManager::CopyItems(ItemList& to, const ItemList& from)
{
    to.clear();
    to.reserve(from.size());
    for (const auto& item : from)
        to.push_back(std::make_unique<wxShortcutItem>(*item));
}

// Stores a copy and does not look for duplicates; when an id or name occurs twice, the searches
// return the one added first. Add everything before Load, since an item missing from the snapshot
// is dropped by RestoreDefaults.
void wxShortcutManager::Add(const wxShortcutItem& item)
{
    m_items.push_back(std::make_unique<wxShortcutItem>(item));
}

// The table still owns the result, and changes made through it change the table. Adding further
// items does not move it, because the list holds pointers; assigning another table over this one
// destroys it.
wxShortcutItem* wxShortcutManager::Find(int id) const
{
    for (const auto& item : m_items)
        if (item->m_id == id)
            return item.get();
    return nullptr;
}

// The match is exact, including case.
wxShortcutItem* wxShortcutManager::FindByName(const wxString& name) const
{
    for (const auto& item : m_items)
        if (item->m_name == name)
            return item.get();
    return nullptr;
}

wxShortcutItem* wxShortcutManager::GetItem(size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

// Returns copies of the items with the same key and modifiers. Disabled items count too, so
// enabling one later cannot bring a surprise clash.
wxShortcutItemArray wxShortcutManager::FindClashes(const wxShortcutItem& item, int excludedId) const
{
    wxShortcutItemArray clashes;
    for (const auto& other : m_items)
    {
        // An editor passes the id of the item being edited so that it does not clash with itself;
        // -1 excludes nothing.
        if (excludedId != -1 && other->m_id == excludedId)
            continue;
        if (other->m_keyCode == item.m_keyCode && other->m_flags == item.m_flags)
            clashes.push_back(*other);
    }
    return clashes;
}

// Entries are filed under the item's name, not its id, so renaming an item leaves its stored
// settings behind under the old name.
bool wxShortcutManager::Save(wxConfigBase& config)
{
    for (const auto& item : m_items)
    {
        const wxString prefix = "Shortcuts/" + item->m_name;
        config.Write(prefix + "-Enabled", item->m_enabled);
        // The stock description is translated: stored, it would keep one
        // language's text after the user changed language.
        const auto stock = std::find_if(m_defaultItems.begin(), m_defaultItems.end(),
                                        [&](const auto& d) { return d->m_name == item->m_name; });
        // With the entry deleted, the next Load finds nothing to read and keeps the description
        // the program supplied. Without a snapshot there is no stock item to compare with, and the
        // description is always written.
        if (stock != m_defaultItems.end() && (*stock)->m_description == item->m_description)
            config.DeleteEntry(prefix + "-Description");
        else
            config.Write(prefix + "-Description", item->m_description);
        config.Write(prefix + "-Flags", static_cast<long>(item->m_flags));
        config.Write(prefix + "-KeyCode", static_cast<long>(item->m_keyCode));
    }
    return true;
}

bool wxShortcutManager::Load(wxConfigBase& config)
{
    // Must come before any stored value is read, while the items still hold the program's own
    // settings. A second Load on the same table would take the user's settings as the defaults.
    StoreDefaults();
    m_refused.clear();
    for (const auto& item : m_items)
    {
        const wxString prefix = "Shortcuts/" + item->m_name;
        bool enabled = item->m_enabled;
        // A missing entry leaves the item as it was, here and for the values below.
        if (config.Read(prefix + "-Enabled", &enabled))
            item->m_enabled = enabled;
        wxString description;
        if (config.Read(prefix + "-Description", &description))
            item->m_description = description;
        long value = 0;
        int flags = item->m_flags;
        int keyCode = item->m_keyCode;
        // Flags and key code are gathered in locals and judged as a pair, with missing halves
        // filled from the item. If the item has Control+R and only a key code for Return is
        // stored, the pair is Control+Return and is accepted.
        if (config.Read(prefix + "-Flags", &value))
            flags = static_cast<int>(value);
        if (config.Read(prefix + "-KeyCode", &value))
            keyCode = static_cast<int>(value);
        // A hand-edited file could otherwise take Return or the arrows
        // away from every menu, with no way left to reach the reset.
        if (wxIsReservedShortcut(flags, keyCode))
        {
            // The item keeps its previous combination, but the enabled state and description read
            // above stay in force. Its name is recorded so that the refusal can be reported.
            m_refused.Add(item->m_name);
            continue;
        }
        item->m_flags = flags;
        item->m_keyCode = keyCode;
    }
    return true;
}

// Replaces the earlier snapshot completely; later edits to the table do not reach it.
bool wxShortcutManager::StoreDefaults()
{
    CopyItems(m_defaultItems, m_items);
    return true;
}

bool wxShortcutManager::RestoreDefaults()
{
    // The table ends up equal to the defaults, but the items that both have
    // keep their identity: editors hold pointers to them.
    const size_t common = std::min(m_items.size(), m_defaultItems.size());
    // Items are paired by position, not by id or name, so the table must keep the order it had
    // when the snapshot was taken.
    for (size_t i = 0; i < common; ++i)
        m_items[i]->Copy(*m_defaultItems[i]);
    // With five items and three defaults this destroys the last two; with three items and five
    // defaults it does nothing and the loop below appends the missing two. An empty snapshot
    // therefore empties the table.
    m_items.resize(common);
    for (size_t i = common; i < m_defaultItems.size(); ++i)
        m_items.push_back(std::make_unique<wxShortcutItem>(*m_defaultItems[i]));
    return true;
}

// Each enabled item becomes an entry whose command is the item's id, so pressing the keys raises
// the same command as the menu item with that id.
wxAcceleratorTable wxShortcutManager::GetAcceleratorTable() const
{
    std::vector<wxAcceleratorEntry> entries;
    for (const auto& item : m_items)
        if (item->m_enabled)
            entries.emplace_back(item->m_flags, item->m_keyCode, item->m_id);
    // With nothing enabled there is no entry to point at, so a default-constructed table is
    // returned.
    if (entries.empty())
        return wxAcceleratorTable();
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

bool wxShortcutManager::SetAcceleratorTable(wxWindow* window) const
{
    if (!window)
        return false;
    // This replaces the window's whole accelerator table, so entries set there by other code are
    // lost.
    window->SetAcceleratorTable(GetAcceleratorTable());
    return true;
}

bool wxShortcutManager::UpdateMenuBar(wxMenuBar* menuBar) const
{
    if (!menuBar)
        return false;
    for (size_t i = 0; i < menuBar->GetMenuCount(); ++i)
        UpdateMenu(menuBar->GetMenu(i));
    return true;
}

// Menu items are matched to shortcuts by command id; those without a shortcut keep their label
// untouched.
bool wxShortcutManager::UpdateMenu(wxMenu* menu) const
{
    if (!menu)
        return false;
    for (wxMenuItem* menuItem : menu->GetMenuItems())
    {
        if (const wxShortcutItem* shortcut = Find(menuItem->GetId()))
        {
            // Cuts off the old accelerator: "&Save\tCtrl+S" leaves "&Save", and a label without a
            // tab stays whole. Skipping this would pile up a further accelerator on each update.
            const wxString label = menuItem->GetItemLabel().BeforeFirst('\t');
            const wxString accel = shortcut->m_enabled ? GetMenuShortcut(*shortcut) : wxString();
            // Without the tab part the toolkit drops the old accelerator too.
            if (accel.empty())
                menuItem->SetItemLabel(label);
            else
                menuItem->SetItemLabel(label + "\t" + accel);
        }
        // Outside the test above, so a submenu is updated even when the item that opens it has no
        // shortcut of its own.
        if (wxMenu* subMenu = menuItem->GetSubMenu())
            UpdateMenu(subMenu);
    }
    return true;
}

wxString wxShortcutManager::GetSpokenShortcut(const wxShortcutItem& item) const
{
    return wxGetSpokenShortcutText(item.m_flags, item.m_keyCode);
}

// Ignores the enabled flag, so a disabled shortcut still gives its text; UpdateMenu checks the
// flag before calling.
wxString wxShortcutManager::GetMenuShortcut(const wxShortcutItem& item) const
{
    return wxGetMenuShortcutText(item.m_flags, item.m_keyCode);
}

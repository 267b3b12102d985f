// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/wxShortcutManager.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/fileconf.h>
#include <wx/menu.h>

#include <memory>

namespace
{

// These tests check the shortcut table from key text to stored settings and menu labels. Free
// functions name keys, judge them valid or reserved, and the manager holds items that can be
// looked up by id, name or position, compared for clashes, turned into accelerators, saved, loaded
// and restored. The tests of stored settings go through a file config in the test home folder. A
// config writes its file when destroyed, so a test that checks the file closes the saving config
// before it opens another. Load also fixes the defaults that RestoreDefaults returns to, so it has
// to run first.
std::unique_ptr<wxFileConfig> MakeConfig()
{
    return std::make_unique<wxFileConfig>(wxString(), wxString(), vo::test::TestHome() + "/shortcuts.conf",
                                          wxString(), wxCONFIG_USE_LOCAL_FILE);
}

struct TextCase
{
    int flags;
    int keyCode;
    const char* spoken;
    const char* menu;
};

class ShortcutTextTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(ShortcutTextTest, SpokenAndMenuForms)
{
    const TextCase& c = GetParam();
    wxShortcutManager manager;
    // The id, name, category and description are fillers here: the expected text depends on the
    // flags and key code alone.
    const wxShortcutItem item(1, "Cmd", "Cat", "Desc", c.flags, c.keyCode);
    EXPECT_EQ(manager.GetSpokenShortcut(item), c.spoken);
    EXPECT_EQ(manager.GetMenuShortcut(item), c.menu);
}

// A key without a name gives an empty string in both forms, not a lone modifier or a placeholder.
// F13 shows this beside F12, and so does code 0. UpdateMenuBar depends on it, because an item with
// empty text takes the accelerator off its menu label.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutTextTest,
    testing::Values(TextCase{wxACCEL_CTRL, 'U', "Control + U", "Ctrl+U"},
                    TextCase{wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5, "Control + Shift + F5", "Ctrl+Shift+F5"},
                    // the key itself is the minus sign
                    TextCase{wxACCEL_CTRL, '-', "Control + -", "Ctrl+-"},
                    TextCase{wxACCEL_ALT | wxACCEL_CTRL, '-', "Alt + Control + -", "Alt+Ctrl+-"},
                    TextCase{0, '-', "-", "-"},
                    // modifiers always in the order Alt, Ctrl, Shift; first name of a shared code
                    TextCase{wxACCEL_SHIFT | wxACCEL_CTRL | wxACCEL_ALT, WXK_DELETE,
                             "Alt + Control + Shift + DEL", "Alt+Ctrl+Shift+DEL"},
                    TextCase{0, WXK_RETURN, "ENTER", "ENTER"},
                    TextCase{0, WXK_NUMPAD_PAGEUP, "KP_PRIOR", "KP_PRIOR"},
                    TextCase{wxACCEL_ALT, WXK_SCROLL, "Alt + SCROLL_LOCK", "Alt+SCROLL_LOCK"},
                    TextCase{0, WXK_NUMPAD7, "KP_7", "KP_7"},
                    TextCase{0, WXK_SPECIAL20, "SPECIAL20", "SPECIAL20"}, TextCase{0, WXK_F12, "F12", "F12"},
                    TextCase{0, WXK_F13, "", ""}, TextCase{0, WXK_COMMAND, "COMMAND", "COMMAND"},
                    TextCase{0, 0, "", ""}));

// Valid and reserved are separate questions. Space is valid here, yet wxIsReservedShortcut refuses
// it without Control or Alt. Having a text is separate too: the minus sign is named in the table
// above but is not a valid key. Letters count in both cases, function keys stop at F12, and a
// modifier alone is no key.
TEST(ShortcutKeyTest, ValidKeys)
{
    const struct
    {
        int code;
        bool valid;
    } cases[] = {
        {WXK_F1, true},
        {WXK_F12, true},
        {WXK_F13, false},
        {'A', true},
        {'z', true},
        {'0', true},
        {'9', true},
        {',', false},
        {'-', false},
        {WXK_NUMPAD0, true},
        {WXK_NUMPAD9, true},
        {WXK_SPECIAL1, true},
        {WXK_SPECIAL20, true},
        {WXK_WINDOWS_MENU, true},
        {WXK_NUMPAD_DIVIDE, true},
        {WXK_SPACE, true},
        {WXK_SHIFT, false},
        {WXK_ALT, false},
        {0, false},
        {WXK_F24, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidShortcutKey(c.code), c.valid) << "key code " << c.code;
}

class ShortcutManagerTest : public testing::Test
{
protected:
    // The tests rely on this order as well as on the ids: 101, 102 and 103 sit at positions 0, 1
    // and 2. Appended items follow them, so an item added in front would shift the GetItem and
    // GetDefaultItem checks.
    void SetUp() override
    {
        manager.Add(wxShortcutItem(101, "Go up", "General", "Goes up", wxACCEL_CTRL, 'U'));
        manager.Add(wxShortcutItem(102, "Go home", "General", "Goes home", wxACCEL_CTRL, 'H'));
        manager.Add(wxShortcutItem(103, "Describe", "General", "Describes", 0, WXK_F2));
    }

    wxShortcutManager manager;
};

TEST_F(ShortcutManagerTest, LookupsReturnNullForUnknown)
{
    // Both sides are pointers, so this checks that the lookups reach the same stored item, not
    // merely equal copies.
    EXPECT_EQ(manager.Find(102), manager.GetItem(1));
    EXPECT_EQ(manager.FindByName("Go home"), manager.GetItem(1));
    // Names match by exact case.
    EXPECT_EQ(manager.FindByName("go home"), nullptr);
    EXPECT_EQ(manager.Find(999), nullptr);
    // Position 3 is one past the last of three items; an index out of range gives null.
    EXPECT_EQ(manager.GetItem(3), nullptr);
}

TEST_F(ShortcutManagerTest, FindClashesExcludesOwnIdAndIgnoresEnabled)
{
    // The last argument switches the item off. It must still count as a clash, since enabling it
    // later would put two commands on Control + U.
    manager.Add(wxShortcutItem(104, "Other", "Text", "Clashes", wxACCEL_CTRL, 'U', false));
    manager.Add(
        wxShortcutItem(105, "Shifted", "Text", "Differs by Shift", wxACCEL_CTRL | wxACCEL_SHIFT, 'U'));

    const wxShortcutItem& goUp = *manager.Find(101);
    // Without its own id left out, an item would clash with itself, as the second call shows. Item
    // 105 is missing from both results because the flags must match exactly, not just the key.
    const wxShortcutItemArray others = manager.FindClashes(goUp, goUp.m_id);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].m_id, 104);

    // No item has the id -1, so nothing is left out and the item asked about comes first, in table
    // order.
    const wxShortcutItemArray all = manager.FindClashes(goUp, -1);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].m_id, 101);
    EXPECT_EQ(all[1].m_id, 104);
}

TEST_F(ShortcutManagerTest, DisabledItemLeftOutOfAcceleratorsButSaved)
{
    manager.Find(102)->m_enabled = false;
    const wxAcceleratorTable table = manager.GetAcceleratorTable();

    // Looks up a key press in the table as a window would, without needing a window. A result of
    // -1 means that no entry matches.
    auto command = [&](int keyCode, bool ctrl)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = keyCode;
        event.m_controlDown = ctrl;
        return table.GetCommand(event);
    };
    EXPECT_EQ(command('U', true), 101);
    EXPECT_EQ(command('H', true), -1);
    EXPECT_EQ(command(WXK_F2, false), 103);

    {
        // The inner scope ends the config's life, which writes the file; the config opened after
        // it then reads what was really stored.
        auto config = MakeConfig();
        manager.Save(*config);
    }
    auto config = MakeConfig();
    // Each default given to these reads differs from the expected value, so an entry that was
    // never written fails the check instead of passing through its default.
    EXPECT_FALSE(config->ReadBool("Shortcuts/Go home-Enabled", true));
    EXPECT_TRUE(config->ReadBool("Shortcuts/Go up-Enabled", false));
    // Entries are stored under the item's name, not its id, so renaming an item cuts it off from
    // settings already saved.
    EXPECT_EQ(config->ReadLong("Shortcuts/Go home-KeyCode", 0), 'H');
    EXPECT_EQ(config->ReadLong("Shortcuts/Go home-Flags", 0), wxACCEL_CTRL);
    EXPECT_EQ(config->Read("Shortcuts/Go home-Description", wxString()), "Goes home");
}

TEST_F(ShortcutManagerTest, NoEnabledItemGivesEmptyTable)
{
    for (size_t i = 0; i < manager.GetCount(); ++i)
        manager.GetItem(i)->m_enabled = false;
    EXPECT_FALSE(manager.GetAcceleratorTable().IsOk());
}

// Each field is read by itself. "Go up" has a stored key and flags but no description or enabled
// state, so those two stay as they were built.
TEST_F(ShortcutManagerTest, LoadOverridesStoredFieldsAndKeepsTheRest)
{
    auto config = MakeConfig();
    config->Write("Shortcuts/Go up-KeyCode", static_cast<long>(WXK_F5));
    config->Write("Shortcuts/Go up-Flags", static_cast<long>(wxACCEL_ALT));
    config->Write("Shortcuts/Go home-Enabled", false);

    manager.Load(*config);
    const wxShortcutItem& goUp = *manager.Find(101);
    EXPECT_EQ(goUp.m_keyCode, WXK_F5);
    EXPECT_EQ(goUp.m_flags, wxACCEL_ALT);
    EXPECT_EQ(goUp.m_description, "Goes up");
    EXPECT_TRUE(goUp.m_enabled);
    EXPECT_FALSE(manager.Find(102)->m_enabled);
    EXPECT_EQ(manager.Find(102)->m_keyCode, 'H');
    // the table as built became the defaults
    ASSERT_EQ(manager.GetDefaultCount(), 3u);
    // The live item now has F5, but its default is still U: the defaults are taken before the
    // stored values are applied.
    EXPECT_EQ(manager.GetDefaultItem(0)->m_keyCode, 'U');
    EXPECT_TRUE(manager.GetDefaultItem(1)->m_enabled);
}

// Shift does not lift the rule for every key. Shift + Tab stays reserved because it moves the
// focus backwards, while Shift + Return is free. Control or Alt frees each key that is tried with
// them here.
TEST(ReservedShortcut, TheKeysMenusAndDialogsNeedAreRefusedWithoutControlOrAlt)
{
    const struct
    {
        int flags;
        int keyCode;
        bool reserved;
    } cases[] = {
        {0, WXK_RETURN, true},
        {0, WXK_NUMPAD_ENTER, true},
        {0, WXK_ESCAPE, true},
        {0, WXK_UP, true},
        {0, WXK_DOWN, true},
        {0, WXK_LEFT, true},
        {0, WXK_RIGHT, true},
        {0, WXK_NUMPAD_DOWN, true},
        {0, WXK_TAB, true},
        {wxACCEL_SHIFT, WXK_TAB, true},
        {0, WXK_HOME, true},
        {0, WXK_END, true},
        {0, WXK_PAGEUP, true},
        {0, WXK_PAGEDOWN, true},
        {0, WXK_SPACE, true},
        {0, WXK_ALT, true},
        {wxACCEL_SHIFT, WXK_RETURN, false},
        {wxACCEL_SHIFT, WXK_DOWN, false}, // selects in text, not needed to move
        {wxACCEL_CTRL, WXK_RETURN, false},
        {wxACCEL_CTRL, WXK_DOWN, false},
        {wxACCEL_ALT, WXK_END, false},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_TAB, false},
        {wxACCEL_ALT, WXK_SPACE, false},
        {0, WXK_F2, false},
        {0, 'A', false},
        {0, WXK_DELETE, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxIsReservedShortcut(c.flags, c.keyCode), c.reserved)
            << wxGetSpokenShortcutText(c.flags, c.keyCode);
    // The reason names the key by its spoken text, so a changed key name changes this message as
    // well.
    EXPECT_EQ(wxGetReservedShortcutReason(0, WXK_DOWN),
              "DOWN cannot be a shortcut: menus and dialogs need it. Add Control or Alt.");
}

TEST_F(ShortcutManagerTest, LoadRefusesReservedKeysAndKeepsTheStockOnes)
{
    auto config = MakeConfig();
    // Return for "Go up" and Down for "Describe": the menus would lose
    // both; "Go home" moves to a usable key and must still be read.
    config->Write("Shortcuts/Go up-KeyCode", static_cast<long>(WXK_RETURN));
    // The zero flags matter. Without this entry the built-in Control would stay, and Control +
    // Return is not reserved, so nothing would be refused.
    config->Write("Shortcuts/Go up-Flags", 0L);
    config->Write("Shortcuts/Go up-Description", "Edited");
    // No flags are needed here: "Describe" is built with none, so the stored key alone makes a
    // bare Down.
    config->Write("Shortcuts/Describe-KeyCode", static_cast<long>(WXK_DOWN));
    config->Write("Shortcuts/Go home-KeyCode", static_cast<long>(WXK_F6));
    config->Write("Shortcuts/Go home-Flags", 0L);

    manager.Load(*config);
    const wxShortcutItem& goUp = *manager.Find(101);
    // Key and flags fall back together. Restoring just the key would leave a bare U, which is
    // neither the stored shortcut nor the built-in one.
    EXPECT_EQ(goUp.m_keyCode, 'U');
    EXPECT_EQ(goUp.m_flags, wxACCEL_CTRL);
    EXPECT_EQ(goUp.m_description, "Edited") << "the rest of the entry is still used";
    EXPECT_EQ(manager.Find(103)->m_keyCode, WXK_F2);
    EXPECT_EQ(manager.Find(103)->m_flags, 0);
    EXPECT_EQ(manager.Find(102)->m_keyCode, WXK_F6);
    EXPECT_EQ(manager.Find(102)->m_flags, 0);
    // Refused items are listed by name in table order, and the usable "Go home" is not among them.
    ASSERT_EQ(manager.GetRefused().size(), 2u);
    EXPECT_EQ(manager.GetRefused()[0], "Go up");
    EXPECT_EQ(manager.GetRefused()[1], "Describe");

    // A second load without the faults forgets them.
    wxFileConfig clean(wxString(), wxString(), vo::test::TestHome() + "/clean.conf", wxString(),
                       wxCONFIG_USE_LOCAL_FILE);
    // The list describes the latest Load alone; names from earlier loads must not pile up in it.
    manager.Load(clean);
    EXPECT_TRUE(manager.GetRefused().empty());
}

// Restoring writes into the existing items rather than replacing them, so pointers from Find or
// GetItem stay good across it. Code that holds such a pointer would otherwise be left with a stale
// one.
TEST_F(ShortcutManagerTest, RestoreDefaultsKeepsItemIdentity)
{
    auto config = MakeConfig();
    manager.Load(*config); // empty store: table unchanged, now the defaults
    wxShortcutItem* before[3] = {manager.GetItem(0), manager.GetItem(1), manager.GetItem(2)};
    EXPECT_EQ(before[0]->m_keyCode, 'U');

    before[0]->m_keyCode = 'X';
    before[1]->m_enabled = false;
    before[2]->m_flags = wxACCEL_SHIFT;
    before[2]->m_description = "edited";

    EXPECT_TRUE(manager.RestoreDefaults());
    ASSERT_EQ(manager.GetCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        // The first check compares addresses and the second compares contents. Equality leaves the
        // id out, which is why the id is checked separately below.
        EXPECT_EQ(manager.GetItem(i), before[i]) << "item " << i << " was replaced";
        EXPECT_EQ(*manager.GetItem(i), *manager.GetDefaultItem(i)) << "item " << i;
    }
    EXPECT_EQ(before[0]->m_keyCode, 'U');
    EXPECT_TRUE(before[1]->m_enabled);
    EXPECT_EQ(before[2]->m_flags, 0);
    EXPECT_EQ(before[2]->m_description, "Describes");
    EXPECT_EQ(before[2]->m_id, 103);
}

// Labels are matched to shortcuts by menu id. The part before the tab, with its ampersand, is
// kept; the part after it is replaced or dropped.
TEST_F(ShortcutManagerTest, UpdateMenuWritesLabels)
{
    auto* file = new wxMenu;
    file->Append(101, "Go &Up\tCtrl+X"); // old accelerator replaced
    file->Append(200, "&Other\tCtrl+Q"); // no shortcut item: untouched
    auto* sub = new wxMenu;
    sub->Append(103, "Describe"); // reached through the submenu
    file->AppendSubMenu(sub, "More");
    auto* view = new wxMenu;
    view->Append(102, "Go &Home\tCtrl+H"); // disabled: loses its accelerator
    view->Append(104, "&Blank\tCtrl+B");   // shortcut without text: loses it too
    manager.Find(102)->m_enabled = false;
    // The item is enabled, so it is the empty text of key code 0 that removes the accelerator, not
    // the enabled state.
    manager.Add(wxShortcutItem(104, "Blank", "General", "No key", 0, 0));

    wxMenuBar bar;
    bar.Append(file, "&File");
    bar.Append(view, "&View");
    ASSERT_TRUE(manager.UpdateMenuBar(&bar));

    EXPECT_EQ(bar.FindItem(101)->GetItemLabel(), "Go &Up\tCtrl+U");
    EXPECT_EQ(bar.FindItem(200)->GetItemLabel(), "&Other\tCtrl+Q");
    EXPECT_EQ(bar.FindItem(103)->GetItemLabel(), "Describe\tF2");
    EXPECT_EQ(bar.FindItem(102)->GetItemLabel(), "Go &Home");
    EXPECT_EQ(bar.FindItem(104)->GetItemLabel(), "&Blank");
    // GetAccel returns a new entry that the caller must delete, or null if the label has no
    // accelerator, hence the smart pointer.
    std::unique_ptr<wxAcceleratorEntry> accel(bar.FindItem(102)->GetAccel());
    EXPECT_EQ(accel, nullptr);
    accel.reset(bar.FindItem(101)->GetAccel());
    ASSERT_NE(accel, nullptr);
    EXPECT_EQ(accel->GetKeyCode(), 'U');
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);
}

TEST(ShortcutItemTest, CopyAndEquality)
{
    const wxShortcutItem a(7, "Name", "Cat", "Desc", wxACCEL_ALT, 'Q');
    wxShortcutItem b(9, "Other", "X", "Y", 0, 'Z', false);
    // With true as second argument the target keeps its own id, here 9; without it the id is
    // copied as well and becomes 7.
    b.Copy(a, true);
    EXPECT_EQ(b.m_id, 9);
    EXPECT_EQ(b, a); // the id is not compared
    b.Copy(a);
    EXPECT_EQ(b.m_id, 7);
    // The enabled state is part of equality, so switching an item off makes it differ from its
    // source.
    b.m_enabled = false;
    EXPECT_NE(b, a);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut settings menus as a model: the categories and their entries,
// what the entries show, and what an edit and a reset change in the table,
// the menu bar and the window's accelerators, also with a translated
// catalogue in force.
#include "items/VoShortcutsMenuItem.h"
#include "items/VoTextMenuItem.h"
#include "menu/VoMenu.h"
#include "settings/wxShortcutManager.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/translation.h>
#include <wx/xrc/xmlres.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Checks the menu tree built from a shortcut table, and how an edit or a reset reaches the menu
// bar and the window's accelerators, without showing a menu. Open activates the item and attaches
// the tree it returns, and Entry picks one shortcut's row out of it. The table is the source: a
// test changes it first, then lets SendTextEvent, ApplyShortcuts or RefreshEntries carry the
// change outward. A second fixture runs the same setup under a German catalogue built in memory,
// installed before the menu is made.
std::vector<std::string> Labels(const VoMenu* menu)
{
    std::vector<std::string> labels;
    for (size_t i = 0; i < menu->GetItemCount(); ++i)
        labels.push_back(std::string(menu->GetItem(i)->GetLabel().utf8_str()));
    return labels;
}

// Expands every entry's label from its value, as showing the menu does.
void Prepare(VoMenu* menu)
{
    // Rows without an activator, such as the categories, have nothing to expand and are passed
    // over.
    for (size_t i = 0; i < menu->GetItemCount(); ++i)
        if (VoActivator* activator = menu->GetItem(i)->GetActivator())
            activator->BeforeDisplay(nullptr, menu->GetItem(i));
}

// Asks the window's accelerator table which command a combination would run, using a key event
// filled in by hand, so no key is sent and no focus is needed. The result is -1 when the
// combination is not in the table.
int CommandFor(wxWindow* window, int flags, int keyCode)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = keyCode;
    event.m_controlDown = (flags & wxACCEL_CTRL) != 0;
    event.m_shiftDown = (flags & wxACCEL_SHIFT) != 0;
    event.m_altDown = (flags & wxACCEL_ALT) != 0;
    return window->GetAcceleratorTable()->GetCommand(event);
}

class ShortcutsMenuItemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Table order on purpose not sorted by category.
        m_manager.Add(wxShortcutItem(XRCID("TEST READ"), "Read all", "Text", "", wxACCEL_CTRL, WXK_HOME));
        // Index 1 in the table, which the tests change through GetItem(1). It is the one command
        // here that also has a row in the menu bar.
        m_manager.Add(wxShortcutItem(XRCID("TEST UP"), "Go up", "General", "", wxACCEL_CTRL, 'U'));
        // No modifiers and key code 0 make an empty shortcut, which its entry shows as "none".
        m_manager.Add(wxShortcutItem(XRCID("TEST NONE"), "Do nothing", "General", "", 0, 0));
        // The lower-case category name shows that sorting is by case: "extra" comes after "Text".
        m_manager.Add(wxShortcutItem(XRCID("TEST LOWER"), "Lower", "extra", "", wxACCEL_ALT, 'L'));
        // Must follow the last Add and precede any edit, because RestoreDefaults brings back what
        // is stored here.
        m_manager.StoreDefaults();

        m_frame = new wxFrame(nullptr, wxID_ANY, "Shortcuts");
        wxMenuBar* menuBar = new wxMenuBar;
        wxMenu* menu = new wxMenu;
        // Shares its identifier with the table's "Go up", which is what ties this row to that
        // shortcut.
        menu->Append(XRCID("TEST UP"), "Go &Up");
        menuBar->Append(menu, "&View");
        m_frame->SetMenuBar(menuBar);
        m_item = std::make_unique<VoShortcutsMenuItem>(nullptr, nullptr, &m_manager, m_frame, menuBar);
    }
    void TearDown() override
    {
        // The item was given the frame and its menu bar, so it goes before they do.
        m_item.reset();
        m_frame->Destroy();
    }

    // Activates the shortcuts item as the controller does: the new menu
    // becomes its submenu.
    VoMenu* Open()
    {
        VoMenu* menu = m_item->GetActivator()->Activate(nullptr, m_item.get());
        EXPECT_NE(menu, nullptr);
        // On the first call there is no submenu and the delete does nothing. On a later one the
        // old tree is freed, so entries taken from it must not be used again.
        delete m_item->GetSubMenu();
        m_item->SetSubMenu(menu);
        return menu;
    }

    // The category counts in the sorted menu, the index in table order within that category: (0,
    // 0) is "Go up" under "General", although it is second in the table. Null when the row has no
    // submenu or is not a text item.
    VoTextMenuItem* Entry(VoMenu* menu, size_t category, size_t index)
    {
        VoMenu* sub = menu->GetItem(category)->GetSubMenu();
        return sub ? wxDynamicCast(sub->GetItem(index), VoTextMenuItem) : nullptr;
    }

    wxString MenuBarLabel() const { return m_frame->GetMenuBar()->GetLabel(XRCID("TEST UP")); }

    wxShortcutManager m_manager;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<VoShortcutsMenuItem> m_item;
};

TEST_F(ShortcutsMenuItemTest, TheItemAndItsCategoryMenus)
{
    EXPECT_EQ(m_item->GetLabel(), "Shortcut Settings");
    EXPECT_EQ(m_item->GetDescription(), "Lets you customize your shortcuts.");
    EXPECT_TRUE(m_item->IsDynamic());

    VoMenu* menu = Open();
    EXPECT_EQ(menu->GetLabel(), "Shortcut Settings");
    // Sorted case-sensitively: capitals first.
    EXPECT_EQ(Labels(menu),
              (std::vector<std::string>{"General", "Text", "extra", "Reset shortcuts", "Go Up"}));
    EXPECT_EQ(menu->GetItem(0)->GetId(), "General");
    EXPECT_EQ(menu->GetItem(0)->GetDescription(), "General");
    // A category has its submenu from the start, so it needs no activator to build one.
    EXPECT_EQ(menu->GetItem(0)->GetActivator(), nullptr);
    EXPECT_EQ(menu->GetItem(3)->GetDescription(), "Resets the shortcuts to factory settings.");
    EXPECT_TRUE(menu->GetItem(4)->IsKindOf(wxCLASSINFO(VoGoUpMenuItem)));

    VoMenu* general = menu->GetItem(0)->GetSubMenu();
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->GetLabel(), "General");
    EXPECT_EQ(general->GetDescription(), "General");
    Prepare(general);
    EXPECT_EQ(Labels(general), (std::vector<std::string>{"Go up: Control + U", "Do nothing: none", "Go Up"}))
        << "table order, and none for an empty shortcut";
    VoTextMenuItem* goUp = Entry(menu, 0, 0);
    ASSERT_NE(goUp, nullptr);
    EXPECT_EQ(goUp->GetId(), "Go up");
    EXPECT_EQ(goUp->GetDescription(), "Activate to edit this shortcut.");
    EXPECT_EQ(goUp->GetCaption(), "Enter Shortcut");
    EXPECT_EQ(goUp->GetMessage(), "Press alt, shift, control and alphabetic keys one at a time to change the "
                                  "shortcut. Then press Return to confirm or Escape to cancel. Shortcut for "
                                  "Go up:");
    VoShortcutTextActivator* activator = wxDynamicCast(goUp->GetActivator(), VoShortcutTextActivator);
    ASSERT_NE(activator, nullptr);
    EXPECT_EQ(activator->GetAction(), VoSHORTCUT_EDIT);
    // The same pointer, not an equal copy: an edit made through the entry changes the table
    // itself.
    EXPECT_EQ(activator->GetShortcut(), m_manager.GetItem(1)) << "the table's own item";
    // Prepare ran on "General" alone, so the entry under "Text" still has the placeholder that
    // BeforeDisplay replaces with the value.
    EXPECT_EQ(Labels(menu->GetItem(1)->GetSubMenu()),
              (std::vector<std::string>{"Read all: %VALUE%", "Go Up"}))
        << "not expanded until shown";
}

// A frame that gets its menu bar after its menu tree is made: the item was
// given none and writes into the frame's own.
TEST_F(ShortcutsMenuItemTest, WithoutAMenuBarOfItsOwnTheFramesMenuBarIsRewritten)
{
    m_item = std::make_unique<VoShortcutsMenuItem>(nullptr, nullptr, &m_manager, m_frame, nullptr);
    // Only the key is changed. Control stays from the setup, hence Ctrl+J below.
    m_manager.GetItem(1)->m_keyCode = 'J';
    m_item->ApplyShortcuts();
    EXPECT_TRUE(MenuBarLabel().EndsWith("\tCtrl+J")) << MenuBarLabel();

    // Not a frame: nothing to write into, and nothing breaks.
    wxPanel* panel = new wxPanel(m_frame);
    // The panel is a child of the frame, yet the frame's menu bar must not be found through it.
    m_item = std::make_unique<VoShortcutsMenuItem>(nullptr, nullptr, &m_manager, panel, nullptr);
    m_manager.GetItem(1)->m_keyCode = 'K';
    m_item->ApplyShortcuts();
    // The table now says K, while the label keeps the J written by the previous item.
    EXPECT_TRUE(MenuBarLabel().EndsWith("\tCtrl+J")) << MenuBarLabel();
}

TEST_F(ShortcutsMenuItemTest, AChangedEntryRewritesTheMenuBarAndTheAcceleratorsAndResetRestoresThem)
{
    VoMenu* menu = Open();
    VoTextMenuItem* goUp = Entry(menu, 0, 0);
    ASSERT_NE(goUp, nullptr);

    // What a confirmed edit does: the table's item changes, then the entry
    // tells its owners.
    m_manager.GetItem(1)->m_flags = wxACCEL_CTRL | wxACCEL_SHIFT;
    m_manager.GetItem(1)->m_keyCode = WXK_F5;
    // The event climbs from the entry to the shortcuts item, which then rewrites the menu bar and
    // the accelerators from the table.
    goUp->SendTextEvent();
    EXPECT_TRUE(MenuBarLabel().EndsWith("\tCtrl+Shift+F5")) << MenuBarLabel();
    EXPECT_EQ(CommandFor(m_frame, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5), XRCID("TEST UP"));
    // The accelerator table is made anew from the shortcuts; adding to the old one would have left
    // Control + U working.
    EXPECT_EQ(CommandFor(m_frame, wxACCEL_CTRL, 'U'), -1) << "the old key no longer works";

    // The table goes first because the next two calls read it: ApplyShortcuts for the menu bar and
    // the accelerators, RefreshEntries for the values held by the menu's entries.
    m_manager.RestoreDefaults();
    m_item->ApplyShortcuts();
    m_item->RefreshEntries();
    EXPECT_TRUE(MenuBarLabel().EndsWith("\tCtrl+U"));
    EXPECT_EQ(CommandFor(m_frame, wxACCEL_CTRL, 'U'), XRCID("TEST UP"));
    EXPECT_EQ(CommandFor(m_frame, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5), -1);
    // The entry is the one taken before the reset, so its value was refreshed in place and the
    // menu was not rebuilt.
    EXPECT_EQ(goUp->GetValue(), "Control + U");
}

// A message catalogue built in memory: the binary form of a translated
// catalogue, holding the given pairs and a UTF-8 header.
class MemoryCatalogueLoader : public wxTranslationsLoader
{
public:
    explicit MemoryCatalogueLoader(std::map<std::string, std::string> pairs) : m_pairs(std::move(pairs))
    {
        // In a message catalogue the empty original holds the header, and its charset tells
        // wxWidgets how to decode the other strings.
        m_pairs[""] = "Content-Type: text/plain; charset=UTF-8\n";
    }

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override
    {
        if (lang != "de")
            return nullptr;
        std::string data = Build();
        // The buffer only points into data, which therefore has to stay alive until the catalogue
        // has been made from it.
        return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(data.data(), data.size()),
                                            domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        wxArrayString languages;
        // Must name the language that LoadCatalog accepts.
        languages.Add("de");
        return languages;
    }

private:
    std::string Build() const
    {
        const uint32_t n = static_cast<uint32_t>(m_pairs.size());
        // The header is seven 4-byte words, 28 bytes, and a table row is a length and an offset, 8
        // bytes. With two pairs the originals start at 28, the translations at 44 and the strings
        // at 60.
        const uint32_t originals = 28, translations = originals + 8 * n;
        uint32_t offset = translations + 8 * n;
        std::vector<uint32_t> header = {0x950412de, 0, n, originals, translations, 0, offset};
        std::vector<uint32_t> tables[2];
        std::string strings;
        // Both passes walk the map in the same order, so row i of one table belongs to row i of
        // the other.
        for (int side = 0; side < 2; ++side)
            for (const auto& pair : m_pairs)
            {
                const std::string& s = side == 0 ? pair.first : pair.second;
                // The length leaves out the terminating zero, while the offset counts from the
                // start of the data. With the header and "Go up" as pairs, the empty original is
                // at 60, "Go up" at 61 with length 5, and the header text at 67.
                tables[side].push_back(static_cast<uint32_t>(s.size()));
                tables[side].push_back(offset + static_cast<uint32_t>(strings.size()));
                strings += s;
                strings += '\0';
            }
        std::string data;
        // The parts must follow each other in the order in which the offsets above were worked
        // out.
        for (const auto* words : {&header, &tables[0], &tables[1]})
            data.append(reinterpret_cast<const char*>(words->data()), words->size() * 4);
        return data + strings;
    }

    // A sorted map, because the format wants its originals in order; the empty key of the header
    // comes first.
    std::map<std::string, std::string> m_pairs;
};

class TranslatedShortcutsMenuItemTest : public ShortcutsMenuItemTest
{
protected:
    void SetUp() override
    {
        wxTranslations* translations = new wxTranslations;
        translations->SetLoader(
            new MemoryCatalogueLoader(std::map<std::string, std::string>{{"Go up", "Nach oben"}}));
        // The loader and the language must be in place before AddCatalog, which loads the
        // catalogue through them.
        translations->SetLanguage("de");
        translations->AddCatalog("vorna");
        wxTranslations::Set(translations);
        // Stops here if the catalogue built in memory was not accepted, before a menu is made with
        // untranslated names.
        ASSERT_EQ(wxGetTranslation("Go up"), "Nach oben");
        ShortcutsMenuItemTest::SetUp();
    }
    void TearDown() override
    {
        ShortcutsMenuItemTest::TearDown();
        // Set deletes the translations installed before, so the German names do not reach later
        // tests. The menu items are gone by then.
        wxTranslations::Set(nullptr);
    }
};

TEST_F(TranslatedShortcutsMenuItemTest, EntriesShowTheTranslationButAreKnownByTheStoredName)
{
    VoMenu* menu = Open();
    VoMenu* general = menu->GetItem(0)->GetSubMenu();
    ASSERT_NE(general, nullptr);
    Prepare(general);
    VoTextMenuItem* goUp = Entry(menu, 0, 0);
    ASSERT_NE(goUp, nullptr);
    EXPECT_EQ(goUp->GetLabel(), "Nach oben: Control + U");
    EXPECT_TRUE(goUp->GetMessage().EndsWith("Shortcut for Nach oben:"));
    // The identifier stays the name stored in the table, so it does not depend on the language in
    // force.
    EXPECT_EQ(goUp->GetId(), "Go up");

    // The entry's change event still reaches the menu bar.
    m_manager.GetItem(1)->m_keyCode = 'J';
    goUp->SendTextEvent();
    EXPECT_TRUE(MenuBarLabel().EndsWith("\tCtrl+J")) << MenuBarLabel();

    // And the reset finds the entry again.
    goUp->SetValue("stale");
    m_manager.RestoreDefaults();
    // The planted "stale" is replaced only if the refresh finds this entry, whose label carries
    // the translated name.
    m_item->RefreshEntries();
    EXPECT_EQ(goUp->GetValue(), "Control + U");
}

} // namespace

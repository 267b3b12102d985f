// SPDX-License-Identifier: GPL-3.0-or-later
// The visual settings item: its submenu, the text size validator both ways,
// and choices in it reaching the visual settings and the windows.
#include "ItemTestSupport.h"
#include "items/VoChoiceMenuItem.h"
#include "items/VoColourMenuItem.h"
#include "items/VoVisualSettingsMenuItem.h"
#include "menu/VoCastIfKindOf.h"

#include <wx/settings.h>

using namespace vo::test;

namespace
{

// Drives the visual settings item through the menu controller and checks the result both in the
// settings object and in the list window. SetUp puts a new item into a shown menu, Enter opens its
// submenu, and Pick goes through one choice item of that submenu, so a test calls Enter before
// Pick. The contrast warning cases need none of this: each fills a settings object of its own and
// hands it to a static method.
class VisualSettingsItemTest : public ItemTest
{
protected:
    VoMenu* Enter()
    {
        m_controller->ActivateItem(m_item);
        EXPECT_EQ(m_controller->GetCurrentMenu(), m_item->GetSubMenu());
        return m_item->GetSubMenu();
    }
    // Picks the value with this identifier in the choice item id of menu.
    void Pick(VoMenu* menu, const wxString& itemId, const wxString& valueId)
    {
        m_window.m_list->SelectMenuItem(menu->FindItem(itemId));
        // The callback is handed over before the item is activated below. It copies valueId, so it
        // does not depend on the caller's string staying alive.
        Inside([this, valueId] { Choose(valueId); });
        m_controller->ActivateItem(menu->FindItem(itemId));
    }
    // A reference to the view manager's own object, so a value set through it is the one the menu
    // shows.
    VoVisualSettings& Settings() { return m_viewManager.GetVisualSettings(); }

    void SetUp() override
    {
        ItemTest::SetUp();
        m_item = new VoVisualSettingsMenuItem(m_controller, &m_viewManager.GetSpeech());
        ShowWith(m_item);
    }
    VoVisualSettingsMenuItem* m_item = nullptr;
};

TEST_F(VisualSettingsItemTest, SubmenuHoldsTheSizeAndTheThreeColoursUnderFixedIdentifiers)
{
    EXPECT_EQ(m_item->GetLabel(), "Visual Settings");
    EXPECT_EQ(m_item->GetDescription(), "Lets you change the appearance of the program.");
    EXPECT_TRUE(m_item->IsDynamic());
    // Set before entering, because the labels checked below are read from the submenu as it opens:
    // 12 gives "Text size: 12" and navy "Window colour: Navy", while the two colours left alone
    // read Default.
    Settings().SetTextSize(12);
    Settings().SetWindowColour(wxTheColourDatabase->Find(wxS("NAVY")));
    VoMenu* menu = Enter();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetLabel(), "Visual Settings");
    const char* const ids[] = {"TEXTSIZE", "TEXTCOLOUR", "WINDOWCOLOUR", "PANELCOLOUR", "GO UP"};
    const char* const labels[] = {"Text size: 12", "Text colour: Default", "Window colour: Navy",
                                  "Panel colour: Default", "Go Up"};
    // Fatal on a mismatch, since the loop below indexes all five entries.
    ASSERT_EQ(menu->GetItemCount(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(menu->GetItem(i)->GetId(), ids[i]);
        EXPECT_EQ(menu->GetItem(i)->GetLabel(), labels[i]);
    }
    VoChoiceMenuItem* size = VoCastIfKindOf<VoChoiceMenuItem>(menu->GetItem(0));
    ASSERT_NE(size, nullptr);
    // One system default entry plus the sizes 8 to 19: 1 + 12 = 13, so index 1 is 8 points and
    // index 12 is 19.
    ASSERT_EQ(size->GetIds().size(), 13u);
    EXPECT_EQ(size->GetIds()[0], "SYSTEMDEFAULT");
    EXPECT_EQ(size->GetLabels()[0], "System default");
    EXPECT_EQ(size->GetIds()[12], "19");
    EXPECT_EQ(size->GetDescriptions()[1], "Selects a text size of 8 points.");
    EXPECT_EQ(menu->GetItem(2)->GetDescription(), "Change the colour of windows.");
    EXPECT_TRUE(menu->GetItem(1)->IsKindOf(wxCLASSINFO(VoColourMenuItem)));
}

TEST_F(VisualSettingsItemTest, SizesOutsideTheListShowAsSystemDefaultAndStayUntilPicked)
{
    // 25 lies above 19, the last size listed, so no entry matches it and the label falls back to
    // the system default.
    Settings().SetTextSize(25);
    VoMenu* menu = Enter();
    EXPECT_EQ(menu->GetItem(0)->GetLabel(), "Text size: System default");
    m_controller->GoUp();
    EXPECT_EQ(Settings().m_textSize, 25) << "leaving without a choice keeps it";

    // GoUp left the submenu, so it is entered again and its pointer fetched anew.
    menu = Enter();
    Pick(menu, wxS("TEXTSIZE"), wxS("15"));
    EXPECT_EQ(Settings().m_textSize, 15);
    EXPECT_EQ(menu->GetItem(0)->GetLabel(), "Text size: 15");
    Pick(menu, wxS("TEXTSIZE"), wxS("SYSTEMDEFAULT"));
    // The system default is stored as -1; the getter turns that into the point size of the
    // toolkit's default GUI font.
    EXPECT_EQ(Settings().m_textSize, -1);
    EXPECT_EQ(Settings().GetTextSize(), wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize());
}

TEST_F(VisualSettingsItemTest, ColourChoicesReachTheSettingsAndTheWindowsAtOnce)
{
    VoMenu* menu = Enter();
    Pick(menu, wxS("WINDOWCOLOUR"), wxS("navy"));
    EXPECT_EQ(Settings().m_windowColour, wxTheColourDatabase->Find(wxS("NAVY")));
    EXPECT_EQ(m_window.m_list->GetBackgroundColour(), wxTheColourDatabase->Find(wxS("NAVY")))
        << "applied at once";
    Pick(menu, wxS("TEXTCOLOUR"), wxS("yellow"));
    EXPECT_EQ(m_window.m_list->GetForegroundColour(), wxTheColourDatabase->Find(wxS("YELLOW")));
    // The second choice must leave the first in place: yellow text on the navy background picked
    // before.
    EXPECT_EQ(m_window.m_list->GetBackgroundColour(), wxTheColourDatabase->Find(wxS("NAVY")));

    Pick(menu, wxS("WINDOWCOLOUR"), wxS("default"));
    EXPECT_FALSE(Settings().m_windowColour.IsOk()) << "Default is the system colour";
    // The stored colour stays invalid, and the getter puts the system window colour in its place.
    EXPECT_EQ(Settings().GetWindowColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(menu->GetItem(2)->GetLabel(), "Window colour: Default");
}

// The warning after a colour choice names each pair that reads below 4.5:1
// and only the pairs the changed colour belongs to.
TEST(VisualSettingsContrastWarningTest, NamesEachPairBelowTheLineThatTheChangeTouches)
{
    // Rows two and three hold the same colours: white text is 21 to 1 on black but only about 1.1
    // to 1 on #F6F5F4, so a window change is silent and a panel change warns. #767676 on white is
    // about 4.54 to 1, just above the line.
    const struct
    {
        const char* text;
        const char* window;
        const char* panel;
        // The setting just changed. The text colour belongs to both pairs, the window and panel
        // colours to one each, and the text size to neither, so black on black gives no warning
        // after a size change.
        int changed;
        const char* warning;
    } cases[] = {
        {"#FFFFFF", "#000000", "#000000", VoVISUAL_TEXT_COLOUR, ""},
        {"#FFFFFF", "#000000", "#F6F5F4", VoVISUAL_WINDOW_COLOUR, ""},
        {"#FFFFFF", "#000000", "#F6F5F4", VoVISUAL_PANEL_COLOUR,
         "Warning: the text may be hard to read. Its contrast on the panel colour is 1.1 to 1; 4.5 to 1 or "
         "more reads well."},
        {"#FFFF00", "#FFFFFF", "#FFFFFF", VoVISUAL_TEXT_COLOUR,
         "Warning: the text may be hard to read. Its contrast on the window colour is 1.1 to 1 and on the "
         "panel colour is 1.1 to 1; 4.5 to 1 or more reads well."},
        {"#FF0000", "#FFFFFF", "#000000", VoVISUAL_WINDOW_COLOUR,
         "Warning: the text may be hard to read. Its contrast on the window colour is 4.0 to 1; 4.5 to 1 or "
         "more reads well."},
        {"#767676", "#FFFFFF", "#FFFFFF", VoVISUAL_TEXT_COLOUR, ""},
        {"#000000", "#000000", "#000000", VoVISUAL_TEXT_SIZE, ""},
    };
    for (const auto& c : cases)
    {
        VoVisualSettings settings;
        settings.SetTextColour(wxColour(c.text));
        settings.SetWindowColour(wxColour(c.window));
        settings.SetPanelColour(wxColour(c.panel));
        EXPECT_EQ(VoVisualSettingsMenuItem::GetContrastWarning(settings, c.changed).utf8_string(), c.warning)
            << c.text << " on " << c.window << " / " << c.panel;
    }
}

} // namespace


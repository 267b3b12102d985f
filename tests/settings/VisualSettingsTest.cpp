// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/VoVisualSettings.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <memory>

namespace
{

// These tests check how text size and colours are stored, loaded and given out, and how a readable
// text colour is picked. A value can be unset, as size -1 or an invalid colour, and the getters
// then answer with the system's value while the member stays unset. Load lays stored entries over
// the current state, and Save writes unset colours as empty strings. The contrast ratio decides
// whether a chosen text colour is kept on a given background.
std::unique_ptr<wxFileConfig> MakeConfig()
{
    return std::make_unique<wxFileConfig>(wxString(), wxString(), vo::test::TestHome() + "/visual.conf",
                                          wxString(), wxCONFIG_USE_LOCAL_FILE);
}

// Asked from the system at run time because the default font size differs between desktops, so no
// fixed number could be expected.
int SystemFontSize()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
}

TEST(VisualSettingsTest, UnsetValuesReportSystemDefaults)
{
    VoVisualSettings settings;
    auto config = MakeConfig();
    settings.Load(*config); // nothing stored

    EXPECT_EQ(settings.GetTextSize(), SystemFontSize());
    EXPECT_EQ(settings.GetTextColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    EXPECT_EQ(settings.GetWindowColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(settings.GetPanelColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    EXPECT_EQ(settings.GetDisabledTextColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    // The disabled background follows the window colour, not the button face used for panels.
    EXPECT_EQ(settings.GetDisabledBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // The getter must not store its substitute; otherwise a later Save would fix the system colour
    // as if the user had chosen it.
    EXPECT_FALSE(settings.m_textColour.IsOk());
}

TEST(VisualSettingsTest, StoredSizeReplacesAndMinusOneFollowsSystemFont)
{
    VoVisualSettings settings;
    settings.SetTextSize(12);
    auto config = MakeConfig();
    settings.Load(*config);
    EXPECT_EQ(settings.GetTextSize(), 12) << "a missing key keeps the current size";

    // A stored -1 differs from a missing key: it overwrites the 12 and hands the size back to the
    // system font. The entry is visible to Load at once, without the file being written.
    config->Write("VisualSettings/TextSize", -1L);
    settings.Load(*config);
    EXPECT_EQ(settings.m_textSize, -1);
    EXPECT_EQ(settings.GetTextSize(), SystemFontSize());
}

// Missing and empty entries both leave blue in place, but text that cannot be read as a colour
// clears it, so the system colour takes over. Hex digits are accepted in either case.
TEST(VisualSettingsTest, ColourStringsOnLoad)
{
    const wxColour blue(0, 0, 255);
    const struct
    {
        const char* stored; // null: key missing
        wxColour expected;  // invalid: unset
    } cases[] = {
        {nullptr, blue}, // missing keeps the colour
        {"", blue},      // empty keeps the colour
        {"#FF0000", wxColour(255, 0, 0)},
        {"#00ff80", wxColour(0, 255, 128)},
        {"red", wxColour(255, 0, 0)},
        {"not a colour", wxColour()},
    };
    for (const auto& c : cases)
    {
        VoVisualSettings settings;
        settings.SetTextColour(blue);
        auto config = MakeConfig();
        // Every round opens the same file, and the config of the round before wrote its entry
        // there when destroyed. Clearing it keeps the cases independent of their order, above all
        // the one with no key.
        config->DeleteAll();
        if (c.stored)
            config->Write("VisualSettings/TextColour", wxString(c.stored));
        settings.Load(*config);
        const char* what = c.stored ? c.stored : "(missing)";
        EXPECT_EQ(settings.m_textColour.IsOk(), c.expected.IsOk()) << what;
        if (c.expected.IsOk())
        {
            EXPECT_EQ(settings.m_textColour, c.expected) << what;
        }
    }
}

// An empty entry is what Save writes for an unset colour, so loading it into fresh settings must
// not turn it into a real colour such as black.
TEST(VisualSettingsTest, EmptyStoredColourStaysUnset)
{
    VoVisualSettings settings;
    auto config = MakeConfig();
    config->Write("VisualSettings/TextColour", wxString());
    settings.Load(*config);
    EXPECT_FALSE(settings.m_textColour.IsOk());
    EXPECT_EQ(settings.GetTextColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

TEST(VisualSettingsTest, SaveWritesHtmlFormOrEmptyAndRoundTrips)
{
    VoVisualSettings settings;
    settings.SetTextSize(14);
    settings.SetTextColour(wxColour(255, 0, 0));
    settings.SetPanelColour(wxColour(0x12, 0xAB, 0xEF));
    {
        // The config has to be destroyed before the file is read again, since that is when its
        // entries reach the disk.
        auto config = MakeConfig();
        settings.Save(*config);
    }
    auto config = MakeConfig();
    EXPECT_EQ(config->ReadLong("VisualSettings/TextSize", 0), 14);
    EXPECT_EQ(config->Read("VisualSettings/TextColour", wxString()), "#FF0000");
    EXPECT_EQ(config->Read("VisualSettings/PanelColour", wxString()), "#12ABEF");
    // Reading alone cannot tell a missing entry from an empty one if the default is empty.
    // HasEntry and the default "x" together prove that the unset colour was written as an empty
    // string.
    ASSERT_TRUE(config->HasEntry("VisualSettings/WindowColour"));
    EXPECT_EQ(config->Read("VisualSettings/WindowColour", "x"), "");

    VoVisualSettings loaded;
    loaded.Load(*config);
    EXPECT_EQ(loaded.m_textSize, 14);
    EXPECT_EQ(loaded.m_textColour, wxColour(255, 0, 0));
    EXPECT_EQ(loaded.m_panelColour, wxColour(0x12, 0xAB, 0xEF));
    EXPECT_FALSE(loaded.m_windowColour.IsOk());
}

// Pairs the colour menus offer, against figures worked out by hand from the
// WCAG formula; the 4.5:1 line falls between #767676 and #777777 on white.
TEST(VisualSettingsTest, ContrastRatiosFollowTheWcagFormula)
{
    // The ratio is the lighter luminance plus 0.05 over the darker plus 0.05. Red on white gives
    // 1.05 / (0.2126 + 0.05), about 3.998. Swapping text and background changes nothing, as the
    // first two rows show, and equal colours give 1.
    const struct
    {
        const char* text;
        const char* background;
        double ratio;
    } cases[] = {
        {"#000000", "#FFFFFF", 21.0},  {"#FFFFFF", "#000000", 21.0}, {"#767676", "#FFFFFF", 4.542},
        {"#777777", "#FFFFFF", 4.478}, {"#FF0000", "#FFFFFF", 3.998}, {"#000080", "#FFFF00", 14.909},
        {"#FFFFFF", "#F6F5F4", 1.089}, {"#FFFF00", "#FFFFFF", 1.074}, {"#0000FF", "#000000", 2.444},
        {"#123456", "#123456", 1.0},
    };
    for (const auto& c : cases)
    {
        const double ratio = VoContrastRatio(wxColour(c.text), wxColour(c.background));
        EXPECT_NEAR(ratio, c.ratio, 0.001) << c.text << " on " << c.background;
        // Checks that the constant draws the same line as 4.5: a ratio of 4.542 must pass and
        // 4.478 must not.
        EXPECT_EQ(ratio >= VoMIN_TEXT_CONTRAST, c.ratio >= 4.5) << c.text << " on " << c.background;
    }
}

// A label on its panel keeps the chosen text colour while it reads there and
// otherwise takes black or white, whichever reads better.
TEST(VisualSettingsTest, ReadableTextColourFallsBackOnlyWhereTheTextColourWouldVanish)
{
    // Black on navy reaches only about 1.3, so white is taken at about 16. For #777777 on white,
    // 4.478 is just too low, and black at 21 replaces it.
    const struct
    {
        const char* text;
        const char* panel;
        const char* shown;
    } cases[] = {
        {"#FFFFFF", "#000000", "#FFFFFF"}, // reads: kept
        {"#FFFFFF", "#F6F5F4", "#000000"}, // white on the light default panel
        {"#000000", "#000080", "#FFFFFF"}, // black on navy
        {"#FFFF00", "#000080", "#FFFF00"}, // yellow on navy reads
        {"#767676", "#FFFFFF", "#767676"}, // just above the line
        {"#777777", "#FFFFFF", "#000000"}, // just below it
    };
    for (const auto& c : cases)
    {
        VoVisualSettings settings;
        settings.SetTextColour(wxColour(c.text));
        EXPECT_EQ(settings.GetReadableTextColour(wxColour(c.panel)), wxColour(c.shown))
            << c.text << " on " << c.panel;
    }
    VoVisualSettings settings;
    settings.SetTextColour(*wxRED);
    // An invalid colour gives nothing to measure against, so the chosen colour comes back
    // unchanged instead of black or white.
    EXPECT_EQ(settings.GetReadableTextColour(wxColour()), *wxRED) << "no background known: the text colour";
}

} // namespace

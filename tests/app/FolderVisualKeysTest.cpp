// SPDX-License-Identifier: GPL-3.0-or-later
// The sample's folder and file items and its visual settings driven with
// real key presses, on a folder tree in the test's own home folder: browsing
// in and out, choosing, cancelling, making a folder in the voiced dialog,
// and changing the look, which shows at once and comes back at the next
// start.
#include "SampleKeysFixture.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <fstream>
#include <sys/stat.h>

using namespace vo::test;

namespace
{

// Plays key presses against the sample's folder, file and visual settings items and compares what
// is spoken with exact texts. SetUp makes a small folder tree whose entries fix the item counts
// and positions that the tests expect. Each test first queues its steps; Run() then plays them in
// order, so a check on a state in between has to be queued as a step too, while plain checks after
// Run() see the final state. The last test goes on to close the program and start it again within
// the same process.
class FolderVisualKeysTest : public SampleKeysTest
{
protected:
    void SetUp() override
    {
        SampleKeysTest::SetUp();
        m_home = TestHome().utf8_string();
        // mkdir makes one level and fails on a folder that exists, so Projects must come before
        // Alpha, and the home folder must not hold a Projects already.
        ASSERT_EQ(mkdir((m_home + "/Projects").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_home + "/Projects/Alpha").c_str(), 0755), 0);
        for (const char* file : {"/Projects/a.txt", "/Projects/b.txt"})
            std::ofstream(m_home + file) << "x";
        // Only Projects is listed in the home folder: the rest is hidden or a
        // file, and the folder item lists neither.
        app.m_folderValue.clear();
        // The application object outlives a test, so a value left by an earlier one would show
        // here. The first test relies on the empty folder value being read out as "none".
        app.m_fileValue.clear();
    }

    // The home folder's menu as the folder item lists it.
    std::string HomeListing(const char* projects)
    {
        return "\nMenu " + m_home + ";\n There are 5 items: \n Item 1, Select " + m_home +
               ".\n Item 2, Go Up.\n Item 3, New Folder.\n Item 4, Cancel.\n Item 5, " + projects + ".\n";
    }

    // Has no slash at its end. The home folder's menu is titled with this whole path, other
    // folders' menus with the folder name alone.
    std::string m_home;
};

TEST_F(FolderVisualKeysTest, FolderItemBrowsesInAndOutAndTakesTheFolderSelected)
{
    StartInItemTests();
    Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 3, folder selector, Test the folder menu item: none.\n");
    PressStartingWith(WXK_RETURN, "\nMenu Folder Selection;\n There are ");
    // Queued, because a direct check would run before the first key is pressed.
    Do([this] { EXPECT_EQ(Depth(), 1); });
    Press(WXK_DOWN, "\nSelecting 2, Home folder.\n");
    // With no folder chosen yet, the listed folder's own Select entry is the selected one. Four
    // fixed entries and Projects make five.
    Press(WXK_RETURN,
          "\nMenu " + m_home + ";\n There are 5 items: \n Item 1, Select " + m_home +
              " (selected).\n Item 2, Go Up.\n Item 3, New Folder.\n Item 4, Cancel.\n Item 5, Projects.\n");
    Press(WXK_END, "\nSelecting 5, Projects.\n");
    // Projects also holds a.txt and b.txt, yet the count is 5: four fixed entries and Alpha.
    Press(WXK_RETURN, "\nMenu Projects;\n There are 5 items: \n Item 1, Select Projects (selected).\n"
                      " Item 2, Go Up.\n Item 3, New Folder.\n Item 4, Cancel.\n Item 5, Alpha.\n");
    Press(WXK_ESCAPE, "\nUp to menu " + m_home + ";\n The selection is 5, Projects.\n");
    // Goes back into Projects, whose listing was checked above; the next Return then takes its
    // first entry.
    Press(WXK_RETURN);
    Press(WXK_RETURN,
          Lines{"\nActivating 1, Select Projects.\n",
                "\nBack to menu Menu item tests;\n The selection is 3, folder selector, Test the folder "
                "menu item: Projects.\n"});
    // Checked in mid-script, before the menu is opened again. GetItem counts from 0, so index 2 is
    // the item spoken as 3.
    Do(
        [this]
        {
            EXPECT_EQ(app.m_folderValue.utf8_string(), m_home + "/Projects");
            EXPECT_EQ(ItemTests()->GetItem(2)->GetDescription().utf8_string(),
                      "Test VoFolderMenuItem. The current value is " + m_home + "/Projects");
        });
    // Opening it again starts in the home folder with Projects selected;
    // going out at the top cancels and changes nothing.
    Press(WXK_RETURN,
          "\nMenu " + m_home + ";\n There are 5 items: \n Item 1, Select " + m_home +
              ".\n Item 2, Go Up.\n Item 3, New Folder.\n Item 4, Cancel.\n Item 5, Projects (selected).\n");
    // The menu opened directly on the home folder, but Escape still passes through Folder
    // Selection, so it takes a second Escape to leave.
    Press(WXK_ESCAPE, "\nUp to menu Folder Selection;\n The selection is 2, Home folder.\n");
    Press(WXK_ESCAPE,
          "\nBack to menu Menu item tests;\n The selection is 3, folder selector, Test the folder "
          "menu item: Projects.\n");
    Run();
    EXPECT_EQ(app.m_folderValue.utf8_string(), m_home + "/Projects");
    EXPECT_EQ(Current(), ItemTests());
}

TEST_F(FolderVisualKeysTest, NewFolderIsMadeFromTheNameTypedInTheVoicedDialog)
{
    // The dialog opens while Run() plays the script, so this must be a named local that lives
    // until the test ends.
    vo::test::AllowRealModalDialogs realDialogs(wxCLASSINFO(VoTextInputDialog));
    StartInItemTests();
    Press(WXK_DOWN);
    Press(WXK_DOWN);
    PressStartingWith(WXK_RETURN, "\nMenu Folder Selection;\n");
    Press(WXK_DOWN, "\nSelecting 2, Home folder.\n");
    Press(WXK_RETURN);
    Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 3, New Folder.\n");
    // Sent without expected words, because the texts this key causes are handed to AnswerDialog in
    // the next step.
    Do([this] { m_sim.Char(WXK_RETURN); });
    AnswerDialog("\nActivating 3, New Folder.\n", "\nEnter a folder name\n.\n", "My Notes");
    // Waits for a run beyond those counted in m_seen and then for quiet, so that the new listing
    // has been spoken in full.
    m_script.Then([this] { return m_engine.RunCount() > m_seen && Quiet(); },
                  [this]
                  {
                      const Lines texts = TakeUtterances();
                      // Guards the call to back(). A failure here leaves only this lambda; the
                      // queued steps after it are not cancelled by it.
                      ASSERT_FALSE(texts.empty());
                      // The new folder is listed after Projects, not in alphabetical order, and is
                      // already selected, so the next Return enters it without a move.
                      EXPECT_EQ(texts.back(),
                                "\nMenu " + m_home + ";\n There are 6 items: \n Item 1, Select " + m_home +
                                    ".\n Item 2, Go Up.\n Item 3, New Folder.\n Item 4, "
                                    "Cancel.\n Item 5, Projects.\n Item 6, My Notes (selected).\n");
                      EXPECT_TRUE(wxDirExists(wxString::FromUTF8(m_home + "/My Notes")));
                  });
    // Into the new folder and choose it.
    Press(WXK_RETURN, "\nMenu My Notes;\n There are 4 items: \n Item 1, Select My Notes (selected).\n"
                      " Item 2, Go Up.\n Item 3, New Folder.\n Item 4, Cancel.\n");
    Press(WXK_RETURN);
    Run();
    EXPECT_EQ(app.m_folderValue.utf8_string(), m_home + "/My Notes");
}

TEST_F(FolderVisualKeysTest, FileItemOpensOnTheCurrentFileAndTakesAnotherFromItsSubmenu)
{
    // Set before the script runs, so that the item reads out a.txt and opens in that file's
    // folder.
    app.m_fileValue = wxString::FromUTF8(m_home + "/Projects/a.txt");
    StartInItemTests();
    for (int i = 0; i < 2; ++i)
        Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 4, file selector, Test the file menu item: a.txt.\n");
    // There is no Select entry for the folder here: three fixed entries, then Alpha, then the
    // files, which puts a.txt at 3 + 1 + 1 = 5.
    Press(WXK_RETURN, "\nMenu Projects;\n There are 6 items: \n Item 1, Go Up.\n Item 2, New Folder.\n"
                      " Item 3, Cancel.\n Item 4, Alpha.\n Item 5, a.txt (selected).\n Item 6, b.txt.\n");
    Press(WXK_DOWN, "\nSelecting 6, b.txt.\n");
    // Return on a file does not take it yet but opens a submenu to confirm the choice.
    Press(WXK_RETURN, "\nMenu Select b.txt;\n There are 3 items: \n Item 1, Select b.txt (selected).\n"
                      " Item 2, Go Up.\n Item 3, Cancel.\n");
    Press(WXK_RETURN,
          Lines{"\nActivating 1, Select b.txt.\n",
                "\nBack to menu Menu item tests;\n The selection is 4, file selector, Test the file "
                "menu item: b.txt.\n"});
    Run();
    EXPECT_EQ(app.m_fileValue.utf8_string(), m_home + "/Projects/b.txt");
}

TEST_F(FolderVisualKeysTest, VisualSettingsShowAtOnceAreSavedAndComeBackAtTheNextStart)
{
    StartInItemTests();
    Press(WXK_ESCAPE);
    Press(WXK_DOWN);
    Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 4, Visual Settings.\n");
    Press(WXK_RETURN, "\nMenu Visual Settings;\n There are 5 items: \n"
                      " Item 1, choice, Text size: 12 (selected).\n"
                      " Item 2, choice, Text colour: Default.\n"
                      " Item 3, choice, Window colour: Default.\n"
                      " Item 4, choice, Panel colour: Default.\n"
                      " Item 5, Go Up.\n");
    PressStartingWith(WXK_RETURN, "\nMenu Choice;\n There are 14 items: \n Item 1, System default.\n");
    // The list opens on the current size, 12, at item 6; these three moves and the next one reach
    // item 10.
    for (int i = 0; i < 3; ++i)
        Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 10, 16.\n");
    Press(WXK_RETURN,
          Lines{"\nActivating 10, 16.\n",
                "\nBack to menu Visual Settings;\n The selection is 1, choice, Text size: 16.\n"});
    Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 3, choice, Window colour: Default.\n");
    PressStartingWith(WXK_RETURN, "\nMenu Choice;\n There are 72 items: \n Item 1, Default (selected).\n");
    Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 3, Black.\n");
    Press(WXK_RETURN,
          Lines{"\nActivating 3, Black.\n",
                "\nBack to menu Visual Settings;\n The selection is 3, choice, Window colour: Black.\n",
                // The default text colour is black too; the choice is kept all the same.
                "\nWarning: the text may be hard to read. Its contrast on the window colour is 1.0 to 1; "
                "4.5 to 1 or more reads well."});
    Press(WXK_UP, "\nSelecting 2, choice, Text colour: Default.\n");
    PressStartingWith(WXK_RETURN, "\nMenu Choice;\n");
    // White is reached from the end, three moves up from 72 to 69, rather than through the whole
    // list of colours.
    Press(WXK_END, "\nSelecting 72, Cancel.\n");
    Press(WXK_UP);
    Press(WXK_UP);
    Press(WXK_UP, "\nSelecting 69, White.\n");
    // White reads on the black windows, not on the light default panels.
    Press(WXK_RETURN,
          Lines{"\nActivating 69, White.\n",
                "\nBack to menu Visual Settings;\n The selection is 2, choice, Text colour: White.\n",
                "\nWarning: the text may be hard to read. Its contrast on the panel colour is 1.1 to 1; "
                "4.5 to 1 or more reads well."});
    Run();

    // A reference to the program's own settings, so the assignment further down resets the live
    // object and not a copy.
    VoVisualSettings& settings = app.GetViewManager().GetVisualSettings();
    EXPECT_EQ(settings.m_textSize, 16);
    EXPECT_EQ(settings.m_windowColour, *wxBLACK);
    EXPECT_EQ(settings.m_textColour, *wxWHITE);
    VoContainerCtrl* container = m_frame->GetContainerCtrl();
    VoMenuListCtrl* list = container->GetMenuListCtrl();
    EXPECT_EQ(list->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(list->GetItemFont(0).GetPointSize(), 16);
    EXPECT_EQ(list->GetItemTextColour(0), *wxWHITE);
    // Every window of the container, not only the menu's rows.
    for (wxTextCtrl* field : {container->GetTitleCtrl(), container->GetDescriptionCtrl()})
    {
        EXPECT_EQ(field->GetBackgroundColour(), *wxBLACK);
        EXPECT_EQ(field->GetForegroundColour(), *wxWHITE);
    }

    // Saved at exit; the next start applies them to every window at once.
    m_frame->Close(true);
    // Close() does not delete a frame at once: wxWidgets does that later, while events are
    // processed. The exit must wait until no window is left.
    ASSERT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
    app.OnExit();
    {
        // The block ends the life of this wxConfig before the next start reads the settings.
        wxConfig store("Vorna Simple Sample", "Quorvane Software");
        EXPECT_EQ(store.ReadLong("VisualSettings/TextSize", 0), 16);
        EXPECT_EQ(store.Read("VisualSettings/WindowColour", ""), "#000000");
        EXPECT_EQ(store.Read("VisualSettings/TextColour", ""), "#FFFFFF");
        // The default "x" tells a missing key from an empty one: the untouched panel colour must
        // be stored, as an empty string.
        EXPECT_EQ(store.Read("VisualSettings/PanelColour", "x"), "");
    }
    // Puts the settings in memory back to their defaults and the size to 12, so the black, white
    // and 16 found after the restart can only come from the store.
    settings = VoVisualSettings();
    settings.SetTextSize(12);
    // The old frame is gone. Should the next assertion end the test early, no pointer to it is
    // left behind.
    m_frame = nullptr;
    ASSERT_TRUE(app.OnInit());
    m_frame = VoSampleApp::GetMainFrame();
    ASSERT_NE(m_frame, nullptr);
    // The container belongs to the new frame, so it has to be fetched again; the earlier pointers
    // died with the old one.
    container = m_frame->GetContainerCtrl();
    EXPECT_EQ(container->GetMenuListCtrl()->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(container->GetTitleCtrl()->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(container->GetDescriptionCtrl()->GetForegroundColour(), *wxWHITE);
    EXPECT_EQ(container->GetMenuListCtrl()->GetItemFont(0).GetPointSize(), 16);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's fixed parts: its menu bar, its button row, the sample
// menu tree it builds and the commands it handles without a dialog.
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "menu/VoActivator.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoViewManager.h"
#include "voicing/VoAdapter.h"
#include "voicing/VoSelfVoicing.h"
#include "voicing/VoStandardAdapters.h"

#include "AppStateGuard.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

namespace
{

// Keeps the text of error records in the order they arrive and shows nothing. Because it overrides
// DoLogRecord, the default formatting step never runs, so m_errors holds the bare messages without
// a time stamp or level prefix and can be compared word for word.
class CollectingLog : public wxLog
{
public:
    std::vector<std::string> m_errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        // Just one level is kept. Warnings, plain messages and debug output are dropped, so they
        // can't upset the comparison.
        if (level == wxLOG_Error)
            m_errors.push_back(msg.utf8_string());
    }
};

// Gives each test a new frame on the one application object, which outlives them all. The guard
// member is constructed before SetUp and destroyed after TearDown, so it spans the changes made by
// the set-up, the test body and the clean-up.
class MainFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh shortcut manager drops bindings left by an earlier test. The stock ones are
        // defined before the frame exists, because its menu labels take their key names from them.
        app.m_shortcutManager = wxShortcutManager();
        app.DefineShortcuts();
        // The tests look at structure and labels, so speech is off before the frame can open its
        // first menu.
        app.GetViewManager().GetSpeech().GetPolicy().EnableSpeech(false);
        m_frame = new SampleMainFrame(nullptr);
        m_frame->Show();
        m_frame->Layout();
        // Lets the events raised by showing the frame run now and not in the middle of a test.
        vo::test::PumpFor(20);
    }
    void TearDown() override
    {
        // A forced close can't be vetoed, but it only queues the frame for deletion. Pumping until
        // the list of top-level windows is empty waits for the destructor, and the view manager is
        // cleared after that, so the next test inherits neither.
        m_frame->Close(true);
        EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.GetViewManager().Clear();
    }

    // What the frame changes in the application object is put back.
    AppStateGuard m_savedState;
    VoSampleApp& app = wxGetApp();
    SampleMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameTest, MenuBarHoldsTheFrameworkAndTestCommands)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    // XRCID gives the same number for the same string, so "GO UP" under File and under View is one
    // command id. The label lookups by id further down use commands that occur once in this table.
    const struct
    {
        const char* title;
        std::vector<int> ids; // wxID_SEPARATOR for a separator
    } menus[] = {
        {"&File", {wxID_PREFERENCES, XRCID("GO UP"), wxID_SEPARATOR, wxID_EXIT}},
        {"&View",
         {XRCID("GO UP"), XRCID("GO HOME"), wxID_SEPARATOR, XRCID("STOPSPEECH"), wxID_SEPARATOR,
          XRCID("DESCRIBECONTEXT"), XRCID("DESCRIBEITEM")}},
        {"&Tests", {2006, 2007, 2008, 2009}},
    };
    for (size_t m = 0; m < std::size(menus); ++m)
    {
        SCOPED_TRACE(menus[m].title);
        EXPECT_EQ(bar->GetMenuLabel(m), menus[m].title);
        const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
        // The sizes must match before the loop, since ids is indexed by a counter kept beside the
        // list iteration.
        ASSERT_EQ(items.size(), menus[m].ids.size());
        size_t i = 0;
        for (const wxMenuItem* item : items)
        {
            if (menus[m].ids[i] == wxID_SEPARATOR)
                EXPECT_TRUE(item->IsSeparator()) << i;
            else
                EXPECT_EQ(item->GetId(), menus[m].ids[i]) << i;
            ++i;
        }
    }
    // The raw label is compared: the ampersand marks the mnemonic and the part after the tab is
    // the accelerator.
    EXPECT_EQ(bar->GetLabel(wxID_PREFERENCES), "&Preferences...\tCtrl+T");
    // The shortcut manager put the stock keys into the labels.
    EXPECT_EQ(bar->GetLabel(XRCID("DESCRIBECONTEXT")), "Describe &Context\tF2");
    EXPECT_EQ(bar->GetLabel(XRCID("STOPSPEECH")), "&Stop Speech\tCtrl+G");
}

TEST_F(MainFrameTest, ButtonRowHoldsFiveCommandButtonsAboveTheContainer)
{
    const char* const commands[] = {"STOPSPEECH", "GO HOME", "GO UP", "DESCRIBECONTEXT", "DESCRIBEITEM"};
    const char* const labels[] = {"Stop Speech", "Go Home", "Go Up", "Describe Context", "Describe Item"};
    // Starts below zero so that a first button at x = 0 passes. After that each button must lie
    // strictly to the right of the one before.
    int lastX = -1;
    for (size_t i = 0; i < std::size(commands); ++i)
    {
        // The buttons have the same ids as the menu items for these commands. The cast gives null
        // both when the window is missing and when it is not a button.
        wxButton* button = wxDynamicCast(m_frame->FindWindow(XRCID(commands[i])), wxButton);
        ASSERT_NE(button, nullptr) << commands[i];
        EXPECT_EQ(button->GetLabel(), labels[i]);
        EXPECT_GT(button->GetPosition().x, lastX) << "in this order, left to right";
        lastX = button->GetPosition().x;
    }
    VoContainerCtrl* container = m_frame->GetContainerCtrl();
    ASSERT_NE(container, nullptr);
    // These compare pointers: the application's view manager must hold this frame's own container,
    // pager and menu controller, not equal-looking ones or those of an earlier frame.
    EXPECT_EQ(app.GetViewManager().GetContainerCtrl(), container);
    EXPECT_EQ(app.GetViewManager().GetViewPagerCtrl(), container->GetViewPagerCtrl());
    EXPECT_EQ(app.GetViewManager().GetShortcutManager(), &app.GetShortcutManager());
    EXPECT_NE(container->GetMenuController(), nullptr);
    EXPECT_EQ(container->GetMenuController(), app.GetViewManager().GetMenuController());
    EXPECT_EQ(m_frame->GetName(), "frame");
    EXPECT_TRUE(SampleMainFrame::GetIconResource("vo.xpm").IsOk());
    EXPECT_EQ(m_frame->GetIcons().GetIconCount(), 1u);
    // An unknown name yields an invalid icon, not a fallback picture.
    EXPECT_FALSE(SampleMainFrame::GetIconResource("other.xpm").IsOk());
}

// Reads the tree before a submenu has been entered. Labels still hold placeholders such as %VALUE%
// and %FOLDERNAME%, while the toggle row already shows its state.
TEST_F(MainFrameTest, SampleTreeHoldsTheRowsOfTheKindsThatExist)
{
    VoMenu* home = app.GetViewManager().GetMenuController()->GetTopMenu();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(app.GetViewManager().GetMenuController()->GetCurrentMenu(), home);
    EXPECT_EQ(home->GetLabel(), "Main Menu");
    EXPECT_EQ(home->GetDescription(), "This is the main menu.");

    const struct
    {
        std::vector<std::string> labels;
    } expected[] = {
        {{"Menu item tests", "Dialog tests", "Speech Settings", "Visual Settings", "Shortcut Settings", "Exit"}},
        {{"Test modal choice menu", "Test the choice menu item: %VALUE%",
          "Test the folder menu item: %FOLDERNAME%", "Test the file menu item: %FOLDERNAME%",
          "Test the text menu item: %VALUE%", "Test the multiline text menu item: %VALUE%",
          "Test the toggle menu item (is on)", "Test the range menu item (is %VALUE%)", "Disabled item",
          "Go Up"}},
        {{"Test a self-voiced dialog", "Test a log dialog", "Test the message box dialog", "Go Up"}},
    };
    const VoMenu* menus[] = {home, home->GetItem(0)->GetSubMenu(), home->GetItem(1)->GetSubMenu()};
    for (size_t m = 0; m < std::size(menus); ++m)
    {
        ASSERT_NE(menus[m], nullptr);
        // An equal count keeps the index into the expected labels in range and also catches extra
        // rows at the end.
        ASSERT_EQ(menus[m]->GetItemCount(), expected[m].labels.size());
        for (size_t i = 0; i < menus[m]->GetItemCount(); ++i)
            EXPECT_EQ(menus[m]->GetItem(i)->GetLabel().utf8_string(), expected[m].labels[i]);
    }
    EXPECT_EQ(menus[1]->GetLabel(), "Menu item tests");
    EXPECT_EQ(menus[2]->GetDescription(), "Test a variety of dialogs from here.");
    // Positions count from zero: 5 is Exit, 2 and 3 are the speech and visual settings. In the
    // item tests, 8 is the disabled row and 9 is Go Up.
    EXPECT_EQ(home->GetItem(5)->GetStyle(), VoMENUITEM_BOLD);
    EXPECT_EQ(home->GetItem(5)->GetDescription(), "Quit the program");
    EXPECT_EQ(home->GetItem(2)->GetDescription(), "Lets you change various speech options.");
    EXPECT_EQ(home->GetItem(3)->GetDescription(), "Lets you change the appearance of the program.");
    EXPECT_FALSE(menus[1]->GetItem(8)->IsEnabled());
    EXPECT_TRUE(menus[1]->GetItem(9)->IsKindOf(wxCLASSINFO(VoGoUpMenuItem)));
    EXPECT_TRUE(menus[2]->GetItem(3)->IsKindOf(wxCLASSINFO(VoGoUpMenuItem)));
}

TEST_F(MainFrameTest, MenuItemTestsShowTheApplicationValuesOnceEntered)
{
    VoMenuController* controller = app.GetViewManager().GetMenuController();
    VoMenu* tests = controller->GetTopMenu()->GetItem(0)->GetSubMenu();
    // Entering the submenu fills in the placeholders, so the labels are read only after it has
    // become the current menu.
    ASSERT_TRUE(controller->ActivateItem(controller->GetTopMenu()->GetItem(0)));
    ASSERT_EQ(controller->GetCurrentMenu(), tests);
    // "Another choice." (with its full stop) is no label of the choice item,
    // which keeps its first value; the text items show the string itself.
    EXPECT_EQ(app.m_stringValue, "Another choice.");
    const char* const labels[] = {
        "Test modal choice menu",
        "Test the choice menu item: This is the first choice",
        "Test the folder menu item: none",
        "Test the file menu item: none",
        "Test the text menu item: Another choice.",
        "Test the multiline text menu item: Another choice.",
        "Test the toggle menu item (is on)",
        "Test the range menu item (is 5)",
    };
    // Stops after eight rows, because "Disabled item" and "Go Up" show no value.
    for (size_t i = 0; i < std::size(labels); ++i)
        EXPECT_EQ(tests->GetItem(i)->GetLabel().utf8_string(), labels[i]) << i;
    EXPECT_EQ(tests->GetItem(1)->GetDescription(),
              "Test VoChoiceMenuItem. The current value is This is the first choice.");
    EXPECT_EQ(tests->GetItem(5)->GetStyle(), 0x10) << "the multi-line text item";
    EXPECT_EQ(tests->GetItem(2)->GetDescription(), "Test VoFolderMenuItem. The current value is none");

    // The variables are the application's.
    app.m_rangeValue = 7;
    app.m_toggleValue = false;
    // Writing the variables alone is not relied on to change a label. This call makes the items
    // read them again, turning "(is 5)" into "(is 7)" and "(is on)" into "(is off)".
    controller->UpdateMenuItems(tests);
    EXPECT_EQ(tests->GetItem(6)->GetLabel(), "Test the toggle menu item (is off)");
    EXPECT_EQ(tests->GetItem(7)->GetLabel(), "Test the range menu item (is 7)");
}

TEST_F(MainFrameTest, DialogTestItemsSendTheTestCommandsToTheFrame)
{
    std::vector<int> received;
    // Handlers bound later are tried first, and these don't call Skip(), so each command ends here
    // and no handler of the frame gets to open a dialog.
    for (int id : {2006, 2007, 2008})
        m_frame->Bind(
            wxEVT_MENU, [&received](wxCommandEvent& e) { received.push_back(e.GetId()); }, id);
    VoMenuController* controller = app.GetViewManager().GetMenuController();
    VoMenu* dialogs = controller->GetTopMenu()->GetItem(1)->GetSubMenu();
    controller->ActivateItem(controller->GetTopMenu()->GetItem(1));
    for (size_t i = 0; i < 3; ++i)
        controller->ActivateItem(dialogs->GetItem(i));
    // The rows don't follow the numeric order: the log row is second and sends 2008, the message
    // box row is third and sends 2007. No events are pumped in between, so each command must
    // arrive during ActivateItem itself.
    EXPECT_EQ(received, (std::vector<int>{2006, 2008, 2007}));
}

TEST_F(MainFrameTest, TestLogCommandLogsTwoErrors)
{
    CollectingLog* log = new CollectingLog;
    // The previous target is returned, not deleted, so it can be put back below.
    wxLog* old = wxLog::SetActiveTarget(log);
    wxCommandEvent command(wxEVT_MENU, 2008);
    m_frame->GetEventHandler()->ProcessEvent(command);
    wxLog::FlushActive();
    EXPECT_EQ(log->m_errors, (std::vector<std::string>{
                                 "This is a dummy error. Everything has gone horribly wrong.",
                                 "And an additional error. Only a small thing has happened this time."}));
    // Restored before the delete, so that the log system never points at a destroyed target.
    wxLog::SetActiveTarget(old);
    delete log;
}

// The frame and its buttons are voiced; the menu interface speaks through
// its controller, and the summary page voices itself.
TEST_F(MainFrameTest, SelfVoicingCoversTheFrameButNotTheMenuInterface)
{
    EXPECT_TRUE(m_frame->GetSelfVoicing().IsAdapted());
    VoAdapter* frameAdapter = FindAdapter(m_frame);
    ASSERT_NE(frameAdapter, nullptr);
    EXPECT_TRUE(frameAdapter->IsKindOf(wxCLASSINFO(VoFrameAdapter)));
    for (const char* command : {"STOPSPEECH", "GO HOME", "GO UP", "DESCRIBECONTEXT", "DESCRIBEITEM"})
    {
        wxWindow* button = m_frame->FindWindow(XRCID(command));
        ASSERT_NE(button, nullptr) << command;
        VoAdapter* adapter = FindAdapter(button);
        ASSERT_NE(adapter, nullptr) << command;
        EXPECT_TRUE(adapter->IsKindOf(wxCLASSINFO(VoButtonAdapter))) << command;
    }
    VoContainerCtrl* container = m_frame->GetContainerCtrl();
    // With an adapter here, a menu row could be spoken twice, once by the controller and once by
    // the adapter.
    EXPECT_EQ(FindAdapter(container), nullptr);
    EXPECT_EQ(FindAdapter(container->GetMenuListCtrl()), nullptr);
    EXPECT_EQ(FindAdapter(container->GetTitleCtrl()), nullptr);
    EXPECT_EQ(FindAdapter(container->GetDescriptionCtrl()), nullptr);
    // The getters above reach just three controls. Walking up from each recorded window finds one
    // at any depth inside the container, and starting at the window itself covers the container
    // too. Only the frame's manager is searched, so a page that voices itself through another one
    // doesn't count.
    for (const VoAdaptedWindow& record : m_frame->GetSelfVoicing().GetAdaptedWindows())
    {
        for (wxWindow* w = record.window; w; w = w->GetParent())
            EXPECT_NE(w, container) << "nothing of this manager inside the container";
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The sample program driven with real key presses: what the speech engine
// (the fake engine standing in for espeak) is asked to say, the state of the
// buttons, closing, and the settings kept between runs.
#include "app/SampleDialog.h"
#include "app/SampleMP3Dialog.h"
#include "app/SampleMainFrame.h"
#include "app/SampleSettingsDialog.h"
#include "dialogs/VoLogGui.h"
#include "dialogs/VoMessageDialog.h"
#include "dialogs/wxTTSMP3SettingsDialog.h"
#include "dialogs/wxTTSMP3SettingsPanel.h"
#include "dialogs/wxTTSSpeechSettingsPanel.h"
#include "app/VoSampleApp.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoPagerCtrl.h"
#include "menu/VoSummaryView.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"
#include "voicing/VoAdapter.h"
#include "voicing/VoSelfVoicing.h"
#include "voicing/VoSummaryViewPanel.h"

#include "AppStateGuard.h"
#include "SampleSpeechSetup.h"
#include "speech/SpeechFixtures.h"
#include "support/DialogDriver.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"
#include "support/UtteranceWatch.h"
#include "tts/MP3TestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

// Gives the test runner the program's own VoSampleApp, so the object the fixture gets from
// wxGetApp() is the real application. The fixture calls OnInit() and OnExit() on it by hand, once
// for each start and close of the program.
wxApp* vo::test::CreateTestApp()
{
    return new VoSampleApp;
}

namespace
{

// What the engine is given for the home menu while its first item is selected. Tests put the
// context line in front, as in "\nMenu Main Menu;\n". After a move in the list the "(selected)"
// mark is elsewhere, so such a test has to spell out its own listing.
const std::string kHomeMenuListing = " There are 6 items: \n"
                                     " Item 1, Menu item tests (selected).\n"
                                     " Item 2, Dialog tests.\n"
                                     " Item 3, Speech Settings.\n"
                                     " Item 4, Visual Settings.\n"
                                     " Item 5, Shortcut Settings.\n"
                                     " Item 6, Exit.\n";

// Starts the sample program, presses keys in it and reads back what the fake engine was asked to
// say. A test calls Start(), takes the start-up speech with Utterances() and then pairs a key with
// its utterance through Say(). What a step says must be taken before the next key, because
// SendKey() reports anything left over. A test that closes the program itself also has to call
// app.OnExit() and set m_frame to null, otherwise TearDown() would close it again.
class MainFrameKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VoSpeech& speech = app.GetViewManager().GetSpeech();
        // The engine has to be in place before Start(), since the start-up already speaks. A
        // failed assertion here ends SetUp(), and the test body is then not run.
        ASSERT_TRUE(vo::test::UseFixtureEngine(speech));
        for (int channel : {0, 1})
        {
            // The fixture engine stands in for the eSpeak program; the
            // start-up keeps this choice as no stored one replaces it.
            wxTTSSpeechSettings& settings = speech.GetSpeechSettings(channel, false);
            settings.m_engine = wxT("eSpeak");
            ASSERT_TRUE(settings.Apply());
        }
        // A fixed text size to start from, whatever the application object held before.
        app.GetViewManager().GetVisualSettings().SetTextSize(12);
    }
    void TearDown() override
    {
        // m_frame is null when the test did not call Start() or has already closed the program.
        // Going on regardless would run OnExit() a second time.
        if (m_frame)
            CloseAndExit();
        // The start-up installed the voiced log target: later tests of the
        // program log to the console again.
        delete wxLog::SetActiveTarget(new wxLogStderr);
    }

    // Runs the program's start-up and waits until its window is active, because simulated keys go
    // to whatever window has the focus. It can be called again after CloseAndExit(), as the
    // settings test does. The checks are EXPECT_ because ASSERT_ needs a function returning void;
    // callers test the returned pointer instead, which is null when no main frame was made.
    SampleMainFrame* Start()
    {
        EXPECT_TRUE(app.OnInit());
        m_frame = VoSampleApp::GetMainFrame();
        EXPECT_NE(m_frame, nullptr);
        if (m_frame)
        {
            EXPECT_TRUE(vo::test::RaiseAndWaitActive(m_frame));
        }
        return m_frame;
    }

    // Closes the window the way the program itself would, then runs OnExit(). The order matters:
    // wxWidgets deletes a closed frame later, from the event loop, so events are pumped until no
    // top-level window is left before the application shuts down.
    void CloseAndExit()
    {
        // The main window refuses to close while the modal depth is above zero. A test that
        // stopped halfway through a modal menu would leave it raised, so it is counted down to
        // zero first.
        while (app.GetViewManager().GetModalDepth() > 0)
            app.GetViewManager().ChangeModalDepth(false);
        // A stray key may have chosen "Exit" already.
        if (wxTopLevelWindows.Find(m_frame))
            m_frame->Close();
        EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.OnExit();
        // Tells TearDown() that nothing is left to close.
        m_frame = nullptr;
    }

    // Looked up anew on each call rather than stored, because the controller is gone once OnExit()
    // has run, and one test checks for exactly that.
    VoMenuController* Controller() { return app.GetViewManager().GetMenuController(); }

    // The text argument of each engine run for the utterances the program
    // sent since the last call, once it is quiet.
    std::vector<std::string> Utterances(size_t atLeast = 1)
    {
        // Callers pass 0 where a step may or may not have caused speech, for example after a
        // dialog has closed and the focus has gone back.
        std::vector<std::string> texts = m_said.Take(atLeast);
        // Moves the mark for runs already read, from which UtterancesEndingWith() and the waits on
        // m_seen + 1 count.
        m_seen = m_said.RunsRead();
        return texts;
    }

    // For messages that each cut off the one before: the texts the engine
    // was started with up to the expected last one, once the program is
    // quiet. A message cut off before its engine run began leaves no record,
    // so fewer runs than utterances are no fault here.
    std::vector<std::string> UtterancesEndingWith(const std::string& last, int timeoutMs = 30000)
    {
        std::vector<vo::test::FakeEngineRun> runs;
        EXPECT_TRUE(vo::test::PumpUntil(
            [&]
            {
                runs = m_engine.Runs();
                // The size check keeps an equal message from an earlier step from matching at
                // once: with m_seen at 4 and 4 runs recorded the wait goes on until a fifth run
                // exists. It also guarantees that runs is not empty before back() is called, and
                // the second check does the same for the arguments.
                return runs.size() > m_seen && !runs.back().args.empty() && runs.back().args.back() == last;
            },
            timeoutMs))
            << "never said: " << last;
        // The program has to be quiet before the runs are read again, or a run started just after
        // the match would be missing from the result and turn up in the next step.
        EXPECT_TRUE(m_said.Settle()) << "speech did not come to rest";
        runs = m_engine.Runs();
        std::vector<std::string> texts;
        // Starts at the first run not yet read: with m_seen at 4 and 7 runs it returns the texts
        // of runs 4, 5 and 6. A run without arguments gives an empty string, so there is still one
        // text per run.
        for (size_t i = m_seen; i < runs.size(); ++i)
            texts.push_back(runs[i].args.empty() ? std::string() : runs[i].args.back());
        // The runs were read straight from the engine here, past m_said. It has to drop them as
        // well, or the next SendKey() would report them as utterances nobody took.
        m_said.Forget();
        m_seen = m_said.RunsRead();
        return texts;
    }

    // Sends a key once everything before it has been taken, and waits
    // until the program has handled it.
    void SendKey(int keyCode, int modifiers = wxMOD_NONE)
    {
        // Speech that arrives late from an earlier step would otherwise be taken for the answer to
        // this key, and the failure would show up in the wrong place.
        EXPECT_EQ(m_said.Unread(), 0u)
            << "an utterance came after the last one taken, before key " << keyCode;
        EXPECT_TRUE(m_keys.Char(m_sim, keyCode, modifiers)) << "key " << keyCode << " did not arrive";
    }

    // One key press and the one utterance it must cause.
    std::string Say(int keyCode, int modifiers = wxMOD_NONE)
    {
        SendKey(keyCode, modifiers);
        const std::vector<std::string> texts = Utterances();
        // LastSent() counts what the program handed over, the texts count engine runs. An
        // utterance replaced before its run began shows in the first number only, so both are
        // checked.
        EXPECT_EQ(m_said.LastSent(), 1u) << "one utterance per key press";
        EXPECT_EQ(texts.size(), 1u) << "one engine run per key press";
        // An empty string on failure makes the caller's comparison fail as well, instead of
        // calling back() on an empty vector.
        return texts.empty() ? std::string() : texts.back();
    }

    // One key press after which the program, once quiet, has said nothing.
    bool SaysNothing(int keyCode, int modifiers = wxMOD_NONE)
    {
        SendKey(keyCode, modifiers);
        return m_said.Silent();
    }

    // Asks for the state of a button of the main window by its XRC name. A missing button is
    // reported and counts as disabled, so a test that expects a disabled button still fails when
    // the button is not there at all.
    bool Enabled(const char* command)
    {
        wxWindow* button = m_frame->FindWindow(XRCID(command));
        EXPECT_NE(button, nullptr) << command;
        // Runs the update handlers now instead of leaving them to idle time. Without this the
        // button could still show the state from before the last key.
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return button && button->IsEnabled();
    }
    // The same question for the buttons inside the container, which have plain window ids instead
    // of XRC names. The update starts at the frame and goes down through its children, so it
    // reaches these nested buttons too.
    bool ContainerButtonEnabled(int id)
    {
        wxWindow* button = m_frame->FindWindow(id);
        EXPECT_NE(button, nullptr) << id;
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return button && button->IsEnabled();
    }

    // Stands first so that it is built before the other members and destroyed after them. Its
    // destructor therefore runs after TearDown() has closed the program.
    AppStateGuard m_savedState;
    VoSampleApp& app = wxGetApp();
    vo::test::FakeEngine m_engine;
    // The initialiser uses app and m_engine. Members are built in the order they are declared, so
    // both must stay above this line.
    vo::test::UtteranceWatch m_said{app.GetViewManager().GetSpeech(), m_engine};
    vo::test::KeyEventCounter m_keys;
    wxUIActionSimulator m_sim;
    // Null before Start() and after the program has been closed. The fixture does not own the
    // frame, as wxWidgets deletes a top-level window itself after it closes.
    SampleMainFrame* m_frame = nullptr;
    // The number of engine runs already read; runs from this index on are new to the test.
    size_t m_seen = 0;
};

TEST_F(MainFrameKeysTest, StartUpSaysTheWelcomeAndTheHomeMenuInOneUtterance)
{
    ASSERT_NE(Start(), nullptr);
    const std::vector<std::string> texts = Utterances();
    EXPECT_EQ(m_said.LastSent(), 1u) << "nothing from the construction, then one utterance";
    ASSERT_EQ(texts.size(), 1u);
    // The welcome, the line naming the menu and the listing, joined into one text. At the start
    // that line reads "Home menu is Main Menu;", while later descriptions of the same menu say
    // "Menu Main Menu;".
    EXPECT_EQ(texts[0], "\nWelcome to the Vorna sample!\nHome menu is Main Menu;\n" + kHomeMenuListing);

    // The window as laid out: title, the home menu's rows, the summary page.
    VoContainerCtrl* container = m_frame->GetContainerCtrl();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetTitleCtrl()->GetValue(), "Main Menu");
    VoMenuListCtrl* list = container->GetMenuListCtrl();
    ASSERT_EQ(list->GetItemCount(), 6);
    EXPECT_EQ(list->GetItemText(0), "Menu item tests");
    EXPECT_EQ(list->GetItemText(5), "Exit");
    EXPECT_TRUE(vo::test::HasFocusWithin(list));
    // The page is found through the current selection, so the check does not depend on the
    // position of the summary page among the tabs.
    EXPECT_EQ(container->GetViewPagerCtrl()->GetPageText(container->GetViewPagerCtrl()->GetSelection()),
              "Summary");
    EXPECT_EQ(m_frame->GetMenuBar()->GetMenuCount(), 3u);
    // GetLabelText() strips the mnemonic and the accelerator, which leaves the plain words to
    // compare. The check after it uses the raw label, where the accelerator still follows the tab
    // character.
    EXPECT_EQ(wxMenuItem::GetLabelText(m_frame->GetMenuBar()->GetLabel(XRCID("GO HOME"))), "Go Home");
    EXPECT_TRUE(m_frame->GetMenuBar()->GetLabel(XRCID("GO HOME")).EndsWith("\tCtrl+H"));
}

TEST_F(MainFrameKeysTest, GoHomeFromTwoLevelsDownShowsTheHomeMenuAndTheSummary)
{
    ASSERT_NE(Start(), nullptr);
    // Takes the start-up speech. Left unread, it would make the first key below fail in SendKey().
    Utterances();
    // One more level below "Menu item tests" for the walk down.
    VoMenu* tests = Controller()->GetTopMenu()->GetItem(0)->GetSubMenu();
    ASSERT_NE(tests, nullptr);
    VoMenuItem* deeper = new VoMenuItem("Deeper", "A menu below.", "");
    VoMenu* deep = new VoMenu("Deep menu", "");
    deep->AddItem(new VoMenuItem("Bottom", "", ""));
    deeper->SetSubMenu(deep);
    tests->AddItem(deeper);

    // Return on the first item enters the tests menu. End then selects its last item, which is
    // "Deeper" because it was added last, and the second Return enters the menu below that.
    Say(WXK_RETURN);
    EXPECT_EQ(Controller()->GetCurrentMenu(), tests);
    Say(WXK_END);
    Say(WXK_RETURN);
    ASSERT_EQ(Controller()->GetCurrentMenu(), deep);

    // Going home puts the summary text back.
    VoPagerCtrl* pager = m_frame->GetContainerCtrl()->GetViewPagerCtrl();
    VoSummaryView* summary = wxDynamicCast(app.GetViewManager().GetCurrentView(), VoSummaryView);
    ASSERT_NE(summary, nullptr);
    // Puts in a text that going home has to replace. Without it the later comparison with
    // GetSummaryText() would hold even if going home left the page alone.
    summary->SetText("Something else");

    EXPECT_EQ(Say('h', wxMOD_CONTROL), "\nMenu Main Menu;\n" + kHomeMenuListing);
    EXPECT_EQ(Controller()->GetCurrentMenu(), Controller()->GetTopMenu());
    EXPECT_EQ(pager->GetPageText(pager->GetSelection()), "Summary");
    // Compares pointers: going home has to select the existing summary view again rather than make
    // a second one.
    EXPECT_EQ(app.GetViewManager().GetCurrentView(), summary) << "the same view again";
    EXPECT_EQ(summary->GetSummaryPanel()->GetTextCtrl()->GetValue(), app.GetViewManager().GetSummaryText());
    EXPECT_TRUE(vo::test::HasFocusWithin(m_frame->GetContainerCtrl()->GetMenuListCtrl()));
}

TEST_F(MainFrameKeysTest, DescribeKeysSpeakTheContextAndTheItem)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    EXPECT_EQ(Say(WXK_F2), "\nMenu Main Menu;\n" + kHomeMenuListing);
    EXPECT_EQ(Say('i', wxMOD_CONTROL | wxMOD_ALT),
              "\nItem 1, Menu item tests.\n Test a variety of menu item types from here.\n");

    // A move is said in short form, with the new position and label only. The F2 after it must
    // show that the "(selected)" mark went along from item 1 to item 2, while the rest of the
    // listing stays the same.
    EXPECT_EQ(Say(WXK_DOWN), "\nSelecting 2, Dialog tests.\n");
    EXPECT_EQ(Say(WXK_F2), "\nMenu Main Menu;\n There are 6 items: \n"
                           " Item 1, Menu item tests.\n"
                           " Item 2, Dialog tests (selected).\n"
                           " Item 3, Speech Settings.\n"
                           " Item 4, Visual Settings.\n"
                           " Item 5, Shortcut Settings.\n"
                           " Item 6, Exit.\n");
}

TEST_F(MainFrameKeysTest, ButtonsFollowWhereTheUserIs)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    // The main window's own buttons and those of the container are checked side by side, since
    // both sets have to follow the same state.
    EXPECT_FALSE(Enabled("GO UP")) << "at the home menu";
    EXPECT_FALSE(ContainerButtonEnabled(VoContainerCtrl::ID_UP_BUTTON));
    EXPECT_TRUE(Enabled("GO HOME"));
    EXPECT_TRUE(ContainerButtonEnabled(VoContainerCtrl::ID_HOME_BUTTON));
    EXPECT_TRUE(Enabled("DESCRIBECONTEXT"));
    EXPECT_TRUE(Enabled("DESCRIBEITEM"));
    EXPECT_FALSE(Enabled("STOPSPEECH")) << "nothing is being spoken";

    Say(WXK_RETURN);
    EXPECT_TRUE(Enabled("GO UP"));
    EXPECT_TRUE(ContainerButtonEnabled(VoContainerCtrl::ID_UP_BUTTON));

    // While a modal menu runs there is no going home.
    app.GetViewManager().ChangeModalDepth(true);
    EXPECT_FALSE(Enabled("GO HOME"));
    EXPECT_FALSE(ContainerButtonEnabled(VoContainerCtrl::ID_HOME_BUTTON));
    app.GetViewManager().ChangeModalDepth(false);
    EXPECT_TRUE(Enabled("GO HOME"));

    // Speech that lasts enables "Stop Speech"; pressing it ends the speech.
    m_engine.SetSleepMs(3000);
    // Say() would wait until the program is quiet, and the speech to be stopped would be over by
    // then. The wait for run m_seen + 1 makes sure that the speech caused by this key has begun.
    SendKey(WXK_F2);
    ASSERT_TRUE(m_engine.WaitForRuns(m_seen + 1));
    ASSERT_TRUE(vo::test::PumpUntil([&] { return Enabled("STOPSPEECH"); }));
    wxButton* stop = wxDynamicCast(m_frame->FindWindow(XRCID("STOPSPEECH")), wxButton);
    ASSERT_NE(stop, nullptr);
    // The click is sent as an event. Going to the button with Tab would be spoken too, as the tab
    // test shows, and it would no longer be clear which speech the button ended.
    wxCommandEvent click(wxEVT_BUTTON, stop->GetId());
    click.SetEventObject(stop);
    stop->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(vo::test::PumpUntil([&] { return !app.GetViewManager().IsSpeaking(); }));
    EXPECT_TRUE(vo::test::PumpUntil([&] { return !Enabled("STOPSPEECH"); }));
}

// Tab around the main window from the menu list back to it: every stop says
// what it is (the disabled Stop Speech and Go Up are passed over).
TEST_F(MainFrameKeysTest, EveryTabStopOfTheMainWindowSaysWhatItIs)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    // The stops in tab order, starting after the menu list. The eighth is the list itself, which
    // closes the circle. A control added to the main window, or moved in its tab order, needs a
    // change here. As each stop goes through Say(), it also has to cause exactly one utterance.
    const char* const stops[] = {
        "\nbutton. Home.\n",
        "\ntab control. View: The current tab is 2, Summary.\n",
        "\nmulti-line text. Description.\n Test a variety of menu item types from here.\n",
        "\nbutton. Go Home.\n",
        "\nbutton. Describe Context.\n",
        "\nbutton. Describe Item.\n",
        "\ntext. Title.\n Main Menu.\n",
        "\nmenu list. Main Menu: There are 6 items. Selection is 1: Menu item tests.\n",
    };
    for (const char* stop : stops)
        EXPECT_EQ(Say(WXK_TAB), stop);
    EXPECT_TRUE(vo::test::HasFocusWithin(m_frame->GetContainerCtrl()->GetMenuListCtrl()));
    // Moves in the list are the menu's again, said once.
    EXPECT_EQ(Say(WXK_DOWN), "\nSelecting 2, Dialog tests.\n");
}

TEST_F(MainFrameKeysTest, CloseIsRefusedWhileAMenuChoiceIsOpen)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    // Stands for a menu choice that is still open; the main window goes by this depth when it
    // decides whether it may close.
    app.GetViewManager().ChangeModalDepth(true);
    // The refusal is the voiced message box, with OK only.
    {
        // The driver has to exist before Close() is called. The message box is modal, so Close()
        // does not return until the box has gone. The function given to the driver runs while the
        // box is up and must end it, here with Return on the OK button.
        vo::test::DialogDriver drive(wxCLASSINFO(VoMessageDialog),
                                 [&](wxDialog& dialog)
                                 {
                                     EXPECT_EQ(dialog.GetTitle(), "Message");
                                     EXPECT_EQ(Utterances(), std::vector<std::string>{
                                                                 "\nInformation. Sorry, cannot quit because a menu "
                                                                 "choice needs to be made.\nPress OK to continue.\n"
                                                                 "showing dialog Message\nbutton. OK.\n"});
                                     EXPECT_EQ(dialog.FindWindow(wxID_CANCEL), nullptr);
                                     EXPECT_EQ(dialog.FindWindow(wxID_YES), nullptr);
                                     m_sim.Char(WXK_RETURN);
                                 });
        m_frame->Close();
    }
    vo::test::PumpFor(50);
    EXPECT_TRUE(m_frame->IsShown());
    // Takes what may have been said when the box closed and the focus went back; nothing at all is
    // fine too.
    m_said.Take(0);
    EXPECT_NE(Controller(), nullptr);
    ASSERT_NE(app.GetViewManager().GetCurrentView(), nullptr) << "the views stay";

    // With the choice made the same close goes through.
    app.GetViewManager().ChangeModalDepth(false);
    m_frame->Close();
    EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
    // The views go with the window, but the controller lives on until OnExit(). Code that runs
    // between the two can still reach the controller and must not count on a current view.
    EXPECT_EQ(app.GetViewManager().GetCurrentView(), nullptr);
    EXPECT_TRUE(app.GetViewManager().GetViews().empty());
    EXPECT_NE(Controller(), nullptr) << "the controller stays until the program exits";
    app.OnExit();
    EXPECT_EQ(Controller(), nullptr);
    m_frame = nullptr;
}

TEST_F(MainFrameKeysTest, ExitItemClosesTheProgram)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    // Five moves lead from item 1 to item 6, "Exit".
    for (int i = 0; i < 5; ++i)
        Say(WXK_DOWN);
    // Sent without Say(), which would demand an utterance. What counts here is that the windows go
    // away.
    m_sim.Char(WXK_RETURN);
    EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
    app.OnExit();
    m_frame = nullptr;
}

TEST_F(MainFrameKeysTest, SettingsAreSavedAtCloseAndComeBackAtStart)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    // The reference stays in use across the close and the second start, which works because the
    // view manager belongs to the application object and not to the window.
    VoViewManager& manager = app.GetViewManager();
    manager.GetVisualSettings().SetTextSize(17);
    manager.GetVisualSettings().SetTextColour(wxColour(255, 0, 0));
    manager.GetSpeech().GetSpeechSettings(0, false).m_speed = 71;
    m_frame->SetSize(900, 640);
    // The window system may apply a new size with a delay. Closing before it has arrived could
    // save the old one.
    ASSERT_TRUE(vo::test::PumpUntil([&] { return m_frame->GetSize() == wxSize(900, 640); }));
    CloseAndExit();

    {
        // A separate wxConfig reads what was really written, not what the program still holds in
        // memory. The block ends its life before the program starts again.
        wxConfig store("Vorna Simple Sample", "Quorvane Software");
        // The defaults passed in these reads differ from the expected values, so a missing entry
        // fails instead of passing by chance.
        EXPECT_EQ(store.ReadLong("VisualSettings/TextSize", 0), 17);
        EXPECT_EQ(store.Read("VisualSettings/TextColour", ""), "#FF0000");
        EXPECT_EQ(store.ReadLong("SpeechMain/Rate", 0), 71);
        EXPECT_EQ(store.ReadLong("WindowSize/Width", 0), 900);
        EXPECT_EQ(store.ReadLong("WindowSize/Status", -1), 2);
    }

    // A fresh start reads them back.
    manager.GetVisualSettings().SetTextSize(12);
    manager.GetVisualSettings().SetTextColour(wxColour());
    // Like the text size and the colour, the speed is set to something other than what was saved,
    // 50 instead of 71. The values found after the next start can then only have come from the
    // store.
    manager.GetSpeech().GetSpeechSettings(0, false).m_speed = 50;
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(manager.GetVisualSettings().GetTextSize(), 17);
    EXPECT_EQ(manager.GetVisualSettings().GetTextColour(), wxColour(255, 0, 0));
    EXPECT_EQ(manager.GetSpeech().GetSpeechSettings(0, false).m_speed, 71);
    EXPECT_EQ(m_frame->GetSize(), wxSize(900, 640));
}

// Without a window manager nothing is ever maximized, so this frame says so
// itself.
class MaximizedFrame : public SampleMainFrame
{
public:
    // A size of 500 by 300 differs from the 640 by 400 that the test puts into the application, so
    // the test would notice if the close saved this frame's own size.
    MaximizedFrame() : SampleMainFrame(nullptr, wxID_ANY, "maximized", wxDefaultPosition, wxSize(500, 300)) {}
    bool IsMaximized() const override { return true; }
};

TEST_F(MainFrameKeysTest, ClosingMaximizedKeepsTheEarlierNormalGeometry)
{
    // Stands for the geometry of an earlier, normal window. Closing the maximized frame must leave
    // this rectangle as it is and change the status from 2 to 0.
    app.m_frameRect = wxRect(20, 30, 640, 400);
    app.m_frameStatus = 2;
    // Not deleted here, because the frame deletes itself after Close() and the wait below lasts
    // until it is gone. m_frame stays null, so TearDown() does not close the program again after
    // the OnExit() in this test.
    MaximizedFrame* frame = new MaximizedFrame;
    frame->Show();
    frame->Close();
    EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
    app.OnExit();
    EXPECT_EQ(app.m_frameStatus, 0);
    EXPECT_EQ(app.m_frameRect, wxRect(20, 30, 640, 400));

    // Clears the rectangle and sets the status back to 2, so that the values checked after
    // LoadSettings() must come from what the close stored.
    app.m_frameRect = wxRect();
    app.m_frameStatus = 2;
    app.LoadSettings();
    EXPECT_EQ(app.m_frameStatus, 0);
    EXPECT_EQ(app.m_frameRect, wxRect(20, 30, 640, 400));
}

// The sample's dialogs, opened from the "Dialog tests" menu and the menu bar.
class SampleDialogsKeysTest : public MainFrameKeysTest
{
protected:
    // Goes to "Dialog tests" and into it.
    void EnterDialogTests()
    {
        // Counts on the home menu having its first item selected, as it is right after the start.
        EXPECT_EQ(Say(WXK_DOWN), "\nSelecting 2, Dialog tests.\n");
        Say(WXK_RETURN);
        // A failed ASSERT_ leaves only this helper. The calling test is marked as failed but goes
        // on with its next line.
        ASSERT_EQ(Controller()->GetCurrentMenu()->GetLabel(), "Dialog tests");
    }

    // Closes a dialog by Return on its OK button, or by Escape.
    void Close(wxDialog& dialog, bool accept)
    {
        // Both ways just send the key and return; callers wait afterwards until the dialog has
        // been dealt with. Escape works from any control here, while Return is sent only once OK
        // has the focus and its announcement has been taken.
        if (!accept)
        {
            m_sim.Char(WXK_ESCAPE);
            return;
        }
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        ok->SetFocus();
        EXPECT_TRUE(vo::test::PumpUntil([&] { return vo::test::HasFocusWithin(ok); }));
        Utterances();
        m_sim.Char(WXK_RETURN);
    }
};

TEST_F(SampleDialogsKeysTest, DialogTestsOpenTheVoicedDialogTheLogDialogAndTheMessageBox)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    EnterDialogTests();

    // "Test a self-voiced dialog": the focus on the first text, every
    // control voiced, the combo box's help in its full description.
    {
        vo::test::DialogDriver drive(
            wxCLASSINFO(SampleDialog),
            [&](wxDialog& dialog)
            {
                EXPECT_EQ(dialog.GetTitle(), "Sample Self Voiced Dialog");
                EXPECT_EQ(dialog.GetId(), 10001);
                EXPECT_EQ(Utterances(), std::vector<std::string>{"\nshowing dialog Sample Self Voiced Dialog\n"
                                                                 "text. A text control.\n Piggywiggywiggy.\n"});
                EXPECT_TRUE(vo::test::HasFocusWithin(dialog.FindWindow(SampleDialog::ID_TEXT)));
                EXPECT_EQ(Say(WXK_TAB),
                          "\nmulti-line text. A multiline text control.\n Tom, tom, the piper's son, stole a pig "
                          "and away he ran.\n");
                // Sets the focus directly instead of counting Tab presses, so controls added in
                // between do not matter. What the arrival says is taken before F2 is pressed.
                dialog.FindWindow(SampleDialog::ID_COMBOBOX)->SetFocus();
                EXPECT_TRUE(vo::test::PumpUntil(
                    [&] { return vo::test::HasFocusWithin(dialog.FindWindow(SampleDialog::ID_COMBOBOX)); }));
                Utterances();
                const std::string full = Say(WXK_F2);
                // Searches for the help text inside the description, because the full description
                // says more than the help.
                EXPECT_NE(full.find("Test help, to the effect that this combobox can be used to enter a string or "
                                    "select a pre-existing string."),
                          std::string::npos)
                    << full;
                m_sim.Char(WXK_ESCAPE);
            });
        // The key opens a modal dialog whose opening words are taken and checked in the driver's
        // function. Say() would compete for the same utterances. The wait after it keeps the
        // driver alive until that function has run.
        SendKey(WXK_RETURN);
        EXPECT_TRUE(vo::test::PumpUntil([&] { return drive.Ran(); }));
    }
    Utterances(0);

    // "Test a log dialog": two errors, counted and read.
    {
        vo::test::DialogDriver drive(
            wxCLASSINFO(VoLogDialog),
            [&](wxDialog& dialog)
            {
                EXPECT_EQ(dialog.GetTitle(), "Vorna Simple Sample Error");
                const std::vector<std::string> said = Utterances();
                ASSERT_FALSE(said.empty());
                EXPECT_EQ(said.front(), "\nActivating 2, Test a log dialog.\n");
                // The choice is heard to its end (1.5 s here, longer than
                // the dialog waits for its focus) before the dialog speaks.
                const std::vector<vo::test::FakeEngineRun> runs = m_engine.Runs();
                // The last two runs are compared: the choice, then the dialog. With a sleep of
                // 1500 ms per run, a choice started at 10.0 s must not be followed by the dialog
                // before 11.5 s. A shorter gap means that the dialog cut off the choice.
                ASSERT_GE(runs.size(), 2u);
                EXPECT_EQ(runs[runs.size() - 2].args.back(), said.front());
                EXPECT_GE(runs.back().startNs - runs[runs.size() - 2].startNs, 1500'000'000LL)
                    << "the choice was cut off";
                // Back to no delay, or the announcements in the rest of the test would take 1.5 s
                // each.
                m_engine.SetSleepMs(0);
                EXPECT_EQ(said.back(), std::string(
                                            "\nSorry, there were 2 errors.\n Error 1: This is a dummy error. "
                                            "Everything has gone horribly wrong.\n Error 2: And an additional "
                                            "error. Only a small thing has happened this time.\n Press return to "
                                            "continue.\nshowing dialog Vorna Simple Sample Error\nbutton. OK.\n"));
                m_sim.Char(WXK_RETURN);
            });
        Say(WXK_DOWN);
        // Slowed down only after the move has been said, so that the long run is the one for the
        // choice made with Return.
        m_engine.SetSleepMs(1500);
        SendKey(WXK_RETURN);
        EXPECT_TRUE(vo::test::PumpUntil([&] { return drive.Ran(); }));
        Utterances(0);
    }

    // "Test the message box dialog": every button but Yes to all.
    {
        vo::test::DialogDriver drive(
            wxCLASSINFO(VoMessageDialog),
            [&](wxDialog& dialog)
            {
                EXPECT_EQ(dialog.GetTitle(), "Testing Message Dialog");
                EXPECT_EQ(Utterances(),
                          std::vector<std::string>{
                              "\nInformation. This is an example of the message dialog, that works in much the same "
                              "way as the standard message box.\nPress one of Yes, No, No to all, OK, Cancel\n"
                              "showing dialog Testing Message Dialog\nbutton. OK.\n"});
                EXPECT_EQ(dialog.FindWindow(wxID_YESTOALL), nullptr);
                EXPECT_NE(dialog.FindWindow(wxID_NOTOALL), nullptr);
                m_sim.Char(WXK_ESCAPE);
            });
        Say(WXK_DOWN);
        // Here too the driver's function takes the words of the dialog, so the key is sent without
        // waiting for speech.
        SendKey(WXK_RETURN);
        EXPECT_TRUE(vo::test::PumpUntil([&] { return drive.Ran(); }));
        Utterances(0);
    }
}

TEST_F(SampleDialogsKeysTest, ADialogThatOutlivesTheMainWindowReachesNoneOfItsControls)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    EnterDialogTests();
    VoMenu* dialogTests = Controller()->GetCurrentMenu();

    // "Test a log dialog", then "Exit" before the log is shown: the main
    // window goes while the log dialog (which has no parent) is up, and
    // Control+H in it must not go home in controls that are gone.
    SampleMainFrame* frame = m_frame;
    VoViewManager& manager = app.GetViewManager();
    vo::test::DialogDriver drive(wxCLASSINFO(VoLogDialog),
                                 [&](wxDialog& dialog)
                                 {
                                     // The saved pointer is only looked up in the list of windows.
                                     // It must not be dereferenced in here, because the frame it
                                     // points to is being deleted.
                                     ASSERT_TRUE(
                                         vo::test::PumpUntil([&] { return !wxTopLevelWindows.Find(frame); }));
                                     // The pager and the container are deleted together with the
                                     // main window, so the manager must have let go of both by
                                     // now.
                                     EXPECT_EQ(manager.GetViewPagerCtrl(), nullptr);
                                     EXPECT_EQ(manager.GetContainerCtrl(), nullptr);
                                     Utterances(0);
                                     SendKey('H', wxMOD_CONTROL);
                                     // A plain wait, because the point is that nothing happens and
                                     // there is no condition to wait for.
                                     vo::test::PumpFor(300);
                                     EXPECT_EQ(manager.FindView(wxCLASSINFO(VoSummaryView)), nullptr)
                                         << "a view was made in a freed pager";
                                     EXPECT_EQ(Controller()->GetCurrentMenu(), dialogTests);
                                     // The dialog itself still answers.
                                     m_sim.Char(WXK_RETURN);
                                     EXPECT_TRUE(vo::test::PumpUntil([&] { return !dialog.IsModal(); }));
                                 });
    // ProcessEvent() handles a command at once, without going back to the event loop between the
    // two. That is how "Exit" gets in before the log is shown. The casts to int are needed because
    // the ids are of different enumeration types and the list needs a single element type.
    for (int id : {int(SampleMainFrame::ID_TEST_LOG_DIALOG), int(wxID_EXIT)})
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }
    EXPECT_TRUE(vo::test::PumpUntil([&] { return drive.Ran(); }));
    EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
    app.OnExit();
    m_frame = nullptr;
}

TEST_F(SampleDialogsKeysTest, PreferencesOkKeepsTheChangesAndCancelUndoesThem)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    VoSpeech& speech = app.GetViewManager().GetSpeech();
    // The values before any change. Both rounds compare with them: with a speed of 50, Cancel has
    // to leave 50 and OK has to give 60.
    const bool toggle = app.m_toggleValue;
    const int speed = speech.GetSpeechSettings(VoCHANNEL_MAIN, false).m_speed;

    // Each round: untick the toggle, raise the main speed by 10, then close
    // with Cancel (Escape) or OK.
    for (const bool accept : {false, true})
    {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        vo::test::DialogDriver drive(
            wxCLASSINFO(SampleSettingsDialog),
            [&](wxDialog& dialog)
            {
                SampleSettingsDialog& prefs = static_cast<SampleSettingsDialog&>(dialog);
                EXPECT_EQ(dialog.GetTitle(), "Preferences");
                const std::vector<std::string> opening = Utterances();
                // The menu command, then the dialog.
                ASSERT_FALSE(opening.empty());
                // Searching backwards from position 0 can match only at the very start, so this
                // tests for a prefix. What follows the title depends on the control that has the
                // focus.
                EXPECT_EQ(opening.back().rfind("\nshowing dialog Preferences\n", 0), 0u) << opening.back();
                wxCheckBox* check = wxDynamicCast(dialog.FindWindow(10000), wxCheckBox);
                ASSERT_NE(check, nullptr);
                EXPECT_EQ(check->GetValue(), toggle) << "the box shows the menu's toggle value";
                check->SetFocus();
                EXPECT_TRUE(vo::test::PumpUntil([&] { return vo::test::HasFocusWithin(check); }));
                m_said.Take(0); // it may have had the focus already
                EXPECT_EQ(Say(WXK_F1), "\nCheck this to turn the test toggle item of the menu on.");
                // The words name the state after the key press, so a toggle that was on is said to
                // be disabled.
                EXPECT_EQ(Say(WXK_SPACE), toggle ? "\npressed checkbox. Test toggle item.\n disabled"
                                                 : "\npressed checkbox. Test toggle item.\n enabled");
                EXPECT_NE(check->GetValue(), toggle);
                wxSpinCtrl* speedCtrl = prefs.GetMainChannelPanel()->GetSpeedCtrl();
                EXPECT_EQ(speedCtrl->GetValue(), speed);
                speedCtrl->SetValue(speed + 10);
                Close(prefs, accept);
            });
        // Control+T opens the Preferences. The driver is already waiting, as the dialog is modal
        // and has to be closed from within the driver's function.
        SendKey('t', wxMOD_CONTROL);
        EXPECT_TRUE(vo::test::PumpUntil([&] { return drive.Ran(); }));
        EXPECT_EQ(app.m_toggleValue, accept ? !toggle : toggle);
        EXPECT_EQ(speech.GetSpeechSettings(VoCHANNEL_MAIN, false).m_speed, accept ? speed + 10 : speed);
        Utterances(0);
    }
    // The new speed is in force on the channel at once.
    wxTTSHandler* espeak = speech.GetTextToSpeech(VoCHANNEL_MAIN, false).FindHandler("eSpeak");
    // Asked in percent, the unit in which the engine's speed can be compared with m_speed.
    EXPECT_EQ(espeak->GetSpeed(wxTTS_UNITS_PERCENT), speed + 10);
}

// The main channel's page also holds what belongs to the whole speech:
// typing echo and the own engine beside a screen reader, each said as it is
// changed, kept by OK and left as it was by Cancel.
TEST_F(SampleDialogsKeysTest, PreferencesSetTypingEchoAndTheOwnEngineBesideAScreenReader)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    VoSpeechPolicy& policy = app.GetViewManager().GetSpeech().GetPolicy();
    // Both rounds need this starting point: it is entry 0 of the choice, from which two Down keys
    // lead to the entry for characters.
    policy.m_typingEcho = VoTYPING_ECHO_BY_VERBOSITY;
    policy.m_keepOwnEngine = false;
    for (const bool accept : {false, true})
    {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        vo::test::DialogDriver drive(
            wxCLASSINFO(SampleSettingsDialog),
            [&](wxDialog& dialog)
            {
                SampleSettingsDialog& prefs = static_cast<SampleSettingsDialog&>(dialog);
                EXPECT_FALSE(prefs.GetContentChannelPanel()->HasSpeechWideSettings());
                wxTTSSpeechSettingsPanel* panel = prefs.GetMainChannelPanel();
                ASSERT_TRUE(panel->HasSpeechWideSettings());
                wxChoice* echo = panel->GetTypingEchoChoice();
                prefs.GetBookCtrl()->SetSelection(1); // the Speech page
                // A control on a hidden page cannot take the focus, so the page has to be on
                // screen before the choice gets it.
                ASSERT_TRUE(vo::test::PumpUntil([&] { return echo->IsShownOnScreen(); }));
                EXPECT_EQ(echo->GetSelection(), 0);
                echo->SetFocus();
                EXPECT_TRUE(vo::test::PumpUntil([&] { return vo::test::HasFocusWithin(echo); }));
                // Changing the page and moving the focus may both cause speech. It has to end and
                // be taken before F1, whose answer must be the only utterance.
                EXPECT_TRUE(m_said.Settle());
                m_said.Take(0);
                EXPECT_EQ(Say(WXK_F1), "\nWhat is said while you type in a text field.");
                // Speech counts the entries from 1. Leaving index 0 is therefore heard as item 2,
                // and the next key brings item 3, which OK stores as VoTYPING_ECHO_CHARACTERS.
                EXPECT_EQ(Say(WXK_DOWN), "\nselected item 2, off");
                EXPECT_EQ(Say(WXK_DOWN), "\nselected item 3, characters");
                EXPECT_EQ(Say(WXK_TAB), "\ncheckbox. Keep the own engine beside a screen reader.\n disabled.\n");
                EXPECT_EQ(Say(WXK_SPACE), "\npressed checkbox. Keep the own engine beside a screen reader.\n enabled");
                EXPECT_TRUE(panel->GetKeepOwnEngineBox()->GetValue());
                Close(prefs, accept);
            });
        SendKey('t', wxMOD_CONTROL);
        EXPECT_TRUE(vo::test::PumpUntil([&] { return drive.Ran(); }));
        EXPECT_EQ(policy.m_typingEcho, accept ? VoTYPING_ECHO_CHARACTERS : VoTYPING_ECHO_BY_VERBOSITY);
        EXPECT_EQ(policy.m_keepOwnEngine, accept);
        Utterances(0);
    }
    // The policy belongs to the application object, which outlives this test, so what the OK round
    // changed is put back by hand.
    policy.m_typingEcho = VoTYPING_ECHO_BY_VERBOSITY;
    policy.m_keepOwnEngine = false;
}

TEST_F(SampleDialogsKeysTest, CancelAfterAnEngineChangeGivesTheChannelItsEngineBack)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    VoSpeech& speech = app.GetViewManager().GetSpeech();
    wxTextToSpeech& tts = speech.GetTextToSpeech(VoCHANNEL_MAIN, false);
    // The channel may still hold the recorder from an earlier run of this test in the same
    // process, so it is added only when missing.
    if (!tts.FindHandler("Recorder"))
    {
        ASSERT_TRUE(tts.AddHandler(new vo::test::RecordingHandler("Recorder")));
    }
    // The cast relies on the name "Recorder" being used for a RecordingHandler and for no other
    // kind of handler.
    auto* recorder = static_cast<vo::test::RecordingHandler*>(tts.FindHandler("Recorder"));
    ASSERT_EQ(tts.GetEngine(), "eSpeak");

    for (const bool accept : {false, true})
    {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        vo::test::DialogDriver drive(wxCLASSINFO(SampleSettingsDialog),
                                 [&](wxDialog& dialog)
                                 {
                                     Utterances();
                                     wxTTSSpeechSettingsPanel* panel =
                                         static_cast<SampleSettingsDialog&>(dialog).GetMainChannelPanel();
                                     wxChoice* engines = panel->GetEngineChoice();
                                     ASSERT_TRUE(engines->SetStringSelection("Recorder"));
                                     // In wxWidgets, selecting an entry from code sends no event.
                                     // The choice event is built by hand so that the panel reacts
                                     // as it would to a user.
                                     wxCommandEvent choice(wxEVT_CHOICE, engines->GetId());
                                     choice.SetEventObject(engines);
                                     choice.SetString("Recorder");
                                     engines->GetEventHandler()->ProcessEvent(choice);
                                     EXPECT_EQ(tts.GetEngine(), "Recorder") << "the panel switched the engine";
                                     // OK is carried out directly: validate, transfer the data,
                                     // end the dialog. The Close() helper would not work at this
                                     // point, because it waits for an utterance at the fake engine
                                     // and the channel now speaks through the recorder.
                                     if (accept)
                                         static_cast<SampleSettingsDialog&>(dialog).EndModal(
                                             dialog.Validate() && dialog.TransferDataFromWindow() ? wxID_OK
                                                                                                  : wxID_CANCEL);
                                     else
                                         m_sim.Char(WXK_ESCAPE);
                                 });
        SendKey('t', wxMOD_CONTROL);
        EXPECT_TRUE(vo::test::PumpUntil([&] { return drive.Ran(); }));
        // After OK the recorder speaks: nothing reaches the fake engine.
        EXPECT_TRUE(m_said.Settle());
        m_said.Forget();
        const wxString expected = accept ? "Recorder" : "eSpeak";
        EXPECT_EQ(tts.GetEngine(), expected);
        EXPECT_EQ(speech.GetSpeechSettings(VoCHANNEL_MAIN, false).m_engine, expected);
        // And the channel speaks with it.
        recorder->m_spoken.clear();
        // Counted before speaking, so that the Cancel round can wait for exactly one further run.
        const size_t runs = m_engine.RunCount();
        speech.Say("Which engine?", VoSPEECH_NOW, 0);
        // Each round looks at both sides: after OK the text is with the recorder, after Cancel the
        // recorder has stayed empty and the fake engine has been run again.
        if (accept)
            EXPECT_EQ(recorder->m_spoken, std::vector<std::string>{"\nWhich engine?"});
        else
        {
            EXPECT_TRUE(recorder->m_spoken.empty());
            EXPECT_TRUE(m_engine.WaitForRuns(runs + 1));
        }
        EXPECT_TRUE(m_said.Settle());
        m_said.Forget();
    }
    // Put the engine back for what follows in this program.
    speech.GetSpeechSettings(VoCHANNEL_MAIN, false).m_engine = "eSpeak";
    ASSERT_TRUE(speech.GetSpeechSettings(VoCHANNEL_MAIN, false).Apply());
}


// Tests > "Test MP3 encoding": the files spoken into WAV files and encoded
// one after the other while the dialog answers keys, every status said and
// shown; the MP3 settings edited in their own voiced dialog and kept; Stop
// during the encoding.
TEST_F(SampleDialogsKeysTest, TestMP3EncodingSaysEachStepAndStopEndsItAtOnce)
{
    // Skips when espeak is missing, unless it is declared as required. In that case the test goes
    // on and fails instead of being passed over in silence.
    if (!vo::test::HaveEspeak() && !vo::test::EspeakRequired())
        GTEST_SKIP() << "espeak is not installed";
    VO_REQUIRE_PROGRAM("lame");
    VO_REQUIRE_PROGRAM("id3v2");
    ASSERT_NE(Start(), nullptr);
    Utterances();
    wxMenuBar* bar = m_frame->GetMenuBar();
    EXPECT_EQ(bar->GetLabel(SampleMainFrame::ID_TEST_MP3_ENCODING), "Test MP3 &encoding");
    EXPECT_NE(bar->GetMenu(bar->FindMenu("Tests"))->FindItem(SampleMainFrame::ID_TEST_MP3_ENCODING), nullptr);

    const wxString home = vo::test::TestHome();
    // The folder name contains a space, so the paths handed to the encoder do too, and each must
    // arrive as a single argument.
    const wxString out = home + "/mp3 out";
    ASSERT_TRUE(wxFileName::Mkdir(out, 0700));
    const wxString one = home + "/one.txt", two = home + "/two.html";
    // The temporary wxFFile closes the file at the end of the statement, so the text is complete
    // on disk before the batch reads it.
    wxFFile(one, "w").Write(wxT("The first file."));
    wxFFile(two, "w").Write(wxT("<html><body><p>The second &amp; last file.</p></body></html>"));
    // Stands in for a slow encoder. The empty loop leaves the last argument in the variable, and
    // the script writes a partial file under that name. With exec, sleep takes over the process of
    // the shell, so the process id known to the program is the one that has to end and no child
    // stays behind.
    const wxString slow =
        vo::test::mp3::WriteScript("slow-lame.sh", "for last; do :; done\nprintf partial > \"$last\"\nexec sleep 30\n");

    // Moves the focus to a control and takes what that says, which may be nothing if the control
    // had it already. The next Say() then hears only its own key.
    auto focus = [&](wxWindow& dialog, int id)
    {
        wxWindow* w = dialog.FindWindow(id);
        ASSERT_NE(w, nullptr) << id;
        w->SetFocus();
        EXPECT_TRUE(vo::test::PumpUntil([&] { return vo::test::HasFocusWithin(w); }));
        Utterances(0);
    };
    // Replaces the text of a field by typing; what the typing says is not
    // the point here.
    auto type = [&](wxWindow& dialog, int id, const wxString& text)
    {
        focus(dialog, id);
        wxTextCtrl* field = wxDynamicCast(dialog.FindWindow(id), wxTextCtrl);
        ASSERT_NE(field, nullptr);
        field->SelectAll();
        m_sim.Char(WXK_DELETE);
        m_sim.Text(text.utf8_str());
        // Typed keys arrive one by one, so the field is watched until the whole text is there.
        // Only then is the speech of the typing dropped, since later keys would bring more of it.
        EXPECT_TRUE(vo::test::PumpUntil([&] { return field->GetValue() == text; })) << field->GetValue();
        m_said.Settle();
        m_said.Forget();
    };
    // The MP3 settings dialog, opened with its button and closed with OK.
    auto settings = [&](wxDialog& dialog, std::function<void(wxTTSMP3SettingsDialog&)> edit)
    {
        // Opens the settings from the button, lets the given function change them while that
        // dialog is up, and then presses OK. This happens inside the function that drives the
        // outer dialog, so two drivers are active, each waiting for its own class of dialog.
        focus(dialog, SampleMP3Dialog::ID_MP3_SETTINGS);
        vo::test::DialogDriver drive(wxCLASSINFO(wxTTSMP3SettingsDialog),
                                     [&](wxDialog& d)
                                     {
                                         wxTTSMP3SettingsDialog& s = static_cast<wxTTSMP3SettingsDialog&>(d);
                                         const std::vector<std::string> opening = Utterances();
                                         ASSERT_FALSE(opening.empty());
                                         EXPECT_EQ(opening.back().rfind("\nshowing dialog MP3 settings\n", 0), 0u)
                                             << opening.back();
                                         edit(s);
                                         focus(s, wxID_OK);
                                         m_sim.Char(WXK_RETURN);
                                     });
        SendKey(WXK_RETURN);
        EXPECT_TRUE(vo::test::PumpUntil([&] { return drive.Ran(); }));
        // What closing said may be cut off by the focus coming back.
        EXPECT_EQ(UtterancesEndingWith("\nbutton. MP3 settings...\n").back(), "\nbutton. MP3 settings...\n");
    };

    // A reference to the settings the application saves, reset to their defaults. The checks below
    // build on those defaults: a bit rate of 128, and WAV files deleted after encoding.
    SampleMP3Settings& kept = app.m_mp3Settings;
    kept = SampleMP3Settings();
    vo::test::DialogDriver drive(
        wxCLASSINFO(SampleMP3Dialog),
        [&](wxDialog& d)
        {
            SampleMP3Dialog& dialog = static_cast<SampleMP3Dialog&>(d);
            EXPECT_EQ(dialog.GetTitle(), "Test MP3 encoding");
            const std::vector<std::string> opening = Utterances();
            ASSERT_FALSE(opening.empty());
            EXPECT_EQ(opening.back(), "\nshowing dialog Test MP3 encoding\nbutton. Add files...\n");
            // The WAV files are real speech: the fixture engine stands in
            // only for what the program says.
            dialog.GetBatch().GetTextToSpeech().SetProgramLocation("espeak");
            wxArrayString files;
            files.Add(one);
            files.Add(two);
            dialog.AddFiles(files);
            // Long paths are set, not typed: each key costs tens of ms.
            wxDynamicCast(dialog.FindWindow(SampleMP3Dialog::ID_OUTPUT_FOLDER), wxTextCtrl)->ChangeValue(out);
            // A leading dash, quotes and a shell substitution are characters that a command line
            // could treat as more than text. The tags read back below must hold them letter for
            // letter, and no file named pwned may have appeared.
            type(dialog, SampleMP3Dialog::ID_TITLE, "-My \"book\"");
            type(dialog, SampleMP3Dialog::ID_ARTIST, "$(touch pwned)");

            // A lower bit rate; the WAV files are deleted, as by default.
            settings(dialog,
                     [&](wxTTSMP3SettingsDialog& s)
                     {
                         wxChoice* rates = s.GetPanel()->GetBitRateChoice();
                         EXPECT_EQ(rates->GetStringSelection(), "128");
                         rates->SetStringSelection("64");
                     });
            EXPECT_EQ(kept.m_bitRate, 64);
            EXPECT_TRUE(kept.m_deleteWavFiles);

            focus(dialog, SampleMP3Dialog::ID_START);
            SendKey(WXK_RETURN);
            // Real speech and a real encoder are at work, so the wait may last up to 30 seconds.
            EXPECT_TRUE(vo::test::PumpUntil([&] { return !dialog.IsEncoding(); }, 30000));
            const std::vector<std::string> said = UtterancesEndingWith("\nFinished encoding files.");
            const std::vector<std::string> steps = {
                "\nCreating WAV file one.wav (1 of 2)", "\nCreating MP3 file one.mp3 (1 of 2)",
                "\nCreating WAV file two.wav (2 of 2)", "\nCreating MP3 file two.mp3 (2 of 2)",
                "\nFinished encoding files."};
            // Each message is its own utterance; one cut off by the next at
            // once may not have reached the engine.
            ASSERT_FALSE(said.empty());
            EXPECT_EQ(said.back(), steps.back());
            // Walks through the expected steps in order and passes over those that were not heard.
            // Hearing steps 0, 3 and 4 moves the index to 0, 3 and 4 and passes. Hearing 3 and
            // then 0 runs the index to 5, the end of the list, and fails.
            size_t at = 0;
            for (const std::string& text : said)
            {
                while (at < steps.size() && steps[at] != text)
                    ++at;
                EXPECT_LT(at, steps.size()) << text << " is not a status of this batch, in order";
            }
            EXPECT_EQ(dialog.GetStatus(), "Finished encoding files.");
            wxGauge* progress = wxDynamicCast(dialog.FindWindow(SampleMP3Dialog::ID_PROGRESS), wxGauge);
            EXPECT_EQ(progress->GetValue(), progress->GetRange());
            for (const char* name : {"one", "two"})
            {
                // With deletion switched on, each text leaves its MP3 file and no WAV file.
                EXPECT_TRUE(wxFileName::FileExists(out + "/" + name + ".mp3")) << name;
                EXPECT_FALSE(wxFileName::FileExists(out + "/" + name + ".wav")) << name;
            }
            const std::string tags = vo::test::mp3::ReadTags(out + "/two.mp3");
            EXPECT_NE(tags.find("TIT2 (Title/songname/content description): -My \"book\"\n"), std::string::npos)
                << tags;
            EXPECT_NE(tags.find("TPE1 (Lead performer(s)/Soloist(s)): $(touch pwned)\n"), std::string::npos) << tags;
            // The second file of two, so the batch has numbered its tracks by position and total.
            EXPECT_NE(tags.find("TRCK (Track number/Position in set): 2/2\n"), std::string::npos) << tags;
            const wxString log = wxDynamicCast(dialog.FindWindow(SampleMP3Dialog::ID_LOG), wxTextCtrl)->GetValue();
            // The spaces on both sides make sure that a whole option is found and not the
            // beginning of a longer number.
            EXPECT_NE(log.Find(" -b 64 "), wxNOT_FOUND) << log;
            EXPECT_FALSE(wxFileName::FileExists(home + "/pwned"));

            // Second round: WAV files kept, a slow encoder, and Stop while it
            // runs.
            settings(dialog,
                     [&](wxTTSMP3SettingsDialog& s)
                     {
                         // The box is on by default, so a single press of Space turns the deletion
                         // off for this round.
                         focus(s, wxTTS_ID_MP3_FLAG);
                         EXPECT_EQ(Say(WXK_SPACE),
                                   "\npressed checkbox. Delete the WAV files after encoding.\n disabled");
                         s.GetPanel()->GetProgramText()->ChangeValue(slow);
                     });
            EXPECT_FALSE(kept.m_deleteWavFiles);
            EXPECT_EQ(kept.m_encoderProgram, slow);
            focus(dialog, SampleMP3Dialog::ID_START);
            SendKey(WXK_RETURN);
            EXPECT_TRUE(vo::test::PumpUntil(
                [&]
                {
                    return dialog.GetBatch().GetState() == wxBatchTextToMP3Encoder::StateCreatingMp3 &&
                           wxFileName::FileExists(out + "/one.mp3");
                },
                20000));
            // Read while the encoder is running, because it is needed after the stop to ask
            // whether that process still exists.
            const long encoder = dialog.GetBatch().GetEncoder().GetProcessId();
            UtterancesEndingWith("\nCreating MP3 file one.mp3 (1 of 2)");
            // Keys are answered while the batch runs.
            focus(dialog, SampleMP3Dialog::ID_STOP);
            EXPECT_TRUE(dialog.IsEncoding());
            // Return on the Stop button must have a single utterance as its answer, and the checks
            // that follow expect the batch to have ended by then.
            EXPECT_EQ(Say(WXK_RETURN), "\nEncoding stopped.");
            EXPECT_FALSE(dialog.IsEncoding());
            // Signal 0 sends nothing and only asks whether the process can be signalled. A result
            // other than 0 shows that the encoder is gone.
            EXPECT_NE(kill(static_cast<pid_t>(encoder), 0), 0);
            EXPECT_EQ(dialog.GetStatus(), "Encoding stopped.");
            // The finished WAV file stays because deletion was turned off, while the partly
            // written MP3 file has to be removed by the stop.
            EXPECT_TRUE(wxFileName::FileExists(out + "/one.wav"));
            EXPECT_FALSE(wxFileName::FileExists(out + "/one.mp3"));
            m_sim.Char(WXK_ESCAPE);
        });
    // As chosen from the Tests menu.
    wxCommandEvent command(wxEVT_MENU, SampleMainFrame::ID_TEST_MP3_ENCODING);
    // The dialog is modal, so this call returns only after the driver's function has closed it.
    // That is why Ran() can be checked next without pumping events.
    m_frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(drive.Ran());
    Utterances(0);

    // Kept for the next start.
    ASSERT_TRUE(app.SaveSettings());
    // Back to the defaults in memory, so the bit rate of 64 and the other values checked below
    // must have been read from the store.
    kept = SampleMP3Settings();
    ASSERT_TRUE(app.LoadSettings());
    EXPECT_EQ(kept.m_bitRate, 64);
    EXPECT_EQ(kept.m_encoderProgram, slow);
    EXPECT_FALSE(kept.m_deleteWavFiles);
}

} // namespace

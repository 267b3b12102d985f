// SPDX-License-Identifier: GPL-3.0-or-later
// Changing a shortcut by ear in the running sample program: walking to the
// command, entering the new combination key by key in the real dialog, then
// using it; the reset; and the edit surviving a restart. What is heard is
// what the fake engine (standing in for espeak) was asked to say.
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "items/VoShortcutInputDialog.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"

#include "SampleKeysFixture.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

class ShortcutSettingsKeysTest : public vo::test::SampleKeysTest
{
protected:
    void Start()
    {
        // A fresh program: the stock table is defined again from nothing.
        app.m_shortcutManager = wxShortcutManager();
        ASSERT_TRUE(app.OnInit());
        m_frame = VoSampleApp::GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(vo::test::RaiseAndWaitActive(m_frame));
        m_startTexts = Utterances();
    }

    void CloseAndExit()
    {
        m_frame->Close();
        EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.OnExit();
        m_frame = nullptr;
    }

    // The text of each engine run from now until speech has been quiet.
    std::vector<std::string> Utterances()
    {
        EXPECT_TRUE(m_engine.WaitForRuns(m_seen + 1)) << "nothing was spoken";
        vo::test::PumpFor(250);
        return TakeUtterances();
    }
    // One key press and the last utterance it caused.
    std::string Say(int keyCode, int modifiers = wxMOD_NONE)
    {
        m_sim.Char(keyCode, modifiers);
        const std::vector<std::string> texts = Utterances();
        return texts.empty() ? std::string() : texts.back();
    }
    // A key press that must cause no speech at all.
    bool Silent(int keyCode, int modifiers = wxMOD_NONE)
    {
        m_sim.Char(keyCode, modifiers);
        vo::test::PumpFor(400);
        return m_engine.RunCount() == m_seen;
    }

    wxString MenuLabel(const char* command) { return m_frame->GetMenuBar()->GetLabel(XRCID(command)); }
    int CommandFor(int flags, int keyCode)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = keyCode;
        event.m_controlDown = (flags & wxACCEL_CTRL) != 0;
        event.m_shiftDown = (flags & wxACCEL_SHIFT) != 0;
        event.m_altDown = (flags & wxACCEL_ALT) != 0;
        return m_frame->GetAcceleratorTable()->GetCommand(event);
    }
    // What was heard from the start until speech was quiet.
    std::vector<std::string> m_startTexts;

    std::string ListText(long row)
    {
        return std::string(m_frame->GetContainerCtrl()->GetMenuListCtrl()->GetItemText(row).utf8_str());
    }

    // From the home menu into "General Shortcuts".
    void OpenGeneralShortcuts()
    {
        for (int i = 0; i < 4; ++i)
            Say(WXK_DOWN);
        EXPECT_EQ(Say(WXK_RETURN), "\nMenu Shortcut Settings;\n There are 4 items: \n"
                                   " Item 1, General Shortcuts (selected).\n"
                                   " Item 2, Text Shortcuts.\n"
                                   " Item 3, Reset shortcuts.\n"
                                   " Item 4, Go Up.\n");
        const std::string general = Say(WXK_RETURN);
        EXPECT_NE(general.find("Menu General Shortcuts;\n There are 8 items: \n"
                               " Item 1, text, Go up: Control + U (selected).\n"),
                  std::string::npos)
            << general;
        EXPECT_NE(general.find(" Item 5, text, Describe context: F2.\n"), std::string::npos) << general;
    }

    // Enters Control, Shift and F5 for "Describe context" in the real
    // dialog, hearing each step, and confirms.
    void EditDescribeContext()
    {
        for (int i = 0; i < 4; ++i)
            Say(WXK_DOWN);
        ASSERT_EQ(ListText(4), "Describe context: F2");

        vo::test::ModalDriver driver(
            wxCLASSINFO(VoShortcutInputDialog),
            [&](wxDialog* dialog)
            {
                ASSERT_TRUE(vo::test::RaiseAndWaitActive(dialog));
                EXPECT_EQ(
                    Utterances().back(),
                    "\nActivating 5, text, Describe context: F2.\n\n"
                    "Press alt, shift, control and alphabetic keys one at a time to change the shortcut. "
                    "Then press Return to confirm or Escape to cancel. Shortcut for Describe context:\n"
                    "F2.\n");
                EXPECT_EQ(Say(WXK_CONTROL), "\nControl + F2.\n");
                EXPECT_EQ(Say(WXK_SHIFT), "\nControl + Shift + F2.\n");
                EXPECT_EQ(Say(WXK_F5), "\nControl + Shift + F5.\n");
                m_sim.Char(WXK_RETURN);
                EXPECT_TRUE(vo::test::PumpUntil([dialog] { return !dialog->IsShown(); }));
            });
        m_sim.Char(WXK_RETURN);
        ASSERT_TRUE(vo::test::PumpUntil([&] { return driver.Count() == 1; }));
        vo::test::PumpUntil([&] { return ListText(4) == "Describe context: Control + Shift + F5"; });
        EXPECT_EQ(ListText(4), "Describe context: Control + Shift + F5");
        EXPECT_TRUE(vo::test::HasFocusWithin(m_frame->GetContainerCtrl()->GetMenuListCtrl()));
        // The confirmation is heard: the row with its new shortcut.
        EXPECT_EQ(Utterances().back(), "\nBack to menu General Shortcuts;\n"
                                       " The selection is 5, text, Describe context: Control + Shift + F5.\n");
    }

    // A step of the script that runs once a modal menu titled title is up:
    // a modal menu runs a loop of its own, so the test's code after the key
    // that opened it only goes on once it has ended. The step runs inside
    // that loop and its key press ends the menu.
    void InModalMenu(const wxString& title, std::function<void()> step)
    {
        m_script.Then(
            [this, title]
            {
                VoMenu* menu = Controller()->GetCurrentMenu();
                return menu && menu->IsModal() && menu->GetLabel() == title;
            },
            std::move(step));
    }
    // Presses the key that opens the first modal menu and waits until every
    // step has run.
    bool RunSteps(int keyCode)
    {
        m_script.Start(20);
        m_sim.Char(keyCode);
        const bool done = vo::test::PumpUntil([this] { return m_script.Done(); });
        m_script.Stop();
        return done;
    }
};

const std::string kGeneralContext = "\nMenu General Shortcuts;\n";

TEST_F(ShortcutSettingsKeysTest, ANewShortcutEnteredKeyByKeyWorksAtOnceAndTheOldOneNoLonger)
{
    Start();
    OpenGeneralShortcuts();
    EditDescribeContext();

    EXPECT_TRUE(MenuLabel("DESCRIBECONTEXT").EndsWith("\tCtrl+Shift+F5")) << MenuLabel("DESCRIBECONTEXT");
    EXPECT_EQ(CommandFor(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5), XRCID("DESCRIBECONTEXT"));
    EXPECT_EQ(CommandFor(0, WXK_F2), -1);

    // Pressed for real: the new combination describes the context, F2 does
    // nothing any more.
    EXPECT_EQ(Say(WXK_F5, wxMOD_CONTROL | wxMOD_SHIFT).rfind(kGeneralContext, 0), 0u);
    EXPECT_TRUE(Silent(WXK_F2)) << "the old shortcut still works";
}

TEST_F(ShortcutSettingsKeysTest, ResetAsksFirstThenBringsBackTheStockShortcuts)
{
    Start();
    OpenGeneralShortcuts();
    EditDescribeContext();

    // Back up, to "Reset shortcuts"; cancelling the question changes nothing.
    Say(WXK_ESCAPE);
    Say(WXK_DOWN);
    Say(WXK_DOWN);
    std::string question;
    InModalMenu("Reset shortcuts",
                [&]
                {
                    question = Utterances().back();
                    m_sim.Char(WXK_ESCAPE);
                });
    ASSERT_TRUE(RunSteps(WXK_RETURN));
    EXPECT_EQ(question, "\nMenu Reset shortcuts;\n There are 2 items: \n"
                        " Item 1, Choose this to reset the shortcuts (selected).\n"
                        " Item 2, Cancel.\n");
    EXPECT_EQ(Controller()->GetCurrentMenu()->GetLabel(), "Shortcut Settings");
    EXPECT_EQ(CommandFor(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5), XRCID("DESCRIBECONTEXT"));
    EXPECT_TRUE(MenuLabel("DESCRIBECONTEXT").EndsWith("\tCtrl+Shift+F5"));

    // Confirmed: the stock table, then the acknowledgement.
    std::string done;
    InModalMenu("Reset shortcuts",
                [&]
                {
                    Utterances();
                    m_sim.Char(WXK_RETURN);
                });
    InModalMenu("Done!",
                [&]
                {
                    done = Utterances().back();
                    m_sim.Char(WXK_RETURN);
                });
    ASSERT_TRUE(RunSteps(WXK_RETURN));
    EXPECT_EQ(done, "\nMenu Done;\n There is 1 item: \n Item 1, Shortcuts have been reset (selected).\n");
    ASSERT_TRUE(vo::test::PumpUntil(
        [&] { return Controller()->GetCurrentMenu()->GetLabel() == "Shortcut Settings"; }));
    Utterances();

    EXPECT_TRUE(MenuLabel("DESCRIBECONTEXT").EndsWith("\tF2")) << MenuLabel("DESCRIBECONTEXT");
    EXPECT_EQ(CommandFor(0, WXK_F2), XRCID("DESCRIBECONTEXT"));
    EXPECT_EQ(CommandFor(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5), -1);
    EXPECT_TRUE(Silent(WXK_F5, wxMOD_CONTROL | wxMOD_SHIFT));

    // The category menu shows the stock shortcut again, and F2 works.
    Say(WXK_UP);
    Say(WXK_UP);
    EXPECT_NE(Say(WXK_RETURN).find(" Item 5, text, Describe context: F2 (selected).\n"), std::string::npos);
    EXPECT_EQ(Say(WXK_F2).rfind(kGeneralContext, 0), 0u);
}

TEST_F(ShortcutSettingsKeysTest, EscapeInTheShortcutDialogIsHeardAsCancelled)
{
    Start();
    OpenGeneralShortcuts();
    for (int i = 0; i < 4; ++i)
        Say(WXK_DOWN);
    vo::test::ModalDriver driver(wxCLASSINFO(VoShortcutInputDialog),
                                 [&](wxDialog* dialog)
                                 {
                                     ASSERT_TRUE(vo::test::RaiseAndWaitActive(dialog));
                                     Utterances();
                                     EXPECT_EQ(Say(WXK_CONTROL), "\nControl + F2.\n");
                                     m_sim.Char(WXK_ESCAPE);
                                     EXPECT_TRUE(vo::test::PumpUntil([dialog] { return !dialog->IsShown(); }));
                                 });
    m_sim.Char(WXK_RETURN);
    ASSERT_TRUE(vo::test::PumpUntil([&] { return driver.Count() == 1; }));
    EXPECT_EQ(Utterances().back(), "\nCancelled.\n\nBack to menu General Shortcuts;\n"
                                   " The selection is 5, text, Describe context: F2.\n");
    EXPECT_EQ(ListText(4), "Describe context: F2");
}

TEST_F(ShortcutSettingsKeysTest, TabStaysInTheResetQuestionAndEscapeStillLeavesIt)
{
    Start();
    for (int i = 0; i < 4; ++i)
        Say(WXK_DOWN);
    Say(WXK_RETURN);
    Say(WXK_DOWN);
    Say(WXK_DOWN);
    VoMenuListCtrl* list = m_frame->GetContainerCtrl()->GetMenuListCtrl();
    std::vector<std::string> tabs;
    wxStopWatch escaped;
    InModalMenu("Reset shortcuts",
                [&]
                {
                    Utterances();
                    tabs.push_back(Say(WXK_TAB));
                    for (int i = 0; i < 4; ++i)
                        tabs.push_back(Say(WXK_TAB, i % 2 ? wxMOD_SHIFT : wxMOD_NONE));
                    EXPECT_TRUE(vo::test::HasFocusWithin(list));
                    m_sim.Char(WXK_ESCAPE);
                    escaped.Start();
                });
    // Runs once the question has ended, or inside it if Escape did not end
    // it within a second.
    m_script.Then(
        [&]
        {
            VoMenu* menu = Controller()->GetCurrentMenu();
            return !(menu && menu->IsModal()) || escaped.Time() > 1000;
        },
        [&]
        {
            VoMenu* menu = Controller()->GetCurrentMenu();
            if (menu && menu->IsModal())
            {
                ADD_FAILURE() << "Escape did not end the question";
                list->SetFocus();
                m_sim.Char(WXK_ESCAPE);
            }
        });
    ASSERT_TRUE(RunSteps(WXK_RETURN));
    ASSERT_EQ(tabs.size(), 5u);
    for (const std::string& tab : tabs)
        EXPECT_EQ(tab, "\nMenu Reset shortcuts;\n There are 2 items: \n"
                       " Item 1, Choose this to reset the shortcuts (selected).\n"
                       " Item 2, Cancel.\n");
    EXPECT_EQ(Controller()->GetCurrentMenu()->GetLabel(), "Shortcut Settings");
    EXPECT_EQ(Depth(), 0);
    // And the keys of an ordinary menu work again.
    EXPECT_EQ(Say('H', wxMOD_CONTROL).rfind("\nMenu Main Menu;\n", 0), 0u);
    CloseAndExit();
}

TEST_F(ShortcutSettingsKeysTest, TheEditedShortcutIsInForceAfterARestart)
{
    Start();
    OpenGeneralShortcuts();
    EditDescribeContext();
    CloseAndExit();

    Start();
    EXPECT_TRUE(MenuLabel("DESCRIBECONTEXT").EndsWith("\tCtrl+Shift+F5")) << MenuLabel("DESCRIBECONTEXT");
    EXPECT_EQ(Say(WXK_F5, wxMOD_CONTROL | wxMOD_SHIFT).rfind("\nMenu Main Menu;\n", 0), 0u);
    EXPECT_TRUE(Silent(WXK_F2));
}

TEST_F(ShortcutSettingsKeysTest, StoredShortcutsOnKeysTheMenusNeedAreRefusedAndTheMenusStillWork)
{
    // Edited by hand: "Stop speaking" on Return and "Describe context" on
    // Down would leave no way to choose any item; "Go home" on F6 is fine.
    const wxString file = vo::test::TestHome() + "/.config/Vorna Simple Sample.conf";
    ASSERT_TRUE(wxFileName::Mkdir(vo::test::TestHome() + "/.config", 0700, wxPATH_MKDIR_FULL));
    {
        wxConfig store("Vorna Simple Sample", "Quorvane Software");
        store.Write("Shortcuts/Stop speaking-KeyCode", static_cast<long>(WXK_RETURN));
        store.Write("Shortcuts/Stop speaking-Flags", 0L);
        store.Write("Shortcuts/Describe context-KeyCode", static_cast<long>(WXK_DOWN));
        store.Write("Shortcuts/Go home-KeyCode", static_cast<long>(WXK_F6));
        store.Write("Shortcuts/Go home-Flags", 0L);
    }
    Start();
    std::string start;
    for (const std::string& text : m_startTexts)
        start += text;
    for (const char* name : {"Stop speaking", "Describe context"})
        EXPECT_NE(start.find(std::string("The stored shortcut for ") + name +
                             " is a key the menus need; the usual key is in use."),
                  std::string::npos)
            << start;

    EXPECT_EQ(CommandFor(0, WXK_RETURN), -1);
    EXPECT_EQ(CommandFor(0, WXK_DOWN), -1);
    EXPECT_EQ(CommandFor(wxACCEL_CTRL, 'G'), XRCID("STOPSPEECH"));
    EXPECT_EQ(CommandFor(0, WXK_F2), XRCID("DESCRIBECONTEXT"));
    EXPECT_EQ(CommandFor(0, WXK_F6), XRCID("GO HOME")) << "the rest of the file is used";

    // Down moves and Return enters, as in any menu.
    EXPECT_EQ(Say(WXK_DOWN), "\nSelecting 2, Dialog tests.\n");
    Say(WXK_UP);
    EXPECT_EQ(Say(WXK_RETURN).rfind("\nMenu Menu item tests;\n", 0), 0u);
    EXPECT_EQ(Controller()->GetCurrentMenu()->GetLabel(), "Menu item tests");
    EXPECT_EQ(Say(WXK_F6).rfind("\nMenu Main Menu;\n", 0), 0u);
    CloseAndExit();
    vo::test::ResetConfig();
    wxRemoveFile(file);
}

} // namespace

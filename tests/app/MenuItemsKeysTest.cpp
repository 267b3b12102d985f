// The sample's "Menu item tests" driven with real key presses: the modal
// choice walk, cancelling and going home while a modal menu is up, and the
// choice, text, toggle and range items, down to the exact text the speech
// engine (the fake engine standing in for espeak) is started with.
//
// Modal menus and dialogs run nested event loops inside the test's own
// pumping, so the keys are sent by a script that a timer runs step by step
// inside whichever loop is running.
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "dialogs/VoMessageDialog.h"
#include "items/VoTextInputDialog.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"
#include "voicing/VoTextCtrl.h"

#include "AppStateGuard.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// Steps run one after another from a timer: each waits until it is ready,
// then acts.
class KeyScript : public wxTimer
{
public:
    void Then(std::function<bool()> ready, std::function<void()> act)
    {
        m_steps.push_back(Step{std::move(ready), std::move(act)});
    }
    bool Done() const { return m_steps.empty(); }
    size_t Left() const { return m_steps.size(); }

    void Notify() override
    {
        if (m_steps.empty() || m_busy || !m_steps.front().ready())
            return;
        std::function<void()> act = std::move(m_steps.front().act);
        m_steps.pop_front();
        // Sending keys yields: the next step waits for this one to finish.
        m_busy = true;
        act();
        m_busy = false;
    }

private:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::deque<Step> m_steps;
    bool m_busy = false;
};

class MenuItemsKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VoSpeech& speech = app.GetViewManager().GetSpeech();
        speech.GetPolicy().EnableSpeech(false);
        speech.GetPolicy().SetVerbosity(3);
        for (int channel : {0, 1})
        {
            wxTTSHandler* espeak = speech.GetTextToSpeech(channel, false).FindHandler("eSpeak");
            ASSERT_NE(espeak, nullptr);
            espeak->SetProgramLocation(vo::test::FakeEngine::Path());
        }
        app.GetViewManager().GetVisualSettings().SetTextSize(12);
    }
    void TearDown() override
    {
        m_script.Stop();
        while (app.GetViewManager().GetModalDepth() > 0)
            app.GetViewManager().ChangeModalDepth(false);
        if (m_frame && wxTopLevelWindows.Find(m_frame))
            m_frame->Close(true);
        EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.OnExit();
    }

    // Starts the program and enters "Menu item tests".
    void StartInItemTests()
    {
        ASSERT_TRUE(app.OnInit());
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsKindOf(wxCLASSINFO(SampleMainFrame)))
                m_frame = static_cast<SampleMainFrame*>(w);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(vo::test::RaiseAndWaitActive(m_frame));
        ASSERT_TRUE(m_engine.WaitForRuns(1));
        WaitQuiet();
        m_seen = m_engine.RunCount();
        m_sim.Char(WXK_RETURN);
        ASSERT_TRUE(vo::test::PumpUntil([this] { return Controller()->GetCurrentMenu() == ItemTests(); }));
        ASSERT_TRUE(m_engine.WaitForRuns(m_seen + 1));
        WaitQuiet();
        m_seen = m_engine.RunCount();
    }

    VoMenuController* Controller() { return app.GetViewManager().GetMenuController(); }
    VoMenu* ItemTests() { return Controller()->GetTopMenu()->GetItem(0)->GetSubMenu(); }
    VoMenu* Current() { return Controller()->GetCurrentMenu(); }
    wxString Title() { return Current() ? Current()->GetLabel() : wxString(); }
    int Depth() { return app.GetViewManager().GetModalDepth(); }

    // Speech has started and nothing new came for a while.
    bool Quiet()
    {
        const size_t runs = m_engine.RunCount();
        if (runs != m_lastRuns)
        {
            m_lastRuns = runs;
            m_quietSince.Start();
            return false;
        }
        return m_quietSince.Time() > 200;
    }
    void WaitQuiet()
    {
        vo::test::PumpUntil([this] { return Quiet(); });
    }

    // The utterances since the last call.
    std::vector<std::string> TakeUtterances()
    {
        std::vector<std::string> texts;
        const std::vector<vo::test::FakeEngineRun> runs = m_engine.Runs();
        for (size_t i = m_seen; i < runs.size(); ++i)
            texts.push_back(runs[i].args.empty() ? std::string() : runs[i].args.back());
        m_seen = runs.size();
        return texts;
    }

    // A step: press the key once speech is quiet, then the step after it
    // checks the utterances it caused (any, at least one, when none are
    // given).
    void Press(int keyCode, std::vector<std::string> expected, int modifiers = wxMOD_NONE)
    {
        m_script.Then([this] { return Quiet(); },
                      [this, keyCode, modifiers]
                      {
                          TakeUtterances();
                          m_sim.Char(keyCode, modifiers);
                      });
        m_script.Then([this] { return m_engine.RunCount() > m_seen && Quiet(); },
                      [this, expected, keyCode]
                      {
                          const std::vector<std::string> texts = TakeUtterances();
                          // An utterance that the next one cuts off at once may end
                          // before the engine has even noted its start: only the
                          // last is certain, the ones before it may be missing.
                          if (!expected.empty())
                          {
                              ASSERT_FALSE(texts.empty());
                              ASSERT_LE(texts.size(), expected.size()) << "after key " << keyCode;
                              EXPECT_EQ(texts, Lines(expected.end() - texts.size(), expected.end()))
                                  << "after key " << keyCode;
                          }
                      });
    }
    void Press(int keyCode, const std::string& expected)
    {
        Press(keyCode, std::vector<std::string>{expected});
    }
    void Press(int keyCode) { Press(keyCode, std::vector<std::string>{}); }
    // A step that runs once speech is quiet.
    void Do(std::function<void()> act)
    {
        m_script.Then([this] { return Quiet(); }, std::move(act));
    }
    // Steps that wait for the shown text dialog, raise it (there is no
    // window manager), check what it said, replace its text and press Enter.
    // activation is what the activation said just before the dialog opened:
    // usually the same utterance, or one that the dialog's cut off.
    void AnswerDialog(const std::string& activation, const std::string& spoken, const char* text)
    {
        m_script.Then([this] { return ShownDialog() != nullptr && m_engine.RunCount() > m_seen && Quiet(); },
                      [this, activation, spoken]
                      {
                          const Lines texts = TakeUtterances();
                          ASSERT_FALSE(texts.empty());
                          if (texts.back() != activation + spoken)
                          {
                              EXPECT_EQ(texts.back(), spoken);
                          }
                          ShownDialog()->Raise();
                      });
        m_script.Then([this] { return ShownDialog() && ShownDialog()->IsActive(); },
                      [this, text]
                      {
                          VoTextCtrl* field = ShownDialog()->GetTextCtrl();
                          field->SetFocus();
                          m_sim.Char(WXK_END);
                          for (size_t i = field->GetValue().size(); i > 0; --i)
                              m_sim.Char(WXK_BACK);
                          m_sim.Text(text);
                          m_sim.Char(WXK_RETURN);
                      });
        // Back in the frame, which must be active again for the next keys.
        m_script.Then([this] { return ShownDialog() == nullptr; }, [this] { m_frame->Raise(); });
        m_script.Then([this] { return m_frame->IsActive(); }, [] {});
    }
    VoTextInputDialog* ShownDialog()
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsKindOf(wxCLASSINFO(VoTextInputDialog)) && w->IsShown())
                return static_cast<VoTextInputDialog*>(w);
        return nullptr;
    }
    void Run()
    {
        m_script.Start(20);
        EXPECT_TRUE(vo::test::PumpUntil([this] { return m_script.Done(); }, 30000))
            << m_script.Left() << " steps never ran";
        m_script.Stop();
        EXPECT_EQ(Depth(), 0);
    }

    AppStateGuard m_savedState;
    VoSampleApp& app = wxGetApp();
    vo::test::FakeEngine m_engine;
    wxUIActionSimulator m_sim;
    SampleMainFrame* m_frame = nullptr;
    KeyScript m_script;
    size_t m_seen = 0;
    size_t m_lastRuns = 0;
    wxStopWatch m_quietSince;
};

TEST_F(MenuItemsKeysTest, ModalChoiceWalkAnnouncesTheChoiceAndTheAlertAndComesBack)
{
    StartInItemTests();
    Press(WXK_RETURN, "\nMenu Choice;\n There are 4 items: \n"
                      " Item 1, This is the first choice (selected).\n"
                      " Item 2, Another choice.\n"
                      " Item 3, And a third choice.\n"
                      " Item 4, Cancel.\n");
    Do(
        [this]
        {
            EXPECT_EQ(Depth(), 1);
            EXPECT_EQ(m_frame->GetContainerCtrl()->GetTitleCtrl()->GetValue(), "Choice");
        });
    Press(WXK_DOWN, "\nSelecting 2, Another choice.\n");
    // The choice is said as it ends its menu, before the alert comes up.
    Press(WXK_RETURN, Lines{"\nActivating 2, Another choice.\n",
                            "\nMenu Result;\n There is 1 item: \n Item 1, We found TWO (selected).\n"});
    Do(
        [this]
        {
            EXPECT_EQ(Depth(), 1) << "the choice menu has ended, the alert runs";
            TakeUtterances();
            m_sim.Char('h', wxMOD_CONTROL);
        });
    // Going home does nothing while a modal menu is up, and neither does
    // closing the frame, which says why.
    m_script.Then([this] { return Quiet(); },
                  [this]
                  {
                      EXPECT_TRUE(TakeUtterances().empty()) << "Ctrl+H said something";
                      EXPECT_EQ(Title(), "Result");
                      EXPECT_EQ(Depth(), 1);
                      wxTEST_DIALOG(m_frame->Close(), wxExpectDismissableModal<VoMessageDialog>(wxID_OK));
                      EXPECT_TRUE(m_frame->IsShown());
                      EXPECT_EQ(Title(), "Result");
                  });
    Press(WXK_RETURN,
          Lines{"\nActivating 1, We found TWO.\n",
                "\nBack to menu Menu item tests;\n The selection is 1, Test modal choice menu.\n"});
    Run();
    EXPECT_EQ(Current(), ItemTests());
    EXPECT_EQ(ItemTests()->GetSelection(), 0);
    EXPECT_EQ(m_frame->GetContainerCtrl()->GetTitleCtrl()->GetValue(), "Menu item tests");
}

TEST_F(MenuItemsKeysTest, EscapeCancelsAModalMenuAtItsTop)
{
    StartInItemTests();
    Press(WXK_DOWN, "\nSelecting 2, choice, Test the choice menu item: This is the first choice.\n");
    Press(WXK_RETURN, "\nMenu Choice;\n There are 4 items: \n"
                      " Item 1, This is the first choice (selected).\n"
                      " Item 2, Another choice.\n"
                      " Item 3, And a third choice.\n"
                      " Item 4, Cancel.\n");
    Press(WXK_DOWN, "\nSelecting 2, Another choice.\n");
    Press(WXK_ESCAPE, "\nBack to menu Menu item tests;\n"
                      " The selection is 2, choice, Test the choice menu item: This is the first choice.\n");
    Run();
    EXPECT_EQ(app.m_stringValue, "Another choice.") << "unchanged";
    EXPECT_EQ(Current(), ItemTests());
}

TEST_F(MenuItemsKeysTest, ChoiceItemTakesThePickedValue)
{
    StartInItemTests();
    Press(WXK_DOWN, "\nSelecting 2, choice, Test the choice menu item: This is the first choice.\n");
    Press(WXK_RETURN, "\nMenu Choice;\n There are 4 items: \n"
                      " Item 1, This is the first choice (selected).\n"
                      " Item 2, Another choice.\n"
                      " Item 3, And a third choice.\n"
                      " Item 4, Cancel.\n");
    Press(WXK_DOWN, "\nSelecting 2, Another choice.\n");
    Press(WXK_RETURN, Lines{"\nActivating 2, Another choice.\n",
                            "\nBack to menu Menu item tests;\n"
                            " The selection is 2, choice, Test the choice menu item: Another choice.\n"});
    Run();
    EXPECT_EQ(app.m_stringValue, "Another choice");
    EXPECT_EQ(m_frame->GetContainerCtrl()->GetMenuListCtrl()->GetItemText(1),
              "Test the choice menu item: Another choice");
}

TEST_F(MenuItemsKeysTest, TextItemOpensAVoicedDialogAndTakesTheConfirmedText)
{
    vo::test::AllowRealModalDialogs realDialogs(wxCLASSINFO(VoTextInputDialog));
    StartInItemTests();
    Press(WXK_DOWN, "\nSelecting 2, choice, Test the choice menu item: This is the first choice.\n");
    Press(WXK_DOWN, "\nSelecting 3, folder selector, Test the folder menu item: none.\n");
    Press(WXK_DOWN, "\nSelecting 4, file selector, Test the file menu item: none.\n");
    Press(WXK_DOWN, "\nSelecting 5, text, Test the text menu item: Another choice.\n");
    Do([this] { m_sim.Char(WXK_RETURN); });
    // The activation, then the prompt, then the value with ".\n".
    AnswerDialog("\nActivating 5, text, Test the text menu item: Another choice.\n",
                 "\nThis is just a test. Please enter a string.\nAnother choice..\n", "Fresh words");
    Do([] {});
    Run();
    EXPECT_EQ(app.m_stringValue, "Fresh words");
    EXPECT_EQ(m_frame->GetContainerCtrl()->GetMenuListCtrl()->GetItemText(4),
              "Test the text menu item: Fresh words");
    EXPECT_EQ(Current(), ItemTests());
}

TEST_F(MenuItemsKeysTest, ToggleIsSpokenOnceWithItsNewState)
{
    StartInItemTests();
    for (int i = 0; i < 5; ++i)
        Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 7, toggle, Test the toggle menu item (is on).\n");
    Press(WXK_RETURN, "\nActivating 7, toggle, Test the toggle menu item (is off).\n");
    Run();
    EXPECT_FALSE(app.m_toggleValue);
    EXPECT_EQ(m_frame->GetContainerCtrl()->GetMenuListCtrl()->GetItemText(6),
              "Test the toggle menu item (is off)");
}

TEST_F(MenuItemsKeysTest, RangeSubmenuFollowsTheValueAndRefusesNumbersOutsideTheRange)
{
    vo::test::AllowRealModalDialogs realDialogs(wxCLASSINFO(VoTextInputDialog));
    app.m_rangeValue = 50;
    StartInItemTests();
    for (int i = 0; i < 6; ++i)
        Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 8, range, Test the range menu item (is 50).\n");
    Press(WXK_RETURN, "\nMenu Range;\n There are 4 items: \n"
                      " Item 1, Decrease (50) (selected).\n"
                      " Item 2, Increase (50).\n"
                      " Item 3, Enter number (50).\n"
                      " Item 4, Go Up.\n");
    Press(WXK_DOWN, "\nSelecting 2, Increase (50).\n");
    Press(WXK_RETURN, "\nActivating 2, Increase (50).\n");
    Press(WXK_UP, "\nSelecting 1, Decrease (50).\n");
    Press(WXK_RETURN, "\nActivating 1, Decrease (49).\n");
    Press(WXK_DOWN, "\nSelecting 2, Increase (49).\n");
    Press(WXK_DOWN, "\nSelecting 3, Enter number (49).\n");
    Do([this] { m_sim.Char(WXK_RETURN); });
    AnswerDialog("\nActivating 3, Enter number (49).\n", "\nPlease enter a value between 1 and 50.\n49.\n",
                 "51");
    m_script.Then([this] { return Title() == "Incorrect range value" && Quiet(); },
                  [this]
                  {
                      // The dialog's voiced text field may still say itself as
                      // the dialog goes.
                      std::vector<std::string> said = TakeUtterances();
                      if (!said.empty() && said.front() == "\ntext. Please enter a value between 1 and 50.\n 49.\n")
                          said.erase(said.begin());
                      EXPECT_EQ(said, std::vector<std::string>{"\nMenu Incorrect range value;\n There is 1 item: \n"
                                                               " Item 1, Incorrect range value (selected).\n"});
                      EXPECT_EQ(Current()->GetDescription(),
                                "Sorry, 51 was not within 1 and 50. Select this item to continue.");
                      EXPECT_EQ(Depth(), 1);
                  });
    Press(WXK_RETURN, Lines{"\nActivating 1, Incorrect range value.\n",
                            "\nBack to menu Range;\n The selection is 3, Enter number (49).\n"});
    Run();
    EXPECT_EQ(app.m_rangeValue, 49);
    EXPECT_EQ(Title(), "Range");
}

} // namespace

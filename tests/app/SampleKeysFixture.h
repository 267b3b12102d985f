// SPDX-License-Identifier: GPL-3.0-or-later
// The sample program driven by real key presses from a script: modal menus
// and dialogs run nested event loops inside the test's own pumping, so a
// timer sends the keys step by step inside whichever loop is running, and
// each step checks the exact text the speech engine (the fake engine
// standing in for espeak) was started with.
#pragma once

#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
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
#include "SampleSpeechSetup.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vo::test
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

class SampleKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vo::test::UseFixtureEngine(app.GetViewManager().GetSpeech()));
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
        m_frame = VoSampleApp::GetMainFrame();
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

    // Speech has started and nothing new came for a while. An engine run
    // still starting has not left its record yet (a slow start, as in the
    // sanitizer build, outlasts the quiet time), so a speaking channel is
    // never quiet.
    bool Quiet()
    {
        const size_t runs = m_engine.RunCount();
        if (runs != m_lastRuns || Speaking())
        {
            m_lastRuns = runs;
            m_quietSince.Start();
            return false;
        }
        return m_quietSince.Time() > 200;
    }
    bool Speaking()
    {
        VoSpeech& speech = app.GetViewManager().GetSpeech();
        return speech.GetTextToSpeech(0, false).IsSpeaking() || speech.GetTextToSpeech(1, false).IsSpeaking();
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
                              ASSERT_LE(texts.size(), expected.size())
                                  << "after key " << keyCode << ": " << ::testing::PrintToString(texts);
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
    // As Press, for a key whose last utterance must begin with prefix (a
    // listing whose tail depends on the machine, such as its volumes).
    void PressStartingWith(int keyCode, const std::string& prefix)
    {
        m_script.Then([this] { return Quiet(); },
                      [this, keyCode]
                      {
                          TakeUtterances();
                          m_sim.Char(keyCode);
                      });
        m_script.Then([this] { return m_engine.RunCount() > m_seen && Quiet(); },
                      [this, prefix, keyCode]
                      {
                          const std::vector<std::string> texts = TakeUtterances();
                          ASSERT_FALSE(texts.empty());
                          EXPECT_EQ(texts.back().substr(0, prefix.size()), prefix) << "after key " << keyCode;
                      });
    }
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
    // As AnswerDialog, but types over what the field opened with and closes
    // with closeKey (Return or Escape), as a user would.
    void TypeOverDialog(const std::string& spoken, const char* text, int closeKey)
    {
        m_script.Then([this] { return ShownDialog() != nullptr && m_engine.RunCount() > m_seen && Quiet(); },
                      [this, spoken]
                      {
                          const Lines texts = TakeUtterances();
                          ASSERT_FALSE(texts.empty());
                          EXPECT_TRUE(wxString(texts.back()).EndsWith(spoken)) << texts.back();
                          ShownDialog()->Raise();
                      });
        m_script.Then([this] { return ShownDialog() && ShownDialog()->IsActive(); },
                      [this, text, closeKey]
                      {
                          m_sim.Text(text);
                          m_sim.Char(closeKey);
                      });
        m_script.Then([this] { return ShownDialog() == nullptr; }, [this] { m_frame->Raise(); });
        m_script.Then([this] { return m_frame->IsActive(); }, [] {});
    }
    // A step that waits for speech and checks the last utterance.
    void Hear(const std::string& expected)
    {
        m_script.Then([this] { return m_engine.RunCount() > m_seen && Quiet(); },
                      [this, expected]
                      {
                          const Lines texts = TakeUtterances();
                          ASSERT_FALSE(texts.empty());
                          EXPECT_EQ(texts.back(), expected);
                      });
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

} // namespace vo::test

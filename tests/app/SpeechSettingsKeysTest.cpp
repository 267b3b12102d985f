// SPDX-License-Identifier: GPL-3.0-or-later
// The sample's "Speech Settings" walked with real key presses, speaking
// through the eSpeak handler into the fake engine: the speed raised on the
// main voice is heard in the very utterance that announces it and in every
// move after it, the verbosity lowered to 1 silences the next moves, and
// choosing an engine is announced.
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"

#include "AppStateGuard.h"
#include "SampleKeysFixture.h"
#include "SampleSpeechSetup.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

namespace
{

std::string Option(const vo::test::FakeEngineRun& run, const std::string& option)
{
    for (size_t i = 0; i + 1 < run.args.size(); ++i)
        if (run.args[i] == option)
            return run.args[i + 1];
    return std::string();
}

class SpeechSettingsKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VoSpeech& speech = Speech();
        ASSERT_TRUE(vo::test::UseFixtureEngine(speech));
        for (int channel : {0, 1})
        {
            // The eSpeak program, whichever engine the platform starts with.
            wxTTSSpeechSettings& settings = speech.GetSpeechSettings(channel, false);
            m_engineBefore[channel] = settings.m_engine;
            settings.m_engine = "eSpeak";
            settings.m_speed = 50;
            ASSERT_TRUE(settings.Apply());
        }
    }
    void TearDown() override
    {
        if (m_frame && wxTopLevelWindows.Find(m_frame))
            m_frame->Close(true);
        EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.OnExit();
        Speech().GetPolicy().SetVerbosity(3);
        for (int channel : {0, 1})
        {
            wxTTSSpeechSettings& settings = Speech().GetSpeechSettings(channel, false);
            settings.m_engine = m_engineBefore[channel];
            settings.m_speed = 50;
            settings.m_volume = 50;
            settings.Apply();
        }
    }

    VoSpeech& Speech() { return app.GetViewManager().GetSpeech(); }
    VoMenuController* Controller() { return app.GetViewManager().GetMenuController(); }
    wxString Title() { return Controller()->GetCurrentMenu()->GetLabel(); }

    void Start()
    {
        ASSERT_TRUE(app.OnInit());
        m_frame = VoSampleApp::GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(vo::test::RaiseAndWaitActive(m_frame));
        ASSERT_TRUE(m_engine.WaitForRuns(1));
    }

    // Presses a key and returns the engine run of the speech it caused.
    vo::test::FakeEngineRun Press(int keyCode, int modifiers = wxMOD_NONE)
    {
        vo::test::PumpUntil([this] { return !Speech().GetTextToSpeech(0, false).IsSpeaking(); });
        const size_t before = m_engine.RunCount();
        m_sim.Char(keyCode, modifiers);
        EXPECT_TRUE(m_engine.WaitForRuns(before + 1)) << "nothing said after key " << keyCode;
        // What one key press says is one utterance; let a late one show.
        vo::test::PumpFor(50);
        const auto runs = m_engine.Runs();
        return runs.empty() ? vo::test::FakeEngineRun() : runs.back();
    }
    void Down(int times)
    {
        for (int i = 0; i < times; ++i)
            Press(WXK_DOWN);
    }

    AppStateGuard m_savedState;
    VoSampleApp& app = wxGetApp();
    vo::test::FakeEngine m_engine;
    wxUIActionSimulator m_sim;
    SampleMainFrame* m_frame = nullptr;
    wxString m_engineBefore[2];
};

} // namespace

TEST_F(SpeechSettingsKeysTest, AFasterMainSpeedIsHeardAtOnce)
{
    Start();
    Down(2);
    EXPECT_EQ(Option(Press(WXK_RETURN), "-s"), "235");
    ASSERT_EQ(Title(), "Speech Settings");
    Down(3);
    Press(WXK_RETURN);
    ASSERT_EQ(Title(), "Main voice settings");
    Down(3);
    Press(WXK_RETURN);
    ASSERT_EQ(Title(), "Range");
    Press(WXK_DOWN); // Increase
    // The announcement of the new value is already at the new speed.
    const vo::test::FakeEngineRun activation = Press(WXK_RETURN);
    // 15.5 words per minute a percent above the middle of the scale.
    EXPECT_EQ(Option(activation, "-s"), "250");
    EXPECT_EQ(Speech().GetSpeechSettings(0, false).m_speed, 51);
    EXPECT_EQ(Option(Press(WXK_UP), "-s"), "250");
}

// The speech keys work from the home menu, without opening the settings:
// each change is said with its new value, in the voice it gives, and stops
// at the end of its range.
TEST_F(SpeechSettingsKeysTest, SpeechKeysChangeTheMainVoiceAndSayTheNewValue)
{
    Speech().GetSpeechSettings(0, false).m_volume = 95;
    ASSERT_TRUE(Speech().GetSpeechSettings(0, false).Apply());
    Start();
    const int ctrlAlt = wxMOD_CONTROL | wxMOD_ALT, ctrlShift = wxMOD_CONTROL | wxMOD_SHIFT,
              altShift = wxMOD_ALT | wxMOD_SHIFT;
    const struct
    {
        int key, modifiers;
        const char *text, *option, *value;
    } steps[] = {
        {WXK_PAGEUP, ctrlAlt, "Speed: 55%", "-s", "312"},
        {WXK_PAGEDOWN, ctrlAlt, "Speed: 50%", "-s", "235"},
        {WXK_PAGEDOWN, ctrlAlt, "Speed: 45%", "-s", "219"},
        {WXK_PAGEUP, ctrlShift, "Volume: 100%", "-a", "200"},
        {WXK_PAGEUP, ctrlShift, "Volume: 100%", "-a", "200"},
        {WXK_PAGEDOWN, ctrlShift, "Volume: 95%", "-a", "190"},
        {WXK_PAGEDOWN, altShift, "Verbosity: 2", "-s", "219"},
        {WXK_PAGEDOWN, altShift, "Verbosity: 1", "-s", "219"},
        {WXK_PAGEDOWN, altShift, "Verbosity: 1", "-s", "219"},
        {WXK_PAGEUP, altShift, "Verbosity: 2", "-s", "219"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.text);
        const vo::test::FakeEngineRun run = Press(step.key, step.modifiers);
        ASSERT_FALSE(run.args.empty());
        EXPECT_EQ(run.args.back(), "\n" + std::string(step.text));
        EXPECT_EQ(Option(run, step.option), step.value);
    }
    EXPECT_EQ(Speech().GetSpeechSettings(0, false).m_speed, 45) << "kept for saving";
    EXPECT_EQ(Speech().GetSpeechSettings(0, false).m_volume, 95);
    EXPECT_EQ(Speech().GetPolicy().GetVerbosity(), 2);
    EXPECT_EQ(Title(), "Main Menu") << "no menu was opened";
}

TEST_F(SpeechSettingsKeysTest, VerbosityOneSilencesTheNextMoves)
{
    Start();
    Down(2);
    Press(WXK_RETURN);
    Down(2);
    Press(WXK_RETURN); // the verbosity's range menu, on Decrease
    ASSERT_EQ(Title(), "Range");
    Press(WXK_RETURN);      // 2
    m_sim.Char(WXK_RETURN); // 1, which may already say nothing
    ASSERT_TRUE(vo::test::PumpUntil([this] { return Speech().GetPolicy().GetVerbosity() == 1; }));
    vo::test::PumpUntil([this] { return !Speech().GetTextToSpeech(0, false).IsSpeaking(); });
    const size_t before = m_engine.RunCount();
    m_sim.Char(WXK_DOWN);
    vo::test::PumpFor(300);
    EXPECT_EQ(m_engine.RunCount(), before) << "a move is not announced at verbosity 1";
}

// The engine's announcement is queued inside the modal choice menu, whose
// return to the channel menu purges the queue: it must still be heard, before
// the menu's own words.
using SpeechEngineKeysTest = vo::test::SampleKeysTest;

TEST_F(SpeechEngineKeysTest, ChoosingAnEngineIsHeardBeforeTheChannelMenuComesBack)
{
    StartInItemTests();
    Press(WXK_ESCAPE);
    Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 3, Speech Settings.\n");
    Press(WXK_RETURN);
    for (int i = 0; i < 3; ++i)
        Press(WXK_DOWN);
    Press(WXK_RETURN);
    Press(WXK_RETURN,
          "\nMenu Choice;\n There are 5 items: \n Item 1, eSpeak (selected).\n Item 2, Cepstral.\n"
          " Item 3, espeak-ng (built in).\n Item 4, Speech Dispatcher.\n Item 5, Cancel.\n");
    // Each utterance lasts 400 ms from here: the choice is heard to its end
    // before the engine is set and says so.
    m_script.Then([] { return true; }, [this] { m_engine.SetSleepMs(400); });
    Press(WXK_RETURN, vo::test::Lines{"\nActivating 1, eSpeak.\n",
                                      "\nSelected speech engine eSpeak\nBack to menu Main voice settings;\n"
                                      " The selection is 1, choice, Speech engine: eSpeak.\n"});
    Run();
    EXPECT_EQ(Title(), "Main voice settings");
    EXPECT_EQ(app.GetViewManager().GetSpeech().GetTextToSpeech(0, false).GetEngine(), "eSpeak");
    const std::vector<vo::test::FakeEngineRun> runs = m_engine.Runs();
    ASSERT_GE(runs.size(), 2u);
    const vo::test::FakeEngineRun& activating = runs[runs.size() - 2];
    ASSERT_EQ(activating.args.back(), "\nActivating 1, eSpeak.\n");
    EXPECT_GE(runs.back().startNs - activating.startNs, 400'000'000LL) << "the choice was cut off";
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoView.h"
#include "menu/VoViewManager.h"

#include "menu/ViewTestFixtures.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "menu/VoPagerCtrl.h"
#include "tts/wxTTSHandler.h"

#include <memory>

namespace
{

using vo::test::RecordedSpeech;
using vo::test::RecordingSpeechHandler;
using vo::test::ScriptedView;

// Checks how a view turns a channel number into speech and what it reports about speech in
// progress. Channel resolution needs no more than the view, while speaking goes through the
// VoViewManager set on it and that manager's speech object. ViewSpeechTest puts a recording
// handler in that path, so events are captured before an engine sees them. ViewEngineTest runs a
// slow fake program instead, so that state can be read in mid-speech. Both fixtures attach the
// manager to the view in SetUp, before a test body speaks.
TEST(ViewChannelTest, ResolveChannelMapsDefaultAndUnknownValues)
{
    const struct
    {
        // Asking for -1 gives the view's own channel, 0 and 1 give themselves, and the other
        // numbers tried fall back to 0. The fallback ignores the view's own channel: own 1 asked 7
        // gives 0, while own 1 asked -1 gives 1.
        int own;
        int asked;
        int expected;
    } cases[] = {
        {0, -1, 0}, {1, -1, 1}, {0, 0, 0}, {1, 0, 0},  {0, 1, 1},
        {1, 1, 1},  {0, 7, 0},  {1, 7, 0}, {1, -2, 0}, {0, -9, 0},
    };
    for (const auto& c : cases)
    {
        ScriptedView view;
        view.SetChannel(c.own);
        EXPECT_EQ(view.ResolveChannel(c.asked), c.expected) << "own " << c.own << " asked " << c.asked;
    }
}

TEST(ViewChannelTest, WithoutAViewManagerNothingIsSpokenOrStopped)
{
    // No manager is set, so the speech pointer is null and the calls below must report false
    // instead of reaching through it.
    ScriptedView view;
    EXPECT_EQ(view.GetSpeech(), nullptr);
    EXPECT_FALSE(view.Say("x", 0, 1));
    EXPECT_FALSE(view.SayOnChannel(1, "x", 0, 1));
    EXPECT_FALSE(view.StopSpeech(VoCHANNEL_ALL));
    EXPECT_FALSE(view.PauseOrResumeSpeech(0));
    EXPECT_FALSE(view.SkipForward(0));
    EXPECT_FALSE(view.SkipBack(0));
    EXPECT_FALSE(view.IsSpeaking(0));
    EXPECT_FALSE(view.IsSpeakingOrPaused(0));
    EXPECT_FALSE(view.CanPause(0));
    EXPECT_FALSE(view.IsPaused(0));
    EXPECT_FALSE(view.ShowWindow(nullptr));
}

class ViewSpeechTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<VoViewManager>();
        m_manager->GetSpeech().PushSpeechEventHandler(new RecordingSpeechHandler(&m_spoken));
        m_view.SetViewManager(m_manager.get());
    }

    std::unique_ptr<VoViewManager> m_manager;
    ScriptedView m_view;
    std::vector<RecordedSpeech> m_spoken;
};

// What reaches the speech object: a "TEXT" event with the text, verbosity
// and flags, marked for the content channel when the channel resolves to 1.
TEST_F(ViewSpeechTest, SayQueuesATextEventOnTheResolvedChannel)
{
    // The content mark can come from either side: own 0 asked 1 gets it from the request, own 1
    // asked 0 from the view. Own 0 asked 7 resolves to 0 and goes out with VoSPEECH_KEEP alone.
    const struct
    {
        int own;
        int asked; // -100: Say, else SayOnChannel(asked)
        int expectedFlags;
    } cases[] = {
        {0, -100, VoSPEECH_KEEP},
        {1, -100, VoSPEECH_KEEP | VoSPEECH_CONTENT},
        {0, 1, VoSPEECH_KEEP | VoSPEECH_CONTENT},
        {0, -1, VoSPEECH_KEEP},
        {1, -1, VoSPEECH_KEEP | VoSPEECH_CONTENT},
        {1, 0, VoSPEECH_KEEP | VoSPEECH_CONTENT}, // the view's own channel still marks it
        {0, 7, VoSPEECH_KEEP},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "own " << c.own << " asked " << c.asked);
        // The cases share one record, so it is emptied first for the size check below to count
        // this case alone.
        m_spoken.clear();
        m_view.SetChannel(c.own);
        const bool said = c.asked == -100 ? m_view.Say("Some text.", VoSPEECH_KEEP, 2)
                                          : m_view.SayOnChannel(c.asked, "Some text.", VoSPEECH_KEEP, 2);
        EXPECT_TRUE(said);
        // The record is read only after Flush, so that an event still queued by Say has reached
        // the handler by then.
        m_manager->GetSpeech().Flush();
        ASSERT_EQ(m_spoken.size(), 1u);
        EXPECT_EQ(m_spoken[0].name, "TEXT");
        EXPECT_EQ(m_spoken[0].text, "Some text.");
        EXPECT_EQ(m_spoken[0].flags, c.expectedFlags);
        EXPECT_EQ(m_spoken[0].verbosity, 2);
    }
}

// Speech state through a view and through the view manager, with the fake
// engine standing in for espeak and sleeping so that speech lasts.
class ViewEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<VoViewManager>();
        for (int channel : {0, 1})
        {
            wxTextToSpeech& tts = m_manager->GetSpeech().GetTextToSpeech(channel, false);
            wxTTSHandler* espeak = tts.FindHandler("eSpeak");
            ASSERT_NE(espeak, nullptr);
            // The handler is pointed at the fake program before the engine is selected, and on
            // both channels, so neither starts a real synthesiser.
            espeak->SetProgramLocation(vo::test::FakeEngine::Path());
            ASSERT_TRUE(tts.SetEngine("eSpeak"));
        }
        m_view.SetViewManager(m_manager.get());
        // Each run lasts about three seconds, which leaves room for the checks made while speech
        // is still going on.
        m_engine.SetSleepMs(3000);
    }
    void TearDown() override { m_manager.reset(); }

    wxTextToSpeech& Main() { return m_manager->GetSpeech().GetTextToSpeech(0, false); }

    vo::test::FakeEngine m_engine;
    std::unique_ptr<VoViewManager> m_manager;
    ScriptedView m_view;
};

TEST_F(ViewEngineTest, StateFollowsTheEngineAndStopAllEndsIt)
{
    EXPECT_FALSE(m_view.IsSpeaking(0));
    EXPECT_FALSE(m_manager->IsSpeaking());
    ASSERT_TRUE(Main().Speak("Long text", wxTTS_SPEAK_ASYNC));
    // Speak returns at once in asynchronous mode, so the state is checked only after the fake
    // program is known to have started.
    ASSERT_TRUE(m_engine.WaitForRuns(1));
    EXPECT_TRUE(m_view.IsSpeaking(0));
    EXPECT_TRUE(m_view.IsSpeakingOrPaused(-1));
    EXPECT_EQ(m_view.CanPause(0), Main().CanPause());
    EXPECT_TRUE(m_manager->IsSpeaking());

    EXPECT_TRUE(m_view.StopSpeech(VoCHANNEL_ALL));
    // The end of speech is waited for, since stopping the program and noticing that it has ended
    // are separate steps.
    EXPECT_TRUE(vo::test::PumpUntil([&] { return !Main().IsSpeaking(); }));
    EXPECT_FALSE(m_view.IsSpeaking(0));
    EXPECT_FALSE(m_manager->IsSpeaking());
}

TEST_F(ViewEngineTest, ViewManagerStopsTheMainChannel)
{
    ASSERT_TRUE(Main().Speak("Long text", wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(m_engine.WaitForRuns(1));
    ASSERT_TRUE(m_manager->IsSpeaking());
    EXPECT_TRUE(m_manager->StopSpeaking());
    EXPECT_TRUE(vo::test::PumpUntil([&] { return !m_manager->IsSpeaking(); }));
}

// The stop key ends a long listing whole: the pieces still to come are not
// spoken once the one being heard is cut.
TEST_F(ViewEngineTest, ViewManagerStopEndsTheRestOfAListing)
{
    VoSpeech& speech = m_manager->GetSpeech();
    int asked = 0;
    // The continuation has text to give every time it is asked, so a listing that was not
    // cancelled would carry on instead of running dry.
    speech.ContinueWith(VoCHANNEL_MAIN,
                        [&]
                        {
                            ++asked;
                            return wxString("Next piece");
                        });
    ASSERT_TRUE(speech.DoSay("First piece", VoCHANNEL_MAIN));
    ASSERT_TRUE(m_engine.WaitForRuns(1));
    // Long enough for the first piece to be taken as heard.
    vo::test::PumpFor(100);
    ASSERT_TRUE(m_manager->IsSpeaking());
    EXPECT_TRUE(m_manager->StopSpeaking());
    EXPECT_TRUE(vo::test::PumpUntil([&] { return !m_manager->IsSpeaking(); }));
    // The continuation is polled every 20 ms.
    vo::test::PumpFor(300);
    // At one poll every 20 ms, the 300 ms above allow about 15 chances to fetch another piece.
    // Zero calls and a single engine run show that the continuation itself was dropped.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(m_engine.RunCount(), 1u);
}

} // namespace

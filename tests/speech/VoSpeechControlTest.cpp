// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping, pausing and resuming speech on the two channels.
#include "SpeechFixtures.h"

#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"
#include "tts/wxTTSEspeakHandler.h"

#include <gtest/gtest.h>

#include <set>

using namespace vo::test;

namespace
{

// Checks which of the two speech channels a stop or a pause reaches. Most cases put the recording
// handlers of channel 0 (main) and channel 1 (content) into a known state, make one call on the
// speech object and read the states back, so no engine is needed. The last two tests start fixture
// engine processes instead, to see the same rules, and the clean-up on destruction, act on running
// programs.
enum State
{
    Idle,
    Speaking,
    Paused
};

void SetState(RecordingHandler& r, State s)
{
    // A paused handler still counts as speaking, so Paused sets both flags and only Idle clears
    // m_speaking.
    r.m_speaking = s != Idle;
    r.m_paused = s == Paused;
}

State StateOf(const RecordingHandler& r)
{
    // m_paused has to be looked at first: a paused recorder has m_speaking set as well and would
    // otherwise be read as Speaking.
    return r.m_paused ? Paused : (r.m_speaking ? Speaking : Idle);
}

} // namespace

// One call silences one channel at most. Content is reached only when main is idle: from
// Speaking/Speaking the first call leaves content speaking, and a second call would be needed to
// stop it.
TEST(SpeechControl, StopSpeechStopsTheMainChannelFirst)
{
    struct
    {
        State main, content;
        bool multipleVoices;
        State mainAfter, contentAfter;
    } const cases[] = {
        {Speaking, Speaking, true, Idle, Speaking},
        {Paused, Speaking, true, Idle, Speaking},
        {Idle, Speaking, true, Idle, Idle},
        {Idle, Paused, true, Idle, Idle},
        {Idle, Idle, true, Idle, Idle},
        // Without multiple voices the content channel is the main one.
        {Idle, Speaking, false, Idle, Speaking},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "main " << c.main << ", content " << c.content << ", voices " << c.multipleVoices);
        RecordedSpeech rec;
        rec.Speech().GetPolicy().EnableMultipleVoices(c.multipleVoices);
        SetState(rec.Recorder(0), c.main);
        SetState(rec.Recorder(1), c.content);
        // True is expected in each row, even when both channels are idle and there is nothing to
        // stop.
        EXPECT_TRUE(rec.Speech().StopSpeech());
        EXPECT_EQ(StateOf(rec.Recorder(0)), c.mainAfter);
        EXPECT_EQ(StateOf(rec.Recorder(1)), c.contentAfter);
    }
}

TEST(SpeechControl, StopChannelStopsOnlyThatChannel)
{
    RecordedSpeech rec;
    SetState(rec.Recorder(0), Speaking);
    SetState(rec.Recorder(1), Paused);
    EXPECT_TRUE(rec.Speech().StopChannel(VoCHANNEL_CONTENT));
    EXPECT_EQ(StateOf(rec.Recorder(1)), Idle);
    EXPECT_EQ(StateOf(rec.Recorder(0)), Speaking);
    // An idle channel is left alone.
    EXPECT_TRUE(rec.Speech().StopChannel(VoCHANNEL_CONTENT));
    // The second call above also returns true, but the count stays at 1, so the handler was not
    // asked to stop again.
    EXPECT_EQ(rec.Recorder(1).m_stops, 1);
}

// The call toggles the first channel that is not idle, with main before content. A paused main is
// therefore resumed even while content speaks, and only two idle channels give false.
TEST(SpeechControl, PauseOrResumeTakesTheMainChannelFirst)
{
    struct
    {
        State main, content;
        bool expected;
        State mainAfter, contentAfter;
    } const cases[] = {
        {Paused, Speaking, true, Speaking, Speaking},
        {Speaking, Speaking, true, Paused, Speaking},
        {Idle, Speaking, true, Idle, Paused},
        {Idle, Paused, true, Idle, Speaking},
        {Idle, Idle, false, Idle, Idle},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "main " << c.main << ", content " << c.content);
        RecordedSpeech rec;
        SetState(rec.Recorder(0), c.main);
        SetState(rec.Recorder(1), c.content);
        EXPECT_EQ(rec.Speech().PauseOrResume(), c.expected);
        EXPECT_EQ(StateOf(rec.Recorder(0)), c.mainAfter);
        EXPECT_EQ(StateOf(rec.Recorder(1)), c.contentAfter);
    }

    // The engine's answer is passed on.
    RecordedSpeech rec;
    SetState(rec.Recorder(0), Speaking);
    // The handler now refuses to pause, so false here means a refusal and not, as in the table,
    // that nothing was speaking.
    rec.Recorder(0).m_pauseResult = false;
    EXPECT_FALSE(rec.Speech().PauseOrResume());
}

TEST(SpeechControl, PauseOrResumeChannel)
{
    RecordedSpeech rec;
    // Both channels start idle, so there is nothing to toggle and the answer is false.
    EXPECT_FALSE(rec.Speech().PauseOrResumeChannel(VoCHANNEL_CONTENT));
    SetState(rec.Recorder(1), Speaking);
    EXPECT_TRUE(rec.Speech().PauseOrResumeChannel(VoCHANNEL_CONTENT));
    EXPECT_EQ(StateOf(rec.Recorder(1)), Paused);
    rec.Recorder(1).m_resumeResult = false;
    EXPECT_FALSE(rec.Speech().PauseOrResumeChannel(VoCHANNEL_CONTENT));
    // The resume was really attempted: false came from the handler's answer, not from skipping the
    // call.
    EXPECT_EQ(rec.Recorder(1).m_resumes, 1);
    EXPECT_EQ(rec.Recorder(0).m_pauses + rec.Recorder(0).m_resumes, 0);
}

// Both channels speak through the fixture engine, which keeps running for a
// while, so both are really speaking at once.
TEST(SpeechControl, StopSpeechWithTwoRunningEngines)
{
    FakeEngine engine;
    // Ten seconds keeps both processes alive through all the checks below.
    engine.SetSleepMs(10000);
    VoSpeech speech;
    speech.GetPolicy().EnableSpeech(true);
    for (int c = 0; c < 2; ++c)
    {
        wxTextToSpeech& tts = speech.GetTextToSpeech(c, false);
        ASSERT_TRUE(tts.SetEngine(wxT("eSpeak")));
        tts.SetProgramLocation(FakeEngine::Path());
    }
    // With a single voice both texts would go to the main channel, and two engines would not run
    // side by side.
    ASSERT_TRUE(speech.GetPolicy().IsMultipleVoicesEnabled());
    speech.Say(wxT("main words"));
    speech.Say(wxT("content words"), VoSPEECH_CONTENT);
    speech.Flush();
    ASSERT_TRUE(engine.WaitForRuns(2));

    // Read only after WaitForRuns has seen both starts; the size is checked before the entries are
    // indexed.
    const auto runs = engine.Runs();
    ASSERT_EQ(runs.size(), 2u);
    // The two start at almost the same moment, in either order.
    std::multiset<std::string> texts{runs[0].args.back(), runs[1].args.back()};
    EXPECT_EQ(texts, (std::multiset<std::string>{"\nmain words", "\ncontent words"}));

    wxTextToSpeech& main = speech.GetTextToSpeech(VoCHANNEL_MAIN);
    wxTextToSpeech& content = speech.GetTextToSpeech(VoCHANNEL_CONTENT);
    EXPECT_TRUE(main.IsSpeaking());
    EXPECT_TRUE(content.IsSpeaking());
    // The command-line engine cannot pause: the refusal is passed on.
    EXPECT_FALSE(speech.PauseOrResume());

    // The first stop ends main only; the second finds main idle and moves on to content.
    EXPECT_TRUE(speech.StopSpeech());
    EXPECT_FALSE(main.IsSpeaking());
    EXPECT_TRUE(content.IsSpeaking());
    EXPECT_TRUE(speech.StopSpeech());
    EXPECT_FALSE(content.IsSpeaking());
    // False again, but now because both channels are idle.
    EXPECT_FALSE(speech.PauseOrResume());
}

// Destroying the speech object stops what its channels are saying.
TEST(SpeechControl, DestructionStopsBothChannels)
{
    FakeEngine engine;
    engine.SetSleepMs(10000);
    // Declared outside the block so that the process ids outlive the speech object.
    long pids[2] = {0, 0};
    {
        VoSpeech speech;
        speech.GetPolicy().EnableSpeech(true);
        for (int c = 0; c < 2; ++c)
            speech.GetTextToSpeech(c, false).SetProgramLocation(FakeEngine::Path());
        speech.Say(wxT("main"), VoSPEECH_NOW);
        speech.Say(wxT("content"), VoSPEECH_CONTENT | VoSPEECH_NOW);
        // Both processes must have started before their ids are read.
        ASSERT_TRUE(engine.WaitForRuns(2));
        for (int c = 0; c < 2; ++c)
        {
            auto* handler = wxDynamicCast(speech.GetTextToSpeech(c, false).GetCurrentHandler(),
                                          wxTTSExternalCommandHandler);
            ASSERT_TRUE(handler);
            pids[c] = handler->GetProcessId();
            ASSERT_GT(pids[c], 0);
        }
    }
    // Process exit is not immediate, so each id is polled while events are pumped.
    for (long pid : pids)
        EXPECT_TRUE(PumpUntil([pid] { return !wxProcess::Exists(int(pid)); }, 10000)) << pid;
}

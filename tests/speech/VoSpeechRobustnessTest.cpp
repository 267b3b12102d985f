// SPDX-License-Identifier: GPL-3.0-or-later
// The speech front end in the cases that once lost speech or memory: a
// handler that leaves the chain while it handles an event, a text longer
// than one program argument may be, settings out of range, and a machine
// without an eSpeak program.
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEventHandler.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSTransformer.h"

#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"
#include "tts/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>

#include <string>

using namespace vo::test;
using namespace vo::test::engine;

namespace
{

// Notes its own end, so that a test can tell when it was deleted.
class ProbeHandler : public VoSpeechEventHandler
{
public:
    ProbeHandler(bool& alive, bool result) : m_alive(alive), m_result(result) { m_alive = true; }
    ~ProbeHandler() override { m_alive = false; }

    int m_calls = 0;

protected:
    bool& m_alive;
    bool m_result;
};

// Leaves the chain while it handles the first event it sees.
class SelfPoppingHandler : public ProbeHandler
{
public:
    using ProbeHandler::ProbeHandler;
    bool HandleSpeechEvent(VoSpeech& speech, VoSpeechEvent&) override
    {
        speech.PopSpeechEventHandler();
        ++m_calls; // after the pop: this object must still exist
        return m_result;
    }
};

// Below it: records whether the popped handler still existed when the
// dispatch went on to this one.
class BelowHandler : public ProbeHandler
{
public:
    BelowHandler(bool& alive, const bool& above) : ProbeHandler(alive, true), m_above(above) {}
    bool HandleSpeechEvent(VoSpeech&, VoSpeechEvent&) override
    {
        if (m_calls++ == 0)
            m_aboveAliveWhenFirstReached = m_above;
        return true;
    }
    const bool& m_above;
    bool m_aboveAliveWhenFirstReached = false;
};

void PointEspeakAt(VoSpeech& speech, const wxString& program)
{
    for (int c = 0; c < 2; ++c)
        speech.GetTextToSpeech(c, false).FindHandler("eSpeak")->SetProgramLocation(program);
}

} // namespace

// A handler that pops itself during a flush is deleted only once the
// dispatch is done with it; the dispatch goes on down the chain when it
// declines the event, and later events start at the new head.
TEST(SpeechHandlerChain, HandlerPoppingItselfDuringAFlush)
{
    for (bool handles : {false, true})
    {
        SCOPED_TRACE(handles);
        VoSpeech speech;
        bool belowAlive = false, selfAlive = false;
        auto* below = new BelowHandler(belowAlive, selfAlive);
        speech.PushSpeechEventHandler(below);
        auto* self = new SelfPoppingHandler(selfAlive, handles);
        speech.PushSpeechEventHandler(self);

        speech.Say("one");
        speech.Say("two");
        speech.Flush();

        EXPECT_FALSE(selfAlive); // deleted by now
        EXPECT_EQ(speech.GetFirstSpeechEventHandler(), below);
        // The first event reached the handler below only when the popped one
        // declined it, and found it still there; the second went there
        // straight away.
        EXPECT_EQ(below->m_calls, handles ? 1 : 2);
        if (!handles)
        {
            EXPECT_TRUE(below->m_aboveAliveWhenFirstReached);
        }
    }
}

// A stored speed of a thousand million percent reaches the engine as the
// fastest speed of its scale (the old scale's for the old key), and so on
// for the other values.
TEST(SpeechRobustness, StoredValuesOutOfRangeAreClamped)
{
    // 2147483647 and more would trip the toolkit's own int reader.
    wxStringInputStream in("[SpeechMain]\nEngine=eSpeak\nSpeed=1000000000\nVolume=-99999999999\n"
                           "Pitch=2147483647\n[SpeechContent]\nEngine=eSpeak\nRate=1000000000\n");
    wxFileConfig config(in);
    VoSpeech speech;
    speech.LoadSettings(config);
    wxTTSHandler* espeak = speech.GetTextToSpeech(VoCHANNEL_MAIN, false).FindHandler("eSpeak");
    EXPECT_EQ(espeak->GetSpeed(), 390);
    EXPECT_EQ(espeak->GetVolume(), espeak->GetMinVolume());
    EXPECT_EQ(espeak->GetPitch(), espeak->GetMaxPitch());
    EXPECT_EQ(speech.GetTextToSpeech(VoCHANNEL_CONTENT, false).FindHandler("eSpeak")->GetSpeed(), 1010);
}

// A text far longer than one program argument may be is spoken whole
// through the front end.
TEST(SpeechRobustness, LongTextIsSpokenWhole)
{
    const wxString log = TestHome() + "/input.log";
    ScopedEnv logEnv("VO_INPUT_LOG", log);
    VoSpeech speech;
    PointEspeakAt(speech, FixtureScript("input-recording-engine.sh"));
    speech.GetPolicy().EnableSpeech(true);

    wxString text;
    for (int i = 0; i < 20000; ++i)
        text << "word " << i << " & more; ";
    text << "the last words.";
    ASSERT_GT(text.length(), 200000u);
    speech.Say(text, VoSPEECH_NOW);
    ASSERT_TRUE(PumpUntil([&] { return !speech.GetTextToSpeech(VoCHANNEL_MAIN).IsSpeaking(); }, 30000));
    const std::string recorded = ReadFileBytes(log);
    EXPECT_GT(recorded.size(), text.length());
    EXPECT_NE(recorded.find("word 0 &amp; more; word 1 &amp;"), std::string::npos);
    EXPECT_NE(recorded.find("word 19999 &amp; more; the last words."), std::string::npos);
}

// Without any eSpeak program the user is told why once, although the front
// end silences the log while it hands over each utterance.
TEST(SpeechRobustness, MissingProgramIsReportedOnceThroughTheFrontEnd)
{
    {
        // A program that runs ends any earlier report.
        FakeEngine engine;
        VoSpeech speech;
        PointEspeakAt(speech, FakeEngine::Path());
        speech.GetPolicy().EnableSpeech(true);
        speech.Say("found", VoSPEECH_NOW);
        ASSERT_TRUE(engine.WaitForRuns(1));
        PumpUntil([&] { return !speech.GetTextToSpeech(VoCHANNEL_MAIN).IsSpeaking(); });
    }
    const wxString empty = TestHome() + "/empty";
    wxFileName::Mkdir(empty, 0700, wxPATH_MKDIR_FULL);
    ScopedEnv path("PATH", empty);
    RecordingLog log;
    VoSpeech speech;
    PointEspeakAt(speech, "speak");
    speech.GetPolicy().EnableSpeech(true);
    speech.Say("hello", VoSPEECH_NOW);
    speech.Say("hello again", VoSPEECH_NOW);
    ASSERT_EQ(log.m_messages.size(), 1u);
    EXPECT_TRUE(log.m_messages[0].StartsWith("No speech is possible"));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The speech-dispatcher engine heard on the test sound server, through the
// speech-dispatcher started beside it with the system's configuration (its
// espeak-ng output module): a sentence is heard at the loudness of the other
// engines, a stop silences it, speed and voice change what is heard, and
// punctuation and capitals are marked as chosen.
#include "EngineAudioFixture.h"
#include "support/ChildRun.h"
#include "support/OwnSpeechDispatcher.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"
#include "tts/wxTTSTransformer.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

using namespace vo::test;

namespace
{

const wxString kSentence = wxT("The quick brown fox jumps over the lazy dog.");
const wxString kLong = wxT("This is a long text that keeps speaking for several seconds, so that there is "
                           "time to stop it while it is being heard.");

std::vector<short> Voiced(const std::vector<short>& samples)
{
    const SoundSpan span = FindSound(samples);
    return std::vector<short>(samples.begin() + long(span.first), samples.begin() + long(span.last));
}

int Peak(const std::vector<short>& samples)
{
    int peak = 0;
    for (short s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// The longest run of quiet 2 ms blocks between the first and last sound.
size_t LongestQuiet(const std::vector<short>& samples)
{
    size_t longest = 0, run = 0;
    for (size_t at = 0; at + kBlock <= samples.size(); at += kBlock)
    {
        const std::vector<short> block(samples.begin() + long(at), samples.begin() + long(at + kBlock));
        run = Peak(block) < kSoundThreshold ? run + kBlock : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

class SpeechDispatcherAudioTest : public EngineAudioTest<wxTTSSpeechDispatcherHandler>
{
protected:
    void SetUp() override
    {
        const wxString address = TestSpeechDispatcher();
        ASSERT_FALSE(address.empty()) << "run through ctest: the audio tests need the test sound server";
        wxSetEnv(wxT("SPEECHD_ADDRESS"), address);
        EngineAudioTest::SetUp();
    }

    std::vector<short> Hear(const wxString& text) { return Voiced(Record(text, 200, true)); }
};

TEST_F(SpeechDispatcherAudioTest, ASentenceIsHeardAtTheLoudnessOfTheOtherEngines)
{
    const std::vector<short> heard = Hear(kSentence);
    // The server's espeak-ng module speaks the C locale's en-us at 170 words
    // a minute when nothing else is set: as long as espeak-ng's own
    // rendering with those settings.
    const std::vector<short> expected = Voiced(RenderWithProgram(
        TestHome() + wxT("/program.wav"), {wxT("-v"), wxT("en-us"), wxT("-s"), wxT("170")}, kSentence));
    ASSERT_FALSE(expected.empty());
    EXPECT_NEAR(double(heard.size()), double(expected.size()), 0.03 * expected.size());
    // espeak-ng peaks at about -1.6 dBFS at its normal amplitude; the
    // server's default volume would clip.
    EXPECT_GT(Peak(heard), 12000);
    EXPECT_LT(Peak(heard), 30000);
}

TEST_F(SpeechDispatcherAudioTest, SpeedAndVoiceChangeWhatIsHeard)
{
    const std::vector<short> normal = Hear(kSentence);
    m_handler->SetSpeed(90, wxTTS_UNITS_PERCENT);
    const std::vector<short> fast = Hear(kSentence);
    EXPECT_LT(double(fast.size()), 0.75 * double(normal.size()));

    m_handler->SetSpeed(50, wxTTS_UNITS_PERCENT);
    // Its espeak-ng module's German voice. (Listing the voices is left out:
    // the library parses the list of thousands in quadratic time, slow in
    // the sanitizer build.)
    EXPECT_NE(m_handler->GetAvailableModules().Index(wxT("espeak-ng")), wxNOT_FOUND);
    m_handler->SetVoice(wxT("German"));
    const std::vector<short> other = Hear(kSentence);
    ASSERT_FALSE(other.empty());
    EXPECT_LT(BestCorrelation(other, normal, 2 * kBlock), 0.3) << "the voice did not change";
}

// Each level has the server name more of the marks in a text full of them.
TEST_F(SpeechDispatcherAudioTest, APunctuationLevelNamesMoreMarks)
{
    const wxString marks = wxT("Mail a@b: it costs $5 (or 50%); yes, really.");
    size_t previous = 0;
    for (long level : {0L, 1L, 3L})
    {
        SCOPED_TRACE(level);
        m_handler->SetProperty(wxT("Punctuation"), level);
        const size_t length = Hear(marks).size();
        EXPECT_GT(length, previous + size_t(kAudioRate / 5));
        previous = length;
    }
}

// Five capitals: the word "capital" before each adds about 0.4 s a letter,
// the short sound about 60 ms; a pitch rise, which the server cannot be
// asked for, is heard as off, and small letters are never marked.
TEST_F(SpeechDispatcherAudioTest, CapitalLettersAreMarkedByTheWordOrTheSound)
{
    const wxString capitals = wxT("A B C D E");
    const auto lengthAt = [&](long mode, const wxString& text)
    {
        m_handler->SetProperty(wxT("Capitals"), mode);
        return double(Hear(text).size());
    };
    const double off = lengthAt(0, capitals);
    ASSERT_GT(off, 0.0);
    const double letter = double(kAudioRate) / 1000; // samples a millisecond
    EXPECT_NEAR(lengthAt(1, capitals), off, 20 * letter) << "pitch";
    EXPECT_GT(lengthAt(2, capitals), off + 5 * 300 * letter) << "word";
    const double sound = lengthAt(3, capitals);
    EXPECT_GT(sound, off + 5 * 30 * letter) << "sound";
    EXPECT_LT(sound, off + 5 * 150 * letter) << "sound";
    EXPECT_NEAR(lengthAt(2, capitals.Lower()), off, 20 * letter) << "small letters";
}

// The user's default module here is espeak-ng, which reads markup: the
// pause the markup asks for is heard, where its tags read as text (or
// dropped) would leave none.
TEST_F(SpeechDispatcherAudioTest, MarkupReachesAModuleThatReadsIt)
{
    EXPECT_EQ(m_handler->GetOutputModule(), wxT("espeak-ng"));
    m_handler->SetProperty(wxT("Input format"), wxT("SSML"));
    const std::vector<short> heard = Hear(wxT("<speak>Zero <break time=\"900ms\"/> one</speak>"));
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(LongestQuiet(heard), size_t(0.7 * kAudioRate));
    EXPECT_LT(LongestQuiet(heard), size_t(1.2 * kAudioRate));
}

TEST_F(SpeechDispatcherAudioTest, StopSilencesItsOwnSpeech)
{
    ASSERT_TRUE(m_handler->Speak(kLong, wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(m_recorder.WaitForSound(3000));
    m_recorder.RecordFor(300);
    const size_t stoppedAt = m_recorder.Count();
    EXPECT_TRUE(m_handler->Stop());
    EXPECT_FALSE(m_handler->IsSpeaking());
    m_recorder.RecordFor(600);
    const SoundSpan tail = FindSound(m_recorder.Samples(), stoppedAt);
    // Audio already sent still plays out (about 40 ms here), no more.
    EXPECT_LT(tail.last, stoppedAt + 250 * kAudioRate / 1000) << "sound went on after the stop";
}

} // namespace

namespace
{

const wxString kThreeSentences =
    wxT("The first sentence is here, and it goes on for quite a while before it ends. The second sentence "
        "follows it and is rather long as well. The third sentence ends the text.");

// The handler on a speech-dispatcher of the test's own, which the test may
// wedge, stop or kill; the recording covers the test.
class SpeechDispatcherOwnServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestSoundServer().empty())
            << "run through ctest: the audio tests need the test sound server";
        ASSERT_TRUE(m_server.IsReady());
        wxSetEnv(wxT("SPEECHD_ADDRESS"), m_server.GetAddress());
        ASSERT_TRUE(m_handler.Init()) << m_handler.GetInitError();
        wxString why;
        ASSERT_TRUE(m_recorder.Start(&why)) << why;
    }
    void TearDown() override
    {
        m_server.Signal(SIGCONT);
        m_recorder.Stop();
    }

    bool HeardSince(size_t from) const { return !FindSound(m_recorder.Samples(), from).Empty(); }
    bool WaitForSoundSince(size_t from, int timeoutMs) const
    {
        return WaitUntil([&] { return HeardSince(from); }, timeoutMs);
    }

    // Starts the long text and lets it be heard for a while.
    void SpeakAndListen(int ms)
    {
        const size_t from = m_recorder.Count();
        ASSERT_TRUE(m_handler.Speak(kThreeSentences, wxTTS_SPEAK_ASYNC));
        ASSERT_TRUE(WaitForSoundSince(from, 5000)) << "the text was not heard";
        m_recorder.RecordFor(ms);
    }

    // Nothing is heard from from on, once what was already sent has played
    // out (about 40 ms here).
    void ExpectSilentAfter(size_t from, int waitMs)
    {
        m_recorder.RecordFor(waitMs);
        const SoundSpan tail = FindSound(m_recorder.Samples(), from);
        EXPECT_LT(tail.last, from + 250 * kAudioRate / 1000) << "sound went on";
    }

    // The server is not left paused or busy for other programs: another
    // client's message is heard, and its client waits for its end.
    void ExpectAnotherClientIsHeard()
    {
        const size_t from = m_recorder.Count();
        EXPECT_EQ(RunChild({wxT("spd-say"), wxT("-w"), wxT("test")}, wxString(), 10000), 0)
            << "another client's message timed out";
        m_recorder.RecordFor(100);
        EXPECT_TRUE(HeardSince(from)) << "another client was not heard";
    }

    OwnSpeechDispatcher m_server;
    wxTTSSpeechDispatcherHandler m_handler;
    SinkRecorder m_recorder;
};

// Pause silences at once (the server's own pause would wait for the end of
// the sentence and then hold every client); Resume speaks the text again.
TEST_F(SpeechDispatcherOwnServerTest, PauseSilencesAtOnceAndResumeSpeaksTheTextAgain)
{
    SpeakAndListen(600);
    const size_t pausedAt = m_recorder.Count();
    EXPECT_TRUE(m_handler.Pause());
    EXPECT_TRUE(m_handler.IsPaused());
    EXPECT_TRUE(m_handler.IsSpeaking()) << "a paused utterance is not over";
    ExpectSilentAfter(pausedAt, 1500);

    const size_t resumedAt = m_recorder.Count();
    EXPECT_TRUE(m_handler.Resume());
    EXPECT_FALSE(m_handler.IsPaused());
    EXPECT_TRUE(WaitForSoundSince(resumedAt, 3000)) << "nothing was heard after Resume";
    EXPECT_TRUE(WaitUntil([&] { return !m_handler.IsSpeaking(); }, 30000)) << "the utterance never ended";
    // All of it: as long as the text spoken without a pause.
    const SoundSpan resumed = FindSound(m_recorder.Samples(), resumedAt);
    EXPECT_GT(resumed.Length(), size_t(5 * kAudioRate));
    ExpectAnotherClientIsHeard();
}

// After any of these the next utterance is heard, the handler's speech ends
// and another program is heard.
TEST_F(SpeechDispatcherOwnServerTest, NoSequenceLeavesTheServerPausedForAnyone)
{
    enum Step
    {
        PAUSE,
        RESUME,
        STOP,
        SPEAK,
        ENGINE_CHANGE
    };
    const std::vector<std::vector<Step>> sequences = {
        {PAUSE, STOP},  {PAUSE, SPEAK},         {PAUSE, RESUME, STOP}, {PAUSE, PAUSE, RESUME, PAUSE, STOP},
        {STOP, RESUME}, {PAUSE, ENGINE_CHANGE},
    };
    for (const std::vector<Step>& sequence : sequences)
    {
        std::string name;
        for (Step step : sequence)
            name += std::string(name.empty() ? "" : ", ") + (step == PAUSE    ? "pause"
                                                             : step == RESUME ? "resume"
                                                             : step == STOP   ? "stop"
                                                             : step == SPEAK  ? "speak"
                                                                              : "engine change");
        SCOPED_TRACE(name);
        SpeakAndListen(300);
        for (Step step : sequence)
        {
            switch (step)
            {
            case PAUSE:
                EXPECT_TRUE(m_handler.Pause());
                break;
            case RESUME:
                m_handler.Resume();
                break;
            case STOP:
            {
                const size_t stoppedAt = m_recorder.Count();
                EXPECT_TRUE(m_handler.Stop());
                EXPECT_FALSE(m_handler.IsSpeaking());
                EXPECT_FALSE(m_handler.IsPaused());
                ExpectSilentAfter(stoppedAt, 400);
                break;
            }
            case SPEAK:
                EXPECT_TRUE(m_handler.Speak(kSentence, wxTTS_SPEAK_ASYNC));
                break;
            case ENGINE_CHANGE:
                // What the facade does to an engine it leaves.
                EXPECT_TRUE(m_handler.Uninit());
                break;
            }
            m_recorder.RecordFor(50);
        }
        const size_t from = m_recorder.Count();
        EXPECT_TRUE(m_handler.Speak(kSentence, wxTTS_SPEAK_ASYNC));
        EXPECT_TRUE(WaitForSoundSince(from, 3000)) << "the next utterance was not heard";
        EXPECT_TRUE(WaitUntil([&] { return !m_handler.IsSpeaking(); }, 10000)) << "it never ended";
        ExpectAnotherClientIsHeard();
    }
}

// The voices listed are those of the output module chosen, asked at once as
// the settings panel and menu do (the server hears of a module only when
// told): not the default module's thousands, nor cached under the new name.
TEST_F(SpeechDispatcherOwnServerTest, TheVoiceListIsTheChosenModules)
{
    // The server's fallback module, loaded in every set-up though it is not
    // listed among the modules.
    m_handler.SetProperty(wxT("Output module"), wxT("dummy"));
    const wxArrayString voices = m_handler.GetAvailableVoices();
    EXPECT_EQ(voices.size(), 1u) << "the default module's list";
    EXPECT_EQ(voices.Index(wxT("dummy")), 0);
    // Back on the default module (without listing its thousands), its
    // speech is heard.
    m_handler.SetProperty(wxT("Output module"), wxString());
    const size_t from = m_recorder.Count();
    EXPECT_TRUE(m_handler.Speak(kSentence, wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(WaitForSoundSince(from, 3000));
    EXPECT_TRUE(WaitUntil([&] { return !m_handler.IsSpeaking(); }, 10000));
}

// A server killed in the middle of an utterance, or one that stops
// answering: the next utterance fails within a second (the caller then
// speaks through another engine) and the handler's speech is over.
TEST_F(SpeechDispatcherOwnServerTest, AServerThatDiesOrHangsNeverHoldsTheCaller)
{
    for (const int signal : {SIGSTOP, SIGKILL})
    {
        SCOPED_TRACE(signal == SIGSTOP ? "stopped" : "killed");
        if (signal == SIGKILL)
        {
            // A connection of its own again, to a server of its own.
            m_server.Signal(SIGCONT);
            EXPECT_TRUE(m_handler.Stop());
        }
        SpeakAndListen(300);
        if (signal == SIGKILL)
            m_server.Kill();
        else
            m_server.Signal(SIGSTOP);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(m_handler.Speak(kSentence, wxTTS_SPEAK_ASYNC));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(ms, 1000.0);
        EXPECT_FALSE(m_handler.IsSpeaking());
        EXPECT_EQ(m_handler.GetInitError(), wxT("the connection to speech-dispatcher was lost"));
        if (signal == SIGSTOP)
        {
            // Answering again, the server is reached by the next utterance.
            m_server.Signal(SIGCONT);
            const size_t from = m_recorder.Count();
            EXPECT_TRUE(m_handler.Speak(kSentence, wxTTS_SPEAK_ASYNC));
            EXPECT_TRUE(WaitForSoundSince(from, 5000));
            EXPECT_TRUE(WaitUntil([&] { return !m_handler.IsSpeaking(); }, 10000));
        }
    }
    // Every later call returns at once too.
    const auto start = std::chrono::steady_clock::now();
    m_handler.GetAvailableModules();
    m_handler.Stop();
    m_handler.Pause();
    EXPECT_FALSE(m_handler.Speak(kSentence, wxTTS_SPEAK_ASYNC));
    const double laterMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(laterMs, 1000.0);
}

} // namespace

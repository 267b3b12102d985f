// SPDX-License-Identifier: GPL-3.0-or-later
// The speech-dispatcher engine heard on the test sound server, through the
// speech-dispatcher started beside it with the system's configuration (its
// espeak-ng output module): a sentence is heard at the loudness of the other
// engines, a stop silences it, speed and voice change what is heard.
#include "EngineAudioFixture.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"
#include "tts/wxTTSTransformer.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <chrono>
#include <thread>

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

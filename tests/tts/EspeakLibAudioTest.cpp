// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in espeak-ng engine heard on the test sound server: what it plays
// is espeak-ng's own rendering of the text, a stop silences it, a pause holds
// it, and speed and voice change what is heard.
#include "EngineAudioFixture.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSOnsetTrimmer.h"
#include "tts/wxTTSTransformer.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace vo::test;

namespace
{

const wxString kSentence = wxT("The quick brown fox jumps over the lazy dog.");
const wxString kLong = wxT("This is a long text that keeps speaking for several seconds, so that there is "
                           "time to stop it, to pause it and to resume it while it is being heard.");

// The voiced part of a recording or rendering.
std::vector<short> Voiced(const std::vector<short>& samples, size_t from = 0)
{
    const SoundSpan span = FindSound(samples, from);
    return std::vector<short>(samples.begin() + static_cast<long>(span.first),
                              samples.begin() + static_cast<long>(span.last));
}

// Index of the first sample at or after from that is not quiet onset
// (samples.size() when there is none).
size_t OnsetEnd(const std::vector<short>& samples, size_t from = 0)
{
    for (size_t i = from; i < samples.size(); ++i)
        if (std::abs(int(samples[i])) >= wxTTSOnsetTrimmer::DefaultThreshold)
            return i;
    return samples.size();
}

// A rendering as the engine plays it with its onset trimmed.
std::vector<short> WithoutOnset(const std::vector<short>& samples)
{
    return std::vector<short>(samples.begin() + long(OnsetEnd(samples)), samples.end());
}

// The heard utterance is the reference sample for sample from its first
// sound on: its samples from there correlate at the same place, and its
// sound ends where the reference's does.
void ExpectHeardAs(const std::vector<short>& recording, size_t start, const std::vector<short>& reference)
{
    ASSERT_FALSE(reference.empty());
    ASSERT_LT(start, recording.size()) << "nothing was heard";
    std::vector<short> heard(recording.begin() + long(start), recording.end());
    const SoundSpan heardSpan = FindSound(heard), referenceSpan = FindSound(reference);
    EXPECT_NEAR(double(heardSpan.last), double(referenceSpan.last), 2.0 * kBlock);
    heard.resize(std::min(heard.size(), reference.size()));
    EXPECT_GT(BestCorrelation(heard, reference, 0), 0.99);
}

class EspeakLibAudioTest : public EngineAudioTest<wxTTSEspeakLibHandler>
{
protected:
    // Speaks and waits until it has been played out; the recording from
    // the request on.
    std::vector<short> Hear(const wxString& text) { return Record(text, 60); }

    // The program's rendering with the handler's current settings, of
    // plain text or of markup as it is.
    std::vector<short> Program(const wxString& text, bool markup = false)
    {
        return RenderWithProgram(TestHome() + wxT("/program-render.wav"),
                                 {wxT("-v"),
                                  wxTTSEspeakHandler::GetEngineVoiceName(m_handler->GetVoice()) +
                                      wxTTSEspeakHandler::GetVariantSuffix(m_handler->GetVoiceVariant()),
                                  wxT("-s"), wxString::Format("%d", m_handler->GetSpeed()), wxT("-a"),
                                  wxString::Format("%d", m_handler->GetVolume()), wxT("-p"),
                                  wxString::Format("%d", m_handler->GetPitch()), wxT("-m")},
                                 markup ? text : wxTTSTransformer::EscapeXmlText(text));
    }
};

// Played with its quiet onset trimmed (the default), the rest unchanged.
TEST_F(EspeakLibAudioTest, ASentenceIsHeardAsEspeakNgRendersIt)
{
    const std::vector<short> heard = Hear(kSentence);
    ExpectHeardAs(heard, OnsetEnd(heard), WithoutOnset(Program(kSentence)));
}

// A leading pause in the markup is quiet onset too, long enough to show on
// the recording whether the engine played it: trimmed, the words come at
// once and are the rendering without the pause; switched off, the pause is
// heard first.
TEST_F(EspeakLibAudioTest, TheQuietOnsetIsTrimmedUnlessSwitchedOff)
{
    const wxString ssml = wxT("<speak><mark name=\"start\"/><break time=\"1500ms\"/>Ready to go.</speak>");
    m_handler->SetProperty(wxT("Input format"), wxT("SSML"));
    EXPECT_TRUE(m_handler->GetPropertyBool(wxTTSEspeakLibHandler::TrimOnsetProperty));
    const std::vector<short> program = Program(ssml, true);
    ASSERT_GT(OnsetEnd(program), size_t(kAudioRate)) << "the rendering does not open with the pause";
    const auto msUntilSound = [](const std::vector<short>& heard)
    { return 1000.0 * double(OnsetEnd(heard)) / kAudioRate; };

    const std::vector<short> trimmed = Hear(ssml);
    EXPECT_LT(msUntilSound(trimmed), 750.0) << "the pause was played";
    ExpectHeardAs(trimmed, OnsetEnd(trimmed), WithoutOnset(program));

    // Not the first utterance of the process any more: the library's state
    // carried over allows only a looser comparison (see below); on a short
    // sentence that is a few per cent.
    m_handler->SetProperty(wxTTSEspeakLibHandler::TrimOnsetProperty, false);
    const std::vector<short> untrimmed = Hear(ssml);
    EXPECT_GT(msUntilSound(untrimmed), 1200.0) << "the pause was not played";
    const double programLength = double(Voiced(program).size());
    EXPECT_NEAR(double(Voiced(untrimmed).size()), programLength, 0.03 * programLength);
}

// The library carries some state from one utterance to the next, so only the
// first utterance of a process is sample for sample the program's; later ones
// still correlate clearly with the program's rendering of their own settings
// and hardly with any other.
TEST_F(EspeakLibAudioTest, SpeedVoiceAndVariantChangeWhatIsHeard)
{
    struct Case
    {
        const char* voice;
        const char* variant;
        int speedPercent;
    };
    const Case cases[] = {{"en-gb-x-rp", "None", 50},
                          {"en-gb-x-rp", "Female 2", 50},
                          {"de", "None", 50},
                          {"en-gb-x-rp", "None", 58}}; // 359 words per minute
    std::vector<std::vector<short>> heard, program;
    for (const Case& c : cases)
    {
        m_handler->SetVoice(c.voice);
        m_handler->SetVoiceVariant(c.variant);
        m_handler->SetSpeed(c.speedPercent, wxTTS_UNITS_PERCENT);
        heard.push_back(Voiced(Hear(kSentence)));
        program.push_back(Voiced(Program(kSentence)));
    }
    for (size_t i = 0; i < heard.size(); ++i)
    {
        SCOPED_TRACE(testing::Message()
                     << cases[i].voice << " " << cases[i].variant << " " << cases[i].speedPercent);
        EXPECT_NEAR(double(heard[i].size()), double(program[i].size()), 0.01 * program[i].size());
        for (size_t j = 0; j < heard.size(); ++j)
        {
            const double c = BestCorrelation(heard[i], program[j], 2 * kBlock);
            if (i == j)
                EXPECT_GT(c, 0.3) << "not the program's rendering of these settings";
            else
                EXPECT_LT(c, 0.2) << "sounds like the settings of case " << j;
        }
    }
    // Faster speech is shorter.
    EXPECT_LT(double(heard[3].size()), 0.75 * double(heard[0].size()));
}

// Past 449 words per minute the library speeds its speech up: what is heard
// is as long as the program's rendering at that rate, and the top of the
// scale takes less than half the time of the old top (390, now 60 %).
TEST_F(EspeakLibAudioTest, TheTopOfTheScaleIsHeardThroughTheSpeedUp)
{
    const int percents[] = {50, 60, 100};
    double seconds[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(percents[i]);
        m_handler->SetSpeed(percents[i], wxTTS_UNITS_PERCENT);
        const std::vector<short> heard = Voiced(Hear(kSentence));
        const std::vector<short> program = Voiced(Program(kSentence));
        ASSERT_FALSE(program.empty());
        EXPECT_NEAR(double(heard.size()), double(program.size()), 0.03 * double(program.size()));
        seconds[i] = double(heard.size()) / kAudioRate;
    }
    EXPECT_LT(seconds[2], 0.5 * seconds[1]);
    std::printf("heard at 50, 60 and 100 %%: %.3f s, %.3f s, %.3f s\n", seconds[0], seconds[1], seconds[2]);
}

TEST_F(EspeakLibAudioTest, StopSilencesAtOnceAndTheNextUtteranceStartsClean)
{
    ASSERT_TRUE(m_handler->Speak(kLong, wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(m_recorder.WaitForSound(2000));
    m_recorder.RecordFor(300);
    EXPECT_TRUE(m_handler->IsSpeaking());

    const size_t stoppedAt = m_recorder.Count();
    EXPECT_TRUE(m_handler->Stop());
    EXPECT_FALSE(m_handler->IsSpeaking());
    m_recorder.RecordFor(400);
    const std::vector<short> afterStop = m_recorder.Samples();
    const SoundSpan tail = FindSound(afterStop, stoppedAt);
    // What was already in the sink's own buffer may still sound, no more.
    EXPECT_LT(tail.last, stoppedAt + 50 * kAudioRate / 1000) << "sound went on after the stop";

    // The next utterance is heard whole and alone: no leftover of the
    // stopped one, no click before it (a lone loud block, then quiet).
    const std::vector<short> next = Voiced(Hear(kSentence));
    const std::vector<short> expected = Voiced(Program(kSentence));
    EXPECT_NEAR(double(next.size()), double(expected.size()), 0.01 * expected.size());
    EXPECT_GT(BestCorrelation(next, expected, 2 * kBlock), 0.3);
    ASSERT_GT(next.size(), 6 * kBlock);
    const std::vector<short> onset(next.begin() + long(kBlock), next.begin() + long(6 * kBlock));
    EXPECT_FALSE(FindSound(onset).Empty()) << "the utterance opens with an isolated click";
}

// The last words when the program closes: the utterance just started plays
// to its end before the engine is stopped; one longer than the allowance is
// cut when the allowance runs out.
TEST_F(EspeakLibAudioTest, LetFinishPlaysTheUtteranceOutWithinTheAllowance)
{
    size_t start = m_recorder.Count();
    ASSERT_TRUE(m_handler->Speak(kSentence, wxTTS_SPEAK_ASYNC));
    m_handler->LetFinish(3000);
    EXPECT_FALSE(m_handler->IsSpeaking());
    m_handler->Stop();
    m_recorder.RecordFor(200);
    const std::vector<short> heard = Voiced(m_recorder.Samples(), start);
    const std::vector<short> expected = Voiced(Program(kSentence));
    EXPECT_NEAR(double(heard.size()), double(expected.size()), 0.02 * expected.size())
        << "the sentence was cut before its end";

    start = m_recorder.Count();
    ASSERT_TRUE(m_handler->Speak(kLong, wxTTS_SPEAK_ASYNC));
    const auto began = std::chrono::steady_clock::now();
    m_handler->LetFinish(500);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    EXPECT_TRUE(m_handler->IsSpeaking());
    m_handler->Stop();
    m_recorder.RecordFor(200);
    EXPECT_GE(waited.count(), 490);
    EXPECT_LT(waited.count(), 1500);
    EXPECT_LT(FindSound(m_recorder.Samples(), start).Length(), size_t(kAudioRate))
        << "not cut at the allowance";
}

TEST_F(EspeakLibAudioTest, PauseHoldsTheSpeechAndResumeGoesOnFromThere)
{
    ASSERT_TRUE(m_handler->Speak(kLong, wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(m_recorder.WaitForSound(2000));
    m_recorder.RecordFor(300);
    ASSERT_TRUE(m_tts.CanPause());
    ASSERT_TRUE(m_handler->Pause());
    EXPECT_TRUE(m_handler->IsPaused());
    EXPECT_TRUE(m_handler->IsSpeaking());
    m_recorder.RecordFor(100); // the sink's buffer plays out
    const size_t heldFrom = m_recorder.Count();
    m_recorder.RecordFor(500);
    EXPECT_TRUE(FindSound(m_recorder.Samples(), heldFrom).Empty()) << "sound while paused";

    ASSERT_TRUE(m_handler->Resume());
    EXPECT_FALSE(m_handler->IsPaused());
    const size_t resumedAt = m_recorder.Count();
    EXPECT_TRUE(WaitUntil([&] { return !FindSound(m_recorder.Samples(), resumedAt).Empty(); }, 2000));
    ASSERT_TRUE(WaitUntil([this] { return !m_handler->IsSpeaking(); }, 30000));
    m_recorder.RecordFor(60);

    // Nothing was lost or repeated: all that was heard, less the pause, is
    // the program's rendering of the whole text.
    std::vector<short> heard;
    const std::vector<short> all = m_recorder.Samples();
    const SoundSpan before = FindSound(std::vector<short>(all.begin(), all.begin() + long(heldFrom)));
    const SoundSpan after = FindSound(all, resumedAt);
    const size_t voiced = before.Length() + after.Length();
    const std::vector<short> expected = Voiced(Program(kLong));
    EXPECT_NEAR(double(voiced), double(expected.size()), 0.02 * expected.size());
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The Cepstral handler heard on the test sound server through the swift
// stand-in, which plays there with espeak-ng: what is heard is the words at
// the handler's rate, volume and pitch, and a stop silences it.
#include "EngineAudioFixture.h"
#include "support/FakeEngineLog.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSCepstralHandler.h"
#include "tts/wxTTSTransformer.h"

#include <gtest/gtest.h>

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

class CepstralAudioTest : public EngineAudioTest<wxTTSCepstralHandler>
{
protected:
    void SetUp() override
    {
        EngineAudioTest::SetUp();
        m_handler->SetProgramLocation(FakeEngine::SwiftPath());
    }

    // The program's end is delivered by the event loop: pumped until then.
    std::vector<short> Hear(const wxString& text)
    {
        const size_t start = m_recorder.Count();
        EXPECT_TRUE(m_tts.Speak(text, wxTTS_SPEAK_ASYNC));
        EXPECT_TRUE(m_tts.IsSpeaking());
        EXPECT_TRUE(PumpUntil([this] { return !m_tts.IsSpeaking(); }, 20000));
        m_recorder.RecordFor(200);
        const std::vector<short> all = m_recorder.Samples();
        return Voiced(std::vector<short>(all.begin() + long(start), all.end()));
    }

    // espeak-ng's rendering at what the stand-in makes of the settings.
    std::vector<short> Rendering(const wxString& text, int rate, int amplitude, int pitch)
    {
        return Voiced(RenderWithProgram(TestHome() + wxT("/reference.wav"),
                                        {wxT("-s"), wxString::Format("%d", rate), wxT("-a"),
                                         wxString::Format("%d", amplitude), wxT("-p"),
                                         wxString::Format("%d", pitch), wxT("-m")},
                                        wxTTSTransformer::EscapeXmlText(text)));
    }
};

} // namespace

TEST_F(CepstralAudioTest, ASentenceIsHeardAtTheSettingsGiven)
{
    const struct
    {
        int speed, volume, pitch;   // the handler's native values
        int rate, amplitude, shift; // espeak-ng's for them
    } cases[] = {{170, 50, 50, 170, 100, 50}, {300, 50, 75, 300, 100, 75}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.speed);
        m_handler->SetSpeed(c.speed);
        m_handler->SetVolume(c.volume);
        m_handler->SetPitch(c.pitch);
        const std::vector<short> heard = Hear(kSentence);
        ASSERT_FALSE(heard.empty()) << "nothing was heard";
        const std::vector<short> reference = Rendering(kSentence, c.rate, c.amplitude, c.shift);
        ASSERT_FALSE(reference.empty());
        const double length = double(reference.size());
        EXPECT_NEAR(double(heard.size()), length, 0.05 * length);
        EXPECT_GT(BestCorrelation(heard, reference, int(kBlock)), 0.9);
    }
}

TEST_F(CepstralAudioTest, StopSilencesIt)
{
    ASSERT_TRUE(m_tts.Speak(kLong, wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(m_recorder.WaitForSound(5000));
    m_recorder.RecordFor(300);
    const size_t stoppedAt = m_recorder.Count();
    EXPECT_TRUE(m_tts.Stop());
    EXPECT_FALSE(m_tts.IsSpeaking());
    m_recorder.RecordFor(600);
    const SoundSpan tail = FindSound(m_recorder.Samples(), stoppedAt);
    // Audio already sent still plays out, no more.
    EXPECT_LT(tail.last, stoppedAt + 250 * kAudioRate / 1000) << "sound went on after the stop";
}

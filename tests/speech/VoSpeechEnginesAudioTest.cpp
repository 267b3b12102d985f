// The engines of the speech front end where a sound server runs: a new user
// gets the built-in engine and hears the interface through it; a stored
// choice is kept; speech-dispatcher is chosen like any other engine.
#include "speech/VoSpeech.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/utils.h>

using namespace vo::test;

namespace
{

std::unique_ptr<wxConfig> OpenStore()
{
    wxFileName::Mkdir(TestHome() + wxT("/.config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return std::make_unique<wxConfig>(wxT("Vorna Simple Sample"), wxT("Quorvane Software"));
}

class SpeechEnginesAudioTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestSoundServer().empty())
            << "run through ctest: the audio tests need the test sound server";
        wxSetEnv(wxT("SPEECHD_ADDRESS"), TestSpeechDispatcher());
        wxString why;
        ASSERT_TRUE(m_recorder.Start(&why)) << why;
    }

    // Says a sentence on the main channel the way the interface does and
    // waits until it has been heard out.
    bool HearSentence(VoSpeech& speech)
    {
        const size_t start = m_recorder.Count();
        speech.GetPolicy().EnableSpeech(true);
        speech.Say(wxT("Selecting 3, toggle, Speech is on."));
        speech.Flush();
        wxTextToSpeech& tts = speech.GetTextToSpeech(VoCHANNEL_MAIN);
        const bool heard = PumpUntil([&] { return !FindSound(m_recorder.Samples(), start).Empty(); }, 5000);
        PumpUntil([&] { return !tts.IsSpeaking(); }, 10000);
        return heard;
    }

    SinkRecorder m_recorder;
};

TEST_F(SpeechEnginesAudioTest, ANewUserHearsTheBuiltInEngine)
{
    VoSpeech speech;
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(speech.GetTextToSpeech(c, false).GetEngine(), wxTTSEspeakLibHandler::EngineName);
    EXPECT_TRUE(HearSentence(speech));
}

TEST_F(SpeechEnginesAudioTest, StoredChoicesAreKeptAndHeard)
{
    {
        auto store = OpenStore();
        store->Write(wxT("SpeechMain/Engine"), wxT("Speech Dispatcher"));
        store->Write(wxT("SpeechContent/Engine"), wxT("eSpeak"));
    }
    VoSpeech speech;
    auto store = OpenStore();
    speech.LoadSettings(*store);
    EXPECT_EQ(speech.GetTextToSpeech(0, false).GetEngine(), wxTTSSpeechDispatcherHandler::EngineName);
    EXPECT_EQ(speech.GetTextToSpeech(1, false).GetEngine(), wxT("eSpeak"));
    EXPECT_TRUE(HearSentence(speech));
}

} // namespace

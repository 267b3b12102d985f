// SPDX-License-Identifier: GPL-3.0-or-later
// The engines of the speech front end where a sound server runs: a new user
// gets the built-in engine and hears the interface through it; a stored
// choice is kept; speech-dispatcher is chosen like any other engine.
#include "SpeechFixtures.h"
#include "speech/VoSpeech.h"
#include "support/ChildRun.h"
#include "support/OwnSpeechDispatcher.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <signal.h>
#include <stdlib.h>

#include <string>
#include <vector>

using namespace vo::test;

namespace
{

std::unique_ptr<wxConfig> OpenStore()
{
    wxFileName::Mkdir(TestHome() + wxT("/.config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return std::make_unique<wxConfig>(wxT("Vorna Simple Sample"), wxT("Quorvane Software"));
}

// The sound streams this program holds on the test sound server.
int OurStreams()
{
    const wxString listing = TestHome() + wxT("/sink-inputs.txt");
    if (RunChild({wxT("pactl"), wxT("list"), wxT("sink-inputs")}, listing, 10000) != 0)
        return -1;
    const std::string text = ReadFileBytes(listing);
    const std::string name = "application.name = \"Vorna speech\"";
    int count = 0;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size()))
        ++count;
    return count;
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
    // With waitForEnd false it returns once the sound starts, leaving the
    // text speaking.
    bool HearSentence(VoSpeech& speech, const wxString& text = wxT("Selecting 3, toggle, Speech is on."),
                      bool waitForEnd = true, int timeoutMs = 5000)
    {
        const size_t start = m_recorder.Count();
        speech.GetPolicy().EnableSpeech(true);
        speech.Say(text);
        speech.Flush();
        wxTextToSpeech& tts = speech.GetTextToSpeech(VoCHANNEL_MAIN);
        const bool heard =
            PumpUntil([&] { return !FindSound(m_recorder.Samples(), start).Empty(); }, timeoutMs);
        if (waitForEnd)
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
    EXPECT_EQ(OurStreams(), 2) << "one stream per channel";
    EXPECT_TRUE(HearSentence(speech));
}

// Switching a voice to another engine while the program runs gives the
// built-in engine's stream back, as a stored choice does at start; coming
// back opens it again.
TEST_F(SpeechEnginesAudioTest, AnEngineSwitchedAwayFromAtRunTimeClosesItsStream)
{
    VoSpeech speech;
    ASSERT_EQ(OurStreams(), 2);
    wxTextToSpeech& main = speech.GetTextToSpeech(VoCHANNEL_MAIN, false);
    ASSERT_TRUE(main.SetEngine(wxT("eSpeak")));
    EXPECT_TRUE(WaitUntil([] { return OurStreams() == 1; }, 3000)) << OurStreams() << " streams";
    ASSERT_TRUE(main.SetEngine(wxTTSEspeakLibHandler::EngineName));
    EXPECT_TRUE(WaitUntil([] { return OurStreams() == 2; }, 3000)) << OurStreams() << " streams";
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
    // The default engine the stored choices replaced keeps no stream open.
    EXPECT_EQ(OurStreams(), 0);
    EXPECT_TRUE(HearSentence(speech));
}

// The server dies while the program runs, in the middle of an utterance:
// the next utterance is heard through the default engine within a second,
// the user is told once, and the choice is kept.
TEST_F(SpeechEnginesAudioTest, ALostSpeechDispatcherGivesWayToTheDefaultEngineOnce)
{
    OwnSpeechDispatcher server;
    ASSERT_TRUE(server.IsReady());
    wxSetEnv(wxT("SPEECHD_ADDRESS"), server.GetAddress());
    {
        auto store = OpenStore();
        store->Write(wxT("SpeechMain/Engine"), wxT("Speech Dispatcher"));
    }
    VoSpeech speech;
    {
        auto store = OpenStore();
        speech.LoadSettings(*store);
    }
    wxTextToSpeech& tts = speech.GetTextToSpeech(VoCHANNEL_MAIN, false);
    ASSERT_EQ(tts.GetEngine(), wxTTSSpeechDispatcherHandler::EngineName);
    ASSERT_TRUE(HearSentence(speech));

    // Killed in the middle of an utterance: the next one is heard through
    // the default engine within a second.
    ASSERT_TRUE(HearSentence(speech,
                             wxT("A long text that is still being spoken when the server goes away, for "
                                 "it goes on and on for several seconds."),
                             false));
    server.Kill();
    LogRecorder log;
    EXPECT_TRUE(HearSentence(speech, wxT("Selecting 3, toggle, Speech is on."), true, 1000))
        << "the window was held or nothing was heard";
    EXPECT_EQ(tts.GetEngine(), wxTTSEspeakLibHandler::EngineName);
    EXPECT_EQ(speech.GetSpeechSettings(VoCHANNEL_MAIN, false).m_engine,
              wxTTSSpeechDispatcherHandler::EngineName);
    // Later utterances go straight to the engine that works, untold.
    EXPECT_TRUE(HearSentence(speech));
    wxLog::FlushActive();
    std::string logged;
    for (const wxString& message : log.m_messages)
        logged += message.utf8_string() + "\n";
    ASSERT_EQ(log.m_messages.size(), 1u) << logged;
    EXPECT_EQ(log.m_levels[0], wxLOG_Warning);
    EXPECT_EQ(log.m_messages[0].utf8_string(),
              "Speaking through espeak-ng (built in): Speech Dispatcher cannot be used (the connection to "
              "speech-dispatcher was lost).");
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The Cepstral engine in the speech front end: registered on both channels
// with settings of its own per channel, and, where its program is missing,
// the default engine speaking for it, told once, with the choice kept.
#include "speech/VoSpeech.h"
#include "tts/wxTTSCepstralHandler.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"

#include "SpeechFixtures.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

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

// The program search path for one test.
class ScopedPath
{
public:
    explicit ScopedPath(const wxString& path)
    {
        m_had = wxGetEnv("PATH", &m_old);
        wxSetEnv("PATH", path);
    }
    ~ScopedPath()
    {
        if (m_had)
            wxSetEnv("PATH", m_old);
        else
            wxUnsetEnv("PATH");
    }

private:
    wxString m_old;
    bool m_had;
};

wxString SwiftFolder()
{
    return wxFileName(FakeEngine::SwiftPath()).GetPath();
}

// Makes the folder and its voice subfolders.
wxString MakeVoices(const wxString& name, std::initializer_list<const char*> voices)
{
    const wxString folder = TestHome() + "/" + name;
    for (const char* voice : voices)
        wxFileName::Mkdir(folder + "/" + voice, 0700, wxPATH_MKDIR_FULL);
    return folder;
}

std::string Option(const FakeEngineRun& run, const std::string& option)
{
    for (size_t i = 0; i + 1 < run.args.size(); ++i)
        if (run.args[i] == option)
            return run.args[i + 1];
    return std::string();
}

} // namespace

TEST(SpeechCepstral, RegisteredAfterTheEspeakProgramOnEachChannel)
{
    VoSpeech speech;
    for (int c = 0; c < 2; ++c)
    {
        wxTextToSpeech& tts = speech.GetTextToSpeech(c, false);
        ASSERT_GE(tts.GetHandlerCount(), 2u);
        EXPECT_EQ(tts.GetEngineNames()[1], "Cepstral");
        EXPECT_EQ(tts.GetEngineDisplayNames()[1], "Cepstral");
        EXPECT_TRUE(wxDynamicCast(tts.FindHandler("Cepstral"), wxTTSCepstralHandler));
    }
    EXPECT_NE(speech.GetTextToSpeech(0, false).FindHandler("Cepstral"),
              speech.GetTextToSpeech(1, false).FindHandler("Cepstral"));
    EXPECT_EQ(VoSpeech::GetFallbackEngineName("Cepstral"), VoSpeech::GetDefaultEngineName());
}

// Each channel's Cepstral keeps its own voice and locations, loaded from the
// store and saved back, and speaks with them.
TEST(SpeechCepstral, EachChannelKeepsItsOwnCepstralSettings)
{
    const wxString voicesA = MakeVoices("voices-a", {"Lawrence", "Callie"});
    const wxString voicesB = MakeVoices("voices-b", {"David"});
    {
        auto store = OpenStore();
        store->Write("SpeechMain/Engine", "Cepstral");
        store->Write("SpeechMain/Speed", 0);
        store->Write("SpeechMain/CepstralVoice", "Lawrence");
        store->Write("SpeechMain/CepstralProgramLocation", FakeEngine::SwiftPath());
        store->Write("SpeechMain/CepstralDataLocation", voicesA);
        store->Write("SpeechContent/Engine", "Cepstral");
        store->Write("SpeechContent/CepstralVoice", "David");
        store->Write("SpeechContent/CepstralProgramLocation", "swift");
        store->Write("SpeechContent/CepstralDataLocation", voicesB);
    }
    ScopedPath path(SwiftFolder());
    FakeEngine engine;
    VoSpeech speech;
    speech.GetPolicy().EnableSpeech(true);
    {
        auto store = OpenStore();
        speech.LoadSettings(*store);
    }
    const struct
    {
        int channel;
        const char* voice;
        wxString program;
        wxString data;
        const char* voices;
        const char* rate;
    } expected[] = {{0, "Lawrence", FakeEngine::SwiftPath(), voicesA, "Callie,Lawrence", "speech/rate=80"},
                    {1, "David", "swift", voicesB, "David", "speech/rate=235"}};
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.channel);
        wxTextToSpeech& tts = speech.GetTextToSpeech(e.channel, false);
        ASSERT_EQ(tts.GetEngine(), "Cepstral");
        EXPECT_EQ(tts.GetVoice(), e.voice);
        EXPECT_EQ(tts.GetProgramLocation(), e.program);
        EXPECT_EQ(tts.GetDataLocation(), e.data);
        EXPECT_EQ(wxJoin(tts.GetAvailableVoices(), ','), e.voices);

        engine.Clear();
        speech.DoSay(wxString::Format("channel %d", e.channel), e.channel);
        ASSERT_TRUE(engine.WaitForRuns(1));
        const FakeEngineRun run = engine.Runs()[0];
        EXPECT_EQ(run.args.back(), std::string(wxString::Format("channel %d", e.channel).utf8_str()));
        EXPECT_EQ(Option(run, "-n"), e.voice);
        EXPECT_EQ(Option(run, "-p"), e.rate);
        EXPECT_TRUE(PumpUntil([&] { return !tts.IsSpeaking(); }));
    }

    speech.GetTextToSpeech(1, false).SetVoice("Other");
    {
        auto store = OpenStore();
        speech.SaveSettings(*store);
    }
    auto store = OpenStore();
    EXPECT_EQ(store->Read("SpeechMain/Engine", wxString()), "Cepstral");
    EXPECT_EQ(store->Read("SpeechMain/CepstralVoice", wxString()), "Lawrence");
    EXPECT_EQ(store->Read("SpeechMain/CepstralDataLocation", wxString()), voicesA);
    EXPECT_EQ(store->Read("SpeechContent/CepstralVoice", wxString()), "Other");
    EXPECT_EQ(store->Read("SpeechContent/CepstralProgramLocation", wxString()), "swift");
    EXPECT_EQ(store->Read("SpeechContent/CepstralVoiceVariant", wxString()), "None");
}

// No swift anywhere: the first utterance says once why the default engine
// (here, without a sound server, the eSpeak program it hands over to)
// speaks instead, every utterance is heard through it, Cepstral stays the
// channel's engine so that its program can still be pointed at, and the
// choice is saved; once the program is found, Cepstral itself speaks.
TEST(SpeechCepstral, WithoutSwiftTheDefaultEngineSpeaksAndTheUserIsToldOnce)
{
    const wxString empty = TestHome() + "/empty";
    wxFileName::Mkdir(empty, 0700, wxPATH_MKDIR_FULL);
    ScopedPath path(empty);
    FakeEngine engine;
    VoSpeech speech;
    speech.GetPolicy().EnableSpeech(true);
    speech.GetPolicy().EnableMultipleVoices(false);
    speech.GetTextToSpeech(0, false).FindHandler("eSpeak")->SetProgramLocation(FakeEngine::Path());
    wxTTSSpeechSettings& settings = speech.GetSpeechSettings(0, false);
    settings.m_engine = "Cepstral";
    settings.m_speed = 0;
    ASSERT_TRUE(settings.Apply());
    wxTextToSpeech& tts = speech.GetTextToSpeech(0, false);

    LogRecorder log;
    for (const char* text : {"first words", "second words", "third words"})
    {
        SCOPED_TRACE(text);
        engine.Clear();
        EXPECT_TRUE(speech.DoSay(text, VoCHANNEL_MAIN));
        ASSERT_TRUE(engine.WaitForRuns(1));
        const FakeEngineRun run = engine.Runs()[0];
        EXPECT_EQ(run.args[0], FakeEngine::Path().utf8_string()); // the eSpeak program
        EXPECT_EQ(run.args.back(), text);
        EXPECT_EQ(Option(run, "-s"), "80") << "at the channel's speed";
        EXPECT_EQ(tts.GetEngine(), "Cepstral");
        EXPECT_TRUE(PumpUntil([&] { return !speech.GetTextToSpeech(0, false).IsSpeaking(); }));
    }
    wxLog::FlushActive();
    ASSERT_EQ(log.m_messages.size(), 1u);
    EXPECT_EQ(log.m_levels[0], wxLOG_Warning);
    EXPECT_EQ(log.m_messages[0],
              "Speaking through eSpeak: Cepstral cannot be used (its program \"swift\" could "
              "not be run; install swift or choose its program location in the speech "
              "settings).");
    {
        auto store = OpenStore();
        speech.SaveSettings(*store);
        EXPECT_EQ(store->Read("SpeechMain/Engine", wxString()), "Cepstral");
    }

    // A stop reaches the engine speaking for Cepstral.
    engine.SetSleepMs(5000);
    engine.Clear();
    speech.DoSay("a long one", VoCHANNEL_MAIN);
    ASSERT_TRUE(engine.WaitForRuns(1));
    wxTTSHandler* espeak = tts.FindHandler("eSpeak");
    EXPECT_TRUE(espeak->IsSpeaking());
    speech.StopSpeech();
    EXPECT_FALSE(espeak->IsSpeaking());
    engine.SetSleepMs(0);

    // Pointed at its program, Cepstral speaks for itself.
    tts.SetProgramLocation(FakeEngine::SwiftPath());
    engine.Clear();
    speech.DoSay("found it", VoCHANNEL_MAIN);
    ASSERT_TRUE(engine.WaitForRuns(1));
    EXPECT_EQ(engine.Runs()[0].args[0], FakeEngine::SwiftPath().utf8_string());
    EXPECT_EQ(engine.Runs()[0].args.back(), "found it");
    EXPECT_TRUE(PumpUntil([&] { return !tts.IsSpeaking(); }));
    wxLog::FlushActive();
    EXPECT_EQ(log.m_messages.size(), 1u);
}

// Stored as the choice while swift is missing: the next start keeps
// Cepstral as the engine, and the default speaks for it.
TEST(SpeechCepstral, AStoredChoiceIsKeptWithoutSwift)
{
    {
        auto store = OpenStore();
        store->Write("SpeechMain/Engine", "Cepstral");
        store->Write("SpeechMain/eSpeakProgramLocation", FakeEngine::Path());
    }
    const wxString empty = TestHome() + "/empty";
    wxFileName::Mkdir(empty, 0700, wxPATH_MKDIR_FULL);
    ScopedPath path(empty);
    FakeEngine engine;
    VoSpeech speech;
    speech.GetPolicy().EnableSpeech(true);
    speech.GetPolicy().EnableMultipleVoices(false);
    {
        auto store = OpenStore();
        speech.LoadSettings(*store);
    }
    EXPECT_EQ(speech.GetTextToSpeech(0, false).GetEngine(), "Cepstral");
    EXPECT_EQ(speech.GetSpeechSettings(0, false).m_engine, "Cepstral");
    EXPECT_TRUE(speech.DoSay("welcome", VoCHANNEL_MAIN));
    ASSERT_TRUE(engine.WaitForRuns(1));
    EXPECT_EQ(engine.Runs()[0].args.back(), "welcome");
    EXPECT_TRUE(
        PumpUntil([&] { return !speech.GetTextToSpeech(0, false).FindHandler("eSpeak")->IsSpeaking(); }));
}

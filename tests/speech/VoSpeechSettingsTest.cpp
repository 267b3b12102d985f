// SPDX-License-Identifier: GPL-3.0-or-later
// Engines of the two channels and their settings in the configuration store.
#include "SpeechFixtures.h"

#include "support/TestSupport.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSTransformer.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <vector>

using namespace vo::test;

namespace
{

// The application's own store, in the test's HOME; written when closed.
std::unique_ptr<wxConfig> OpenStore()
{
    // A fresh HOME has no configuration folder yet.
    wxFileName::Mkdir(TestHome() + wxT("/.config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // Each call makes a separate object that read the file when it was made. That is why the tests
    // end the block around a writing store before they open the next one: values still held by an
    // open store would not be seen.
    return std::make_unique<wxConfig>(wxT("Vorna Simple Sample"), wxT("Quorvane Software"));
}

// Looks the handler up by engine name, so it also works while another engine is the channel's
// choice. With false the two channels give different objects even while multiple voices are off;
// ConfiguringActsOnBothChannelsWithMultipleVoicesOff checks that their owners differ.
wxTTSHandler& Espeak(VoSpeech& speech, int channel)
{
    wxTTSHandler* handler = speech.GetTextToSpeech(channel, false).FindHandler(wxT("eSpeak"));
    EXPECT_TRUE(handler);
    return *handler;
}

// One channel's values, used both to set it and to check it. speed, volume and pitch are
// percentages; rate is what speed must come to in the engine, so SetChannel does not write it and
// only ExpectChannel reads it.
struct ChannelValues
{
    int speed, rate, volume, pitch, punctuation, capitals; // rate: espeak-ng's words per minute
    const char* testText;
    const char* voice;
    const char* variant;
    const char* program;
    const char* data;
};

// The general values go through the settings record and reach the engine with Apply; voice,
// variant and the two locations are set on the handler itself. A failed Apply ends only this
// function, not the test that called it, because a fatal assertion returns from the function it
// stands in.
void SetChannel(VoSpeech& speech, int c, const ChannelValues& v)
{
    wxTTSSpeechSettings& s = speech.GetSpeechSettings(c, false);
    s.m_speed = v.speed;
    s.m_volume = v.volume;
    s.m_pitch = v.pitch;
    s.m_punctuation = v.punctuation;
    s.m_capitals = v.capitals;
    s.m_testText = v.testText;
    // A new channel's record names the built-in engine. Without this line the record would go on
    // naming it and the check of m_engine in ExpectChannel would fail.
    s.m_engine = wxT("eSpeak");
    ASSERT_TRUE(s.Apply());
    wxTTSHandler& h = Espeak(speech, c);
    h.SetVoice(v.voice);
    h.SetVoiceVariant(v.variant);
    h.SetProgramLocation(v.program);
    h.SetDataLocation(v.data);
}

// Checks a channel in three layers: the record, the texts held by the handler, and the native
// values the handler speaks with. A load that fills in the record but forgets Apply passes the
// first layer and fails the last.
void ExpectChannel(VoSpeech& speech, int c, const ChannelValues& v)
{
    SCOPED_TRACE(testing::Message() << "channel " << c);
    const wxTTSSpeechSettings& s = speech.GetSpeechSettings(c, false);
    EXPECT_EQ(s.m_speed, v.speed);
    EXPECT_EQ(s.m_volume, v.volume);
    EXPECT_EQ(s.m_pitch, v.pitch);
    EXPECT_EQ(s.m_punctuation, v.punctuation);
    EXPECT_EQ(s.m_capitals, v.capitals);
    EXPECT_EQ(s.m_engine, wxT("eSpeak"));
    EXPECT_EQ(s.m_testText, v.testText);
    wxTTSHandler& h = Espeak(speech, c);
    EXPECT_EQ(h.GetVoice(), v.voice);
    EXPECT_EQ(h.GetVoiceVariant(), v.variant);
    EXPECT_EQ(h.GetProgramLocation(), v.program);
    EXPECT_EQ(h.GetDataLocation(), v.data);
    // Applied to the engine, not only stored in the record.
    EXPECT_EQ(speech.GetTextToSpeech(c, false).GetEngine(), wxT("eSpeak"));
    // Volume and pitch are worked out from the handler's own limits, but the rate is compared with
    // a fixed figure, so a change to the speed scale shows here instead of moving both sides
    // alike.
    EXPECT_EQ(h.GetSpeed(), v.rate);
    EXPECT_EQ(h.GetVolume(), wxTTSHandler::PercentToNative(v.volume, h.GetMinVolume(), h.GetMaxVolume()));
    EXPECT_EQ(h.GetPitch(), wxTTSHandler::PercentToNative(v.pitch, h.GetMinPitch(), h.GetMaxPitch()));
    EXPECT_EQ(h.GetPropertyLong(wxT("Punctuation")), v.punctuation);
    EXPECT_EQ(h.GetPropertyLong(wxT("Capitals")), v.capitals);
}

// The two sets differ in every field, so a value that lands in the other channel is noticed.
// Speed, volume and pitch also stay away from 50, the value a new channel has, so a key that was
// not loaded is noticed too.
const ChannelValues kMain = {
    20, 142, 30, 40, 1, 2, "Main test", "en-us", "Female 2", "/usr/bin/espeak", "/opt/main-data"};
// 80 % is 700 words per minute, far above the 390 at the top of the old scale. This channel
// therefore also covers the case where the old "Speed" key cannot express the rate.
const ChannelValues kContent = {
    80, 700, 70, 60, 3, 1, "Content test", "de", "Male 3", "/usr/bin/espeak-ng", "/opt/content-data"};

} // namespace

// The tests other than the audio tests have no sound server: the built-in
// engine, the default, hands over to the eSpeak program.
TEST(SpeechEngines, BothChannelsStartOnTheDefaultEngineOrItsFallback)
{
    // Must exist before the VoSpeech: the message about the fallback is logged while that is
    // constructed.
    LogRecorder log;
    VoSpeech speech;
    EXPECT_EQ(VoSpeech::GetDefaultEngineName(), wxTTSEspeakLibHandler::EngineName);
    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE(c);
        wxTextToSpeech& tts = speech.GetTextToSpeech(c, false);
        const wxTTSSpeechSettings& s = speech.GetSpeechSettings(c, false);
        // The two names differ on purpose. GetEngine tells which engine speaks after the fallback,
        // m_engine which one was chosen, and the choice is what gets saved.
        EXPECT_EQ(tts.GetEngine(), wxT("eSpeak"));
        EXPECT_EQ(s.m_engine, wxTTSEspeakLibHandler::EngineName);
        EXPECT_EQ(s.m_textToSpeech, &tts);
        EXPECT_EQ(s.m_speed, 50);
        EXPECT_EQ(s.m_testText, wxT("Testing text to speech settings."));
        EXPECT_EQ(tts.GetTransformer(), speech.GetTransformer());
        // Multiple voices are on: both channels get priority 2.
        EXPECT_EQ(Espeak(speech, c).GetPropertyLong(wxT("Priority")), 2);
        // Speed, volume and pitch reached the engine that speaks.
        EXPECT_EQ(Espeak(speech, c).GetSpeed(wxTTS_UNITS_PERCENT), 50);
    }
    EXPECT_TRUE(speech.GetTransformer());
    EXPECT_TRUE(speech.GetPolicy().IsMultipleVoicesEnabled());
    EXPECT_FALSE(speech.GetPolicy().IsSpeechEnabled());
    EXPECT_TRUE(wxDynamicCast(speech.GetFirstSpeechEventHandler(), VoStandardSpeechEventHandler));

    // Told once, for both channels, with no warning about a failed engine.
    wxLog::FlushActive();
    // Fatal, since the next check reads the first message and an empty list has none.
    ASSERT_EQ(log.m_messages.size(), 1u);
    EXPECT_TRUE(
        log.m_messages[0].StartsWith(wxT("Speaking through eSpeak: espeak-ng (built in) cannot be used (")))
        << log.m_messages[0];
}

TEST(SpeechEngines, AStoredChoiceIsKeptThroughTheFallback)
{
    {
        auto store = OpenStore();
        store->Write(wxT("SpeechMain/Engine"), wxTTSEspeakLibHandler::EngineName);
        // Only the old key is written, with no "Rate" beside it, so loading has to convert it.
        store->Write(wxT("SpeechMain/Speed"), 80);
        store->Write(wxT("SpeechContent/Engine"), wxT("eSpeak"));
    }
    LogRecorder log;
    VoSpeech speech;
    {
        auto store = OpenStore();
        speech.LoadSettings(*store);
    }
    EXPECT_EQ(speech.GetTextToSpeech(0, false).GetEngine(), wxT("eSpeak"));
    // The old 80 %, 328 words per minute, on today's scale of both engines.
    EXPECT_EQ(Espeak(speech, 0).GetSpeed(wxTTS_UNITS_PERCENT), 56);
    // The figures in this file fit two scales. The old one is 80 + 3.1 words per minute for each
    // percent, so 80 % gives 80 + 248 = 328. The present one is the same up to 50 % (235) and then
    // climbs 15.5 for each percent, so 328 lies (328 - 235) / 15.5 = 6 above 50, which is the 56 %
    // checked before.
    EXPECT_EQ(Espeak(speech, 0).GetSpeed(), 328);
    EXPECT_EQ(speech.GetTextToSpeech(1, false).GetEngine(), wxT("eSpeak"));
    {
        auto store = OpenStore();
        speech.SaveSettings(*store);
    }
    auto store = OpenStore();
    // The choice is written back, not the eSpeak program that stood in for it. Otherwise one
    // session without sound would replace the user's engine for good.
    EXPECT_EQ(store->Read(wxT("SpeechMain/Engine"), wxString()), wxTTSEspeakLibHandler::EngineName);
    EXPECT_EQ(store->Read(wxT("SpeechContent/Engine"), wxString()), wxT("eSpeak"));
    // Construction and loading both met the fallback: one message.
    wxLog::FlushActive();
    EXPECT_EQ(log.m_messages.size(), 1u);
}

// speech-dispatcher not running: the default engine speaks instead, and
// where that cannot play either, the eSpeak program; each told once.
TEST(SpeechEngines, SpeechDispatcherNotRunningFallsBackToTheDefaultEngine)
{
    {
        auto store = OpenStore();
        store->Write(wxT("SpeechMain/Engine"), wxT("Speech Dispatcher"));
        store->Write(wxT("SpeechContent/Engine"), wxT("Speech Dispatcher"));
    }
    // Constructed before the recorder, the reverse of the tests above: the message about the
    // built-in engine goes out here and is not counted, so only what LoadSettings logs is left to
    // check.
    VoSpeech speech;
    LogRecorder log;
    {
        auto store = OpenStore();
        speech.LoadSettings(*store);
    }
    for (int c = 0; c < 2; ++c)
    {
        // Two steps down: Speech Dispatcher hands over to the built-in engine, and that to the
        // eSpeak program. The message checked below names the built-in engine because it reports
        // the first step only.
        EXPECT_EQ(speech.GetTextToSpeech(c, false).GetEngine(), wxT("eSpeak"));
        EXPECT_EQ(speech.GetSpeechSettings(c, false).m_engine, wxT("Speech Dispatcher"));
    }
    wxLog::FlushActive();
    ASSERT_EQ(log.m_messages.size(), 1u); // the built-in engine was told at construction
    // The user's own choice cannot speak: a warning, as when it is lost
    // while the program runs.
    EXPECT_EQ(log.m_levels[0], wxLOG_Warning);
    EXPECT_TRUE(log.m_messages[0].StartsWith(
        wxT("Speaking through espeak-ng (built in): Speech Dispatcher cannot be used (")))
        << log.m_messages[0];
}

// The user's own default module is a choice as well as a named one.
TEST(SpeechSettings, TheOutputModuleOfEachChannelIsKept)
{
    {
        VoSpeech speech;
        // Set on a handler that is not the channel's current engine: the module is saved for it
        // all the same.
        speech.GetTextToSpeech(0, false)
            .FindHandler(wxT("Speech Dispatcher"))
            ->SetProperty(wxT("Output module"), wxT("espeak-ng"));
        auto store = OpenStore();
        // Left in the store for the save to overwrite. Channel 1 has no module set, and an empty
        // one must be written out as empty; if the save skipped it, "festival" would come back at
        // the next load.
        store->Write(wxT("SpeechContent/Speech DispatcherOutputModule"), wxT("festival"));
        speech.SaveSettings(*store);
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->Read(wxT("SpeechMain/Speech DispatcherOutputModule"), wxT("?")), wxT("espeak-ng"));
        // The "?" default tells a key stored as empty from one that is not there.
        EXPECT_EQ(store->Read(wxT("SpeechContent/Speech DispatcherOutputModule"), wxT("?")), wxT(""));
        // Engines without modules store none.
        EXPECT_FALSE(store->Exists(wxT("SpeechMain/eSpeakOutputModule")));
        store->Write(wxT("SpeechContent/Speech DispatcherOutputModule"), wxT("festival"));
    }
    VoSpeech speech;
    auto store = OpenStore();
    speech.LoadSettings(*store);
    const char* expected[2] = {"espeak-ng", "festival"};
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(speech.GetTextToSpeech(c, false)
                      .FindHandler(wxT("Speech Dispatcher"))
                      ->GetPropertyString(wxT("Output module")),
                  expected[c]);
}

TEST(SpeechEngines, ConfiguringActsOnBothChannelsWithMultipleVoicesOff)
{
    VoSpeech speech;
    speech.GetPolicy().EnableMultipleVoices(false);

    auto* transformer = new wxTTSTransformer;
    speech.SetTransformer(transformer);
    EXPECT_EQ(speech.GetTransformer(), transformer);
    EXPECT_EQ(speech.GetTextToSpeech(VoCHANNEL_MAIN, false).GetTransformer(), transformer);
    EXPECT_EQ(speech.GetTextToSpeech(VoCHANNEL_CONTENT, false).GetTransformer(), transformer);

    // A second registration keeps one handler per engine and channel.
    EXPECT_TRUE(speech.InitEngines());
    for (int c = 0; c < 2; ++c)
    {
        wxTextToSpeech& tts = speech.GetTextToSpeech(c, false);
        wxArrayString names;
        names.Add(wxT("eSpeak"));
        names.Add(wxT("Cepstral"));
        names.Add(wxTTSEspeakLibHandler::EngineName);
        names.Add(wxT("Speech Dispatcher"));
        EXPECT_EQ(tts.GetEngineNames(), names);
        EXPECT_EQ(tts.GetEngine(), wxT("eSpeak")); // no sound server here
        EXPECT_EQ(speech.GetSpeechSettings(c, false).m_textToSpeech, &tts);
        EXPECT_EQ(Espeak(speech, c).GetPropertyLong(wxT("Priority")), 0);
    }
    // With one handler shared by both channels, setting a voice for the content would change the
    // main voice as well.
    EXPECT_NE(Espeak(speech, 0).GetOwner(), Espeak(speech, 1).GetOwner());
}

// Saves from one VoSpeech, checks the keys in the file, then loads into another. The look at the
// keys is needed because a key renamed in both saving and loading would still survive the round
// trip, yet settings stored earlier would be lost.
TEST(SpeechSettings, RoundTripThroughTheStoreWithTheStoredKeys)
{
    {
        VoSpeech speech;
        SetChannel(speech, 0, kMain);
        SetChannel(speech, 1, kContent);
        // None of these is what a new VoSpeech starts with (verbosity 3, multiple voices on), so
        // finding them after the load shows that they came from the store.
        speech.GetPolicy().SetVerbosity(5);
        speech.GetPolicy().EnableMultipleVoices(false);
        speech.GetPolicy().m_typingEcho = VoTYPING_ECHO_WORDS;
        auto store = OpenStore();
        EXPECT_TRUE(speech.SaveSettings(*store));
    }

    // The keys, as other versions of the program read them.
    {
        auto store = OpenStore();
        // The speed is stored twice: "Rate" on the present scale and "Speed" on the old one. 20 %
        // is 142 words per minute on both, so the main channel stores 20 under each key.
        struct
        {
            const char* key;
            const char* value;
        } const keys[] = {
            {"SpeechMain/Rate", "20"},
            {"SpeechMain/Speed", "20"},
            {"SpeechMain/Volume", "30"},
            {"SpeechMain/Pitch", "40"},
            {"SpeechMain/Engine", "eSpeak"},
            {"SpeechMain/TestText", "Main test"},
            {"SpeechMain/eSpeakVoice", "en-us"},
            {"SpeechMain/eSpeakVoiceVariant", "Female 2"},
            {"SpeechMain/eSpeakProgramLocation", "/usr/bin/espeak"},
            {"SpeechMain/eSpeakDataLocation", "/opt/main-data"},
            {"SpeechContent/Rate", "80"},
            // 700 words per minute: as near as the old scale comes.
            {"SpeechContent/Speed", "100"},
            {"SpeechContent/Volume", "70"},
            {"SpeechContent/Pitch", "60"},
            {"SpeechContent/Engine", "eSpeak"},
            {"SpeechContent/TestText", "Content test"},
            {"SpeechContent/eSpeakVoice", "de"},
            {"SpeechContent/eSpeakVoiceVariant", "Male 3"},
            {"SpeechContent/eSpeakProgramLocation", "/usr/bin/espeak-ng"},
            {"SpeechContent/eSpeakDataLocation", "/opt/content-data"},
            {"SpeechPolicy/Verbosity", "5"},
            {"SpeechPolicy/MultipleVoices", "0"},
            {"SpeechPolicy/TypingEcho", "3"},
        };
        for (const auto& k : keys)
        {
            // Asked separately from the value so that a missing key is reported as missing, by its
            // name.
            EXPECT_TRUE(store->HasEntry(k.key)) << k.key;
            EXPECT_EQ(store->Read(k.key, wxT("<missing>")), k.value) << k.key;
        }
    }

    VoSpeech speech;
    auto store = OpenStore();
    EXPECT_TRUE(speech.LoadSettings(*store));
    // Multiple voices were off when saved: each group still went to its own
    // channel.
    ExpectChannel(speech, 0, kMain);
    ExpectChannel(speech, 1, kContent);
    EXPECT_EQ(speech.GetPolicy().GetVerbosity(), 5);
    EXPECT_FALSE(speech.GetPolicy().IsMultipleVoicesEnabled());
    EXPECT_EQ(speech.GetPolicy().m_typingEcho, VoTYPING_ECHO_WORDS);
    EXPECT_FALSE(speech.GetPolicy().IsSpeechEnabled());
}

// "Speed" is the key of files from before the scale reached espeak-ng's
// speed-up: read alone it is heard at the rate it always was; beside "Rate"
// it counts only when it no longer says the same (an older version of the
// program changed it since).
TEST(SpeechSettings, AnOldSpeedIsHeardAsBeforeAndARateBesideItWinsUnlessTheyDisagree)
{
    // Old 100 alone is 390 words per minute, now 50 + 155 / 15.5 = 60 %. Rate 80 is 700, for which
    // a save writes Speed 100, so the pair 80 and 100 agrees and Rate counts. The pair 80 and 40
    // does not agree, so Speed counts: 80 + 124 = 204, which is 40 % on both scales.
    const struct
    {
        long rate, speed; // -1: no such key
        int percent, wordsPerMinute;
    } cases[] = {
        {-1, 100, 60, 390}, {-1, 50, 50, 235},  {-1, 20, 20, 142},
        {70, -1, 70, 545},  {80, 100, 80, 700}, {80, 40, 40, 204},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "Rate " << c.rate << ", Speed " << c.speed);
        {
            auto store = OpenStore();
            // The cases share one store. Without this the Speed 20 of the third case would still
            // lie beside the Rate 70 of the fourth, disagree with it and win.
            store->DeleteAll();
            store->Write(wxT("SpeechMain/Engine"), wxT("eSpeak"));
            if (c.rate >= 0)
                store->Write(wxT("SpeechMain/Rate"), c.rate);
            if (c.speed >= 0)
                store->Write(wxT("SpeechMain/Speed"), c.speed);
        }
        VoSpeech speech;
        auto store = OpenStore();
        speech.LoadSettings(*store);
        EXPECT_EQ(speech.GetSpeechSettings(0, false).m_speed, c.percent);
        EXPECT_EQ(Espeak(speech, 0).GetSpeed(), c.wordsPerMinute);
    }
}

TEST(SpeechSettings, MultipleVoicesOffKeepsTheMainVoiceSettings)
{
    // The user's main voice is stored; then a session runs with multiple
    // voices off and a different content voice.
    {
        VoSpeech speech;
        SetChannel(speech, 0, kMain);
        SetChannel(speech, 1, kContent);
        speech.GetPolicy().EnableMultipleVoices(false);
        auto store = OpenStore();
        speech.SaveSettings(*store);
    }
    {
        VoSpeech speech;
        auto store = OpenStore();
        speech.LoadSettings(*store);
        // Fatal, because the rest shows nothing unless this session really runs with multiple
        // voices off.
        ASSERT_FALSE(speech.GetPolicy().IsMultipleVoicesEnabled());
        ExpectChannel(speech, 0, kMain);
        speech.SaveSettings(*store);
    }
    auto store = OpenStore();
    // Read after the second session has saved. Had that session written the content voice into the
    // main group, this would be 80 and the voice "de". The default of 0 makes a lost key fail as
    // well.
    EXPECT_EQ(store->Read(wxT("SpeechMain/Rate"), 0L), 20);
    EXPECT_EQ(store->Read(wxT("SpeechMain/eSpeakVoice"), wxString()), wxT("en-us"));
    EXPECT_EQ(store->Read(wxT("SpeechContent/Rate"), 0L), 80);
    EXPECT_EQ(store->Read(wxT("SpeechContent/eSpeakVoice"), wxString()), wxT("de"));
}

TEST(SpeechSettings, MissingAndEmptyKeysKeepCurrentValues)
{
    {
        auto store = OpenStore();
        store->Write(wxT("SpeechMain/Volume"), 90);
        store->Write(wxT("SpeechMain/eSpeakVoice"), wxString()); // empty: handler keeps its voice
        store->Write(wxT("SpeechContent/eSpeakVoiceVariant"), wxT("Female 1"));
    }
    VoSpeech speech;
    // Taken before the load and required to be non-empty; otherwise the comparison after the load
    // could not tell a kept voice from one emptied by the stored key.
    const wxString voice = Espeak(speech, 0).GetVoice();
    ASSERT_FALSE(voice.empty());
    auto store = OpenStore();
    speech.LoadSettings(*store);
    const wxTTSSpeechSettings& s = speech.GetSpeechSettings(0, false);
    EXPECT_EQ(s.m_volume, 90);
    EXPECT_EQ(s.m_speed, 50);
    EXPECT_EQ(s.m_pitch, 50);
    EXPECT_EQ(s.m_engine, VoSpeech::GetDefaultEngineName());
    EXPECT_EQ(s.m_testText, wxT("Testing text to speech settings."));
    EXPECT_EQ(Espeak(speech, 0).GetVoice(), voice);
    // The content group has no "Engine" key, so the channel stays on its default choice, yet the
    // eSpeak handler still receives its stored variant.
    EXPECT_EQ(Espeak(speech, 1).GetVoiceVariant(), wxT("Female 1"));
    EXPECT_EQ(speech.GetPolicy().GetVerbosity(), 3);
    EXPECT_TRUE(speech.GetPolicy().IsMultipleVoicesEnabled());
}

TEST(SpeechSettings, UnknownEngineLeavesTheChannelUnchanged)
{
    {
        auto store = OpenStore();
        store->Write(wxT("SpeechContent/Engine"), wxT("No Such Engine"));
        // Speed and pitch are far from the 50 that the channel has, so applying them to the engine
        // that stays would be noticed.
        store->Write(wxT("SpeechContent/Speed"), 95);
        store->Write(wxT("SpeechContent/Pitch"), 5);
        store->Write(wxT("SpeechContent/TestText"), wxT("Still read"));
    }
    VoSpeech speech;
    // Chosen explicitly because a new record names the built-in engine. Only so does "eSpeak" in
    // the record after the load show that the earlier choice was put back.
    speech.GetSpeechSettings(1, false).m_engine = wxT("eSpeak");
    ASSERT_TRUE(speech.GetSpeechSettings(1, false).Apply());
    wxTTSHandler& h = Espeak(speech, 1);
    const long speed = h.GetSpeed(), pitch = h.GetPitch();
    auto store = OpenStore();
    // An engine name that is not known does not make the load as a whole fail.
    EXPECT_TRUE(speech.LoadSettings(*store));
    const wxTTSSpeechSettings& s = speech.GetSpeechSettings(1, false);
    EXPECT_EQ(speech.GetTextToSpeech(1, false).GetEngine(), wxT("eSpeak"));
    EXPECT_EQ(h.GetSpeed(), speed);
    EXPECT_EQ(h.GetPitch(), pitch);
    // The record still describes the engine in force, so it is what is
    // shown and saved.
    EXPECT_EQ(s.m_engine, wxT("eSpeak"));
    EXPECT_EQ(s.m_speed, 50);
    EXPECT_EQ(s.m_pitch, 50);
    // The test text does not depend on the engine, so it is taken over even though the speed and
    // pitch stored beside it are not.
    EXPECT_EQ(s.m_testText, wxT("Still read"));
}

TEST(SpeechSettings, StoredPolicyOutsideItsRangeIsIgnored)
{
    // Verbosity runs from 1 to 5, and both ends are accepted. A value outside leaves the 3 in
    // force and is not moved to the nearest end: 6 gives 3, not 5, and 0 gives 3, not 1.
    struct
    {
        long stored;
        int expected;
    } const cases[] = {{1, 1}, {5, 5}, {0, 3}, {6, 3}, {-2, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        {
            auto store = OpenStore();
            store->Write(wxT("SpeechPolicy/Verbosity"), c.stored);
        }
        // A new object for each case starts at 3 again. One kept across the cases would carry the
        // 5 of the second into the third, where the ignored 0 is expected to leave 3.
        VoSpeech speech;
        auto store = OpenStore();
        speech.LoadSettings(*store);
        EXPECT_EQ(speech.GetPolicy().GetVerbosity(), c.expected);
    }
}

TEST(SpeechSettings, VoicesTheEngineCannotMixSwitchMultipleVoicesOff)
{
    // Whether the engine can mix matters only when both channels use the same one: the third case
    // also has concurrent off, yet keeps multiple voices. The priority follows the outcome, 2 with
    // multiple voices and 0 without.
    struct
    {
        const char* what;
        const char* contentEngine;
        bool concurrent;
        bool multipleVoices;
        long priority;
    } const cases[] = {
        {"same engine, cannot mix", "Recorder", false, false, 0},
        {"same engine, can mix", "Recorder", true, true, 2},
        {"different engines", "eSpeak", false, true, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            auto store = OpenStore();
            store->Write(wxT("SpeechMain/Engine"), wxT("Recorder"));
            store->Write(wxT("SpeechContent/Engine"), c.contentEngine);
            store->Write(wxT("SpeechMain/RecorderVoice"), wxT("alpha"));
            store->Write(wxT("SpeechContent/RecorderVoice"), wxT("beta"));
            // Stored as on in each case, so where it ends up off the load itself has switched it
            // off.
            store->Write(wxT("SpeechPolicy/MultipleVoices"), true);
        }
        RecordedSpeech rec;
        // Set before LoadSettings, which decides about multiple voices from it.
        rec.Recorder(0).m_concurrent = c.concurrent;
        rec.Recorder(1).m_concurrent = c.concurrent;
        auto store = OpenStore();
        rec.Speech().LoadSettings(*store);
        EXPECT_EQ(rec.Recorder(1).GetVoice(), wxT("beta"));
        EXPECT_EQ(rec.Speech().GetTextToSpeech(1, false).GetEngine(), c.contentEngine);
        EXPECT_EQ(rec.Speech().CanUseMultipleVoices(), c.multipleVoices);
        EXPECT_EQ(rec.Speech().GetPolicy().IsMultipleVoicesEnabled(), c.multipleVoices);
        EXPECT_EQ(rec.Recorder(0).GetPropertyLong(wxT("Priority")), c.priority);
        // Goes through the current handler because in the last case the content channel speaks
        // with eSpeak and not with the recorder.
        EXPECT_EQ(
            rec.Speech().GetTextToSpeech(1, false).GetCurrentHandler()->GetPropertyLong(wxT("Priority")),
            c.priority);
    }
}

TEST(SpeechSettings, HandlerKeysAreWrittenEvenWhenEmpty)
{
    RecordedSpeech rec;
    auto store = OpenStore();
    rec.Speech().SaveSettings(*store);
    // Recorder is the chosen engine, but the list includes an eSpeak key: handlers that are not in
    // use store their locations too.
    for (const char* key : {"SpeechMain/RecorderProgramLocation", "SpeechContent/RecorderDataLocation",
                            "SpeechContent/eSpeakProgramLocation"})
        EXPECT_TRUE(store->HasEntry(key)) << key;
    // The stock voice and test text are not stored: they follow the
    // interface language, and a stored value would be taken for a choice.
    EXPECT_FALSE(store->HasEntry(wxT("SpeechMain/eSpeakVoice")));
    EXPECT_FALSE(store->HasEntry(wxT("SpeechMain/TestText")));
    EXPECT_EQ(store->Read(wxT("SpeechMain/RecorderProgramLocation"), wxT("<missing>")), wxT(""));
    EXPECT_EQ(store->Read(wxT("SpeechMain/Engine"), wxString()), wxT("Recorder"));
}

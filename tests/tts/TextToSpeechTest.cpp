// SPDX-License-Identifier: GPL-3.0-or-later
// The facade: handler registry, engine selection, forwarding with no engine,
// the settings record's Apply, and the path and XML utilities.
#include "tts/wxTTSHandler.h"
#include "tts/wxTTSSpeechSettings.h"
#include "tts/wxTextToSpeech.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/log.h>

namespace
{

// A handler whose answers the test sets, with the range 80..390 for speed.
class ScriptedHandler : public wxTTSHandler
{
public:
    // Passing false for initOk makes an engine that cannot start. The display name differs from
    // the name, so a test can see which of the two a call returned.
    explicit ScriptedHandler(const wxString& name, bool initOk = true)
        : wxTTSHandler(name, wxT("Display ") + name), m_initOk(initOk)
    {
    }

    bool Init() override
    {
        // Counted before the result is known, so failed starts count too, and a test can tell a
        // repeated start from a single one.
        ++m_inits;
        return m_initOk;
    }
    bool Uninit() override
    {
        // Several handlers may share one list, which then shows the order in which they were
        // closed. The facade calls this from its destructor as well, so the list has to outlive
        // the facade.
        if (m_uninitLog)
            m_uninitLog->Add(GetName());
        return true;
    }
    bool Speak(const wxString& text, int options) override
    {
        m_spoken = text;
        m_options = options;
        return true;
    }
    bool SpeakFile(const wxString&, int, const wxString&) override { return true; }
    bool IsSpeaking() const override { return m_speaking; }
    bool IsPaused() const override { return m_paused; }
    bool Stop() override
    {
        // Counts each call and then makes the engine idle, as a real stop would, so a later change
        // of engine sees neither speech nor a pause.
        ++m_stops;
        m_speaking = m_paused = false;
        return true;
    }
    // Knows one capability at a time, compared for equality and not as a set of bits.
    bool HasCapability(int capability) const override { return capability == m_capability; }
    wxString GetDefaultVoice() const override { return wxT("v"); }
    wxArrayString GetAvailableVoices() const override { return wxArrayString(); }
    wxString GetDefaultVoiceVariant() const override { return wxT("None"); }
    int GetMinSpeed() const override { return 80; }
    int GetMaxSpeed() const override { return 390; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 200; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 99; }

    bool m_initOk;
    int m_inits = 0;
    int m_stops = 0;
    bool m_speaking = false;
    bool m_paused = false;
    int m_capability = 0;
    wxString m_spoken;
    // Not owned; while it is null, Uninit records nothing.
    wxArrayString* m_uninitLog = nullptr;
};

// Counts warnings logged while it is alive.
class WarningCounter : public wxLog
{
public:
    // Becomes the active log target and keeps the one it replaces. m_messages is declared before
    // m_old and so is ready before the first message can arrive.
    WarningCounter() : m_old(wxLog::SetActiveTarget(this)) {}
    // The earlier target has to be back before this object is gone, or wxLog would keep a pointer
    // to a destroyed one.
    ~WarningCounter() override { wxLog::SetActiveTarget(m_old); }

    std::vector<wxString> m_messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        // Stores the text whatever its level and passes nothing on, so an empty list means that
        // nothing at all was logged and expected warnings do not clutter the test output.
        m_messages.push_back(msg);
    }

private:
    wxLog* m_old;
};

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.Add(wxString::FromUTF8(item));
    return out;
}

} // namespace

TEST(TextToSpeech, RegistryKeepsOrderAndRefusesDuplicateNames)
{
    wxTextToSpeech tts;
    auto* first = new ScriptedHandler(wxT("eSpeak"));
    ASSERT_TRUE(tts.AddHandler(first));
    ASSERT_TRUE(tts.AddHandler(new ScriptedHandler(wxT("Cepstral"))));

    ScriptedHandler duplicate(wxT("eSpeak")); // stays with the caller
    // A refused handler must not be taken over: this one lives on the stack, and a facade that
    // owned it would delete it. The null owner shows it was not attached.
    EXPECT_FALSE(tts.AddHandler(&duplicate));
    EXPECT_EQ(duplicate.GetOwner(), nullptr);

    EXPECT_EQ(tts.GetHandlerCount(), 2u);
    EXPECT_EQ(tts.FindHandler(wxT("eSpeak")), first);
    EXPECT_EQ(first->GetOwner(), &tts);
    EXPECT_EQ(tts.GetEngineNames(), Strings({"eSpeak", "Cepstral"}));
    EXPECT_EQ(tts.GetEngineDisplayNames()[1], wxT("Display Cepstral"));
    // One entry per handler even where the text is empty, so the indexes of the three lists match.
    EXPECT_EQ(tts.GetEngineDescriptions(), Strings({"", ""}));
    // Two handlers make 0 and 1 the valid indexes; the first one past the end gives null.
    EXPECT_EQ(tts.GetHandler(2), nullptr);
}

TEST(TextToSpeech, EngineLookupIsCaseSensitiveAndUnknownNamesLogNothing)
{
    wxTextToSpeech tts;
    tts.AddHandler(new ScriptedHandler(wxT("eSpeak")));
    WarningCounter log;

    EXPECT_FALSE(tts.SetEngine(wxT("espeak")));
    EXPECT_FALSE(tts.SetEngine(wxT("Nothing")));
    EXPECT_TRUE(log.m_messages.empty());
    // Adding a handler does not select it, so after two failed choices there is still no engine.
    EXPECT_EQ(tts.GetEngine(), wxString());

    EXPECT_TRUE(tts.SetEngine(wxT("eSpeak")));
    EXPECT_EQ(tts.GetEngine(), wxT("eSpeak"));
}

TEST(TextToSpeech, EngineThatFailsToInitialiseWarnsAndKeepsCurrent)
{
    wxTextToSpeech tts;
    tts.AddHandler(new ScriptedHandler(wxT("eSpeak")));
    tts.AddHandler(new ScriptedHandler(wxT("Broken"), false));
    ASSERT_TRUE(tts.SetEngine(wxT("eSpeak")));

    // Created after the first engine was chosen, so the single message expected below can only
    // come from the failed choice.
    WarningCounter log;
    EXPECT_FALSE(tts.SetEngine(wxT("Broken")));
    ASSERT_EQ(log.m_messages.size(), 1u);
    // The message uses the handler's name, not its display name, which would be "Display Broken".
    EXPECT_EQ(log.m_messages[0], wxT("Sorry, could not initialize Broken."));
    EXPECT_EQ(tts.GetEngine(), wxT("eSpeak"));
}

// Once another engine is current, nothing could stop what the old one says.
TEST(TextToSpeech, ChoosingAnotherEngineSilencesTheOldOne)
{
    wxTextToSpeech tts;
    auto* first = new ScriptedHandler(wxT("First"));
    auto* second = new ScriptedHandler(wxT("Second"));
    tts.AddHandler(first);
    tts.AddHandler(second);
    ASSERT_TRUE(tts.SetEngine(wxT("First")));
    ASSERT_TRUE(tts.SetEngine(wxT("First")));
    EXPECT_EQ(first->m_stops, 0) << "an idle engine is left alone";
    // The flag is set by hand, since Speak in this handler does not change it.
    first->m_speaking = true;
    ASSERT_TRUE(tts.SetEngine(wxT("First")));
    EXPECT_EQ(first->m_stops, 0) << "choosing the same engine again does not cut it off";
    // The change is what triggers the stop. Stop also clears m_speaking, so the later return to
    // this engine starts from an idle one.
    ASSERT_TRUE(tts.SetEngine(wxT("Second")));
    EXPECT_EQ(first->m_stops, 1);
    // Only the pause flag is set here, so the stop must depend on either flag and not on speaking
    // alone.
    second->m_paused = true;
    ASSERT_TRUE(tts.SetEngine(wxT("First")));
    EXPECT_EQ(second->m_stops, 1) << "a paused engine is ended too";
}

TEST(TextToSpeech, TheEngineGivenUpLetsGoOfItsResourcesAndTakesThemBackWhenChosenAgain)
{
    wxArrayString uninits; // outlives the facade, which closes every engine
    wxTextToSpeech tts;
    auto* first = new ScriptedHandler(wxT("First"));
    auto* second = new ScriptedHandler(wxT("Second"));
    // Both handlers write to one list, so it shows who was closed and in which order.
    first->m_uninitLog = second->m_uninitLog = &uninits;
    tts.AddHandler(first);
    tts.AddHandler(second);
    ASSERT_TRUE(tts.SetEngine(wxT("First")));
    ASSERT_TRUE(tts.SetEngine(wxT("First")));
    EXPECT_TRUE(uninits.empty()) << "the engine kept is not closed";
    ASSERT_TRUE(tts.SetEngine(wxT("Second")));
    EXPECT_EQ(uninits, wxArrayString(1, wxT("First")));
    ASSERT_TRUE(tts.SetEngine(wxT("First")));
    // Three choices of this engine made three calls to Init: two in a row at the start and one
    // after the change back. Choosing the current engine again therefore calls Init again but not
    // Uninit.
    EXPECT_EQ(first->m_inits, 3) << "opened again when chosen again";
    EXPECT_EQ(uninits.size(), 2u);
    EXPECT_EQ(uninits.Last(), wxT("Second"));
}

TEST(TextToSpeech, WithoutEngineEverythingHasItsHarmlessResult)
{
    wxTextToSpeech tts;
    EXPECT_TRUE(tts.GetEngineNames().empty());
    EXPECT_FALSE(tts.Speak(wxT("hello"), wxTTS_SPEAK_ASYNC));
    EXPECT_FALSE(tts.SpeakFile(wxT("/nonexistent"), wxTTS_SPEAK_ASYNC, wxEmptyString));
    EXPECT_FALSE(tts.IsSpeaking());
    EXPECT_FALSE(tts.CanPause());
    EXPECT_FALSE(tts.Stop());
    EXPECT_FALSE(tts.Pause());
    EXPECT_FALSE(tts.Resume());
    EXPECT_FALSE(tts.Skip(1));
    EXPECT_FALSE(tts.HasCapability(wxTTS_CAP_VOICES));
    EXPECT_FALSE(tts.CanSpeakConcurrently(wxT("a"), wxT("b")));
    // The exception among these results: with no engine there is no input left to handle, and the
    // call reports success.
    EXPECT_TRUE(tts.ProcessInput());
    EXPECT_TRUE(tts.GetLastCommand().empty());
    EXPECT_TRUE(tts.GetVoice().empty());
    EXPECT_TRUE(tts.GetPropertyString(wxT("Voice")).empty());
    EXPECT_TRUE(tts.GetAvailableVoices().empty());
    EXPECT_TRUE(tts.GetAvailableVoiceVariants().empty());
    tts.SetSpeed(50, wxTTS_UNITS_PERCENT); // no effect, no crash
    tts.SetProperty(wxT("Voice"), wxT("en"));
}

TEST(TextToSpeech, ForwardsToCurrentHandler)
{
    wxTextToSpeech tts;
    auto* handler = new ScriptedHandler(wxT("eSpeak"));
    tts.AddHandler(handler);
    tts.SetEngine(wxT("eSpeak"));

    EXPECT_TRUE(tts.Speak(wxT("hello"), wxTTS_SPEAK_ASYNC));
    EXPECT_EQ(handler->m_spoken, wxT("hello"));

    tts.SetProperty(wxT("Voice"), wxT("en"));
    tts.SetProperty(wxT("Quiet operation"), true);
    // The priority has its own setter but ends up as the property "Priority" of the handler, read
    // back below.
    tts.SetPriority(3);
    EXPECT_EQ(handler->GetVoice(), wxT("en"));
    EXPECT_TRUE(handler->GetPropertyBool(wxT("Quiet operation")));
    EXPECT_EQ(handler->GetPropertyLong(wxT("Priority")), 3);
    EXPECT_EQ(tts.GetPropertyString(wxT("Voice")), wxT("en"));

    tts.SetSpeed(50, wxTTS_UNITS_PERCENT);
    // The percentage is worked out with the limits of the current handler: 80 + 310 * 50 / 100 =
    // 235.
    EXPECT_EQ(handler->GetSpeed(wxTTS_UNITS_NATIVE), 235);
}

TEST(TextToSpeech, CanPauseAndCanSkipFollowSpeakingPausedAndCapability)
{
    struct Case
    {
        bool speaking, paused;
        int capability;
        bool canPause, canSkip;
    };
    // Pausing needs speech that is not already paused. Skipping needs the same and wxTTS_CAP_SKIP
    // besides, so the last row, without that capability, can pause but not skip.
    const Case cases[] = {
        {false, false, wxTTS_CAP_SKIP, false, false},
        {true, false, wxTTS_CAP_SKIP, true, true},
        {true, true, wxTTS_CAP_SKIP, false, false}, // paused: no skipping even if the engine can
        {true, false, 0, true, false},
    };
    for (const Case& c : cases)
    {
        wxTextToSpeech tts;
        auto* handler = new ScriptedHandler(wxT("Engine"));
        // The state is set before the engine is chosen. No other engine is given up in this fresh
        // facade, so no stop resets the flags.
        handler->m_speaking = c.speaking;
        handler->m_paused = c.paused;
        handler->m_capability = c.capability;
        tts.AddHandler(handler);
        tts.SetEngine(wxT("Engine"));
        EXPECT_EQ(tts.CanPause(), c.canPause) << c.speaking << c.paused << c.capability;
        EXPECT_EQ(tts.CanSkip(), c.canSkip) << c.speaking << c.paused << c.capability;
    }
}

TEST(TextToSpeech, DestructionUninitialisesEveryHandlerInOrder)
{
    wxArrayString uninits;
    {
        wxTextToSpeech tts;
        for (const wchar_t* name : {L"eSpeak", L"Cepstral", L"Microsoft SAPI"})
        {
            auto* handler = new ScriptedHandler(name);
            handler->m_uninitLog = &uninits;
            tts.AddHandler(handler);
        }
        // The current engine is the middle one, so the expected order shows that closing follows
        // registration and that the two engines not chosen are closed as well.
        tts.SetEngine(wxT("Cepstral"));
    }
    EXPECT_EQ(uninits, Strings({"eSpeak", "Cepstral", "Microsoft SAPI"}));
}

TEST(TTSSpeechSettings, DefaultsAndApply)
{
    wxTTSSpeechSettings settings;
    EXPECT_EQ(settings.m_speed, 50);
    EXPECT_EQ(settings.m_volume, 50);
    EXPECT_EQ(settings.m_pitch, 50);
    EXPECT_EQ(settings.m_testText, wxT("Testing text to speech settings."));
    // Each early return has its own check: first no facade, then a facade but no engine name.
    EXPECT_FALSE(settings.Apply()); // no facade

    wxTextToSpeech tts;
    auto* good = new ScriptedHandler(wxT("eSpeak"));
    tts.AddHandler(good);
    tts.AddHandler(new ScriptedHandler(wxT("Broken"), false));
    settings.m_textToSpeech = &tts;
    EXPECT_FALSE(settings.Apply()); // no engine name

    settings.m_engine = wxT("eSpeak");
    settings.m_speed = 50;
    settings.m_volume = 25;
    settings.m_pitch = 50;
    ASSERT_TRUE(settings.Apply());
    // The record holds percentages, the handler native values: speed 50 becomes 235, volume 25
    // becomes 200 * 25 / 100 = 50, and pitch 50 becomes 49.
    EXPECT_EQ(good->GetSpeed(), 235);
    EXPECT_EQ(good->GetVolume(), 50);
    EXPECT_EQ(good->GetPitch(), 49);

    // An engine that cannot start leaves the previous engine's values alone.
    wxLogNull quiet;
    settings.m_engine = wxT("Broken");
    // At 100 the speed would be 390. The good engine staying at 235 shows that Apply gives up once
    // the engine cannot be chosen and writes no values.
    settings.m_speed = 100;
    EXPECT_FALSE(settings.Apply());
    EXPECT_EQ(tts.GetEngine(), wxT("eSpeak"));
    EXPECT_EQ(good->GetSpeed(), 235);
}

TEST(TTSUtilities, AppendPathAddsSeparatorOnlyWhenNeeded)
{
    struct Case
    {
        const char* folder;
        const char* name;
        const char* sep;
        const char* expected;
    };
    // A slash or a backslash at the joint counts as a separator whichever one is passed in, so
    // "x\" and "y" joined with "/" stay "x\y". An empty folder has no separator at its end and
    // therefore gets one.
    const Case cases[] = {
        {"/a", "b", "/", "/a/b"},           {"/a/", "b", "/", "/a/b"},
        {"/a", "/b", "/", "/a/b"},          {"C:\\x", "y", "\\", "C:\\x\\y"},
        {"C:\\x\\", "y", "\\", "C:\\x\\y"}, {"x\\", "y", "/", "x\\y"},
        {"x", "\\y", "/", "x\\y"},          {"", "y", "/", "/y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxTTSAppendPath(c.folder, c.name, c.sep), wxString(c.expected))
            << c.folder << " + " << c.name;
}

TEST(TTSUtilities, XmlSniffingOfTextAndFile)
{
    EXPECT_TRUE(wxTTSIsXmlText(wxT("  <?xml version=\"1.0\"?><speak/>")));
    // A root element is not enough; the XML declaration has to be there, though blanks may come
    // before it.
    EXPECT_FALSE(wxTTSIsXmlText(wxT("<speak>no declaration</speak>")));

    const wxString near = vo::test::TestHome() + "/near.xml";
    const wxString far = vo::test::TestHome() + "/far.xml";
    {
        wxFFile f(near, "w");
        // The eight characters of the declaration end at byte 398, just inside the 400 bytes that
        // are looked at. The block closes the file before it is read.
        f.Write(wxString(' ', 390) + "<?xml ?>");
    }
    {
        wxFFile f(far, "w");
        f.Write(wxString(' ', 400) + "<?xml ?>"); // beyond the first 400 bytes
    }
    EXPECT_TRUE(wxTTSIsXmlFile(near));
    EXPECT_FALSE(wxTTSIsXmlFile(far));
    // A file that cannot be read counts as not being XML.
    EXPECT_FALSE(wxTTSIsXmlFile(vo::test::TestHome() + "/missing.xml"));
}

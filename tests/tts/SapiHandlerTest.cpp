// SPDX-License-Identifier: GPL-3.0-or-later
// The SAPI 5 handler against the scripted SAPI: what Init reads and lists,
// the flags and transformation each input format gets, voice, rate, volume
// and priority, WAV output bound and released, the end of speech told by
// SAPI's notification, pause, stop, skip, and which voices may speak at once.
#include "ScriptedSapiPlatform.h"
#include "tts/wxTTSSapiHandler.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"

#include "EngineTestSupport.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>

using namespace vo::test;
using namespace vo::test::sapi;
using ::testing::ElementsAre;

namespace
{

// Keeps the flags each transformation was asked for, then transforms.
class RecordingTransformer : public wxTTSTransformer
{
public:
    // Stores the flags before handing over to the base class, so the handler under test gets the
    // ordinary transformation and its result while the test can read afterwards what was asked
    // for. A second call overwrites the value of the first.
    bool TransformText(const wxString& input, wxString& output, int flags) override
    {
        m_textFlags = flags;
        return wxTTSTransformer::TransformText(input, output, flags);
    }
    bool TransformFile(const wxString& in, const wxString& out, int flags) override
    {
        m_fileFlags = flags;
        return wxTTSTransformer::TransformFile(in, out, flags);
    }
    // Starts at -1, a value none of the expected flag sets has, so a test that reads it without a
    // transformation having taken place fails its comparison.
    int m_textFlags = -1;
    int m_fileFlags = -1;
};

// A facade whose only engine is the SAPI handler over the scripted SAPI.
struct SapiSetup
{
    // With select left true the engine is initialised inside the constructor, so a script must be
    // adjusted before it is passed in. Tests that set something on the handler first, or that
    // expect initialisation to fail, pass false and call SetEngine themselves.
    explicit SapiSetup(std::shared_ptr<ScriptedSapi> script = MakeScript(), bool select = true)
        : sapi(std::move(script))
    {
        // The parameter has been moved from by now, so the platform must be built from the member.
        // Test and platform then work on one script: what the test sets there steers the handler,
        // and the calls the handler makes can be read there.
        handler = new wxTTSSapiHandler(std::make_unique<ScriptedPlatform>(sapi));
        tts.AddHandler(handler);
        tts.SetTransformer(&transformer);
        if (select)
        {
            // A fatal ASSERT cannot be used in a constructor because it returns from the function,
            // so a failed start is recorded here and the test body still runs.
            EXPECT_TRUE(tts.SetEngine(wxTTSSapiHandler::EngineName));
        }
    }

    // Declared first, so it is ready before the constructor body runs and is destroyed after the
    // facade.
    std::shared_ptr<ScriptedSapi> sapi;
    RecordingTransformer transformer; // outlives the facade
    wxTextToSpeech tts;
    wxTTSSapiHandler* handler = nullptr;
};

// Writes the bytes into the test's HOME, replacing a file of that name, and returns the full path.
// The file object closes when the function returns, so the contents are complete before the caller
// hands the path to the handler.
wxString WriteFile(const wxString& name, const std::string& bytes)
{
    const wxString path = TestHome() + "/" + name;
    // Binary mode keeps the byte count exactly as given, which the cases around the 400-byte limit
    // depend on.
    wxFFile f(path, "wb");
    f.Write(bytes.data(), bytes.size());
    return path;
}

// Copies the array into a standard container, which the gmock matchers can take and which does not
// depend on the lifetime of the source.
std::vector<wxString> Vec(const wxArrayString& a)
{
    return std::vector<wxString>(a.begin(), a.end());
}

// Common start of the token ids of the scripted voices. It ends in a backslash, so a full id is
// made by appending the short name, as in kTokens + L"Anna".
const std::wstring kTokens = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\";

} // namespace

// The handler stands alone here, with neither facade nor Init, so the values read are its own
// defaults. After Init the voice, speed and volume come from SAPI instead, as
// InitReadsTheVoiceAndListsTheNamedVoices checks.
TEST(SapiHandler, NameRangesCapabilitiesAndPropertiesInOrder)
{
    wxTTSSapiHandler handler(std::make_unique<ScriptedPlatform>(MakeScript()));
    EXPECT_EQ(handler.GetName(), wxT("Microsoft SAPI"));
    EXPECT_EQ(handler.GetDisplayName(), wxT("Microsoft SAPI"));
    const char* const names[] = {"Voice",
                                 "Speed",
                                 "Volume",
                                 "Pitch",
                                 "Voice variant",
                                 "Input format",
                                 "No pronunciation substitutions",
                                 "Simplify punctuation",
                                 "Text encoding",
                                 "Web site",
                                 "Priority"};
    const wxArrayString got = handler.GetPropertyNames();
    // Fatal on purpose: the loop below indexes names by the size of got, so a longer list would
    // read past the end of the array.
    ASSERT_EQ(got.size(), std::size(names));
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], names[i]) << i;
    EXPECT_EQ(handler.GetVoice(), wxString());
    EXPECT_EQ(handler.GetSpeed(), 0);
    EXPECT_EQ(handler.GetVolume(), 50);
    EXPECT_EQ(handler.GetPitch(), 50);
    EXPECT_EQ(handler.GetVoiceVariant(), wxT("None"));
    EXPECT_EQ(handler.GetPropertyString(wxT("Input format")), wxT("Text"));
    EXPECT_EQ(handler.GetPropertyString(wxT("Text encoding")), wxT("utf-8"));
    EXPECT_TRUE(handler.GetPropertyString(wxT("Web site")).StartsWith(wxT("https://")));
    EXPECT_EQ(handler.GetPropertyLong(wxT("Priority")), 0);
    EXPECT_FALSE(handler.HasProperty(wxT("Program location")));
    EXPECT_FALSE(handler.HasProperty(wxT("Data location")));

    EXPECT_EQ(handler.GetMinSpeed(), -10);
    EXPECT_EQ(handler.GetMaxSpeed(), 10);
    EXPECT_EQ(handler.GetMinVolume(), 0);
    EXPECT_EQ(handler.GetMaxVolume(), 100);
    EXPECT_EQ(handler.GetMinPitch(), 0);
    EXPECT_EQ(handler.GetMaxPitch(), 100);
    // The range covers fifteen codes, of which six must be supported. The other nine, among them
    // the negative one, must be answered with false, so a capability added by accident fails here
    // as well.
    for (int code = -1; code <= 13; ++code)
        EXPECT_EQ(handler.HasCapability(code),
                  code == 3 || code == 4 || code == 5 || code == 8 || code == 9 || code == 11)
            << code;
    EXPECT_TRUE(handler.GetAvailableVoiceVariants().empty());
    EXPECT_EQ(handler.GetDefaultVoiceVariant(), wxT("None"));

    // Speed and volume in percent on SAPI's scales.
    struct
    {
        // Speed runs from -10 to 10 and volume from 0 to 100. A percent p therefore becomes a rate
        // of -10 + p / 5, so 25 gives -5, while the volume equals the percent. The 25 row catches
        // a mapping that is right only at the ends and the middle.
        int percent, rate, volume;
    } const cases[] = {{0, -10, 0}, {50, 0, 50}, {100, 10, 100}, {25, -5, 25}};
    for (const auto& c : cases)
    {
        handler.SetSpeed(c.percent, wxTTS_UNITS_PERCENT);
        handler.SetVolume(c.percent, wxTTS_UNITS_PERCENT);
        EXPECT_EQ(handler.GetSpeed(), c.rate) << c.percent;
        EXPECT_EQ(handler.GetVolume(), c.volume) << c.percent;
    }
}

// The handler is made by class name with its default constructor, not over a scripted platform, so
// the outcome depends on the machine: the expectations hold only where SAPI cannot be started.
// After the failed start requests must fail quietly, except Stop, which succeeds because nothing
// is left speaking.
TEST(SapiHandler, WhereThereIsNoSapiItIsCreatableButDoesNotStart)
{
    // The handler of this platform, as the registry creates it by name.
    wxObject* object = wxCreateDynamicObject(wxT("wxTTSSapiHandler"));
    // Both pointers are checked fatally, since a missing class registration would otherwise show
    // up as a crash further down rather than as a failed test.
    ASSERT_NE(object, nullptr);
    auto* handler = wxDynamicCast(object, wxTTSSapiHandler);
    ASSERT_NE(handler, nullptr);
    wxTextToSpeech tts;
    tts.AddHandler(handler);
    engine::RecordingLog log;
    EXPECT_FALSE(tts.SetEngine(wxT("Microsoft SAPI")));
    EXPECT_THAT(Vec(log.m_messages),
                ElementsAre(wxString(wxT("Sorry, could not initialize Microsoft SAPI."))));
    EXPECT_FALSE(handler->GetInitError().empty());
    EXPECT_FALSE(handler->Speak(wxT("Nobody hears this."), wxTTS_SPEAK_ASYNC));
    EXPECT_FALSE(handler->IsSpeaking());
    EXPECT_TRUE(handler->Stop());
    EXPECT_FALSE(handler->Pause());
    EXPECT_FALSE(handler->Skip(1));
}

// Covers the two ways a start can go wrong. When COM starts but the voice cannot be created, the
// handler must undo its own CoInitialize. When CoInitialize itself reports failure, the handler
// goes on but must not call CoUninitialize later.
TEST(SapiHandler, NoVoiceObjectMeansNoEngineAndComIsEndedOnlyWhereItWasStarted)
{
    auto script = MakeScript();
    script->voiceCreatable = false;
    engine::RecordingLog log;
    // Passing false matters here, because the constructor would otherwise expect the selection to
    // succeed.
    SapiSetup s(script, false);
    EXPECT_FALSE(s.tts.SetEngine(wxTTSSapiHandler::EngineName));
    EXPECT_THAT(Vec(log.m_messages),
                ElementsAre(wxString(wxT("Sorry, could not initialize Microsoft SAPI."))));
    // The complete list in order: CoUninitialize has to follow the failed CreateVoice straight
    // away, so that the depth checked next is back at 0 without anybody calling Uninit.
    EXPECT_THAT(s.sapi->calls, ElementsAre("CoInitialize", "CreateVoice", "CoUninitialize"));
    EXPECT_EQ(s.sapi->comDepth, 0);
    EXPECT_FALSE(s.handler->IsInitialised());
    EXPECT_FALSE(s.handler->GetInitError().empty());

    // COM already started in another way on this thread: the voice is still
    // created, and COM is left as it was found.
    for (const bool voiceCreatable : {false, true})
    {
        auto noCom = MakeScript();
        noCom->comStarts = false;
        noCom->voiceCreatable = voiceCreatable;
        SapiSetup t(noCom, false);
        // Success depends on the voice alone. The failed COM start must not turn into a failed
        // engine, so the result equals voiceCreatable in both passes.
        EXPECT_EQ(t.tts.SetEngine(wxTTSSapiHandler::EngineName), voiceCreatable);
        EXPECT_TRUE(t.handler->Uninit());
        // COM counts its initialisations per thread. A CoUninitialize without a successful
        // CoInitialize of its own would take away the one that other code on the thread relies on.
        EXPECT_EQ(t.sapi->CountCalls("CoUninitialize"), 0) << voiceCreatable;
    }
}

// Follows one successful Init from the COM start to the voice list. The scripted voice has rate 2
// and volume 80, both different from the handler's defaults of 0 and 50, so the checks can tell
// values that were read from values left alone.
TEST(SapiHandler, InitReadsTheVoiceAndListsTheNamedVoices)
{
    SapiSetup s;
    // The superset matcher ignores order and further calls, so this pins which steps Init takes
    // but leaves room for additional queries to SAPI.
    EXPECT_THAT(s.sapi->calls, ::testing::IsSupersetOf(std::vector<std::string>{
                                   "CoInitialize", "CreateVoice", "Voice.SetNotifyCallback",
                                   "Voice.SetInterest fffe fffe", "Voice.SetAlertBoundary 6",
                                   "Category.SetId HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices",
                                   "Category.EnumTokens"}));
    EXPECT_EQ(s.sapi->comDepth, 1);
    // The voice's rate and volume become the settings.
    EXPECT_EQ(s.handler->GetSpeed(), 2);
    EXPECT_EQ(s.handler->GetVolume(), 80);
    // Its voice has no US English name: the default value.
    EXPECT_EQ(s.handler->GetDefaultVoice(), wxT("Cepstral David"));
    EXPECT_EQ(s.handler->GetVoice(), wxT("Cepstral David"));
    EXPECT_EQ(s.handler->GetCurrentVoiceName(), wxT("Cepstral David"));
    wxArrayString names = s.handler->GetAvailableVoices();
    EXPECT_THAT(std::vector<wxString>(names.begin(), names.end()),
                ElementsAre(wxT("Microsoft Anna - English (United States)"), wxT("Cepstral David"),
                            wxT("Microsoft Hazel")));
    // Names and token ids run in parallel: the id at an index belongs to the name at the same
    // index. A voice left out of one list must be left out of the other, or a chosen name would
    // lead to another voice's token.
    const wxArrayString& ids = s.handler->GetVoiceIds();
    EXPECT_THAT(
        std::vector<wxString>(ids.begin(), ids.end()),
        ElementsAre(wxString(kTokens + L"Anna"), wxString(kTokens + L"David"), wxString(kTokens + L"Hazel")));

    // Once is enough.
    s.sapi->calls.clear();
    // A repeated Init reports success without touching SAPI. A second CoInitialize would raise the
    // COM depth to 2, and the single CoUninitialize of Uninit would no longer balance it.
    EXPECT_TRUE(s.handler->Init());
    EXPECT_TRUE(s.sapi->calls.empty());
}

// Each voice is asked for the value named after the language first and for its default value
// second. The first three lines fix how that value name is spelt: upper-case hexadecimal without
// prefix or leading zeros, so 0x0C0A becomes C0A.
TEST(SapiHandler, VoiceNamesFollowTheUserInterfaceLanguage)
{
    EXPECT_EQ(wxTTSSapiHandler::GetLanguageValueName(0x409), wxT("409"));
    EXPECT_EQ(wxTTSSapiHandler::GetLanguageValueName(0x0C0A), wxT("C0A"));
    EXPECT_EQ(wxTTSSapiHandler::GetLanguageValueName(0x7), wxT("7"));

    // The last row shows two rules. Hazel has neither a name in language 40C nor a default one and
    // is missing from the list. Anna appears under her default name although the user language 409
    // would give a better one, so the user language counts only when the interface language is 0.
    struct
    {
        unsigned short ui, user;
        const char* valueName;
        std::vector<const char*> voices;
    } const cases[] = {
        // US English names, else the default value.
        {0x409,
         0x809,
         "409",
         {"Microsoft Anna - English (United States)", "Cepstral David", "Microsoft Hazel"}},
        // British English: Anna has no such name.
        {0x809,
         0x409,
         "809",
         {"Anna default", "Cepstral David", "Microsoft Hazel - English (Great Britain)"}},
        // No interface language: the user's default language.
        {0, 0x809, "809", {"Anna default", "Cepstral David", "Microsoft Hazel - English (Great Britain)"}},
        // A language no voice names itself in.
        {0x40C, 0x409, "40C", {"Anna default", "Cepstral David"}},
    };
    for (const auto& c : cases)
    {
        // The languages are set before SapiSetup is built because its constructor runs Init, and
        // the names are read there.
        auto script = MakeScript();
        script->uiLanguage = c.ui;
        script->userLanguage = c.user;
        SapiSetup s(script);
        const wxArrayString names = s.handler->GetAvailableVoices();
        ASSERT_EQ(names.size(), c.voices.size()) << c.valueName;
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i], c.voices[i]) << c.valueName;
        // Checks the query itself, not only its outcome: in the rows where Anna falls back to her
        // default name, the list alone would not show which language value had been tried.
        EXPECT_TRUE(s.sapi->Called(std::string("Token.GetStringValue ") + Narrow(kTokens) + "Anna '" +
                                   c.valueName + "'"))
            << c.valueName;
    }
}

// Init takes SAPI's current voice as the default but must not put it over a choice already made.
// The chosen voice is checked at SAPI once something is spoken.
TEST(SapiHandler, AVoiceChosenBeforeInitIsKept)
{
    SapiSetup s(MakeScript(), false);
    s.handler->SetVoice(wxT("Microsoft Hazel"));
    ASSERT_TRUE(s.tts.SetEngine(wxTTSSapiHandler::EngineName));
    EXPECT_EQ(s.handler->GetVoice(), wxT("Microsoft Hazel"));
    EXPECT_EQ(s.handler->GetDefaultVoice(), wxT("Cepstral David"));
    ASSERT_TRUE(s.handler->Speak(wxT("Hello."), wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(s.sapi->Called("Voice.SetVoice " + Narrow(kTokens) + "Hazel"));
}

// Every input format leads to a pair of flag sets, one for SAPI and one for the transformer, and
// both are checked from a single Speak. Text is marked as not XML, so that <Enter> in the first
// row is taken as words and not as a tag. An unknown format is treated like Text.
TEST(SapiHandler, SpeakFlagsAndTransformationForEachInputFormat)
{
    const int subst = wxTTS_TRANSFORM_SUBSTITUTE;
    const unsigned long purge = wxTTS_SAPI_SPEAK_PURGE_BEFORE_SPEAK, async = wxTTS_SAPI_SPEAK_ASYNC,
                        xml = wxTTS_SAPI_SPEAK_IS_XML, notXml = wxTTS_SAPI_SPEAK_IS_NOT_XML;
    // Options of 0 give the same flags as wxTTS_SPEAK_SYNC, that is, no asynchronous flag. The two
    // Native rows differ only in their input: the one opening with an XML declaration gets the XML
    // flag, the bare fragment gets neither XML flag.
    struct
    {
        const char* format;
        const char* text;
        int options;
        unsigned long speakFlags;
        int transformFlags;
        bool warned;
    } const cases[] = {
        {"Text", "Press <Enter> to go on.", wxTTS_SPEAK_ASYNC, purge | async | notXml,
         subst | wxTTS_TRANSFORM_TEXT_TO_SAPI, false},
        {"Text", "Hello.", wxTTS_SPEAK_SYNC, purge | notXml, subst | wxTTS_TRANSFORM_TEXT_TO_SAPI, false},
        {"Text", "Hello.", 0, purge | notXml, subst | wxTTS_TRANSFORM_TEXT_TO_SAPI, false},
        {"HTML", "<p>Hello</p>", wxTTS_SPEAK_ASYNC, purge | async,
         subst | wxTTS_TRANSFORM_HTML_TO_SAPI | wxTTS_TRANSFORM_NUMBER_LISTS, false},
        {"SSML", "<speak>Hello</speak>", wxTTS_SPEAK_ASYNC, purge | async,
         subst | wxTTS_TRANSFORM_HTML_TO_SAPI | wxTTS_TRANSFORM_NUMBER_LISTS, true},
        {"Native", "<volume level=\"50\">Hello</volume>", wxTTS_SPEAK_ASYNC, purge | async,
         subst | wxTTS_TRANSFORM_VERBATIM, false},
        {"Native", "<?xml version=\"1.0\"?><sapi>Hello</sapi>", wxTTS_SPEAK_ASYNC, purge | async | xml,
         subst | wxTTS_TRANSFORM_VERBATIM, false},
        {"Something else", "Hello.", wxTTS_SPEAK_ASYNC, purge | async | notXml,
         subst | wxTTS_TRANSFORM_TEXT_TO_SAPI, false},
    };
    for (const auto& c : cases)
    {
        // A new setup for each row keeps the state of the SSML warning from carrying over, as it
        // is given once until the format changes.
        SapiSetup s;
        s.handler->SetProperty(wxT("Input format"), wxString(c.format));
        engine::RecordingLog log;
        ASSERT_TRUE(s.handler->Speak(wxString::FromUTF8(c.text), c.options)) << c.format;
        const SpokenInput* spoken = s.sapi->LastSpoken();
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->flags, c.speakFlags) << c.format << " " << c.text;
        // The text reaches SAPI unchanged in each of these rows, markup included, so the formats
        // can be told apart only by the two flag sets.
        EXPECT_EQ(Narrow(spoken->text), c.text);
        EXPECT_EQ(s.transformer.m_textFlags, c.transformFlags) << c.format;
        EXPECT_EQ(log.m_messages.size(), c.warned ? 1u : 0u) << c.format;
        // Guards the index below: the size check above does not stop the test when it fails, and
        // the log could be empty.
        if (c.warned && !log.m_messages.empty())
        {
            EXPECT_EQ(log.m_messages[0], wxT("Sorry, SAPI 5 doesn't support SSML."));
        }
    }
}

// The first two requests share one warning. Going to Text and back to SSML makes the handler ready
// to warn again, so the fourth request brings the total to 2. Without the change of format the
// total would stay at 1.
TEST(SapiHandler, TheSsmlWarningComesOnceUntilTheFormatChanges)
{
    SapiSetup s;
    engine::RecordingLog log;
    s.handler->SetProperty(wxT("Input format"), wxT("SSML"));
    EXPECT_TRUE(s.handler->Speak(wxT("One."), wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(s.handler->Speak(wxT("Two."), wxTTS_SPEAK_ASYNC));
    EXPECT_EQ(log.m_messages.size(), 1u);
    s.handler->SetProperty(wxT("Input format"), wxT("Text"));
    EXPECT_TRUE(s.handler->Speak(wxT("Three."), wxTTS_SPEAK_ASYNC));
    s.handler->SetProperty(wxT("Input format"), wxT("SSML"));
    EXPECT_TRUE(s.handler->Speak(wxT("Four."), wxTTS_SPEAK_ASYNC));
    EXPECT_EQ(log.m_messages.size(), 2u);
}

// Only the Native format is searched for an XML declaration, and only in the first 400 bytes. With
// 395 spaces before it, <?xml fills the last five of those bytes and is found. With 397 spaces
// just <?x falls inside them, and with 400 nothing does, so the flag is left out.
TEST(SapiHandler, FilesAreTransformedAndMarkedAsFileNamesAndXmlByTheirFirst400Bytes)
{
    // Common to all rows. Unlike a Text string given to Speak, a Text file is not marked as
    // non-XML, because the copy SAPI reads has been wrapped in a sapi element.
    const unsigned long file =
        wxTTS_SAPI_SPEAK_PURGE_BEFORE_SPEAK | wxTTS_SAPI_SPEAK_ASYNC | wxTTS_SAPI_SPEAK_IS_FILENAME;
    const std::string xmlHead = "<?xml version=\"1.0\"?>\n<sapi>Hello</sapi>\n";
    struct
    {
        const char* format;
        std::string bytes;
        unsigned long speakFlags;
        // Written as plain numbers, so changing the value of a transform constant that the handler
        // passes fails this table even if the handler still picks the same constants.
        int transformFlags;
    } const cases[] = {
        {"Native", xmlHead, file | wxTTS_SAPI_SPEAK_IS_XML, 0x11},
        {"Native", std::string(395, ' ') + xmlHead, file | wxTTS_SAPI_SPEAK_IS_XML, 0x11},
        // The header begins within the first 400 bytes but ends after them.
        {"Native", std::string(397, ' ') + xmlHead, file, 0x11},
        {"Native", std::string(400, ' ') + xmlHead, file, 0x11},
        {"Text", "Line one.\nLine two.\n", file, 0x101},
        {"HTML", "<p>Hello</p>", file, 0x841},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SapiSetup s;
        s.handler->SetProperty(wxT("Input format"), wxString(c.format));
        // The counter gives each row an input file of its own, so no row can pass on the contents
        // left by the one before.
        const wxString input = WriteFile(wxString::Format("input%d.txt", n++), c.bytes);
        ASSERT_TRUE(s.handler->SpeakFile(input, wxTTS_SPEAK_ASYNC, wxEmptyString)) << c.format;
        const SpokenInput* spoken = s.sapi->LastSpoken();
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->flags, c.speakFlags) << c.format << " " << c.bytes.size();
        EXPECT_EQ(s.transformer.m_fileFlags, c.transformFlags) << c.format;
        // SAPI reads the transformed copy, not the user's file.
        const wxString given(spoken->text);
        // The handler must name the same temporary file it gave to SAPI, since callers such as the
        // Uninit test use that path to check that the copy is removed.
        EXPECT_EQ(given, s.handler->GetTemporaryInputFile());
        EXPECT_TRUE(given.AfterLast('/').StartsWith(wxT("speechinputfile"))) << given;
        // Converted to std::string because comparing two character pointers would compare
        // addresses, not the format names.
        if (std::string(c.format) == "Text")
        {
            EXPECT_EQ(ReadFileBytes(given), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<sapi>\n"
                                            "Line one.\nLine two.\n\n</sapi>\n");
        }
    }
}

// Settings on the handler are not sent to SAPI when they are made; they go out with the next
// Speak. The calls are therefore cleared before each request, and what that request sent is
// examined.
TEST(SapiHandler, VoiceRateVolumeAndPriorityAreAppliedBeforeSpeaking)
{
    SapiSetup s;
    s.handler->SetSpeed(100, wxTTS_UNITS_PERCENT);
    s.handler->SetVolume(30);
    s.sapi->calls.clear();
    ASSERT_TRUE(s.handler->Speak(wxT("Hello."), wxTTS_SPEAK_ASYNC));
    // The exact order matters: a rate or volume set after Voice.Speak would come too late for this
    // utterance. No SetVoice appears because the default voice is already in use. The 19 is the
    // sum of not XML (16), purge (2) and asynchronous (1).
    EXPECT_THAT(s.sapi->calls, ElementsAre("Voice.SetRate 10", "Voice.SetVolume 30", "Voice.SetPriority 0",
                                           "Voice.Speak text 19"));

    // A known voice is looked up by name and given by its token.
    s.handler->SetVoice(wxT("Microsoft Anna - English (United States)"));
    s.sapi->calls.clear();
    ASSERT_TRUE(s.handler->Speak(wxT("Hello."), wxTTS_SPEAK_ASYNC));
    EXPECT_THAT(s.sapi->calls, ::testing::IsSupersetOf(std::vector<std::string>{
                                   "CreateToken", "Token.SetId " + Narrow(kTokens) + "Anna",
                                   "Voice.SetVoice " + Narrow(kTokens) + "Anna"}));
    EXPECT_EQ(s.handler->GetCurrentVoiceName(), wxT("Microsoft Anna - English (United States)"));

    // The same voice again, or one that is not installed: nothing changes.
    for (const wxChar* voice : {wxT("Microsoft Anna - English (United States)"), wxT("Nobody"), wxT("")})
    {
        // GetVoice holds the wish and GetCurrentVoiceName what SAPI was really given. For an
        // unknown or empty name the two part: speech goes on in Anna's voice and is not refused.
        s.handler->SetVoice(voice);
        s.sapi->calls.clear();
        ASSERT_TRUE(s.handler->Speak(wxT("Hello."), wxTTS_SPEAK_ASYNC));
        EXPECT_EQ(s.sapi->CountCalls("Voice.SetVoice"), 0) << voice;
        EXPECT_EQ(s.handler->GetCurrentVoiceName(), wxT("Microsoft Anna - English (United States)"));
        EXPECT_EQ(s.sapi->currentVoiceId, kTokens + L"Anna");
    }

    // Priorities outside 0 to 2 fall back to 0 and are not moved to the nearest limit: 3 gives 0,
    // not 2. Speed and volume further down behave differently, as 40 becomes 10 and -5 becomes 0.
    struct
    {
        long priority;
        const char* call;
    } const priorities[] = {
        {0, "Voice.SetPriority 0"}, {1, "Voice.SetPriority 1"},  {2, "Voice.SetPriority 2"},
        {3, "Voice.SetPriority 0"}, {-1, "Voice.SetPriority 0"},
    };
    for (const auto& p : priorities)
    {
        s.handler->SetProperty(wxT("Priority"), p.priority);
        // Without clearing, the SetPriority 0 of the first row would satisfy the checks for 3 and
        // -1 whatever they had sent.
        s.sapi->calls.clear();
        ASSERT_TRUE(s.handler->Speak(wxT("Hello."), wxTTS_SPEAK_ASYNC));
        EXPECT_TRUE(s.sapi->Called(p.call)) << p.priority;
    }

    // A hand-edited value out of SAPI's range is brought into it.
    s.handler->SetProperty(wxT("Speed"), 40L);
    s.handler->SetProperty(wxT("Volume"), -5L);
    s.sapi->calls.clear();
    ASSERT_TRUE(s.handler->Speak(wxT("Hello."), wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(s.sapi->Called("Voice.SetRate 10"));
    EXPECT_TRUE(s.sapi->Called("Voice.SetVolume 0"));
}

// Follows the output through one file: bound before speaking, kept while SAPI writes, given back
// once a check finds the writing finished. The return to the sound device happens inside
// IsSpeaking, so that query changes state and is part of the sequence.
TEST(SapiHandler, WaveOutputIsBoundForTheFileAndReleasedWhenItIsWritten)
{
    SapiSetup s;
    const wxString input = WriteFile(wxT("in.txt"), "Hello.\n");
    const wxString wave = TestHome() + wxT("/out.wav");
    s.sapi->calls.clear();
    ASSERT_TRUE(s.handler->SpeakFile(input, wxTTS_SPEAK_ASYNC, wave));
    EXPECT_THAT(s.sapi->calls, ::testing::IsSupersetOf(std::vector<std::string>{
                                   "Voice.GetOutputStream", "Device.GetFormat", "CreateFileStream",
                                   "FileStream.BindToFile " + Narrow(wave.ToStdWstring()) + " 22kHz16BitMono",
                                   "Voice.SetOutput file formatChanges"}));
    EXPECT_EQ(s.sapi->LastSpoken()->output, Narrow(wave.ToStdWstring()));
    EXPECT_TRUE(s.handler->IsWritingToFile());

    // While SAPI writes, the file is being spoken; each check waits 10 ms.
    s.sapi->calls.clear();
    EXPECT_TRUE(s.handler->IsSpeaking());
    EXPECT_TRUE(s.handler->IsBusy());
    // One wait for each of the two queries above. The wait is short, so a caller that polls from
    // the GUI is held up for no more than about 10 ms at a time.
    EXPECT_THAT(s.sapi->calls, ElementsAre("Voice.WaitUntilDone 10", "Voice.WaitUntilDone 10"));
    EXPECT_TRUE(s.sapi->fileStreamOpen);

    // Written: the voice speaks aloud again and the file is let go.
    s.sapi->FinishStream();
    s.sapi->calls.clear();
    // The voice is turned back to the device before the stream is released, so SAPI is not left
    // with a released stream as its output.
    EXPECT_FALSE(s.handler->IsSpeaking());
    EXPECT_THAT(s.sapi->calls, ElementsAre("Voice.WaitUntilDone 10", "Voice.SetOutput device formatChanges",
                                           "FileStream.Release"));
    EXPECT_FALSE(s.handler->IsWritingToFile());
    EXPECT_FALSE(s.sapi->fileStreamOpen);
    ASSERT_TRUE(s.handler->Speak(wxT("Aloud."), wxTTS_SPEAK_ASYNC));
    EXPECT_EQ(s.sapi->LastSpoken()->output, "device");
}

// A file that cannot be bound does not fail the request: the text is spoken on the device and one
// message names the file. The two passes show that this does not depend on whether the device's
// format could be read.
TEST(SapiHandler, AWaveFileThatCannotBeBoundIsSpokenAloudAndSaidSo)
{
    for (const bool formatKnown : {true, false})
    {
        auto script = MakeScript();
        script->bindSucceeds = false;
        script->formatKnown = formatKnown;
        SapiSetup s(script);
        engine::RecordingLog log;
        const wxString input = WriteFile(wxT("in.txt"), "Hello.\n");
        const wxString wave = TestHome() + wxT("/no/such/folder/out.wav");
        ASSERT_TRUE(s.handler->SpeakFile(input, wxTTS_SPEAK_ASYNC, wave));
        EXPECT_EQ(s.sapi->LastSpoken()->output, "device") << formatKnown;
        // The output is switched only after binding has succeeded, so there is nothing to switch
        // back on this path.
        EXPECT_EQ(s.sapi->CountCalls("Voice.SetOutput"), 0);
        EXPECT_FALSE(s.handler->IsWritingToFile());
        EXPECT_FALSE(s.sapi->fileStreamOpen);
        ASSERT_EQ(log.m_messages.size(), 1u);
        EXPECT_TRUE(log.m_messages[0].Contains(wave)) << log.m_messages[0];
        EXPECT_TRUE(s.handler->IsSpeaking());
    }
}

// Five ways for a file request to end, each with a setup of its own. Whichever it is, the stream
// has to be closed and the device restored before the next utterance, or that utterance would be
// written into the file instead of being heard.
TEST(SapiHandler, AFileWrittenToIsLetGoWhateverEndsTheSpeech)
{
    const wxString wave = TestHome() + wxT("/out.wav");
    // A synchronous request: the file is complete when Speak returns.
    {
        SapiSetup s;
        ASSERT_TRUE(s.handler->SpeakFile(WriteFile(wxT("a.txt"), "A.\n"), wxTTS_SPEAK_SYNC, wave));
        EXPECT_EQ(s.sapi->LastSpoken()->flags & wxTTS_SAPI_SPEAK_ASYNC, 0u);
        EXPECT_FALSE(s.handler->IsWritingToFile());
        EXPECT_FALSE(s.sapi->fileStreamOpen);
    }
    // No timing option at all: SAPI is asked synchronously as well, and an
    // IsSpeaking that answered "writing" for ever would hang its callers.
    {
        SapiSetup s;
        ASSERT_TRUE(s.handler->SpeakFile(WriteFile(wxT("b.txt"), "B.\n"), 0, wave));
        EXPECT_FALSE(s.handler->IsWritingToFile());
        s.sapi->Deliver();
        EXPECT_FALSE(s.handler->IsSpeaking());
    }
    // SAPI refuses the input: the next speech must not go into the file.
    {
        SapiSetup s;
        // Set after the setup is built, so initialisation and binding succeed and only the
        // Voice.Speak call is refused. The file is already bound by then, and SpeakFile has to
        // undo that before it returns false.
        s.sapi->speakSucceeds = false;
        EXPECT_FALSE(s.handler->SpeakFile(WriteFile(wxT("c.txt"), "C.\n"), wxTTS_SPEAK_ASYNC, wave));
        EXPECT_FALSE(s.handler->IsWritingToFile());
        EXPECT_FALSE(s.sapi->fileStreamOpen);
        EXPECT_FALSE(s.sapi->outputIsFile);
    }
    // Told done by SAPI's notification and nobody asked IsSpeaking: the
    // next utterance is heard, not written into the old file.
    {
        SapiSetup s;
        ASSERT_TRUE(s.handler->SpeakFile(WriteFile(wxT("d.txt"), "D.\n"), wxTTS_SPEAK_ASYNC, wave));
        // Ends the input and then delivers the notification, without an IsSpeaking call in
        // between. This leaves the notification and the following Speak as the places where the
        // file can be let go.
        s.sapi->FinishStream();
        s.sapi->Deliver();
        ASSERT_TRUE(s.handler->Speak(wxT("Aloud."), wxTTS_SPEAK_ASYNC));
        EXPECT_EQ(s.sapi->LastSpoken()->output, "device");
        EXPECT_FALSE(s.sapi->fileStreamOpen);
    }
    // Stopped while writing.
    {
        SapiSetup s;
        ASSERT_TRUE(s.handler->SpeakFile(WriteFile(wxT("e.txt"), "E.\n"), wxTTS_SPEAK_ASYNC, wave));
        EXPECT_TRUE(s.handler->Stop());
        EXPECT_FALSE(s.handler->IsWritingToFile());
        EXPECT_FALSE(s.sapi->fileStreamOpen);
        EXPECT_FALSE(s.sapi->outputIsFile);
    }
}

// With the yielding option the handler asks SAPI to speak asynchronously and then waits in 10 ms
// checks, so that events are served in between. The caller still gets control back only after the
// speech has ended.
TEST(SapiHandler, AYieldingRequestWaitsInShortChecksWhileTheLoopRuns)
{
    SapiSetup s;
    const wxString wave = TestHome() + wxT("/out.wav");
    // Three checks find SAPI busy and the fourth finds it done, which makes the four waits counted
    // below.
    s.sapi->busyChecks = 3;
    std::vector<bool> speakingSeen;
    // Stands for code in the event loop that queries the handler in the middle of the wait. Such a
    // query has to answer without a check of its own, which would raise the count above four.
    s.sapi->onWait = [&] { speakingSeen.push_back(s.handler->IsSpeaking()); };
    ASSERT_TRUE(s.handler->SpeakFile(WriteFile(wxT("in.txt"), "Hello.\n"), wxTTS_SPEAK_SYNC_YIELD, wave));
    // SAPI speaks on its own while the handler yields between checks.
    EXPECT_EQ(s.sapi->LastSpoken()->flags & wxTTS_SAPI_SPEAK_ASYNC, wxTTS_SAPI_SPEAK_ASYNC);
    EXPECT_EQ(s.sapi->CountCalls("Voice.WaitUntilDone 10"), 4);
    // Asked from the event loop meanwhile: writing the file is speaking.
    EXPECT_THAT(speakingSeen, ElementsAre(true, true, true, true));
    EXPECT_FALSE(s.handler->IsSpeaking());
    EXPECT_FALSE(s.handler->IsWritingToFile());
    EXPECT_FALSE(s.sapi->fileStreamOpen);

    // SAPI asked synchronously has spoken everything when it returns.
    ASSERT_TRUE(s.handler->Speak(wxT("Hello."), wxTTS_SPEAK_SYNC));
    EXPECT_FALSE(s.handler->IsSpeaking());

    // A text waits the same way.
    s.sapi->onWait = nullptr;
    s.sapi->calls.clear();
    ASSERT_TRUE(s.handler->Speak(wxT("Goodbye."), wxTTS_SPEAK_SYNC_YIELD));
    // Four again, with busyChecks still at 3: the text request goes through the same kind of wait
    // as the file request.
    EXPECT_EQ(s.sapi->CountCalls("Voice.WaitUntilDone 10"), 4);
    EXPECT_FALSE(s.handler->IsSpeaking());
}

// While the handler yields, code run from the loop may call it again. The outer Speak must notice
// that its utterance has been stopped or replaced and return, even though SAPI on its own would
// never report it done here.
TEST(SapiHandler, StopOrAnotherUtteranceFromTheLoopEndsAYieldingWait)
{
    SapiSetup s;
    s.sapi->busyChecks = -1; // speaks until told otherwise
    int checks = 0;
    s.sapi->onWait = [&]
    {
        // Compared for equality so that the action happens once, although more checks may follow
        // it.
        if (++checks == 2)
            s.handler->Stop();
    };
    ASSERT_TRUE(s.handler->Speak(wxT("Long text."), wxTTS_SPEAK_SYNC_YIELD));
    EXPECT_FALSE(s.handler->IsSpeaking());
    EXPECT_TRUE(s.sapi->Called("Voice.Speak null 2"));

    // The count has to start again at 0. If it kept its value it would already be past 2, the
    // interruption would never come, and with busyChecks at -1 the outer wait would not end.
    checks = 0;
    s.sapi->onWait = [&]
    {
        if (++checks == 2)
            s.handler->Speak(wxT("Interrupting."), wxTTS_SPEAK_ASYNC);
    };
    ASSERT_TRUE(s.handler->Speak(wxT("Long text."), wxTTS_SPEAK_SYNC_YIELD));
    // The newer utterance still speaks.
    EXPECT_EQ(Narrow(s.sapi->LastSpoken()->text), "Interrupting.");
    // The outer Speak returned because its own utterance was gone. It must neither wait for the
    // newer one nor mark it as finished on the way out.
    EXPECT_TRUE(s.handler->IsSpeaking());
}

// Notifications are matched to the input they belong to. Word and sentence events leave the state
// alone, and an end event counts only if it carries the number of the stream given last.
TEST(SapiHandler, SapisNotificationEndsTheSpeechOfTheLastInputOnly)
{
    SapiSetup s;
    ASSERT_TRUE(s.handler->Speak(wxT("First sentence. Second sentence."), wxTTS_SPEAK_ASYNC));
    s.sapi->Word(0, 5);
    s.sapi->Sentence(0, 15);
    s.sapi->Deliver();
    EXPECT_TRUE(s.handler->IsSpeaking());
    EXPECT_TRUE(s.sapi->events.empty());
    // Paused twice just as the input ends: SAPI's own count goes back to 0
    // too, or the next utterance would never be heard.
    ASSERT_TRUE(s.handler->Pause());
    ASSERT_TRUE(s.handler->Pause());
    s.sapi->FinishStream();
    s.sapi->Deliver();
    EXPECT_FALSE(s.handler->IsSpeaking());
    EXPECT_EQ(s.handler->GetPauseCount(), 0);
    // The handler's count and SAPI's own depth are checked separately: clearing just the first
    // would look right from outside while SAPI stayed paused.
    EXPECT_EQ(s.sapi->pauseDepth, 0);

    // The end of an input given before, told late, leaves the new one speaking.
    ASSERT_TRUE(s.handler->Speak(wxT("Third."), wxTTS_SPEAK_ASYNC));
    // The number of the stream now speaking. One less stands for the input before it, whose end
    // event is queued by hand to imitate a notification that arrives late.
    const unsigned long third = s.sapi->activeStream;
    s.sapi->Queue(wxTTSSapiEventId::EndInputStream, third - 1);
    s.sapi->Deliver();
    EXPECT_TRUE(s.handler->IsSpeaking());
    s.sapi->FinishStream();
    s.sapi->Deliver();
    EXPECT_FALSE(s.handler->IsSpeaking());
}

// Stop goes through three steps: a purge, a wait of at most 2000 ms, and the dispatch of what SAPI
// still had to tell. Taking those notifications at once keeps an old end event from arriving
// during the next utterance.
TEST(SapiHandler, StopPurgesWaitsAndTakesTheNotificationsLeft)
{
    SapiSetup s;
    // Nothing to stop: no purge.
    s.sapi->calls.clear();
    EXPECT_TRUE(s.handler->Stop());
    EXPECT_EQ(s.sapi->CountCalls("Voice.Speak"), 0);

    ASSERT_TRUE(s.handler->Speak(wxT("Long text."), wxTTS_SPEAK_ASYNC));
    s.sapi->calls.clear();
    EXPECT_TRUE(s.handler->Stop());
    // The purge is a Speak call without text and with flag 2, purge before speak. It comes first,
    // since the wait would otherwise last until the text had been spoken or the time was up.
    EXPECT_THAT(s.sapi->calls,
                ElementsAre("Voice.Speak null 2", "Voice.WaitUntilDone 2000", "DispatchPendingNotification"));
    EXPECT_FALSE(s.handler->IsSpeaking());
    EXPECT_TRUE(s.sapi->events.empty());

    // SAPI never tells the end while other messages keep coming: Stop
    // still returns.
    ASSERT_TRUE(s.handler->Speak(wxT("Long text."), wxTTS_SPEAK_ASYNC));
    // With no active stream the purge produces no end event, and the supply of other notifications
    // is five times the limit. A loop that waited only for the end event would run through all of
    // them, so the count must stop exactly at MaxStopDispatches.
    s.sapi->activeStream = 0;
    s.sapi->pendingNotifications = 5 * wxTTSSapiHandler::MaxStopDispatches;
    s.sapi->calls.clear();
    EXPECT_TRUE(s.handler->Stop());
    EXPECT_EQ(s.sapi->CountCalls("DispatchPendingNotification"), wxTTSSapiHandler::MaxStopDispatches);
    EXPECT_FALSE(s.handler->IsSpeaking());
    s.sapi->pendingNotifications = 0;

    // A purge SAPI refuses is reported.
    ASSERT_TRUE(s.handler->Speak(wxT("Long text."), wxTTS_SPEAK_ASYNC));
    s.sapi->speakSucceeds = false;
    // The failure is returned, yet the handler no longer counts as speaking. Otherwise one refused
    // purge would leave it busy with no event to end that state.
    EXPECT_FALSE(s.handler->Stop());
    EXPECT_FALSE(s.handler->IsSpeaking());

    // A new utterance stops the one speaking first.
    s.sapi->speakSucceeds = true;
    ASSERT_TRUE(s.handler->Speak(wxT("One."), wxTTS_SPEAK_ASYNC));
    s.sapi->calls.clear();
    ASSERT_TRUE(s.handler->Speak(wxT("Two."), wxTTS_SPEAK_ASYNC));
    EXPECT_EQ(s.sapi->calls.front(), "Voice.Speak null 2");
}

// Pauses are counted, as SAPI counts them: two calls of Pause need two of Resume. The calls here
// go to 2, down to 1 and up to 2 again, so Stop has two pauses to take back.
TEST(SapiHandler, PauseCountsAndStopResumesEveryPause)
{
    SapiSetup s;
    // Only while speaking.
    EXPECT_FALSE(s.handler->Pause());
    EXPECT_FALSE(s.handler->Resume());
    EXPECT_EQ(s.sapi->CountCalls("Voice.Pause") + s.sapi->CountCalls("Voice.Resume"), 0);

    ASSERT_TRUE(s.handler->Speak(wxT("Long text."), wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(s.handler->Pause());
    EXPECT_TRUE(s.handler->IsPaused());
    EXPECT_TRUE(s.tts.IsPaused());
    EXPECT_TRUE(s.handler->Pause());
    EXPECT_EQ(s.handler->GetPauseCount(), 2);
    EXPECT_TRUE(s.handler->Resume());
    EXPECT_EQ(s.handler->GetPauseCount(), 1);
    EXPECT_TRUE(s.handler->Pause());

    // Stop resumes first, once for each pause: SAPI would otherwise stay
    // paused and never say the next utterance.
    s.sapi->calls.clear();
    EXPECT_TRUE(s.handler->Stop());
    EXPECT_EQ(s.handler->GetPauseCount(), 0);
    EXPECT_FALSE(s.handler->IsPaused());
    EXPECT_EQ(s.sapi->pauseDepth, 0);
    // Both resumes come before the purge and the wait. While SAPI is paused it might not get
    // through the purge, and the wait could then run to its limit.
    EXPECT_THAT(s.sapi->calls,
                ::testing::ElementsAreArray({"Voice.Resume", "Voice.Resume", "Voice.Speak null 2",
                                             "Voice.WaitUntilDone 2000", "DispatchPendingNotification"}));
}

// The count is passed to SAPI as it is, negative for going back, and 0 is passed on too. When
// nothing is speaking the request is refused before SAPI is called.
TEST(SapiHandler, SkipGoesBySentencesBothWaysWhileSpeaking)
{
    SapiSetup s;
    EXPECT_FALSE(s.handler->Skip(1));
    EXPECT_EQ(s.sapi->CountCalls("Voice.Skip"), 0);
    ASSERT_TRUE(s.handler->Speak(wxT("One. Two. Three. Four."), wxTTS_SPEAK_ASYNC));
    for (int count : {1, 2, -1, -3, 0})
    {
        s.sapi->calls.clear();
        EXPECT_TRUE(s.handler->Skip(count)) << count;
        EXPECT_THAT(s.sapi->calls, ElementsAre("Voice.Skip Sentence " + std::to_string(count)));
    }
    EXPECT_TRUE(s.tts.CanSkip());
}

TEST(SapiHandler, VoicesOfOneOtherEngineFamilyCannotSpeakAtOnce)
{
    // Begin and end come from two separate calls, so this relies on GetConcurrencyMarkers
    // returning a reference to one lasting array and not a new copy each time.
    EXPECT_THAT(std::vector<wxString>(wxTTSSapiHandler::GetConcurrencyMarkers().begin(),
                                      wxTTSSapiHandler::GetConcurrencyMarkers().end()),
                ElementsAre(wxT("eSpeak"), wxT("CereVoice"), wxT("Cepstral")));
    wxTTSSapiHandler handler(std::make_unique<ScriptedPlatform>(MakeScript()));
    // Two voices are kept from speaking together when both names lead to the same marker. The name
    // eSpeak via Cepstral holds two, and Cepstral stands later in the list, so it conflicts with
    // Cepstral Diane but not with eSpeak English. A name without a marker, such as Microsoft Anna
    // or an empty one, conflicts with none.
    struct
    {
        const char *voice1, *voice2;
        bool concurrent;
    } const cases[] = {
        {"Cepstral David", "Cepstral Diane", false},
        {"Cepstral David", "Microsoft Anna", true},
        {"Microsoft Anna", "Microsoft Hazel", true},
        {"", "", true},
        {"", "Cepstral David", true},
        {"Cepstral David", "", true},
        {"eSpeak English", "Cepstral David", true},
        {"CereVoice Heather", "CereVoice Sue", false},
        // The last marker of the list a name holds counts.
        {"eSpeak via Cepstral", "Cepstral Diane", false},
        {"eSpeak via Cepstral", "eSpeak English", true},
        // Markers are matched as written.
        {"cepstral david", "Cepstral Diane", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handler.CanSpeakConcurrently(c.voice1, c.voice2), c.concurrent)
            << c.voice1 << " / " << c.voice2;
}

// Uninit is called in the middle of speech, so it has to stop first and then take down what Init
// built in reverse order. The handler can be started again afterwards.
TEST(SapiHandler, UninitStopsReleasesTheVoiceAndEndsCom)
{
    SapiSetup s;
    ASSERT_TRUE(s.handler->SpeakFile(WriteFile(wxT("in.txt"), "Hello.\n"), wxTTS_SPEAK_ASYNC, wxEmptyString));
    const wxString temp = s.handler->GetTemporaryInputFile();
    // Makes the later check meaningful: that the temporary copy is gone proves something only if
    // it was there before Uninit.
    ASSERT_TRUE(wxFileExists(temp));
    s.sapi->calls.clear();
    EXPECT_TRUE(s.handler->Uninit());
    // The voice is released before COM is ended, because a COM object must not be used once its
    // thread has left COM.
    EXPECT_THAT(s.sapi->calls, ElementsAre("Voice.Speak null 2", "Voice.WaitUntilDone 2000",
                                           "DispatchPendingNotification", "Voice.Release", "CoUninitialize"));
    EXPECT_FALSE(wxFileExists(temp));
    EXPECT_EQ(s.sapi->comDepth, 0);
    EXPECT_FALSE(s.handler->Speak(wxT("Gone."), wxTTS_SPEAK_ASYNC));
    // Once only; taken again, it starts again.
    s.sapi->calls.clear();
    // A second Uninit succeeds and does nothing. Another CoUninitialize here would have no
    // matching start and would bring the COM depth below 0.
    EXPECT_TRUE(s.handler->Uninit());
    EXPECT_TRUE(s.sapi->calls.empty());
    EXPECT_TRUE(s.handler->Init());
    EXPECT_EQ(s.sapi->comDepth, 1);
    EXPECT_TRUE(s.handler->Speak(wxT("Back."), wxTTS_SPEAK_ASYNC));
}

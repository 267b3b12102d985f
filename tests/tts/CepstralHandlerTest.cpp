// SPDX-License-Identifier: GPL-3.0-or-later
// The Cepstral handler against the swift stand-in: the exact arguments it
// gives the program (every value one argument, whatever it holds), the input
// it prepares, its voices folder, and WAV files rendered through the
// stand-in.
#include "tts/wxTTSCepstralHandler.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"

#include "EngineTestSupport.h"
#include "support/FakeEngineLog.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace vo::test;
using vo::test::engine::ScopedEnv;

namespace
{

using Args = std::vector<std::string>;

Args Concat(Args a, const Args& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The options every utterance gets with the stock settings and no voice.
Args StockOptions()
{
    return {
        "-p",   "speech/rate=170", "-p", "audio/volume=50", "-p", "speech/pitch/shift=1", "-m", "ssml", "-e",
        "utf-8"};
}

void WriteFile(const wxString& path, const std::string& bytes)
{
    wxFFile f(path, "wb");
    f.Write(bytes.data(), bytes.size());
}

// A facade with one Cepstral handler that runs the stand-in, with the
// pronunciation transformer the speech front end gives it.
struct SwiftSetup
{
    SwiftSetup() : noServer("PULSE_SERVER", wxString())
    {
        wxUnsetEnv("PULSE_SERVER"); // nothing to play on: the stand-in only records
        handler = new wxTTSCepstralHandler;
        tts.AddHandler(handler);
        EXPECT_TRUE(tts.SetEngine("Cepstral"));
        tts.SetProgramLocation(FakeEngine::SwiftPath());
        tts.SetTransformer(&transformer);
    }
    ~SwiftSetup() { tts.SetTransformer(nullptr); }

    FakeEngineRun Run(const std::function<bool()>& speak)
    {
        engine.Clear();
        EXPECT_TRUE(speak());
        EXPECT_TRUE(engine.WaitForRuns(1));
        EXPECT_TRUE(PumpUntil([&] { return !tts.IsSpeaking(); }));
        const auto runs = engine.Runs();
        return runs.empty() ? FakeEngineRun() : runs.back();
    }
    FakeEngineRun SpeakRun(const wxString& text)
    {
        return Run([&] { return tts.Speak(text, wxTTS_SPEAK_ASYNC); });
    }
    FakeEngineRun FileRun(const wxString& file, const wxString& wave = wxEmptyString)
    {
        return Run([&] { return tts.SpeakFile(file, wxTTS_SPEAK_ASYNC, wave); });
    }
    // What the stand-in complained of, one line each.
    wxArrayString Complaints() const
    {
        wxArrayString lines;
        for (const wxString& line : handler->GetOutputLines())
            if (line.StartsWith("*** "))
                lines.Add(line);
        return lines;
    }

    ScopedEnv noServer;
    FakeEngine engine;
    wxTextToSpeech tts;
    wxTTSTransformer transformer;
    wxTTSCepstralHandler* handler;
};

std::string Utf8(const wxString& s)
{
    return s.utf8_string();
}

} // namespace

TEST(CepstralHandler, PropertiesDefaultsCapabilitiesAndRanges)
{
    wxObject* made = wxCreateDynamicObject("wxTTSCepstralHandler");
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxTTSExternalCommandHandler)));
    delete made;

    wxTTSCepstralHandler handler;
    EXPECT_EQ(handler.GetName(), "Cepstral");
    EXPECT_EQ(handler.GetDisplayName(), "Cepstral");
    const wxArrayString names = handler.GetPropertyNames();
    const std::vector<std::string> expected = {"Program location",
                                               "Voice",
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
    ASSERT_EQ(names.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(names[i], expected[i]) << i;
    EXPECT_FALSE(handler.HasProperty("Data location"));
    EXPECT_EQ(handler.GetProgramLocation(), "swift");
    EXPECT_EQ(handler.GetVoice(), "");
    EXPECT_EQ(handler.GetSpeed(), 170);
    EXPECT_EQ(handler.GetVolume(), 50);
    EXPECT_EQ(handler.GetPitch(), 50);
    EXPECT_EQ(handler.GetVoiceVariant(), "None");
    EXPECT_EQ(handler.GetDefaultVoiceVariant(), "None");
    EXPECT_TRUE(handler.GetAvailableVoiceVariants().empty());
    EXPECT_EQ(handler.GetPropertyString("Input format"), "Text");
    EXPECT_EQ(handler.GetPropertyString("Text encoding"), "utf-8");
    EXPECT_TRUE(handler.GetPropertyString("Web site").StartsWith("https://"));
    EXPECT_EQ(handler.GetPropertyLong("Priority"), 0);
    EXPECT_FALSE(handler.GetPropertyBool("No pronunciation substitutions"));
    EXPECT_FALSE(handler.GetPropertyBool("Simplify punctuation"));
    // No data location yet: no voices, and so no default voice.
    EXPECT_TRUE(handler.GetAvailableVoices().empty());
    EXPECT_EQ(handler.GetDefaultVoice(), "");

    // Neither punctuation (12) nor capitals (13).
    for (int code = 0; code <= 14; ++code)
        EXPECT_EQ(handler.HasCapability(code), (code >= 1 && code <= 5) || (code >= 7 && code <= 10)) << code;

    EXPECT_EQ(handler.GetMinSpeed(), 80);
    EXPECT_EQ(handler.GetMaxSpeed(), 390);
    EXPECT_EQ(handler.GetMinVolume(), 0);
    EXPECT_EQ(handler.GetMaxVolume(), 100);
    EXPECT_EQ(handler.GetMinPitch(), 0);
    EXPECT_EQ(handler.GetMaxPitch(), 100);
    handler.SetSpeed(50, wxTTS_UNITS_PERCENT);
    EXPECT_EQ(handler.GetSpeed(), 235);
    handler.SetVolume(150, wxTTS_UNITS_NATIVE);
    EXPECT_EQ(handler.GetVolume(), 100);
    handler.SetPitch(100, wxTTS_UNITS_PERCENT);
    EXPECT_EQ(handler.GetPitch(), 100);
}

TEST(CepstralHandler, PitchShiftIsTheNativePitchOverFifty)
{
    const struct
    {
        int pitch;
        const char* shift;
    } cases[] = {{0, "0"}, {1, "0.02"}, {25, "0.5"}, {50, "1"}, {75, "1.5"}, {99, "1.98"}, {100, "2"}};
    for (const auto& c : cases)
        EXPECT_EQ(wxTTSCepstralHandler::FormatPitchShift(c.pitch), c.shift) << c.pitch;
    // Every native pitch in the shortest general form, never a rounding
    // tail such as 0.58000000000000007.
    for (int pitch = 0; pitch <= 100; ++pitch)
    {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%g", pitch * 0.02);
        EXPECT_EQ(wxTTSCepstralHandler::FormatPitchShift(pitch), expected) << pitch;
    }
}

// The example command: stock settings, the voice Callie, a file, no wave.
TEST(CepstralHandler, TheCommandForAFileWithTheStockSettings)
{
    SwiftSetup s;
    s.tts.SetVoice("Callie");
    const wxString input = TestHome() + "/hello.txt";
    WriteFile(input, "Hello there.\n");
    const FakeEngineRun run = s.FileRun(input);
    const wxString temp = s.handler->GetTemporaryInputFile();
    ASSERT_FALSE(temp.empty()); // the text is made SSML in a file of its own
    EXPECT_NE(temp, input);
    EXPECT_EQ(ArgsWithoutProgram(run), Concat({"-n", "Callie"}, Concat(StockOptions(), {"-f", Utf8(temp)})));
    EXPECT_EQ(run.args[0], Utf8(FakeEngine::SwiftPath()));
    EXPECT_EQ(s.tts.GetLastCommand(),
              "\"" + FakeEngine::SwiftPath() +
                  "\" -n Callie -p \"speech/rate=170\" -p \"audio/volume=50\" -p \"speech/pitch/shift=1\" -m "
                  "ssml -e utf-8 -f \"" +
                  temp + "\"");
    EXPECT_TRUE(s.Complaints().empty()) << s.Complaints()[0];
}

TEST(CepstralHandler, OptionsFollowTheSettings)
{
    struct Case
    {
        const char* voice;
        int speed, volume, pitch; // native; -1 leaves it to the program
        Args options;
    };
    const Case cases[] = {
        {"", 170, 50, 50, StockOptions()},
        {"Lawrence",
         170,
         50,
         0,
         {"-n", "Lawrence", "-p", "speech/rate=170", "-p", "audio/volume=50", "-p", "speech/pitch/shift=0",
          "-m", "ssml", "-e", "utf-8"}},
        {"Callie",
         390,
         100,
         100,
         {"-n", "Callie", "-p", "speech/rate=390", "-p", "audio/volume=100", "-p", "speech/pitch/shift=2",
          "-m", "ssml", "-e", "utf-8"}},
        {"",
         80,
         0,
         75,
         {"-p", "speech/rate=80", "-p", "audio/volume=0", "-p", "speech/pitch/shift=1.5", "-m", "ssml", "-e",
          "utf-8"}},
        {"", -1, -1, -1, {"-m", "ssml", "-e", "utf-8"}},
        {"", -1, 30, -1, {"-p", "audio/volume=30", "-m", "ssml", "-e", "utf-8"}},
    };
    for (const Case& c : cases)
    {
        SwiftSetup s;
        s.tts.SetVoice(c.voice);
        s.handler->SetSpeed(c.speed);
        s.handler->SetVolume(c.volume);
        s.handler->SetPitch(c.pitch);
        EXPECT_EQ(ArgsWithoutProgram(s.SpeakRun("hi")), Concat(c.options, {"hi"}))
            << c.voice << " " << c.speed << " " << c.volume << " " << c.pitch;
    }

    SwiftSetup s;
    s.tts.SetProperty("Text encoding", "iso-8859-1");
    EXPECT_EQ(ArgsWithoutProgram(s.SpeakRun("hi")),
              (Args{"-p", "speech/rate=170", "-p", "audio/volume=50", "-p", "speech/pitch/shift=1", "-m",
                    "ssml", "-e", "iso-8859-1", "hi"}));
}

// -m ssml whatever the input format; the input is made SSML where it is not
// (HTML converted, text escaped) and left as it is where it already is.
TEST(CepstralHandler, TheProgramAlwaysReadsSsml)
{
    const wxString html = TestHome() + "/page.html";
    WriteFile(html, "<html><head><title>T</title></head><body><h1>News</h1><p>Fish &amp; chips "
                    "&lt;today&gt;</p><ol><li>one</li><li>two</li></ol></body></html>\n");
    const wxString ssml = TestHome() + "/said.ssml";
    const std::string ssmlText = "<?xml version=\"1.0\"?>\n<speak>Say <break/> this</speak>\n";
    WriteFile(ssml, ssmlText);
    const wxString text = TestHome() + "/plain.txt";
    WriteFile(text, "Press <Enter> & go\n");

    struct Case
    {
        const char* format;
        wxString file;
    };
    for (const Case& c : {Case{"HTML", html}, Case{"Text", text}, Case{"SSML", ssml}, Case{"Native", ssml}})
    {
        SCOPED_TRACE(c.format);
        SwiftSetup s;
        s.tts.SetProperty("Input format", c.format);
        const FakeEngineRun run = s.FileRun(c.file);
        const Args args = ArgsWithoutProgram(run);
        ASSERT_GE(args.size(), 4u);
        EXPECT_EQ(Args(args.begin() + 6, args.begin() + 8), (Args{"-m", "ssml"}));
        ASSERT_TRUE(run.hasInputFile);
        const std::string& seen = run.inputFileText;
        if (std::string(c.format) == "HTML")
        {
            EXPECT_EQ(seen.compare(0, 5, "<?xml"), 0) << seen;
            EXPECT_NE(seen.find("<speak"), std::string::npos) << seen;
            EXPECT_EQ(seen.find("<html>"), std::string::npos) << seen;
            EXPECT_EQ(seen.find("<p>"), std::string::npos) << seen;
            EXPECT_NE(seen.find("Fish &amp; chips"), std::string::npos) << seen;
        }
        else if (std::string(c.format) == "Text")
        {
            EXPECT_NE(seen.find("<speak"), std::string::npos) << seen;
            EXPECT_NE(seen.find("Press &lt;Enter&gt; &amp; go"), std::string::npos) << seen;
        }
        else
            EXPECT_EQ(seen, ssmlText);
        // The stand-in read it as well-formed SSML.
        EXPECT_TRUE(s.Complaints().empty()) << s.Complaints()[0];
    }
}

// The stand-in's own check: input that is not well-formed SSML is refused,
// and the refusal reaches the handler's output marked as an error.
TEST(CepstralHandler, TheStandInRefusesMalformedSsml)
{
    for (const char* bad : {"<speak>never closed", "a < b & c", "caf&eacute;"})
    {
        SCOPED_TRACE(bad);
        SwiftSetup s;
        s.tts.SetProperty("Input format", "SSML");
        s.SpeakRun(bad);
        const wxArrayString complaints = s.Complaints();
        ASSERT_EQ(complaints.size(), 1u);
        EXPECT_EQ(complaints[0], "*** swift: the input is not well-formed SSML");
    }
    SwiftSetup s; // the same texts as plain text are escaped, and accepted
    for (const char* text : {"<speak>never closed", "a < b & c", "caf&eacute;"})
        s.SpeakRun(text);
    EXPECT_TRUE(s.Complaints().empty()) << s.Complaints()[0];
}

// Texts, voices and file names that a shell or an option parser would take
// apart arrive as one argument each, and text that begins with "-" is
// spoken, not read as an option: it goes in the input file.
TEST(CepstralHandler, HostileValuesArriveWhole)
{
    const char* const texts[] = {
        "say \"hi\" -o \"/tmp/vorna-overwritten.wav\" \"",
        "$(touch /tmp/vorna-pwned) `touch /tmp/vorna-pwned` $HOME ; | * &&",
        "C:\\Data\\new\\file \\\" end",
        "two\nlines\r\nand a tab\t",
        "'single' \"double\"",
        " -o /tmp/vorna-overwritten.wav",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        SwiftSetup s;
        const FakeEngineRun run = s.SpeakRun(wxString::FromUTF8(text));
        const Args args = ArgsWithoutProgram(run);
        std::string escaped = Utf8(wxTTSTransformer::EscapeXmlText(wxString::FromUTF8(text)));
        EXPECT_EQ(args, Concat(StockOptions(), {escaped}));
        EXPECT_TRUE(s.Complaints().empty()) << s.Complaints()[0];
    }

    for (const char* text : {"-o /tmp/vorna-overwritten.wav", "--help", "-", "-n Lawrence -f /etc/passwd"})
    {
        SCOPED_TRACE(text);
        SwiftSetup s;
        const FakeEngineRun run = s.SpeakRun(text);
        const wxString temp = s.handler->GetTemporaryInputFile();
        ASSERT_FALSE(temp.empty());
        EXPECT_EQ(ArgsWithoutProgram(run), Concat(StockOptions(), {"-f", Utf8(temp)}));
        ASSERT_TRUE(run.hasInputFile);
        EXPECT_EQ(run.inputFileText, text);
        EXPECT_TRUE(s.Complaints().empty()) << s.Complaints()[0];
    }

    for (const char* voice :
         {"Callie -o /tmp/vorna-overwritten.wav", "-f", "$(touch /tmp/vorna-pwned)", "Wil\"liam\nJones"})
    {
        SCOPED_TRACE(voice);
        SwiftSetup s;
        s.tts.SetVoice(wxString::FromUTF8(voice));
        EXPECT_EQ(ArgsWithoutProgram(s.SpeakRun("hi")),
                  Concat({"-n", voice}, Concat(StockOptions(), {"hi"})));
    }

    for (const char* name : {"in \"quoted\" $(touch x).txt", "-f starts with a dash.txt", "new\nline.txt"})
    {
        SCOPED_TRACE(name);
        SwiftSetup s;
        s.tts.SetTransformer(nullptr); // the file goes to the program as it is
        const wxString input = TestHome() + "/" + wxString::FromUTF8(name);
        WriteFile(input, "<speak>hello</speak>");
        const wxString wave = TestHome() + "/out " + wxString::FromUTF8(name) + ".wav";
        const FakeEngineRun run = s.FileRun(input, wave);
        EXPECT_EQ(ArgsWithoutProgram(run), Concat(StockOptions(), {"-o", Utf8(wave), "-f", Utf8(input)}));
        EXPECT_EQ(run.inputFileText, "<speak>hello</speak>");
    }
    EXPECT_FALSE(wxFileExists("/tmp/vorna-pwned"));
    EXPECT_FALSE(wxFileExists("/tmp/vorna-overwritten.wav"));
}

// A text the system could not pass as one argument reaches the program
// whole through the input file.
TEST(CepstralHandler, LongTextGoesThroughTheInputFile)
{
    SwiftSetup s;
    std::string text;
    while (text.size() <= wxTTSCepstralHandler::MaxTextArgumentBytes)
        text += "A sentence & more. ";
    const FakeEngineRun run = s.SpeakRun(wxString::FromUTF8(text));
    const wxString temp = s.handler->GetTemporaryInputFile();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(ArgsWithoutProgram(run), Concat(StockOptions(), {"-f", Utf8(temp)}));
    EXPECT_EQ(run.inputFileText, Utf8(wxTTSTransformer::EscapeXmlText(wxString::FromUTF8(text))));
    EXPECT_TRUE(s.Complaints().empty()) << s.Complaints()[0];

    // The next utterance removes it.
    s.SpeakRun("short");
    EXPECT_FALSE(wxFileExists(temp));
}

TEST(CepstralHandler, PronunciationsAreSubstitutedBeforeTheProgramSeesTheText)
{
    SwiftSetup s;
    s.transformer.AddWord("gui", "gooey");
    EXPECT_EQ(ArgsWithoutProgram(s.SpeakRun("The GUI is fine")).back(), "The gooey is fine");
    s.tts.SetProperty("No pronunciation substitutions", true);
    EXPECT_EQ(ArgsWithoutProgram(s.SpeakRun("The GUI is fine")).back(), "The GUI is fine");
}

// The voices are the folders of the data location, files there are not.
TEST(CepstralHandler, VoicesAreTheSubfoldersOfTheDataLocation)
{
    const wxString voices = TestHome() + "/voices";
    for (const char* name : {"Lawrence", "Callie", "David/nested"})
        ASSERT_TRUE(wxFileName::Mkdir(voices + "/" + name, 0700, wxPATH_MKDIR_FULL));
    WriteFile(voices + "/readme.txt", "not a voice");
    WriteFile(voices + "/Callie/voice.conf", "inside a voice");

    wxTTSCepstralHandler handler;
    handler.SetDataLocation(voices);
    EXPECT_EQ(handler.GetDataLocation(), voices);
    wxArrayString expected;
    expected.Add("Callie");
    expected.Add("David");
    expected.Add("Lawrence");
    EXPECT_EQ(handler.GetAvailableVoices(), expected);
    EXPECT_EQ(handler.GetDefaultVoice(), "Callie");

    handler.SetDataLocation(TestHome() + "/no such folder");
    EXPECT_TRUE(handler.GetAvailableVoices().empty());
    EXPECT_EQ(handler.GetDefaultVoice(), "");
    handler.SetDataLocation(voices + "/readme.txt");
    EXPECT_TRUE(handler.GetAvailableVoices().empty());
    handler.SetDataLocation(wxString());
    EXPECT_TRUE(handler.GetAvailableVoices().empty());
}

// Without its program nothing is spoken, the call says so, and the handler
// says why for the speech front end to tell.
TEST(CepstralHandler, AMissingProgramFailsAndSaysWhy)
{
    const wxString empty = TestHome() + "/empty";
    wxFileName::Mkdir(empty, 0700, wxPATH_MKDIR_FULL);
    ScopedEnv path("PATH", empty);
    for (int options : {wxTTS_SPEAK_ASYNC, wxTTS_SPEAK_SYNC, wxTTS_SPEAK_SYNC_YIELD})
    {
        SCOPED_TRACE(options);
        wxTextToSpeech tts;
        auto* handler = new wxTTSCepstralHandler;
        tts.AddHandler(handler);
        // Chosen all the same: its location can still be set.
        ASSERT_TRUE(tts.SetEngine("Cepstral"));
        EXPECT_FALSE(tts.Speak("hello", options));
        EXPECT_FALSE(tts.IsSpeaking());
        EXPECT_TRUE(handler->GetInitError().Contains("\"swift\"")) << handler->GetInitError();
        EXPECT_FALSE(tts.SpeakFile(TestHome() + "/none.txt", options, TestHome() + "/none.wav"));
    }
}

// Written to a WAV file through the stand-in, which renders with espeak-ng:
// exactly espeak-ng's rendering at the rate, volume and pitch given.
TEST(CepstralHandler, AFileIsWrittenToAWaveFile)
{
    if (!HaveEspeak())
        GTEST_SKIP() << "espeak-ng is not installed";
    SwiftSetup s;
    const wxString input = TestHome() + "/words.txt";
    WriteFile(input, "Hello from the swift stand in.\n");
    const wxString wave = TestHome() + "/words.wav";
    for (int options : {wxTTS_SPEAK_ASYNC, wxTTS_SPEAK_SYNC})
    {
        SCOPED_TRACE(options);
        if (wxFileExists(wave))
            wxRemoveFile(wave);
        ASSERT_TRUE(s.tts.SpeakFile(input, options, wave));
        ASSERT_TRUE(PumpUntil([&] { return !s.tts.IsSpeaking(); }, 20000));
        int rate = 0;
        const std::vector<short> written = ReadWav(wave, &rate);
        EXPECT_EQ(rate, 22050);
        ASSERT_FALSE(FindSound(written).Empty());
        // What the program was given: the text made an SSML document.
        const std::string ssml = ReadFileBytes(s.handler->GetTemporaryInputFile());
        ASSERT_NE(ssml.find("<speak"), std::string::npos);
        const std::vector<short> reference =
            RenderWithProgram(TestHome() + "/reference.wav", {"-s", "170", "-a", "100", "-p", "50", "-m"},
                              wxString::FromUTF8(ssml));
        EXPECT_EQ(written, reference);
        EXPECT_TRUE(s.Complaints().empty()) << s.Complaints()[0];
    }

    // A web page, at other settings: its words, made SSML, at the rate,
    // volume and pitch the stand-in makes of them.
    const wxString page = TestHome() + "/page.html";
    WriteFile(page, "<html><body><h1>Fish</h1><p>and chips.</p></body></html>\n");
    s.tts.SetProperty("Input format", "HTML");
    s.handler->SetSpeed(300);
    s.handler->SetVolume(80);
    s.handler->SetPitch(75);
    wxRemoveFile(wave);
    ASSERT_TRUE(s.tts.SpeakFile(page, wxTTS_SPEAK_SYNC, wave));
    const std::string ssml = ReadFileBytes(s.handler->GetTemporaryInputFile());
    EXPECT_EQ(ssml.find("<h1>"), std::string::npos) << ssml;
    ASSERT_NE(ssml.find("Fish"), std::string::npos) << ssml;
    const std::vector<short> written = ReadWav(wave);
    ASSERT_FALSE(FindSound(written).Empty());
    EXPECT_EQ(written,
              RenderWithProgram(TestHome() + "/reference.wav", {"-s", "300", "-a", "160", "-p", "75", "-m"},
                                wxString::FromUTF8(ssml)));
    EXPECT_TRUE(s.Complaints().empty()) << s.Complaints()[0];
}

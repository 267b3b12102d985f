// SPDX-License-Identifier: GPL-3.0-or-later
// The eSpeak handler: the exact arguments it gives the program, the
// transformation it asks for, the voices folder and its scan, and speech by
// the real espeak-ng program into WAV files.
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"

#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>

#include <cstring>

using namespace vo::test;

namespace
{

using Args = std::vector<std::string>;

// The options a handler with untouched settings passes, in the order it passes them. Tests compare
// whole argument lists, so the order counts as much as the values; "--" and the text, or "-f" and
// a file, come after these.
Args DefaultOptions()
{
    return {"-v", "en-gb-x-rp", "-s", "170", "-a", "100", "-p", "50", "-m"};
}

// Takes its first list by value, so a caller's expected options can be extended for one check and
// used again for the next.
Args Concat(Args a, const Args& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Writes the bytes as given, replacing an older file. The folder must exist already. The file is
// closed on return, so a program started afterwards finds the whole content.
void WriteFile(const wxString& path, const std::string& bytes)
{
    wxFFile f(path, "wb");
    f.Write(bytes.data(), bytes.size());
}

// A facade with one eSpeak handler that runs the fake engine.
struct FakeSetup
{
    // The order matters: the engine is selected by the name of a handler added before, and the
    // program location is then set through the facade on that selected engine.
    FakeSetup()
    {
        handler = new wxTTSEspeakHandler;
        tts.AddHandler(handler);
        tts.SetEngine("eSpeak");
        tts.SetProgramLocation(FakeEngine::Path());
    }

    // Speaks and returns the arguments the program received.
    Args SpeakAndGetArgs(const wxString& text)
    {
        // Earlier runs are forgotten first; otherwise the wait for one run would be met at once by
        // the run of a previous utterance.
        engine.Clear();
        EXPECT_TRUE(tts.Speak(text, wxTTS_SPEAK_ASYNC));
        EXPECT_TRUE(engine.WaitForRuns(1));
        // Waiting for the end as well keeps this utterance from overlapping the next one, for
        // which the log is cleared again.
        EXPECT_TRUE(PumpUntil([&] { return !tts.IsSpeaking(); }));
        auto runs = engine.Runs();
        // With no run recorded an empty list is returned, so the caller's comparison fails instead
        // of back() being called on an empty vector.
        return runs.empty() ? Args() : ArgsWithoutProgram(runs.back());
    }

    // The counterpart for files, with the same clear, speak and wait steps. When wave is left out,
    // the program is expected to get no -w option.
    Args SpeakFileAndGetArgs(const wxString& file, const wxString& wave = wxEmptyString)
    {
        engine.Clear();
        EXPECT_TRUE(tts.SpeakFile(file, wxTTS_SPEAK_ASYNC, wave));
        EXPECT_TRUE(engine.WaitForRuns(1));
        EXPECT_TRUE(PumpUntil([&] { return !tts.IsSpeaking(); }));
        auto runs = engine.Runs();
        return runs.empty() ? Args() : ArgsWithoutProgram(runs.back());
    }

    // Declared before tts and so destroyed after it: the fake engine outlives the facade and the
    // handler that runs it.
    FakeEngine engine;
    wxTextToSpeech tts;
    // Owned by tts once added, and so not deleted here; tests use it to reach what the facade does
    // not offer, such as the temporary input file.
    wxTTSEspeakHandler* handler;
};

// Records the flags the handler asks for, then transforms as usual.
class RecordingTransformer : public wxTTSTransformer
{
public:
    // Passes the same flags on to the base class, so the recording does not change what is spoken.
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
    // -1 stands for "not called yet". No expected flag value is -1, so a handler that bypassed the
    // transformer would fail the comparison. The same holds for the file flags.
    int m_textFlags = -1;
    int m_fileFlags = -1;
};

// Filled by ReadWav. The format fields may be set while valid is still false, so valid has to be
// checked before the rest is relied on.
struct WavInfo
{
    bool valid = false;
    unsigned channels = 0, sampleRate = 0, bits = 0;
    size_t dataBytes = 0;
    double Seconds() const
    {
        // Bytes divided by bytes per second: 22050 Hz, one channel and 16 bits make 44100 bytes a
        // second, so 88200 bytes last 2.0 s. A result with no format read gives 0 instead of a
        // division by zero.
        return sampleRate && bits ? double(dataBytes) / (sampleRate * channels * bits / 8) : 0;
    }
};

// Reads n bytes, four at most, as a little-endian number, starting at the highest: 22 56 00 00 in
// hex gives 0x5622, which is 22050. The cast to unsigned char keeps bytes from 0x80 up from being
// sign-extended. The caller makes sure that at + n lies within b.
unsigned Le(const std::string& b, size_t at, int n)
{
    unsigned v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Walks the RIFF chunks: a "fmt " chunk for PCM and a "data" chunk whose
// bytes are really in the file.
WavInfo ReadWav(const wxString& path)
{
    WavInfo info;
    const std::string b = ReadFileBytes(path);
    // Twelve bytes are the RIFF mark, a size and the WAVE mark. The size is not looked at, as a
    // program that streams its output may not know it.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return info;
    bool haveFmt = false;
    // Each round needs a full 8-byte chunk header and moves on by at least 8 bytes, so the walk
    // ends even on a chunk of size 0.
    for (size_t at = 12; at + 8 <= b.size();)
    {
        const std::string id = b.substr(at, 4);
        size_t size = Le(b, at + 4, 4);
        // The fields read below lie in the first 16 bytes of the chunk body, so both the stated
        // size and the real file length must cover them.
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= b.size())
        {
            // Format code 1 is plain PCM; with another code the data chunk is later reported as
            // not valid.
            haveFmt = Le(b, at + 8, 2) == 1;
            info.channels = Le(b, at + 10, 2);
            info.sampleRate = Le(b, at + 12, 4);
            // Offset 22 skips the byte rate and the block alignment, which the tests do not need.
            info.bits = Le(b, at + 22, 2);
        }
        else if (id == "data")
        {
            // espeak-ng may leave a streaming size; take what the file holds.
            const size_t present = b.size() - (at + 8);
            // For a 44144-byte file with the data chunk header at 36, 44100 bytes are present; a
            // stated size of 0xFFFFFFFF is thus cut down to 44100, while a smaller true size is
            // kept.
            info.dataBytes = std::min(size, present);
            // The format chunk has to come before the data, and a file with a header but no sound
            // does not count as valid.
            info.valid = haveFmt && info.dataBytes > 0;
            return info;
        }
        // RIFF pads chunks of odd size with one byte: a chunk of 5 bytes moves the position by 8 +
        // 5 + 1 = 14. Without the padding the next header would be read one byte early.
        at += 8 + size + (size & 1);
    }
    return info;
}

} // namespace

TEST(EspeakHandler, DefaultsCapabilitiesAndVariants)
{
    wxTTSEspeakHandler handler;
    EXPECT_EQ(handler.GetName(), "eSpeak");
    EXPECT_EQ(handler.GetProgramLocation(), "speak");
    EXPECT_EQ(handler.GetVoice(), handler.GetDefaultVoice());
    EXPECT_EQ(handler.GetDefaultVoice(), "en-gb-x-rp");
    EXPECT_EQ(handler.GetVoiceVariant(), "None");
    EXPECT_EQ(handler.GetSpeed(), 170);
    EXPECT_EQ(handler.GetVolume(), 100);
    EXPECT_EQ(handler.GetPitch(), 50);
    EXPECT_EQ(handler.GetPropertyString("Input format"), "Text");
    EXPECT_EQ(handler.GetPropertyString("Text encoding"), "utf-8");
    for (const char* name : {"No pronunciation substitutions", "Simplify punctuation", "8 bit encoding",
                             "Quiet operation", "No final pause"})
    {
        EXPECT_TRUE(handler.HasProperty(name)) << name;
        EXPECT_FALSE(handler.GetPropertyBool(name)) << name;
    }
    // Runs from 0 to 14 to check the absent codes too: 0, 10, 11 and 14 must be refused.
    for (int code = 0; code <= 14; ++code)
        EXPECT_EQ(handler.HasCapability(code), (code >= 1 && code <= 9) || code == 12 || code == 13) << code;

    // Fifty percent is a place in the engine's range, not its default: speed goes from 170 to 235
    // and pitch from 50 to 49.
    handler.SetSpeed(50, wxTTS_UNITS_PERCENT);
    EXPECT_EQ(handler.GetSpeed(), 235);
    handler.SetPitch(50, wxTTS_UNITS_PERCENT);
    EXPECT_EQ(handler.GetPitch(), 49);

    const wxArrayString variants = handler.GetAvailableVoiceVariants();
    // None, six male and four female voices, Whisper and Croak. A wrong count ends the test here,
    // before the fixed indexes below are used.
    ASSERT_EQ(variants.size(), 13u);
    EXPECT_EQ(variants[0], "None");
    EXPECT_EQ(variants[12], "Croak");
}

// The names are matched exactly, including case: "Whisper" has a suffix and "whisper" has none. An
// unknown name gives an empty suffix, not an error, so speech goes on with the plain voice.
TEST(EspeakHandler, VariantSuffixTable)
{
    const char* const table[][2] = {
        {"None", ""},        {"Male 1", "+m1"},   {"Male 2", "+m2"},   {"Male 3", "+m3"},
        {"Male 4", "+m4"},   {"Male 5", "+m5"},   {"Male 6", "+m6"},   {"Female 1", "+f1"},
        {"Female 2", "+f2"}, {"Female 3", "+f3"}, {"Female 4", "+f4"}, {"Whisper", "+whisper"},
        {"Croak", "+croak"}, {"whisper", ""},     {"Female 5", ""},    {"", ""},
    };
    for (const auto& row : table)
        EXPECT_EQ(wxTTSEspeakHandler::GetVariantSuffix(row[0]), wxString(row[1])) << row[0];
}

TEST(EspeakHandler, ArgumentsArriveExactlyWhateverTheText)
{
    FakeSetup s;
    struct Case
    {
        const char* format;
        const char* text;
        const char* received;
    };
    // The rows cover quotes, backslashes, leading dashes, shell syntax and UTF-8. Markup
    // characters are escaped for Text alone, and that with no transformer set; SSML, Native and
    // HTML input arrives as it was given.
    const Case cases[] = {
        {"Text", "say \"hi\" -w \"/tmp/vorna-overwritten\" \"",
         "say \"hi\" -w \"/tmp/vorna-overwritten\" \""},
        {"Text", "C:\\Data\\new\\file \\\" end", "C:\\Data\\new\\file \\\" end"},
        {"Text", "-f/etc/passwd", "-f/etc/passwd"},
        {"Text", "--", "--"},
        {"Text", "$(touch /tmp/vorna-pwned) `id` $HOME ; | *", "$(touch /tmp/vorna-pwned) `id` $HOME ; | *"},
        {"Text", "Press <Enter> & go > now", "Press &lt;Enter&gt; &amp; go &gt; now"},
        {"Text", "caf\xc3\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d", "caf\xc3\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d"},
        {"SSML", "<speak>Press <break/> now &amp; then</speak>",
         "<speak>Press <break/> now &amp; then</speak>"},
        {"Native", "a < b & c", "a < b & c"},
        {"HTML", "<p>one &amp; two</p>", "<p>one &amp; two</p>"},
    };
    for (const Case& c : cases)
    {
        s.tts.SetProperty("Input format", wxString::FromUTF8(c.format));
        const wxString text = wxString::FromUTF8(c.text);
        // The "--" before the text ends the options, which is why a text such as "-f/etc/passwd"
        // can follow it unchanged.
        EXPECT_EQ(s.SpeakAndGetArgs(text), Concat(DefaultOptions(), {"--", c.received}))
            << c.format << ": " << c.text;
        // The last command is a readable form: the program and the text are put in quotes, but
        // quotes inside the text are not escaped. It cannot be split back into the arguments, so
        // those are checked separately above.
        EXPECT_EQ(s.tts.GetLastCommand(), "\"" + FakeEngine::Path() +
                                              "\" -v en-gb-x-rp -s 170 -a 100 -p 50 -m -- \"" +
                                              wxString::FromUTF8(c.received) + "\"");
    }
    // Had a shell seen the text, its $(touch ...) part would have created this file. The check
    // assumes that no such file was there before.
    EXPECT_FALSE(wxFileExists("/tmp/vorna-pwned"));
}

TEST(EspeakHandler, OptionsFromProperties)
{
    struct Case
    {
        const char* voice;
        const char* variant;
        bool eightBit, quiet, noPause;
        Args expected;
    };
    // The rows also fix the order of the switches: "-b" and its value 2 go before -m, while -q and
    // -z go after it. An unknown variant such as "Shouting" leaves the bare voice name.
    const Case cases[] = {
        {"en", "Female 2", false, false, false, {"-v", "en+f2", "-s", "170", "-a", "100", "-p", "50", "-m"}},
        {"en",
         "Whisper",
         false,
         false,
         false,
         {"-v", "en+whisper", "-s", "170", "-a", "100", "-p", "50", "-m"}},
        {"en", "Shouting", false, false, false, {"-v", "en", "-s", "170", "-a", "100", "-p", "50", "-m"}},
        // No voice: no -v and no variant either.
        {"", "Female 2", false, false, false, {"-s", "170", "-a", "100", "-p", "50", "-m"}},
        // The old name of the RP voice is given to espeak-ng by its real name.
        {"en-rp",
         "Male 3",
         false,
         false,
         false,
         {"-v", "en-gb-x-rp+m3", "-s", "170", "-a", "100", "-p", "50", "-m"}},
        {"de",
         "None",
         true,
         false,
         false,
         {"-v", "de", "-s", "170", "-a", "100", "-p", "50", "-b", "2", "-m"}},
        {"de",
         "None",
         false,
         true,
         true,
         {"-v", "de", "-s", "170", "-a", "100", "-p", "50", "-m", "-q", "-z"}},
    };
    for (const Case& c : cases)
    {
        // A new set-up for each row, so that no voice or switch carries over from the row before.
        FakeSetup s;
        s.tts.SetVoice(c.voice);
        s.tts.SetVoiceVariant(c.variant);
        s.tts.SetProperty("8 bit encoding", c.eightBit);
        s.tts.SetProperty("Quiet operation", c.quiet);
        s.tts.SetProperty("No final pause", c.noPause);
        EXPECT_EQ(s.SpeakAndGetArgs("hi"), Concat(c.expected, {"--", "hi"})) << c.voice << " " << c.variant;
    }

    FakeSetup s; // -1 leaves a value out
    // The option goes together with its value: -s and -p vanish, while -a 100 stays because the
    // volume was not touched.
    s.handler->SetSpeed(-1);
    s.handler->SetPitch(-1);
    EXPECT_EQ(s.SpeakAndGetArgs("hi"), (Args{"-v", "en-gb-x-rp", "-a", "100", "-m", "--", "hi"}));
}

// Each punctuation level reaches the program as one argument before the
// text: the marks to name for some and most, every mark for all.
TEST(EspeakHandler, PunctuationLevelIsOneArgument)
{
    FakeSetup s;
    EXPECT_EQ(s.handler->GetPropertyLong("Punctuation"), 0) << "none by default";
    const std::string text = "Costs: $5 (each), 50% off; see @home.";
    // Level 2 holds the marks of level 1 and adds quotes, brackets, hyphen, colon and semicolon.
    // Comma, full stop, question mark and exclamation mark are in neither list, so only level 3
    // covers them.
    const struct
    {
        long level;
        Args options;
    } cases[] = {
        {0, {}},
        {1, {"--punct=#$%&*+/<=>@\\^_`|~"}},
        {2, {"--punct=#$%&*+/<=>@\\^_`|~\"'()-:;[]{}"}},
        {3, {"--punct"}},
        {7, {}}, // a hand-edited level out of range names nothing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        s.handler->SetProperty("Punctuation", c.level);
        Args expected = DefaultOptions();
        expected.insert(expected.end(), c.options.begin(), c.options.end());
        // The sample text has no &, < or >, so Text escaping leaves it alone and it can be
        // compared directly.
        EXPECT_EQ(s.SpeakAndGetArgs(wxString::FromUTF8(text)), Concat(expected, {"--", text}));
    }
}

// Capital letters: -k with espeak-ng's number for the mode, nothing when off.
TEST(EspeakHandler, CapitalsModeIsItsNumber)
{
    FakeSetup s;
    EXPECT_EQ(s.handler->GetPropertyLong("Capitals"), 0) << "off by default";
    const struct
    {
        long mode;
        Args options;
    } cases[] = {{0, {}}, {1, {"-k", "20"}}, {2, {"-k", "2"}}, {3, {"-k", "1"}}, {9, {}}};
    // The stored mode is not the number passed on: mode 1 becomes 20 and mode 3 becomes 1. Mode 9
    // is unknown and gives no option, like 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        s.handler->SetProperty("Capitals", c.mode);
        Args expected = DefaultOptions();
        expected.insert(expected.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(s.SpeakAndGetArgs("NATO and Bonn"), Concat(expected, {"--", "NATO and Bonn"}));
    }
}

TEST(EspeakHandler, FileAndWaveArguments)
{
    FakeSetup s; // no transformer: the file goes to the engine as it is
    // The names hold a space and double quotes to show that each one arrives as a single argument.
    const std::string file = (TestHome() + "/input \"one\".txt").utf8_string();
    const std::string wave = (TestHome() + "/out put.wav").utf8_string();
    WriteFile(wxString::FromUTF8(file), "hello\n");

    EXPECT_EQ(s.SpeakFileAndGetArgs(wxString::FromUTF8(file)), Concat(DefaultOptions(), {"-f", file}));
    EXPECT_EQ(s.tts.GetLastCommand(), "\"" + FakeEngine::Path() +
                                          "\" -v en-gb-x-rp -s 170 -a 100 -p 50 -m -f \"" +
                                          wxString::FromUTF8(file) + "\"");
    // The wave option precedes the input file, and both follow the common options.
    EXPECT_EQ(s.SpeakFileAndGetArgs(wxString::FromUTF8(file), wxString::FromUTF8(wave)),
              Concat(DefaultOptions(), {"-w", wave, "-f", file}));
}

TEST(EspeakHandler, TransformationFlagsPerInputFormat)
{
    struct Case
    {
        const char* format;
        bool noSubstitutions;
        int flags;
    };
    // Switching substitutions off clears just the lowest bit, as in 0x205 to 0x204 and 0x885 to
    // 0x884. An unknown format is treated as Text, and Native gets the same flags as SSML.
    const Case cases[] = {
        {"Text", false, 0x205},  {"HTML", false, 0x885}, {"SSML", false, 0x015}, {"Native", false, 0x015},
        {"Other", false, 0x205}, {"Text", true, 0x204},  {"HTML", true, 0x884},  {"SSML", true, 0x014},
    };
    const wxString input = TestHome() + "/in.txt";
    WriteFile(input, "The GUI & more\n");
    for (const Case& c : cases)
    {
        FakeSetup s;
        RecordingTransformer transformer;
        transformer.AddWord("gui", "gooey");
        s.tts.SetTransformer(&transformer);
        s.tts.SetProperty("Input format", wxString(c.format));
        s.tts.SetProperty("No pronunciation substitutions", c.noSubstitutions);

        s.SpeakAndGetArgs("hello");
        EXPECT_EQ(transformer.m_textFlags, c.flags) << c.format << " " << c.noSubstitutions;

        const Args args = s.SpeakFileAndGetArgs(input);
        EXPECT_EQ(transformer.m_fileFlags, c.flags) << c.format << " " << c.noSubstitutions;
        // The engine reads the transformed copy, never the original.
        ASSERT_GE(args.size(), 2u);
        // The input file is the last argument, with its -f just before it.
        EXPECT_EQ(args[args.size() - 2], "-f");
        EXPECT_NE(args.back(), input.utf8_string());
        EXPECT_EQ(args.back(), s.handler->GetTemporaryInputFile().utf8_string());
    }
}

TEST(EspeakHandler, SubstitutionsThenEscapingOfTheSpokenText)
{
    FakeSetup s;
    wxTTSTransformer transformer;
    // The replacement itself holds markup characters, which shows the order of the steps: "and"
    // first becomes "& <and>", and then the whole text is escaped. Escaping first would let the
    // raw & and < of the replacement through to the engine.
    transformer.AddWord("and", "& <and>");
    s.tts.SetTransformer(&transformer);
    EXPECT_EQ(s.SpeakAndGetArgs("Salt and pepper").back(), "Salt &amp; &lt;and&gt; pepper");

    s.tts.SetProperty("No pronunciation substitutions", true);
    EXPECT_EQ(s.SpeakAndGetArgs("Salt and pepper").back(), "Salt and pepper");
}

TEST(EspeakHandler, TemporaryInputFileIsReplacedPerUtteranceAndFailureSpeaksNothing)
{
    FakeSetup s;
    wxTTSTransformer transformer;
    // Needed although its list is empty: without a transformer the original file goes to the
    // engine and no temporary copy is made.
    s.tts.SetTransformer(&transformer);
    const wxString input = TestHome() + "/in.txt";
    WriteFile(input, "first\n");

    s.SpeakFileAndGetArgs(input);
    const wxString first = s.handler->GetTemporaryInputFile();
    ASSERT_TRUE(wxFileExists(first));
    struct stat st;
    ASSERT_EQ(stat(first.fn_str(), &st), 0);
    // The copy holds what the user has read aloud, so only its owner may read or write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    s.SpeakAndGetArgs("text"); // the next utterance removes the previous file
    EXPECT_FALSE(wxFileExists(first));
    EXPECT_TRUE(s.handler->GetTemporaryInputFile().empty());

    // The runs made above must not count in the final check that nothing was started.
    s.engine.Clear();
    EXPECT_FALSE(s.tts.SpeakFile(TestHome() + "/missing.txt", wxTTS_SPEAK_ASYNC, wxEmptyString));
    EXPECT_FALSE(s.tts.IsSpeaking());
    // Gives a program started by mistake the time to show up in the log before the runs are
    // counted.
    PumpFor(100);
    EXPECT_EQ(s.engine.RunCount(), 0u);
}

TEST(EspeakHandler, VoiceScanListsTopFolderAndOneLevelSkippingSpecialFolders)
{
    const wxString root = TestHome() + "/voices";
    // Each path tests one rule of the scan: files at the top and one folder down are listed by
    // bare name, "mb", "test" and "!v" are skipped, and a second level is not entered. "dup"
    // exists in two places and is listed twice in the sorted result.
    const char* const files[] = {"zeta",      "alpha",   "en/en-x", "en/dup",   "dup",
                                 "mb/mb-en1", "test/t1", "!v/f2",   "other/o1", "other/deeper/too-deep"};
    for (const char* f : files)
    {
        const wxFileName name(root + "/" + f);
        wxFileName::Mkdir(name.GetPath(), 0700, wxPATH_MKDIR_FULL);
        WriteFile(name.GetFullPath(), "name x\n");
    }
    wxTTSEspeakHandler handler;
    handler.SetDataLocation(root);
    EXPECT_EQ(handler.GetAvailableVoices(), wxSplit("alpha,dup,dup,en-x,o1,zeta", ','));

    // A folder that does not exist gives an empty list, not the voices of the folder set before.
    handler.SetDataLocation(root + "/absent");
    EXPECT_TRUE(handler.GetAvailableVoices().empty());
    handler.SetDataLocation("");
    EXPECT_TRUE(handler.GetAvailableVoices().empty());
}

TEST(EspeakHandler, VoicesFolderFoundFromProgramLocation)
{
    const wxString home = TestHome();
    wxFileName::Mkdir(home + "/classic/bin", 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(home + "/classic/espeak-data/voices/en", 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(home + "/ng/bin", 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(home + "/ng/share/espeak-ng-data/lang/gmw", 0700, wxPATH_MKDIR_FULL);
    WriteFile(home + "/ng/share/espeak-ng-data/lang/gmw/en-GB-x-rp", "name x\n");
    for (const wxString& program : {home + "/classic/bin/speak", home + "/ng/bin/espeak"})
    {
        WriteFile(program, "#!/bin/sh\n");
        // WriteFile does not make a file executable, and these have to pass as programs to be
        // found at their stored location.
        chmod(program.fn_str(), 0700);
    }

    struct Case
    {
        wxString program, expected;
    };
    // The data folder is derived from the folder of the program, with "bin/.." resolved in the
    // result, while the program location itself is kept exactly as it was given.
    const Case cases[] = {
        {home + "/classic/bin/../bin/speak", home + "/classic/espeak-data/voices"},
        {home + "/ng/bin/espeak", home + "/ng/share/espeak-ng-data/lang"},
        {home + "/nowhere/bin/speak", ""},
    };
    // No eSpeak program on the search path to fall back on.
    wxString savedPath;
    wxGetEnv("PATH", &savedPath);
    // This folder has the program in its bin subfolder and none directly inside, so a search of
    // the path finds nothing and the third case must end with an empty location.
    wxSetEnv("PATH", home + "/classic");
    for (const Case& c : cases)
    {
        wxTTSEspeakHandler handler;
        // Cleared first because a location that is already set is kept, which would hide the
        // search done for the new program.
        handler.SetDataLocation("");
        handler.SetProgramLocation(c.program);
        EXPECT_EQ(handler.GetProgramLocation(), c.program);
        EXPECT_EQ(handler.GetDataLocation(), c.expected) << c.program;
    }
    // The checks in the loop are EXPECTs, which do not leave the test when they fail, so the path
    // is put back in either case.
    wxSetEnv("PATH", savedPath);

    // A data location already set is left alone.
    wxTTSEspeakHandler handler;
    // The folder need not exist: it is kept as it is, though the program set next has a data
    // folder of its own.
    handler.SetDataLocation("/chosen/by/user");
    handler.SetProgramLocation(home + "/classic/bin/speak");
    EXPECT_EQ(handler.GetDataLocation(), "/chosen/by/user");
}

TEST(EspeakHandler, DebianEspeakNgVoicesAreListed)
{
    VO_SKIP_OR_FAIL_WITHOUT_ESPEAK();
    wxTTSEspeakHandler handler; // default program "speak" on the search path
    EXPECT_TRUE(handler.GetDataLocation().EndsWith("espeak-ng-data/lang")) << handler.GetDataLocation();
    const wxArrayString voices = handler.GetAvailableVoices();
    EXPECT_GE(voices.size(), 100u);
    EXPECT_NE(voices.Index("en-GB-x-rp"), wxNOT_FOUND);
    EXPECT_NE(voices.Index("de"), wxNOT_FOUND);
}

TEST(EspeakReal, TextFileAndHtmlSpokenToValidWavFiles)
{
    VO_SKIP_OR_FAIL_WITHOUT_ESPEAK();
    wxTextToSpeech tts;
    wxTTSTransformer transformer;
    tts.SetTransformer(&transformer);
    auto* handler = new wxTTSEspeakHandler;
    tts.AddHandler(handler);
    ASSERT_TRUE(tts.SetEngine("eSpeak"));
    tts.SetProgramLocation("espeak");

    // The bare &, < and > have to be dealt with by the transformation before the engine, which
    // runs with markup switched on, reads them.
    const std::string sentence = "The quick brown fox jumps over the lazy dog, & then < sleeps >.";
    struct Case
    {
        const char* format;
        std::string content;
    };
    // The SSML row has a sentence of its own, since bare markup characters would make its XML
    // malformed.
    const Case cases[] = {
        {"Text", sentence + "\n"},
        {"HTML", "<html><head><title>Not read</title></head><body><h1>Heading</h1><p>" + sentence +
                     "</p><ol><li>one</li><li>two</li></ol></body></html>\n"},
        {"SSML",
         "<?xml version=\"1.0\"?>\n<speak version=\"1.0\" xmlns=\"http://www.w3.org/2001/10/synthesis\">" +
             std::string("The quick brown fox jumps over the lazy dog.</speak>\n")},
    };
    for (const Case& c : cases)
    {
        tts.SetProperty("Input format", wxString(c.format));
        const wxString input = TestHome() + "/in-" + c.format;
        const wxString wave = TestHome() + "/out-" + c.format + ".wav";
        WriteFile(input, c.content);
        ASSERT_TRUE(tts.SpeakFile(input, wxTTS_SPEAK_ASYNC, wave)) << tts.GetLastCommand();
        // The WAV file is complete only when the program has ended, so it must not be read before
        // this.
        ASSERT_TRUE(PumpUntil([&] { return !tts.IsSpeaking(); }, 10000));
        const WavInfo wav = ReadWav(wave);
        EXPECT_TRUE(wav.valid) << c.format;
        EXPECT_EQ(wav.channels, 1u);
        EXPECT_EQ(wav.sampleRate, 22050u);
        EXPECT_EQ(wav.bits, 16u);
        // About three seconds of speech at the default speed.
        EXPECT_GT(wav.Seconds(), 1.5) << c.format;
        EXPECT_LT(wav.Seconds(), 15.0) << c.format;
        // Lines from the program's standard error are kept with "*** " in front, so this makes
        // sure that the engine reported no problem.
        for (const wxString& line : handler->GetOutputLines())
            EXPECT_FALSE(line.StartsWith("*** ")) << line;
    }
}

TEST(EspeakReal, TextSpokenAloudEndsAndVariantsTakeEffect)
{
    VO_SKIP_OR_FAIL_WITHOUT_ESPEAK();
    wxTextToSpeech tts;
    tts.AddHandler(new wxTTSEspeakHandler);
    ASSERT_TRUE(tts.SetEngine("eSpeak"));
    tts.SetProgramLocation("espeak");

    // Aloud: the null sound device of the test HOME takes it.
    ASSERT_TRUE(tts.Speak("Spoken aloud.", wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(PumpUntil([&] { return !tts.IsSpeaking(); }, 10000));

    // A variant changes the voice with the default voice and with the
    // stored old name alike.
    const wxString input = TestHome() + "/in.txt";
    WriteFile(input, "Variants change how this sounds.\n");
    // Sets both voice and variant on each call, as the facade keeps them between utterances, and
    // returns the raw file bytes so that two recordings can be compared exactly.
    auto speakTo = [&](const wxString& voice, const wxString& variant, const wxString& name)
    {
        tts.SetVoice(voice);
        tts.SetVoiceVariant(variant);
        const wxString wave = TestHome() + "/" + name + ".wav";
        EXPECT_TRUE(tts.SpeakFile(input, wxTTS_SPEAK_ASYNC, wave));
        EXPECT_TRUE(PumpUntil([&] { return !tts.IsSpeaking(); }, 10000));
        EXPECT_TRUE(ReadWav(wave).valid) << name;
        return ReadFileBytes(wave);
    };
    const std::string plain = speakTo("en-gb-x-rp", "None", "plain");
    const std::string female = speakTo("en-gb-x-rp", "Female 2", "female");
    const std::string storedOldName = speakTo("en-rp", "Female 2", "old-name");
    EXPECT_NE(plain, female);
    // The old name "en-rp" is passed on as "en-gb-x-rp", so both runs differ only in the name of
    // the output file and must give identical bytes.
    EXPECT_EQ(female, storedOldName);
}

// Text is spoken, not read as options: the engine, given the handler's
// arguments with a WAV file to write, speaks about as long as the text takes
// and reports nothing. Taken as "-f FILE" it would read /etc/passwd aloud
// (minutes of speech) or fail on a file that does not exist.
TEST(EspeakReal, TextBeginningWithADashIsSpokenNotTakenAsOptions)
{
    VO_SKIP_OR_FAIL_WITHOUT_ESPEAK();
    const wxString espeak = wxTTSExternalCommandHandler::FindProgram("espeak");
    const wxString wave = TestHome() + "/dash.wav";
    const wxString wrapper = TestHome() + "/espeak-to-wav";
    // The script adds -w ahead of the handler's own arguments, and "$@" hands those on unsplit.
    // With exec the engine takes the place of the shell, so the process the handler started is the
    // engine itself.
    WriteFile(wrapper, ("#!/bin/sh\nexec '" + espeak + "' -w '" + wave + "' \"$@\"\n").utf8_string());
    ASSERT_EQ(chmod(wrapper.fn_str(), 0700), 0);

    wxTextToSpeech tts;
    auto* handler = new wxTTSEspeakHandler;
    tts.AddHandler(handler);
    ASSERT_TRUE(tts.SetEngine("eSpeak"));
    tts.SetProgramLocation(wrapper);
    for (const char* text : {"-f/etc/passwd", "-f/etc/passwd is read as text", "--help"})
    {
        SCOPED_TRACE(text);
        // Without this, a run that wrote nothing would pass on the recording left by the text
        // before.
        if (wxFileExists(wave))
            wxRemoveFile(wave);
        ASSERT_TRUE(tts.Speak(text, wxTTS_SPEAK_ASYNC));
        ASSERT_TRUE(PumpUntil([&] { return !tts.IsSpeaking(); }, 30000));
        EXPECT_TRUE(handler->GetOutputLines().empty()) << wxJoin(handler->GetOutputLines(), '\n');
        const WavInfo wav = ReadWav(wave);
        ASSERT_TRUE(wav.valid) << "no speech written";
        // A generous fifth of a second per character, a second at least.
        const double most = 1.0 + 0.2 * std::strlen(text);
        EXPECT_GT(wav.Seconds(), 0.3);
        EXPECT_LT(wav.Seconds(), most);
    }
}

TEST(EspeakReal, EightBitEncodingDoesNotSwallowAnArgument)
{
    VO_SKIP_OR_FAIL_WITHOUT_ESPEAK();
    wxTTSEspeakHandler handler;
    handler.SetProgramLocation("espeak");
    // The -b option takes a value. Passed without one, it would use up the next argument, so the
    // handler has to send "-b" and "2".
    handler.SetProperty("8 bit encoding", true);
    const wxString input = TestHome() + "/in.txt";
    const wxString wave = TestHome() + "/eight.wav";
    // ASCII has the same bytes in UTF-8 and in 8 bit encodings, so the text suits the switch. No
    // transformer is set, so the engine reads this very file.
    WriteFile(input, "Plain ASCII text.\n");
    ASSERT_TRUE(handler.SpeakFile(input, wxTTS_SPEAK_ASYNC, wave));
    ASSERT_TRUE(PumpUntil([&] { return !handler.IsSpeaking(); }, 10000));
    EXPECT_TRUE(ReadWav(wave).valid);
}

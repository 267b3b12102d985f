// SPDX-License-Identifier: GPL-3.0-or-later
// Engines that would lose speech in the hard cases: a program that writes a
// lot while it runs, a wrapper whose helper keeps the output pipes open,
// texts longer than one argument may be, a machine with espeak-ng under
// another name, out-of-range settings and texts holding a NUL character.
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSExternalCommandHandler.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"

#include "EngineTestSupport.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace vo::test;
using namespace vo::test::engine;

namespace
{

std::string Utf8(const wxString& s)
{
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

// A facade with one eSpeak handler running the given program.
struct Engine
{
    explicit Engine(const wxString& program = FakeEngine::Path())
    {
        handler = new wxTTSEspeakHandler;
        tts.AddHandler(handler);
        tts.SetEngine("eSpeak");
        tts.SetProgramLocation(program);
    }
    wxTextToSpeech tts;
    wxTTSEspeakHandler* handler;
};

// Standard error of this process goes to a file while it lives.
class CapturedStderr
{
public:
    CapturedStderr() : m_path(TestHome() + "/stderr.txt")
    {
        std::fflush(stderr);
        m_saved = dup(2);
        const int fd = open(m_path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~CapturedStderr() { Restore(); }
    std::string Text()
    {
        Restore();
        return ReadFileBytes(m_path);
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    wxString m_path;
    int m_saved = -1;
};

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

} // namespace

// A program that writes far more than a pipe holds (1 MB) before its last
// line is read while it runs: it gets to its end, and the newest lines are
// kept within the bound.
TEST(EngineOutput, ChattyProgramRunsToItsEnd)
{
    struct Case
    {
        const char* stream;
        const char* lastLine;
    };
    const Case cases[] = {{"2", "*** last line"}, {"1", "last line"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stream);
        const wxString mark = TestHome() + "/reached-" + c.stream;
        ScopedEnv markEnv("VO_CHATTY_MARK", mark);
        ScopedEnv streamEnv("VO_CHATTY_STREAM", c.stream);
        wxTTSEspeakHandler handler;
        ASSERT_TRUE(handler.Launch(wxTTSCommand(FixtureScript("chatty-engine.sh")), wxTTS_SPEAK_ASYNC));
        EXPECT_TRUE(PumpUntil([&] { return !handler.IsSpeaking(); }, 20000));
        handler.Stop();
        EXPECT_EQ(ReadFileBytes(mark), "reached\n");
        EXPECT_EQ(handler.GetOutputLines().size(), wxTTSExternalCommandHandler::MaxOutputLines);
        ASSERT_FALSE(handler.GetOutputLines().empty());
        EXPECT_EQ(handler.GetOutputLines().Last(), c.lastLine);
    }
}

// A wrapper leaves a helper holding both pipes, with a partial line written:
// the end of the engine is still noticed at once, the next utterance starts
// at once, and the partial line is passed on when the engine has ended.
TEST(EngineOutput, HelperHoldingThePipesWithAPartialLineBlocksNothing)
{
    FakeEngine engine;
    ScopedEnv wrapped("VO_WRAPPED_ENGINE", FakeEngine::Path());
    ScopedEnv helperSeconds("VO_HELPER_SECONDS", "30");
    Engine e(FixtureScript("helper-wrapper.sh"));

    wxStopWatch watch;
    ASSERT_TRUE(e.tts.Speak("first", wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(PumpUntil([&] { return !e.tts.IsSpeaking(); }, 10000));
    EXPECT_LT(watch.Time(), 10000); // the helper holds the pipes for 30 s
    EXPECT_NE(e.handler->GetOutputLines().Index("*** tts: starting "), wxNOT_FOUND);

    watch.Start();
    ASSERT_TRUE(e.tts.Speak("second", wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(engine.WaitForRuns(2, 10000));
    EXPECT_TRUE(PumpUntil([&] { return !e.tts.IsSpeaking(); }, 10000));
    EXPECT_LT(watch.Time(), 10000);

    const auto runs = engine.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].args.back(), "second");
    // The wrapper execs the engine, which so leads the group the helpers
    // are in.
    for (const FakeEngineRun& run : runs)
        kill(-static_cast<pid_t>(run.pid), SIGKILL);
}

// Texts of any length reach the engine whole, transformed and escaped as a
// short one is: past a threshold through an owner-only input file, as one
// argument cannot be longer than 128 KiB.
TEST(EngineLongText, AnyLengthReachesTheEngineWhole)
{
    const wxString log = TestHome() + "/input.log";
    ScopedEnv logEnv("VO_INPUT_LOG", log);
    Engine e(FixtureScript("input-recording-engine.sh"));
    wxTTSTransformer transformer;
    transformer.AddWord("word", "term");
    e.tts.SetTransformer(&transformer);

    const wxString unit = wxString::FromUTF8("word & <b>bold</b> na\xC3\xAFve ");
    const std::string expectedUnit = "term &amp; &lt;b&gt;bold&lt;/b&gt; na\xC3\xAFve ";
    for (size_t size : {100u, 100u * 1000, 1000u * 1000, 10u * 1000 * 1000})
    {
        SCOPED_TRACE(size);
        const size_t repeats = size / unit.length();
        wxString text;
        std::string expected;
        for (size_t i = 0; i < repeats; ++i)
        {
            text += unit;
            expected += expectedUnit;
        }
        wxRemoveFile(log);
        ASSERT_TRUE(e.tts.Speak(text, wxTTS_SPEAK_ASYNC));
        ASSERT_TRUE(PumpUntil([&] { return !e.tts.IsSpeaking(); }, 60000));
        EXPECT_TRUE(ReadFileBytes(log) == expected)
            << "recorded " << ReadFileBytes(log).size() << " bytes of " << expected.size();
        const wxString input = e.handler->GetTemporaryInputFile();
        if (expected.size() > wxTTSEspeakHandler::MaxTextArgumentBytes)
        {
            ASSERT_FALSE(input.empty());
            struct stat st;
            ASSERT_EQ(stat(input.fn_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        else
            EXPECT_TRUE(input.empty());
    }
    // The input file of the last utterance goes with the next one.
    const wxString last = e.handler->GetTemporaryInputFile();
    ASSERT_TRUE(e.tts.Speak("short", wxTTS_SPEAK_ASYNC));
    EXPECT_FALSE(wxFileExists(last));
    PumpUntil([&] { return !e.tts.IsSpeaking(); });
    e.tts.SetTransformer(nullptr);
}

// A text holding NUL or other control characters, in itself or in a
// replacement of the pronunciation list, is spoken whole, with spaces in
// their place, whatever the input format; tabs and line ends stay.
TEST(EngineText, NulAndControlCharactersBecomeSpaces)
{
    wxTTSTransformer transformer;
    transformer.AddWord(wxT("def"), wxString(L"d\0e\x1b", 4));
    for (const char* format : {"Text", "SSML"})
    {
        SCOPED_TRACE(format);
        FakeEngine engine;
        Engine e;
        e.tts.SetTransformer(&transformer);
        e.tts.SetProperty("Input format", wxString(format));
        const wchar_t raw[] = L"abc\0def\0\x07ghi\tjkl";
        ASSERT_TRUE(e.tts.Speak(wxString(raw, WXSIZEOF(raw) - 1), wxTTS_SPEAK_ASYNC));
        ASSERT_TRUE(engine.WaitForRuns(1));
        EXPECT_EQ(engine.Runs()[0].args.back(), "abc d e   ghi\tjkl");
        PumpUntil([&] { return !e.tts.IsSpeaking(); });
        e.tts.SetTransformer(nullptr);
    }
    // The list itself keeps the replacement as it was given.
    EXPECT_EQ(transformer.GetReplacements()[0], wxString(L"d\0e\x1b", 4));
}

// Stored speeds, volumes and pitches far out of range reach the engine as
// its nearest limits.
TEST(EngineText, OutOfRangeSettingsReachTheEngineClamped)
{
    FakeEngine engine;
    Engine e;
    e.tts.SetSpeed(1000000000, wxTTS_UNITS_PERCENT);
    e.tts.SetVolume(-1000000000, wxTTS_UNITS_PERCENT);
    e.tts.SetPitch(1000000000, wxTTS_UNITS_NATIVE);
    ASSERT_TRUE(e.tts.Speak("hi", wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(engine.WaitForRuns(1));
    const std::vector<std::string> args = ArgsWithoutProgram(engine.Runs()[0]);
    const std::vector<std::string> expected = {"-v", "en-gb-x-rp", "-s", "1010", "-a", "0",
                                               "-p", "99",         "-m", "--",   "hi"};
    EXPECT_EQ(args, expected);
    PumpUntil([&] { return !e.tts.IsSpeaking(); });
}

// Where the stored program cannot be found, speak, espeak-ng and espeak are
// tried in that order on the program search path; a stored program that
// exists is used first.
TEST(EngineProgram, FallsBackToTheEspeakCommandsOnThePath)
{
    const wxString mine = MakeProgramFolder("mine", {"my-speaker"}, FakeEngine::Path()) + "/my-speaker";
    struct Case
    {
        const char* name;
        std::initializer_list<const char*> onPath;
        wxString stored;
        const char* found; // the name run from the path; null: the stored program as it is
    };
    const Case cases[] = {
        {"only-ng", {"espeak-ng"}, "speak", "espeak-ng"},
        {"ng-and-espeak", {"espeak", "espeak-ng"}, "speak", "espeak-ng"},
        {"only-espeak", {"espeak"}, "/nonexistent/bin/speak", "espeak"},
        {"all", {"speak", "espeak-ng", "espeak"}, "speak", nullptr},
        {"stored-exists", {"espeak-ng"}, mine, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString folder = MakeProgramFolder(c.name, c.onPath, FakeEngine::Path());
        ASSERT_FALSE(folder.empty());
        ScopedEnv path("PATH", folder);
        FakeEngine engine;
        Engine e(c.stored);
        ASSERT_TRUE(e.tts.Speak("hello", wxTTS_SPEAK_ASYNC));
        ASSERT_TRUE(engine.WaitForRuns(1));
        // A name found on the path is run by its full path.
        EXPECT_EQ(engine.Runs()[0].args[0], Utf8(c.found ? folder + "/" + c.found : c.stored));
        EXPECT_EQ(e.tts.GetProgramLocation(), c.stored); // the user's setting stays
        PumpUntil([&] { return !e.tts.IsSpeaking(); });
    }
}

// With only espeak-ng installed, the voices are those of its data folder.
TEST(EngineProgram, VoicesOfTheFallbackProgram)
{
    const wxString prefix = TestHome() + "/only-ng";
    const wxString bin = MakeProgramFolder("only-ng/bin", {"espeak-ng"}, FakeEngine::Path());
    wxFileName::Mkdir(prefix + "/share/espeak-ng-data/lang/gmw", 0700, wxPATH_MKDIR_FULL);
    wxFFile(prefix + "/share/espeak-ng-data/lang/gmw/en-GB-x-rp", "w").Write("name x\n");
    ScopedEnv path("PATH", bin);
    wxTTSEspeakHandler handler;
    EXPECT_EQ(handler.GetDataLocation(), prefix + "/share/espeak-ng-data/lang");
    EXPECT_EQ(handler.GetAvailableVoices(), wxArrayString(1, "en-GB-x-rp"));
}

// With no eSpeak program at all the program says why, once, on standard
// error and in the log, even where the log is silenced for the utterance;
// after a program has run again a new loss is reported again.
TEST(EngineProgram, NoProgramIsReportedOnce)
{
    const wxString empty = TestHome() + "/empty";
    wxFileName::Mkdir(empty, 0700, wxPATH_MKDIR_FULL);
    const std::string expected = "No speech is possible";
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        {
            // A program that runs ends any earlier report.
            FakeEngine engine;
            Engine e;
            ASSERT_TRUE(e.tts.Speak("found", wxTTS_SPEAK_ASYNC));
            PumpUntil([&] { return !e.tts.IsSpeaking(); });
        }
        ScopedEnv path("PATH", empty);
        RecordingLog log;
        CapturedStderr err;
        for (int options : {wxTTS_SPEAK_ASYNC, wxTTS_SPEAK_SYNC})
        {
            Engine e("speak");
            wxLogNull silenced; // as the speech front end speaks
            EXPECT_FALSE(e.tts.Speak("hello", options));
            EXPECT_FALSE(e.tts.Speak("again", options));
        }
        const std::string text = err.Text();
        EXPECT_EQ(Count(text, expected), 1u) << text;
        ASSERT_EQ(log.m_messages.size(), 1u);
        EXPECT_TRUE(log.m_messages[0].StartsWith(expected));
    }
}

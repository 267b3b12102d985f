// SPDX-License-Identifier: GPL-3.0-or-later
// Running engine programs: exact arguments, output lines, the end of the
// process, stopping, missing programs and the blocking modes. The eSpeak
// handler serves as the concrete command builder, pointed at the fake engine.
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSExternalCommandHandler.h"
#include "tts/wxTextToSpeech.h"

#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <signal.h>
#include <sys/stat.h>

using namespace vo::test;

namespace
{

// Gone or a zombie: an orphan may wait for a reaper that never comes here.
bool ProcessGone(long pid)
{
    if (kill(static_cast<pid_t>(pid), 0) != 0)
        return true;
    wxFFile stat(wxString::Format("/proc/%ld/stat", pid), "r");
    wxString text;
    if (!stat.IsOpened() || !stat.ReadAll(&text))
        return true;
    const int close = text.Find(')', true);
    return close != wxNOT_FOUND && text.Mid(close + 2, 1) == "Z";
}

wxTTSCommand FakeCommand(std::initializer_list<const char*> args)
{
    wxTTSCommand command(FakeEngine::Path());
    for (const char* arg : args)
        command.Add(wxString::FromUTF8(arg));
    return command;
}

// A shell script that runs the fake engine as a child and does not exec it,
// so killing only the script's pid would leave the engine running.
wxString WriteWrapperScript()
{
    const wxString path = TestHome() + "/wrapper.sh";
    {
        wxFFile f(path, "w");
        f.Write("#!/bin/sh\n\"" + FakeEngine::Path() + "\" \"$@\"\necho after\n");
    }
    chmod(path.fn_str(), 0700);
    return path;
}

} // namespace

TEST(ExternalCommand, DisplayFormQuotesProgramFilesAndText)
{
    wxTTSCommand command(wxT("speak"));
    command.Add(wxT("-v")).Add(wxT("en")).Add(wxT("-m")).Add(wxT("-f")).AddQuoted(wxT("/tmp/a b.txt"));
    EXPECT_EQ(command.GetDisplay(), wxT("\"speak\" -v en -m -f \"/tmp/a b.txt\""));
    ASSERT_EQ(command.GetArgs().size(), 6u);
    EXPECT_EQ(command.GetArgs()[5], wxT("/tmp/a b.txt")); // the argument itself carries no quotes
}

TEST(ExternalCommand, ProgramEndsByItselfAndOutputIsCollected)
{
    FakeEngine engine;
    engine.SetStdout("first out\nsecond out");
    engine.SetStderr("bad thing\n\nworse thing");
    wxTTSEspeakHandler handler;

    ASSERT_TRUE(handler.Launch(FakeCommand({"-x"}), wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(handler.IsSpeaking());
    EXPECT_GT(handler.GetProcessId(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !handler.IsSpeaking(); }));

    EXPECT_EQ(handler.GetLastCommand(), "\"" + FakeEngine::Path() + "\" -x");
    wxArrayString out, err;
    for (const wxString& line : handler.GetOutputLines())
        (line.StartsWith("*** ") || line.empty() ? err : out).Add(line);
    EXPECT_EQ(out, wxSplit("first out,second out", ','));
    // Error lines are marked; a blank one is passed on as it is.
    EXPECT_EQ(err, wxSplit("*** bad thing,,*** worse thing", ','));
}

TEST(ExternalCommand, OutputLinesKeptAreBounded)
{
    FakeEngine engine;
    wxString lines;
    const size_t total = wxTTSExternalCommandHandler::MaxOutputLines + 200;
    for (size_t i = 1; i <= total; ++i)
        lines << "line " << i << "\n";
    engine.SetStdout(lines);
    wxTTSEspeakHandler handler;
    ASSERT_TRUE(handler.Launch(FakeCommand({}), wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(PumpUntil([&] { return !handler.IsSpeaking(); }));
    ASSERT_EQ(handler.GetOutputLines().size(), wxTTSExternalCommandHandler::MaxOutputLines);
    EXPECT_EQ(handler.GetOutputLines().Last(), wxString::Format("line %zu", total)); // the newest are kept
}

TEST(ExternalCommand, ProcessInputReadsWhileRunning)
{
    FakeEngine engine;
    engine.SetStdout("early line");
    engine.SetSleepMs(3000);
    wxTTSEspeakHandler handler;
    ASSERT_TRUE(handler.Launch(FakeCommand({}), wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            handler.ProcessInput();
            return handler.GetOutputLines().Index("early line") != wxNOT_FOUND;
        }));
    EXPECT_TRUE(handler.IsSpeaking());
    handler.Stop();
}

TEST(ExternalCommand, EndRestoresTheLoggingStateInForce)
{
    for (bool enabled : {false, true})
    {
        FakeEngine engine;
        engine.SetStderr("noise");
        wxTTSEspeakHandler handler;
        wxLog::EnableLogging(enabled);
        ASSERT_TRUE(handler.Launch(FakeCommand({}), wxTTS_SPEAK_ASYNC));
        ASSERT_TRUE(PumpUntil([&] { return !handler.IsSpeaking(); }));
        EXPECT_EQ(wxLog::IsEnabled(), enabled);
        wxLog::EnableLogging(true);
    }
}

// How promptly is measured in bench/StopBench.cpp; here only a hang (a Stop
// that waits for the 30 s run to end) can break the bound.
TEST(ExternalCommand, StopEndsALongRunPromptly)
{
    FakeEngine engine;
    engine.SetSleepMs(30000);
    wxTTSEspeakHandler handler;
    ASSERT_TRUE(handler.Launch(FakeCommand({}), wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(engine.WaitForRuns(1));
    const long pid = handler.GetProcessId();

    wxStopWatch watch;
    EXPECT_TRUE(handler.Stop());
    EXPECT_LT(watch.Time(), 15000);
    EXPECT_FALSE(handler.IsSpeaking());
    EXPECT_TRUE(ProcessGone(pid));
}

TEST(ExternalCommand, StopKillsTheWholeProcessGroupOfAWrapper)
{
    FakeEngine engine;
    engine.SetSleepMs(30000);
    wxTTSEspeakHandler handler;
    wxTTSCommand command(WriteWrapperScript());
    ASSERT_TRUE(handler.Launch(command, wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(engine.WaitForRuns(1));
    const long enginePid = engine.Runs()[0].pid;
    EXPECT_NE(enginePid, handler.GetProcessId());

    EXPECT_TRUE(handler.Stop());
    EXPECT_FALSE(handler.IsSpeaking());
    // The engine child is not ours to reap; it is gone once init collects it.
    EXPECT_TRUE(PumpUntil([&] { return ProcessGone(enginePid); }, 10000));
}

TEST(ExternalCommand, StopWithNothingRunningSucceedsAndChangesNothing)
{
    wxTTSEspeakHandler handler;
    EXPECT_TRUE(handler.Stop());
    EXPECT_FALSE(handler.IsSpeaking());
    EXPECT_EQ(handler.GetProcessId(), 0);
    EXPECT_TRUE(handler.Stop()) << "twice in a row";
}

TEST(ExternalCommand, MissingProgramFailsCleanly)
{
    // No eSpeak program on the search path to fall back on.
    const wxString empty = TestHome() + "/empty";
    wxFileName::Mkdir(empty, 0700, wxPATH_MKDIR_FULL);
    wxString savedPath;
    wxGetEnv("PATH", &savedPath);
    wxSetEnv("PATH", empty);
    const char* const missing[] = {"/nonexistent/folder/espeak", "vorna-no-such-engine-program"};
    for (const char* program : missing)
    {
        for (int options : {wxTTS_SPEAK_ASYNC, wxTTS_SPEAK_SYNC, wxTTS_SPEAK_SYNC_YIELD})
        {
            wxTTSEspeakHandler handler;
            handler.SetProgramLocation(program);
            EXPECT_FALSE(handler.Speak("hello", options)) << program << " " << options;
            EXPECT_FALSE(handler.IsSpeaking());
            EXPECT_EQ(handler.GetProcessId(), 0);
            EXPECT_TRUE(handler.GetLastCommand().StartsWith(wxString("\"") + program + "\""));
        }
    }
    // A file that exists but is not a program fails the same way.
    const wxString plain = TestHome() + "/not-a-program";
    wxFFile(plain, "w").Write("text");
    wxTTSEspeakHandler handler;
    handler.SetProgramLocation(plain);
    EXPECT_FALSE(handler.Speak("hello", wxTTS_SPEAK_ASYNC));
    EXPECT_FALSE(handler.IsSpeaking());
    wxSetEnv("PATH", savedPath);
}

TEST(ExternalCommand, SyncRunsToTheEndWhateverTheExitCode)
{
    for (int status : {0, 3, 255})
    {
        FakeEngine engine;
        engine.SetExitStatus(status);
        engine.SetSleepMs(100);
        wxTTSEspeakHandler handler;
        handler.SetProgramLocation(FakeEngine::Path());
        wxStopWatch watch;
        EXPECT_TRUE(handler.Speak("hello", wxTTS_SPEAK_SYNC)) << status;
        EXPECT_GE(watch.Time(), 90);
        EXPECT_FALSE(handler.IsSpeaking());
        EXPECT_EQ(engine.RunCount(), 1u);
    }
}

// The yield mode waits until the utterance ends, however long it speaks,
// and the event loop keeps running meanwhile.
TEST(ExternalCommand, YieldModeWaitsUntilTheUtteranceEnds)
{
    FakeEngine engine;
    engine.SetSleepMs(4000);
    wxTTSEspeakHandler handler;
    handler.SetProgramLocation(FakeEngine::Path());
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    timer.Start(50);

    wxStopWatch watch;
    EXPECT_TRUE(handler.Speak("long", wxTTS_SPEAK_SYNC_YIELD));
    EXPECT_GE(watch.Time(), 3900);
    timer.Stop();
    EXPECT_FALSE(handler.IsSpeaking()); // returned after the end notification
    EXPECT_EQ(engine.RunCount(), 1u);
    EXPECT_GE(ticks, 20); // about 80 at 50 ms
}

// Stop, from an event handled during the wait, ends it.
TEST(ExternalCommand, YieldModeEndsWhenStopped)
{
    FakeEngine engine;
    engine.SetSleepMs(30000);
    wxTTSEspeakHandler handler;
    handler.SetProgramLocation(FakeEngine::Path());
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { handler.Stop(); });
    stop.StartOnce(300);

    wxStopWatch watch;
    EXPECT_TRUE(handler.Speak("long", wxTTS_SPEAK_SYNC_YIELD));
    EXPECT_LT(watch.Time(), 10000);
    EXPECT_FALSE(handler.IsSpeaking());
    ASSERT_EQ(engine.RunCount(), 1u);
    EXPECT_TRUE(ProcessGone(engine.Runs()[0].pid));
}

TEST(ExternalCommand, NewUtteranceStopsThePreviousOne)
{
    FakeEngine engine;
    engine.SetSleepMs(30000);
    wxTTSEspeakHandler handler;
    handler.SetProgramLocation(FakeEngine::Path());
    ASSERT_TRUE(handler.Speak("one", wxTTS_SPEAK_ASYNC));
    ASSERT_TRUE(engine.WaitForRuns(1));
    const long first = handler.GetProcessId();
    ASSERT_TRUE(handler.Speak("two", wxTTS_SPEAK_ASYNC));
    EXPECT_TRUE(ProcessGone(first));
    EXPECT_NE(handler.GetProcessId(), first);
    handler.Stop();
}

TEST(ExternalCommand, DestroyedWhileItsProgramRuns)
{
    FakeEngine engine;
    engine.SetSleepMs(30000);
    engine.SetStdout("output after the handler is gone");
    long pid = 0;
    {
        wxTextToSpeech tts;
        auto* handler = new wxTTSEspeakHandler;
        tts.AddHandler(handler);
        ASSERT_TRUE(tts.SetEngine("eSpeak"));
        tts.SetProgramLocation(FakeEngine::Path());
        ASSERT_TRUE(tts.Speak("hello", wxTTS_SPEAK_ASYNC));
        ASSERT_TRUE(engine.WaitForRuns(1));
        pid = handler->GetProcessId();
    }
    // The end notification arrives after the handler is gone: it must find
    // nothing of the handler to touch (the sanitizer build checks).
    EXPECT_TRUE(PumpUntil([&] { return ProcessGone(pid); }, 10000));
    PumpFor(200);

    // A handler destroyed without Uninit lets go of its process the same way.
    {
        wxTTSEspeakHandler handler;
        handler.SetProgramLocation(FakeEngine::Path());
        ASSERT_TRUE(handler.Speak("hello", wxTTS_SPEAK_ASYNC));
        pid = handler.GetProcessId();
    }
    EXPECT_TRUE(PumpUntil([&] { return ProcessGone(pid); }, 10000));
    PumpFor(200);
}

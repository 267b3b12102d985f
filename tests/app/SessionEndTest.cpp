// SPDX-License-Identifier: GPL-3.0-or-later
// The sample program itself, run as a child on an X server of its own with
// the fake engine: how it ends when the system asks (SIGTERM, SIGHUP,
// SIGINT, the X server going away), also with a modal menu or dialog open,
// how its last words are heard, what a second start does, and a choice of
// "Exit" followed at once by a dialog.
#include "ChildProgram.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <memory>

namespace
{

const char* const kTitle = "Accessibility Framework Sample";

// A second for a program asked to end; the sanitizer build spends half of
// that on its leak check at the exit alone, and more on a busy machine.
#ifdef __SANITIZE_ADDRESS__
const long kEndBudgetMs = 3000;
#else
const long kEndBudgetMs = 1000;
#endif

class SessionEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_home = vo::test::TestHome().utf8_string();
        m_config = m_home + "/.config/Vorna Simple Sample.conf";
        m_done = m_home + "/engine-done";
        // The folder has to exist before ResetSettings writes the file into it.
        ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(m_home + "/.config"), 0700, wxPATH_MKDIR_FULL));
        ResetSettings();
    }

    // Settings that point both voices at the fake engine, and nothing else.
    void ResetSettings()
    {
        const std::string engine = vo::test::FakeEngine::Path().utf8_string();
        vo::test::WriteBytes(m_config, "[SpeechMain]\neSpeakProgramLocation=" + engine +
                                           "\n[SpeechContent]\neSpeakProgramLocation=" + engine + "\n");
    }

    bool StartSample(vo::test::ChildProgram& sample, const std::string& display, int engineSleepMs,
                     const std::string& output = "sample.out")
    {
        // A second program running at the same time needs another output name, so that the text of
        // each can be checked apart.
        return sample.Start({VO_SAMPLE_PATH},
                            {{"DISPLAY", display},
                             {"VO_FAKE_ENGINE_SLEEP_MS", std::to_string(engineSleepMs)},
                             {"VO_FAKE_ENGINE_DONE", m_done}},
                            m_home + "/" + output);
    }

    // The first engine run whose text holds words, once it has started.
    bool WaitForSpeech(const std::string& words, vo::test::FakeEngineRun& found, int timeoutMs = 20000)
    {
        return vo::test::WaitForEngineRun(m_engine, words, found, timeoutMs);
    }

    // Runs xdotool on the display; its output.
    static std::string XDoTool(const std::string& display, const std::string& args)
    {
        return vo::test::XDoTool(display, args);
    }

    // The window titled title (the whole title), once it exists.
    static std::string WaitForWindow(const std::string& display, const std::string& title)
    {
        std::string window;
        vo::test::PumpUntil(
            [&]
            {
                window = XDoTool(display, "search --name '^" + title + "$'");
                return !window.empty();
            },
            10000);
        return window;
    }

    bool EngineFinished(long pid) const
    {
        // Nothing empties the file between cases, so the answer is tied to the pid of one run.
        return vo::test::FileBytes(m_done).find(std::to_string(pid) + "\n") != std::string::npos;
    }

    vo::test::FakeEngine m_engine;
    std::string m_home, m_config, m_done;
};

TEST_F(SessionEndTest, SignalsAndALostDisplaySaveAndStopTheEngine)
{
    const struct
    {
        const char* name;
        int signal; // 0: the X server goes away
        // The exit status expected: a signal counts as a normal end, a lost display as an error.
        int status;
    } cases[] = {
        {"SIGTERM", SIGTERM, 0},
        {"SIGHUP", SIGHUP, 0},
        {"lost X connection", 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The program saves on its way out, so without this the groups looked for at the end could
        // come from the case before.
        ResetSettings();
        m_engine.Clear();
        auto display = std::make_unique<vo::test::PrivateDisplay>();
        ASSERT_FALSE(display->Name().empty());
        vo::test::ChildProgram sample;
        // The engine would speak for a minute, so when it is gone within seconds it was stopped
        // and did not just run out.
        ASSERT_TRUE(StartSample(sample, display->Name(), 60000));

        // The welcome is still being spoken when the end comes.
        vo::test::FakeEngineRun welcome;
        ASSERT_TRUE(WaitForSpeech("Welcome to the Vorna sample!", welcome));
        ASSERT_TRUE(vo::test::ProcessAlive(welcome.pid));
        if (c.signal)
            sample.Signal(c.signal);
        else
            display->Stop();

        const int status = sample.Wait();
        // A program killed by the signal's default action would not count as exited, so this also
        // shows that the signal was handled.
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n"
                                       << vo::test::FileBytes(m_home + "/sample.out");
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_TRUE(vo::test::PumpUntil([&] { return !vo::test::ProcessAlive(welcome.pid); }, 3000))
            << "the engine is still speaking";
        EXPECT_FALSE(EngineFinished(welcome.pid));
        const std::string saved = vo::test::FileBytes(m_config);
        // ResetSettings writes neither of these groups, so finding them proves that the program
        // saved before it ended.
        EXPECT_NE(saved.find("[Shortcuts]"), std::string::npos) << saved;
        EXPECT_NE(saved.find("[WindowSize]"), std::string::npos) << saved;
    }
}

TEST_F(SessionEndTest, LastWordsAreHeardForAtMostThreeSeconds)
{
    const struct
    {
        int engineMs;
        bool finishes;
    } cases[] = {
        {2500, true},   // "Activating 6, Exit." ends by itself after the program
        {20000, false}, // a long utterance is cut after three seconds
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "engine speaks " << c.engineMs << " ms");
        m_engine.Clear();
        vo::test::PrivateDisplay display;
        ASSERT_FALSE(display.Name().empty());
        vo::test::ChildProgram sample;
        ASSERT_TRUE(StartSample(sample, display.Name(), c.engineMs));
        vo::test::FakeEngineRun run;
        ASSERT_TRUE(WaitForSpeech("Welcome to the Vorna sample!", run));

        // Choosing "Exit" in the home menu, by keys.
        // The welcome is heard while the window is still being built.
        const std::string window = WaitForWindow(display.Name(), kTitle);
        ASSERT_FALSE(window.empty());
        XDoTool(display.Name(), "windowfocus --sync " + window + " key --delay 150 Down Down Down Down Down Return");
        ASSERT_EQ(sample.Wait(), 0) << vo::test::FileBytes(m_home + "/sample.out");

        vo::test::FakeEngineRun exitWords;
        ASSERT_TRUE(WaitForSpeech("Activating 6, Exit.", exitWords, 1000));
        EXPECT_TRUE(vo::test::ProcessAlive(exitWords.pid)) << "the last words were cut off with the program";
        EXPECT_TRUE(vo::test::PumpUntil([&] { return !vo::test::ProcessAlive(exitWords.pid); }, 6000));
        EXPECT_EQ(EngineFinished(exitWords.pid), c.finishes);
    }
}

TEST_F(SessionEndTest, SecondStartBringsTheFirstToTheFront)
{
    vo::test::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    vo::test::ChildProgram first;
    ASSERT_TRUE(StartSample(first, display.Name(), 0));
    vo::test::FakeEngineRun run;
    ASSERT_TRUE(WaitForSpeech("Welcome to the Vorna sample!", run));
    // Nothing has the focus yet: there is no window manager to give it.
    EXPECT_NE(XDoTool(display.Name(), "getwindowfocus getwindowname"), kTitle);

    vo::test::ChildProgram second;
    // Both programs share the display, the home folder and the engine log.
    ASSERT_TRUE(StartSample(second, display.Name(), 0, "second.out"));
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_NE(vo::test::FileBytes(m_home + "/second.out").find("already running"), std::string::npos);

    ASSERT_TRUE(WaitForSpeech("The program is already running.", run));
    EXPECT_TRUE(vo::test::PumpUntil(
        [&] { return XDoTool(display.Name(), "getwindowfocus getwindowname") == kTitle; }, 3000));
    size_t welcomes = 0;
    // The log holds the runs of both programs, so a welcome from the second would make the count
    // 2.
    for (const vo::test::FakeEngineRun& r : m_engine.Runs())
        welcomes += r.args.back().find("Welcome") != std::string::npos;
    EXPECT_EQ(welcomes, 1u) << "the second start spoke";

    // The first program must still be running and able to end normally after the second start.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
}

TEST_F(SessionEndTest, ASignalEndsTheProgramWithinASecondWhateverModalMenuOrDialogIsOpen)
{
    // The keys from the home menu, and words of what they open once it is up.
    const struct
    {
        const char* name;
        const char* keys;
        const char* shown;
        int signal; // 0: the X server goes away
        int status;
    } cases[] = {
        {"folder menu, SIGTERM", "Return Down Down Return", "Home folder", SIGTERM, 0},
        {"choice menu, then its alert, SIGINT", "Return Return", "This is the first choice", SIGINT, 0},
        {"question of Reset shortcuts, SIGHUP", "Down Down Down Down Return Down Down Down Return",
         "Choose this to reset the shortcuts", SIGHUP, 0},
        {"text dialog, SIGTERM", "Return Down Down Down Down Return", "This is just a test", SIGTERM, 0},
        {"folder menu, lost X connection", "Return Down Down Return", "Home folder", 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetSettings();
        m_engine.Clear();
        auto display = std::make_unique<vo::test::PrivateDisplay>();
        ASSERT_FALSE(display->Name().empty());
        vo::test::ChildProgram sample;
        ASSERT_TRUE(StartSample(sample, display->Name(), 0));
        vo::test::FakeEngineRun run;
        ASSERT_TRUE(WaitForSpeech("Welcome to the Vorna sample!", run));
        const std::string window = WaitForWindow(display->Name(), kTitle);
        ASSERT_FALSE(window.empty());
        XDoTool(display->Name(), "windowfocus --sync " + window + " key --delay 200 " + c.keys);
        ASSERT_TRUE(WaitForSpeech(c.shown, run)) << vo::test::FileBytes(m_home + "/sample.out");

        wxStopWatch watch;
        if (c.signal)
            sample.Signal(c.signal);
        else
            display->Stop();
        const int status = sample.Wait(5000);
        const long ms = watch.Time();
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n"
                                       << vo::test::FileBytes(m_home + "/sample.out");
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_LT(ms, kEndBudgetMs) << "the program took " << ms << " ms to end";
        EXPECT_NE(vo::test::FileBytes(m_config).find("[WindowSize]"), std::string::npos);

        // The next start is a start like any other.
        if (!c.signal)
            display = std::make_unique<vo::test::PrivateDisplay>();
        m_engine.Clear();
        vo::test::ChildProgram next;
        ASSERT_TRUE(StartSample(next, display->Name(), 0, "next.out"));
        EXPECT_TRUE(WaitForSpeech("Welcome to the Vorna sample!", run))
            << vo::test::FileBytes(m_home + "/next.out");
        EXPECT_FALSE(WaitForWindow(display->Name(), kTitle).empty());
        next.Signal(SIGTERM);
        EXPECT_EQ(next.Wait(), 0);
    }
}

TEST_F(SessionEndTest, ExitChosenThenPreferencesAtOnceLeavesTheProgramRunningAndWhole)
{
    vo::test::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    vo::test::ChildProgram sample;
    ASSERT_TRUE(StartSample(sample, display.Name(), 0));
    vo::test::FakeEngineRun run;
    ASSERT_TRUE(WaitForSpeech("Welcome to the Vorna sample!", run));
    const std::string window = WaitForWindow(display.Name(), kTitle);
    ASSERT_FALSE(window.empty());
    // No pause: "Exit" is still waiting for idle time when Preferences opens.
    XDoTool(display.Name(), "windowfocus --sync " + window + " key --delay 0 End Return ctrl+t");
    const std::string dialog = WaitForWindow(display.Name(), "Preferences");
    ASSERT_FALSE(dialog.empty()) << vo::test::FileBytes(m_home + "/sample.out");
    vo::test::PumpFor(500);
    ASSERT_TRUE(vo::test::ProcessAlive(sample.Pid())) << vo::test::FileBytes(m_home + "/sample.out");

    // The dialog still answers, and the main window is there behind it.
    XDoTool(display.Name(), "windowfocus --sync " + dialog + " key Escape");
    EXPECT_TRUE(vo::test::PumpUntil(
        [&] { return XDoTool(display.Name(), "search --name '^Preferences$'").empty(); }, 5000));
    EXPECT_FALSE(WaitForWindow(display.Name(), kTitle).empty());
    EXPECT_TRUE(vo::test::ProcessAlive(sample.Pid()));
    sample.Signal(SIGTERM);
    EXPECT_EQ(sample.Wait(), 0) << vo::test::FileBytes(m_home + "/sample.out");
    EXPECT_NE(vo::test::FileBytes(m_config).find("[Shortcuts]"), std::string::npos);
}

} // namespace

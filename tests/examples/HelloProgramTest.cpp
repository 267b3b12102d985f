// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the example program vorna-hello on an X server of its own with the
// fixture engine on both voices, drives it by key presses and checks every
// sentence it speaks. The program is the one built in the tree, or the one
// VO_HELLO_PATH names (the package test builds it against the installed
// framework and runs this test on that build).
#include "app/ChildProgram.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

std::string HelloPath()
{
    const char* path = std::getenv("VO_HELLO_PATH");
    return path && *path ? path : VO_HELLO_PATH;
}

// Runs xdotool on the display; its last line of output.
std::string XDoTool(const std::string& display, const std::string& args)
{
    wxArrayString output, errors;
    wxExecute("env DISPLAY=" + display + " xdotool " + args, output, errors, wxEXEC_SYNC);
    return output.empty() ? std::string() : output.back().utf8_string();
}

TEST(HelloProgramTest, MenuAndSelfVoicedDialogSayTheirSentences)
{
    vo::test::FakeEngine engine;
    const std::string home = vo::test::TestHome().utf8_string();
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(home + "/.config"), 0700, wxPATH_MKDIR_FULL));
    // The program reads its speech settings through the framework's store:
    // both voices on the fixture engine.
    const std::string fixture = vo::test::FakeEngine::Path().utf8_string();
    vo::test::WriteBytes(home + "/.config/Vorna Hello.conf", "[SpeechMain]\neSpeakProgramLocation=" + fixture +
                                                                 "\n[SpeechContent]\neSpeakProgramLocation=" +
                                                                 fixture + "\n");

    vo::test::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    vo::test::ChildProgram hello;
    ASSERT_TRUE(hello.Start({HelloPath()}, {{"DISPLAY", display.Name()}}, home + "/hello.out"));

    // What the engine was given to say, run by run.
    const auto said = [&]
    {
        std::vector<std::string> texts;
        for (const vo::test::FakeEngineRun& run : engine.Runs())
            if (!run.args.empty())
                texts.push_back(run.args.back());
        return texts;
    };
    size_t heard = 0;
    // The next utterance, once the engine has been started for it.
    const auto next = [&]
    {
        if (!vo::test::PumpUntil([&] { return said().size() > heard; }, 15000))
            return std::string("<nothing said>");
        return said()[heard++];
    };

    EXPECT_EQ(next(), "\nWelcome to Hello, Vorna.\nHome menu is Hello menu;\n There are 2 items: \n"
                      " Item 1, Say hello (selected).\n Item 2, Open the dialog.\n");
    const std::string frame = XDoTool(display.Name(), "search --sync --name '^Hello, Vorna$'");
    ASSERT_FALSE(frame.empty());
    XDoTool(display.Name(), "windowfocus --sync " + frame);

    const struct
    {
        const char* key;
        const char* sentence;
    } menuSteps[] = {
        {"Down", "\nSelecting 2, Open the dialog.\n"},
        {"Up", "\nSelecting 1, Say hello.\n"},
        {"Return", "\nActivating 1, Say hello.\n\nHello!"},
        {"Down", "\nSelecting 2, Open the dialog.\n"},
    };
    for (const auto& step : menuSteps)
    {
        XDoTool(display.Name(), std::string("key ") + step.key);
        EXPECT_EQ(next(), step.sentence) << step.key;
    }

    // The dialog opens with its announcement and the focused field as one
    // utterance; no window manager gives it the focus, so the test does.
    XDoTool(display.Name(), "key Return");
    const std::string dialog = XDoTool(display.Name(), "search --sync --name '^Hello dialog$'");
    ASSERT_FALSE(dialog.empty());
    XDoTool(display.Name(), "windowfocus --sync " + dialog);
    EXPECT_EQ(next(), "\nshowing dialog Hello dialog\ntext. Your name.\n");
    const struct
    {
        const char* key;
        const char* sentence;
    } dialogSteps[] = {
        {"Tab", "\nbutton. Cancel.\n"},
        {"Tab", "\nbutton. OK.\n"},
        {"Escape", "\npressed button Cancel"},
    };
    for (const auto& step : dialogSteps)
    {
        XDoTool(display.Name(), std::string("key ") + step.key);
        EXPECT_EQ(next(), step.sentence) << step.key;
    }

    // Nothing more is said, and the program ends through its event loop
    // when the session asks it to.
    EXPECT_FALSE(vo::test::PumpUntil([&] { return said().size() > heard; }, 500)) << said().back();
    hello.Signal(SIGTERM);
    const int status = hello.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace

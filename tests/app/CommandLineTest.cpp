// SPDX-License-Identifier: GPL-3.0-or-later
// The sample program's command line, run as a child on an X server of its
// own: help and the version are printed and end the start without a
// window, a wrong option is refused with status 2, and --verbose makes the
// engine fall-back visible in the log and on standard error.
#include "ChildProgram.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <vorna/version.h>

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <string>
#include <vector>

namespace
{

class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_home = vo::test::TestHome().utf8_string();
        m_config = m_home + "/.config/Vorna Simple Sample.conf";
        ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(m_home + "/.config"), 0700, wxPATH_MKDIR_FULL));
        ASSERT_FALSE(m_display.Name().empty());
    }

    // Runs the sample with args; its status, or -1 when it had not ended
    // after timeoutMs.
    int Run(const std::vector<std::string>& args, int timeoutMs = 10000)
    {
        std::vector<std::string> argv{VO_SAMPLE_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        if (!m_sample.Start(argv, {{"DISPLAY", m_display.Name()}}, Out(), false, Err()))
            return -1;
        return m_sample.Wait(timeoutMs);
    }

    std::string Out() const { return m_home + "/sample.out"; }
    std::string Err() const { return m_home + "/sample.err"; }

    vo::test::PrivateDisplay m_display;
    vo::test::ChildProgram m_sample;
    std::string m_home, m_config;
};

TEST_F(CommandLineTest, HelpVersionAndWrongOptionsEndWithoutAWindow)
{
    const std::string usage = "Usage: vorna-sample [-h] [--verbose] [--version]";
    const struct
    {
        std::vector<std::string> args;
        int status;
        std::string out; // what standard output holds, in part
        std::string err; // the same for standard error; "" means empty
    } cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--version"}, 0, std::string("vorna-sample ") + VORNA_VERSION_STRING + "\n", ""},
        {{"--bogus"}, 2, "", "Unknown long option 'bogus'"},
        {{"-x"}, 2, "", "Unknown option 'x'"},
        {{"stray"}, 2, "", "Unexpected parameter 'stray'"},
        {{"--version", "--bogus"}, 2, "", "Unknown long option 'bogus'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args.back() : std::string()));
        const int status = Run(c.args);
        ASSERT_NE(status, -1) << "the program started instead of ending";
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string out = vo::test::FileBytes(Out());
        const std::string err = vo::test::FileBytes(Err());
        if (c.out.empty())
            EXPECT_EQ(out, "");
        else if (c.args.front() == "--version")
            EXPECT_EQ(out, c.out);
        else
            EXPECT_NE(out.find(c.out), std::string::npos) << out;
        if (c.err.empty())
            EXPECT_EQ(err, "");
        else
        {
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
            EXPECT_NE(err.find(usage), std::string::npos) << "the usage is missing:\n" << err;
        }
        // Nothing of the user's was touched: no settings written, no lock
        // or data folder made.
        EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(m_config)));
        EXPECT_FALSE(wxFileName::DirExists(wxString::FromUTF8(m_home + "/.Vorna Simple Sample")));
    }
}

TEST_F(CommandLineTest, VerboseShowsTheEngineFallBackInTheLogAndOnStandardError)
{
    // Speech Dispatcher chosen but not running (the tests point it at a
    // socket that does not exist, and the built-in engine at no sound
    // server): the program falls back to the espeak-ng program, here the
    // fake engine.
    const std::string engine = vo::test::FakeEngine::Path().utf8_string();
    const std::string fallback = "Speaking through espeak-ng (built in): Speech Dispatcher cannot be used";
    for (const bool verbose : {false, true})
    {
        SCOPED_TRACE(verbose ? "--verbose" : "no option");
        vo::test::FakeEngine heard;
        vo::test::WriteBytes(m_config, "[SpeechMain]\nEngine=Speech Dispatcher\neSpeakProgramLocation=" +
                                           engine + "\n[SpeechContent]\neSpeakProgramLocation=" + engine +
                                           "\n");
        std::vector<std::string> argv{VO_SAMPLE_PATH};
        if (verbose)
            argv.push_back("--verbose");
        ASSERT_TRUE(m_sample.Start(argv, {{"DISPLAY", m_display.Name()}}, Out(), false, Err()));

        // The welcome is heard, and the log dialog reads the fall-back out:
        // a stored engine that cannot speak is a warning, with or without
        // --verbose; only --verbose copies it to standard error.
        const auto said = [&](const std::string& words)
        {
            for (const vo::test::FakeEngineRun& run : heard.Runs())
                if (!run.args.empty() && run.args.back().find(words) != std::string::npos)
                    return true;
            return false;
        };
        ASSERT_TRUE(vo::test::PumpUntil([&] { return said("Welcome to the Vorna sample!"); }, 20000))
            << vo::test::FileBytes(Err());
        EXPECT_TRUE(vo::test::PumpUntil([&] { return said(fallback); }, 20000));

        m_sample.Signal(SIGTERM);
        const int status = m_sample.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string err = vo::test::FileBytes(Err());
        EXPECT_EQ(err.find(fallback) != std::string::npos, verbose) << err;
    }
}

} // namespace

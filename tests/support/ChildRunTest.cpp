// SPDX-License-Identifier: GPL-3.0-or-later
// The runner of helper programs: exact arguments, the child's status and
// output, and no way for the child to hang the test.
#include "support/ChildRun.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <chrono>

using namespace vo::test;

namespace
{

} // namespace

TEST(ChildRun, PassesArgumentsExactlyAndReturnsStatusAndOutput)
{
    FakeEngine engine;
    engine.SetExitStatus(3);
    engine.SetReadStdin(true);
    engine.SetStdout(wxT("to stdout"));
    engine.SetStderr(wxT("to stderr"));
    const std::string tricky = "say \"hi\" -w /tmp/x \\ $(id) <b> 'q' é";
    const wxString out = TestHome() + wxT("/child.log");

    EXPECT_EQ(RunChild({FakeEngine::Path(), wxT("-m"), wxString::FromUTF8(tricky), wxString()}, out), 3);

    const auto runs = engine.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(ArgsWithoutProgram(runs[0]), (std::vector<std::string>{"-m", tricky, ""}));
    // Standard input is empty and at its end at once, not the test's own.
    EXPECT_TRUE(runs[0].hasStdin);
    EXPECT_EQ(runs[0].stdinText, "");
    const std::string output = ReadFileBytes(out);
    EXPECT_NE(output.find("to stdout"), std::string::npos) << output;
    EXPECT_NE(output.find("to stderr"), std::string::npos) << output;
}

// More output than a pipe holds must not block the child; without an output
// file it goes nowhere.
TEST(ChildRun, MuchOutputDoesNotBlock)
{
    FakeEngine engine;
    engine.SetStdout(wxString(wxT('x'), 100000));
    EXPECT_EQ(RunChild({FakeEngine::Path()}, wxString(), 20000), 0);
    EXPECT_EQ(engine.RunCount(), 1u);

    const wxString out = TestHome() + wxT("/much.log");
    EXPECT_EQ(RunChild({FakeEngine::Path()}, out, 20000), 0);
    EXPECT_EQ(ReadFileBytes(out).size(), 100001u); // the line and its end
}

TEST(ChildRun, FailuresAreMinusOne)
{
    EXPECT_EQ(RunChild({}), -1);
    EXPECT_EQ(RunChild({wxT("vorna-no-such-program")}), -1);
    // The output file cannot be opened: the child never runs.
    FakeEngine engine;
    EXPECT_EQ(RunChild({FakeEngine::Path()}, TestHome() + wxT("/missing/dir/out.log")), -1);
    EXPECT_EQ(engine.RunCount(), 0u);
}

TEST(ChildRun, AChildPastItsTimeIsKilled)
{
    FakeEngine engine;
    engine.SetSleepMs(60000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunChild({FakeEngine::Path()}, wxString(), 300), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

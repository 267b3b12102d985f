// SPDX-License-Identifier: GPL-3.0-or-later
// The harness itself: the fake engine records exactly what it was given, and
// modal dialogs that no expectation answers fail the test instead of hanging.
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/process.h>
#include <wx/testing.h>
#include <wx/utils.h>

using namespace vo::test;

// Checks the test support code itself: a real child process is started and its log record
// compared, then the per-test home, the answering of modal dialogs and the reporting of toolkit
// assertions are tested. The last two provoke failures on purpose and pass only if those failures
// are reported.
TEST(Harness, FakeEngineRecordsExactArgvAndExit)
{
    FakeEngine engine;
    engine.SetExitStatus(3);
    // Quotes, a backslash, a shell substitution and angle brackets would show any splitting or
    // expansion on the way.
    const std::string tricky = "say \"hi\" -w /tmp/x \\ $(id) <b>";
    const wxString prog = FakeEngine::Path();
    const wxString arg = wxString::FromUTF8(tricky);
    const wchar_t* argv[] = {prog.wc_str(), L"-m", arg.wc_str(), nullptr};

    // A value other than the expected 3, so the wait below can tell that the end event came.
    int status = -100;
    wxProcess* process = new wxProcess;
    process->Bind(wxEVT_END_PROCESS, [&](wxProcessEvent& e) { status = e.GetExitCode(); });
    ASSERT_GT(wxExecute(argv, wxEXEC_ASYNC, process), 0);
    ASSERT_TRUE(PumpUntil([&] { return status != -100; }));
    // A handled end event leaves the process object to its owner, so it is deleted here.
    delete process;

    EXPECT_EQ(status, 3);
    auto runs = engine.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(ArgsWithoutProgram(runs[0]), (std::vector<std::string>{"-m", tricky}));
    EXPECT_GT(runs[0].startNs, 0);
}

TEST(Harness, EachTestHasItsOwnHome)
{
    EXPECT_EQ(wxGetHomeDir(), TestHome());
    EXPECT_TRUE(TestHome().Contains("Harness.EachTestHasItsOwnHome"));
}

TEST(Harness, ExpectedDialogIsAnsweredAndUnexpectedOneFails)
{
    wxTEST_DIALOG(EXPECT_EQ(wxMessageBox("Expected?", "Vorna", wxYES_NO), wxYES),
                  wxExpectModal<wxMessageDialog>(wxYES));
    // Catches the failure raised inside the block and requires this text in its message.
    EXPECT_NONFATAL_FAILURE(
        {
            wxMessageDialog dlg(nullptr, "Nobody expects me");
            dlg.ShowModal();
        },
        "unexpected modal dialog");
}

TEST(Harness, ToolkitAssertionBecomesFailure)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}

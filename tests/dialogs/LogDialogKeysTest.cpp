// SPDX-License-Identifier: GPL-3.0-or-later
// The log target and its voiced dialog as heard: the count sentence and each
// message read, the details list, and saving the messages to a file the user
// chooses, including a folder that cannot be written.
#include "dialogs/VoLogGui.h"
#include "dialogs/VoMessageDialog.h"

#include "DialogFixtures.h"
#include "VoicedDialogFixture.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/testing.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace vo::test;

// Answers a voiced message box and records its message.
class ExpectVoicedBox : public wxExpectModalBase<VoMessageDialog, ExpectVoicedBox>
{
public:
    ExpectVoicedBox(int answer, wxString* message) : m_answer(answer), m_message(message) {}

protected:
    // The method is const, so the message leaves through a pointer to the caller's string, which
    // must outlive the expectation.
    int OnInvoked(VoMessageDialog* dialog) const override
    {
        *m_message = dialog->GetMessage();
        // Becomes the result of the box's ShowModal, as if the user had pressed that button.
        return m_answer;
    }

private:
    int m_answer;
    wxString* m_message;
};

// Answers the save-file dialog with a path, chosen in the shown dialog: GTK's
// chooser reports a path only once it has shown it.
class ExpectSavePath : public wxExpectModalBase<wxFileDialog, ExpectSavePath>
{
public:
    explicit ExpectSavePath(const wxString& path) : m_path(path) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        dialog->SetPath(m_path);
        dialog->Show();
        const bool chosen = PumpUntil([&] { return dialog->GetPath() == m_path; }, 5000);
        dialog->Hide();
        EXPECT_TRUE(chosen) << "the dialog shows " << dialog->GetPath();
        // Returned even when the path never arrived; the failed expectation above records that,
        // and the test goes on.
        return wxID_OK;
    }

private:
    wxString m_path;
};

// Makes a VoLogGui the active log target, so that ordinary wxLog calls feed the dialog under test.
// A test logs first, then flushes with a driver that works the dialog from inside.
class LogDialogKeysTest : public VoicedDialogFixture
{
protected:
    void SetUp() override
    {
        VoicedDialogFixture::SetUp();
        m_log = new VoLogGui;
        // The target replaced is kept, not deleted, as TearDown puts it back.
        m_oldLog = wxLog::SetActiveTarget(m_log);
    }
    void TearDown() override
    {
        // Restoring the old target returns the fixture's own, which is then deleted.
        delete wxLog::SetActiveTarget(m_oldLog);
        VoicedDialogFixture::TearDown();
    }

    // Flushes the log with the driver running inside the dialog it shows.
    void FlushWith(const std::function<void(VoLogDialog&)>& driver)
    {
        // Must exist before the flush, which does not return until the dialog is closed; the
        // driver therefore has to close it.
        DialogDriver drive(wxCLASSINFO(VoLogDialog),
                           [&](wxDialog& dialog)
                           {
                               // Copied while the dialog lives, for checks after the flush.
                               m_title = dialog.GetTitle();
                               driver(static_cast<VoLogDialog&>(dialog));
                           });
        m_log->Flush();
    }

    // Tabs to the Save button and presses it, choosing the file name given.
    void SaveTo(const wxString& path)
    {
        // Expects the focus on the list, from where one Tab reaches Save.
        EXPECT_EQ(Say(WXK_TAB), "\nbutton. Save.\n");
        // A single dialog is expected, so this suits a path with no file yet; an existing file
        // would bring up a question as well and fail the test.
        wxTEST_DIALOG(EXPECT_TRUE(m_keys.Char(m_sim, WXK_RETURN)), ExpectSavePath(path));
        m_said->Take(0);
    }

    VoLogGui* m_log = nullptr;
    wxLog* m_oldLog = nullptr;
    wxString m_title;
};

struct LogCase
{
    const char* name;
    // Level and text of the messages, in the order they are logged.
    std::vector<std::pair<wxLogLevel, const char*>> logged;
    const char* title;
    // The sentence without the newline, dialog title and button that the test adds around it.
    const char* announcement;
};

// Found by GoogleTest through the argument's namespace, so a failure names the case instead of
// dumping the bytes of the struct.
void PrintTo(const LogCase& c, std::ostream* os)
{
    *os << c.name;
}

// One error among the messages is enough for the Error title. With warnings alone the title says
// Warning, though the sentence still counts "errors". A single message takes the singular form,
// without a number.
const LogCase kLogCases[] = {
    {"OneError",
     {{wxLOG_Error, "The file could not be read."}},
     "Vorna Simple Sample Error",
     "Sorry, there was an error.\n Error 1: The file could not be read.\n Press return to continue."},
    {"ThreeErrors",
     {{wxLOG_Error, "First."}, {wxLOG_Warning, "Second,\nover two lines."}, {wxLOG_Error, "Third."}},
     "Vorna Simple Sample Error",
     "Sorry, there were 3 errors.\n Error 1: First.\n Error 2: Second, over two lines.\n Error 3: Third.\n "
     "Press "
     "return to continue."},
    {"WarningsOnly",
     {{wxLOG_Warning, "Low on disk space."}, {wxLOG_Warning, "Still low."}},
     "Vorna Simple Sample Warning",
     "Sorry, there were 2 errors.\n Error 1: Low on disk space.\n Error 2: Still low.\n Press return to "
     "continue."},
};

// Adds the parameter to the fixture without changing it, so the plain tests below can share
// LogDialogKeysTest.
class LogDialogCases : public LogDialogKeysTest, public testing::WithParamInterface<LogCase>
{
};

TEST_P(LogDialogCases, SaysHowManyReadsEachAndListsThemOnOneLineEach)
{
    const LogCase& c = GetParam();
    for (const auto& entry : c.logged)
        wxLogGeneric(entry.first, "%s", entry.second);
    ASSERT_TRUE(m_log->HasMessages());

    FlushWith(
        [&](VoLogDialog& dialog)
        {
            EXPECT_EQ(Said(), std::vector<std::string>{"\n" + std::string(c.announcement) +
                                                       "\nshowing dialog " + c.title + "\nbutton. OK.\n"});
            EXPECT_TRUE(dialog.IsShowingDetails());
            wxListCtrl* list = dialog.GetListCtrl();
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GetItemCount(), static_cast<int>(c.logged.size()));
            for (size_t i = 0; i < c.logged.size(); ++i)
            {
                // The list shows a message on one line: "Second,\nover two lines." must read
                // "Second, over two lines."
                wxString line = c.logged[i].second;
                line.Replace("\n", " ");
                EXPECT_EQ(list->GetItemText(static_cast<long>(i)), line);
            }
            // What is logged while the dialog is up waits for the next flush.
            wxLogError("Logged while the dialog is up.");
            CloseWith(WXK_RETURN);
        });
    EXPECT_EQ(m_title, c.title);
    // The flush took the messages it showed, so what remains is the one logged meanwhile.
    EXPECT_TRUE(m_log->HasMessages());
    EXPECT_EQ(m_log->GetMessages(), wxArrayString(1, wxString("Logged while the dialog is up.")));
    // Replacing the active target flushes it, so a message left here would show the dialog again
    // in TearDown, with no driver to close it.
    m_log->Clear();
}

// F1 speaks the help of the focused control: the list's own, and the
// dialog's for a control that has none.
TEST_F(LogDialogKeysTest, F1OnTheListSpeaksItsHelpAndTheDialogsWhereAControlHasNone)
{
    wxLogError("The file could not be read.");
    FlushWith(
        [&](VoLogDialog& dialog)
        {
            Said();
            // Sets the starting point: F1 is asked here first, and the Tab after it leads to Save.
            FocusOn(dialog.GetListCtrl());
            EXPECT_EQ(Say(WXK_F1),
                      "\nThe messages, each with the time it was logged. Save writes them to a file.");
            // The Save button has no help of its own.
            EXPECT_EQ(Say(WXK_TAB), "\nbutton. Save.\n");
            EXPECT_EQ(
                Say(WXK_F1),
                "\nThe messages the program logged since this window was last shown. Return closes it.");
            CloseWith(WXK_ESCAPE);
        });
    m_log->Clear();
}

INSTANTIATE_TEST_SUITE_P(LogDialog, LogDialogCases, testing::ValuesIn(kLogCases),
                         [](const testing::TestParamInfo<LogCase>& info) { return info.param.name; });

// The permission bits of a file, or 0 when it cannot be examined. The mask drops the file type:
// 0100640 becomes 0640.
mode_t FileMode(const wxString& path)
{
    struct stat st;
    return ::stat(path.fn_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST_F(LogDialogKeysTest, SaveWritesEachMessageWithItsTimeWithTheUsersPermissionsAndAppendsOrReplaces)
{
    const wxString folder = TestHome() + "/logs";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL));
    const wxString path = folder + "/saved.txt";
    // With this mask a new file gets 0666 less 027, that is 0640. The mask belongs to the whole
    // process, so the old one is kept to be restored at the end.
    const mode_t oldMask = ::umask(027);

    wxLogError("First error.");
    wxLogError("Second error.");
    wxString expected;
    FlushWith(
        [&](VoLogDialog& dialog)
        {
            Said();
            FocusOn(dialog.GetListCtrl());
            // A new file: the user's default permissions, every line with its time.
            SaveTo(path);
            const std::string content = ReadFileBytes(path);
            // The colon and space end the time stamp, which itself is not checked as it varies;
            // the line ends in CR LF.
            EXPECT_NE(content.find(": First error.\r\n"), std::string::npos) << content;
            EXPECT_NE(content.find(": Second error.\r\n"), std::string::npos) << content;
            EXPECT_LT(content.find("First error."), content.find("Second error."));
            EXPECT_EQ(FileMode(path), 0640u);
            // One complete save, the measure for the append and replace checks that follow.
            expected = content;

            // An existing file: Yes appends, No replaces, Cancel writes nothing.
            ::chmod(path.fn_str(), 0604);
            wxString question;
            FocusOn(dialog.GetListCtrl());
            EXPECT_EQ(Say(WXK_TAB), "\nbutton. Save.\n");
            // Expectations are met in the order given: the file is chosen first, then the question
            // about it is answered.
            wxTEST_DIALOG(EXPECT_TRUE(m_keys.Char(m_sim, WXK_RETURN)), ExpectSavePath(path),
                          ExpectVoicedBox(wxID_YES, &question));
            EXPECT_EQ(question, "Append log to file '" + path + "' (choosing [No] will overwrite it)?");
            // Holds because both saves write the same lines, times included.
            EXPECT_EQ(ReadFileBytes(path), expected + expected);
            // A file created anew could not have this mode, as the mask of 027 takes all rights
            // from others.
            EXPECT_EQ(FileMode(path), 0604u) << "an existing file keeps its permissions";

            // No Tab this time: the focus is still on Save after the last answer.
            wxTEST_DIALOG(EXPECT_TRUE(m_keys.Char(m_sim, WXK_RETURN)), ExpectSavePath(path),
                          ExpectVoicedBox(wxID_NO, &question));
            // The file held two copies before, so going back to one shows it was replaced.
            EXPECT_EQ(ReadFileBytes(path), expected);

            // Text that no save would write, so either an append or a replacement would show.
            WriteTextFile(path, "keep me");
            wxTEST_DIALOG(EXPECT_TRUE(m_keys.Char(m_sim, WXK_RETURN)), ExpectSavePath(path),
                          ExpectVoicedBox(wxID_CANCEL, &question));
            EXPECT_EQ(ReadFileBytes(path), "keep me");
            m_said->Take(0);
            CloseWith(WXK_ESCAPE);
        });
    ::umask(oldMask);
}

TEST_F(LogDialogKeysTest, SavingWhereNothingCanBeWrittenIsToldAndTheMessagesStay)
{
    wxLogError("Only error.");
    FlushWith(
        [&](VoLogDialog& dialog)
        {
            Said();
            FocusOn(dialog.GetListCtrl());
            // Not even root can create a file in /proc.
            wxString told;
            EXPECT_EQ(Say(WXK_TAB), "\nbutton. Save.\n");
            // The second box here is a notice of the failure rather than a question, and its OK
            // leads back to the log dialog.
            wxTEST_DIALOG(EXPECT_TRUE(m_keys.Char(m_sim, WXK_RETURN)), ExpectSavePath("/proc/vorna-log.txt"),
                          ExpectVoicedBox(wxID_OK, &told));
            EXPECT_EQ(told, "Can't save log contents to file.");
            EXPECT_FALSE(wxFileName::FileExists("/proc/vorna-log.txt"));
            EXPECT_TRUE(dialog.IsModal()) << "the dialog and its messages stay";

            // The same messages can then be saved elsewhere.
            const wxString path = TestHome() + "/log.txt";
            // Save still has the focus, and the new path has no file, so no question follows.
            wxTEST_DIALOG(EXPECT_TRUE(m_keys.Char(m_sim, WXK_RETURN)), ExpectSavePath(path));
            EXPECT_NE(ReadFileBytes(path).find(": Only error.\r\n"), std::string::npos);
            m_said->Take(0);
            CloseWith(WXK_ESCAPE);
        });
    EXPECT_FALSE(m_log->HasMessages()) << "nothing was logged as a failure to save";
}

} // namespace

// The log target and its dialog: what is collected, the title, icon and
// announcement of the dialog, the details list, and saving to a file.
#include "dialogs/VoLogDialog.h"
#include "dialogs/VoMessageDialog.h"

#include "support/TestSupport.h"
#include "voicing/VoicingFixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/testing.h>

#include <sys/stat.h>

namespace
{

using namespace vo::test;

// Copies of what the dialog showed, so the tests can compare them after the dialog is gone.
struct ShownLog
{
    wxString title;
    wxString announcement;
    std::vector<std::string> rows;
    bool details = false;
};

// Answers the log dialog and notes what it showed.
class ExpectLogDialog : public wxExpectModalBase<VoLogDialog, ExpectLogDialog>
{
public:
    explicit ExpectLogDialog(ShownLog* shown) : m_shown(shown) {}

protected:
    // Everything is read before returning, while the dialog still exists; wxID_OK then stands for
    // the user closing it.
    int OnInvoked(VoLogDialog* dialog) const override
    {
        m_shown->title = dialog->GetTitle();
        m_shown->announcement = dialog->GetAnnouncement();
        m_shown->details = dialog->IsShowingDetails();
        for (long i = 0; i < dialog->GetListCtrl()->GetItemCount(); ++i)
            m_shown->rows.push_back(dialog->GetListCtrl()->GetItemText(i).utf8_string());
        return wxID_OK;
    }

private:
    ShownLog* m_shown;
};

// Serves both the question about an existing file and the notice of a failed save, since both are
// VoMessageDialog boxes; the message handed back tells which one came.
class ExpectBox : public wxExpectModalBase<VoMessageDialog, ExpectBox>
{
public:
    ExpectBox(int id, wxString* message) : m_id(id), m_message(message) {}

protected:
    int OnInvoked(VoMessageDialog* dialog) const override
    {
        *m_message = dialog->GetMessage();
        return m_id;
    }

private:
    int m_id;
    wxString* m_message;
};

// The dialogs are answered by expectations or sent events instead of keys, so no window needs to
// be active.
class LogDialogTest : public VoicingFixture
{
protected:
    void SetUp() override
    {
        VoicingFixture::SetUp();
        RecordEvents();
        m_log = new VoLogGui;
        m_previous = wxLog::SetActiveTarget(m_log);
    }
    void TearDown() override
    {
        // Setting another target flushes this one: nothing must be left.
        m_log->Clear();
        // The order matters: the target is switched first, so that m_log is no longer the active
        // one when it is deleted.
        wxLog::SetActiveTarget(m_previous);
        delete m_log;
        VoicingFixture::TearDown();
    }

    // Call it only with something logged: wxTEST_DIALOG reports a failure if the expected dialog
    // does not appear.
    ShownLog FlushShown()
    {
        ShownLog shown;
        wxTEST_DIALOG(m_log->Flush(), ExpectLogDialog(&shown));
        return shown;
    }

    // The three lists run in parallel, entry by entry. All messages share one level and one fixed
    // time, which lets a test work out the stamp it expects. The caller has to destroy the dialog.
    VoLogDialog* MakeDialog(const wxArrayString& messages)
    {
        std::vector<int> levels(messages.size(), wxLOG_Error);
        std::vector<long> times(messages.size(), 1700000000L);
        return new VoLogDialog(nullptr, messages, levels, times, "Log", wxICON_HAND);
    }

    VoLogGui* m_log = nullptr;
    wxLog* m_previous = nullptr;
};

TEST_F(LogDialogTest, OneErrorIsAnnouncedAndListed)
{
    wxLogError("The disk is full.");
    ShownLog shown = FlushShown();
    EXPECT_EQ(shown.title, "Vorna Simple Sample Error");
    EXPECT_EQ(shown.announcement,
              "Sorry, there was an error.\n Error 1: The disk is full.\n Press return to continue.");
    EXPECT_EQ(shown.rows, std::vector<std::string>{"The disk is full."});
    EXPECT_TRUE(shown.details) << "the details are open from the start";
    const std::vector<SpokenEvent> events = TakeEvents();
    ASSERT_FALSE(events.empty());
    // The announcement must be the first thing spoken; whatever the dialog says after it is left
    // open here.
    EXPECT_EQ(events.front().text, shown.announcement.utf8_string());
    // Purging cuts off speech that is still running.
    EXPECT_EQ(events.front().flags, VoSPEECH_PURGE | VoSPEECH_KEEP);

    // Nothing more to show until something is logged again.
    m_log->Flush();
    EXPECT_TRUE(m_log->GetMessages().empty());
}

// Three batches through the same target, each after the last was flushed: the numbering starts
// again at 1, and the title follows the most serious message of its own batch, so one error
// between two warnings gives "Error".
TEST_F(LogDialogTest, ManyMessagesAreCountedAndReadInOrder)
{
    wxLogWarning("First.");
    wxLogError("Second\nline.");
    wxLogWarning("Third.");
    ShownLog shown = FlushShown();
    EXPECT_EQ(shown.title, "Vorna Simple Sample Error");
    EXPECT_EQ(shown.announcement, "Sorry, there were 3 errors.\n Error 1: First.\n Error 2: Second line.\n"
                                  " Error 3: Third.\n Press return to continue.");
    EXPECT_EQ(shown.rows, (std::vector<std::string>{"First.", "Second line.", "Third."}));

    wxLogWarning("Only a warning.");
    wxLogWarning("And another.");
    shown = FlushShown();
    EXPECT_EQ(shown.title, "Vorna Simple Sample Warning");
    EXPECT_EQ(shown.announcement,
              "Sorry, there were 2 errors.\n Error 1: Only a warning.\n Error 2: And another.\n"
              " Press return to continue.");

    wxLogMessage("Just so you know.");
    EXPECT_EQ(FlushShown().title, "Vorna Simple Sample Information");
}

TEST_F(LogDialogTest, MessagesLoggedWhileTheDialogIsOpenWaitForTheNextFlush)
{
    // Logs from inside the dialog, that is, while Flush() is still running, and then closes it.
    class LogWhileShown : public wxExpectModalBase<VoLogDialog, LogWhileShown>
    {
    protected:
        int OnInvoked(VoLogDialog*) const override
        {
            wxLogError("Logged meanwhile.");
            return wxID_OK;
        }
    };
    wxLogError("First.");
    wxTEST_DIALOG(m_log->Flush(), LogWhileShown());
    // Kept for the next flush, and no second dialog opened meanwhile.
    EXPECT_EQ(m_log->GetMessages(), wxArrayString(1, "Logged meanwhile."));
    // The waiting message counts as an error of the new batch, so the state was not wiped when the
    // dialog closed.
    EXPECT_TRUE(m_log->HasErrors());
}

TEST_F(LogDialogTest, TheDetailsButtonHidesAndShowsTheList)
{
    wxArrayString messages;
    messages.Add("One.");
    VoLogDialog* dialog = MakeDialog(messages);
    dialog->Show();
    // Gives null if there is no such window or it is not a button, which the check below catches.
    wxButton* details = wxDynamicCast(dialog->FindWindow(wxID_MORE), wxButton);
    ASSERT_NE(details, nullptr);
    // The arrows tell what a press would do: "<<" folds the open list away, ">>" opens it.
    EXPECT_EQ(details->GetLabel(), "<< &Details");
    wxCommandEvent click(wxEVT_BUTTON, wxID_MORE);
    click.SetEventObject(details);
    // Runs the handler before returning, so the state can be checked at once without pumping
    // events.
    details->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(dialog->IsShowingDetails());
    EXPECT_EQ(details->GetLabel(), "&Details >>");
    EXPECT_FALSE(dialog->GetListCtrl()->IsShown());
    details->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(dialog->IsShowingDetails());
    EXPECT_TRUE(dialog->GetListCtrl()->IsShown());
    dialog->Destroy();
}

TEST_F(LogDialogTest, SavingWritesEveryLineWithItsTime)
{
    wxArrayString messages;
    messages.Add("One.");
    messages.Add("Two.");
    VoLogDialog* dialog = MakeDialog(messages);
    const wxString path = TestHome() + "/log.txt";
    // With this mask a new file's 0666 becomes 0644. The mask holds for the whole process, so it
    // is put back right after the save.
    const mode_t old = umask(022);
    ASSERT_TRUE(dialog->SaveTo(path, false));
    umask(old);
    // Made by the dialog's own formatter, so the expected text holds in any time zone and date
    // format.
    const std::string stamp = VoLogDialog::FormatTime(1700000000L).utf8_string();
    ASSERT_FALSE(stamp.empty());
    wxString content;
    // Opened as binary, so the "\r\n" line ends are compared exactly as they were written.
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&content));
    EXPECT_EQ(content.utf8_string(), stamp + ": One.\r\n" + stamp + ": Two.\r\n");
    struct stat st;
    ASSERT_EQ(stat(path.utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the user's default permissions";

    // Appending keeps what was there; overwriting replaces it.
    ASSERT_TRUE(dialog->SaveTo(path, true));
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&content));
    const std::string lines = stamp + ": One.\r\n" + stamp + ": Two.\r\n";
    // The same two lines twice, as the dialog writes all its messages at each save.
    EXPECT_EQ(content.utf8_string(), lines + lines);
    ASSERT_TRUE(dialog->SaveTo(path, false));
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&content));
    EXPECT_EQ(content.utf8_string(), stamp + ": One.\r\n" + stamp + ": Two.\r\n");
    dialog->Destroy();
}

// The toolkit's GTK file dialog keeps no path set before it is shown, so the
// choice is made here.
class ChosenFileLogDialog : public VoLogDialog
{
public:
    using VoLogDialog::VoLogDialog;
    wxString m_chosen;

protected:
    // An empty name stands for a user who cancels the choice.
    wxString ChooseFileName() override { return m_chosen; }
};

TEST_F(LogDialogTest, SaveAsksAboutAnExistingFileAndTellsWhenItCannotWrite)
{
    wxArrayString messages;
    messages.Add("Kept.");
    ChosenFileLogDialog* dialog = new ChosenFileLogDialog(nullptr, messages, std::vector<int>{wxLOG_Error},
                                                          std::vector<long>{1700000000L}, "Log", wxICON_HAND);
    wxWindow* save = dialog->FindWindow(wxID_SAVE);
    ASSERT_NE(save, nullptr);
    // One event serves for every press of Save; between presses only m_chosen and the expected
    // answer change.
    wxCommandEvent click(wxEVT_BUTTON, wxID_SAVE);
    click.SetEventObject(save);
    const std::string line = VoLogDialog::FormatTime(1700000000L).utf8_string() + ": Kept.\r\n";

    // An existing file: Cancel writes nothing, Yes appends, No overwrites.
    const wxString path = TestHome() + "/existing.txt";
    // The temporary file object is closed at the end of the statement, so the old content is on
    // disk before the dialog looks at it.
    wxFFile(path, "wb").Write(wxString("old\n"));
    dialog->m_chosen = path;
    wxString question;
    wxTEST_DIALOG(save->GetEventHandler()->ProcessEvent(click), ExpectBox(wxID_CANCEL, &question));
    EXPECT_EQ(question, "Append log to file '" + path + "' (choosing [No] will overwrite it)?");
    wxString content;
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&content));
    EXPECT_EQ(content, "old\n");
    // The three answers build on each other: the file holds "old\n" after Cancel, "old\n" and the
    // line after Yes, and the line alone after No.
    wxTEST_DIALOG(save->GetEventHandler()->ProcessEvent(click), ExpectBox(wxID_YES, &question));
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&content));
    EXPECT_EQ(content.utf8_string(), "old\n" + line);
    wxTEST_DIALOG(save->GetEventHandler()->ProcessEvent(click), ExpectBox(wxID_NO, &question));
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&content));
    EXPECT_EQ(content.utf8_string(), line);

    // A folder that cannot hold the file: the user is told.
    dialog->m_chosen = path + "/log.txt";
    wxString told;
    // The chosen path uses the regular file from above as a folder, so creating the file fails
    // whatever the user's rights. Nothing exists under that name, so the only box is the failure
    // notice.
    wxTEST_DIALOG(save->GetEventHandler()->ProcessEvent(click), ExpectBox(wxID_OK, &told));
    EXPECT_EQ(told, "Can't save log contents to file.");
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&content));
    EXPECT_EQ(content.utf8_string(), line) << "nothing lost";

    // No name chosen: nothing happens (an unexpected box would fail here).
    dialog->m_chosen.clear();
    save->GetEventHandler()->ProcessEvent(click);
    dialog->Destroy();
}

} // namespace

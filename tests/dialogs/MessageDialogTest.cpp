// SPDX-License-Identifier: GPL-3.0-or-later
// The self-voiced message dialog: icon, buttons, focus and announcement for
// each style, the results VoMessageBox maps, and the display-next-time box.
#include "dialogs/VoMessageDialog.h"
#include "voicing/VoAdapter.h"

#include "voicing/VoicingFixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cshelp.h>
#include <wx/statbmp.h>
#include <wx/testing.h>

namespace
{

using namespace vo::test;

// Answers a VoMessageDialog shown modally with the given button.
class ExpectMessageDialog : public wxExpectModalBase<VoMessageDialog, ExpectMessageDialog>
{
public:
    explicit ExpectMessageDialog(int id) : m_id(id) {}

protected:
    // The value returned here becomes the result of ShowModal, so no button is really pressed and
    // no modal loop runs.
    int OnInvoked(VoMessageDialog*) const override { return m_id; }

private:
    int m_id;
};

class MessageDialogTest : public VoicingFixture
{
protected:
    // Window help texts are kept by the global help provider, and without one GetHelpText returns
    // an empty string. It must therefore be installed before a dialog is built. Set hands back the
    // previous provider, which the caller then owns and deletes.
    void SetUp() override
    {
        VoicingFixture::SetUp();
        delete wxHelpProvider::Set(new wxSimpleHelpProvider);
        RecordEvents();
    }
    void TearDown() override
    {
        VoicingFixture::TearDown();
        // Takes the fixture's provider out and deletes it, leaving none installed for later tests.
        delete wxHelpProvider::Set(nullptr);
    }

    // Labels come in the order of the dialog's child list and keep their ampersands, so the
    // expected values contain "&Yes" rather than "Yes".
    std::vector<std::string> ButtonLabels(wxDialog& dialog)
    {
        std::vector<std::string> labels;
        for (wxWindow* child : dialog.GetChildren())
            if (child->IsKindOf(wxCLASSINFO(wxButton)))
                labels.push_back(child->GetLabel().utf8_string());
        return labels;
    }
};

TEST_F(MessageDialogTest, EachStyleHasItsButtonsHelpAndAnnouncement)
{
    struct Case
    {
        long style;
        std::vector<std::string> buttons;
        const char* announcement;
    };
    // The labels follow the order of the child windows, the announcement its own: with all six
    // buttons, Yes to All is the second button but is named third, after No. A style without an
    // icon flag is announced as "Information", and style 0 has no buttons and so no sentence about
    // pressing one.
    const Case cases[] = {
        {wxOK | wxICON_INFORMATION, {"OK"}, "Information. All done.\nPress OK to continue."},
        {wxYES | wxNO | wxICON_QUESTION, {"&Yes", "&No"}, "Question. All done.\nPress one of Yes, No"},
        {wxOK | wxICON_HAND, {"OK"}, "Error. All done.\nPress OK to continue."},
        {wxOK | wxCANCEL | wxICON_EXCLAMATION, {"OK", "Cancel"}, "Error. All done.\nPress one of OK, Cancel"},
        {wxYES | wxNO | wxOK | wxCANCEL | VoMESSAGE_YES_TO_ALL | VoMESSAGE_NO_TO_ALL,
         {"&Yes", "Yes to &All", "&No", "No &to All", "OK", "Cancel"},
         "Information. All done.\nPress one of Yes, No, Yes to all, No to all, OK, Cancel"},
        {VoMESSAGE_NO_TO_ALL | wxCANCEL,
         {"No &to All", "Cancel"},
         "Information. All done.\nPress one of No to all, Cancel"},
        {0, {}, "Information. All done.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.announcement);
        // Drops whatever the previous case left recorded, so that the first event read below
        // belongs to this dialog.
        TakeEvents();
        VoMessageDialog dialog(nullptr, "All done.", "Caption", c.style);
        EXPECT_EQ(ButtonLabels(dialog), c.buttons);
        EXPECT_EQ(dialog.GetAnnouncement(), c.announcement);
        // An opening dialog holds its speech until a control has the focus,
        // or a while: this one is never shown.
        EXPECT_TRUE(PumpUntil([&] { return !Speech().IsHeld(VoCHANNEL_MAIN); }));
        const std::vector<SpokenEvent> events = TakeEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().text, c.announcement);
        EXPECT_EQ(events.front().flags, VoSPEECH_PURGE | VoSPEECH_KEEP);
        EXPECT_EQ(events.front().level, 2);
        for (wxWindow* child : dialog.GetChildren())
        {
            if (child->IsKindOf(wxCLASSINFO(wxButton)))
            {
                EXPECT_FALSE(child->GetHelpText().empty()) << child->GetLabel();
            }
        }
        EXPECT_NE(FindAdapter(&dialog), nullptr);
    }
}

TEST_F(MessageDialogTest, TheIconFollowsTheKindOfMessage)
{
    // The first row sets two icon flags, and the question icon must win over the error one. The
    // last row sets none and falls back to the information icon.
    const std::pair<long, const char*> icons[] = {
        {wxICON_QUESTION | wxICON_HAND, "question.xpm"},
        {wxICON_HAND, "exclamation.xpm"},
        {wxICON_EXCLAMATION, "exclamation.xpm"},
        {wxICON_INFORMATION, "info.xpm"},
        {0, "info.xpm"},
    };
    for (const auto& [style, name] : icons)
    {
        VoMessageDialog dialog(nullptr, "m", "c", wxOK | style);
        wxStaticBitmap* bitmap = wxDynamicCast(dialog.FindWindow(wxID_STATIC), wxStaticBitmap);
        ASSERT_NE(bitmap, nullptr);
        const wxImage shown = bitmap->GetBitmap().ConvertToImage();
        const wxImage expected = VoMessageDialog::GetBitmapResource(name).ConvertToImage();
        ASSERT_TRUE(shown.IsOk());
        EXPECT_EQ(shown.GetSize(), wxSize(32, 32));
        // The length is passed explicitly because pixel data may contain zero bytes, which would
        // otherwise end the string early. As strings, the 3072 bytes can be compared in one
        // expectation.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(shown.GetData()), 32 * 32 * 3),
                  std::string(reinterpret_cast<const char*>(expected.GetData()), 32 * 32 * 3))
            << name;
    }
    // A name that is not built in gives an invalid bitmap rather than a substitute.
    EXPECT_FALSE(VoMessageDialog::GetBitmapResource("other.xpm").IsOk());
}

TEST_F(MessageDialogTest, MessageBoxMapsTheButtonPressedToItsStyleBit)
{
    // The last row is an identifier that none of the dialog's buttons has: wxID_ABORT must come
    // out as wxCANCEL.
    const std::pair<int, int> results[] = {
        {wxID_OK, wxOK},
        {wxID_YES, wxYES},
        {wxID_NO, wxNO},
        {wxID_YESTOALL, VoMESSAGE_YES_TO_ALL},
        {wxID_NOTOALL, VoMESSAGE_NO_TO_ALL},
        {wxID_CANCEL, wxCANCEL},
        {wxID_ABORT, wxCANCEL},
    };
    for (const auto& [id, bit] : results)
    {
        int result = 0;
        // The box asks for Yes and No alone, yet each identifier in the table is fed back through
        // it. The answer therefore depends on the returned identifier, not on the buttons
        // requested.
        wxTEST_DIALOG(result = VoMessageBox("Go?", "Question", wxYES | wxNO | wxICON_QUESTION),
                      ExpectMessageDialog(id));
        EXPECT_EQ(result, bit) << id;
    }
}

TEST_F(MessageDialogTest, DisplayNextTimeIsStoredByAnAnswerAndKeptByCancel)
{
    for (int button : {wxID_OK, wxID_CANCEL})
    {
        VoMessageDialog dialog(nullptr, "Again?", "Caption", wxOK | wxCANCEL | VoMESSAGE_DISPLAY_NEXT_TIME);
        dialog.Show(); // the box shows the variable from here on
        wxCheckBox* check = wxDynamicCast(dialog.FindWindow("check"), wxCheckBox);
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(check->GetValue());
        EXPECT_EQ(check->GetHelpText(), "Check this to ask again next time.");
        check->SetValue(false);
        // Stands in for a real click. As a command event it travels up from the button to the
        // dialog, whose handling of the answer is what is tested, and the event object names the
        // button as its source.
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(dialog.FindWindow(button));
        dialog.FindWindow(button)->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dialog.GetReturnCode(), button);
        // The box was unticked in both rounds. OK stores that, so the value becomes false; Cancel
        // ignores it, so the value is still true.
        EXPECT_EQ(dialog.GetDisplayNextTime(), button == wxID_CANCEL) << button;
    }
}

TEST_F(MessageDialogTest, WithoutAViewManagerTheDialogIsSilent)
{
    // Must happen before the dialog is built, so that its adapter finds no manager to take speech
    // from.
    m_manager.reset();
    VoMessageDialog dialog(nullptr, "Quiet.", "Caption", wxOK);
    // The announcement is still composed and the adapter still attached; what is missing is the
    // speech object, which must be null.
    EXPECT_EQ(dialog.GetAnnouncement(), "Information. Quiet.\nPress OK to continue.");
    ASSERT_NE(FindAdapter(&dialog), nullptr);
    EXPECT_EQ(FindAdapter(&dialog)->GetSpeech(), nullptr);
}

} // namespace

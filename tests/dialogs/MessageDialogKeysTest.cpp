// SPDX-License-Identifier: GPL-3.0-or-later
// The voiced message box as heard: its announcement for each kind and set of
// buttons, each button's help, and the answer each closing key gives.
#include "dialogs/VoMessageDialog.h"

#include "VoicedDialogFixture.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/statbmp.h>

#include <string>
#include <vector>

namespace
{

using namespace vo::test;

class MessageDialogKeysTest : public VoicedDialogFixture
{
protected:
    // The icon the dialog shows is the built-in one of this name.
    static bool ShowsIcon(wxDialog& dialog, const char* name)
    {
        // "staticBitmap" is the default window name wxWidgets gives a wxStaticBitmap, so this
        // finds the icon without knowing its identifier.
        wxStaticBitmap* icon = wxDynamicCast(dialog.FindWindow("staticBitmap"), wxStaticBitmap);
        if (!icon)
            return false;
        const wxImage shown = icon->GetBitmap().ConvertToImage();
        const wxImage expected = VoMessageDialog::GetBitmapResource(name).ConvertToImage();
        // The pixels are compared as 32 * 32 * 3 = 3072 bytes of RGB data. The size test has to
        // come before it, so that the comparison does not read past the end of the shown image.
        return shown.IsOk() && expected.IsOk() && shown.GetSize() == wxSize(32, 32) &&
               std::equal(shown.GetData(), shown.GetData() + 32 * 32 * 3, expected.GetData());
    }
};

struct ButtonSetCase
{
    // Also used as the suffix of the generated test name, so it must be unique in the table and
    // made of letters, digits and underscores.
    const char* name;
    long style;
    const char* icon;
    // The opening utterance after the dialog's title line and before the
    // focused button's sentence.
    const char* announcement;
    // Each button from the focused one on, as Tab reaches it: its focus
    // sentence and what F1 says (null: nothing, for the message itself,
    // which Tab reaches after the last button).
    std::vector<std::pair<const char*, const char*>> buttons;
    // The key that closes, and the identifier it gives.
    int closeKey;
    int result;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ButtonSetCase. Failures then print the case's name instead of its raw bytes.
void PrintTo(const ButtonSetCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* const kMessage = "The disk is full.";

// The test tabs through the whole button list before pressing the closing key, so with Return the
// result belongs to the last entry. YesNoQuestion starts on Yes, takes one Tab to No and returns
// wxID_NO. EveryButtonWarning starts on OK, goes past Cancel and the message text, wraps round to
// Yes and ends on No to All, hence wxID_NOTOALL. That tab order differs from the order in which
// the announcement names the buttons. Escape gives wxID_CANCEL wherever the focus is, even without
// a Cancel button.
const ButtonSetCase kButtonSets[] = {
    {"OkInformation",
     wxOK | wxICON_INFORMATION,
     "info.xpm",
     "Information. The disk is full.\nPress OK to continue.",
     {{"button. OK.", "Click this to answer OK, confirming the operation."}},
     WXK_RETURN,
     wxID_OK},
    {"YesNoQuestion",
     wxYES | wxNO | wxICON_QUESTION,
     "question.xpm",
     "Question. The disk is full.\nPress one of Yes, No",
     {{"button. Yes.", "Click this to answer yes."}, {"button. No.", "Click this to answer no."}},
     WXK_RETURN,
     wxID_NO},
    {"OkCancelError",
     wxOK | wxCANCEL | wxICON_HAND,
     "exclamation.xpm",
     "Error. The disk is full.\nPress one of OK, Cancel",
     {{"button. OK.", "Click this to answer OK, confirming the operation."},
      {"button. Cancel.", "Click this to cancel the operation."}},
     WXK_RETURN,
     wxID_CANCEL},
    {"EveryButtonWarning",
     wxYES | wxNO | VoMESSAGE_YES_TO_ALL | VoMESSAGE_NO_TO_ALL | wxOK | wxCANCEL | wxICON_EXCLAMATION,
     "exclamation.xpm",
     "Error. The disk is full.\nPress one of Yes, No, Yes to all, No to all, OK, Cancel",
     {{"button. OK.", "Click this to answer OK, confirming the operation."},
      {"button. Cancel.", "Click this to cancel the operation."},
      {"multi-line text. The disk is full.\n read only.", nullptr},
      {"button. Yes.", "Click this to answer yes."},
      {"button. Yes to All.", "Click this to answer yes to all."},
      {"button. No.", "Click this to answer no."},
      {"button. No to All.", "Click this to answer no to all."}},
     WXK_RETURN,
     wxID_NOTOALL},
    {"EscapeOnYesNo",
     wxYES | wxNO | wxICON_QUESTION,
     "question.xpm",
     "Question. The disk is full.\nPress one of Yes, No",
     {{"button. Yes.", "Click this to answer yes."}},
     WXK_ESCAPE,
     wxID_CANCEL},
    {"EscapeWithoutButtons",
     wxICON_INFORMATION,
     "info.xpm",
     "Information. The disk is full.\n",
     {{"multi-line text. The disk is full.\n read only.", nullptr}},
     WXK_ESCAPE,
     wxID_CANCEL},
};

class MessageDialogButtonSets : public MessageDialogKeysTest,
                                public testing::WithParamInterface<ButtonSetCase>
{
};

TEST_P(MessageDialogButtonSets, AnnouncesItselfSpeaksEachButtonsHelpAndClosesWithTheRightAnswer)
{
    const ButtonSetCase& c = GetParam();
    VoMessageDialog dialog(nullptr, kMessage, "Saving", c.style);
    EXPECT_TRUE(ShowsIcon(dialog, c.icon));
    // The announcement is already complete after construction, before the dialog is shown.
    EXPECT_EQ(dialog.GetAnnouncement(), c.announcement);

    const int result =
        RunModal(dialog,
                 [&]
                 {
                     // Builds the whole opening as one string. For YesNoQuestion it is
                     // "\nQuestion. The disk is full.\nPress one of Yes, No\nshowing dialog
                     // Saving\nbutton. Yes.\n".
                     std::string opening = "\n" + std::string(c.announcement) + "\nshowing dialog Saving\n";
                     if (!c.buttons.empty())
                         opening += std::string(c.buttons.front().first) + "\n";
                     // Comparing with a vector of one element checks the text and also that the
                     // opening was not split into several utterances.
                     EXPECT_EQ(Said(), std::vector<std::string>{opening}) << "one utterance, nothing cut off";
                     for (size_t i = 0; i < c.buttons.size(); ++i)
                     {
                         // The first entry already has the focus when the dialog opens, and its
                         // sentence was part of the opening, so Tab is pressed from the second
                         // entry on.
                         if (i > 0)
                         {
                             EXPECT_EQ(Say(WXK_TAB), "\n" + std::string(c.buttons[i].first) + "\n");
                         }
                         // The message text has no help of its own, so F1 on it must stay silent.
                         if (c.buttons[i].second)
                         {
                             EXPECT_EQ(Say(WXK_F1), "\n" + std::string(c.buttons[i].second));
                         }
                         else
                             EXPECT_TRUE(SaysNothing(WXK_F1));
                     }
                     // Has to be the last step, since it ends the modal loop that RunModal is
                     // waiting on.
                     CloseWith(c.closeKey);
                 });
    EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(MessageDialog, MessageDialogButtonSets, testing::ValuesIn(kButtonSets),
                         [](const testing::TestParamInfo<ButtonSetCase>& info) { return info.param.name; });

TEST_F(MessageDialogKeysTest, DisplayNextTimeUncheckedIsReportedBackAndCancelKeepsIt)
{
    // A new dialog is built for both closing keys, so the second round starts with the box ticked
    // again.
    for (const int closeKey : {WXK_RETURN, WXK_ESCAPE})
    {
        SCOPED_TRACE(closeKey == WXK_RETURN ? "OK" : "Escape");
        VoMessageDialog dialog(nullptr, kMessage, "Saving",
                               wxOK | wxICON_INFORMATION | VoMESSAGE_DISPLAY_NEXT_TIME);
        EXPECT_TRUE(dialog.GetDisplayNextTime());
        wxCheckBox* check = wxDynamicCast(dialog.FindWindow("check"), wxCheckBox);
        ASSERT_NE(check, nullptr);
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        const int result =
            RunModal(dialog,
                     [&]
                     {
                         // Takes the opening speech off the record, so that what follows is
                         // checked on its own.
                         Said();
                         EXPECT_TRUE(HasFocusWithin(ok)) << "OK has the focus";
                         FocusOn(check);
                         EXPECT_EQ(Say(WXK_F1), "\nCheck this to ask again next time.");
                         EXPECT_EQ(Say(WXK_SPACE), "\npressed checkbox. Display next time.\n disabled");
                         EXPECT_FALSE(check->GetValue());
                         // Return is meant to press OK, so the focus goes back there first. Escape
                         // is sent straight from the check box.
                         if (closeKey == WXK_RETURN)
                             FocusOn(ok);
                         CloseWith(closeKey);
                     });
        EXPECT_EQ(result, closeKey == WXK_RETURN ? wxID_OK : wxID_CANCEL);
        // Space has unticked the box in both rounds. Return stores that, giving false, while
        // Escape discards it and the value stays true.
        EXPECT_EQ(dialog.GetDisplayNextTime(), closeKey != WXK_RETURN);
    }
}

TEST_F(MessageDialogKeysTest, OtherLabelsForYesAndNo)
{
    // Default construction followed by Create leaves room to set the labels in between, and Create
    // then builds the buttons with them.
    VoMessageDialog dialog;
    dialog.SetYesLabel("&Save");
    dialog.SetNoLabel("&Discard");
    dialog.Create(nullptr, kMessage, "Saving", wxYES | wxNO | wxICON_QUESTION);
    EXPECT_EQ(dialog.FindWindow(wxID_YES)->GetLabel(), "&Save");
    EXPECT_EQ(dialog.FindWindow(wxID_NO)->GetLabel(), "&Discard");
    const int result = RunModal(dialog,
                                [&]
                                {
                                    Said();
                                    // The ampersand that marks the mnemonic is not spoken:
                                    // "&Discard" is heard as "Discard".
                                    EXPECT_EQ(Say(WXK_TAB), "\nbutton. Discard.\n");
                                    CloseWith(WXK_RETURN);
                                });
    EXPECT_EQ(result, wxID_NO);
}

TEST_F(MessageDialogKeysTest, MessageBoxGivesTheAnswerAsAStyleBit)
{
    // The tabs column counts the moves away from the button that starts with the focus. With wxYES
    // | wxNO, no Tab and Return give wxYES, while one Tab and Return give wxNO. The answers are
    // style bits, not the wxID values a dialog returns.
    const struct
    {
        long style;
        int tabs;
        int key;
        int answer;
    } rows[] = {
        {wxOK, 0, WXK_RETURN, wxOK},
        {wxYES | wxNO, 0, WXK_RETURN, wxYES},
        {wxYES | wxNO, 1, WXK_RETURN, wxNO},
        {wxYES | VoMESSAGE_YES_TO_ALL, 1, WXK_RETURN, VoMESSAGE_YES_TO_ALL},
        {wxNO | VoMESSAGE_NO_TO_ALL, 1, WXK_RETURN, VoMESSAGE_NO_TO_ALL},
        {wxOK | wxCANCEL, 0, WXK_ESCAPE, wxCANCEL},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.style);
        // VoMessageBox creates its dialog itself and does not return until that closes. The driver
        // is therefore set up before the call and recognises the dialog by its class.
        DialogDriver drive(wxCLASSINFO(VoMessageDialog),
                           [&](wxDialog&)
                           {
                               Said();
                               for (int i = 0; i < row.tabs; ++i)
                                   Say(WXK_TAB);
                               CloseWith(row.key);
                           });
        EXPECT_EQ(VoMessageBox(kMessage, "Saving", row.style), row.answer);
    }
}

// The announcement names the buttons: a plain letter chooses one as its Alt
// form does, and every way out says which way it went.
TEST_F(MessageDialogKeysTest, PlainLettersAndEscapeChooseAButtonAndSayWhich)
{
    // The letter is the button's mnemonic, which need not be its first letter: 'a' picks Yes to
    // All and 't' picks No to All. The last two rows both return wxID_CANCEL on Escape but differ
    // in speech: with a Cancel button that button is named as pressed, without one only
    // "cancelled" is heard.
    const struct
    {
        long style;
        int key;
        int result;
        const char* said;
    } rows[] = {
        {wxYES | wxNO, 'n', wxID_NO, "\npressed button No"},
        {wxYES | wxNO | wxCANCEL, 'y', wxID_YES, "\npressed button Yes"},
        {wxYES | VoMESSAGE_YES_TO_ALL, 'a', wxID_YESTOALL, "\npressed button Yes to All"},
        {wxNO | VoMESSAGE_NO_TO_ALL, 't', wxID_NOTOALL, "\npressed button No to All"},
        {wxOK | wxCANCEL, 'o', wxID_OK, "\npressed button OK"},
        {wxOK | wxCANCEL, 'c', wxID_CANCEL, "\npressed button Cancel"},
        {wxYES | wxNO | wxCANCEL, WXK_ESCAPE, wxID_CANCEL, "\npressed button Cancel"},
        {wxYES | wxNO, WXK_ESCAPE, wxID_CANCEL, "\ncancelled"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(1, char(row.key)) + " on style " + std::to_string(row.style));
        VoMessageDialog dialog(nullptr, kMessage, "Saving", row.style | wxICON_QUESTION);
        const int result = RunModal(dialog,
                                    [&]
                                    {
                                        // The opening has to be taken off the record here, because
                                        // the check after the dialog closes expects the closing
                                        // utterance alone.
                                        Said();
                                        // A letter no button starts with does nothing.
                                        EXPECT_TRUE(SaysNothing('q'));
                                        // Silence alone would not show that the letter was
                                        // ignored; the dialog must also still be open.
                                        EXPECT_TRUE(dialog.IsShown());
                                        CloseWith(row.key);
                                    });
        EXPECT_EQ(result, row.result);
        // Read once RunModal has returned, since the closing key is what produces this utterance.
        EXPECT_EQ(Said(), std::vector<std::string>{row.said});
    }
}

} // namespace

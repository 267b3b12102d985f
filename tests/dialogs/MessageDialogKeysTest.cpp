// The message dialog driven by real keys: what the engine is asked to say
// when it opens, on Tab and on F2, and which answer Return and Escape give.
#include "dialogs/VoMessageDialog.h"

#include "voicing/VoicingFixtures.h"

#include <gtest/gtest.h>
#include <wx/cshelp.h>
#include <wx/uiaction.h>

namespace
{

using namespace vo::test;

class MessageDialogKeysTest : public VoicingFixture
{
protected:
    void SetUp() override
    {
        VoicingFixture::SetUp();
        delete wxHelpProvider::Set(new wxSimpleHelpProvider);
    }
    void TearDown() override
    {
        VoicingFixture::TearDown();
        delete wxHelpProvider::Set(nullptr);
    }

    // Shown without a modal loop of its own, so that the test drives it.
    VoMessageDialog* Open(long style)
    {
        VoMessageDialog* dialog = new VoMessageDialog(nullptr, "Save the changes?", "Closing", style);
        dialog->Show();
        EXPECT_TRUE(RaiseAndWaitActive(dialog));
        return dialog;
    }
    std::string Say(int keyCode, int modifiers = wxMOD_NONE)
    {
        m_sim.Char(keyCode, modifiers);
        const std::vector<std::string> texts = Utterances();
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? std::string() : texts.back();
    }

    wxUIActionSimulator m_sim;
};

TEST_F(MessageDialogKeysTest, AQuestionAnnouncesItselfAndEachButtonOnTab)
{
    VoMessageDialog* dialog = Open(wxYES | wxNO | wxCANCEL | wxICON_QUESTION);
    const std::vector<std::string> opening = Utterances();
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_EQ(opening[0],
              "\nQuestion. Save the changes?\nPress one of Yes, No, Cancel\nshowing dialog Closing\n"
              "button. Yes.\n");
    EXPECT_TRUE(HasFocusWithin(dialog->FindWindow(wxID_YES)));
    EXPECT_EQ(Say(WXK_TAB), "\nbutton. No.\n");
    EXPECT_EQ(Say(WXK_F2), "\nbutton. No.\n Click this to answer no.\n");
    EXPECT_EQ(Say(WXK_TAB), "\nbutton. Cancel.\n");
    EXPECT_EQ(Say(WXK_F2), "\nbutton. Cancel.\n Click this to cancel the operation.\n");
    m_sim.Char(WXK_TAB, wxMOD_SHIFT);
    Utterances();
    m_sim.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([dialog] { return !dialog->IsShown(); }));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_NO);
}

TEST_F(MessageDialogKeysTest, EscapeCancelsAndReturnConfirms)
{
    struct Case
    {
        long style;
        int key;
        int result;
    };
    const Case cases[] = {
        {wxOK | wxCANCEL, WXK_ESCAPE, wxID_CANCEL},
        {wxOK | wxCANCEL, WXK_RETURN, wxID_OK},
        {wxOK | wxICON_INFORMATION, WXK_RETURN, wxID_OK},
        {0, WXK_ESCAPE, wxID_CANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        VoMessageDialog* dialog = Open(c.style);
        Utterances();
        m_sim.Char(c.key);
        EXPECT_TRUE(PumpUntil([dialog] { return !dialog->IsShown(); }));
        EXPECT_EQ(dialog->GetReturnCode(), c.result);
        dialog->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); });
    }
}

TEST_F(MessageDialogKeysTest, UncheckingDisplayNextTimeIsReportedBack)
{
    VoMessageDialog* dialog = Open(wxOK | VoMESSAGE_DISPLAY_NEXT_TIME);
    Utterances();
    EXPECT_EQ(Say(WXK_TAB, wxMOD_SHIFT), "\ncheckbox. Display next time.\n enabled.\n");
    EXPECT_EQ(Say(WXK_SPACE), "\npressed checkbox. Display next time.\n disabled");
    m_sim.Char(WXK_TAB);
    Utterances();
    m_sim.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([dialog] { return !dialog->IsShown(); }));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dialog->GetDisplayNextTime());
}

} // namespace

// The log dialog shown and driven by keys: what the engine is asked to say
// when it opens and on Tab, and Return closing it.
#include "dialogs/VoLogDialog.h"

#include "voicing/VoicingFixtures.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace
{

using namespace vo::test;

using LogDialogKeysTest = VoicingFixture;

TEST_F(LogDialogKeysTest, TheDialogReadsEveryMessageAndReturnClosesIt)
{
    wxArrayString messages;
    messages.Add("The disk is full.");
    messages.Add("The file is locked.");
    VoLogDialog* dialog =
        new VoLogDialog(nullptr, messages, std::vector<int>{wxLOG_Error, wxLOG_Warning},
                        std::vector<long>{1700000000L, 1700000001L}, "Sample Error", wxICON_HAND);
    dialog->Show();
    ASSERT_TRUE(RaiseAndWaitActive(dialog));
    const std::vector<std::string> opening = Utterances();
    ASSERT_FALSE(opening.empty());
    EXPECT_EQ(opening[0].rfind("\nSorry, there were 2 errors.\n Error 1: The disk is full.\n"
                               " Error 2: The file is locked.\n Press return to continue.\n",
                               0),
              0u)
        << opening[0];

    wxUIActionSimulator sim;
    sim.Char(WXK_TAB);
    const std::vector<std::string> tab = Utterances();
    ASSERT_EQ(tab.size(), 1u);
    // The engine reads markup, so the label's angle brackets reach it escaped.
    EXPECT_EQ(tab[0], "\nbutton. &lt;&lt; Details.\n");
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    Utterances();
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([dialog] { return !dialog->IsShown(); }));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// F1 on a control of a self-voiced dialog: the help is spoken and shown,
// and the next focus change takes the popup away.
#include "dialogs/VoHelpProvider.h"
#include "voicing/VoSelfVoicing.h"

#include "voicing/VoicingFixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace
{

using namespace vo::test;

// Checks with real key presses that F1 speaks a control's help text, shows it in a popup without
// moving the focus, and that Tab closes the popup. The fixture installs a help provider that
// speaks through the fixture's speech object, and the dialog adapts itself for voicing once its
// buttons exist. Waiting for the window to be active and the button focused must come before the
// simulated keys, which go to whatever has the focus.
class HelpKeysTest : public VoicingFixture
{
protected:
    void SetUp() override
    {
        VoicingFixture::SetUp();
        // Set returns the provider it replaces and leaves it to the caller to delete, while the
        // new one then belongs to the toolkit.
        delete wxHelpProvider::Set(new VoHelpProvider(&Speech()));
    }
    void TearDown() override
    {
        VoicingFixture::TearDown();
        delete wxHelpProvider::Set(nullptr);
    }
};

class HelpDialog : public wxDialog
{
public:
    HelpDialog() : wxDialog(nullptr, wxID_ANY, "Help", wxDefaultPosition, wxSize(300, 200))
    {
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        first = new wxButton(this, wxID_ANY, "&First");
        first->SetHelpText("Starts at the <i>beginning</i>.");
        second = new wxButton(this, wxID_ANY, "&Second");
        sizer->Add(first, 0, wxALL, 5);
        sizer->Add(second, 0, wxALL, 5);
        SetSizer(sizer);
        m_selfVoicing.Adapt(this, 0);
    }
    wxButton* first;
    wxButton* second;
    VoSelfVoicing m_selfVoicing;
};

TEST_F(HelpKeysTest, F1SpeaksAndShowsTheHelpUntilTheFocusMoves)
{
    HelpDialog* dialog = new HelpDialog;
    dialog->Show();
    ASSERT_TRUE(RaiseAndWaitActive(dialog));
    dialog->first->SetFocus();
    ASSERT_TRUE(PumpUntil([dialog] { return HasFocusWithin(dialog->first); }));
    // Drops what was said while the dialog opened, so the next check sees nothing but the answer
    // to F1.
    Utterances();

    wxUIActionSimulator sim;
    sim.Char(WXK_F1);
    // The help text goes to the engine as it is, its markup escaped.
    EXPECT_EQ(Utterances(), std::vector<std::string>{"\nStarts at the beginning."});
    ASSERT_NE(VoHelpToolTip::GetCurrent(), nullptr);
    EXPECT_TRUE(VoHelpToolTip::GetCurrent()->IsShown());
    EXPECT_TRUE(HasFocusWithin(dialog->first)) << "the popup does not take the focus";

    sim.Char(WXK_TAB);
    EXPECT_EQ(Utterances(), std::vector<std::string>{"\nbutton. Second.\n"});
    EXPECT_EQ(VoHelpToolTip::GetCurrent(), nullptr);
}

} // namespace

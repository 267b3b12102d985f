// SPDX-License-Identifier: GPL-3.0-or-later
// The help provider: where a help text is found, what is spoken, where the
// popup goes and that there is only ever one.
#include "dialogs/VoHelpProvider.h"
#include "voicing/VoAdapter.h"
#include "voicing/VoSelfVoicing.h"

#include "voicing/VoicingFixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>

namespace
{

using namespace vo::test;

// Calls the help provider directly, without key presses, and checks the speech events and the
// popup that result. Each test starts with a frame holding a panel and a button, none of them with
// a help text, so a test sets the text where it wants it found. Speech events are recorded from
// the start of the set-up, and the popup is reached through the current-tooltip record or counted
// among the frame's children.
class HelpProviderTest : public VoicingFixture
{
protected:
    void SetUp() override
    {
        VoicingFixture::SetUp();
        RecordEvents();
        m_provider = new VoHelpProvider(&Speech());
        // The toolkit owns the provider from here on; m_provider is a plain pointer for calling it
        // and must not be deleted by itself.
        delete wxHelpProvider::Set(m_provider);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Help", wxPoint(100, 300), wxSize(500, 300));
        m_panel = new wxPanel(m_frame);
        m_button = new wxButton(m_panel, wxID_ANY, "Go", wxPoint(50, 100));
        m_frame->Show();
        // Gives the shown frame time to settle, since later checks compare screen positions.
        PumpFor(50);
    }
    void TearDown() override
    {
        // Set hands the fixture's provider back, so this deletes the object m_provider points to.
        delete wxHelpProvider::Set(nullptr);
        VoicingFixture::TearDown();
    }

    // The help tooltips that exist, shown or not yet deleted.
    size_t ToolTips()
    {
        size_t count = 0;
        // The condition adds 1 or 0. Children already being destroyed are left out, because a
        // replaced popup may stay in the list for a while.
        for (wxWindow* child : m_frame->GetChildren())
            count += child->IsKindOf(wxCLASSINFO(VoHelpToolTip)) && !child->IsBeingDeleted();
        return count;
    }

    VoHelpProvider* m_provider = nullptr;
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    wxButton* m_button = nullptr;
};

TEST_F(HelpProviderTest, AWindowWithoutHelpTakesItsParentsAndItIsSpokenAndShownAbove)
{
    m_panel->SetHelpText("The <b>panel</b> help.");
    EXPECT_EQ(m_provider->GetHelp(m_button), "The <b>panel</b> help.");
    ASSERT_TRUE(m_provider->ShowHelp(m_button));
    const std::vector<SpokenEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // Heard as the tooltip shows it, without the markup.
    EXPECT_EQ(events[0].text, "The panel help.");
    EXPECT_EQ(events[0].flags, VoSPEECH_PURGE | VoSPEECH_NOW);
    EXPECT_EQ(events[0].level, 2);

    VoHelpToolTip* tooltip = VoHelpToolTip::GetCurrent();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->IsShown());
    EXPECT_EQ(tooltip->GetWindow(), m_button);
    EXPECT_EQ(tooltip->GetClientSize().x, 200) << "a short text keeps the popup 200 wide";
    EXPECT_EQ(tooltip->GetHtmlWindow()->ToText().Trim(), "The panel help.") << "markup is rendered";
    // The popup's left edge meets the button's, and its bottom ends 10 pixels above it: with the
    // button's top at 400 and a popup 60 high, y is 400 - 60 - 10 = 330.
    const wxPoint top = m_panel->ClientToScreen(m_button->GetPosition());
    EXPECT_EQ(tooltip->GetPosition(), wxPoint(top.x, top.y - tooltip->GetSize().y - 10));
}

TEST_F(HelpProviderTest, ASecondRequestReplacesTheFirstAndAFocusChangeClosesIt)
{
    m_button->SetHelpText("Button help.");
    VoSelfVoicing voicing(m_frame);
    ASSERT_TRUE(voicing.Adapt());
    // Created after the frame was adapted, so it has to be adapted separately.
    wxButton* other = new wxButton(m_panel, wxID_ANY, "Other", wxPoint(200, 100));
    voicing.AdaptWindow(other, false);

    ASSERT_TRUE(m_provider->ShowHelp(m_button));
    bool firstGone = false;
    VoHelpToolTip::GetCurrent()->Bind(wxEVT_DESTROY,
                                      [&firstGone](wxWindowDestroyEvent& e)
                                      {
                                          firstGone = true;
                                          e.Skip();
                                      });
    ASSERT_TRUE(m_provider->ShowHelp(m_button));
    PumpFor(50);
    EXPECT_TRUE(firstGone);
    ASSERT_NE(VoHelpToolTip::GetCurrent(), nullptr);
    EXPECT_TRUE(VoHelpToolTip::GetCurrent()->IsShown());
    EXPECT_EQ(ToolTips(), 1u);

    // A replaced tooltip deleted late leaves the record of the new one.
    VoHelpToolTip* late = new VoHelpToolTip(m_provider, m_button);
    // Read after the extra tooltip is constructed, so the check below compares the record just
    // before and after that tooltip's deletion.
    VoHelpToolTip* current = VoHelpToolTip::GetCurrent();
    late->Destroy();
    PumpFor(20);
    EXPECT_EQ(VoHelpToolTip::GetCurrent(), current);

    other->SetFocus();
    // No focus at all is accepted too, as a window manager may not grant it. The focus event is
    // therefore also sent by hand below.
    ASSERT_TRUE(PumpUntil([&] { return HasFocusWithin(other) || wxWindow::FindFocus() == nullptr; }));
    wxFocusEvent focus(wxEVT_SET_FOCUS, other->GetId());
    focus.SetEventObject(other);
    other->GetEventHandler()->ProcessEvent(focus);
    PumpFor(50);
    EXPECT_EQ(VoHelpToolTip::GetCurrent(), nullptr);
    EXPECT_EQ(ToolTips(), 0u);
}

TEST_F(HelpProviderTest, NoTextShowsAndSaysNothing)
{
    EXPECT_FALSE(m_provider->ShowHelp(m_button));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(VoHelpToolTip::GetCurrent(), nullptr);
}

TEST_F(HelpProviderTest, AtVerbosityOneHelpIsShownButNotSpoken)
{
    Speech().GetPolicy().SetVerbosity(1);
    m_button->SetHelpText("Quiet help.");
    EXPECT_TRUE(m_provider->ShowHelp(m_button));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_NE(VoHelpToolTip::GetCurrent(), nullptr);
}

TEST_F(HelpProviderTest, ALongUnbreakableTextWidensThePopup)
{
    // Eighty letters without a space leave no place to wrap the line.
    m_button->SetHelpText(wxString('x', 80));
    ASSERT_TRUE(m_provider->ShowHelp(m_button));
    EXPECT_GT(VoHelpToolTip::GetCurrent()->GetClientSize().x, 200);
}

TEST_F(HelpProviderTest, APopupThatWouldLeaveTheScreenIsMovedOntoIt)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    // Leaves 60 pixels to the right, too few for a popup at least 200 wide. With a right edge of
    // 1919 the frame starts at 1859, and an unmoved popup would reach past 2058. At the top of the
    // area there is no room above the button either.
    m_frame->Move(area.GetRight() - 60, area.y);
    PumpFor(50);
    m_button->Move(0, 0);
    m_button->SetHelpText("A help text long enough to need a few lines of the popup.");
    ASSERT_TRUE(m_provider->ShowHelp(m_button));
    const wxRect popup = VoHelpToolTip::GetCurrent()->GetScreenRect();
    EXPECT_GE(popup.y, area.y) << "moved down to the top edge";
    EXPECT_LE(popup.GetRight(), area.GetRight() - 1) << "one pixel column stays free";
}

TEST_F(HelpProviderTest, ARequestWithAMousePointLooksUpTheWindowUnderIt)
{
    m_button->SetHelpText("Under the mouse.");
    const wxPoint inside = m_button->GetScreenRect().GetPosition() + wxPoint(3, 3);
    EXPECT_EQ(VoHelpProvider::FindWindowAtPoint(inside), m_button);
    // The window and the point differ on purpose: the text comes from the button under the point,
    // while the popup is placed by the panel passed in.
    ASSERT_TRUE(m_provider->ShowHelpAtPoint(m_panel, inside, wxHelpEvent::Origin_HelpButton));
    EXPECT_EQ(VoHelpToolTip::GetCurrent()->GetWindow(), m_panel) << "placed above the window asked";
    std::vector<SpokenEvent> events = TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().text, "Under the mouse.");
    // A keyboard request starts at the window itself.
    EXPECT_FALSE(m_provider->ShowHelpAtPoint(m_panel, inside, wxHelpEvent::Origin_Keyboard));
}

} // namespace

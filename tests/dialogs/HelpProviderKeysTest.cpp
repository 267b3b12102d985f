// SPDX-License-Identifier: GPL-3.0-or-later
// Context help by F1: the help text is spoken at once and shown in one small
// HTML tooltip above the window, found on the parents when the window has
// none; a second request replaces the tooltip and a focus change closes it.
#include "dialogs/VoHelpProvider.h"
#include "dialogs/VoHtmlToolTip.h"

#include "voicing/VoSelfVoicing.h"

#include "VoicedDialogFixture.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>

namespace
{

using namespace vo::test;

class HelpFrame : public wxFrame
{
public:
    explicit HelpFrame(const wxPoint& pos) : wxFrame(nullptr, wxID_ANY, "Help", pos, wxSize(500, 300))
    {
        panel = new wxPanel(this);
        panel->SetHelpText("Help of the <b>panel</b>.");
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        name = new wxTextCtrl(panel, wxID_ANY, "Ann");
        name->SetHelpText("Type your name.");
        sizer->Add(name, 0, wxALL, 20);
        save = new wxButton(panel, wxID_ANY, "Save");
        save->SetHelpText("Saves the form.");
        sizer->Add(save, 0, wxALL, 20);
        plain = new wxButton(panel, wxID_ANY, "Plain");
        sizer->Add(plain, 0, wxALL, 20);
        panel->SetSizer(sizer);
        voicing.Adapt(this, 0);
    }

    wxPanel* panel;
    wxTextCtrl* name;
    wxButton* save;
    wxButton* plain;
    VoSelfVoicing voicing;
};

class HelpProviderKeysTest : public VoicedDialogFixture
{
protected:
    HelpFrame* Open(const wxPoint& pos = wxPoint(300, 300))
    {
        m_frame = new HelpFrame(pos);
        m_frame->Show();
        EXPECT_TRUE(RaiseAndWaitActive(m_frame));
        m_said->Take(0);
        return m_frame;
    }

    // The help tooltips that are alive and not on their way out.
    int LiveToolTips() const
    {
        int count = 0;
        for (wxWindow* child : m_frame->GetChildren())
            if (child->IsKindOf(wxCLASSINFO(VoHelpToolTip)) && !wxPendingDelete.Member(child))
                ++count;
        return count;
    }

    // Lets popups scheduled for deletion go.
    void DeletePending()
    {
        EXPECT_TRUE(PumpUntil([] { return wxPendingDelete.empty(); }));
    }

    HelpFrame* m_frame = nullptr;
};

TEST_F(HelpProviderKeysTest, F1SpeaksTheHelpAndShowsItAboveTheWindow)
{
    Open();
    FocusOn(m_frame->save);
    EXPECT_EQ(Say(WXK_F1), "\nSaves the form.");
    VoHelpToolTip* tip = VoHelpToolTip::GetCurrent();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->GetWindow(), m_frame->save);
    EXPECT_EQ(tip->GetParent(), m_frame);
    EXPECT_EQ(LiveToolTips(), 1);
    EXPECT_EQ(tip->GetTimeout(), 10000);
    EXPECT_TRUE(tip->GetDestroyOnTimeout());
    EXPECT_TRUE(tip->IsTimerRunning());
    // A short text still gives the full width; the tooltip ends 10 pixels
    // above the window.
    EXPECT_EQ(tip->GetClientSize().x, 200);
    const wxPoint button = m_frame->save->GetScreenPosition();
    EXPECT_EQ(tip->GetScreenRect().GetBottom() + 1, button.y - 10);
    EXPECT_EQ(tip->GetScreenPosition().x, button.x);
    EXPECT_TRUE(HasFocusWithin(m_frame->save)) << "the focus stays where it was";
}

TEST_F(HelpProviderKeysTest, AWindowWithoutHelpSpeaksItsParentsHelpRenderedAsHtml)
{
    Open();
    FocusOn(m_frame->plain);
    EXPECT_EQ(Say(WXK_F1), "\nHelp of the panel.");
    VoHelpToolTip* tip = VoHelpToolTip::GetCurrent();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetWindow(), m_frame->plain);
    EXPECT_EQ(tip->GetHtmlWindow()->ToText(), "Help of the panel.");
    const wxPoint button = m_frame->plain->GetScreenPosition();
    EXPECT_EQ(tip->GetScreenRect().GetBottom() + 1, button.y - 10);
}

TEST_F(HelpProviderKeysTest, ASecondRequestReplacesTheTooltipAndAFocusChangeClosesIt)
{
    Open();
    FocusOn(m_frame->name);
    EXPECT_EQ(Say(WXK_F1), "\nType your name.");
    VoHelpToolTip* first = VoHelpToolTip::GetCurrent();
    ASSERT_NE(first, nullptr);
    bool firstGone = false;
    first->Bind(wxEVT_DESTROY,
                [&](wxWindowDestroyEvent& event)
                {
                    if (event.GetEventObject() == first)
                        firstGone = true;
                    event.Skip();
                });

    // Again on the same window: a new tooltip, the old one goes.
    EXPECT_EQ(Say(WXK_F1), "\nType your name.");
    EXPECT_EQ(LiveToolTips(), 1);
    // Whenever the old one is deleted, the record still names the new one.
    DeletePending();
    EXPECT_TRUE(firstGone);
    VoHelpToolTip* second = VoHelpToolTip::GetCurrent();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LiveToolTips(), 1);
    EXPECT_TRUE(second->IsShown());

    // A focus change closes it.
    EXPECT_EQ(Say(WXK_TAB), "\nbutton. Save.\n");
    EXPECT_EQ(VoHelpToolTip::GetCurrent(), nullptr);
    DeletePending();
    EXPECT_EQ(LiveToolTips(), 0);

    // And help still works after that.
    EXPECT_EQ(Say(WXK_F1), "\nSaves the form.");
    EXPECT_EQ(LiveToolTips(), 1);
    EXPECT_EQ(VoHelpToolTip::GetCurrent()->GetWindow(), m_frame->save);
}

TEST_F(HelpProviderKeysTest, AtVerbosityOneTheHelpIsShownButNotSpoken)
{
    Open();
    FocusOn(m_frame->save);
    Speech().GetPolicy().SetVerbosity(1);
    EXPECT_TRUE(SaysNothing(WXK_F1));
    ASSERT_NE(VoHelpToolTip::GetCurrent(), nullptr);
    EXPECT_TRUE(VoHelpToolTip::GetCurrent()->IsShown());
}

TEST_F(HelpProviderKeysTest, NearTheTopOfTheScreenTheTooltipMovesDownIntoTheDisplay)
{
    Open(wxPoint(300, 0));
    FocusOn(m_frame->name);
    EXPECT_EQ(Say(WXK_F1), "\nType your name.");
    VoHelpToolTip* tip = VoHelpToolTip::GetCurrent();
    ASSERT_NE(tip, nullptr);
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_EQ(tip->GetScreenPosition().y, area.y);
}

TEST_F(HelpProviderKeysTest, ALongWordWidensTheTooltipAndLinksOnlyGoToTheBrowser)
{
    Open();
    m_frame->save->SetHelpText("Averyveryveryveryveryveryveryveryverylongwordthatcannotwrap "
                               "<a href=\"other.html\">other</a> <a href=\"file:///etc/passwd\">file</a>");
    FocusOn(m_frame->save);
    Say(WXK_F1);
    VoHelpToolTip* tip = VoHelpToolTip::GetCurrent();
    ASSERT_NE(tip, nullptr);
    EXPECT_GT(tip->GetClientSize().x, 200);
    // A page or file link is not followed inside the tooltip.
    wxHtmlWindow* html = tip->GetHtmlWindow();
    const wxString before = html->ToText();
    for (const char* href : {"other.html", "file:///etc/passwd", "javascript:alert(1)"})
    {
        html->OnLinkClicked(wxHtmlLinkInfo(href));
        PumpFor(20);
        EXPECT_EQ(html->ToText(), before) << href;
        EXPECT_TRUE(html->GetOpenedPage().empty()) << href;
    }
}

} // namespace

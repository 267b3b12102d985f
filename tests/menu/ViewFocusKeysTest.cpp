// SPDX-License-Identifier: GPL-3.0-or-later
// View behaviour that depends on the keyboard focus, which windows of tests
// running side by side on one display would take from each other.
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoPagerCtrl.h"
#include "menu/VoSummaryView.h"
#include "menu/VoViewManager.h"
#include "voicing/VoSummaryViewPanel.h"

#include "menu/ViewTestFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <memory>

namespace
{

using vo::test::ScriptedView;

using ViewFocusTest = vo::test::ViewManagerFixture;

// Checks that bringing a view's page to the front leaves the keyboard focus where it was, first
// for a single view's ShowWindow and then for the manager's ShowInitialView. Both tests raise a
// real frame and wait until it is active, since focus can be judged only in an active window. Then
// they show pages through the manager's pager and compare the current page and the focus. The
// second test also follows the summary panel, which stays in the pager when its view is cleared
// and is reused by the next one.
TEST_F(ViewFocusTest, ShowWindowSelectsThePageAndKeepsTheFocus)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "show", wxDefaultPosition, wxSize(400, 300));
    wxWindow* focusHolder = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(50, 50));
    VoPagerCtrl* pager = new VoPagerCtrl(frame, wxID_ANY, wxPoint(60, 0), wxSize(300, 200));
    wxWindow* front = new wxPanel(pager, wxID_ANY);
    wxWindow* page = new wxPanel(pager, wxID_ANY);
    pager->AddPage(front, "Front", true);
    pager->AddPage(page, "Mine");
    frame->Show();
    ASSERT_TRUE(vo::test::RaiseAndWaitActive(frame));
    focusHolder->SetFocus();
    // The focus may arrive only after events have been handled, so the test waits for it;
    // otherwise the later comparison could start from a wrong state.
    ASSERT_TRUE(vo::test::PumpUntil([&] { return wxWindow::FindFocus() == focusHolder; }));

    m_manager->SetViewPagerCtrl(pager);
    ScriptedView view;
    view.SetViewManager(m_manager.get());
    int changed = 0;
    pager->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [&](wxBookCtrlEvent&) { ++changed; });

    EXPECT_FALSE(view.ShowWindow(m_manager.get())) << "no window yet";
    // The panel is a child of the frame and was not added to the pager, so there is no page to
    // select and the front page must stay.
    view.SetWindow(new wxPanel(frame));
    EXPECT_FALSE(view.ShowWindow(m_manager.get())) << "a window that is not a page";
    EXPECT_EQ(pager->GetCurrentPage(), front);

    view.SetWindow(page);
    EXPECT_TRUE(view.ShowWindow(m_manager.get()));
    EXPECT_EQ(pager->GetCurrentPage(), page);
    EXPECT_EQ(changed, 1) << "selected with events";
    // Lets pending events run first, so a focus change that arrives late would still be caught.
    vo::test::PumpFor(30);
    EXPECT_EQ(wxWindow::FindFocus(), focusHolder);
    frame->Destroy();
}

// Going home calls ShowInitialView again and again: one view, one page, the
// summary text back each time, the focus left in the menu.
TEST_F(ViewFocusTest, ShowInitialViewReusesOneSummaryViewAndPage)
{
    VoContainerCtrl* container = MakeContainer();
    ASSERT_TRUE(vo::test::RaiseAndWaitActive(m_frame));
    VoPagerCtrl* pager = container->GetViewPagerCtrl();
    m_manager->SetSummaryText("Hello there.");

    ASSERT_TRUE(m_manager->ShowInitialView());
    VoSummaryView* view = wxDynamicCast(m_manager->GetCurrentView(), VoSummaryView);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsActive());
    VoSummaryViewPanel* panel = view->GetSummaryPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(pager->GetPageByName("Summary"), panel);
    EXPECT_EQ(pager->GetCurrentPage(), panel);
    // One page comes with the container; the summary view has added just one more.
    EXPECT_EQ(pager->GetPageCount(), 2u) << "the front page and the summary";
    EXPECT_EQ(panel->GetTextCtrl()->GetValue(), "Hello there.");
    EXPECT_TRUE(vo::test::HasFocusWithin(container->GetMenuListCtrl()));

    // Overwrites the shown text, so that finding "Second." afterwards proves ShowInitialView
    // writes the text again for a view that is already current.
    panel->GetTextCtrl()->SetValue("changed");
    m_manager->SetSummaryText("Second.");
    ASSERT_TRUE(m_manager->ShowInitialView());
    EXPECT_EQ(m_manager->GetCurrentView(), view);
    EXPECT_EQ(m_manager->GetViews().size(), 1u);
    EXPECT_EQ(pager->GetPageCount(), 2u);
    EXPECT_EQ(panel->GetTextCtrl()->GetValue(), "Second.");

    // After the views are cleared the new summary view takes over the page.
    m_manager->ClearViews();
    EXPECT_EQ(pager->GetPageByName("Summary"), panel) << "the panel outlives its view";
    ASSERT_TRUE(m_manager->ShowInitialView());
    VoSummaryView* again = wxDynamicCast(m_manager->GetCurrentView(), VoSummaryView);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSummaryPanel(), panel);
    EXPECT_EQ(pager->GetPageCount(), 2u);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoPagerCtrl.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/cshelp.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <vector>

namespace
{

// Checks VoPagerCtrl as a book control without tabs: which page is selected and shown, which
// events a change sends, and how sizes and help requests are passed on. SetUp puts a pager in a
// shown frame and binds handlers that copy each page event into m_events, vetoing the change when
// m_veto is set. Tests add panels made by NewPage, change the selection or the page list, then
// compare the selection, page visibility and recorded events. SetSelection is the call expected to
// send events; ChangeSelection, inserting and removing must stay silent.
class PagerCtrlTest : public testing::Test
{
protected:
    // The pager gets an explicit size because the page area tests need a client area that is not
    // empty. The handlers are bound before any page exists, so events sent while adding pages
    // would be recorded too.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "pager", wxDefaultPosition, wxSize(400, 300));
        m_pager = new VoPagerCtrl(m_frame, wxID_ANY);
        m_frame->Show();
        m_pager->SetSize(0, 0, 300, 200);
        m_pager->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING,
                      [this](wxBookCtrlEvent& e)
                      {
                          m_events.push_back({e.GetEventType(), e.GetOldSelection(), e.GetSelection()});
                          // The event is recorded before the veto, so a refused change still
                          // leaves its one CHANGING entry in m_events.
                          if (m_veto)
                              e.Veto();
                      });
        m_pager->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                      [this](wxBookCtrlEvent& e) {
                          m_events.push_back({e.GetEventType(), e.GetOldSelection(), e.GetSelection()});
                      });
    }
    // Destroying the frame takes the pager and the pages that are still its children with it, so
    // tests need not delete them.
    void TearDown() override { m_frame->Destroy(); }

    // The page is created as a child of the pager, and stays so even after RemovePage.
    wxWindow* NewPage() { return new wxPanel(m_pager, wxID_ANY); }

    // Pages currently shown; a pager must never show more than one.
    int ShownPages() const
    {
        int shown = 0;
        // IsShown tells the page's own visibility flag, so the count does not depend on whether
        // the frame has reached the screen.
        for (size_t i = 0; i < m_pager->GetPageCount(); ++i)
            shown += m_pager->GetPage(i)->IsShown() ? 1 : 0;
        return shown;
    }

    // A copy of the values, since the event object itself is gone once its handler and sender have
    // returned.
    struct Event
    {
        wxEventType type;
        int oldSel;
        int newSel;
    };

    wxFrame* m_frame = nullptr;
    VoPagerCtrl* m_pager = nullptr;
    std::vector<Event> m_events;
    bool m_veto = false;
};

TEST_F(PagerCtrlTest, FirstPageAddedUnselectedIsHiddenWithNoSelection)
{
    wxWindow* page = NewPage();
    // Adding without the select argument must not select the page, even though it is the only one.
    ASSERT_TRUE(m_pager->AddPage(page, "A"));
    EXPECT_EQ(m_pager->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(page->IsShown());
    EXPECT_EQ(m_pager->GetCurrentPage(), nullptr);
}

TEST_F(PagerCtrlTest, AddedPageFillsThePageArea)
{
    wxWindow* page = NewPage();
    m_pager->AddPage(page, "A", true);
    EXPECT_EQ(page->GetRect(), wxRect(wxPoint(0, 0), m_pager->GetClientSize()));
    m_pager->ShowSeparator(true);
    // The separator takes 2 pixels at the top: the page moves down to y 2 and loses 2 in height.
    // CalcSizeFromPage adds them back, so a 10 by 10 page needs 10 by 12.
    EXPECT_EQ(page->GetPosition().y, 2);
    EXPECT_EQ(page->GetSize().y, m_pager->GetClientSize().y - 2);
    EXPECT_EQ(m_pager->CalcSizeFromPage(wxSize(10, 10)), wxSize(10, 12));
}

TEST_F(PagerCtrlTest, RejectsNullPagesAndPositionsPastTheEnd)
{
    EXPECT_FALSE(m_pager->AddPage(nullptr, "A"));
    wxWindow* page = NewPage();
    // In an empty pager 0 is the only valid position. The refused page is left unheld, which is
    // why the insertion at 0 below can still take it.
    EXPECT_FALSE(m_pager->InsertPage(1, page, "A"));
    EXPECT_EQ(m_pager->GetPageCount(), 0u);
    EXPECT_TRUE(m_pager->InsertPage(0, page, "A"));
    EXPECT_FALSE(m_pager->InsertPage(0, page, "again")) << "a page may be held only once";
}

TEST_F(PagerCtrlTest, OutOfRangeOperationsChangeNothing)
{
    m_pager->AddPage(NewPage(), "A", true);
    EXPECT_FALSE(m_pager->DeletePage(1));
    EXPECT_FALSE(m_pager->RemovePage(5));
    EXPECT_FALSE(m_pager->SetPageText(1, "x"));
    EXPECT_EQ(m_pager->GetPageText(1), "");
    EXPECT_EQ(m_pager->GetPage(1), nullptr);
    // An index out of range gives wxNOT_FOUND, not the previous selection, although page 0 is and
    // stays selected.
    EXPECT_EQ(m_pager->SetSelection(1), wxNOT_FOUND);
    EXPECT_EQ(m_pager->ChangeSelection(7), wxNOT_FOUND);
    EXPECT_EQ(m_pager->GetSelection(), 0);
    EXPECT_EQ(m_pager->GetPageCount(), 1u);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(PagerCtrlTest, FindsPagesByNameAndWindow)
{
    wxWindow* a = NewPage();
    wxWindow* b = NewPage();
    m_pager->AddPage(a, "Front");
    m_pager->AddPage(b, "Summary");
    EXPECT_EQ(m_pager->FindPage("Summary"), 1);
    // Names are compared with regard to case.
    EXPECT_EQ(m_pager->FindPage("summary"), wxNOT_FOUND);
    EXPECT_EQ(m_pager->FindPage(a), 0);
    EXPECT_EQ(m_pager->FindPage(m_frame), wxNOT_FOUND);
    // The cast picks the overload that takes a window rather than the one that takes a name.
    EXPECT_EQ(m_pager->FindPage(static_cast<wxWindow*>(nullptr)), wxNOT_FOUND);
    EXPECT_EQ(m_pager->GetPageByName("Front"), a);
    EXPECT_EQ(m_pager->GetPageByName("Back"), nullptr);
    // Renaming changes what the lookup finds at once: "Back" gave nothing just before and now
    // gives the first page.
    EXPECT_TRUE(m_pager->SetPageText(0, "Back"));
    EXPECT_EQ(m_pager->GetPageByName("Back"), a);
    // The pager has no tabs that a point could hit, so even a point inside it gives wxNOT_FOUND.
    EXPECT_EQ(m_pager->HitTest(wxPoint(5, 5)), wxNOT_FOUND);
}

TEST_F(PagerCtrlTest, SetSelectionSendsChangingThenChangedAndSwapsPages)
{
    wxWindow* a = NewPage();
    wxWindow* b = NewPage();
    m_pager->AddPage(a, "A", true);
    m_pager->AddPage(b, "B");
    // The return value is the previous selection, so 0 here means that page 0 was selected before.
    EXPECT_EQ(m_pager->SetSelection(1), 0);
    EXPECT_EQ(m_pager->GetSelection(), 1);
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(b->IsShown());
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[0].type, wxEVT_NOTEBOOK_PAGE_CHANGING);
    EXPECT_EQ(m_events[1].type, wxEVT_NOTEBOOK_PAGE_CHANGED);
    // Both events must carry the same pair, from 0 to 1, although the selection itself changes
    // between them.
    for (const Event& e : m_events)
    {
        EXPECT_EQ(e.oldSel, 0);
        EXPECT_EQ(e.newSel, 1);
    }
    // Selecting the selected page again is no change.
    EXPECT_EQ(m_pager->SetSelection(1), 1);
    EXPECT_EQ(m_events.size(), 2u);
}

TEST_F(PagerCtrlTest, VetoedChangeKeepsTheOldPageVisible)
{
    wxWindow* a = NewPage();
    wxWindow* b = NewPage();
    m_pager->AddPage(a, "A", true);
    m_pager->AddPage(b, "B");
    m_veto = true;
    // A refused change returns 0 just as the successful one in the test above does, so a caller
    // can tell them apart only by asking GetSelection afterwards.
    EXPECT_EQ(m_pager->SetSelection(1), 0);
    EXPECT_EQ(m_pager->GetSelection(), 0);
    EXPECT_TRUE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].type, wxEVT_NOTEBOOK_PAGE_CHANGING);
}

TEST_F(PagerCtrlTest, ChangeSelectionSwitchesWithoutEvents)
{
    wxWindow* a = NewPage();
    wxWindow* b = NewPage();
    m_pager->AddPage(a, "A", true);
    m_pager->AddPage(b, "B");
    m_veto = true; // would refuse, but is never asked
    EXPECT_EQ(m_pager->ChangeSelection(1), 0);
    EXPECT_EQ(m_pager->GetSelection(), 1);
    EXPECT_TRUE(b->IsShown());
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(m_events.empty());
}

// The selection follows its page through insertions and removals, and
// whatever happens at most one page is shown.
TEST_F(PagerCtrlTest, SelectionFollowsItsPageThroughInsertAndRemove)
{
    wxWindow* a = NewPage();
    wxWindow* b = NewPage();
    wxWindow* c = NewPage();
    m_pager->AddPage(a, "A");
    m_pager->AddPage(b, "B", true);
    ASSERT_EQ(m_pager->GetSelection(), 1);

    // Order before: A, B with B selected at 1. Inserting C at 0 gives C, A, B, and the index must
    // move to 2 to stay on B.
    m_pager->InsertPage(0, c, "C");
    EXPECT_EQ(m_pager->GetSelection(), 2);
    EXPECT_EQ(m_pager->GetCurrentPage(), b);
    EXPECT_EQ(ShownPages(), 1);

    // Removing C turns C, A, B back into A, B, so the index goes from 2 to 1 while B stays
    // current.
    ASSERT_TRUE(m_pager->RemovePage(0));
    EXPECT_EQ(m_pager->GetCurrentPage(), b);
    EXPECT_FALSE(c->IsShown());
    // RemovePage only takes the page out of the list; the window still exists and the test
    // disposes of it.
    c->Destroy();

    // Removing a page after the selected one leaves the index alone.
    wxWindow* d = NewPage();
    m_pager->AddPage(d, "D");
    // The order is A, B, D, so index 2 is D, past the selected B at 1.
    ASSERT_TRUE(m_pager->DeletePage(2));
    EXPECT_EQ(m_pager->GetSelection(), 1);
    EXPECT_EQ(m_pager->GetCurrentPage(), b);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(PagerCtrlTest, InsertingASelectedPageHidesThePreviousOne)
{
    wxWindow* a = NewPage();
    wxWindow* b = NewPage();
    m_pager->AddPage(a, "A", true);
    // The insertion moves A from 0 to 1 while the new page takes index 0. The page to hide has to
    // be found by its shifted position, as the old index now names B.
    m_pager->InsertPage(0, b, "B", true);
    EXPECT_EQ(m_pager->GetSelection(), 0);
    EXPECT_EQ(m_pager->GetCurrentPage(), b);
    EXPECT_TRUE(b->IsShown());
    EXPECT_FALSE(a->IsShown());
    EXPECT_EQ(ShownPages(), 1);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(PagerCtrlTest, RemovingTheSelectedPageLeavesNoSelection)
{
    wxWindow* a = NewPage();
    wxWindow* b = NewPage();
    m_pager->AddPage(a, "A");
    m_pager->AddPage(b, "B", true);
    ASSERT_TRUE(m_pager->RemovePage(1));
    EXPECT_EQ(m_pager->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(m_pager->GetCurrentPage(), nullptr);
    EXPECT_FALSE(b->IsShown()) << "a removed page must not stay on the page area";
    EXPECT_EQ(b->GetParent(), m_pager) << "removing does not destroy";
    b->Destroy();
    // A later selection works from the clean state.
    EXPECT_EQ(m_pager->SetSelection(0), wxNOT_FOUND);
    EXPECT_EQ(m_pager->GetCurrentPage(), a);
    EXPECT_EQ(ShownPages(), 1);
}

TEST_F(PagerCtrlTest, DeleteAllPagesDestroysThemAndClearsTheSelection)
{
    m_pager->AddPage(NewPage(), "A");
    m_pager->AddPage(NewPage(), "B", true);
    ASSERT_TRUE(m_pager->DeleteAllPages());
    EXPECT_EQ(m_pager->GetPageCount(), 0u);
    EXPECT_EQ(m_pager->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(m_pager->GetPageByName("A"), nullptr);
    // Runs the event loop briefly, so that windows whose deletion was put off are gone before the
    // children are counted.
    vo::test::PumpFor(20);
    EXPECT_TRUE(m_pager->GetChildren().empty());
    // Adding afterwards starts from a consistent state.
    wxWindow* c = NewPage();
    m_pager->AddPage(c, "C");
    EXPECT_EQ(m_pager->SetSelection(0), wxNOT_FOUND);
    EXPECT_EQ(m_pager->GetCurrentPage(), c);
}

TEST_F(PagerCtrlTest, BestSizeIsTheLargestPageOrTheCurrentOneWhenFitting)
{
    wxWindow* a = NewPage();
    wxWindow* b = NewPage();
    a->SetMinSize(wxSize(120, 30));
    b->SetMinSize(wxSize(50, 90));
    m_pager->AddPage(a, "A", true);
    m_pager->AddPage(b, "B");
    // The border around the pages too: a pager at its best size shows its
    // page whole.
    const wxSize border = m_pager->GetSize() - m_pager->GetClientSize();
    // Width and height are taken separately, 120 from A and 90 from B, so that either page fits.
    EXPECT_EQ(m_pager->GetBestSize(), wxSize(120, 90) + border);
    m_pager->SetFitToCurrentPage(true);
    // wxWidgets caches the best size, so the changed fitting mode shows only once the cached value
    // is dropped. The result then follows A alone, 120 by 30.
    m_pager->InvalidateBestSize();
    EXPECT_EQ(m_pager->GetBestSize(), wxSize(120, 30) + border);
}

// Help asked for the pager itself goes to the selected page; with no page
// (or none selected) it is passed on, not lost or crashed on.
TEST_F(PagerCtrlTest, HelpOnThePagerGoesToTheSelectedPage)
{
    int frameHelp = 0;
    m_frame->Bind(wxEVT_HELP, [&](wxHelpEvent&) { ++frameHelp; });

    wxHelpEvent none(wxEVT_HELP, m_pager->GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
    none.SetEventObject(m_pager);
    // ProcessEvent handles the request before it returns, so the counters can be compared right
    // after.
    m_pager->GetEventHandler()->ProcessEvent(none);
    EXPECT_EQ(frameHelp, 1) << "without pages the request is skipped to the parent";

    wxWindow* a = NewPage();
    wxWindow* b = NewPage();
    m_pager->AddPage(a, "A");
    m_pager->AddPage(b, "B", true);
    wxObject* seenObject = nullptr;
    int pageHelp = 0;
    b->Bind(wxEVT_HELP,
            [&](wxHelpEvent& e)
            {
                ++pageHelp;
                // The page must see itself as the event's object and not the pager, so a handler
                // can look up help for the right window.
                seenObject = e.GetEventObject();
            });
    wxHelpEvent toPager(wxEVT_HELP, m_pager->GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
    toPager.SetEventObject(m_pager);
    m_pager->GetEventHandler()->ProcessEvent(toPager);
    EXPECT_EQ(pageHelp, 1);
    EXPECT_EQ(seenObject, b);
    // The page's handler does not skip the event, so it stops there and the frame's count remains
    // 1.
    EXPECT_EQ(frameHelp, 1);

    // From the title-bar button the page under the mouse is asked: there is
    // none, so the request moves on.
    wxHelpEvent button(wxEVT_HELP, m_pager->GetId(), wxPoint(1, 1), wxHelpEvent::Origin_HelpButton);
    button.SetEventObject(m_pager);
    m_pager->GetEventHandler()->ProcessEvent(button);
    EXPECT_EQ(pageHelp, 1);
    EXPECT_EQ(frameHelp, 2);
}

} // namespace

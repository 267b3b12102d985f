// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoPagerCtrl.h"
#include "menu/VoSummaryView.h"
#include "menu/VoViewManager.h"
#include "voicing/VoSummaryViewPanel.h"

#include "menu/ViewTestFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <memory>

// Registered kinds for the by-class lookups: a creatable view that counts
// its lives, and a creatable class that is not a view.
class CountedView : public vo::test::ScriptedView
{
public:
    // The count goes up and down with each object, so a test can see that the manager deleted a
    // view which it holds only by pointer.
    CountedView() { ++sm_live; }
    ~CountedView() override { --sm_live; }
    static int sm_live;
    wxDECLARE_DYNAMIC_CLASS(CountedView);
};
int CountedView::sm_live = 0;
// Registers a create function, which lets FindOrCreateView make the view from its class
// information alone. VoView is named as the base, so the runtime type check accepts it as a view.
wxIMPLEMENT_DYNAMIC_CLASS(CountedView, VoView);

class NotAView : public wxObject
{
public:
    NotAView() { ++sm_live; }
    ~NotAView() override { --sm_live; }
    static int sm_live;
    wxDECLARE_DYNAMIC_CLASS(NotAView);
};
int NotAView::sm_live = 0;
// Creation by class information succeeds for this class too, so only a check of the object's kind
// can reject it.
wxIMPLEMENT_DYNAMIC_CLASS(NotAView, wxObject);

namespace
{

using vo::test::ScriptedView;

// A controller that counts its idle rounds and its deletion.
class CountingController : public VoStandardMenuController
{
public:
    // The counter is borrowed and written in the destructor, so it has to outlive the controller.
    explicit CountingController(int* deleted) : m_deleted(deleted) {}
    ~CountingController() override { ++*m_deleted; }
    // Counts the round and then leaves the work and the result to the standard controller.
    bool OnIdle() override
    {
        ++m_idleRounds;
        return VoStandardMenuController::OnIdle();
    }
    int m_idleRounds = 0;

private:
    int* m_deleted;
};

class ViewManagerTest : public vo::test::ViewManagerFixture
{
protected:
    // Several views write to this one log under their own prefix, so the order of calls across
    // views can be compared.
    std::vector<std::string> m_log;
    int m_controllersDeleted = 0; // outlives the manager, which deletes them
};

TEST_F(ViewManagerTest, GetReachesTheLiveManagerOnly)
{
    EXPECT_EQ(VoViewManager::Get(), m_manager.get());
    // Destroying the manager must also clear the pointer that Get returns, or later callers would
    // reach a deleted object.
    m_manager.reset();
    EXPECT_EQ(VoViewManager::Get(), nullptr);
}

TEST_F(ViewManagerTest, ActivatingTheCurrentViewAgainCallsNothing)
{
    ScriptedView a(&m_log, "a");
    ASSERT_TRUE(m_manager->ActivateView(&a, nullptr));
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(m_manager->GetCurrentView(), &a);
    ASSERT_TRUE(m_manager->ActivateView(&a, nullptr));
    // The second activation returned true, yet the log holds a single entry: the view was not
    // asked again.
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:Activate"}));
    // The view lives on the stack and ends before the fixture's manager, which would otherwise
    // keep a pointer to it as the current view.
    m_manager->DeactivateView(&a);
}

TEST_F(ViewManagerTest, SwitchingViewsDeactivatesThePreviousOne)
{
    ScriptedView a(&m_log, "a"), b(&m_log, "b");
    m_manager->ActivateView(&a, nullptr);
    ASSERT_TRUE(m_manager->ActivateView(&b, nullptr));
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(m_manager->GetCurrentView(), &b);
    // The old view is left before the new one is entered, so two views are not active at the same
    // time.
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:Activate", "a:Deactivate", "b:Activate"}));
    m_manager->DeactivateView(&b);
}

TEST_F(ViewManagerTest, RefusedActivationLeavesNoCurrentView)
{
    ScriptedView a(&m_log, "a"), b(&m_log, "b");
    b.m_allowActivate = false;
    m_manager->ActivateView(&a, nullptr);
    EXPECT_FALSE(m_manager->ActivateView(&b, nullptr));
    // By the time B refuses, A has already been deactivated, and it is not activated again. No
    // view is current, so the test needs no closing DeactivateView.
    EXPECT_EQ(m_manager->GetCurrentView(), nullptr);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST_F(ViewManagerTest, RefusedDeactivationKeepsTheViewCurrent)
{
    ScriptedView a(&m_log, "a");
    a.m_allowDeactivate = false;
    m_manager->ActivateView(&a, nullptr);
    EXPECT_FALSE(m_manager->DeactivateView(&a));
    EXPECT_EQ(m_manager->GetCurrentView(), &a);
    EXPECT_TRUE(a.IsActive());
    // Once the view agrees to go, the same call succeeds, which also frees the manager of this
    // stack object before the test ends.
    a.m_allowDeactivate = true;
    EXPECT_TRUE(m_manager->DeactivateView(&a));
    EXPECT_EQ(m_manager->GetCurrentView(), nullptr);
}

TEST_F(ViewManagerTest, FindOrCreateViewMakesOneViewPerClass)
{
    VoView* view = m_manager->FindOrCreateView(wxCLASSINFO(CountedView));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewManager(), m_manager.get());
    EXPECT_EQ(m_manager->FindOrCreateView(wxCLASSINFO(CountedView)), view);
    EXPECT_EQ(m_manager->FindView(wxCLASSINFO(CountedView)), view);
    // CountedView is a kind of VoView, but the lookup compares the class itself and so does not
    // return it for its base.
    EXPECT_EQ(m_manager->FindView(wxCLASSINFO(VoView)), nullptr) << "the class must match exactly";
    EXPECT_EQ(m_manager->GetViews().size(), 1u);
    EXPECT_EQ(CountedView::sm_live, 1);
    m_manager.reset();
    EXPECT_EQ(CountedView::sm_live, 0) << "the manager owns its views";
}

TEST_F(ViewManagerTest, ClassesThatAreNotCreatableViewsGiveNothingAndLeakNothing)
{
    // The object can be created but is no view, so it has to be deleted again before null is
    // returned; the live count of 0 shows that.
    EXPECT_EQ(m_manager->FindOrCreateView(wxCLASSINFO(NotAView)), nullptr);
    EXPECT_EQ(NotAView::sm_live, 0) << "an object made by name that is not a view is deleted";
    EXPECT_EQ(m_manager->FindOrCreateView(wxCLASSINFO(VoView)), nullptr) << "abstract: no create function";
    EXPECT_EQ(m_manager->FindOrCreateView(nullptr), nullptr);
    EXPECT_TRUE(m_manager->GetViews().empty());
}

TEST_F(ViewManagerTest, ClearViewsClearsTheCurrentViewEvenWhenItRefusesToGo)
{
    CountedView* view = static_cast<CountedView*>(m_manager->FindOrCreateView(wxCLASSINFO(CountedView)));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(m_manager->ActivateView(view, nullptr));
    // A refusal holds back DeactivateView, but ClearViews deletes the view regardless and
    // therefore has to reset the current view as well.
    view->m_allowDeactivate = false;
    m_manager->ClearViews();
    EXPECT_EQ(m_manager->GetCurrentView(), nullptr) << "no pointer to a deleted view may remain";
    EXPECT_TRUE(m_manager->GetViews().empty());
    EXPECT_EQ(CountedView::sm_live, 0);
    // A later activation must not touch the deleted view.
    ScriptedView b(&m_log, "b");
    EXPECT_TRUE(m_manager->ActivateView(&b, nullptr));
    EXPECT_EQ(m_log, (std::vector<std::string>{"b:Activate"}));
    m_manager->DeactivateView(&b);
}

TEST_F(ViewManagerTest, ClearViewsDeactivatesThenDestroysEachWindowAndDeletesTheView)
{
    CountedView* view = static_cast<CountedView*>(m_manager->FindOrCreateView(wxCLASSINFO(CountedView)));
    ASSERT_NE(view, nullptr);
    // The view was made by its default constructor, so its log can be attached only now.
    view->SetLog(&m_log, "v");
    m_manager->ActivateView(view, nullptr);
    m_manager->ClearViews();
    // The order matters: the view is deactivated while its window exists, and the window is
    // destroyed while the view still exists.
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"v:Activate", "v:Deactivate", "v:DestroyWindow", "v:deleted"}));
    EXPECT_EQ(CountedView::sm_live, 0);
}

TEST_F(ViewManagerTest, ModalDepthCountsEnteringAndLeaving)
{
    EXPECT_EQ(m_manager->GetModalDepth(), 0);
    EXPECT_TRUE(m_manager->ChangeModalDepth(true));
    m_manager->ChangeModalDepth(true);
    EXPECT_EQ(m_manager->GetModalDepth(), 2);
    m_manager->ChangeModalDepth(false);
    // Two entries and one leave: 1 + 1 - 1 gives 1.
    EXPECT_EQ(m_manager->GetModalDepth(), 1);
}

TEST_F(ViewManagerTest, SettingTheHeldControllerAgainKeepsIt)
{
    int& deleted = m_controllersDeleted;
    CountingController* first = new CountingController(&deleted);
    m_manager->SetMenuController(first);
    // Setting the same pointer must be recognised before the old controller is deleted, or the
    // manager would be left holding a deleted one.
    m_manager->SetMenuController(first);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(m_manager->GetMenuController(), first);

    CountingController* second = new CountingController(&deleted);
    m_manager->SetMenuController(second);
    EXPECT_EQ(deleted, 1) << "replacing deletes the previous controller";
    // Clear deletes the second controller too, which takes the count from 1 to 2, and the
    // manager's pointer becomes null.
    m_manager->Clear();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(m_manager->GetMenuController(), nullptr);
}

TEST_F(ViewManagerTest, IdleUpdateRunsTheControllersIdleWork)
{
    // Having no controller counts as success, so idle handling can run before one is set.
    EXPECT_TRUE(m_manager->OnIdleUpdate()) << "without a controller";
    CountingController* controller = new CountingController(&m_controllersDeleted);
    m_manager->SetMenuController(controller);
    EXPECT_TRUE(m_manager->OnIdleUpdate());
    EXPECT_EQ(controller->m_idleRounds, 1);
}

TEST_F(ViewManagerTest, ShowInitialMenuHandsTheMenuToTheController)
{
    EXPECT_TRUE(m_manager->ShowInitialMenu(nullptr)) << "without a controller";
    // The container has to come first, because the controller is given the list and title controls
    // that the manager then has.
    MakeContainer();
    VoStandardMenuController* controller = new VoStandardMenuController;
    controller->SetViewManager(m_manager.get());
    controller->SetMenuListCtrl(m_manager->GetMenuListCtrl());
    controller->SetTitleCtrl(m_manager->GetTitleCtrl());
    m_manager->SetMenuController(controller);
    VoMenu* home = new VoMenu("Home", "");
    home->AddItem(new VoMenuItem("One", "", ""));
    EXPECT_TRUE(m_manager->ShowInitialMenu(home));
    EXPECT_EQ(controller->GetTopMenu(), home);
    EXPECT_EQ(controller->GetCurrentMenu(), home);
    EXPECT_EQ(m_manager->GetTitleCtrl()->GetValue(), "Home");
}

TEST_F(ViewManagerTest, SummaryViewWithoutAPagerShowsNothing)
{
    // No container is made in this test, so there is no pager. The summary view still becomes
    // current, but it has no panel.
    m_manager->SetSummaryText("x");
    EXPECT_TRUE(m_manager->ShowInitialView());
    VoSummaryView* view = wxDynamicCast(m_manager->GetCurrentView(), VoSummaryView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSummaryPanel(), nullptr);
}

TEST_F(ViewManagerTest, ApplyVisualSettingsRestylesTheTopWindow)
{
    MakeContainer();
    // The top window belongs to the whole application, so it is remembered here and put back at
    // the end for the tests that follow.
    wxWindow* oldTop = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(m_frame);
    std::vector<int> ids;
    std::vector<wxObject*> objects;
    m_frame->Bind(wxEVT_SYS_COLOUR_CHANGED,
                  [&](wxSysColourChangedEvent& e)
                  {
                      ids.push_back(e.GetId());
                      objects.push_back(e.GetEventObject());
                      // Skipping lets the frame's normal handling of the colour change go on after
                      // the event has been recorded.
                      e.Skip();
                  });
    EXPECT_TRUE(m_manager->ApplyVisualSettings(nullptr, VoVISUAL_TEXT_COLOUR));
    // With no window given, the application's top window receives exactly one event. Its
    // identifier carries the requested flag, 2 for the text colour.
    EXPECT_EQ(ids, std::vector<int>{2});
    EXPECT_EQ(objects, std::vector<wxObject*>{m_frame});

    // A given window is used as it is.
    wxWindow* other = new wxFrame(nullptr, wxID_ANY, "other");
    int otherIds = 0;
    // Adds up the identifiers, so a single event for the panel colour gives 8 and a repeated one
    // would give 16.
    other->Bind(wxEVT_SYS_COLOUR_CHANGED, [&](wxSysColourChangedEvent& e) { otherIds += e.GetId(); });
    m_manager->ApplyVisualSettings(other, VoVISUAL_PANEL_COLOUR);
    EXPECT_EQ(otherIds, 8);
    // The count for the top window is still 1: a window passed in replaces it and is not styled in
    // addition to it.
    EXPECT_EQ(ids.size(), 1u);
    other->Destroy();
    wxTheApp->SetTopWindow(oldTop);
}

TEST_F(ViewManagerTest, ApplyVisualSettingsRecoloursTheMenuList)
{
    VoContainerCtrl* container = MakeContainer();
    VoStandardMenuController* controller = new VoStandardMenuController;
    controller->SetViewManager(m_manager.get());
    controller->SetMenuListCtrl(container->GetMenuListCtrl());
    controller->SetTitleCtrl(container->GetTitleCtrl());
    m_manager->SetMenuController(controller);
    VoMenu* home = new VoMenu("Home", "");
    home->AddItem(new VoMenuItem("One", "", ""));
    // Shows a menu first, so that the list is in normal use under the controller when the colour
    // is applied.
    m_manager->ShowInitialMenu(home);

    // This only changes the stored settings; ApplyVisualSettings with the window colour flag then
    // has to carry the colour to the list.
    m_manager->GetVisualSettings().SetWindowColour(wxColour(10, 20, 30));
    EXPECT_TRUE(m_manager->ApplyVisualSettings(m_frame, VoVISUAL_WINDOW_COLOUR));
    EXPECT_EQ(container->GetMenuListCtrl()->GetBackgroundColour(), wxColour(10, 20, 30));
}

} // namespace

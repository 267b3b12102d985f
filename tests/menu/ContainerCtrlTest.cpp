// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoPagerCtrl.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

namespace
{

// Counts what the container asks of it.
class CountingController : public VoStandardMenuController
{
public:
    // Counted before the base class answers, so a request that changes nothing counts too; the
    // Escape test relies on this at the home menu.
    bool GoUp() override
    {
        ++m_goUps;
        return VoStandardMenuController::GoUp();
    }
    bool GoHome() override
    {
        ++m_goHomes;
        return VoStandardMenuController::GoHome();
    }
    // The count goes up before the hook runs, so a condition tested in the hook already sees the
    // current round. An empty std::function throws when called, hence the check.
    bool OnIdle() override
    {
        ++m_idleRounds;
        if (m_onIdle)
            m_onIdle();
        return VoStandardMenuController::OnIdle();
    }
    // Set by RunLoopUntil for the length of its loop and empty otherwise.
    std::function<void()> m_onIdle;
    int m_goUps = 0;
    int m_goHomes = 0;
    int m_idleRounds = 0;
};

// A container in a shown frame, without a controller until a test calls Wire, so that both states
// can be tested.
class ContainerCtrlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<VoViewManager>();
        m_frame = new wxFrame(nullptr, wxID_ANY, "container", wxDefaultPosition, wxSize(900, 600));
        m_container = new VoContainerCtrl(m_frame, wxID_ANY);
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroying a top-level window is deferred by the toolkit; pumping events lets the frame
        // and its container go while the view manager still exists.
        vo::test::PumpFor(10);
        m_manager.reset();
    }

    // The wiring the main frame does.
    CountingController* Wire()
    {
        CountingController* controller = new CountingController;
        controller->SetMenuListCtrl(m_container->GetMenuListCtrl());
        controller->SetTitleCtrl(m_container->GetTitleCtrl());
        m_manager->SetMenuController(controller);
        controller->SetViewManager(m_manager.get());
        m_manager->SetContainerCtrl(m_container);
        m_manager->SetMenuListCtrl(m_container->GetMenuListCtrl());
        m_manager->SetViewPagerCtrl(m_container->GetViewPagerCtrl());
        m_manager->SetDescriptionCtrl(m_container->GetDescriptionCtrl());
        m_manager->SetTitleCtrl(m_container->GetTitleCtrl());
        m_container->SetMenuController(controller);
        m_container->GetMenuListCtrl()->SetMenuController(controller);

        // Home, with a submenu to go up from.
        VoMenu* home = new VoMenu("Home", "");
        VoMenuItem* sub = new VoMenuItem("Sub", "", "");
        VoMenu* subMenu = new VoMenu("Sub menu", "");
        subMenu->AddItem(new VoMenuItem("Leaf", "", ""));
        sub->SetSubMenu(subMenu);
        home->AddItem(sub);
        // Comes last, when the controller, the controls and the view manager have been told of one
        // another.
        m_manager->ShowInitialMenu(home);
        return controller;
    }

    // Sends the update events itself, down to the child windows, so the answer reflects the
    // controller now and not at the last idle time. A missing button fails the test and reads as
    // disabled.
    bool ButtonEnabled(int id)
    {
        wxWindow* button = m_container->FindWindow(id);
        EXPECT_NE(button, nullptr);
        m_container->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return button && button->IsEnabled();
    }

    // True when the key was passed on rather than taken.
    bool SendListKey(int keyCode)
    {
        VoMenuListCtrl* list = m_container->GetMenuListCtrl();
        wxListEvent event(wxEVT_LIST_KEY_DOWN, list->GetId());
        event.SetEventObject(list);
        event.SetKeyCode(keyCode);
        // The event is handled before this returns, so the skip flag can be read at once. List
        // events are command events and climb to the parent, which lets the container see the
        // list's keys.
        list->GetEventHandler()->ProcessEvent(event);
        return event.GetSkipped();
    }

    std::unique_ptr<VoViewManager> m_manager;
    // Plain pointers, because the toolkit deletes windows through Destroy; the container is the
    // frame's child and goes with it.
    wxFrame* m_frame = nullptr;
    VoContainerCtrl* m_container = nullptr;
};

TEST_F(ContainerCtrlTest, BuildsItsControlsAndAFrontPage)
{
    EXPECT_EQ(m_container->GetName(), "panel");
    ASSERT_NE(m_container->GetTitleCtrl(), nullptr);
    ASSERT_NE(m_container->GetMenuListCtrl(), nullptr);
    ASSERT_NE(m_container->GetViewPagerCtrl(), nullptr);
    ASSERT_NE(m_container->GetDescriptionCtrl(), nullptr);
    EXPECT_EQ(m_container->GetMenuController(), nullptr);
    EXPECT_FALSE(m_container->GetTitleCtrl()->IsEditable());
    EXPECT_FALSE(m_container->GetDescriptionCtrl()->IsEditable());
    EXPECT_TRUE(m_container->GetDescriptionCtrl()->IsMultiLine());

    VoPagerCtrl* pager = m_container->GetViewPagerCtrl();
    ASSERT_EQ(pager->GetPageCount(), 1u);
    EXPECT_EQ(pager->GetPageText(0), "Front");
    EXPECT_EQ(pager->GetSelection(), 0);
    wxWindow* front = pager->GetPage(0);
    EXPECT_EQ(front->GetName(), "panel");
    EXPECT_EQ(front->GetBackgroundColour(), *wxWHITE);
    EXPECT_TRUE(front->IsShown());

    // The cast gives null both for a missing window and for one that is not a button. The labels
    // below show that 10004 is Up and 10005 is Home.
    wxButton* up = wxDynamicCast(m_container->FindWindow(10004), wxButton);
    wxButton* home = wxDynamicCast(m_container->FindWindow(10005), wxButton);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(up->GetLabel(), "&Up");
    EXPECT_EQ(home->GetLabel(), "&Home");
}

TEST_F(ContainerCtrlTest, ViewColumnIsTwiceTheMenuColumnAndDescriptionKeepsItsHeight)
{
    for (const wxSize size : {wxSize(900, 600), wxSize(1200, 700)})
    {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        m_frame->SetSize(size);
        m_frame->Layout();
        m_container->Layout();
        // Each column with its own border and the border of its control.
        const int menuColumn = m_container->GetMenuListCtrl()->GetSize().x + 20;
        // With a list 280 wide, for example, the menu column is 300, so the view column should be
        // 600 and the pager 580.
        const int viewColumn = m_container->GetViewPagerCtrl()->GetSize().x + 20;
        // A few pixels are allowed for rounding when the width is shared out.
        EXPECT_NEAR(viewColumn, 2 * menuColumn, 3);
        EXPECT_EQ(m_container->GetDescriptionCtrl()->GetSize().y, 60);
    }
}

// Runs a real event loop with no input until done() holds or timeoutMs
// passes; true when done() held.
bool RunLoopUntil(const std::function<bool()>& done, CountingController* controller, int timeoutMs)
{
    wxGUIEventLoop loop;
    bool met = false;
    // The condition is tested from the controller's idle work, so it is looked at only when an
    // idle round really comes.
    controller->m_onIdle = [&]
    {
        // Once met, later rounds neither test the condition nor ask the loop to exit again.
        if (!met && done())
        {
            met = true;
            loop.Exit();
        }
    };
    // Ends the loop if the condition never holds; met then stays false. If the condition wins, the
    // timer's destructor stops it.
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    giveUp.StartOnce(timeoutMs);
    loop.Run();
    // The hook refers to the loop and the flag, both local to this function, so it must not
    // outlive the call.
    controller->m_onIdle = nullptr;
    return met;
}

// An idle program is not woken: the wake-up timer runs only while the idle
// work has something left to do, here speech held in the queue, and stops
// once it is done.
TEST_F(ContainerCtrlTest, WakeUpTimerRunsOnlyWhileIdleWorkIsLeft)
{
    // A reference to the container's own timer, so each check below reads its present state.
    const wxTimer& timer = m_container->GetWakeUpIdleTimer();
    EXPECT_FALSE(timer.IsRunning()) << "nothing to do before a controller";
    CountingController* controller = Wire();
    vo::test::PumpFor(50);
    EXPECT_FALSE(timer.IsRunning()) << "nothing left to do once the menu is shown";

    VoSpeech& speech = m_manager->GetSpeech();
    // Held before anything is said, so that the words stay in the queue and leave idle work
    // undone.
    speech.Hold(VoCHANNEL_MAIN);
    speech.Say("held");
    ASSERT_GT(speech.GetQueueLength(VoCHANNEL_ALL), 0u);
    vo::test::PumpFor(20);
    EXPECT_TRUE(timer.IsRunning()) << "queued speech waits";
    EXPECT_EQ(timer.GetInterval(), VoContainerCtrl::WakeUpIntervalMs);
    EXPECT_FALSE(timer.IsOneShot());

    // Idle rounds keep coming with no input while the work waits.
    const int before = controller->m_idleRounds;
    // Counts from the rounds already made: with 7 before, the loop ends at 11. The long limit
    // costs time only on failure.
    EXPECT_TRUE(RunLoopUntil([&] { return controller->m_idleRounds - before >= 4; }, controller, 20000));

    speech.Release(VoCHANNEL_MAIN);
    vo::test::PumpFor(20);
    EXPECT_EQ(speech.GetQueueLength(VoCHANNEL_ALL), 0u);
    EXPECT_FALSE(timer.IsRunning()) << "the queue was spoken";
}

// Without the timer, idle work still follows whatever happens without
// input: a timer of the program's own that changes something is followed by
// an idle round.
TEST_F(ContainerCtrlTest, IdleWorkFollowsATimerWithoutInput)
{
    CountingController* controller = Wire();
    vo::test::PumpFor(50);
    // The wake-up timer must be off here, or the rounds awaited below could come from it.
    ASSERT_FALSE(m_container->GetWakeUpIdleTimer().IsRunning());
    bool fired = false;
    int roundsAtFire = 0;
    wxTimer change;
    change.Bind(wxEVT_TIMER,
                [&](wxTimerEvent&)
                {
                    fired = true;
                    // Taken as the timer fires, so only a round after the change satisfies the
                    // comparison below.
                    roundsAtFire = controller->m_idleRounds;
                });
    change.StartOnce(300);
    // fired has to be part of the condition: roundsAtFire starts at 0, and rounds made during the
    // wiring would already exceed it.
    EXPECT_TRUE(
        RunLoopUntil([&] { return fired && controller->m_idleRounds > roundsAtFire; }, controller, 5000));
}

TEST_F(ContainerCtrlTest, WithoutAControllerButtonsAreDisabledAndNothingHappens)
{
    EXPECT_FALSE(ButtonEnabled(10004));
    EXPECT_FALSE(ButtonEnabled(10005));
    EXPECT_FALSE(SendListKey(WXK_ESCAPE)) << "Escape is the container's, controller or not";
    EXPECT_TRUE(SendListKey('A')) << "other keys go on to the list";
    for (int id : {10004, 10005})
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_container->FindWindow(id));
        // Sent straight to the container, since the disabled buttons would not produce a click.
        // The container has to take the event even with no controller to pass it to.
        EXPECT_TRUE(m_container->GetEventHandler()->ProcessEvent(click)) << id;
    }
    // Gives anything the clicks might have posted time to run before the state is checked.
    vo::test::PumpFor(20);

    // Still the container as built: no controller, nothing shown, the
    // buttons off, the front page alone.
    EXPECT_EQ(m_container->GetMenuController(), nullptr);
    EXPECT_FALSE(ButtonEnabled(10004));
    EXPECT_FALSE(ButtonEnabled(10005));
    EXPECT_EQ(m_container->GetMenuListCtrl()->GetItemCount(), 0);
    EXPECT_TRUE(m_container->GetTitleCtrl()->IsEmpty());
    ASSERT_EQ(m_container->GetViewPagerCtrl()->GetPageCount(), 1u);
    EXPECT_EQ(m_container->GetViewPagerCtrl()->GetSelection(), 0);
}

TEST_F(ContainerCtrlTest, ButtonsFollowTheControllersAnswers)
{
    CountingController* controller = Wire();
    EXPECT_FALSE(ButtonEnabled(10004)) << "at the home menu";
    EXPECT_TRUE(ButtonEnabled(10005));

    controller->ActivateItem(controller->GetTopMenu()->GetItem(0));
    ASSERT_EQ(controller->GetCurrentMenu()->GetLabel(), "Sub menu");
    EXPECT_TRUE(ButtonEnabled(10004));

    // Raised and lowered in a pair, so the Home button's state can be seen to follow the depth
    // both ways.
    m_manager->ChangeModalDepth(true);
    EXPECT_FALSE(ButtonEnabled(10005)) << "no going home while a modal menu runs";
    m_manager->ChangeModalDepth(false);
    EXPECT_TRUE(ButtonEnabled(10005));
}

TEST_F(ContainerCtrlTest, EscapeAndTheButtonsReachTheController)
{
    CountingController* controller = Wire();
    controller->ActivateItem(controller->GetTopMenu()->GetItem(0));

    // A key other than Escape is passed on and must leave the count at zero.
    EXPECT_TRUE(SendListKey('A'));
    EXPECT_EQ(controller->m_goUps, 0);
    EXPECT_FALSE(SendListKey(WXK_ESCAPE));
    EXPECT_EQ(controller->m_goUps, 1);
    EXPECT_EQ(controller->GetCurrentMenu(), controller->GetTopMenu());

    // At the home menu Escape asks, and nothing changes.
    SendListKey(WXK_ESCAPE);
    EXPECT_EQ(controller->m_goUps, 2);
    EXPECT_EQ(controller->GetCurrentMenu(), controller->GetTopMenu());

    // Escape led back to the home menu, so the submenu is entered again to give the Up button
    // somewhere to go.
    controller->ActivateItem(controller->GetTopMenu()->GetItem(0));
    wxCommandEvent up(wxEVT_BUTTON, 10004);
    up.SetEventObject(m_container->FindWindow(10004));
    // Sent to the button itself, from where a command event climbs to the container as a real
    // click does.
    m_container->FindWindow(10004)->GetEventHandler()->ProcessEvent(up);
    // Two Escapes and one click make three: the key and the button end in the same controller
    // call.
    EXPECT_EQ(controller->m_goUps, 3);
    EXPECT_EQ(controller->GetCurrentMenu(), controller->GetTopMenu());

    controller->ActivateItem(controller->GetTopMenu()->GetItem(0));
    wxCommandEvent home(wxEVT_BUTTON, 10005);
    home.SetEventObject(m_container->FindWindow(10005));
    m_container->FindWindow(10005)->GetEventHandler()->ProcessEvent(home);
    EXPECT_EQ(controller->m_goHomes, 1);
    EXPECT_EQ(controller->GetCurrentMenu(), controller->GetTopMenu());
}

TEST_F(ContainerCtrlTest, ColourChangeLaysTheContainerOutAgain)
{
    m_frame->SetSize(900, 600);
    m_frame->Layout();
    const wxSize before = m_container->GetDescriptionCtrl()->GetSize();
    // Spoils the size on purpose, so that only a new layout can bring back the one noted before.
    m_container->GetDescriptionCtrl()->SetSize(10, 10);
    wxSysColourChangedEvent event;
    event.SetEventObject(m_container);
    m_container->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(m_container->GetDescriptionCtrl()->GetSize(), before);
}

TEST_F(ContainerCtrlTest, DestroyingTheContainerDeletesMenusPendingDeletion)
{
    VoMenu* doomed = new VoMenu("Doomed", "");
    VoMenu::ScheduleForDeletion(doomed);
    ASSERT_TRUE(VoMenu::IsPendingDeletion(doomed));
    // The toolkit deletes a child window here, so m_container must not be used afterwards;
    // TearDown touches only the frame.
    m_container->Destroy();
    vo::test::PumpFor(20);
    // Only the address of the menu is passed; the object itself is not to be read any more.
    EXPECT_FALSE(VoMenu::IsPendingDeletion(doomed));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Modal menus on the controller's world: what the alert and choice menus
// hold, the nested loop driven from inside (as the user's choice would come),
// what comes back after each one ends, nested in any order, and the refusals.
#include "menu/MenuControllerTestSupport.h"
#include "menu/VoModalMenu.h"
#include "menu/VoView.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <memory>

using namespace vo::test;

namespace
{

// Runs the alert and choice menus through their blocking ShowModal, on the controller and view
// manager that ControllerTest provides. Since ShowModal returns only when its loop ends, a test
// queues its step with Inside first. The step then runs within that nested loop and chooses an
// item or goes up, which lets ShowModal return the identifier of the choice. Afterwards the tests
// destroy the modal object, since that and not the end of the loop brings back the previous menu,
// and check the menu, row and modal depth found then. RefusingView accepts activation but blocks
// menu changes, for the case where no loop may start.
class RefusingView : public VoView
{
public:
    bool Activate(VoViewManager*, VoDocument*) override { return true; }
    bool Deactivate(VoViewManager*) override { return true; }
    bool CreateWindow(VoViewManager*) override { return true; }
    bool DestroyWindow(VoViewManager*) override { return true; }
    bool CanLeaveMenu(VoMenu*, VoMenu*) override { return false; }
};

// Keeps menu order, so one comparison checks the number of rows, their identifiers and their
// sequence together.
std::vector<std::string> Ids(const VoMenu* menu)
{
    std::vector<std::string> ids;
    for (size_t i = 0; i < menu->GetItemCount(); ++i)
        ids.push_back(menu->GetItem(i)->GetId().utf8_string());
    return ids;
}

wxArrayString Strings(std::initializer_list<const char*> texts)
{
    wxArrayString out;
    for (const char* t : texts)
        out.Add(wxString::FromUTF8(t));
    return out;
}

// Tests that only inspect the contents of a modal menu skip Start. Those that call ShowModal run
// Start first, so that there is a home menu and a row to come back to.
class ModalMenuTest : public ControllerTest
{
protected:
    // Runs step inside the next nested loop, as soon as it runs.
    static void Inside(std::function<void()> step) { wxTheApp->CallAfter(std::move(step)); }

    // Builds the alert without showing it. The four button texts are passed whatever the flags
    // are; the flags alone decide which answer rows exist beside the main item.
    std::unique_ptr<VoModalAlertMenu> Alert(int flags, const wxString& defaultId = wxS("OK"))
    {
        return std::make_unique<VoModalAlertMenu>(m_controller, nullptr, wxS("Result"), wxS("Alert text."),
                                                  wxS("We found it"), flags, wxS("OK"), wxS("Cancel"),
                                                  wxS("Yes"), wxS("No"), defaultId);
    }
    // The three arrays run in parallel: entry 1 of each gives the row labelled Second, with
    // identifier TWO and description "The second.". With an empty currentId the selection is the
    // first row.
    std::unique_ptr<VoModalChoiceMenu> Choice(const wxString& currentId = wxEmptyString)
    {
        return std::make_unique<VoModalChoiceMenu>(
            m_controller, nullptr, wxS("Choice"), wxS("Please choose."),
            Strings({"First", "Second", "Third"}), Strings({"ONE", "TWO", "THREE"}),
            Strings({"The first.", "The second.", "The third."}), currentId);
    }
    // Activates the item of the current menu with this identifier, as Enter
    // on its row does.
    bool Choose(const char* id)
    {
        VoMenu* menu = m_controller->GetCurrentMenu();
        VoMenuItem* item = menu ? menu->FindItem(wxString::FromUTF8(id)) : nullptr;
        EXPECT_NE(item, nullptr) << id;
        // The comma drops the result of ActivateItem, so true means only that the item was found
        // and activated. The && keeps a missing identifier from being dereferenced after the
        // expectation above has reported it.
        return item && (m_controller->ActivateItem(item), true);
    }
    int Depth() { return m_viewManager.GetModalDepth(); }
};

TEST_F(ModalMenuTest, AlertHoldsTheMainItemAndTheAnswersTheFlagsAsk)
{
    // The rows come in a fixed order whatever the flags: main item, YES, NO, OK, CANCEL. With all
    // flags and default NO the selection is therefore 2. A default that has no row, such as
    // MISSING, or OK when flags are 0, falls back to row 0.
    const struct
    {
        int flags;
        const char* defaultId;
        std::vector<std::string> ids;
        int selection;
    } cases[] = {
        {0, "OK", {"MAINITEM"}, 0},
        {VoALERT_OK | VoALERT_CANCEL, "CANCEL", {"MAINITEM", "OK", "CANCEL"}, 2},
        {VoALERT_YES_NO | VoALERT_OK | VoALERT_CANCEL, "NO", {"MAINITEM", "YES", "NO", "OK", "CANCEL"}, 2},
        {VoALERT_YES_NO, "MISSING", {"MAINITEM", "YES", "NO"}, 0},
    };
    for (const auto& c : cases)
    {
        auto alert = Alert(c.flags, c.defaultId);
        VoMenu* menu = alert->GetMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Ids(menu), c.ids) << c.flags;
        EXPECT_EQ(menu->GetSelection(), c.selection) << c.flags;
        for (size_t i = 0; i < menu->GetItemCount(); ++i)
        {
            EXPECT_EQ(menu->GetItem(i)->GetStyle(), VoMENUITEM_BOLD);
            EXPECT_TRUE(menu->GetItem(i)->GetActivator()->IsKindOf(wxCLASSINFO(VoAlertMenuActivator)));
        }
    }
    auto alert = Alert(VoALERT_YES_NO | VoALERT_OK | VoALERT_CANCEL);
    VoMenu* menu = alert->GetMenu();
    EXPECT_EQ(menu->GetLabel(), "Result");
    // The main item carries the alert text as its description. Yes and No repeat their label
    // there, while OK and Cancel have a sentence of their own.
    const char* const labels[] = {"We found it", "Yes", "No", "OK", "Cancel"};
    const char* const descriptions[] = {"Alert text.", "Yes", "No", "Confirm this operation.",
                                        "Cancel this operation."};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(menu->GetItem(i)->GetLabel(), labels[i]);
        EXPECT_EQ(menu->GetItem(i)->GetDescription(), descriptions[i]);
    }
}

TEST_F(ModalMenuTest, ChoiceMenuListsTheValuesThenCancel)
{
    auto choice = Choice(wxS("THREE"));
    VoMenu* menu = choice->GetMenu();
    EXPECT_EQ(Ids(menu), (std::vector<std::string>{"ONE", "TWO", "THREE", "CANCEL"}));
    EXPECT_EQ(menu->GetSelection(), 2);
    EXPECT_EQ(menu->GetItem(1)->GetDescription(), "The second.");
    EXPECT_EQ(menu->GetItem(0)->GetStyle(), 0);
    EXPECT_EQ(menu->GetItem(3)->GetLabel(), "Cancel");
    EXPECT_EQ(menu->GetItem(3)->GetDescription(), "Cancel this choice.");
    EXPECT_EQ(menu->GetItem(3)->GetStyle(), VoMENUITEM_BOLD);
    EXPECT_TRUE(menu->GetItem(0)->GetActivator()->IsKindOf(wxCLASSINFO(VoChoiceMenuActivator)));
    // The unnamed modal menu lives until the end of the full expression, so the pointer from
    // GetMenu is still valid when GetSelection is called.
    EXPECT_EQ(Choice(wxS("none of them"))->GetMenu()->GetSelection(), 0);
}

TEST_F(ModalMenuTest, ShowModalWaitsForTheChoiceAndThenTheOldMenuComesBack)
{
    Start();
    // Moves off the first row, so that finding row 3 selected again later shows a real restore and
    // not a reset.
    m_window.m_list->SelectMenuItem(m_delta);
    auto choice = Choice();
    VoMenu* menu = choice->GetMenu();
    bool checked = false;
    Inside(
        [&]
        {
            // While up: shown, counted, no going home, no second run.
            EXPECT_EQ(m_controller->GetCurrentMenu(), menu);
            EXPECT_TRUE(menu->IsModal());
            EXPECT_TRUE(choice->IsRunning());
            EXPECT_EQ(Depth(), 1);
            EXPECT_EQ(m_window.m_title->GetValue(), "Choice");
            EXPECT_FALSE(m_controller->CanGoHome());
            EXPECT_FALSE(m_controller->GoHome());
            // A second ShowModal on a running menu must return an empty result at once. Starting
            // another loop here would leave this step stuck before its Choose.
            EXPECT_EQ(choice->ShowModal(), "");
            EXPECT_EQ(Spoken().back(), "\nMenu Choice;\n There are 4 items: \n Item 1, First (selected).\n"
                                       " Item 2, Second.\n Item 3, Third.\n Item 4, Cancel.\n");
            // Set just before the choice and tested after the loop, to prove that the expectations
            // in this step were really run.
            checked = true;
            Choose("TWO");
        });
    EXPECT_EQ(choice->ShowModal(), "TWO");
    EXPECT_TRUE(checked);
    EXPECT_FALSE(choice->IsRunning());
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(m_controller->GetCurrentMenu(), menu) << "shown until destroyed";

    // The recorded speech is compared as a whole below, so what was said while the modal menu was
    // up has to be dropped first.
    Forget();
    choice.reset();
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    // The selection counts from 0 and the spoken text from 1: row 3 here is "The selection is 4,
    // Delta" below.
    EXPECT_EQ(m_home->GetSelection(), 3);
    EXPECT_EQ(m_controller->GetSelectedItem(), m_delta);
    ASSERT_FALSE(m_controller->m_sent.empty());
    EXPECT_EQ(m_controller->m_sent.back().name, "REFRESHMENU");
    EXPECT_EQ(m_controller->m_sent.back().hint, VoNAVIGATION_BACK);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"\nBack to menu Main;\n The selection is 4, Delta.\n"}));
    EXPECT_EQ(m_delta->GetSubMenu(), nullptr) << "the modal menu left its item";
}

TEST_F(ModalMenuTest, GoingUpAtTheTopCancelsOnlyWhereThereIsACancelItem)
{
    Start();
    auto choice = Choice();
    // Going up ends the loop with CANCEL, the same result as activating the cancel row.
    Inside([&] { m_controller->GoUp(); });
    EXPECT_EQ(choice->ShowModal(), "CANCEL");
    choice.reset();

    // Without a cancel item going up is refused and the alert waits.
    auto alert = Alert(VoALERT_YES_NO);
    Inside(
        [&]
        {
            // The flags ask for Yes and No only, so there is no cancel row to stand for going up.
            EXPECT_FALSE(m_controller->GoUp());
            // Queued as a separate step so that the loop turns once more after the refusal. An end
            // that had been requested by GoUp would then already show in IsRunning.
            wxTheApp->CallAfter(
                [&]
                {
                    EXPECT_TRUE(alert->IsRunning());
                    Choose("NO");
                });
        });
    EXPECT_EQ(alert->ShowModal(), "NO");
    alert.reset();
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(Depth(), 0);
}

// A choice inside a modal menu: every order of choosing and cancelling in
// the two gives back the menu, the row and the depth each one found.
TEST_F(ModalMenuTest, NestedModalMenusRestoreTheirMenusRowsAndDepthInAnyOrder)
{
    // Each pair gives the result expected from the inner choice and then from the outer alert;
    // CANCEL is reached by going up, the others by activating the row.
    const struct
    {
        const char* inner;
        const char* outer;
    } orders[] = {{"TWO", "OK"}, {"CANCEL", "OK"}, {"THREE", "CANCEL"}, {"CANCEL", "CANCEL"}};
    for (const auto& order : orders)
    {
        Start();
        m_window.m_list->SelectMenuItem(m_epsilon);
        auto outer = Alert(VoALERT_OK | VoALERT_CANCEL, wxS("CANCEL"));
        VoMenu* outerMenu = outer->GetMenu();
        wxString innerResult;
        Inside(
            [&]
            {
                // The alert opened on CANCEL, row 2. Moving to OK, row 1, shows that the row
                // restored later is the one in use when the inner menu opened and not the default.
                m_window.m_list->SelectMenuItem(outerMenu->GetItem(1));
                auto inner = Choice(wxS("TWO"));
                // Has to be queued before the inner ShowModal, which blocks; it then runs in the
                // inner loop, where the depth is 2.
                wxTheApp->CallAfter(
                    [&]
                    {
                        EXPECT_EQ(Depth(), 2);
                        if (std::string(order.inner) == "CANCEL")
                            m_controller->GoUp();
                        else
                            Choose(order.inner);
                    });
                innerResult = inner->ShowModal();
                // The depth drops as soon as the inner loop ends. Destroying the inner menu then
                // restores the outer menu and its row but must not lower the depth a second time.
                EXPECT_EQ(Depth(), 1);
                inner.reset();
                EXPECT_EQ(m_controller->GetCurrentMenu(), outerMenu);
                EXPECT_EQ(outerMenu->GetSelection(), 1);
                EXPECT_EQ(Depth(), 1);
                if (std::string(order.outer) == "CANCEL")
                    m_controller->GoUp();
                else
                    Choose(order.outer);
            });
        EXPECT_EQ(outer->ShowModal(), order.outer);
        EXPECT_EQ(innerResult, order.inner);
        outer.reset();
        EXPECT_EQ(m_controller->GetCurrentMenu(), m_home) << order.inner << " " << order.outer;
        EXPECT_EQ(m_home->GetSelection(), 4);
        EXPECT_EQ(m_controller->GetSelectedItem(), m_epsilon);
        EXPECT_EQ(Depth(), 0);
    }
}

TEST_F(ModalMenuTest, ARefusedMenuChangeShowsNothingAndLeavesTheDepth)
{
    Start();
    RefusingView view;
    ASSERT_TRUE(m_viewManager.ActivateView(&view, nullptr));
    {
        // The inner scope destroys the alert while the view still refuses, so its cleanup is
        // tested under the refusal as well.
        auto alert = Alert(0);
        VoMenu* menu = alert->GetMenu();
        // No step is queued here, so a loop entered by mistake would have nothing to end it.
        EXPECT_EQ(alert->ShowModal(), "") << "no loop with nothing to choose";
        EXPECT_EQ(Depth(), 0);
        EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
        EXPECT_FALSE(VoMenu::IsPendingDeletion(menu)) << "the modal menu deletes its own menu";
        EXPECT_EQ(alert->GetPreviousMenu(), nullptr);
    }
    // The view is a local object, so the manager has to let go of it before the test returns.
    m_viewManager.DeactivateView(&view);
    VoMenu::DeletePendingMenus();
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
}

TEST_F(ModalMenuTest, AChoiceMadeWhileALoopRunsInsideEndsTheMenuOnceThatLoopEnds)
{
    Start();
    auto choice = Choice();
    bool stillRunning = false;
    Inside(
        [&]
        {
            // Plays the part of a dialog's own loop on top of the menu's loop. ShowModal can
            // return only after this one has been left.
            wxGUIEventLoop dialogLoop;
            wxTheApp->CallAfter(
                [&]
                {
                    Choose("THREE");
                    // Gives the event queue time after the choice, so that IsRunning is sampled
                    // well after the request to end and not merely in the same call.
                    PumpFor(120);
                    stillRunning = choice->IsRunning();
                    dialogLoop.Exit(0);
                });
            dialogLoop.Run();
        });
    EXPECT_EQ(choice->ShowModal(), "THREE");
    EXPECT_TRUE(stillRunning) << "the inner loop kept running until it ended";
}

TEST_F(ModalMenuTest, DestroyingTheOuterModalMenuFirstLeavesNothingDangling)
{
    Start();
    // A row without a submenu: the outer menu hangs below it, the inner one
    // below the outer one's row.
    m_window.m_list->SelectMenuItem(m_delta);
    auto outer = Choice();
    // Created outside the step so that it outlives the outer menu. With flags 0 its single row is
    // MAINITEM, which the step chooses.
    auto inner =
        std::make_unique<VoModalAlertMenu>(m_controller, nullptr, wxS("Inner"), wxS(""), wxS("Main"), 0,
                                           wxS("OK"), wxS("Cancel"), wxS("Yes"), wxS("No"), wxS("OK"));
    Inside(
        [&]
        {
            wxTheApp->CallAfter([&] { Choose("MAINITEM"); });
            EXPECT_EQ(inner->ShowModal(), "MAINITEM");
            // The inner menu is still shown: the outer one ends by itself.
            outer->EndModal(wxS("ONE"));
        });
    EXPECT_EQ(outer->ShowModal(), "ONE");
    // Destroys the outer menu while the inner one still hangs below one of its rows, the reverse
    // of the usual order.
    outer.reset();
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(inner->GetMenu(), nullptr) << "went with the item it hung below";
    // Its menu is already gone, so this destructor must neither delete it again nor change the
    // current menu.
    inner.reset();
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(Depth(), 0);
}

} // namespace

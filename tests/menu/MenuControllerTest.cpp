// SPDX-License-Identifier: GPL-3.0-or-later
// The menu controller walking a small tree: which menu is current, what the
// list and title show, and the speech events it sends with their flags,
// hints, menus, items and verbosity, down to the sentences the engine gets.
#include "menu/MenuControllerTestSupport.h"
#include "menu/VoSummaryView.h"
#include "menu/VoView.h"

#include <wx/textctrl.h>

using namespace vo::test;

namespace
{

// A view that can refuse menu changes.
class GateView : public VoView
{
public:
    bool Activate(VoViewManager*, VoDocument*) override { return true; }
    bool Deactivate(VoViewManager*) override { return true; }
    bool CreateWindow(VoViewManager*) override { return true; }
    bool DestroyWindow(VoViewManager*) override { return true; }
    bool CanLeaveMenu(VoMenu* from, VoMenu* to) override
    {
        m_asked.push_back({from, to});
        return m_allow;
    }
    bool m_allow = true;
    std::vector<std::pair<VoMenu*, VoMenu*>> m_asked;
};

const SentEvent* FindSent(const RecordingController& c, const std::string& name)
{
    for (const SentEvent& e : c.m_sent)
        if (e.name == name)
            return &e;
    return nullptr;
}

} // namespace

TEST_F(ControllerTest, SetMenuShowsHomeWithTitleRowsAndOneAnnouncement)
{
    ASSERT_TRUE(m_viewManager.ShowInitialMenu(m_home));

    EXPECT_EQ(m_controller->GetTopMenu(), m_home);
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(m_window.m_title->GetValue(), wxT("Main"));
    EXPECT_EQ(m_window.m_list->GetMenu(), m_home);
    ASSERT_EQ(m_window.m_list->GetItemCount(), 5);
    EXPECT_EQ(m_window.m_list->GetItemText(3), wxT("Delta"));
    EXPECT_EQ(m_controller->GetSelectedItem(), m_alpha);

    // Selecting the first row while showing speaks nothing by itself: the
    // announcement that follows purges it.
    EXPECT_EQ(m_controller->Names(), (std::vector<std::string>{"SELECTIONCHANGED", "REFRESHMENU"}));
    const SentEvent& refresh = m_controller->m_sent.back();
    EXPECT_EQ(refresh.flags, VoSPEECH_PURGE);
    EXPECT_EQ(refresh.hint, 0);
    EXPECT_EQ(refresh.menu, m_home);
    EXPECT_EQ(refresh.item, m_alpha);
    EXPECT_EQ(refresh.verbosity, -1);
    EXPECT_EQ(m_viewManager.GetSpeech().GetQueueLength(VoCHANNEL_MAIN), 1u);
    EXPECT_EQ(Spoken(),
              (std::vector<std::string>{"\nMenu Main;\n There are 5 items: \n Item 1, Alpha (selected).\n"
                                        " Item 2, Beta (disabled).\n Item 3, Gamma.\n Item 4, Delta.\n"
                                        " Item 5, Epsilon.\n"}));
}

// Setting the home menu that is already held must not delete it; a new
// one replaces and deletes the old tree.
TEST_F(ControllerTest, SetMenuKeepsTheHeldHomeAndDeletesAReplacedOne)
{
    Start();
    EXPECT_TRUE(m_controller->SetMenu(m_home));
    EXPECT_TRUE(census().IsLive("menu", m_home));
    m_controller->SetTopMenu(m_home);
    EXPECT_TRUE(census().IsLive("menu", m_home));
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);

    VoMenu* other = new CountedMenu(wxT("Other"));
    AddItem(other, wxT("Only"), wxEmptyString);
    EXPECT_TRUE(m_controller->SetMenu(other));
    EXPECT_EQ(census().Live("menu"), 1u);
    EXPECT_TRUE(census().IsLive("menu", other));
    EXPECT_EQ(m_controller->GetCurrentMenu(), other);
    EXPECT_EQ(m_window.m_list->GetMenu(), other);
    EXPECT_EQ(m_window.m_title->GetValue(), wxT("Other"));
}

// Replacing the home menu while a menu of the old tree is shown leaves the
// list empty and nothing current until the new home is shown.
TEST_F(ControllerTest, SetTopMenuFromInsideTheOldTreeForgetsTheCurrentMenu)
{
    Start();
    ASSERT_TRUE(m_controller->ActivateItem(m_alpha));
    m_controller->SetTopMenu(new CountedMenu(wxT("New")));
    EXPECT_EQ(m_controller->GetCurrentMenu(), nullptr);
    EXPECT_EQ(m_window.m_list->GetMenu(), nullptr);
    EXPECT_EQ(m_window.m_list->GetItemCount(), 0);
    EXPECT_EQ(census().Live("menu"), 1u);
    // The queue held events about the deleted tree; flushing must not use them.
    EXPECT_TRUE(Spoken().empty());
}

TEST_F(ControllerTest, ActivatingAnItemWithASubmenuEntersIt)
{
    Start();
    m_home->SetSelection(0);
    ASSERT_TRUE(m_controller->ActivateItem(m_alpha));

    EXPECT_EQ(m_controller->GetCurrentMenu(), m_sub);
    EXPECT_EQ(m_window.m_title->GetValue(), wxT("Sub"));
    EXPECT_EQ(m_window.m_list->GetMenu(), m_sub);
    EXPECT_EQ(m_controller->Names(),
              (std::vector<std::string>{"ACTIVATEITEM", "SELECTIONCHANGED", "REFRESHMENU"}));
    const SentEvent& activate = m_controller->m_sent[0];
    EXPECT_EQ(activate.flags, VoSPEECH_PURGE);
    EXPECT_EQ(activate.hint, 0);
    EXPECT_EQ(activate.menu, m_home);
    EXPECT_EQ(activate.item, m_alpha);
    const SentEvent& refresh = m_controller->m_sent[2];
    EXPECT_EQ(refresh.hint, 0);
    EXPECT_EQ(refresh.menu, m_sub);
    EXPECT_EQ(refresh.item, m_one);
    // Each purges the one before: only the new menu is spoken.
    EXPECT_EQ(Spoken(),
              (std::vector<std::string>{"\nMenu Sub;\n There are 3 items: \n Item 1, One (selected).\n"
                                        " Item 2, Two.\n Item 3, Go Up.\n"}));
}

TEST_F(ControllerTest, DisabledItemIsRefusedSilently)
{
    Start();
    EXPECT_FALSE(m_controller->ActivateItem(m_beta));
    EXPECT_FALSE(m_controller->ActivateItem(nullptr));
    EXPECT_TRUE(m_controller->m_sent.empty());
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_TRUE(Spoken().empty());
}

// An activator decides alone: its submenu is opened only when it returns it.
TEST_F(ControllerTest, ActivatorReturningNothingKeepsTheMenuDespiteASubmenu)
{
    Start();
    VoMenu* unused = new CountedMenu(wxT("Unused"));
    m_gamma->SetSubMenu(unused);
    EXPECT_FALSE(m_controller->ActivateItem(m_gamma));
    EXPECT_EQ(m_gammaActivator->m_activations, 1);
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(m_controller->Names(), (std::vector<std::string>{"ACTIVATEITEM"}));
    // The activation is spoken about the current item, which Gamma is not.
    m_home->SetSelection(2);
    Forget();
    m_controller->ActivateItem(m_gamma);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"\nActivating 3, Gamma.\n"}));

    m_gammaActivator->m_action = [](VoMenuController*, VoMenuItem* item) { return item->GetSubMenu(); };
    EXPECT_TRUE(m_controller->ActivateItem(m_gamma));
    EXPECT_EQ(m_controller->GetCurrentMenu(), unused);
}

TEST_F(ControllerTest, GoingUpShowsTheParentOnTheEnteredRow)
{
    Start();
    m_window.m_list->SelectMenuItem(m_alpha);
    ASSERT_TRUE(m_controller->ActivateItem(m_alpha));
    m_window.m_list->SelectMenuItem(m_one);
    ASSERT_TRUE(m_controller->ActivateItem(m_one));
    ASSERT_EQ(m_controller->GetCurrentMenu(), m_deep);
    // The up item's owner activator hears about the return.
    CallActivator* oneActivator =
        new CallActivator([](VoMenuController*, VoMenuItem* i) { return i->GetSubMenu(); });
    m_alpha->SetActivator(oneActivator);
    m_sub->SetSelection(1);
    m_window.m_list->SelectMenuItem(m_deep->GetItem(1));
    Forget();

    // Through the "Go Up" item (whose activator itself returns no menu).
    m_controller->ActivateItem(m_deep->GetItem(1));
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_sub);
    EXPECT_EQ(m_controller->GetSelectedItem(), m_two);
    EXPECT_EQ(oneActivator->m_wentUpTo, (std::vector<VoMenuItem*>{m_alpha}));
    const SentEvent& refresh = m_controller->m_sent.back();
    EXPECT_EQ(refresh.name, "REFRESHMENU");
    EXPECT_EQ(refresh.hint, VoNAVIGATION_UP);
    EXPECT_EQ(refresh.item, m_two);
    EXPECT_EQ(Spoken().back(), "\nUp to menu Sub;\n The selection is 2, Two.\n");

    // Directly, to the home menu, which has no owner to tell.
    Forget();
    ASSERT_TRUE(m_controller->GoUp());
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(m_controller->GetSelectedItem(), m_alpha);
    EXPECT_EQ(oneActivator->m_wentUpTo.size(), 1u);
    EXPECT_EQ(Spoken().back(), "\nUp to menu Main;\n The selection is 1, Alpha.\n");
}

TEST_F(ControllerTest, GoingUpAtHomeDoesNothing)
{
    Start();
    EXPECT_FALSE(m_controller->CanGoUp());
    EXPECT_FALSE(m_controller->GoUp());
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_TRUE(m_controller->m_sent.empty());
}

TEST_F(ControllerTest, GoingUpInAModalMenuActivatesItsCancelItem)
{
    Start();
    VoMenu modal(wxT("Question"));
    CallActivator* cancel = new CallActivator(nullptr);
    modal.AddItem(new VoMenuItem(wxT("Yes"), wxEmptyString, wxT("YES")));
    modal.AddItem(new VoMenuItem(wxT("Cancel"), wxEmptyString, wxT("CANCEL"), cancel));
    modal.SetModal(true);
    ASSERT_TRUE(m_controller->ShowMenu(&modal, nullptr, nullptr, 0));
    // Linked below the selected row (Alpha has a submenu, so not linked);
    // going up is the cancel item's job either way.
    EXPECT_FALSE(m_controller->CanGoUp());
    m_controller->GoUp();
    EXPECT_EQ(cancel->m_activations, 1);
    EXPECT_EQ(m_controller->GetCurrentMenu(), &modal);

    // Without a cancel item nothing happens.
    modal.RemoveItem(modal.GetItem(1));
    delete cancel->GetMenuItem();
    EXPECT_FALSE(m_controller->GoUp());
    EXPECT_EQ(m_controller->GetCurrentMenu(), &modal);
    m_controller->ShowMenu(m_home, nullptr, nullptr, VoNAVIGATION_BACK);
    VoMenu::DeletePendingMenus();
}

TEST_F(ControllerTest, GoingHomeFromThreeLevelsDownShowsTheSummaryAgain)
{
    VoMenu* third = new CountedMenu(wxT("Third"));
    AddItem(third, wxT("Bottom"), wxEmptyString);
    m_leaf->SetSubMenu(third);
    Start();
    m_controller->ActivateItem(m_alpha);
    m_controller->ActivateItem(m_one);
    m_controller->ActivateItem(m_leaf);
    ASSERT_EQ(m_controller->GetCurrentMenu(), third);
    EXPECT_EQ(m_viewManager.GetCurrentView(), nullptr);
    Forget();

    ASSERT_TRUE(m_controller->CanGoHome());
    ASSERT_TRUE(m_controller->GoHome());
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    const SentEvent& refresh = m_controller->m_sent.back();
    EXPECT_EQ(refresh.name, "REFRESHMENU");
    EXPECT_EQ(refresh.hint, VoNAVIGATION_HOME);
    EXPECT_EQ(refresh.menu, m_home);
    EXPECT_TRUE(wxDynamicCast(m_viewManager.GetCurrentView(), VoSummaryView));
    // Home is announced like any other arrival.
    EXPECT_EQ(Spoken().back().substr(0, 12), "\nMenu Main;\n");
}

TEST_F(ControllerTest, NoGoingHomeWhileAModalMenuIsOpen)
{
    Start();
    m_controller->ActivateItem(m_alpha);
    Forget();
    ASSERT_TRUE(m_controller->EnterModal());
    EXPECT_EQ(m_viewManager.GetModalDepth(), 1);
    EXPECT_FALSE(m_controller->CanGoHome());
    EXPECT_FALSE(m_controller->GoHome());
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_sub);
    EXPECT_TRUE(m_controller->m_sent.empty());
    ASSERT_TRUE(m_controller->LeaveModal());
    EXPECT_EQ(m_viewManager.GetModalDepth(), 0);
    EXPECT_TRUE(m_controller->GoHome());
}

TEST_F(ControllerTest, SelectingShowsTheDescriptionAndSpeaksTheItem)
{
    Start();
    // Moving the list's row is what calls SelectItem.
    m_window.m_list->SelectMenuItem(m_delta);
    EXPECT_EQ(m_home->GetSelection(), 3);
    EXPECT_EQ(m_window.m_description->GetValue(), wxT("Bold."));
    ASSERT_EQ(m_controller->Names(), (std::vector<std::string>{"SELECTIONCHANGED"}));
    EXPECT_EQ(m_controller->m_sent[0].flags, VoSPEECH_PURGE);
    EXPECT_EQ(m_controller->m_sent[0].item, m_delta);
    EXPECT_EQ(m_controller->m_sent[0].menu, m_home);

    // An item with an activator gets OnSelect, whose default shows the
    // description as well; every activator of the menu gets UpdateItem.
    const int updates = m_gammaActivator->m_updates;
    m_window.m_list->SelectMenuItem(m_gamma);
    EXPECT_EQ(m_gammaActivator->m_selects, 1);
    EXPECT_EQ(m_gammaActivator->m_updates, updates + 1);
    EXPECT_EQ(m_window.m_description->GetValue(), wxT("Does something."));
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"\nSelecting 3, Gamma.\n"}));
}

TEST_F(ControllerTest, QuickSelectionChangesLeaveOnlyTheLastPending)
{
    Start();
    for (VoMenuItem* item : {m_beta, m_gamma, m_delta, m_epsilon})
        m_window.m_list->SelectMenuItem(item);
    EXPECT_EQ(m_controller->m_sent.size(), 4u);
    EXPECT_EQ(m_viewManager.GetSpeech().GetQueueLength(VoCHANNEL_MAIN), 1u);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"\nSelecting 5, Epsilon.\n"}));
}

TEST_F(ControllerTest, DescribeItemAndContextCarryTheirVerbosity)
{
    Start();
    m_window.m_list->SelectMenuItem(m_gamma);
    Forget();

    struct Case
    {
        std::function<bool()> call;
        std::string name;
        VoMenu* menu;
        VoMenuItem* item;
        int verbosity;
        std::string spoken;
    };
    const std::vector<Case> cases = {
        {[&] { return m_controller->DescribeItem(m_two, 5); }, "DESCRIBEITEM", m_sub, m_two, 5,
         "\nItem 2, Two.\n Second.\n"},
        {[&] { return m_controller->DescribeCurrentItem(3); }, "DESCRIBEITEM", m_home, m_gamma, 3,
         "\nItem 3, Gamma.\n"},
        {[&] { return m_controller->DescribeContext(2); }, "DESCRIBECONTEXT", m_home, m_gamma, 2,
         "\nMenu Main;\n The selection is 3, Gamma.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Forget();
        const int updatesBefore = m_gammaActivator->m_updates;
        EXPECT_TRUE(c.call());
        EXPECT_EQ(m_gammaActivator->m_updates, updatesBefore + 1) << "labels are brought up to date first";
        ASSERT_EQ(m_controller->m_sent.size(), 1u);
        const SentEvent& e = m_controller->m_sent[0];
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.flags, VoSPEECH_PURGE);
        EXPECT_EQ(e.hint, 0);
        EXPECT_EQ(e.menu, c.menu);
        EXPECT_EQ(e.item, c.item);
        EXPECT_EQ(e.verbosity, c.verbosity);
        EXPECT_EQ(Spoken(), (std::vector<std::string>{c.spoken}));
    }

    // No current item: nothing to describe.
    m_home->SetSelection(-1);
    Forget();
    EXPECT_FALSE(m_controller->DescribeCurrentItem(3));
    EXPECT_TRUE(m_controller->m_sent.empty());
}

// A dynamic item builds a new submenu each time; the old one goes at idle.
TEST_F(ControllerTest, DynamicItemKeepsOneSubmenuAndDiscardsThePrevious)
{
    int built = 0;
    m_gamma->SetDynamic(true);
    m_gammaActivator->m_action = [&built, this](VoMenuController*, VoMenuItem*)
    {
        VoMenu* menu = new CountedMenu(wxString::Format(wxT("Built %d"), ++built));
        AddItem(menu, wxT("Inside"), wxEmptyString);
        menu->AddItem(new VoGoUpMenuItem);
        return menu;
    };
    Start();
    m_window.m_list->SelectMenuItem(m_gamma);
    ASSERT_TRUE(m_controller->ActivateItem(m_gamma));
    VoMenu* first = m_controller->GetCurrentMenu();
    EXPECT_EQ(m_gamma->GetSubMenu(), first);
    EXPECT_EQ(first->GetParentItem(), m_gamma);
    ASSERT_TRUE(m_controller->GoUp());
    EXPECT_EQ(m_controller->GetSelectedItem(), m_gamma);

    ASSERT_TRUE(m_controller->ActivateItem(m_gamma));
    VoMenu* second = m_controller->GetCurrentMenu();
    EXPECT_NE(second, first);
    EXPECT_EQ(m_gamma->GetSubMenu(), second);
    EXPECT_TRUE(VoMenu::IsPendingDeletion(first));
    EXPECT_TRUE(m_log.m_errors.empty());
    const size_t live = census().Live("menu");
    m_controller->OnIdle();
    EXPECT_EQ(census().Live("menu"), live - 1);
    EXPECT_FALSE(census().IsLive("menu", first));
}

// A static item whose activator returns a new menu each time: the error is
// logged once per activation, the menu is shown, going up leads back to
// where it was opened and leaving it deletes it at idle time.
TEST_F(ControllerTest, FreshMenuOfAStaticItemIsLoggedShownAndDiscardedOnLeaving)
{
    VoMenu* fresh = nullptr;
    VoMenu* inner = nullptr;
    m_gammaActivator->m_action = [&](VoMenuController*, VoMenuItem*)
    {
        fresh = new CountedMenu(wxT("Fresh"));
        VoMenuItem* deeper = AddItem(fresh, wxT("Deeper"), wxEmptyString);
        inner = new CountedMenu(wxT("Inner"));
        AddItem(inner, wxT("Core"), wxEmptyString);
        deeper->SetSubMenu(inner);
        fresh->AddItem(new VoGoUpMenuItem);
        return fresh;
    };
    VoMenu* own = new CountedMenu(wxT("Own"));
    m_gamma->SetSubMenu(own);
    Start();
    m_window.m_list->SelectMenuItem(m_gamma);

    ASSERT_TRUE(m_controller->ActivateItem(m_gamma));
    ASSERT_EQ(m_log.m_errors.size(), 1u);
    EXPECT_EQ(
        m_log.m_errors[0],
        wxT("Sorry, this menu could not be linked to the current item and there will be a memory leak.\n"
            "Probably your Activator object created a new menu for a second time without marking the "
            "menu item dynamic.\nIf your menu item is static, try returning item->GetSubMenu() from "
            "Activate() if non-NULL."));
    EXPECT_EQ(m_controller->GetCurrentMenu(), fresh);
    EXPECT_EQ(m_gamma->GetSubMenu(), own) << "the item keeps its own submenu";
    EXPECT_EQ(fresh->GetParentItem(), nullptr);
    EXPECT_TRUE(m_controller->IsUnlinkedMenu(fresh));
    ASSERT_TRUE(m_controller->CanGoUp()) << "the user must not be stranded";

    // Going deeper inside it keeps it.
    ASSERT_TRUE(m_controller->ActivateItem(fresh->GetItem(0)));
    EXPECT_EQ(m_controller->GetCurrentMenu(), inner);
    EXPECT_FALSE(VoMenu::IsPendingDeletion(fresh));
    ASSERT_TRUE(m_controller->GoUp());
    EXPECT_EQ(m_controller->GetCurrentMenu(), fresh);

    // Up through its "Go Up" item: back to the home menu on Gamma's row.
    m_controller->ActivateItem(fresh->GetItem(1));
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(m_controller->GetSelectedItem(), m_gamma);
    EXPECT_TRUE(VoMenu::IsPendingDeletion(fresh));
    EXPECT_FALSE(m_controller->IsUnlinkedMenu(fresh));
    VoMenu* firstFresh = fresh;
    m_controller->OnIdle();
    EXPECT_FALSE(census().IsLive("menu", firstFresh));
    EXPECT_TRUE(census().IsLive("menu", own));

    // A second activation logs again; going home discards it as well.
    ASSERT_TRUE(m_controller->ActivateItem(m_gamma));
    EXPECT_EQ(m_log.m_errors.size(), 2u);
    ASSERT_TRUE(m_controller->GoHome());
    EXPECT_TRUE(VoMenu::IsPendingDeletion(fresh));
    m_controller->OnIdle();
    EXPECT_EQ(census().Live("menu"), 4u); // home, sub, deep, own

    // One still shown when the controller goes is deleted with it.
    ASSERT_TRUE(m_controller->ActivateItem(m_gamma));
    m_viewManager.SetMenuController(nullptr);
    EXPECT_EQ(census().Live("menu"), 0u);
    EXPECT_EQ(m_window.m_list->GetItemCount(), 0);
    EXPECT_EQ(m_window.m_list->GetMenuController(), nullptr);
}

TEST_F(ControllerTest, RefusedChangeKeepsTheMenuAndDiscardsOnlyAFreshOne)
{
    GateView view;
    Start();
    ASSERT_TRUE(m_viewManager.ActivateView(&view, nullptr));
    view.m_allow = false;

    // A submenu of the tree stays where it is.
    EXPECT_FALSE(m_controller->ActivateItem(m_alpha));
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    ASSERT_EQ(view.m_asked.size(), 1u);
    EXPECT_EQ(view.m_asked[0], std::make_pair(m_home, m_sub));
    EXPECT_FALSE(VoMenu::IsPendingDeletion(m_sub));

    // A fresh menu from an activator is discarded.
    VoMenu* fresh = new CountedMenu(wxT("Fresh"));
    m_gammaActivator->m_action = [fresh](VoMenuController*, VoMenuItem*) { return fresh; };
    EXPECT_FALSE(m_controller->ActivateItem(m_gamma));
    EXPECT_TRUE(VoMenu::IsPendingDeletion(fresh));
    EXPECT_EQ(m_gamma->GetSubMenu(), nullptr);

    // A modal menu's own menu belongs to the modal menu: never scheduled.
    VoMenu modal(wxT("Modal"));
    modal.SetModal(true);
    EXPECT_FALSE(m_controller->ShowMenu(&modal, nullptr, nullptr, 0));
    EXPECT_FALSE(VoMenu::IsPendingDeletion(&modal));
    // Nor the current menu when it is asked to show itself again.
    EXPECT_FALSE(m_controller->ShowMenu(m_home, nullptr, nullptr, 0));
    EXPECT_FALSE(VoMenu::IsPendingDeletion(m_home));
    m_controller->OnIdle();
    EXPECT_FALSE(census().IsLive("menu", fresh));

    view.m_allow = true;
    EXPECT_TRUE(m_controller->ActivateItem(m_alpha));
    m_viewManager.DeactivateView(&view);
}

TEST_F(ControllerTest, IdleUpdatesLabelsSpeaksAndDeletesPendingMenus)
{
    wxString value = wxT("first");
    ValueItem* valueItem = new ValueItem;
    valueItem->SetLabel(wxT("Value"));
    valueItem->SetActivator(new ValueActivator(wxT("Value: %VALUE%"), wxT("Now %VALUE%")));
    valueItem->SetValidator(new StringValidator(&value));
    m_home->AddItem(valueItem);
    Start();
    EXPECT_EQ(m_window.m_list->GetItemText(5), wxT("Value: first")) << "prepared before display";

    m_window.m_list->SelectMenuItem(valueItem);
    value = wxT("second");
    VoMenu* discarded = new CountedMenu(wxT("Discarded"));
    VoMenu::ScheduleForDeletion(discarded);
    ASSERT_EQ(m_viewManager.GetSpeech().GetQueueLength(VoCHANNEL_MAIN), 1u);

    EXPECT_TRUE(m_controller->OnIdle());
    EXPECT_EQ(valueItem->GetLabel(), wxT("Value: second"));
    EXPECT_EQ(m_window.m_list->GetItemText(5), wxT("Value: second"));
    EXPECT_EQ(m_window.m_description->GetValue(), wxT("Now second"))
        << "the selected row's description follows";
    EXPECT_EQ(m_viewManager.GetSpeech().GetQueueLength(VoCHANNEL_MAIN), 0u);
    // Spoken after the update, so with the new label.
    EXPECT_EQ(m_recorder->m_spoken, (std::vector<std::string>{"\nSelecting 6, Value: second.\n"}));
    EXPECT_FALSE(census().IsLive("menu", discarded));
}

TEST_F(ControllerTest, VisualSettingsRestyleTheListAndItsRows)
{
    Start();
    VoVisualSettings& settings = m_viewManager.GetVisualSettings();
    settings.SetTextSize(20);
    settings.SetWindowColour(wxColour(0, 0, 128));
    settings.SetTextColour(wxColour(255, 255, 0));
    ASSERT_TRUE(m_controller->ApplyVisualSettings(VoVISUAL_WINDOW_COLOUR | VoVISUAL_TEXT_COLOUR));
    EXPECT_EQ(m_window.m_list->GetBackgroundColour(), wxColour(0, 0, 128));
    EXPECT_EQ(m_window.m_list->GetForegroundColour(), wxColour(255, 255, 0));
    EXPECT_EQ(m_window.m_list->GetItemFont(0).GetPointSize(), 20);
    EXPECT_EQ(m_window.m_list->GetItemTextColour(0), wxColour(255, 255, 0));
    EXPECT_EQ(m_controller->GetSelectedItem(), m_alpha) << "the row is kept";
}

// Without a view manager nothing is spoken and home is out of reach.
TEST_F(ControllerTest, WithoutAViewManagerThereIsNoSpeechAndNoHome)
{
    Start();
    m_controller->SetViewManager(nullptr);
    VoSpeechEvent event;
    EXPECT_FALSE(m_controller->SendSpeechEvent(event));
    EXPECT_FALSE(m_controller->EmitSpeechEvent(wxT("TEXT"), wxT("x"), 0, 0));
    EXPECT_FALSE(m_controller->CanGoHome());
    EXPECT_FALSE(m_controller->GoHome());
    EXPECT_FALSE(m_controller->EnterModal());
    EXPECT_TRUE(m_controller->ActivateItem(m_alpha));
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_sub);
    EXPECT_EQ(m_viewManager.GetSpeech().GetQueueLength(VoCHANNEL_ALL), 0u);
    m_controller->SetViewManager(&m_viewManager);
}

TEST_F(ControllerTest, EmitSpeechEventDescribesTheCurrentMenu)
{
    Start();
    m_window.m_list->SelectMenuItem(m_delta);
    Forget();
    EXPECT_TRUE(m_controller->EmitSpeechEvent(wxT("INITIALVIEW"), 0, 0));
    const SentEvent* e = FindSent(*m_controller, "INITIALVIEW");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->menu, m_home);
    EXPECT_EQ(e->item, m_delta);
    EXPECT_EQ(e->flags, 0);
    EXPECT_EQ(e->verbosity, -1);
    EXPECT_EQ(Spoken().back().substr(0, 20), "\nHome menu is Main;\n");
}

// A fresh menu shown with no item to link it to (nothing selected) is
// still left the way it came, and deleted once left.
TEST_F(ControllerTest, FreshMenuWithoutAnOwnerLeadsBackWhereItWasOpened)
{
    VoMenu* empty = new CountedMenu(wxT("Empty"));
    m_two->SetSubMenu(empty);
    Start();
    m_controller->ActivateItem(m_alpha);
    m_window.m_list->SelectMenuItem(m_two);
    m_controller->ActivateItem(m_two);
    ASSERT_EQ(m_controller->GetCurrentMenu(), empty);
    ASSERT_EQ(m_controller->GetSelectedItem(), nullptr);

    VoMenu* fresh = new CountedMenu(wxT("Fresh"));
    AddItem(fresh, wxT("Inside"), wxEmptyString);
    ASSERT_TRUE(m_controller->ShowMenu(fresh, nullptr, nullptr, 0));
    EXPECT_TRUE(m_log.m_errors.empty()) << "no item, so nothing failed to link";
    EXPECT_EQ(fresh->GetParentItem(), nullptr);
    EXPECT_EQ(m_controller->GetUpMenu(fresh), empty);
    ASSERT_TRUE(m_controller->GoUp());
    EXPECT_EQ(m_controller->GetCurrentMenu(), empty);
    EXPECT_TRUE(VoMenu::IsPendingDeletion(fresh));
    m_controller->OnIdle();
    EXPECT_FALSE(census().IsLive("menu", fresh));
    ASSERT_TRUE(m_controller->GoUp());
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_sub);
    EXPECT_EQ(m_controller->GetSelectedItem(), m_two);
}

TEST_F(ControllerTest, SetMenuWithNothingEmptiesTheDisplay)
{
    Start();
    m_controller->ActivateItem(m_alpha);
    EXPECT_TRUE(m_controller->SetMenu(nullptr));
    EXPECT_EQ(m_controller->GetTopMenu(), nullptr);
    EXPECT_EQ(m_controller->GetCurrentMenu(), nullptr);
    EXPECT_EQ(m_window.m_list->GetItemCount(), 0);
    EXPECT_EQ(m_window.m_title->GetValue(), wxEmptyString);
    EXPECT_EQ(census().Live("menu"), 0u);
    EXPECT_FALSE(m_controller->CanGoUp());
    EXPECT_FALSE(m_controller->CanGoHome());
    EXPECT_FALSE(m_controller->DescribeCurrentItem(3));
    EXPECT_TRUE(m_controller->OnIdle());
    EXPECT_TRUE(Spoken().empty());
}

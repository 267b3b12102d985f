// SPDX-License-Identifier: GPL-3.0-or-later
// The menu list: rows from items, the remembered row, fonts and colours of
// rows, the single column's width, and activation deferred to idle time.
#include "menu/MenuControllerTestSupport.h"

#include <wx/listctrl.h>
#include <wx/settings.h>

using namespace vo::test;

namespace
{

// What the list's activation notification looks like when it comes from
// the native control (Enter or a double click on the selected row).
void SendActivated(wxListCtrl* list, long row, int id)
{
    // Built by hand and sent straight through the list's handler chain. ProcessEvent is
    // synchronous, so whatever the list does inside the notification has happened by the time this
    // returns. The id is a separate argument so that a test can send one that is not the list's
    // own.
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, id);
    event.SetEventObject(list);
    event.m_itemIndex = row;
    list->GetEventHandler()->ProcessEvent(event);
}

int SelectedRow(wxListCtrl* list)
{
    // Starting from -1 makes the search include row 0. The result is -1 when no row is selected;
    // the list is single-selection, so the first hit is the whole answer.
    return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

} // namespace

using MenuListCtrlTest = ControllerTest;

TEST_F(MenuListCtrlTest, CreatedAsAOneColumnReportListWithoutHeader)
{
    VoMenuListCtrl* list = m_window.m_list;
    EXPECT_EQ(list->GetName(), wxT("listCtrl"));
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(list->HasFlag(wxLC_NO_HEADER));
    EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
    ASSERT_EQ(list->GetColumnCount(), 1);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list->GetColumn(0, column));
    EXPECT_EQ(column.GetText(), wxT("Title"));
    // The test does not call Start, so the list already has a controller but has not been given a
    // menu. -1 is the value for no pending row.
    EXPECT_EQ(list->GetMenu(), nullptr);
    EXPECT_EQ(list->GetPendingActivation(), -1);
    EXPECT_EQ(list->GetSelectedMenuItem(), nullptr);
}

TEST_F(MenuListCtrlTest, RowsCarryLabelsAndTheirIndexAsData)
{
    Start();
    VoMenuListCtrl* list = m_window.m_list;
    ASSERT_EQ(list->GetItemCount(), 5);
    for (long row = 0; row < 5; ++row)
    {
        EXPECT_EQ(list->GetItemText(row), m_home->GetItem(row)->GetLabel());
        // The fixture's home menu has five items, so rows 0 to 4 must carry the data 0 to 4, the
        // same index that finds the item in the menu.
        EXPECT_EQ(list->GetItemData(row), static_cast<wxUIntPtr>(row));
    }
}

TEST_F(MenuListCtrlTest, EmptyMenuLeavesTheListEmptyAndSilent)
{
    VoMenu* empty = new CountedMenu(wxT("Empty"));
    // Sub is detached before it is deleted, so Alpha does not keep a pointer to a dead menu. The
    // deletion is needed because TearDown expects no live menus. From here on m_sub and the
    // pointers to what was below it must not be used.
    m_alpha->SetSubMenu(nullptr);
    delete m_sub;
    m_alpha->SetSubMenu(empty);
    Start();
    m_controller->ActivateItem(m_alpha);
    EXPECT_EQ(m_window.m_list->GetItemCount(), 0);
    EXPECT_EQ(SelectedRow(m_window.m_list), -1);
    // With no rows there is nothing to select, so no selection event may appear between or after
    // these two.
    EXPECT_EQ(m_controller->Names(), (std::vector<std::string>{"ACTIVATEITEM", "REFRESHMENU"}));
    EXPECT_EQ(m_window.m_list->GetSelectedMenuItem(), nullptr);
    // Start has already dropped what the home menu said, so this is the speech of the empty menu
    // alone.
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"\nMenu Empty;\n There are 0 items: \n"}));
}

// A remembered row outside the items selects the first, and the list
// writes that back into the menu.
TEST_F(MenuListCtrlTest, RememberedSelectionOutsideTheItemsSelectsTheFirstRow)
{
    // The home menu has rows 0 to 4. 5 is the first index past the end, 7 lies further out and -1
    // lies before the start; these three must fall back to row 0. 2 and 4 are valid, 4 being the
    // last row, and must be kept.
    const struct
    {
        int remembered;
        int shown;
    } cases[] = {{7, 0}, {5, 0}, {-1, 0}, {2, 2}, {4, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.remembered);
        // Set before the menu is shown, because showing it is the moment when the list reads the
        // remembered row and corrects it.
        m_home->SetSelection(c.remembered);
        ASSERT_TRUE(m_window.m_list->ShowMenuItems(m_home));
        EXPECT_EQ(SelectedRow(m_window.m_list), c.shown);
        EXPECT_EQ(m_home->GetSelection(), c.shown);
        EXPECT_EQ(m_window.m_list->GetSelectedMenuItem(), m_home->GetItem(c.shown));
    }
}

TEST_F(MenuListCtrlTest, ShowingNullEmptiesTheList)
{
    Start();
    // Null is a valid argument and counts as success: the list forgets its menu as well as its
    // rows.
    EXPECT_TRUE(m_window.m_list->ShowMenuItems(nullptr));
    EXPECT_EQ(m_window.m_list->GetItemCount(), 0);
    EXPECT_EQ(m_window.m_list->GetMenu(), nullptr);
    EXPECT_EQ(m_window.m_list->GetSelectedMenuItem(), nullptr);
    // Selecting an item while no menu is shown also reports success, although there is no row to
    // select.
    EXPECT_TRUE(m_window.m_list->SelectMenuItem(m_alpha));
}

TEST_F(MenuListCtrlTest, BoldAndItalicRowsShareTheConfiguredSize)
{
    // The size is stored before Start, so the rows are first filled with it already in place.
    m_viewManager.GetVisualSettings().SetTextSize(17);
    Start();
    VoMenuListCtrl* list = m_window.m_list;
    const wxFont plain = list->GetItemFont(0);
    // Row 3 is Delta, which the fixture makes bold, and row 4 is Epsilon, which it makes italic.
    // Row 0 has no style and serves as the reference for the face name.
    const wxFont bold = list->GetItemFont(3);
    const wxFont italic = list->GetItemFont(4);
    for (const wxFont* font : {&plain, &bold, &italic})
    {
        ASSERT_TRUE(font->IsOk());
        EXPECT_EQ(font->GetPointSize(), 17);
        EXPECT_EQ(font->GetFaceName(), plain.GetFaceName());
    }
    EXPECT_EQ(plain.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(plain.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(bold.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(bold.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(italic.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(italic.GetStyle(), wxFONTSTYLE_ITALIC);

    // Bold wins when both are set.
    m_epsilon->SetStyle(VoMENUITEM_BOLD | VoMENUITEM_ITALIC);
    ASSERT_TRUE(list->UpdateMenuItem(m_home, m_epsilon));
    // Row 4 was italic a moment ago, so this also shows that the update resets the slant instead
    // of adding weight to the old font.
    EXPECT_EQ(list->GetItemFont(4).GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(list->GetItemFont(4).GetStyle(), wxFONTSTYLE_NORMAL);
}

// Without a stored size rows follow the default GUI font.
TEST_F(MenuListCtrlTest, UnsetTextSizeFollowsTheDefaultGuiFont)
{
    // -1 means that no size is stored.
    m_viewManager.GetVisualSettings().SetTextSize(-1);
    Start();
    EXPECT_EQ(m_window.m_list->GetItemFont(0).GetPointSize(),
              wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize());
}

TEST_F(MenuListCtrlTest, DisabledRowsUseTheDisabledColoursWhateverTheListColours)
{
    VoVisualSettings& settings = m_viewManager.GetVisualSettings();
    settings.SetTextColour(wxColour(10, 20, 30));
    Start();
    VoMenuListCtrl* list = m_window.m_list;
    // Strong list colours that differ from the expected row colours: a disabled row that merely
    // inherited from the list would come out red and green. The menu is then shown again so that
    // the rows are filled under these colours.
    list->SetBackgroundColour(wxColour(200, 0, 0));
    list->SetForegroundColour(wxColour(0, 200, 0));
    ASSERT_TRUE(list->ShowMenuItems(m_home));

    // Alpha is enabled and takes the text colour from the settings, not the green of the list. Row
    // 1 is Beta, which the fixture disables.
    EXPECT_EQ(list->GetItemTextColour(0), wxColour(10, 20, 30));
    EXPECT_EQ(list->GetItemTextColour(1), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    EXPECT_EQ(list->GetItemBackgroundColour(1), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));

    // The stored disabled colours win over the system ones.
    settings.m_disabledTextColour = wxColour(1, 2, 3);
    settings.m_disabledBackgroundColour = wxColour(4, 5, 6);
    // Updating the one row is enough to pick up changed settings; the menu need not be shown
    // again.
    ASSERT_TRUE(list->UpdateMenuItem(m_home, m_beta));
    EXPECT_EQ(list->GetItemTextColour(1), wxColour(1, 2, 3));
    EXPECT_EQ(list->GetItemBackgroundColour(1), wxColour(4, 5, 6));

    // Enabling the item again drops the disabled background.
    m_beta->Enable(true);
    ASSERT_TRUE(list->UpdateMenuItem(m_home, m_beta));
    EXPECT_EQ(list->GetItemTextColour(1), wxColour(10, 20, 30));
    // Compared with the list's present background, the red set above, since an enabled row has no
    // background of its own.
    EXPECT_EQ(list->GetItemBackgroundColour(1), list->GetBackgroundColour());
}

TEST_F(MenuListCtrlTest, UpdateMenuItemRedrawsOnlyRowsOfTheShownMenu)
{
    Start();
    VoMenuListCtrl* list = m_window.m_list;
    m_gamma->SetLabel(wxT("Gamma changed"));
    EXPECT_TRUE(list->UpdateMenuItem(m_home, m_gamma));
    EXPECT_EQ(list->GetItemText(2), wxT("Gamma changed"));

    // All three refusals return false: a menu that is not on screen, an item that belongs to a
    // different menu, and no menu at all.
    EXPECT_FALSE(list->UpdateMenuItem(m_sub, m_one)) << "not the menu shown";
    EXPECT_FALSE(list->UpdateMenuItem(m_home, m_one)) << "not an item of it";
    EXPECT_FALSE(list->UpdateMenuItem(nullptr, m_one));

    // Rows are found again after the menu changed under the list.
    m_home->RemoveItem(m_alpha);
    // Alpha goes back in at the end, so the order is now Beta, Gamma, Delta, Epsilon, Alpha and
    // Gamma has moved from index 2 to 1. The list was not told, so UpdateMenuItem has to look the
    // item up in the menu; a row number kept from before would change the wrong row.
    m_home->AddItem(m_alpha);
    m_gamma->SetLabel(wxT("Gamma again"));
    EXPECT_TRUE(list->UpdateMenuItem(m_home, m_gamma));
    EXPECT_EQ(list->GetItemText(1), wxT("Gamma again"));
}

TEST_F(MenuListCtrlTest, ColumnStaysFourPixelsNarrowerThanTheClientArea)
{
    Start();
    VoMenuListCtrl* list = m_window.m_list;
    // Shrinking and then growing checks both directions, since a column that could only grow or
    // only shrink would fail one of the steps.
    for (int width : {300, 180, 420})
    {
        SCOPED_TRACE(width);
        list->SetSize(wxSize(width, 150));
        // The column may follow only once the size event has been handled, so events are pumped
        // first. The target is measured from the client area, which can be smaller than the width
        // set above because of borders.
        PumpUntil([&] { return list->GetColumnWidth(0) == list->GetClientSize().x - 4; });
        EXPECT_EQ(list->GetColumnWidth(0), list->GetClientSize().x - 4);
    }
}

TEST_F(MenuListCtrlTest, SelectionNotificationsOfAnotherControlAreLeftAlone)
{
    Start();
    // The event names the list as its object but carries the next id, so the id alone marks it as
    // foreign.
    wxListEvent event(wxEVT_LIST_ITEM_SELECTED, m_window.m_list->GetId() + 1);
    event.SetEventObject(m_window.m_list);
    // Start leaves row 0 selected. Row 3 differs from it, so wrongly handling the event would show
    // in the menu's selection.
    event.m_itemIndex = 3;
    m_window.m_list->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(m_home->GetSelection(), 0);
    EXPECT_TRUE(m_controller->m_sent.empty());

    SendActivated(m_window.m_list, 3, m_window.m_list->GetId() + 1);
    EXPECT_EQ(m_window.m_list->GetPendingActivation(), -1);
}

TEST_F(MenuListCtrlTest, ActivationWaitsForIdleTime)
{
    Start();
    VoMenuListCtrl* list = m_window.m_list;
    list->SelectMenuItem(m_gamma);
    // Selecting the row may send a speech event of its own. Clearing the record leaves just what
    // the activation sends.
    m_controller->m_sent.clear();

    SendActivated(list, 2, list->GetId());
    EXPECT_EQ(list->GetPendingActivation(), 2);
    EXPECT_EQ(list->GetPendingActivationMenu(), m_home);
    EXPECT_EQ(m_gammaActivator->m_activations, 0) << "nothing runs inside the notification";
    EXPECT_TRUE(m_controller->m_sent.empty());

    // Called directly in place of a running event loop, so the test decides when idle time comes.
    EXPECT_TRUE(m_controller->OnIdle());
    EXPECT_EQ(m_gammaActivator->m_activations, 1);
    EXPECT_EQ(list->GetPendingActivation(), -1);
    EXPECT_EQ(m_controller->Names(), (std::vector<std::string>{"ACTIVATEITEM"}));
    // Row index 2 is spoken as 3 because positions are announced from one. The recorder is read
    // without a flush, so OnIdle itself must have brought the utterance to the engine.
    EXPECT_EQ(m_recorder->m_spoken, (std::vector<std::string>{"\nActivating 3, Gamma.\n"}));

    // Once only.
    m_controller->OnIdle();
    EXPECT_EQ(m_gammaActivator->m_activations, 1);
}

TEST_F(MenuListCtrlTest, PendingActivationsThatNoLongerApplyAreDropped)
{
    Start();
    VoMenuListCtrl* list = m_window.m_list;

    struct Case
    {
        const char* what;
        std::function<void()> between; // after the Enter, before idle time
    };
    // The cases run in this order on one shared tree, and the lambdas capture by reference, so
    // each case must find the home menu with its five items restored.
    const std::vector<Case> cases = {
        {"the item was disabled", [&] { m_gamma->Enable(false); }},
        {"the row no longer exists",
         [&]
         {
             // Removing items does not delete them; the test still holds the pointers and adds
             // them back below. Alpha and Beta remain, so the pending row 2 is out of range.
             m_home->RemoveItem(m_epsilon);
             m_home->RemoveItem(m_delta);
             m_home->RemoveItem(m_gamma);
         }},
        {"the same menu was shown again", [&] { list->ShowMenuItems(m_home); }},
        {"another menu was shown",
         [&]
         {
             // This ends with the home menu on screen again, where row 2 is once more Gamma. The
             // activation must still be dropped, so comparing the menu at idle time is not enough.
             m_controller->ActivateItem(m_alpha);
             m_controller->GoUp();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Shows the home menu afresh, so the list's rows match the tree again after the previous
        // case.
        m_controller->SetMenu(m_home);
        list->SelectMenuItem(m_gamma);
        SendActivated(list, 2, list->GetId());
        ASSERT_EQ(list->GetPendingActivation(), 2);
        c.between();
        m_controller->OnIdle();
        // The counter is not reset between cases, so a single activation would fail its own case
        // and the later ones too.
        EXPECT_EQ(m_gammaActivator->m_activations, 0);
        EXPECT_EQ(list->GetPendingActivation(), -1);
        // Restore the tree for the next case.
        m_gamma->Enable(true);
        // Two items are left only after the case that removed three. Adding Gamma, Delta and
        // Epsilon in this order gives them back rows 2, 3 and 4.
        if (m_home->GetItemCount() == 2)
        {
            m_home->AddItem(m_gamma);
            m_home->AddItem(m_delta);
            m_home->AddItem(m_epsilon);
        }
    }
}

// Enter on a row of a submenu, then Escape before idle time: the row must
// not be taken as a row of the menu shown by then.
TEST_F(MenuListCtrlTest, PendingActivationStaysWithItsMenu)
{
    CallActivator* twoActivator = new CallActivator(nullptr);
    m_two->SetActivator(twoActivator);
    CallActivator* betaActivator = new CallActivator(nullptr);
    // Beta has to be enabled and have an activator, otherwise an activation aimed at the wrong
    // menu would go unnoticed.
    m_beta->Enable(true);
    m_beta->SetActivator(betaActivator);
    Start();
    VoMenuListCtrl* list = m_window.m_list;
    m_controller->ActivateItem(m_alpha);
    list->SelectMenuItem(m_two);
    // Index 1 is Two in the submenu and Beta in the home menu, so the row number is valid in both.
    SendActivated(list, 1, list->GetId());
    ASSERT_TRUE(m_controller->GoUp());
    ASSERT_EQ(list->GetMenu(), m_home);

    m_controller->OnIdle();
    EXPECT_EQ(betaActivator->m_activations, 0) << "row 2 of the home menu was activated";
    EXPECT_EQ(twoActivator->m_activations, 0);
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
}

TEST_F(MenuListCtrlTest, ActivationWithoutAControllerOrMenuDoesNothing)
{
    VoMenuListCtrl* list = m_window.m_list;
    // Start has not run yet, so the list has a controller but no rows, and the notification must
    // not be remembered.
    SendActivated(list, 0, list->GetId());
    EXPECT_EQ(list->GetPendingActivation(), -1) << "no row is selected";
    EXPECT_TRUE(list->ProcessPendingActivation());

    Start();
    list->SelectMenuItem(m_gamma);
    SendActivated(list, 2, list->GetId());
    list->SetMenuController(nullptr);
    // Without a controller the call succeeds but leaves the request pending. Putting the
    // controller back lets the same request run, as the last two checks show.
    EXPECT_TRUE(list->ProcessPendingActivation());
    EXPECT_EQ(m_gammaActivator->m_activations, 0);
    list->SetMenuController(m_controller);
    EXPECT_TRUE(list->ProcessPendingActivation());
    EXPECT_EQ(m_gammaActivator->m_activations, 1);
}

TEST_F(MenuListCtrlTest, ListColoursFollowTheirFlagsOnly)
{
    // A separate settings object, not the view manager's, so the list can learn these colours just
    // through the calls below.
    VoVisualSettings settings;
    settings.SetWindowColour(wxColour(0, 0, 99));
    settings.SetTextColour(wxColour(99, 99, 0));
    VoMenuListCtrl* list = m_window.m_list;
    const wxColour background = list->GetBackgroundColour();
    const wxColour foreground = list->GetForegroundColour();

    // The settings hold both new colours, yet neither flag here names the window or text colour,
    // so the list must keep the two recorded above.
    EXPECT_TRUE(list->ApplyVisualSettings(VoVISUAL_TEXT_SIZE | VoVISUAL_PANEL_COLOUR, settings));
    EXPECT_EQ(list->GetBackgroundColour(), background);
    EXPECT_EQ(list->GetForegroundColour(), foreground);
    EXPECT_TRUE(list->ApplyVisualSettings(VoVISUAL_TEXT_COLOUR, settings));
    EXPECT_EQ(list->GetBackgroundColour(), background);
    EXPECT_EQ(list->GetForegroundColour(), wxColour(99, 99, 0));
    EXPECT_TRUE(list->ApplyVisualSettings(VoVISUAL_WINDOW_COLOUR, settings));
    EXPECT_EQ(list->GetBackgroundColour(), wxColour(0, 0, 99));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoMenuController.h"

#include "menu/VoActivator.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuItem.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoView.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <algorithm>

// Navigation funnels through ShowMenu: activating an item, going up and going home each pick a
// target menu, and ShowMenu asks the view for permission, settles who owns a newly made menu,
// switches the current menu and has the display redrawn. The way up comes from a menu's parent
// item or, for a menu without one, from a record of where it was opened. Menus the user leaves are
// scheduled rather than deleted on the spot, and OnIdle frees them. The standard controller adds
// the display half; it holds its controls by weak reference and checks them before use.
wxIMPLEMENT_ABSTRACT_CLASS(VoMenuController, wxEvtHandler);
wxIMPLEMENT_DYNAMIC_CLASS(VoStandardMenuController, VoMenuController);

namespace
{

// A chain of menus longer than this is taken to be a loop.
const int MAX_MENU_DEPTH = 100000;

// Runs call on every item of the menu that has an activator. The count is
// read on each step: an activator may change the menu. Entries not made yet
// are left out: their items have shown nothing that could need updating.
template <class Call> void ForEachActivator(VoMenu* menu, Call call)
{
    // A null menu is an empty walk, so callers can pass m_currentMenu before the first menu has
    // been shown.
    if (!menu)
        return;
    for (size_t i = 0; i < menu->GetItemCount(); ++i)
    {
        VoMenuItem* item = menu->PeekItem(i);
        if (item && item->GetActivator())
            call(item->GetActivator(), item);
    }
}

} // namespace

VoMenuController::VoMenuController() : m_viewManager(VoViewManager::Get()) {}

VoMenuController::~VoMenuController()
{
    // The unlinked menus hang off the tree without belonging to it.
    for (const UnlinkedMenu& unlinked : m_unlinkedMenus)
    {
        // A menu already waiting for deletion is left to the pending list; deleting it here as
        // well would free it twice.
        if (!VoMenu::IsPendingDeletion(unlinked.menu))
            delete unlinked.menu;
    }
    m_unlinkedMenus.clear();
    m_currentMenu = nullptr;
    delete m_topMenu;
    m_topMenu = nullptr;
}

// By the time ShowMenu runs, menu is the home menu, so it is not taken for a fresh one to be
// linked or discarded. A false result means the view refused the move; the home menu has been
// replaced all the same.
bool VoMenuController::SetMenu(VoMenu* menu)
{
    if (menu != m_topMenu)
        SetTopMenu(menu);
    return ShowMenu(menu, nullptr, nullptr, 0);
}

void VoMenuController::SetTopMenu(VoMenu* menu)
{
    if (menu == m_topMenu)
        return;

    VoMenu* old = m_topMenu;
    m_topMenu = menu;
    if (!old)
        return;

    // Everything reached from the old tree goes with it; the current menu
    // must not be left pointing into it.
    const bool currentDies = m_currentMenu && IsWithin(m_currentMenu, old);
    // The IsWithin test above climbs through these records, so they may be cleared only after it:
    // without them an unlinked current menu could not be traced back to the old tree.
    std::vector<VoMenu*> discarded;
    for (const UnlinkedMenu& unlinked : m_unlinkedMenus)
        discarded.push_back(unlinked.menu);
    m_unlinkedMenus.clear();
    for (VoMenu* unlinked : discarded)
    {
        if (unlinked == m_currentMenu)
            m_currentMenu = nullptr;
        VoMenu::ScheduleForDeletion(unlinked);
    }
    if (currentDies)
        m_currentMenu = nullptr;
    // The old tree is freed at once, not at idle time, so a caller must hold no pointers into it
    // across this call.
    delete old;
    if (!m_currentMenu)
    {
        // Let the display drop its rows and purge speech about the old tree.
        RefreshMenu(nullptr, 0);
    }
}

bool VoMenuController::ActivateItem(VoMenuItem* item)
{
    if (!item || !item->IsEnabled() || IsDisplayGone())
        return false;

    EmitSpeechEvent(wxS("ACTIVATEITEM"), 0, VoSPEECH_PURGE);

    // An item with an activator never opens its submenu by itself.
    VoMenu* next = item->GetActivator() ? item->GetActivator()->Activate(this, item) : item->GetSubMenu();

    // m_currentMenu is read afresh because the activator was given this controller and may have
    // moved to another menu already. Labels are updated here even if no menu follows.
    UpdateMenuItems(m_currentMenu);

    if (next)
        return ShowMenu(next, item, nullptr, 0);
    // Also reached when an activator did its work without returning a menu, so false does not mean
    // that nothing happened.
    return false;
}

bool VoMenuController::SelectItem(VoMenuItem* item)
{
    if (item)
    {
        // An activator takes over the whole reaction to the selection, the description field
        // included; only items without one have their description copied here. A null item leaves
        // the field as it was.
        if (item->GetActivator())
            item->GetActivator()->OnSelect(this, item);
        else if (m_viewManager && m_viewManager->GetDescriptionCtrl())
            m_viewManager->GetDescriptionCtrl()->SetValue(item->GetDescription());
    }

    // Labels are brought up to date before the event goes out, so whatever reads the item for
    // speech finds its present value.
    UpdateMenuItems(m_currentMenu);

    EmitSpeechEvent(wxS("SELECTIONCHANGED"), 0, VoSPEECH_PURGE);
    return true;
}

bool VoMenuController::DescribeItem(VoMenuItem* item, int verbosity)
{
    UpdateMenuItems(m_currentMenu);

    // Built by hand because EmitSpeechEvent attaches the current menu and its current item,
    // whereas item may be a different one, and because it carries no verbosity.
    VoSpeechEvent event;
    event.SetEventName(wxS("DESCRIBEITEM"));
    event.SetFlags(VoSPEECH_PURGE);
    event.SetMenu(item ? item->GetParent() : nullptr);
    event.SetMenuItem(item);
    event.SetVerbosity(verbosity);
    SendSpeechEvent(event);
    return true;
}

bool VoMenuController::DescribeContext(int verbosity)
{
    UpdateMenuItems(m_currentMenu);

    VoSpeechEvent event;
    event.SetEventName(wxS("DESCRIBECONTEXT"));
    event.SetFlags(VoSPEECH_PURGE);
    // With no current menu the event is still sent, with a null menu and a null item.
    event.SetMenu(m_currentMenu);
    event.SetMenuItem(m_currentMenu ? m_currentMenu->GetCurrentItem() : nullptr);
    event.SetVerbosity(verbosity);
    SendSpeechEvent(event);
    return true;
}

bool VoMenuController::DescribeCurrentItem(int verbosity)
{
    VoMenuItem* item = m_currentMenu ? m_currentMenu->GetCurrentItem() : nullptr;
    if (!item)
        return false;
    DescribeItem(item, verbosity);
    return true;
}

bool VoMenuController::GoUp()
{
    if (IsDisplayGone())
        return false;
    // Done before the checks below, so even a refused move brings the keyboard back to the list.
    SetFocusToMenu();

    if (!CanGoUp())
    {
        // Modal menus end through their cancel item.
        if (m_currentMenu && m_currentMenu->IsModal())
        {
            // The cancel item is run like any chosen item, so a disabled one does nothing. A modal
            // menu without a CANCEL item stays open and the result is false.
            if (VoMenuItem* cancel = m_currentMenu->FindItem(wxS("CANCEL")))
                return ActivateItem(cancel);
        }
        return false;
    }

    // Not null here: CanGoUp has just made the same lookup.
    VoMenu* parent = GetUpMenu(m_currentMenu);
    if (!ShowMenu(parent, nullptr, nullptr, VoNAVIGATION_UP))
        return false;

    // The activator told is the one whose menu is now shown again, not the one whose menu was
    // left. Going up from Home > Tools > Colours shows Tools and calls OnGoUp for the Tools item
    // in Home.
    VoMenuItem* ownerItem = parent->GetParentItem();
    if (ownerItem && ownerItem->GetActivator())
        ownerItem->GetActivator()->OnGoUp(this, ownerItem);
    return true;
}

bool VoMenuController::GoHome()
{
    if (IsDisplayGone())
        return false;
    SetFocusToMenu();

    if (!CanGoHome())
        return false;

    // CanGoHome has established that m_viewManager is set. The view changes first, so ShowMenu
    // then puts its question to whichever view is current after the switch.
    m_viewManager->ShowInitialView();
    return ShowMenu(m_topMenu, nullptr, nullptr, VoNAVIGATION_HOME);
}

bool VoMenuController::ShowMenu(VoMenu* menu, VoMenuItem* item, VoMenu* menuToShow, int hint)
{
    VoMenu* target = menuToShow ? menuToShow : menu;

    // A menu fresh from an activator: not linked yet, and none of the menus
    // this controller already knows (home, current or above it, unlinked).
    const bool fresh = menu && !menu->GetParentItem() && menu != m_topMenu && !IsUnlinkedMenu(menu) &&
                       !(m_currentMenu && IsWithin(m_currentMenu, menu));

    // Asked before anything is linked or recorded, so a refusal leaves the current menu and the
    // item's submenu as they were.
    if (!CanLeaveMenu(m_currentMenu, target))
    {
        // Only a menu nobody else owns is discarded: a modal menu belongs to
        // its modal object, which deletes it.
        if (fresh && !menu->IsModal())
        {
            // Nobody else would delete a refused fresh menu: it has no owner item and is in no
            // list of this controller.
            menu->Detach();
            VoMenu::ScheduleForDeletion(menu);
        }
        return false;
    }

    if (fresh)
    {
        // ActivateItem passes the item explicitly; the selected row is only the fallback for
        // callers that name none.
        VoMenuItem* owner = item ? item : GetSelectedItem();
        bool linked = false;
        if (owner)
        {
            // A dynamic item gets a new menu each time, so its previous one is taken off first to
            // make room.
            if (owner->GetSubMenu() && owner->IsDynamic())
            {
                VoMenu* old = owner->GetSubMenu();
                old->Detach();
                if (!old->IsModal() && old != m_currentMenu)
                    VoMenu::ScheduleForDeletion(old);
            }
            // The submenu is read again because the block above may have removed it. A static item
            // that still holds menu A when handed fresh menu B keeps A; B is reported, then
            // recorded below with the menu it was opened from, so it can still be shown and left
            // by going up.
            if (!owner->GetSubMenu())
            {
                owner->SetSubMenu(menu);
                linked = true;
            }
            else if (!menu->IsModal())
            {
                wxLogError(
                    _("Sorry, this menu could not be linked to the current item and there will be a "
                      "memory leak.\nProbably your Activator object created a new menu for a second time "
                      "without marking the menu item dynamic.\nIf your menu item is static, try returning "
                      "item->GetSubMenu() from Activate() if non-NULL."));
            }
        }
        // A modal menu's own menu stays its object's to delete; any other
        // menu left unlinked is this controller's until the user leaves it.
        if (!linked && !menu->IsModal())
            m_unlinkedMenus.push_back(UnlinkedMenu{menu, m_currentMenu});
    }

    // Must follow the recording above, which stores the menu being left as the place to return to.
    // DiscardLeftMenus comes after it too, so that a menu just recorded can count as containing
    // the target and be kept.
    m_currentMenu = target;
    DiscardLeftMenus(target);

    // A null target is allowed and gives an empty title and an empty list.
    SetTitle(target ? target->GetLabel() : wxString());
    RefreshMenu(m_currentMenu, hint);
    OnMenuShown(target);
    return true;
}

bool VoMenuController::UpdateMenuItems(VoMenu* menu)
{
    // Runs on idle passes as well as before announcements, so an activator's UpdateItem may be
    // called many times while one menu stays on screen.
    ForEachActivator(menu,
                     [this](VoActivator* activator, VoMenuItem* item) { activator->UpdateItem(this, item); });
    return true;
}

bool VoMenuController::PrepareMenuItems(VoMenu* menu)
{
    ForEachActivator(menu, [this](VoActivator* activator, VoMenuItem* item)
                     { activator->BeforeDisplay(this, item); });
    return true;
}

bool VoMenuController::CanGoUp()
{
    // A modal menu is refused even if a menu lies above it; GoUp then looks for its cancel item
    // instead.
    return m_currentMenu && !m_currentMenu->IsModal() && GetUpMenu(m_currentMenu);
}

bool VoMenuController::CanGoHome()
{
    return m_viewManager && m_topMenu && m_viewManager->GetModalDepth() <= 0;
}

bool VoMenuController::CanLeaveMenu(VoMenu* from, VoMenu* to)
{
    // Without a view manager or a current view there is nobody to object, and the move is allowed.
    if (m_viewManager && m_viewManager->GetCurrentView())
        return m_viewManager->GetCurrentView()->CanLeaveMenu(from, to);
    return true;
}

bool VoMenuController::OnMenuShown(VoMenu*)
{
    return true;
}

bool VoMenuController::RefreshMenuRows(VoMenu*)
{
    return true;
}

bool VoMenuController::SendSpeechEvent(VoSpeechEvent& event)
{
    if (!m_viewManager)
        return false;
    m_viewManager->GetSpeech().EmitSpeech(event);
    return true;
}

bool VoMenuController::OnIdle()
{
    if (m_currentMenu)
        UpdateMenuItems(m_currentMenu);
    if (m_viewManager)
        m_viewManager->GetSpeech().Flush();
    // Last, so that the label updates above have finished walking the current menu before any menu
    // is freed.
    VoMenu::DeletePendingMenus();
    return true;
}

bool VoMenuController::HasIdleWork() const
{
    // Label updates are left out on purpose of this test: they are never used up, so counting them
    // would keep idle time running without end.
    return VoMenu::HasPendingDeletions() ||
           (m_viewManager && m_viewManager->GetSpeech().GetQueueLength(VoCHANNEL_ALL) > 0);
}

bool VoMenuController::EmitSpeechEvent(const wxString& name, const wxString& text, int hint, int flags)
{
    VoSpeechEvent event;
    event.SetEventName(name);
    event.SetText(text);
    event.SetNavigationHint(hint);
    event.SetFlags(flags);
    event.SetMenu(m_currentMenu);
    event.SetMenuItem(m_currentMenu ? m_currentMenu->GetCurrentItem() : nullptr);
    return SendSpeechEvent(event);
}

bool VoMenuController::EmitSpeechEvent(const wxString& name, int hint, int flags)
{
    return EmitSpeechEvent(name, wxEmptyString, hint, flags);
}

bool VoMenuController::AnnounceReturnFromDialog(bool cancelled)
{
    // The label must show the confirmed value before it is spoken.
    UpdateMenuItems(m_currentMenu);
    if (cancelled)
        EmitSpeechEvent(wxS("TEXT"), _("Cancelled.\n"), 0, VoSPEECH_PURGE);
    // After a cancel the purge flag is dropped, since purging would cut off the "Cancelled." just
    // emitted. After a confirmation this is the first event, so it may purge older speech.
    return EmitSpeechEvent(wxS("REFRESHMENU"), VoNAVIGATION_BACK, cancelled ? 0 : VoSPEECH_PURGE);
}

VoMenu* VoMenuController::GetUpMenu(VoMenu* menu) const
{
    if (!menu)
        return nullptr;
    // A link to an item takes precedence over the record of an unlinked menu. The result can still
    // be null when the owner item is itself in no menu.
    if (VoMenuItem* owner = menu->GetParentItem())
        return owner->GetParent();
    for (const UnlinkedMenu& unlinked : m_unlinkedMenus)
    {
        if (unlinked.menu == menu)
            return unlinked.openedFrom;
    }
    return nullptr;
}

bool VoMenuController::IsUnlinkedMenu(const VoMenu* menu) const
{
    return std::any_of(m_unlinkedMenus.begin(), m_unlinkedMenus.end(),
                       [menu](const UnlinkedMenu& unlinked) { return unlinked.menu == menu; });
}

bool VoMenuController::IsWithin(VoMenu* target, VoMenu* menu) const
{
    // Climbs from target towards the root. If C was opened unlinked from B, and B is the submenu
    // of an item in A, then IsWithin(C, A) steps C, B, A and is true. A null target, or a loop
    // that runs into the depth limit, gives false.
    VoMenu* m = target;
    for (int depth = 0; m && depth < MAX_MENU_DEPTH; ++depth)
    {
        if (m == menu)
            return true;
        VoMenu* up = GetUpMenu(m);
        // A modal menu shown without a link hides where it came from: count
        // it as within, so nothing it may return to is discarded.
        if (!up && m->IsModal() && m != m_topMenu)
            return true;
        m = up;
    }
    return false;
}

void VoMenuController::DiscardLeftMenus(VoMenu* target)
{
    // All decisions are made before any record is removed, because IsWithin climbs through those
    // records. With U1 opened from Home and U2 from U1, going up to U1 discards only U2, while
    // going home discards both.
    std::vector<VoMenu*> left;
    for (const UnlinkedMenu& unlinked : m_unlinkedMenus)
    {
        if (!target || !IsWithin(target, unlinked.menu))
            left.push_back(unlinked.menu);
    }
    if (left.empty())
        return;
    m_unlinkedMenus.erase(
        std::remove_if(m_unlinkedMenus.begin(), m_unlinkedMenus.end(),
                       [&left](const UnlinkedMenu& unlinked)
                       { return std::find(left.begin(), left.end(), unlinked.menu) != left.end(); }),
        m_unlinkedMenus.end());
    for (VoMenu* menu : left)
        VoMenu::ScheduleForDeletion(menu);
}

// VoStandardMenuController

VoStandardMenuController::VoStandardMenuController() {}

VoStandardMenuController::~VoStandardMenuController()
{
    // The base deletes the menus next; the list must not keep showing them.
    if (m_menuListCtrl && m_menuListCtrl->GetMenuController() == this)
    {
        // The list lets go of this controller before it is emptied, so that emptying it cannot
        // call into an object under destruction. A list already given to another controller is
        // left alone by the test above.
        m_menuListCtrl->SetMenuController(nullptr);
        m_menuListCtrl->ShowMenuItems(nullptr);
    }
}

bool VoStandardMenuController::RefreshMenu(VoMenu* menu, int hint)
{
    if (!m_menuListCtrl)
        return false;
    m_menuListCtrl->SetFocus();
    // BeforeDisplay runs before the list reads the items, so what activators change there is in
    // the rows at once.
    if (menu)
        PrepareMenuItems(menu);
    m_menuListCtrl->ShowMenuItems(menu);
    // The event describes m_currentMenu, not the menu argument, so the current menu must be set
    // before this method is called, as ShowMenu does.
    EmitSpeechEvent(wxS("REFRESHMENU"), hint, VoSPEECH_PURGE);
    return true;
}

bool VoStandardMenuController::RefreshMenuRows(VoMenu* menu)
{
    // Entries that arrive for a menu the user has since left change nothing on screen.
    if (!m_menuListCtrl || !menu || m_menuListCtrl->GetMenu() != menu)
        return false;
    return m_menuListCtrl->RelistMenuItems();
}

bool VoStandardMenuController::SetSelectedItem(VoMenuItem* item)
{
    if (!m_menuListCtrl)
        return false;
    return m_menuListCtrl->SelectMenuItem(item);
}

bool VoStandardMenuController::RefreshItem(VoMenuItem* item)
{
    if (!m_menuListCtrl)
        return false;
    if (!item)
        return true;
    m_menuListCtrl->UpdateMenuItem(item->GetParent(), item);
    // The description field belongs to the selected row; refreshing any other item must not
    // overwrite it.
    if (item == GetSelectedItem() && m_viewManager && m_viewManager->GetDescriptionCtrl())
        m_viewManager->GetDescriptionCtrl()->SetValue(item->GetDescription());
    return true;
}

VoMenuItem* VoStandardMenuController::GetSelectedItem()
{
    return m_menuListCtrl ? m_menuListCtrl->GetSelectedMenuItem() : nullptr;
}

bool VoStandardMenuController::EnterModal()
{
    if (!m_viewManager)
        return false;
    return m_viewManager->ChangeModalDepth(true);
}

bool VoStandardMenuController::LeaveModal()
{
    if (!m_viewManager)
        return false;
    return m_viewManager->ChangeModalDepth(false);
}

bool VoStandardMenuController::SetTitle(const wxString& title)
{
    if (!m_titleCtrl)
        return false;
    m_titleCtrl->SetValue(title);
    return true;
}

bool VoStandardMenuController::SetFocusToMenu()
{
    if (!m_menuListCtrl)
        return false;
    m_menuListCtrl->SetFocus();
    return true;
}

bool VoStandardMenuController::ApplyVisualSettings(int flags)
{
    // Having no list counts as success here, unlike in the other display operations: there is
    // nothing to restyle.
    if (!m_menuListCtrl)
        return true;
    if (m_viewManager)
        m_menuListCtrl->ApplyVisualSettings(flags, m_viewManager->GetVisualSettings());
    // Row fonts and colours are computed when rows are filled.
    if (m_currentMenu)
        m_menuListCtrl->ShowMenuItems(m_currentMenu);
    return true;
}

bool VoStandardMenuController::IsDisplayGone() const
{
    const VoMenuListCtrl* list = m_menuListCtrl.get();
    // A null reference has two meanings: a list that was set and then destroyed blocks navigation,
    // while a controller that was never given one may go on moving between menus.
    if (!list)
        return m_hadMenuList;
    if (list->IsBeingDeleted())
        return true;
    // A top-level window that is closing waits for idle time to be deleted.
    const wxWindow* top = wxGetTopLevelParent(const_cast<VoMenuListCtrl*>(list));
    return top && (top->IsBeingDeleted() ||
                   (wxTheApp && wxTheApp->IsScheduledForDestruction(const_cast<wxWindow*>(top))));
}

bool VoStandardMenuController::OnIdle()
{
    // Goes before the base pass, so labels changed and menus left by the activation are dealt with
    // in the same idle round.
    if (m_menuListCtrl)
        m_menuListCtrl->ProcessPendingActivation();
    return VoMenuController::OnIdle();
}

bool VoStandardMenuController::HasIdleWork() const
{
    // -1 is the list's value for no activation waiting.
    return (m_menuListCtrl && m_menuListCtrl->GetPendingActivation() != -1) ||
           VoMenuController::HasIdleWork();
}

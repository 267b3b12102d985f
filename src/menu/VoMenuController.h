// SPDX-License-Identifier: GPL-3.0-or-later
// The navigation engine of the menu framework: owns the home menu tree, knows
// which menu is current, moves between menus (activate, up, home), links the
// menus that activators create to their items, runs the activators' hooks and
// turns every move into a speech event.
#pragma once

#include "menu/VoMenuListCtrl.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <vector>

class VoMenu;
class VoMenuItem;
class VoSpeechEvent;
class VoViewManager;

// The display-independent base. The display operations are left to a
// derived controller that knows the controls.
class VoMenuController : public wxEvtHandler
{
public:
    // Starts with no menus and the live view manager (VoViewManager::Get()).
    VoMenuController();
    // Deletes the home menu tree and the menus it opened unlinked.
    ~VoMenuController() override;

    // Makes menu the home menu (deleting a different old one) and shows it.
    virtual bool SetMenu(VoMenu* menu);
    // Says "ACTIVATEITEM", runs the item's activator (or takes its submenu)
    // and shows the menu that results. False for a disabled item.
    virtual bool ActivateItem(VoMenuItem* item);
    // The list's selected row changed to item.
    virtual bool SelectItem(VoMenuItem* item);
    // Says "DESCRIBEITEM" for item at this verbosity (its label, place and
    // description), cutting off what was pending.
    virtual bool DescribeItem(VoMenuItem* item, int verbosity);
    // Says "DESCRIBECONTEXT": where the user is, the current menu and its
    // current item, at this verbosity.
    virtual bool DescribeContext(int verbosity);
    // DescribeItem of the current menu's current item; false without one.
    virtual bool DescribeCurrentItem(int verbosity);
    // Shows the menu above the current one; in a modal menu, chooses its cancel
    // item. False when there is nowhere to go.
    virtual bool GoUp();
    // Shows the home menu with the summary view; false while a modal menu is
    // open or before there is a home menu.
    virtual bool GoHome();
    // Shows menuToShow (or menu when null) as the current menu, linking a
    // menu fresh from an activator to item (or the selected row's item).
    virtual bool ShowMenu(VoMenu* menu, VoMenuItem* item, VoMenu* menuToShow, int hint);
    // The activators' periodic UpdateItem for each item of menu.
    virtual bool UpdateMenuItems(VoMenu* menu);
    // Whether GoUp would move: the current menu is not modal and has a menu
    // above it.
    virtual bool CanGoUp();
    // Whether GoHome would move: there is a home menu and no modal menu is
    // open.
    virtual bool CanGoHome();
    // True once the windows that show the menus are gone or being
    // destroyed: moves are refused then (a dialog that outlives the main
    // window must not reach its freed controls). False in the base.
    virtual bool IsDisplayGone() const { return false; }

    // Display operations, done by the controller that knows the controls. Shows
    // menu in the list with the focus there and says "REFRESHMENU" (hint: how
    // the user got there, a VoNAVIGATION_ value).
    virtual bool RefreshMenu(VoMenu* menu, int hint) = 0;
    // Entries arrived in menu (a folder read in the background): lists its
    // rows again where it is shown, keeping the selection, without a word.
    // Nothing in the base.
    virtual bool RefreshMenuRows(VoMenu* menu);
    // Selects item's row in the list.
    virtual bool SetSelectedItem(VoMenuItem* item) = 0;
    // Redraws item's row (and the description when it is the selected item)
    // after its label or description changed.
    virtual bool RefreshItem(VoMenuItem* item) = 0;
    // The item of the selected row, or null.
    virtual VoMenuItem* GetSelectedItem() = 0;
    // A modal menu opens: the home and up moves are refused until LeaveModal.
    virtual bool EnterModal() = 0;
    // The modal menu opened with EnterModal has closed.
    virtual bool LeaveModal() = 0;
    // Shows title as the current menu's title.
    virtual bool SetTitle(const wxString& title) = 0;
    // Puts the keyboard focus on the menu list.
    virtual bool SetFocusToMenu() = 0;

    // False when the current view refuses the change.
    virtual bool CanLeaveMenu(VoMenu* from, VoMenu* to);
    // Hook for derived controllers; true.
    virtual bool OnMenuShown(VoMenu* menu);
    // The activators' BeforeDisplay for each item of menu.
    virtual bool PrepareMenuItems(VoMenu* menu);

    // Display operation: restyles the menu list with the view manager's visual
    // settings (flags say which changed) and redraws the rows.
    virtual bool ApplyVisualSettings(int flags) = 0;

    // Hands the event to the view manager's speech; false without one.
    virtual bool SendSpeechEvent(VoSpeechEvent& event);
    // Label updates of the current menu, queued speech, pending deletions.
    virtual bool OnIdle();
    // Something OnIdle has still to do once it has run: speech held in the
    // queue, menus waiting for deletion. Without it idle time need not be
    // woken.
    virtual bool HasIdleWork() const;

    // A speech event about the current menu and its current item.
    bool EmitSpeechEvent(const wxString& name, const wxString& text, int hint, int flags);
    // The same, without text.
    bool EmitSpeechEvent(const wxString& name, int hint, int flags);
    // Back in the current menu from an activator's own dialog: says the
    // current item as it is now (its new value), after "Cancelled." when
    // the user gave the edit up.
    bool AnnounceReturnFromDialog(bool cancelled);

    // Deletes the held home menu (unless it is menu) and keeps menu.
    void SetTopMenu(VoMenu* menu);
    // The home menu (owned), or null.
    VoMenu* GetTopMenu() const { return m_topMenu; }
    // The menu shown now, or null.
    VoMenu* GetCurrentMenu() const { return m_currentMenu; }
    // The view manager this controller speaks through (not owned), or null.
    VoViewManager* GetViewManager() const { return m_viewManager; }
    // Points at the view manager, which owns this controller.
    void SetViewManager(VoViewManager* viewManager) { m_viewManager = viewManager; }

    // The menu going up from menu leads to: the owner item's menu, or the
    // menu an unlinked menu was opened from; null when there is none.
    VoMenu* GetUpMenu(VoMenu* menu) const;
    // True while menu is a menu that was shown without being linked to an
    // item, which this controller deletes once the user has left it.
    bool IsUnlinkedMenu(const VoMenu* menu) const;

protected:
    // The home menu tree (owned).
    VoMenu* m_topMenu = nullptr;
    // The menu shown now (inside the tree, or unlinked).
    VoMenu* m_currentMenu = nullptr;
    // Not owned.
    VoViewManager* m_viewManager = nullptr;

private:
    // A menu an activator returned that could not become an item's submenu:
    // shown anyway, remembered with the menu it was opened from so that going
    // up leads back, and scheduled for deletion once the user leaves it.
    struct UnlinkedMenu
    {
        VoMenu* menu;
        VoMenu* openedFrom;
    };

    // True when target is menu or lies below it.
    bool IsWithin(VoMenu* target, VoMenu* menu) const;
    // Schedules for deletion the unlinked menus that target is not within.
    void DiscardLeftMenus(VoMenu* target);

    std::vector<UnlinkedMenu> m_unlinkedMenus;

    wxDECLARE_ABSTRACT_CLASS(VoMenuController);
    wxDECLARE_NO_COPY_CLASS(VoMenuController);
};

// The controller bound to the container's menu list and title field.
class VoStandardMenuController : public VoMenuController
{
public:
    VoStandardMenuController();
    // Leaves the list (if it still exists) empty and without a controller.
    ~VoStandardMenuController() override;

    bool RefreshMenu(VoMenu* menu, int hint) override;
    bool RefreshMenuRows(VoMenu* menu) override;
    bool SetSelectedItem(VoMenuItem* item) override;
    bool RefreshItem(VoMenuItem* item) override;
    VoMenuItem* GetSelectedItem() override;
    bool EnterModal() override;
    bool LeaveModal() override;
    bool SetTitle(const wxString& title) override;
    bool SetFocusToMenu() override;
    bool ApplyVisualSettings(int flags) override;
    bool IsDisplayGone() const override;
    // Runs the list's pending activation first.
    bool OnIdle() override;
    bool HasIdleWork() const override;

    // The list the menus are shown in, or null once it has been destroyed.
    VoMenuListCtrl* GetMenuListCtrl() const { return m_menuListCtrl; }
    // Points at the menu list (a weak reference: the window owns it).
    void SetMenuListCtrl(VoMenuListCtrl* ctrl)
    {
        m_menuListCtrl = ctrl;
        m_hadMenuList = ctrl != nullptr;
    }
    // The field the menu titles are shown in, or null once it has been
    // destroyed.
    wxTextCtrl* GetTitleCtrl() const { return m_titleCtrl; }
    // Points at the title field (a weak reference).
    void SetTitleCtrl(wxTextCtrl* ctrl) { m_titleCtrl = ctrl; }

private:
    // Weak: the windows may be destroyed before the controller, which the
    // view manager deletes after the frame has gone.
    wxWeakRef<VoMenuListCtrl> m_menuListCtrl;
    wxWeakRef<wxTextCtrl> m_titleCtrl;
    // A list was given: its absence now means it is gone, not that this
    // controller works without one.
    bool m_hadMenuList = false;

    wxDECLARE_DYNAMIC_CLASS(VoStandardMenuController);
    wxDECLARE_NO_COPY_CLASS(VoStandardMenuController);
};

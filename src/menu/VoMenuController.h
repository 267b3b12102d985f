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
    virtual bool DescribeItem(VoMenuItem* item, int verbosity);
    virtual bool DescribeContext(int verbosity);
    // DescribeItem of the current menu's current item; false without one.
    virtual bool DescribeCurrentItem(int verbosity);
    virtual bool GoUp();
    virtual bool GoHome();
    // Shows menuToShow (or menu when null) as the current menu, linking a
    // menu fresh from an activator to item (or the selected row's item).
    virtual bool ShowMenu(VoMenu* menu, VoMenuItem* item, VoMenu* menuToShow, int hint);
    // The activators' periodic UpdateItem for each item of menu.
    virtual bool UpdateMenuItems(VoMenu* menu);
    virtual bool CanGoUp();
    virtual bool CanGoHome();

    // Display operations.
    virtual bool RefreshMenu(VoMenu* menu, int hint) = 0;
    virtual bool SetSelectedItem(VoMenuItem* item) = 0;
    virtual bool RefreshItem(VoMenuItem* item) = 0;
    virtual VoMenuItem* GetSelectedItem() = 0;
    virtual bool EnterModal() = 0;
    virtual bool LeaveModal() = 0;
    virtual bool SetTitle(const wxString& title) = 0;
    virtual bool SetFocusToMenu() = 0;

    // False when the current view refuses the change.
    virtual bool CanLeaveMenu(VoMenu* from, VoMenu* to);
    // Hook for derived controllers; true.
    virtual bool OnMenuShown(VoMenu* menu);
    // The activators' BeforeDisplay for each item of menu.
    virtual bool PrepareMenuItems(VoMenu* menu);

    // Display operation.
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
    bool EmitSpeechEvent(const wxString& name, int hint, int flags);

    // Deletes the held home menu (unless it is menu) and keeps menu.
    void SetTopMenu(VoMenu* menu);
    VoMenu* GetTopMenu() const { return m_topMenu; }
    VoMenu* GetCurrentMenu() const { return m_currentMenu; }
    VoViewManager* GetViewManager() const { return m_viewManager; }
    void SetViewManager(VoViewManager* viewManager) { m_viewManager = viewManager; }

    // The menu going up from menu leads to: the owner item's menu, or the
    // menu an unlinked menu was opened from; null when there is none.
    VoMenu* GetUpMenu(VoMenu* menu) const;
    // True while menu is a menu that was shown without being linked to an
    // item, which this controller deletes once the user has left it.
    bool IsUnlinkedMenu(const VoMenu* menu) const;

protected:
    VoMenu* m_topMenu = nullptr;
    VoMenu* m_currentMenu = nullptr;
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
    bool SetSelectedItem(VoMenuItem* item) override;
    bool RefreshItem(VoMenuItem* item) override;
    VoMenuItem* GetSelectedItem() override;
    bool EnterModal() override;
    bool LeaveModal() override;
    bool SetTitle(const wxString& title) override;
    bool SetFocusToMenu() override;
    bool ApplyVisualSettings(int flags) override;
    // Runs the list's pending activation first.
    bool OnIdle() override;
    bool HasIdleWork() const override;

    VoMenuListCtrl* GetMenuListCtrl() const { return m_menuListCtrl; }
    void SetMenuListCtrl(VoMenuListCtrl* ctrl) { m_menuListCtrl = ctrl; }
    wxTextCtrl* GetTitleCtrl() const { return m_titleCtrl; }
    void SetTitleCtrl(wxTextCtrl* ctrl) { m_titleCtrl = ctrl; }

private:
    // Weak: the windows may be destroyed before the controller, which the
    // view manager deletes after the frame has gone.
    wxWeakRef<VoMenuListCtrl> m_menuListCtrl;
    wxWeakRef<wxTextCtrl> m_titleCtrl;

    wxDECLARE_DYNAMIC_CLASS(VoStandardMenuController);
    wxDECLARE_NO_COPY_CLASS(VoStandardMenuController);
};

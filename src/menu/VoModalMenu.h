// SPDX-License-Identifier: GPL-3.0-or-later
// Menus that ask the user a question and wait for the answer: the menu is
// shown in place of the current one, a nested event loop runs until one of
// its items is chosen, and the identifier of that item is returned. Speech,
// timers and keys keep working meanwhile. Destroying the modal menu shows
// the menu that was current before it again.
#pragma once

#include "menu/VoActivator.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class wxEventLoopBase;
class VoMenu;
class VoMenuItem;
class VoMenuController;

// Which answers an alert offers besides its main item.
enum
{
    VoALERT_YES_NO = 0x1,
    VoALERT_OK = 0x2,
    VoALERT_CANCEL = 0x4
};

class VoModalMenu : public wxEvtHandler
{
public:
    VoModalMenu(VoMenuController* controller = nullptr, VoMenuItem* menuItem = nullptr);
    // Shows the previous menu again and deletes the modal menu's own menu.
    ~VoModalMenu() override;

    // Shows the menu (startMenu, a menu inside its tree, first when given)
    // and returns the identifier of the chosen item; empty when the menu
    // could not be shown or is already showing.
    virtual wxString ShowModal(VoMenu* startMenu = nullptr);
    // Stores the answer and leaves the loop as soon as it is the innermost
    // one (at once, unless a dialog runs inside it).
    virtual bool EndModal(const wxString& result);
    // Shows the menu that was current when ShowModal started, with its row
    // selected as it was; false when there is none.
    virtual bool RestorePreviousMenu();

    VoMenu* GetMenu() const { return m_menu; }
    VoMenuItem* GetMenuItem() const { return m_menuItem; }
    VoMenuController* GetController() const { return m_controller; }
    const wxString& GetResult() const { return m_result; }
    bool IsRunning() const { return m_running; }
    VoMenu* GetPreviousMenu() const { return m_previousMenu.get(); }

protected:
    // Takes ownership of the menu to show (the kinds' constructors fill it).
    void SetMenu(VoMenu* menu);

private:
    void OnExitTimer(wxTimerEvent& event);
    // Leaves the loop when it is the innermost one; true if it did.
    bool ExitIfInnermost();

    VoMenuItem* m_menuItem;
    VoMenuController* m_controller;
    wxString m_result;
    wxEventLoopBase* m_eventLoop;
    bool m_running = false;
    // Weak: a modal menu's menu hangs below the item that was selected when
    // it opened, and that item may belong to another modal menu that is
    // destroyed first; the menu then goes with it.
    wxWeakRef<VoMenu> m_menu;
    wxWeakRef<VoMenu> m_previousMenu;
    int m_previousSelection = 0;
    // Retries leaving the loop while a loop inside it (a dialog) runs.
    wxTimer m_exitTimer;
    bool m_exitPending = false;

    wxDECLARE_ABSTRACT_CLASS(VoModalMenu);
    wxDECLARE_NO_COPY_CLASS(VoModalMenu);
};

// A question with fixed answers: the main item (the question itself, which
// also acknowledges), then optionally Yes and No, OK, Cancel.
class VoModalAlertMenu : public VoModalMenu
{
public:
    VoModalAlertMenu(VoMenuController* controller, VoMenuItem* menuItem, const wxString& title,
                     const wxString& description, const wxString& mainLabel, int flags,
                     const wxString& okLabel, const wxString& cancelLabel, const wxString& yesLabel,
                     const wxString& noLabel, const wxString& defaultId);

private:
    wxDECLARE_ABSTRACT_CLASS(VoModalAlertMenu);
    wxDECLARE_NO_COPY_CLASS(VoModalAlertMenu);
};

// One item per value, then "Cancel". The three arrays have equal lengths.
class VoModalChoiceMenu : public VoModalMenu
{
public:
    VoModalChoiceMenu(VoMenuController* controller, VoMenuItem* menuItem, const wxString& title,
                      const wxString& description, const wxArrayString& labels, const wxArrayString& ids,
                      const wxArrayString& descriptions, const wxString& currentId);

private:
    wxDECLARE_ABSTRACT_CLASS(VoModalChoiceMenu);
    wxDECLARE_NO_COPY_CLASS(VoModalChoiceMenu);
};

// Ends its modal menu with the item's identifier.
class VoAlertMenuActivator : public VoActivator
{
public:
    explicit VoAlertMenuActivator(VoModalMenu* modalMenu = nullptr) : m_modalMenu(modalMenu) {}

    VoActivator* Clone() const override;
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

    VoModalMenu* GetModalMenu() const { return m_modalMenu; }

private:
    VoModalMenu* m_modalMenu;

    wxDECLARE_DYNAMIC_CLASS(VoAlertMenuActivator);
    wxDECLARE_NO_COPY_CLASS(VoAlertMenuActivator);
};

// As the alert's, a class of its own so the two menu kinds can be told apart.
class VoChoiceMenuActivator : public VoActivator
{
public:
    explicit VoChoiceMenuActivator(VoModalMenu* modalMenu = nullptr) : m_modalMenu(modalMenu) {}

    VoActivator* Clone() const override;
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

    VoModalMenu* GetModalMenu() const { return m_modalMenu; }

private:
    VoModalMenu* m_modalMenu;

    wxDECLARE_DYNAMIC_CLASS(VoChoiceMenuActivator);
    wxDECLARE_NO_COPY_CLASS(VoChoiceMenuActivator);
};

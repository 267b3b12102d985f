// SPDX-License-Identifier: GPL-3.0-or-later
// The panel that hosts the menu interface: title, menu list, Up and Home
// buttons, view area and description. It routes Escape, its buttons and idle
// processing to the menu controller.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

class wxTextCtrl;
class wxListEvent;
class VoMenuListCtrl;
class VoPagerCtrl;
class VoMenuController;
class VoVisualSettings;

// Keeps idle events coming about ten times a second without input while the
// idle work has something left to do (speech held in the queue, say). Any
// event, input or timer, is followed by idle time anyway, so the timer is
// stopped otherwise: an idle program does not wake.
class VoContainerCtrlWakeUpIdleTimer : public wxTimer
{
public:
    // Wakes the toolkit's idle processing.
    void Notify() override;
};

class VoContainerCtrl : public wxPanel
{
public:
    enum
    {
        ID_UP_BUTTON = 10004,
        ID_HOME_BUTTON = 10005
    };

    VoContainerCtrl() = default;
    // Makes the panel and its controls in parent, which owns it as usual.
    VoContainerCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~VoContainerCtrl() override;

    // Two-step creation: the same as the constructor above.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    // Makes the title, the menu list, the Up and Home buttons, the view area
    // and the description; Create calls it.
    void CreateControls();

    // The read-only field showing the current menu's title.
    wxTextCtrl* GetTitleCtrl() const { return m_titleCtrl; }
    // The list showing the current menu.
    VoMenuListCtrl* GetMenuListCtrl() const { return m_menuListCtrl; }
    // The view area.
    VoPagerCtrl* GetViewPagerCtrl() const { return m_viewPagerCtrl; }
    // The read-only field showing the selected item's description.
    wxTextCtrl* GetDescriptionCtrl() const { return m_descriptionCtrl; }
    // The controller Escape, the buttons and the idle work go to (not owned),
    // or null.
    VoMenuController* GetMenuController() const { return m_menuController; }
    // Points at the controller; the view manager owns it.
    void SetMenuController(VoMenuController* controller) { m_menuController = controller; }

    // The wake-up timer's period while it runs.
    static constexpr int WakeUpIntervalMs = 100;
    const wxTimer& GetWakeUpIdleTimer() const { return m_wakeUpIdleTimer; }

    // Gives the container and every window in it the colours: text colour to
    // all but buttons, window colour to fields and lists, panel colour to
    // panels. All of them at once, so that no window keeps a system colour
    // beside chosen ones. (The text size is the menu rows' own; windows that
    // are voiced take it from their adapters.)
    void ApplyVisualSettings(const VoVisualSettings& settings);

    // Runs the idle work (the view manager's OnIdleUpdate) once as soon as
    // the current event has been handled, ahead of the toolkit's idle time.
    void RequestIdleUpdate();

protected:
    // A colour change applies the view manager's visual settings again.
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    // Runs the idle work.
    void OnIdle(wxIdleEvent& event);
    // Runs the idle work RequestIdleUpdate asked for, unless posted events
    // still wait.
    void OnIdleUpdateTimer(wxTimerEvent& event);
    // Escape in the menu list goes up.
    void OnListKeyDown(wxListEvent& event);
    // While a modal menu runs, Tab and Shift+Tab stay in the menu list and
    // say the menu again: leaving the list would leave the user where
    // Escape, Return and the arrows reach nothing, with the menu still
    // waiting for its answer.
    void OnCharHook(wxKeyEvent& event);
    // The Up button goes up.
    void OnUpButton(wxCommandEvent& event);
    // Enables the Up button when the controller can go up.
    void OnUpdateUpButton(wxUpdateUIEvent& event);
    // The Home button goes home.
    void OnHomeButton(wxCommandEvent& event);
    // Enables the Home button when the controller can go home.
    void OnUpdateHomeButton(wxUpdateUIEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnTopCharHook(wxKeyEvent& event);
    void OnMenuListFocus(wxFocusEvent& event);

private:
    void DoIdleUpdate();
    // Runs the wake-up timer while the idle work has something left to do.
    void UpdateWakeUpTimer();
    // What a window of the container is, said when Tab brings the focus to it.
    wxString GetFocusSentence(wxWindow* window) const;
    void AnnounceTabStop(wxWindow* window);

    wxTextCtrl* m_titleCtrl = nullptr;
    VoMenuListCtrl* m_menuListCtrl = nullptr;
    VoPagerCtrl* m_viewPagerCtrl = nullptr;
    wxTextCtrl* m_descriptionCtrl = nullptr;
    VoMenuController* m_menuController = nullptr;
    VoContainerCtrlWakeUpIdleTimer m_wakeUpIdleTimer;
    wxTimer m_idleUpdateTimer;
    wxWindow* m_topWindow = nullptr;
    // The last key pressed in the top window was Tab.
    bool m_tabbing = false;

    wxDECLARE_DYNAMIC_CLASS(VoContainerCtrl);
    wxDECLARE_EVENT_TABLE();
};

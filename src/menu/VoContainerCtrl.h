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
    VoContainerCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~VoContainerCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    wxTextCtrl* GetTitleCtrl() const { return m_titleCtrl; }
    VoMenuListCtrl* GetMenuListCtrl() const { return m_menuListCtrl; }
    VoPagerCtrl* GetViewPagerCtrl() const { return m_viewPagerCtrl; }
    wxTextCtrl* GetDescriptionCtrl() const { return m_descriptionCtrl; }
    VoMenuController* GetMenuController() const { return m_menuController; }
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
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnIdleUpdateTimer(wxTimerEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnUpButton(wxCommandEvent& event);
    void OnUpdateUpButton(wxUpdateUIEvent& event);
    void OnHomeButton(wxCommandEvent& event);
    void OnUpdateHomeButton(wxUpdateUIEvent& event);

private:
    void DoIdleUpdate();
    // Runs the wake-up timer while the idle work has something left to do.
    void UpdateWakeUpTimer();

    wxTextCtrl* m_titleCtrl = nullptr;
    VoMenuListCtrl* m_menuListCtrl = nullptr;
    VoPagerCtrl* m_viewPagerCtrl = nullptr;
    wxTextCtrl* m_descriptionCtrl = nullptr;
    VoMenuController* m_menuController = nullptr;
    VoContainerCtrlWakeUpIdleTimer m_wakeUpIdleTimer;
    wxTimer m_idleUpdateTimer;

    wxDECLARE_DYNAMIC_CLASS(VoContainerCtrl);
    wxDECLARE_EVENT_TABLE();
};

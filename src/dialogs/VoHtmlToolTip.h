// SPDX-License-Identifier: GPL-3.0-or-later
// Small popups that show an HTML text beside a window: VoHtmlToolTip hides
// itself after a while; VoHelpToolTip is the one that shows context help, of
// which there is only ever one.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

class wxHtmlWindow;
class VoHelpProvider;

class VoHtmlToolTip : public wxPopupWindow
{
public:
    explicit VoHtmlToolTip(wxWindow* window = nullptr);
    ~VoHtmlToolTip() override;

    virtual wxHtmlWindow* CreateHtmlWindow();

    // Hides the tooltip and deletes it at idle time: it is often destroyed
    // from one of its own event handlers.
    bool Destroy() override;

    // Shows text as an HTML page and sizes the popup to it.
    void SetHtml(const wxString& text);
    // Shows the popup and starts the timer that hides it.
    void Popup();

    wxHtmlWindow* GetHtmlWindow() const { return m_htmlWindow; }
    wxWindow* GetWindow() const { return m_window; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetTimeout() const { return m_timeout; }
    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }
    bool GetDestroyOnTimeout() const { return m_destroyOnTimeout; }
    void SetDestroyOnTimeout(bool destroy) { m_destroyOnTimeout = destroy; }
    bool IsTimerRunning() const { return m_timer.IsRunning(); }

protected:
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnChar(wxKeyEvent& event);

    wxHtmlWindow* m_htmlWindow = nullptr;
    wxWindow* m_window = nullptr;
    int m_width = 150;
    wxTimer m_timer;
    int m_timeout = 5000;
    bool m_destroyOnTimeout = false;

private:
    wxDECLARE_ABSTRACT_CLASS(VoHtmlToolTip);
    wxDECLARE_NO_COPY_CLASS(VoHtmlToolTip);
    wxDECLARE_EVENT_TABLE();
};

// The tooltip the help provider shows for a window's help text: it takes
// the keys while it is up (Escape closes it) and goes when the focus moves.
class VoHelpToolTip : public VoHtmlToolTip, public wxEventFilter
{
public:
    VoHelpToolTip(VoHelpProvider* provider, wxWindow* window);
    ~VoHelpToolTip() override;

    wxHtmlWindow* CreateHtmlWindow() override;

    // The help tooltip that is up, or null.
    static VoHelpToolTip* GetCurrent() { return sm_current; }
    static void SetCurrent(VoHelpToolTip* tip) { sm_current = tip; }
    // Destroys the current help tooltip, if any, and forgets it.
    static void DestroyCurrent();

    VoHelpProvider* GetProvider() const { return m_provider; }

    // Goes on the next focus change outside it.
    int FilterEvent(wxEvent& event) override;

private:
    VoHelpProvider* m_provider = nullptr;
    static VoHelpToolTip* sm_current;

    wxDECLARE_ABSTRACT_CLASS(VoHelpToolTip);
    wxDECLARE_NO_COPY_CLASS(VoHelpToolTip);
};

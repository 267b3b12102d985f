// The application object lives for the whole test program. A fixture holds
// one of these so that the frame geometry and shortcuts a test changes in it
// are put back when the test ends.
#pragma once

#include "app/VoSampleApp.h"

class AppStateGuard
{
public:
    AppStateGuard()
        : m_rect(wxGetApp().m_frameRect), m_status(wxGetApp().m_frameStatus),
          m_shortcuts(wxGetApp().m_shortcutManager)
    {
    }
    ~AppStateGuard()
    {
        VoSampleApp& app = wxGetApp();
        app.m_frameRect = m_rect;
        app.m_frameStatus = m_status;
        app.m_shortcutManager = m_shortcuts;
    }
    AppStateGuard(const AppStateGuard&) = delete;
    AppStateGuard& operator=(const AppStateGuard&) = delete;

private:
    wxRect m_rect;
    int m_status;
    wxShortcutManager m_shortcuts;
};

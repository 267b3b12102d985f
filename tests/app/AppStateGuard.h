// SPDX-License-Identifier: GPL-3.0-or-later
// The application object lives for the whole test program. A fixture holds
// one of these so that the frame geometry, the shortcuts, the values of the
// sample items and the MP3 settings that a test changes in it are put back
// when the test ends.
#pragma once

#include "app/VoSampleApp.h"

class AppStateGuard
{
public:
    AppStateGuard()
        : m_rect(wxGetApp().m_frameRect), m_status(wxGetApp().m_frameStatus),
          m_shortcuts(wxGetApp().m_shortcutManager), m_folderValue(wxGetApp().m_folderValue),
          m_fileValue(wxGetApp().m_fileValue), m_stringValue(wxGetApp().m_stringValue),
          m_toggleValue(wxGetApp().m_toggleValue), m_rangeValue(wxGetApp().m_rangeValue),
          m_mp3Settings(wxGetApp().m_mp3Settings)
    {
    }
    ~AppStateGuard()
    {
        VoSampleApp& app = wxGetApp();
        app.m_frameRect = m_rect;
        app.m_frameStatus = m_status;
        app.m_shortcutManager = m_shortcuts;
        app.m_folderValue = m_folderValue;
        app.m_fileValue = m_fileValue;
        app.m_stringValue = m_stringValue;
        app.m_toggleValue = m_toggleValue;
        app.m_rangeValue = m_rangeValue;
        app.m_mp3Settings = m_mp3Settings;
    }
    AppStateGuard(const AppStateGuard&) = delete;
    AppStateGuard& operator=(const AppStateGuard&) = delete;

private:
    wxRect m_rect;
    int m_status;
    wxShortcutManager m_shortcuts;
    wxString m_folderValue;
    wxString m_fileValue;
    wxString m_stringValue;
    bool m_toggleValue;
    int m_rangeValue;
    SampleMP3Settings m_mp3Settings;
};

// The sample program's application object: owns what lives for the whole
// run, defines the stock shortcut commands, loads and saves the settings and
// opens the main frame.
#pragma once

#include "menu/VoViewManager.h"
#include "settings/wxShortcutManager.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxTopLevelWindow;

class VoSampleApp : public wxApp
{
public:
    VoSampleApp();

    bool OnInit() override;
    int OnExit() override;

    // Adds the stock commands with their default keys; runs before
    // LoadSettings so that stored keys override them.
    void DefineShortcuts();
    bool LoadSettings();
    bool SaveSettings();
    // Makes sure the user data folder exists (0700: it holds the user's own
    // data) for the pronunciation file kept there.
    void LoadPronunciations();

    // Records the frame's state (0 maximized, 1 iconized, 2 normal) and, only
    // in the normal state, its position and size, so a maximized close keeps
    // the geometry to restore to.
    void StoreFrameGeometry(const wxTopLevelWindow& frame);

    VoViewManager& GetViewManager() { return m_viewManager; }
    wxShortcutManager& GetShortcutManager() { return m_shortcutManager; }

    // First, so that it is destroyed last: everything else may still speak
    // or reach the controller through it while going.
    VoViewManager m_viewManager;

    // Edited directly by the validators of the sample menu tree.
    wxString m_folderValue;
    wxString m_fileValue;
    wxString m_stringValue;
    bool m_toggleValue = true;
    int m_rangeValue = 5;
    wxRect m_frameRect{-1, -1, 800, 500};
    int m_frameStatus = 2;
    wxShortcutManager m_shortcutManager;

private:
    wxDECLARE_DYNAMIC_CLASS(VoSampleApp);
};

wxDECLARE_APP(VoSampleApp);

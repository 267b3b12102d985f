// SPDX-License-Identifier: GPL-3.0-or-later
// The sample program's application object: owns what lives for the whole
// run, defines the stock shortcut commands, loads and saves the settings and
// opens the main frame.
#pragma once

#include "app/SampleMP3Dialog.h"
#include "application/VoLoopUnwinder.h"
#include "application/VoScreenReaderWatch.h"
#include "application/VoSingleInstance.h"
#include "menu/VoViewManager.h"
#include "settings/wxShortcutManager.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class SampleMainFrame;
class VoMenu;
class wxLogChain;
class wxTopLevelWindow;

class VoSampleApp : public wxApp
{
public:
    VoSampleApp();

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    // The command line: --help, --version and --verbose (the toolkit's own
    // parser). Help and version are printed on standard output; an unknown
    // option prints the usage on standard error. Either way the program
    // then ends without opening a window (status 0, or 2 for a bad option).
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    bool OnCmdLineError(wxCmdLineParser& parser) override;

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

    // Starting and ending safely: one instance per account, a usable window
    // whatever geometry was stored, an ordered end on signals and on a lost
    // display, and the last words heard.

    // False when another instance runs (it has been asked to come to the
    // front); this start then ends without touching the settings.
    bool ClaimSingleInstance();
    // The other start's nudge: the window comes to the front and says so,
    // and the other start is told. Without a window (ending, or left
    // without one) this instance does not answer and ends, so the other
    // start takes over once it has gone.
    void ShowAfterSecondStart();
    // At least the smallest size at which title, menu list and description
    // stay usable, at most the screen, and on a screen; the corrected
    // geometry is what gets saved.
    void FitFrameToScreen(wxTopLevelWindow& frame);
    // SIGTERM, SIGHUP, SIGINT: saves, stops the engines, ends whatever
    // modal menu, dialog or other loop runs, then closes the window and
    // ends the main loop.
    void EndOnRequest();
    // The X connection is gone: saves and stops the engines (the process
    // ends right after; no window can be touched).
    void EndWithoutDisplay();
    // Lets what the main channel is saying when the window closes finish
    // (at most kLastWordsMs), or stops both channels when stopEngines.
    void EndSpeech(bool stopEngines);
    // A screen reader started or ended while the program runs: the speech
    // goes to or comes back from the shared speech service, told once.
    void OnScreenReader(bool running);
    // What the program does beside the screen reader and how to change it.
    void TellSharedSpeech();
    // Called by the main frame once its menu tree exists, before its
    // controls are made: during start-up the welcome and the home menu go
    // to the engine then, so they are heard while the window is still being
    // built. Does nothing at any other time.
    void SpeakStartup(VoMenu* homeMenu);

    static const wxSize kMinFrameSize;
    static const int kLastWordsMs = 3000;
    // How long a second start waits for the first one's answer or end:
    // longer than the first one's last words.
    static const int kNudgeAnswerMs = 6000;

    VoViewManager& GetViewManager() { return m_viewManager; }
    // The program's main window; none before it is made or once it closes.
    static SampleMainFrame* GetMainFrame();
    wxShortcutManager& GetShortcutManager() { return m_shortcutManager; }
    VoLoopUnwinder& GetLoopUnwinder() { return m_loopUnwinder; }

    // First, so that it is destroyed last: everything else may still speak
    // or reach the controller through it while going.
    VoViewManager m_viewManager;

    // Edited directly by the validators of the sample menu tree.
    wxString m_folderValue;
    wxString m_fileValue;
    wxString m_stringValue;
    bool m_toggleValue = true;
    int m_rangeValue = 5;
    // The MP3 encoder settings of "Test MP3 encoding".
    SampleMP3Settings m_mp3Settings;
    wxRect m_frameRect{-1, -1, 800, 500};
    int m_frameStatus = 2;
    wxShortcutManager m_shortcutManager;

    // Set by LoadSettings when the settings file could not be used.
    bool m_settingsUnreadable = false;
    // Until the settings are read, an ending must not save (it would put
    // the defaults over the user's settings).
    bool m_settingsLoaded = false;
    // An ending asked for by the system stops the engines instead of
    // letting the last words finish.
    bool m_stopEnginesAtExit = false;
    // This start found another instance running and only nudged it.
    bool m_secondInstance = false;
    // The command line asked only for help or the version, or was wrong:
    // the status to end with at once, or -1 to run.
    int m_commandLineStatus = -1;

private:
    VoSingleInstance m_singleInstance;
    VoLoopUnwinder m_loopUnwinder;
    // With --verbose: passes every message to standard error as well as to
    // the log dialog.
    wxLogChain* m_stderrLog = nullptr;
    VoScreenReaderWatch m_screenReader;
    bool m_toldSharedSpeech = false;
    // From the start of the main frame's creation until the start-up speech
    // has been handed to the engine.
    bool m_startupSpeechPending = false;
    bool m_startupShared = false;

    wxDECLARE_DYNAMIC_CLASS(VoSampleApp);
};

wxDECLARE_APP(VoSampleApp);

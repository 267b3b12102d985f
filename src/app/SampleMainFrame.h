// SPDX-License-Identifier: GPL-3.0-or-later
// The sample program's main window: a menu bar and a row of buttons for the
// framework's commands above the container of the menu interface. It wires
// the framework together and refuses to close while a menu choice is open.
#pragma once

#include "voicing/VoSelfVoicing.h"

#include <wx/frame.h>
#include <wx/icon.h>

class VoContainerCtrl;
class VoMenu;
class VoMenuController;
class VoViewManager;

class SampleMainFrame : public wxFrame
{
public:
    // Ids of the frame's test commands.
    enum
    {
        ID_TEST_VOICED_DIALOG = 2006,
        ID_TEST_MESSAGE_DIALOG = 2007,
        ID_TEST_LOG_DIALOG = 2008,
        ID_TEST_MP3_ENCODING = 2009
    };

    SampleMainFrame() = default;
    SampleMainFrame(wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxString& title = _("Accessibility Framework Sample"),
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(800, 500),
                    long style = wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
                                 wxCLOSE_BOX | wxCAPTION);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& title = _("Accessibility Framework Sample"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(800, 500),
                long style = wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX |
                             wxCAPTION);
    // The controller and the menu tree, before the window exists; says the
    // start-up speech.
    VoMenu* CreateMenuTree();
    void CreateControls(VoMenu* homeMenu);
    wxMenuBar* CreateMenuBar();

    // The sample tree: "Menu item tests", "Dialog tests", "Shortcut Settings"
    // and "Exit". Makes no window: the shortcut settings write into the
    // frame's menu bar once it has one.
    VoMenu* CreateMenus();

    // Icons compiled into the program; any other name gives an empty icon.
    static wxIcon GetIconResource(const wxString& name);

    VoContainerCtrl* GetContainerCtrl() const { return m_containerCtrl; }
    const VoSelfVoicing& GetSelfVoicing() const { return m_selfVoicing; }

protected:
    void OnStopSpeech(wxCommandEvent& event);
    void OnUpdateStopSpeech(wxUpdateUIEvent& event);
    void OnGoHome(wxCommandEvent& event);
    void OnUpdateGoHome(wxUpdateUIEvent& event);
    void OnGoUp(wxCommandEvent& event);
    void OnUpdateGoUp(wxUpdateUIEvent& event);
    void OnDescribeContext(wxCommandEvent& event);
    void OnDescribeItem(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnTestVoicedDialog(wxCommandEvent& event);
    void OnSpeechHistory(wxCommandEvent& event);
    void OnTestMessageDialog(wxCommandEvent& event);
    void OnTestLogDialog(wxCommandEvent& event);
    void OnTestMP3Encoding(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    VoViewManager& GetViewManager() const;
    VoMenuController* GetMenuController() const;

    VoContainerCtrl* m_containerCtrl = nullptr;
    // Voices the frame's menu bar and buttons; the container speaks through
    // the menu controller and is left to it.
    VoSelfVoicing m_selfVoicing;

    wxDECLARE_DYNAMIC_CLASS(SampleMainFrame);
    wxDECLARE_EVENT_TABLE();
};

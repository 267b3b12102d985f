// SPDX-License-Identifier: GPL-3.0-or-later
// A small world for the menu controller and the menu list: a view manager
// whose speech goes into a recording engine, a frame holding a menu list,
// a title and a description field, a controller that notes every speech
// event it sends, and a small menu tree.
#pragma once

#include "menu/MenuModelFixtures.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "speech/SpeechFixtures.h"
#include "speech/VoSpeechEvent.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace vo::test
{

// What a controller handed to speech, as the speech object receives it.
struct SentEvent
{
    std::string name;
    int flags;
    int hint;
    VoMenu* menu;
    VoMenuItem* item;
    int verbosity;
};

class RecordingController : public VoStandardMenuController
{
public:
    bool SendSpeechEvent(VoSpeechEvent& event) override
    {
        m_sent.push_back(SentEvent{std::string(event.GetEventName().utf8_str()), event.GetFlags(),
                                   event.GetNavigationHint(), event.GetMenu(), event.GetMenuItem(),
                                   event.GetVerbosity()});
        return VoStandardMenuController::SendSpeechEvent(event);
    }
    // While held, idle processing does nothing, as when keys come faster
    // than the event loop falls idle.
    bool OnIdle() override
    {
        ++m_idleCalls;
        return m_holdIdle ? true : VoStandardMenuController::OnIdle();
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const SentEvent& e : m_sent)
            names.push_back(e.name);
        return names;
    }

    std::vector<SentEvent> m_sent;
    bool m_holdIdle = false;
    int m_idleCalls = 0;
};

// Runs a function when activated and returns what it gives.
class CallActivator : public VoActivator
{
public:
    explicit CallActivator(std::function<VoMenu*(VoMenuController*, VoMenuItem*)> action)
        : m_action(std::move(action))
    {
    }
    VoActivator* Clone() const override { return new CallActivator(m_action); }
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override
    {
        ++m_activations;
        return m_action ? m_action(controller, item) : nullptr;
    }
    bool OnGoUp(VoMenuController*, VoMenuItem* item) override
    {
        m_wentUpTo.push_back(item);
        return true;
    }
    bool OnSelect(VoMenuController* controller, VoMenuItem* item) override
    {
        ++m_selects;
        return VoActivator::OnSelect(controller, item);
    }
    bool BeforeDisplay(VoMenuController*, VoMenuItem*) override
    {
        ++m_beforeDisplays;
        return true;
    }
    bool UpdateItem(VoMenuController*, VoMenuItem*) override
    {
        ++m_updates;
        return true;
    }

    std::function<VoMenu*(VoMenuController*, VoMenuItem*)> m_action;
    int m_activations = 0;
    int m_selects = 0;
    int m_beforeDisplays = 0;
    int m_updates = 0;
    std::vector<VoMenuItem*> m_wentUpTo;
};

// Collects error messages sent to the log.
class ErrorLog : public wxLog
{
public:
    ErrorLog() : m_old(wxLog::SetActiveTarget(this)) {}
    ~ErrorLog() override { wxLog::SetActiveTarget(m_old); }
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error)
            m_errors.push_back(msg);
    }
    std::vector<wxString> m_errors;

private:
    wxLog* m_old;
};

// Selects the recording engine on both channels of speech and switches it
// on; returns the main channel's recorder.
inline RecordingHandler* InstallRecorder(VoSpeech& speech)
{
    RecordingHandler* recorders[2] = {nullptr, nullptr};
    InstallRecorders(speech, recorders);
    return recorders[0];
}

// The window side: a frame with the list, the title and the description.
class ControllerWindow
{
public:
    ControllerWindow()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Controller test"), wxDefaultPosition, wxSize(400, 300));
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        m_title =
            new wxTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
        m_list = new VoMenuListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 150));
        m_description = new wxTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       wxTE_MULTILINE | wxTE_READONLY);
        sizer->Add(m_title, 0, wxEXPAND);
        sizer->Add(m_list, 1, wxEXPAND);
        sizer->Add(m_description, 0, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
    }
    ~ControllerWindow() { delete m_frame; }

    wxFrame* m_frame;
    wxTextCtrl* m_title;
    VoMenuListCtrl* m_list;
    wxTextCtrl* m_description;
};

// The tree:
//   Main: Alpha (submenu Sub), Beta (disabled), Gamma (call activator),
//         Delta (bold), Epsilon (italic)
//   Sub:  One (submenu Deep), Two, Go Up
//   Deep: Leaf, Go Up
class ControllerTest : public CensusTest
{
protected:
    void SetUp() override
    {
        CensusTest::SetUp();
        m_recorder = InstallRecorder(m_viewManager.GetSpeech());
        m_viewManager.SetMenuListCtrl(m_window.m_list);
        m_viewManager.SetTitleCtrl(m_window.m_title);
        m_viewManager.SetDescriptionCtrl(m_window.m_description);

        m_controller = new RecordingController;
        m_controller->SetMenuListCtrl(m_window.m_list);
        m_controller->SetTitleCtrl(m_window.m_title);
        m_window.m_list->SetMenuController(m_controller);
        m_viewManager.SetMenuController(m_controller);

        m_home = new CountedMenu(wxT("Main"));
        m_alpha = AddItem(m_home, wxT("Alpha"), wxT("Opens the submenu."));
        m_beta = AddItem(m_home, wxT("Beta"), wxT("Cannot be chosen."));
        m_beta->Enable(false);
        m_gammaActivator = new CallActivator(nullptr);
        m_gamma = AddItem(m_home, wxT("Gamma"), wxT("Does something."));
        m_gamma->SetActivator(m_gammaActivator);
        m_delta = AddItem(m_home, wxT("Delta"), wxT("Bold."));
        m_delta->SetStyle(VoMENUITEM_BOLD);
        m_epsilon = AddItem(m_home, wxT("Epsilon"), wxT("Italic."));
        m_epsilon->SetStyle(VoMENUITEM_ITALIC);

        m_sub = new CountedMenu(wxT("Sub"));
        m_alpha->SetSubMenu(m_sub);
        m_one = AddItem(m_sub, wxT("One"), wxT("Opens the deep menu."));
        m_two = AddItem(m_sub, wxT("Two"), wxT("Second."));
        m_sub->AddItem(new VoGoUpMenuItem);

        m_deep = new CountedMenu(wxT("Deep"));
        m_one->SetSubMenu(m_deep);
        m_leaf = AddItem(m_deep, wxT("Leaf"), wxT("At the bottom."));
        m_deep->AddItem(new VoGoUpMenuItem);

        // The controller owns the tree from here on, shown or not.
        m_controller->SetTopMenu(m_home);
    }

    void TearDown() override
    {
        m_viewManager.Clear();
        VoMenu::DeletePendingMenus();
        EXPECT_EQ(census().Live("menu"), 0u) << "a menu was leaked";
        CensusTest::TearDown();
    }

    static VoMenuItem* AddItem(VoMenu* menu, const wxString& label, const wxString& description)
    {
        CountedItem* item = new CountedItem(label);
        item->SetDescription(description);
        menu->AddItem(item);
        return item;
    }

    // Shows the home menu and forgets what that said.
    void Start()
    {
        ASSERT_TRUE(m_viewManager.ShowInitialMenu(m_home));
        Forget();
    }

    void Forget()
    {
        m_viewManager.GetSpeech().ClearQueue(VoCHANNEL_ALL);
        m_controller->m_sent.clear();
        m_recorder->m_spoken.clear();
    }

    // Speaks what is queued; the utterances the engine received.
    std::vector<std::string> Spoken()
    {
        m_viewManager.GetSpeech().Flush();
        return m_recorder->m_spoken;
    }

    ErrorLog m_log;
    VoViewManager m_viewManager;
    ControllerWindow m_window;
    RecordingHandler* m_recorder = nullptr;      // owned by the main facade
    RecordingController* m_controller = nullptr; // owned by the view manager
    VoMenu* m_home = nullptr;
    VoMenuItem* m_alpha = nullptr;
    VoMenuItem* m_beta = nullptr;
    VoMenuItem* m_gamma = nullptr;
    CallActivator* m_gammaActivator = nullptr;
    VoMenuItem* m_delta = nullptr;
    VoMenuItem* m_epsilon = nullptr;
    VoMenu* m_sub = nullptr;
    VoMenuItem* m_one = nullptr;
    VoMenuItem* m_two = nullptr;
    VoMenu* m_deep = nullptr;
    VoMenuItem* m_leaf = nullptr;
};

} // namespace vo::test

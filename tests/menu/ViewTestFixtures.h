// SPDX-License-Identifier: GPL-3.0-or-later
// Views of the tests' own that record what the view manager asks of them,
// and a speech handler that records the events it is offered.
#pragma once

#include "menu/VoContainerCtrl.h"
#include "menu/VoView.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"
#include "speech/VoSpeechEventHandler.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

namespace vo::test
{

// Calls are logged as "<name>:<operation>".
class ScriptedView : public VoView
{
public:
    ScriptedView() = default;
    ScriptedView(std::vector<std::string>* log, const std::string& name) : m_log(log), m_name(name) {}
    ~ScriptedView() override { Note("deleted"); }

    bool Activate(VoViewManager*, VoDocument* document) override
    {
        Note("Activate");
        m_document = document;
        return m_allowActivate;
    }
    bool Deactivate(VoViewManager*) override
    {
        Note("Deactivate");
        return m_allowDeactivate;
    }
    bool CreateWindow(VoViewManager*) override { return true; }
    bool DestroyWindow(VoViewManager*) override
    {
        Note("DestroyWindow");
        return true;
    }

    void SetLog(std::vector<std::string>* log, const std::string& name)
    {
        m_log = log;
        m_name = name;
    }
    void SetChannel(int channel) { m_channel = channel; }
    void SetWindow(wxWindow* window) { m_window = window; }

    bool m_allowActivate = true;
    bool m_allowDeactivate = true;

private:
    void Note(const char* what)
    {
        if (m_log)
            m_log->push_back(m_name + ":" + what);
    }
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

struct RecordedSpeech
{
    std::string name;
    std::string text;
    int flags;
    int verbosity;
    int level;
};

// Goes first in the chain and swallows every event, so nothing reaches an
// engine.
class RecordingSpeechHandler : public VoSpeechEventHandler
{
public:
    explicit RecordingSpeechHandler(std::vector<RecordedSpeech>* out) : m_out(out) {}
    bool HandleSpeechEvent(VoSpeech&, VoSpeechEvent& event) override
    {
        m_out->push_back({event.GetEventName().utf8_string(), event.GetText().utf8_string(), event.GetFlags(),
                          event.GetVerbosity(), event.GetLevel()});
        return true;
    }

private:
    std::vector<RecordedSpeech>* m_out;
};

// A view manager of the test's own and, on request, a shown frame with a
// container whose controls the manager knows.
class ViewManagerFixture : public testing::Test
{
protected:
    void SetUp() override { m_manager = std::make_unique<VoViewManager>(); }
    void TearDown() override
    {
        m_manager.reset();
        if (m_frame)
            m_frame->Destroy();
    }

    VoContainerCtrl* MakeContainer()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "views", wxDefaultPosition, wxSize(700, 450));
        VoContainerCtrl* container = new VoContainerCtrl(m_frame, wxID_ANY);
        m_frame->Show();
        m_manager->SetContainerCtrl(container);
        m_manager->SetViewPagerCtrl(container->GetViewPagerCtrl());
        m_manager->SetMenuListCtrl(container->GetMenuListCtrl());
        m_manager->SetTitleCtrl(container->GetTitleCtrl());
        m_manager->SetDescriptionCtrl(container->GetDescriptionCtrl());
        return container;
    }

    std::unique_ptr<VoViewManager> m_manager;
    wxFrame* m_frame = nullptr;
};

} // namespace vo::test

// Views of the tests' own that record what the view manager asks of them,
// and a speech handler that records the events it is offered.
#pragma once

#include "menu/VoView.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"
#include "speech/VoSpeechEventHandler.h"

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

} // namespace vo::test

// SPDX-License-Identifier: GPL-3.0-or-later
// Engines and helpers for the speech dialog tests: an engine whose
// capabilities and start-up a test decides, a facade with the eSpeak handler
// running the fake engine, and clicking a dialog's buttons.
#pragma once

#include "speech/SpeechFixtures.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/testing.h>
#include <wx/textdlg.h>
#include <wx/window.h>

#include <set>

namespace vo::test
{

// A recording engine with chosen capabilities, that may refuse to start, and
// that notes whether substitutions were off for each utterance.
class ScriptedEngine : public RecordingHandler
{
public:
    explicit ScriptedEngine(const wxString& name, std::set<int> capabilities = {5, 8, 9},
                            bool initResult = true)
        : RecordingHandler(name), m_capabilities(std::move(capabilities)), m_initResult(initResult)
    {
    }
    bool Init() override { return m_initResult; }
    bool HasCapability(int capability) const override { return m_capabilities.count(capability) > 0; }
    bool Speak(const wxString& text, int options) override
    {
        m_substitutionsOff.push_back(GetPropertyBool(wxT("No pronunciation substitutions")));
        return RecordingHandler::Speak(text, options);
    }

    std::set<int> m_capabilities;
    bool m_initResult;
    std::vector<bool> m_substitutionsOff;
};

// An engine that marks capital letters by the word and the sound but not by
// a pitch rise, and has a punctuation level.
class NoPitchCapitalsEngine : public ScriptedEngine
{
public:
    NoPitchCapitalsEngine() : ScriptedEngine(wxT("NoPitch"), {5, 8, 9, 12, 13})
    {
        SetProperty(wxT("Punctuation"), 0L);
        SetProperty(wxT("Capitals"), 0L);
    }
    bool CanMarkCapitals(long mode) const override { return mode != 1; }
};

// A speech service with two synthesizers, each with voices of its own.
class ServiceEngine : public ScriptedEngine
{
public:
    ServiceEngine() : ScriptedEngine(wxT("Service"), {3, 4, 5, 8, 9})
    {
        SetProperty(wxT("Output module"), wxString());
    }
    wxArrayString GetAvailableModules() const override
    {
        wxArrayString modules;
        modules.Add(wxT("first-synth"));
        modules.Add(wxT("second-synth"));
        return modules;
    }
    wxArrayString GetAvailableVoices() const override
    {
        wxArrayString voices;
        const bool second = GetPropertyString(wxT("Output module")) == wxT("second-synth");
        voices.Add(second ? wxT("gamma") : wxT("alpha"));
        voices.Add(second ? wxT("delta") : wxT("beta"));
        return voices;
    }
};

// The eSpeak handler of a facade, made to run the fake engine.
inline wxTTSEspeakHandler* AddFakeEspeak(wxTextToSpeech& tts)
{
    wxTTSEspeakHandler* espeak = new wxTTSEspeakHandler;
    tts.AddHandler(espeak);
    espeak->SetProgramLocation(FakeEngine::Path());
    return espeak;
}

// The last argument of a run: the text handed to the engine.
inline std::string SpokenText(const FakeEngineRun& run)
{
    return run.args.empty() ? std::string() : run.args.back();
}

// The value after an option ("-s" gives the speed), or empty.
inline std::string OptionValue(const FakeEngineRun& run, const std::string& option)
{
    for (size_t i = 0; i + 1 < run.args.size(); ++i)
        if (run.args[i] == option)
            return run.args[i + 1];
    return std::string();
}

// Sends the button's click to it, as a press of it would.
inline void Click(wxWindow* top, int id)
{
    wxWindow* button = top->FindWindow(id);
    ASSERT_TRUE(button) << "no window " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Runs the update-UI handlers, then tells whether the window is enabled.
inline bool IsEnabledNow(wxWindow* top, int id)
{
    top->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxWindow* w = top->FindWindow(id);
    return w && w->IsEnabled();
}

// Answers the toolkit's text-entry dialog with a value, or cancels it.
class ExpectTextEntry : public wxExpectModalBase<wxTextEntryDialog, ExpectTextEntry>
{
public:
    explicit ExpectTextEntry(const wxString& value, int result = wxID_OK, wxString* caption = nullptr)
        : m_value(value), m_result(result), m_caption(caption)
    {
    }

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        if (m_caption)
            *m_caption = dialog->GetTitle();
        dialog->SetValue(m_value);
        return m_result;
    }

private:
    wxString m_value;
    int m_result;
    wxString* m_caption;
};

inline void WriteTextFile(const wxString& path, const std::string& bytes)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFFile f(path, "wb");
    f.Write(bytes.data(), bytes.size());
}

} // namespace vo::test

// SPDX-License-Identifier: GPL-3.0-or-later
// An engine of the tests' own that records every utterance handed to it and
// lets a test decide whether it is speaking or paused, and a speech object
// with one such engine selected on each channel.
#pragma once

#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"

#include <wx/arrstr.h>
#include <wx/log.h>

#include <string>
#include <vector>

namespace vo::test
{

// What is logged while it exists, verbose messages too, with their levels.
class LogRecorder : public wxLog
{
public:
    LogRecorder() : m_old(wxLog::SetActiveTarget(this)), m_wasVerbose(wxLog::GetVerbose())
    {
        wxLog::SetVerbose(true);
    }
    ~LogRecorder() override
    {
        wxLog::SetVerbose(m_wasVerbose);
        wxLog::SetActiveTarget(m_old);
    }
    std::vector<wxString> m_messages;
    std::vector<wxLogLevel> m_levels;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        m_messages.push_back(msg);
        m_levels.push_back(level);
    }

private:
    wxLog* m_old;
    bool m_wasVerbose;
};

class RecordingHandler : public wxTTSHandler
{
public:
    explicit RecordingHandler(const wxString& name = wxT("Recorder")) : wxTTSHandler(name, name)
    {
        SetProperty(wxT("Voice"), wxT("alpha"));
        SetProperty(wxT("Speed"), 50L);
        SetProperty(wxT("Volume"), 50L);
        SetProperty(wxT("Pitch"), 50L);
        SetProperty(wxT("Priority"), -1L);
    }

    bool Speak(const wxString& text, int options) override
    {
        m_spoken.push_back(std::string(text.utf8_str()));
        if (m_sharedLog)
            m_sharedLog->push_back(m_tag + std::string(text.utf8_str()));
        m_options.push_back(options);
        m_speaking = m_speakingAfterSpeak;
        return m_speakResult;
    }
    bool SpeakFile(const wxString&, int, const wxString&) override { return false; }
    bool IsSpeaking() const override { return m_speaking; }
    bool IsPaused() const override { return m_paused; }
    bool Stop() override
    {
        ++m_stops;
        m_speaking = m_paused = false;
        return true;
    }
    bool Pause() override
    {
        ++m_pauses;
        m_paused = true;
        return m_pauseResult;
    }
    bool Resume() override
    {
        ++m_resumes;
        m_paused = false;
        return m_resumeResult;
    }
    bool HasCapability(int) const override { return true; }
    bool CanSpeakConcurrently(const wxString&, const wxString&) const override { return m_concurrent; }
    wxString GetDefaultVoice() const override { return wxT("alpha"); }
    wxArrayString GetAvailableVoices() const override
    {
        wxArrayString voices;
        voices.Add(wxT("alpha"));
        voices.Add(wxT("beta"));
        return voices;
    }
    wxString GetDefaultVoiceVariant() const override { return wxT("None"); }
    int GetMinSpeed() const override { return 0; }
    int GetMaxSpeed() const override { return 100; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    std::vector<std::string> m_spoken; // UTF-8, for readable comparisons
    // When set, every utterance is also appended here after m_tag, so that
    // recorders sharing one record show the order across channels.
    std::vector<std::string>* m_sharedLog = nullptr;
    std::string m_tag;
    std::vector<int> m_options;
    bool m_speaking = false;
    bool m_paused = false;
    bool m_speakingAfterSpeak = false;
    bool m_speakResult = true;
    bool m_pauseResult = true;
    bool m_resumeResult = true;
    bool m_concurrent = true;
    int m_stops = 0;
    int m_pauses = 0;
    int m_resumes = 0;
};

// Selects a recording engine on both channels of speech and switches speech
// on; the recorders (owned by the facades) go to recorders[channel].
inline void InstallRecorders(VoSpeech& speech, RecordingHandler* recorders[2])
{
    for (int c = 0; c < 2; ++c)
    {
        recorders[c] = new RecordingHandler;
        speech.GetTextToSpeech(c, false).AddHandler(recorders[c]);
        wxTTSSpeechSettings& settings = speech.GetSpeechSettings(c, false);
        settings.m_engine = wxT("Recorder");
        settings.Apply();
    }
    speech.GetPolicy().EnableSpeech(true);
}

// A speech object whose two channels speak into recorders, with speech on.
class RecordedSpeech
{
public:
    RecordedSpeech() { InstallRecorders(m_speech, m_recorder); }

    VoSpeech& Speech() { return m_speech; }
    RecordingHandler& Recorder(int channel) { return *m_recorder[channel]; }
    const std::vector<std::string>& Spoken(int channel) const { return m_recorder[channel]->m_spoken; }

private:
    VoSpeech m_speech;
    RecordingHandler* m_recorder[2] = {nullptr, nullptr}; // owned by the facades
};

} // namespace vo::test

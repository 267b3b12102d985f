// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks through speech-dispatcher, the speech service the Linux desktop
// shares between programs: the user's own configuration, voices and output
// modules, over one connection opened when the engine is selected. Each
// utterance replaces this program's previous one only and queues politely
// behind other programs' messages.
#pragma once

#include "tts/wxTTSHandler.h"

#include <memory>

class wxTTSSpeechDispatcherHandler : public wxTTSHandler
{
public:
    static const wxChar* const EngineName;

    wxTTSSpeechDispatcherHandler();
    ~wxTTSSpeechDispatcherHandler() override;

    // Connects (speech-dispatcher starts itself on first use where the user's
    // set-up allows it); false when there is no server (why: GetInitError).
    bool Init() override;
    bool Uninit() override;

    bool Speak(const wxString& text, int options) override;
    // Speaks the file's text; speech-dispatcher cannot write WAV files, so a
    // wave file name is refused.
    bool SpeakFile(const wxString& filename, int options, const wxString& waveFilename) override;
    bool IsSpeaking() const override;
    bool IsPaused() const override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool HasCapability(int capability) const override;
    // The server speaks one message at a time: a second channel's message
    // waits for the first instead of sounding beside it.
    bool CanSpeakConcurrently(const wxString&, const wxString&) const override { return false; }

    // The voice and output module "" are the user's configured defaults.
    wxString GetDefaultVoice() const override { return wxString(); }
    wxArrayString GetAvailableVoices() const override;
    wxString GetDefaultVoiceVariant() const override { return wxT("None"); }
    // The output modules of the user's configuration (espeak-ng, ...); the
    // one in use is the property "Output module".
    wxArrayString GetAvailableModules() const override;

    // speech-dispatcher's own scales; 50 percent is its default, 0.
    int GetMinSpeed() const override { return -100; }
    int GetMaxSpeed() const override { return 100; }
    int GetMinVolume() const override { return -100; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return -100; }
    int GetMaxPitch() const override { return 100; }

    // The module that speaks: the property "Output module", or when that is
    // empty the user's configured default (empty without a connection).
    wxString GetOutputModule() const;
    // Whether the module's synthesizer reads markup (SSML); text in a markup
    // format goes to any other module as plain text.
    static bool ModuleReadsMarkup(const wxString& module);
    // The words of a markup text without its tags, references decoded.
    static wxString MarkupToText(const wxString& markup);

    struct State;

private:
    bool PrepareText(const wxString& textOrFile, bool isFile, wxString& text, bool& markup);
    bool PrepareAndSpeak(const wxString& textOrFile, bool isFile, int options);
    bool DoSpeak(const wxString& text, bool markup, int options);
    void ApplySettings();

    std::shared_ptr<State> m_state;
    bool m_lost = false;            // the server went away during an utterance
    mutable wxArrayString m_voices; // of the module m_voicesModule
    mutable wxString m_voicesModule;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTTSSpeechDispatcherHandler);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks through speech-dispatcher, the speech service the Linux desktop
// shares between programs: the user's own configuration, voices and output
// modules, over one connection opened when the engine is selected. Each
// utterance replaces this program's previous one only and queues politely
// behind other programs' messages.
//
// Thread use: called from the GUI thread. Every library call runs on a
// thread of the connection's own and is waited for a limited time: a server
// that dies in the middle of a command leaves the library waiting for an
// answer for good, which must not hold the window. Pause never pauses the
// server (a paused client stays paused there for every program after a
// cancel): it silences the utterance, and Resume speaks it again.
#pragma once

#include "tts/wxTTSHandler.h"

#include <functional>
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
    // Silences the utterance at once and keeps it for Resume.
    bool Pause() override;
    // Speaks the paused utterance again from its start (the server keeps no
    // place in a cancelled message).
    bool Resume() override;
    bool HasCapability(int capability) const override;
    // The word and the sound, which the server has; not a pitch rise, which
    // its clients cannot ask for.
    bool CanMarkCapitals(long mode) const override;
    // The server speaks one message at a time: a second channel's message
    // waits for the first instead of sounding beside it.
    bool CanSpeakConcurrently(const wxString&, const wxString&) const override { return false; }

    // The longest wait for an ordinary command (a round trip takes about a
    // millisecond): after it the server counts as lost.
    static constexpr int CommandTimeoutMs = 500;

    // The voice and output module "" are the user's configured defaults.
    wxString GetDefaultVoice() const override { return wxString(); }
    // The voices of the output module in force (the property "Output
    // module"), which is told to the server first: the server lists the
    // voices of the module it was last told.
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
    bool ApplySettings();
    bool ApplyModule() const;
    // Runs a library call on the connection's thread and waits for it; false
    // (and the connection given up as lost) when it outlasts timeoutMs or the
    // server has gone.
    bool Call(std::function<int()> call, int* result = nullptr, int timeoutMs = CommandTimeoutMs) const;
    void Lose() const;
    bool IsAlive() const;

    std::shared_ptr<State> m_state;
    mutable bool m_lost = false; // the server went away during an utterance
    // The last utterance, which Pause silenced when m_held, for Resume.
    mutable bool m_held = false;
    wxString m_heldText;
    bool m_heldMarkup = false;
    mutable wxArrayString m_voices; // of the module m_voicesModule
    mutable wxString m_voicesModule;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTTSSpeechDispatcherHandler);
};

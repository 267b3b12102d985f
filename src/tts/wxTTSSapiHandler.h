// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks through the Windows speech interface (SAPI 5): lists the installed
// voices, selects one by name, applies rate, volume and priority, speaks
// text or files (optionally into a WAV file), and pauses, resumes and skips
// sentences. Every platform call goes through wxTTSSapiPlatform; where the
// platform has no SAPI (everywhere but Windows) Init fails.
// Threading: GUI thread only; SAPI's notifications arrive there through the
// message loop and only clear flags.
#pragma once

#include "tts/wxTTSHandler.h"
#include "tts/wxTTSSapiPlatform.h"

#include <memory>

class wxTTSSapiHandler : public wxTTSHandler
{
public:
    static const wxChar* const EngineName; // "Microsoft SAPI"
    // Where the system lists its voices.
    static const wchar_t* const VoicesCategory;

    // The system's own SAPI.
    wxTTSSapiHandler();
    // Another implementation of the platform (tests script one).
    explicit wxTTSSapiHandler(std::unique_ptr<wxTTSSapiPlatform> platform);
    ~wxTTSSapiHandler() override;

    // Starts COM and the voice, reads its rate, volume and voice and lists
    // the installed voices; false without SAPI (why: GetInitError).
    bool Init() override;
    bool Uninit() override;

    bool Speak(const wxString& text, int options) override;
    bool SpeakFile(const wxString& filename, int options, const wxString& waveFilename) override;
    bool IsSpeaking() const override;
    bool IsPaused() const override { return m_pauseCount > 0; }
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool Skip(int count) override;
    bool IsBusy() const override { return IsSpeaking(); }
    bool HasCapability(int capability) const override;
    // Voices of other engines' families offered through SAPI (their names
    // hold one of GetConcurrencyMarkers) cannot speak two at once.
    bool CanSpeakConcurrently(const wxString& voice1, const wxString& voice2) const override;

    wxString GetDefaultVoice() const override { return m_defaultVoice; }
    wxArrayString GetAvailableVoices() const override { return m_voiceNames; }
    wxArrayString GetAvailableVoiceVariants() const override { return wxArrayString(); }
    wxString GetDefaultVoiceVariant() const override { return wxT("None"); }

    // SAPI's own scales; the pitch is kept but not applied.
    int GetMinSpeed() const override { return -10; }
    int GetMaxSpeed() const override { return 10; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    virtual bool DoSpeak(const wxString& textOrFile, bool isFile, int options, const wxString& waveFilename);

    // SAPI's notification: takes every queued event; the end of the input
    // last given clears the speaking flag and the pause count.
    void OnNotify();

    // The engine families whose SAPI voices cannot speak two at once.
    static const wxArrayString& GetConcurrencyMarkers();
    // The name of a token's value that holds the voice's name in that
    // language: the id in upper-case hexadecimal ("409").
    static wxString GetLanguageValueName(unsigned short languageId);

    bool IsInitialised() const { return m_initialised; }
    int GetPauseCount() const { return m_pauseCount; }
    bool IsWritingToFile() const { return m_wave.writing; }
    // The voice last given to SAPI.
    const wxString& GetCurrentVoiceName() const { return m_currentVoice; }
    const wxArrayString& GetVoiceIds() const { return m_voiceIds; }

    // How long a check of a yielding wait blocks, how long Stop waits for
    // the purged voice, and how many waiting messages Stop dispatches at
    // most for SAPI to tell the end (a stuck sound device, or a window that
    // keeps posting, must not freeze the program).
    static constexpr unsigned long WaitCheckMs = 10;
    static constexpr unsigned long StopWaitMs = 2000;
    static constexpr int MaxStopDispatches = 1000;

private:
    // A token's name in the user interface language, else its default value.
    wxString ReadTokenName(const wxTTSSapiToken& token, const std::wstring& languageValue) const;
    void ApplyVoiceSettings();
    bool BeginWaveOutput(const wxString& waveFilename);
    void EndWaveOutput() const;
    // Yields to the event loop until the voice is done or another utterance
    // or Stop took over; true when this utterance ended.
    bool YieldUntilDone(unsigned long utterance);

    struct WaveOutput
    {
        std::shared_ptr<wxTTSSapiFileStream> fileStream;
        std::shared_ptr<wxTTSSapiStream> previousOutput;
        std::unique_ptr<wxTTSSapiWaveFormat> format;
        bool writing = false;
    };

    std::unique_ptr<wxTTSSapiPlatform> m_platform;
    std::unique_ptr<wxTTSSapiVoice> m_voice;
    bool m_initialised = false;
    bool m_comStarted = false;
    wxString m_defaultVoice;
    wxString m_currentVoice;
    wxArrayString m_voiceNames;
    wxArrayString m_voiceIds;
    bool m_speaking = false;
    int m_pauseCount = 0;
    // The SAPI stream of the input last given: a late end of an input that
    // was purged must not end the one speaking now.
    unsigned long m_stream = 0;
    // Counts DoSpeak and Stop calls, so a yielding wait sees when another
    // takes over from inside the event loop.
    unsigned long m_utterance = 0;
    // Told once until the format changes: every utterance in a log
    // message would bury the user in messages.
    bool m_toldSsml = false;
    // Ended from IsSpeaking once the file is written.
    mutable WaveOutput m_wave;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTTSSapiHandler);
};

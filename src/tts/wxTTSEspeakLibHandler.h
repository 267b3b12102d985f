// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks through the espeak-ng library inside the program: the same voices,
// variants, speed, volume, pitch, markup and text preparation as the eSpeak
// program handler, but with no program to start per utterance. Synthesis runs
// on the library's own thread and plays into one audio stream opened when the
// engine is selected; a stop drops what is queued and what the stream holds,
// a pause corks the stream.
#pragma once

#include "tts/wxTTSHandler.h"

#include <string>

#include <atomic>
#include <memory>

class wxTTSEspeakSynthesizer;
class wxTTSPulseOutput;

class wxTTSEspeakLibHandler : public wxTTSHandler
{
public:
    // The engine name (lookup and stored settings).
    static const wxChar* const EngineName;
    // Boolean property, on by default: played speech starts at its first
    // voiced sample instead of after the few ms of silence espeak-ng renders
    // before it.
    static const wxChar* const TrimOnsetProperty;

    wxTTSEspeakLibHandler();
    ~wxTTSEspeakLibHandler() override;

    // Starts the shared synthesizer and opens the audio stream; false when
    // the library or the sound server is not there (GetInitError says why).
    bool Init() override;
    // Stops and closes the audio stream; Init opens it again.
    bool Uninit() override;

    bool Speak(const wxString& text, int options) override;
    // With a wave file name the speech is written to that WAV file instead
    // of being played.
    bool SpeakFile(const wxString& filename, int options, const wxString& waveFilename) override;
    bool IsSpeaking() const override;
    bool IsPaused() const override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool HasCapability(int capability) const override;

    wxString GetDefaultVoice() const override;
    wxArrayString GetAvailableVoices() const override;
    wxArrayString GetAvailableVoiceVariants() const override;
    wxString GetDefaultVoiceVariant() const override { return wxT("None"); }

    // The eSpeak program's scale (wxTTSEspeakHandler::RateFromPercent).
    int GetMinSpeed() const override;
    int GetMaxSpeed() const override;
    int SpeedFromPercent(int percent) const override;
    int SpeedToPercent(int value) const override;
    int LegacySpeedFromPercent(int percent) const override;
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 200; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 99; }

    // The text the library is given for this input, prepared as the eSpeak
    // program handler prepares its argument or input file; false when a
    // file input cannot be read.
    bool PrepareText(const wxString& textOrFile, bool isFile, wxString& text);

private:
    struct State;

    bool DoSpeak(const wxString& textOrFile, bool isFile, int options, const wxString& waveFilename);
    // The voice as the library names it: voice file and variant suffix.
    std::string EngineVoice() const;

    wxTTSEspeakSynthesizer* m_synth = nullptr; // shared, lives as long as the process
    std::shared_ptr<State> m_state;            // shared with requests still queued
    mutable wxArrayString m_voices;            // listed once from the library

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTTSEspeakLibHandler);
};

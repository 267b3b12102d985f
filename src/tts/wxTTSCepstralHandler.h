// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks through Cepstral's command-line program, swift: builds one argument
// vector per utterance (every value one argument, no shell), always hands it
// SSML, and lists the voices installed as the folders of its voices folder.
// GUI thread only, as its base.
#pragma once

#include "tts/wxTTSExternalCommandHandler.h"

class wxTTSCepstralHandler : public wxTTSExternalCommandHandler
{
public:
    static const wxChar* const EngineName;

    wxTTSCepstralHandler();

    bool Speak(const wxString& text, int options) override;
    bool SpeakFile(const wxString& filename, int options, const wxString& waveFilename) override;
    bool HasCapability(int capability) const override;

    // The first voice found, empty when there is none.
    wxString GetDefaultVoice() const override;
    // The names of the voices folder's immediate subfolders, sorted.
    wxArrayString GetAvailableVoices() const override;
    wxArrayString GetAvailableVoiceVariants() const override { return wxArrayString(); }
    wxString GetDefaultVoiceVariant() const override { return wxT("None"); }

    int GetMinSpeed() const override { return 80; }
    int GetMaxSpeed() const override { return 390; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    virtual bool DoSpeak(const wxString& textOrFile, bool isFile, int options, const wxString& waveFilename);

    // The command DoSpeak would run for this input. Empty when an input file
    // could not be prepared.
    wxTTSCommand BuildCommand(const wxString& textOrFile, bool isFile, const wxString& waveFilename);

    // Texts longer than this (in the bytes the program receives) go in a
    // temporary input file rather than as an argument.
    static constexpr size_t MaxTextArgumentBytes = 32 * 1024;

    // The value of the pitch argument: the native pitch (0..100) as a shift
    // factor of 0 to 2, 1 being the voice's own pitch ("1.5" for 75).
    static wxString FormatPitchShift(int pitch);

private:
    wxDECLARE_DYNAMIC_CLASS(wxTTSCepstralHandler);
};

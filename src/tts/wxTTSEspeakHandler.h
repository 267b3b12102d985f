// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks through the eSpeak command-line program (espeak-ng with its classic
// command names on Debian): builds one command per utterance, lists the
// voices of the voices folder and offers eSpeak's voice variants.
#pragma once

#include "tts/wxTTSExternalCommandHandler.h"

class wxTTSEspeakHandler : public wxTTSExternalCommandHandler
{
public:
    wxTTSEspeakHandler();

    bool Speak(const wxString& text, int options) override;
    bool SpeakFile(const wxString& filename, int options, const wxString& waveFilename) override;
    bool HasCapability(int capability) const override;

    wxString GetDefaultVoice() const override;
    wxArrayString GetAvailableVoices() const override;
    wxArrayString GetAvailableVoiceVariants() const override;
    wxString GetDefaultVoiceVariant() const override { return wxT("None"); }

    // Also finds the voices folder from the program's location when no data
    // location is set yet.
    void SetProgramLocation(const wxString& location) override;

    int GetMinSpeed() const override { return MinRate; }
    int GetMaxSpeed() const override { return TopRate; }
    int SpeedFromPercent(int percent) const override { return RateFromPercent(percent); }
    int SpeedToPercent(int value) const override { return PercentFromRate(value); }
    int LegacySpeedFromPercent(int percent) const override { return LegacyRateFromPercent(percent); }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 200; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 99; }

    virtual bool DoSpeak(const wxString& textOrFile, bool isFile, int options, const wxString& waveFilename);

    // The command DoSpeak would run for this input (the input file name is
    // used as given). Empty when a file input could not be prepared.
    wxTTSCommand BuildCommand(const wxString& textOrFile, bool isFile, const wxString& waveFilename);

    // Texts longer than this (in the bytes the program receives) are passed
    // in a temporary input file rather than as an argument.
    static constexpr size_t MaxTextArgumentBytes = 32 * 1024;

    // The program to run: the stored location where it can be found, else
    // the first of speak, espeak-ng and espeak on the search path; empty
    // when there is none.
    static wxString FindEngineProgram(const wxString& location);

    // The suffix a variant adds to the voice ("+f2" for "Female 2"), empty
    // for "None" and for names not in the table.
    static wxString GetVariantSuffix(const wxString& variant);
    // The variants of the table, "None" first.
    static wxArrayString GetVariantNames();
    // The voice a new user hears, in espeak-ng's own name: the voice of the
    // interface language (en-gb-x-rp for English).
    static wxString GetStockVoice();
    // The properties every espeak-ng engine has, with their defaults, in the
    // order the settings show them: voice to text encoding.
    static void SetCommonProperties(wxTTSHandler& handler);

    // espeak-ng's rate scale in words per minute, shared by both espeak-ng
    // engines: 0 to 50 % as it always was (80 to 235, 3.1 a percent), 50 to
    // 100 % on through the library's speed-up (235 to 1010, 15.5 a percent:
    // every fifth step of the old upper half, which ended at 390, is one
    // step here).
    static constexpr int MinRate = 80;
    static constexpr int MiddleRate = 235;
    static constexpr int LegacyTopRate = 390;
    static constexpr int TopRate = 1010;
    static int RateFromPercent(int percent);
    // Truncated below the middle (as the percent scale always was), the
    // nearest percent above it, so that a rate set by percent gives the same
    // percent back.
    static int PercentFromRate(int rate);
    // What a percent meant when 100 % was 390.
    static int LegacyRateFromPercent(int percent);
    // The rate espeak-ng is given for one of the scale: its speed-up begins
    // slower than its plain top (450 to 479 are heard slower than 449, by
    // up to 8 %), so those are given as 449.
    static int EngineRate(int rate);

    // The name espeak-ng knows for a stored voice name ("en-rp" is resolved
    // by language fallback there, which drops variants).
    static wxString GetEngineVoiceName(const wxString& voice);

    // The conversion an input format asks for, espeak-ng always reading
    // markup: HTML to SSML, SSML and the engine's own format as they are,
    // anything else plain text made safe for markup.
    static int GetInputFormatFlags(const wxString& format);
    // Text as espeak-ng is given it: substitutions, then through the local
    // 8-bit encoding and back (the program reads its arguments in it; where
    // that cannot hold the text, it stays as it is), then escaped when it is
    // plain text read as markup.
    static wxString PrepareEngineText(const wxString& text, int flags, wxTTSTransformer* transformer);

private:
    // Says on standard error and in the log, once until a program runs
    // again, that no eSpeak program can be run.
    void ReportNoProgram();

    wxDECLARE_DYNAMIC_CLASS(wxTTSEspeakHandler);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The record a speech channel, the speech settings panel and the speech
// settings item pass around: speed, volume and pitch in percent, the engine
// name, the test text, and the facade the settings are applied to.
#pragma once

#include <wx/string.h>

class wxTextToSpeech;

class wxTTSSpeechSettings
{
public:
    wxTTSSpeechSettings();

    // Selects the engine on the facade, then sets speed, volume and pitch in
    // percent, and the punctuation level and capitals mode where the engine
    // has them. False, touching nothing, when there is no facade or engine
    // name or the engine cannot be selected.
    bool Apply();

    // The test text a new record holds, in the interface language or in
    // English as the sources have it.
    static wxString GetStockTestText(bool translated = true);

    // Whether the facade's engine can speak punctuation at a chosen level:
    // it says it has the capability and holds the property.
    static bool CanApplyPunctuation(const wxTextToSpeech& tts);
    // As CanApplyPunctuation, for marking capital letters.
    static bool CanApplyCapitals(const wxTextToSpeech& tts);
    // Gives the facade's engine the punctuation level; false, changing
    // nothing, when the engine has no such setting.
    static bool ApplyPunctuation(wxTextToSpeech& tts, int level);
    // As ApplyPunctuation, for the way capital letters are marked.
    static bool ApplyCapitals(wxTextToSpeech& tts, int mode);

    int m_speed = 50;
    int m_volume = 50;
    int m_pitch = 50;
    int m_punctuation = 0; // a wxTTS_PUNCTUATION_ level
    int m_capitals = 0;    // a wxTTS_CAPITALS_ mode
    wxString m_engine;
    wxString m_testText;
    wxTextToSpeech* m_textToSpeech = nullptr; // not owned
};

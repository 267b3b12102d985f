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
    // percent. False, touching nothing, when there is no facade or engine
    // name or the engine cannot be selected.
    bool Apply();

    // The test text a new record holds, in the interface language or in
    // English as the sources have it.
    static wxString GetStockTestText(bool translated = true);

    int m_speed = 50;
    int m_volume = 50;
    int m_pitch = 50;
    wxString m_engine;
    wxString m_testText;
    wxTextToSpeech* m_textToSpeech = nullptr; // not owned
};

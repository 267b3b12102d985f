// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSSpeechSettings.h"

#include "tts/wxTextToSpeech.h"

#include <wx/intl.h>

wxTTSSpeechSettings::wxTTSSpeechSettings() : m_testText(GetStockTestText()) {}

wxString wxTTSSpeechSettings::GetStockTestText(bool translated)
{
    static const char* const text = wxTRANSLATE("Testing text to speech settings.");
    return translated ? wxGetTranslation(text) : wxString(text);
}

bool wxTTSSpeechSettings::Apply()
{
    if (!m_textToSpeech || m_engine.empty())
        return false;
    if (!m_textToSpeech->SetEngine(m_engine))
        return false;
    m_textToSpeech->SetSpeed(m_speed, wxTTS_UNITS_PERCENT);
    m_textToSpeech->SetVolume(m_volume, wxTTS_UNITS_PERCENT);
    m_textToSpeech->SetPitch(m_pitch, wxTTS_UNITS_PERCENT);
    return true;
}

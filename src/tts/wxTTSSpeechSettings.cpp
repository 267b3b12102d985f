/*
 * Applies one settings record to the facade it points to: the engine must be accepted before the
 * three percentages are sent, so a refusal leaves them unsent.
 */
#include "tts/wxTTSSpeechSettings.h"

#include "tts/wxTextToSpeech.h"

#include <wx/intl.h>

wxTTSSpeechSettings::wxTTSSpeechSettings() : m_testText(_("Testing text to speech settings.")) {}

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

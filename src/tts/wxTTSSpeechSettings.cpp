// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSSpeechSettings.h"

#include "tts/wxTTSHandler.h"
#include "tts/wxTextToSpeech.h"

#include <wx/intl.h>

// Carries a set of speech values over to a facade's current handler. Apply selects the engine
// before anything else, because the punctuation and capitals checks question whichever handler is
// current and must meet the new one. Each of those two setters repeats its check first, which also
// guarantees a handler exists before it is used.
wxTTSSpeechSettings::wxTTSSpeechSettings() : m_testText(GetStockTestText()) {}

wxString wxTTSSpeechSettings::GetStockTestText(bool translated)
{
    // wxTRANSLATE only marks the literal for the message catalogues; the lookup happens at each
    // call, so the result follows the language then in force.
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
    // The results are dropped on purpose: an engine lacking either setting still counts as
    // applied.
    ApplyPunctuation(*m_textToSpeech, m_punctuation);
    ApplyCapitals(*m_textToSpeech, m_capitals);
    return true;
}

namespace
{

bool Can(const wxTextToSpeech& tts, int capability, const wxChar* property)
{
    const wxTTSHandler* handler = tts.GetCurrentHandler();
    return handler && handler->HasCapability(capability) && handler->HasProperty(property);
}

} // namespace

bool wxTTSSpeechSettings::CanApplyPunctuation(const wxTextToSpeech& tts)
{
    return Can(tts, wxTTS_CAP_PUNCTUATION, wxT("Punctuation"));
}

bool wxTTSSpeechSettings::CanApplyCapitals(const wxTextToSpeech& tts)
{
    return Can(tts, wxTTS_CAP_CAPITALS, wxT("Capitals"));
}

bool wxTTSSpeechSettings::ApplyPunctuation(wxTextToSpeech& tts, int level)
{
    if (!CanApplyPunctuation(tts))
        return false;
    tts.GetCurrentHandler()->SetProperty(wxT("Punctuation"), long(level));
    return true;
}

bool wxTTSSpeechSettings::ApplyCapitals(wxTextToSpeech& tts, int mode)
{
    if (!CanApplyCapitals(tts))
        return false;
    tts.GetCurrentHandler()->SetProperty(wxT("Capitals"), long(mode));
    return true;
}

// What the user wants to hear: speech on or off, whether content gets a
// voice of its own, how much is said (verbosity 1 to 5), and whether the
// program keeps its own engine beside a screen reader.
#pragma once

#include <wx/object.h>

class VoSpeechPolicy : public wxObject
{
public:
    VoSpeechPolicy() = default;

    bool IsSpeechEnabled() const { return m_enableSpeech; }
    void EnableSpeech(bool enable) { m_enableSpeech = enable; }
    bool IsMultipleVoicesEnabled() const { return m_enableMultipleVoices; }
    void EnableMultipleVoices(bool enable) { m_enableMultipleVoices = enable; }
    int GetVerbosity() const { return m_verbosity; }
    void SetVerbosity(int verbosity) { m_verbosity = verbosity; }

    // Public so that menu validators can bind to them directly.
    bool m_enableSpeech = false;
    bool m_enableMultipleVoices = true;
    int m_verbosity = 3;
    // Set with VoSpeech::KeepOwnEngineBesideScreenReader, which applies it.
    bool m_keepOwnEngine = false;

private:
    wxDECLARE_DYNAMIC_CLASS(VoSpeechPolicy);
};

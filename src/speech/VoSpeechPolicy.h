// SPDX-License-Identifier: GPL-3.0-or-later
// What the user wants to hear: speech on or off, whether content gets a
// voice of its own, how much is said (verbosity 1 to 5), and whether the
// program keeps its own engine beside a screen reader, and what typing echoes.
#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>

// What typing in a text field echoes. The first follows the verbosity
// (characters at 4 and 5), as the program always did, and is the default.
enum VoTypingEcho
{
    VoTYPING_ECHO_BY_VERBOSITY,
    VoTYPING_ECHO_OFF,
    VoTYPING_ECHO_CHARACTERS,
    VoTYPING_ECHO_WORDS,
    VoTYPING_ECHO_BOTH
};

// The echoes as the user reads them, in VoTypingEcho order: the one list the
// menus and the settings panel show. Translated, so on the main thread.
wxArrayString VoTypingEchoLabels();

class VoSpeechPolicy : public wxObject
{
public:
    VoSpeechPolicy() = default;

    // Whether anything is said. Off until the program switches it on, so that
    // nothing is said while the windows are built.
    bool IsSpeechEnabled() const { return m_enableSpeech; }
    // Switches speech on or off; events queued while it is off are dropped
    // unspoken at the next flush.
    void EnableSpeech(bool enable) { m_enableSpeech = enable; }
    // Whether content (longer text) has a voice of its own; off, everything
    // goes to the main channel.
    bool IsMultipleVoicesEnabled() const { return m_enableMultipleVoices; }
    // Gives content its own voice or not.
    void EnableMultipleVoices(bool enable) { m_enableMultipleVoices = enable; }
    // How much is said, 1 (least) to 5 (most); 3 by default.
    int GetVerbosity() const { return m_verbosity; }
    // Sets the verbosity; events already queued keep the one they were emitted
    // with.
    void SetVerbosity(int verbosity) { m_verbosity = verbosity; }

    // Public so that menu validators can bind to them directly.
    bool m_enableSpeech = false;
    // Bound by the settings menus, as m_enableSpeech above is:
    // IsMultipleVoicesEnabled.
    bool m_enableMultipleVoices = true;
    // Bound by the settings menus: GetVerbosity.
    int m_verbosity = 3;
    // Set with VoSpeech::KeepOwnEngineBesideScreenReader, which applies it.
    bool m_keepOwnEngine = false;
    // Set with VoSpeech::LeaveControlsToScreenReader, which applies it.
    bool m_screenReaderSpeaksControls = true;
    // A VoTypingEcho; set by the settings menu's choice.
    int m_typingEcho = VoTYPING_ECHO_BY_VERBOSITY;

private:
    wxDECLARE_DYNAMIC_CLASS(VoSpeechPolicy);
};

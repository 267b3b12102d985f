// SPDX-License-Identifier: GPL-3.0-or-later
// Holds what a dialog says as it opens until the dialog is active with the
// focus on a control, and then speaks it with that control's sentence as one
// utterance. Without it the focus sentence, which comes a moment later from
// the window system (and again on activation), would start a new utterance
// and cut off the dialog's announcement.
#pragma once

#include <wx/event.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

class wxDialog;
class VoSpeech;

class VoOpeningSpeech : public wxEvtHandler
{
public:
    VoOpeningSpeech() = default;
    // Ends the hold if it is still on.
    ~VoOpeningSpeech() override;

    // Starts holding the main channel's speech for the dialog; no speech
    // object means nothing to hold. The hold ends at the first focus inside
    // the dialog, or after timeoutMs at the latest; words still playing from
    // before the dialog opened are let finish first (up to three seconds,
    // or until the user presses a key).
    void Start(wxDialog* dialog, VoSpeech* speech, int timeoutMs = 700);
    // Speaks what was held.
    void End();
    // Whether the speech is still held: the dialog has not had a focused
    // control yet.
    bool IsHolding() const { return m_holding; }

private:
    void OnChildFocus(wxChildFocusEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnKey(wxKeyEvent& event);
    // End, once what played before the dialog has been heard.
    void EndWhenHeard();

    wxDialog* m_dialog = nullptr;
    VoSpeech* m_speech = nullptr;
    bool m_holding = false;
    bool m_endPending = false;
    bool m_behind = false;
    wxStopWatch m_since;
    wxTimer m_timer;
};

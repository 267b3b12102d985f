// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/VoOpeningSpeech.h"

#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"

#include "tts/wxTextToSpeech.h"

#include <wx/app.h>
#include <wx/dialog.h>

namespace
{
// How long the words that opened the dialog may still play before the
// dialog's own speech cuts them, and how often that is looked at.
constexpr long kBehindMs = 3000;
constexpr int kPollMs = 40;
} // namespace

VoOpeningSpeech::~VoOpeningSpeech()
{
    m_timer.Stop();
    if (m_dialog)
    {
        m_dialog->Unbind(wxEVT_CHILD_FOCUS, &VoOpeningSpeech::OnChildFocus, this);
        m_dialog->Unbind(wxEVT_CHAR_HOOK, &VoOpeningSpeech::OnKey, this);
    }
    End();
}

void VoOpeningSpeech::Start(wxDialog* dialog, VoSpeech* speech, int timeoutMs)
{
    if (!dialog || !speech || m_holding)
        return;
    m_dialog = dialog;
    m_speech = speech;
    // What is playing now is what the user heard choose this dialog
    // ("Activating ..."): the dialog's speech waits behind it.
    m_behind = speech->GetTextToSpeech(VoCHANNEL_MAIN).IsSpeaking();
    m_since.Start();
    m_speech->Hold(VoCHANNEL_MAIN);
    m_holding = true;
    m_dialog->Bind(wxEVT_CHILD_FOCUS, &VoOpeningSpeech::OnChildFocus, this);
    m_dialog->Bind(wxEVT_CHAR_HOOK, &VoOpeningSpeech::OnKey, this);
    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, &VoOpeningSpeech::OnTimer, this);
    m_timer.StartOnce(timeoutMs);
}

void VoOpeningSpeech::End()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_timer.Stop();
    m_speech->Release(VoCHANNEL_MAIN);
    m_speech->Flush();
}

void VoOpeningSpeech::EndWhenHeard()
{
    if (!m_holding)
        return;
    if (m_behind && m_since.Time() < kBehindMs && m_speech->GetTextToSpeech(VoCHANNEL_MAIN).IsSpeaking())
    {
        m_timer.StartOnce(kPollMs);
        return;
    }
    End();
}

void VoOpeningSpeech::OnKey(wxKeyEvent& event)
{
    // A key of the user's ends the wait: what it says may cut.
    event.Skip();
    End();
}

void VoOpeningSpeech::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    // The window system gives the focus again when the dialog becomes
    // active: that focus is the one to wait for.
    if (!m_holding || m_endPending || !m_dialog->IsActive())
        return;
    // After the focus events now being handled have queued their sentence.
    m_endPending = true;
    CallAfter(
        [this]
        {
            m_endPending = false;
            EndWhenHeard();
        });
}

void VoOpeningSpeech::OnTimer(wxTimerEvent&)
{
    EndWhenHeard();
}

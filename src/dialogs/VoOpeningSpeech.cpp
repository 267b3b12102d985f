// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/VoOpeningSpeech.h"

#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"

#include <wx/app.h>
#include <wx/dialog.h>

VoOpeningSpeech::~VoOpeningSpeech()
{
    m_timer.Stop();
    if (m_dialog)
        m_dialog->Unbind(wxEVT_CHILD_FOCUS, &VoOpeningSpeech::OnChildFocus, this);
    End();
}

void VoOpeningSpeech::Start(wxDialog* dialog, VoSpeech* speech, int timeoutMs)
{
    if (!dialog || !speech || m_holding)
        return;
    m_dialog = dialog;
    m_speech = speech;
    m_speech->Hold(VoCHANNEL_MAIN);
    m_holding = true;
    m_dialog->Bind(wxEVT_CHILD_FOCUS, &VoOpeningSpeech::OnChildFocus, this);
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
            End();
        });
}

void VoOpeningSpeech::OnTimer(wxTimerEvent&)
{
    End();
}

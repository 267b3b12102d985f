// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoView.h"

#include "menu/VoPagerCtrl.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"

#include <wx/window.h>

// Gives views their shared behaviour: bringing their page to the front and speaking on the main or
// the content channel. Speech is reached through the view manager, so without one the speech calls
// do nothing and return false. Channel numbers pass through ResolveChannel before they reach the
// speech object.
wxIMPLEMENT_ABSTRACT_CLASS(VoDocument, wxEvtHandler);
wxIMPLEMENT_ABSTRACT_CLASS(VoView, wxEvtHandler);

bool VoView::SetDocument(VoDocument* document)
{
    m_document = document;
    return true;
}

bool VoView::CanLeaveMenu(VoMenu*, VoMenu*)
{
    return true;
}

bool VoView::ShowWindow(VoViewManager* viewManager)
{
    VoPagerCtrl* pager = viewManager ? viewManager->GetViewPagerCtrl() : nullptr;
    if (!pager)
        return false;
    // Also wxNOT_FOUND while the view has no window, so CreateWindow must come first.
    const int n = pager->FindPage(m_window);
    if (n == wxNOT_FOUND)
        return false;

    // Selecting a page focuses it; the user stays in the menu.
    wxWindow* focus = wxWindow::FindFocus();
    pager->SetSelection(size_t(n));
    // If no window of the program had the focus, the page keeps it.
    if (focus)
        focus->SetFocus();
    return true;
}

int VoView::ResolveChannel(int channel) const
{
    // For a view whose own channel is 1, -1 gives 1, 0 stays 0 and 7 gives 0. The value for both
    // channels, -2, also ends as 0, so callers that support it must test for it first.
    if (channel == VoCHANNEL_DEFAULT)
        channel = m_channel;
    if (channel != VoCHANNEL_MAIN && channel != VoCHANNEL_CONTENT)
        channel = VoCHANNEL_MAIN;
    return channel;
}

VoSpeech* VoView::GetSpeech() const
{
    return m_viewManager ? &m_viewManager->GetSpeech() : nullptr;
}

bool VoView::Say(const wxString& text, int flags, int verbosity)
{
    VoSpeech* speech = GetSpeech();
    if (!speech)
        return false;
    VoSpeechEvent event;
    event.SetEventName(wxT("TEXT"));
    event.SetText(text);
    event.SetVerbosity(verbosity);
    // The channel travels as a bit in the flags, so it has to be added before they are stored in
    // the event.
    if (ResolveChannel(VoCHANNEL_DEFAULT) == VoCHANNEL_CONTENT)
        flags |= VoSPEECH_CONTENT;
    event.SetFlags(flags);
    return speech->EmitSpeech(event);
}

bool VoView::SayOnChannel(int channel, const wxString& text, int flags, int verbosity)
{
    if (ResolveChannel(channel) == VoCHANNEL_CONTENT)
        flags |= VoSPEECH_CONTENT;
    return Say(text, flags, verbosity);
}

bool VoView::StopSpeech(int channel)
{
    VoSpeech* speech = GetSpeech();
    if (!speech)
        return false;
    // Tested before ResolveChannel, which would reduce it to the main channel alone.
    if (channel == VoCHANNEL_ALL)
    {
        speech->StopChannel(VoCHANNEL_MAIN);
        speech->StopChannel(VoCHANNEL_CONTENT);
    }
    else
        speech->StopChannel(ResolveChannel(channel));
    return true;
}

bool VoView::PauseOrResumeSpeech(int channel)
{
    VoSpeech* speech = GetSpeech();
    if (!speech)
        return false;
    if (channel == VoCHANNEL_ALL)
    {
        speech->PauseOrResumeChannel(VoCHANNEL_MAIN);
        speech->PauseOrResumeChannel(VoCHANNEL_CONTENT);
    }
    else
        speech->PauseOrResumeChannel(ResolveChannel(channel));
    return true;
}

// No stock engine reports capability 12, so skipping through a view is
// available only to engines that add it.
static const int SKIP_CAPABILITY = 12;

bool VoView::SkipForward(int channel)
{
    VoSpeech* speech = GetSpeech();
    if (!speech)
        return false;
    wxTextToSpeech& tts = speech->GetTextToSpeech(ResolveChannel(channel), true);
    // An engine that cannot skip is left alone and the result is still true; false means only that
    // there is no speech. SkipBack works the same way.
    if (tts.CanPause() && tts.HasCapability(SKIP_CAPABILITY))
        tts.Skip(1);
    return true;
}

bool VoView::SkipBack(int channel)
{
    VoSpeech* speech = GetSpeech();
    if (!speech)
        return false;
    wxTextToSpeech& tts = speech->GetTextToSpeech(ResolveChannel(channel), true);
    if (tts.CanPause() && tts.HasCapability(SKIP_CAPABILITY))
        tts.Skip(-1);
    return true;
}

bool VoView::IsSpeaking(int channel)
{
    VoSpeech* speech = GetSpeech();
    return speech && speech->GetTextToSpeech(ResolveChannel(channel), true).IsSpeaking();
}

bool VoView::IsPaused(int channel)
{
    VoSpeech* speech = GetSpeech();
    return speech && speech->GetTextToSpeech(ResolveChannel(channel), true).IsPaused();
}

bool VoView::IsSpeakingOrPaused(int channel)
{
    return IsSpeaking(channel) || IsPaused(channel);
}

bool VoView::CanPause(int channel)
{
    // Both are asked, so an engine that still reports speaking while paused does not count.
    return IsSpeaking(channel) && !IsPaused(channel);
}

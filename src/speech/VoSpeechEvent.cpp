// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/VoSpeechEvent.h"

// Duplicates speech events through one field list, Copy, which the copy constructor and Clone both
// rely on, so a new field must be added there.
wxIMPLEMENT_ABSTRACT_CLASS(VoSpeechEvent, wxNotifyEvent);

VoSpeechEvent::VoSpeechEvent() : wxNotifyEvent(wxEVT_NULL, 0) {}

// The base starts fresh: other's id, event object and veto state are not carried over.
VoSpeechEvent::VoSpeechEvent(const VoSpeechEvent& other) : wxNotifyEvent(wxEVT_NULL, 0)
{
    Copy(other);
}

wxEvent* VoSpeechEvent::Clone() const
{
    return new VoSpeechEvent(*this);
}

void VoSpeechEvent::Copy(const VoSpeechEvent& other)
{
    m_eventName = other.m_eventName;
    m_text = other.m_text;
    m_level = other.m_level;
    m_verbosity = other.m_verbosity;
    m_flags = other.m_flags;
    // Only the pointers are copied, so menu and item must outlive the copy's use.
    m_menu = other.m_menu;
    m_menuItem = other.m_menuItem;
    m_navigationHint = other.m_navigationHint;
}

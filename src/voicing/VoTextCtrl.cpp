// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicing/VoTextCtrl.h"

#include "menu/VoViewManager.h"
#include "speech/VoSpeechEvent.h"
#include "voicing/VoSelfVoicing.h"
#include "voicing/VoTextCtrlAdapter.h"

#include <wx/toplevel.h>

wxIMPLEMENT_DYNAMIC_CLASS(VoTextCtrl, wxTextCtrl);

VoTextCtrl::VoTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                       const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    Create(parent, id, value, pos, size, style, validator, name);
}

// True when this control goes with the program's last window: what is being
// said then is the program's last words ("Activating 6, Exit."), which are
// left to finish. (While a window is destroyed its children no longer know
// it as top-level, so the list of top-level windows tells.)
bool VoTextCtrl::GoesWithTheProgram()
{
    for (const wxWindow* window : wxTopLevelWindows)
        if (!window->IsBeingDeleted())
            return false;
    return true;
}

VoTextCtrl::~VoTextCtrl()
{
    if (!m_adapter)
        return;
    // Speech about a control that is going is stopped, when the speech
    // object is the view manager's and so known to be alive still (a
    // window may outlive the view manager). The adapter leaves the chain
    // wherever it is in it, or the toolkit would find a pushed handler on a
    // destroyed window.
    VoViewManager* manager = VoViewManager::Get();
    if (GetEventHandler() == m_adapter && manager && m_adapter->GetSpeech() == &manager->GetSpeech() &&
        !GoesWithTheProgram())
        m_adapter->StopSpeech(VoCHANNEL_DEFAULT);
    DetachAdapter(this, m_adapter);
    delete m_adapter;
    m_adapter = nullptr;
}

bool VoTextCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                        const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    if (!wxTextCtrl::Create(parent, id, value, pos, size, style, validator, name))
        return false;
    m_adapter = new VoTextCtrlAdapter(this);
    AttachAdapter(this, m_adapter);
    return true;
}

void VoTextCtrl::SetSpeech(VoSpeech* speech)
{
    if (m_adapter)
        m_adapter->SetSpeech(speech);
}

void VoTextCtrl::SetChannel(int channel)
{
    if (m_adapter)
        m_adapter->SetChannel(channel);
}

VoSpeech* VoTextCtrl::GetSpeech() const
{
    return m_adapter ? m_adapter->GetSpeech() : nullptr;
}

int VoTextCtrl::GetChannel() const
{
    return m_adapter ? m_adapter->GetChannel() : VoCHANNEL_MAIN;
}

void VoTextCtrl::SetShortcutManager(wxShortcutManager* manager)
{
    if (m_adapter)
        m_adapter->SetShortcutManager(manager);
}

wxShortcutManager* VoTextCtrl::GetShortcutManager() const
{
    return m_adapter ? m_adapter->GetShortcutManager() : nullptr;
}

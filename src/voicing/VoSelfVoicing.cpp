// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicing/VoSelfVoicing.h"
#include "voicing/VoWindowFit.h"

#include "menu/VoViewManager.h"
#include "settings/wxShortcutManager.h"
#include "voicing/VoAdapter.h"

#include <wx/app.h>
#include <wx/window.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(VoSelfVoicing, wxEvtHandler);
wxIMPLEMENT_DYNAMIC_CLASS(VoSelfVoicingModule, wxModule);

VoSelfVoicing::VoSelfVoicing(wxWindow* window, VoSpeech* speech, wxShortcutManager* shortcutManager)
    : m_window(window), m_speech(speech), m_shortcutManager(shortcutManager)
{
    m_adaptedWindows.SetListeners([this](wxWindow* w) { Watch(w); }, [this](wxWindow* w) { Unwatch(w); });
    // Without a view manager (a dialog that must work silently) there is no
    // speech and no shortcut table to default to.
    if (VoViewManager* manager = VoViewManager::Get())
    {
        if (!m_speech)
            m_speech = &manager->GetSpeech();
        if (!m_shortcutManager)
            m_shortcutManager = manager->GetShortcutManager();
    }
}

VoSelfVoicing::~VoSelfVoicing()
{
    Unadapt();
    // Windows that went earlier have been unwatched; unwatch the rest in
    // case Unadapt left any (it cannot when adapted, but be sure).
    while (!m_adaptedWindows.empty())
    {
        wxWindow* window = m_adaptedWindows[0].window;
        VoAdapter* adapter = m_adaptedWindows.Remove(window);
        if (IsInHandlerChain(window, adapter))
        {
            window->RemoveEventHandler(adapter);
            delete adapter;
        }
    }
}

bool VoSelfVoicing::Adapt(wxWindow* window, int flags)
{
    if (window)
        m_window = window;
    if (m_adapted || !m_window)
        return false;
    AdaptWindow(m_window, false);
    for (wxWindow* child : m_window->GetChildren())
        AdaptWindow(child, true);
    if ((flags & 0x1) && m_shortcutManager)
        m_shortcutManager->SetAcceleratorTable(m_window);
    // The adapters gave the windows the chosen text size: room for it.
    if (m_window->IsTopLevel())
        VoFitToContent(m_window);
    m_adapted = true;
    return true;
}

bool VoSelfVoicing::Unadapt()
{
    if (!m_adapted || !m_window)
        return false;
    UnadaptWindow(m_window, false);
    for (wxWindow* child : m_window->GetChildren())
        UnadaptWindow(child, true);
    m_adapted = false;
    return true;
}

bool VoSelfVoicing::AdaptWindow(wxWindow* window, bool recurse)
{
    if (!window)
        return false;
    if (!FindAdapter(window))
    {
        if (VoVoiceAdaptationHandler* handler = FindVoiceAdaptationHandler(window))
        {
            handler->Adapt(window, m_speech, m_shortcutManager, m_adaptedWindows);
            if (!handler->AdaptChildren(window))
                return true;
        }
    }
    if (recurse)
    {
        for (wxWindow* child : window->GetChildren())
            AdaptWindow(child, recurse);
    }
    return true;
}

bool VoSelfVoicing::UnadaptWindow(wxWindow* window, bool recurse)
{
    if (!window)
        return false;
    if (VoVoiceAdaptationHandler* handler = FindVoiceAdaptationHandler(window))
    {
        handler->Unadapt(window, m_adaptedWindows);
        if (!handler->AdaptChildren(window))
            return true;
    }
    if (recurse)
    {
        for (wxWindow* child : window->GetChildren())
            UnadaptWindow(child, recurse);
    }
    return true;
}

void VoSelfVoicing::Watch(wxWindow* window)
{
    // Bound once per window: a window has one record at most.
    window->Bind(wxEVT_DESTROY, m_destroyWatcher);
}

void VoSelfVoicing::Unwatch(wxWindow* window)
{
    window->Unbind(wxEVT_DESTROY, m_destroyWatcher);
}

void VoSelfVoicing::OnWindowDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    wxWindow* window = event.GetWindow();
    if (VoAdapter* adapter = m_adaptedWindows.Remove(window))
    {
        // The window is half destroyed and must leave with its own handler
        // only. The adapter may still be on the stack of this very event
        // (it passed the event on to the window), so it is deleted later.
        if (IsInHandlerChain(window, adapter))
            window->RemoveEventHandler(adapter);
        adapter->Detach();
        if (wxTheApp)
            wxTheApp->ScheduleForDestruction(adapter);
        else
            delete adapter;
    }
    if (window == m_window)
    {
        m_adapted = false;
        m_window = nullptr;
    }
}

// Module

bool VoSelfVoicingModule::OnInit()
{
    // The menu container first: it keeps the standard handler away from
    // the menu interface's own controls.
    AddVoiceAdaptationHandler(new VoMenuContainerVoiceAdaptationHandler);
    AddVoiceAdaptationHandler(new VoStandardControlsVoiceAdaptationHandler);
    AddVoiceAdaptationHandler(new VoTextCtrlVoiceAdaptationHandler);
    return true;
}

void VoSelfVoicingModule::OnExit()
{
    ClearVoiceAdaptationHandlers();
}

// Free functions

VoAdapter* FindAdapter(wxWindow* window)
{
    if (!window)
        return nullptr;
    for (wxEvtHandler* handler = window->GetEventHandler(); handler; handler = handler->GetNextHandler())
        if (handler->IsKindOf(wxCLASSINFO(VoAdapter)))
            return static_cast<VoAdapter*>(handler);
    return nullptr;
}

bool IsInHandlerChain(wxWindow* window, const wxEvtHandler* handler)
{
    if (!window || !handler)
        return false;
    for (wxEvtHandler* h = window->GetEventHandler(); h; h = h->GetNextHandler())
        if (h == handler)
            return true;
    return false;
}

void AttachAdapter(wxWindow* window, VoAdapter* adapter)
{
    if (!window || !adapter)
        return;
    adapter->SetWindow(window);
    window->PushEventHandler(adapter);
    adapter->ApplyVisualSettings(0xFFFF);
}

void DetachAdapter(wxWindow* window, VoAdapter* adapter)
{
    if (IsInHandlerChain(window, adapter))
        window->RemoveEventHandler(adapter);
}

#include "voicing/VoSelfVoicing.h"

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
        VoAdaptedWindow record = m_adaptedWindows.back();
        m_adaptedWindows.pop_back();
        if (IsInHandlerChain(record.window, record.adapter))
        {
            record.window->RemoveEventHandler(record.adapter);
            delete record.adapter;
        }
        Unwatch(record.window);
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
            const size_t before = m_adaptedWindows.size();
            handler->Adapt(window, m_speech, m_shortcutManager, m_adaptedWindows);
            for (size_t i = before; i < m_adaptedWindows.size(); ++i)
                Watch(m_adaptedWindows[i].window);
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
        VoAdaptedWindows before = m_adaptedWindows;
        handler->Unadapt(window, m_adaptedWindows);
        for (const VoAdaptedWindow& record : before)
            if (!IsRecorded(record.window))
                Unwatch(record.window);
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

bool VoSelfVoicing::IsRecorded(const wxWindow* window) const
{
    return std::any_of(m_adaptedWindows.begin(), m_adaptedWindows.end(),
                       [window](const VoAdaptedWindow& record) { return record.window == window; });
}

void VoSelfVoicing::Watch(wxWindow* window)
{
    // Bound once per window; the record list may name a window only once
    // anyway, one adapter each.
    window->Unbind(wxEVT_DESTROY, &VoSelfVoicing::OnWindowDestroy, this);
    window->Bind(wxEVT_DESTROY, &VoSelfVoicing::OnWindowDestroy, this);
}

void VoSelfVoicing::Unwatch(wxWindow* window)
{
    window->Unbind(wxEVT_DESTROY, &VoSelfVoicing::OnWindowDestroy, this);
}

void VoSelfVoicing::OnWindowDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    wxWindow* window = event.GetWindow();
    for (auto it = m_adaptedWindows.begin(); it != m_adaptedWindows.end();)
    {
        if (it->window != window)
        {
            ++it;
            continue;
        }
        // The window is half destroyed and must leave with its own handler
        // only. The adapter may still be on the stack of this very event
        // (it passed the event on to the window), so it is deleted later.
        VoAdapter* adapter = it->adapter;
        if (IsInHandlerChain(window, adapter))
            window->RemoveEventHandler(adapter);
        adapter->Detach();
        if (wxTheApp)
            wxTheApp->ScheduleForDestruction(adapter);
        else
            delete adapter;
        it = m_adaptedWindows.erase(it);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoViewManager.h"

#include "menu/VoCastIfKindOf.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoSummaryView.h"
#include "menu/VoView.h"

#include <wx/app.h>
#include <wx/window.h>

// Owns the views and the menu controller, keeps track of the current view and holds the speech
// they use. Views are made on demand from their class information, at most one per class through
// FindOrCreateView, and ActivateView switches between them. Clear takes down the views first and
// the controller after them.
wxIMPLEMENT_ABSTRACT_CLASS(VoViewManager, wxEvtHandler);

VoViewManager* VoViewManager::sm_viewManager = nullptr;

VoViewManager::VoViewManager()
{
    sm_viewManager = this;
    m_speech.SetQueuedCallback(
        [this]
        {
            // The container is looked up when the callback runs, so it may be set after
            // construction or be absent.
            if (m_containerCtrl)
                m_containerCtrl->RequestIdleUpdate();
        });
}

VoViewManager::~VoViewManager()
{
    // Cleared before the teardown, so code that runs while views and controller are deleted finds
    // no manager here.
    sm_viewManager = nullptr;
    Clear();
}

bool VoViewManager::ActivateView(VoView* view, VoDocument* document)
{
    if (!view)
        return false;
    // The document is not looked at in this case; SetDocument changes it for a view that is
    // already current.
    if (view == m_currentView)
        return true;
    if (m_currentView)
        DeactivateView(m_currentView);
    // The old view has been asked to leave by now, so a refusal here can end with no current view.
    if (!view->Activate(this, document))
        return false;
    view->SetActive(true);
    m_currentView = view;
    return true;
}

bool VoViewManager::DeactivateView(VoView* view)
{
    if (!view)
        return false;
    // A view that refuses stays current and active.
    if (!view->Deactivate(this))
        return false;
    if (view == m_currentView)
        m_currentView = nullptr;
    view->SetActive(false);
    return true;
}

bool VoViewManager::ChangeModalDepth(bool entering)
{
    // Calls must come in pairs: entering twice and leaving once leaves a depth of 1.
    m_modalDepth += entering ? 1 : -1;
    return true;
}

bool VoViewManager::ShowInitialView()
{
    VoSummaryView* view = VoCastIfKindOf<VoSummaryView>(FindOrCreateView(wxCLASSINFO(VoSummaryView)));
    if (!view)
        return true;
    // Activation comes before SetText because it makes the panel the text goes into.
    ActivateView(view, nullptr);
    view->SetText(GetSummaryText());
    if (m_menuListCtrl)
        m_menuListCtrl->SetFocus();
    return true;
}

bool VoViewManager::ShowInitialMenu(VoMenu* menu)
{
    return m_menuController ? m_menuController->SetMenu(menu) : true;
}

bool VoViewManager::ApplyVisualSettings(wxWindow* window, int flags)
{
    if (!window && wxTheApp)
        window = wxTheApp->GetTopWindow();
    // Done before the window check, so the controller gets the settings even when there is no
    // window.
    if (m_menuController)
        m_menuController->ApplyVisualSettings(flags);
    if (!window)
        return true;
    wxSysColourChangedEvent event;
    event.SetEventObject(window);
    // The flags travel as the event's identifier, where handlers can read them with GetId.
    event.SetId(flags);
    window->GetEventHandler()->ProcessEvent(event);
    return true;
}

bool VoViewManager::StopSpeaking()
{
    // Through the channel, so that the rest of a long listing, spoken a
    // piece at a time, ends with the piece being heard.
    return m_speech.StopChannel(VoCHANNEL_MAIN);
}

bool VoViewManager::IsSpeaking()
{
    const wxTextToSpeech& tts = m_speech.GetTextToSpeech(VoCHANNEL_MAIN, true);
    // Paused speech counts as speaking.
    return tts.IsSpeaking() || tts.IsPaused();
}

bool VoViewManager::OnIdleUpdate()
{
    if (m_menuController)
        m_menuController->OnIdle();
    return true;
}

VoView* VoViewManager::FindView(const wxClassInfo* classInfo) const
{
    for (VoView* view : m_views)
        if (view->GetClassInfo() == classInfo)
            return view;
    return nullptr;
}

VoView* VoViewManager::FindOrCreateView(const wxClassInfo* classInfo)
{
    if (!classInfo)
        return nullptr;
    if (VoView* view = FindView(classInfo))
        return view;
    // An abstract class cannot create objects, so it is turned away here.
    if (!classInfo->IsDynamic())
        return nullptr;
    wxObject* object = classInfo->CreateObject();
    if (!object)
        return nullptr;
    if (!object->IsKindOf(wxCLASSINFO(VoView)))
    {
        // Created but not a view: nobody else would delete it.
        delete object;
        return nullptr;
    }
    VoView* view = static_cast<VoView*>(object);
    // Until this is set, the view's GetSpeech returns null.
    view->SetViewManager(this);
    m_views.push_back(view);
    return view;
}

void VoViewManager::ClearViews()
{
    if (m_currentView)
        DeactivateView(m_currentView);
    // The views are about to go, whether or not the current one agreed to be
    // deactivated; keep no pointer to a deleted view.
    if (m_currentView)
    {
        m_currentView->SetActive(false);
        m_currentView = nullptr;
    }
    while (!m_views.empty())
    {
        VoView* view = m_views.front();
        // Taken off the list before it is destroyed, so FindView cannot return a view on its way
        // out. Reading the front anew each time also covers views added meanwhile.
        m_views.erase(m_views.begin());
        view->DestroyWindow(this);
        delete view;
    }
}

void VoViewManager::Clear()
{
    // The views go while the controller still exists, so their Deactivate and DestroyWindow can
    // still use it.
    ClearViews();
    SetMenuController(nullptr);
}

void VoViewManager::SetMenuController(VoMenuController* controller)
{
    // Without this check, setting the same controller again would delete the one in use.
    if (controller == m_menuController)
        return;
    VoMenuController* old = m_menuController;
    // Replaced before the old one is deleted, so code run by its destructor does not reach it
    // through the manager.
    m_menuController = controller;
    delete old;
}

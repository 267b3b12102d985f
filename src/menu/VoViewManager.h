// The hub of the menu framework: one instance, reachable through Get(). It
// holds the speech front end and the visual settings, owns the menu
// controller and the views, points at the container's controls and the
// shortcut manager, and counts the open modal menus.
#pragma once

#include "settings/VoVisualSettings.h"
#include "speech/VoSpeech.h"

#include <wx/event.h>

#include <vector>

class wxTextCtrl;
class wxWindow;
class wxShortcutManager;
class VoContainerCtrl;
class VoDocument;
class VoMenu;
class VoMenuController;
class VoMenuListCtrl;
class VoPagerCtrl;
class VoView;

class VoViewManager : public wxEvtHandler
{
public:
    VoViewManager();
    ~VoViewManager() override;

    // The live view manager, or null.
    static VoViewManager* Get() { return sm_viewManager; }

    virtual bool ActivateView(VoView* view, VoDocument* document);
    virtual bool DeactivateView(VoView* view);
    // Entering raises the modal depth by one, leaving lowers it.
    virtual bool ChangeModalDepth(bool entering);
    // Shows the summary view with the summary text; focus to the menu list.
    virtual bool ShowInitialView();
    // Restyles the menu list and sends a system-colour-changed event whose id
    // is flags to window (the top window when null).
    virtual bool ApplyVisualSettings(wxWindow* window, int flags);
    // Main channel only.
    virtual bool StopSpeaking();
    virtual bool IsSpeaking();
    // The controller's idle work; called from the container's idle handler.
    virtual bool OnIdleUpdate();

    // Makes menu the controller's home and current menu.
    bool ShowInitialMenu(VoMenu* menu);

    VoView* FindView(const wxClassInfo* classInfo) const;
    VoView* FindOrCreateView(const wxClassInfo* classInfo);
    // Deactivates the current view, then destroys and deletes every view.
    void ClearViews();
    // ClearViews, then deletes the controller and with it the menu tree.
    void Clear();

    VoSpeech& GetSpeech() { return m_speech; }
    VoVisualSettings& GetVisualSettings() { return m_visualSettings; }

    VoMenuController* GetMenuController() const { return m_menuController; }
    // Deletes the held controller unless it is the one given.
    void SetMenuController(VoMenuController* controller);

    wxShortcutManager* GetShortcutManager() const { return m_shortcutManager; }
    void SetShortcutManager(wxShortcutManager* manager) { m_shortcutManager = manager; }
    VoMenuListCtrl* GetMenuListCtrl() const { return m_menuListCtrl; }
    void SetMenuListCtrl(VoMenuListCtrl* ctrl) { m_menuListCtrl = ctrl; }
    VoContainerCtrl* GetContainerCtrl() const { return m_containerCtrl; }
    void SetContainerCtrl(VoContainerCtrl* ctrl) { m_containerCtrl = ctrl; }
    VoPagerCtrl* GetViewPagerCtrl() const { return m_viewPagerCtrl; }
    void SetViewPagerCtrl(VoPagerCtrl* ctrl) { m_viewPagerCtrl = ctrl; }
    wxTextCtrl* GetTitleCtrl() const { return m_titleCtrl; }
    void SetTitleCtrl(wxTextCtrl* ctrl) { m_titleCtrl = ctrl; }
    wxTextCtrl* GetDescriptionCtrl() const { return m_descriptionCtrl; }
    void SetDescriptionCtrl(wxTextCtrl* ctrl) { m_descriptionCtrl = ctrl; }
    const wxString& GetSummaryText() const { return m_summaryText; }
    void SetSummaryText(const wxString& text) { m_summaryText = text; }
    int GetModalDepth() const { return m_modalDepth; }
    VoView* GetCurrentView() const { return m_currentView; }
    const std::vector<VoView*>& GetViews() const { return m_views; }

private:
    // Declaration order sets destruction order: speech goes before the visual
    // settings, the summary text and the view array.
    std::vector<VoView*> m_views;
    VoView* m_currentView = nullptr;
    VoMenuListCtrl* m_menuListCtrl = nullptr;
    VoContainerCtrl* m_containerCtrl = nullptr;
    VoPagerCtrl* m_viewPagerCtrl = nullptr;
    wxTextCtrl* m_titleCtrl = nullptr;
    wxTextCtrl* m_descriptionCtrl = nullptr;
    VoMenuController* m_menuController = nullptr;
    wxString m_summaryText;
    int m_modalDepth = 0;
    VoVisualSettings m_visualSettings;
    VoSpeech m_speech;
    wxShortcutManager* m_shortcutManager = nullptr;

    static VoViewManager* sm_viewManager;

    wxDECLARE_ABSTRACT_CLASS(VoViewManager);
};

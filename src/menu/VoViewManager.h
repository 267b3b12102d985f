// SPDX-License-Identifier: GPL-3.0-or-later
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

    // Makes view the current view showing document: the current one is
    // deactivated first. False when view is null or refuses to activate.
    virtual bool ActivateView(VoView* view, VoDocument* document);
    // Deactivates view; it stops being the current view. False when view is
    // null or refuses.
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
    // Whether the main channel is speaking or paused.
    virtual bool IsSpeaking();
    // The controller's idle work; called from the container's idle handler.
    virtual bool OnIdleUpdate();

    // Makes menu the controller's home and current menu.
    bool ShowInitialMenu(VoMenu* menu);

    // The view of exactly this class among those made so far, or null.
    VoView* FindView(const wxClassInfo* classInfo) const;
    // The view of this class, made (and owned from then on) the first time it
    // is asked for; null when the class cannot be created or is not a view.
    VoView* FindOrCreateView(const wxClassInfo* classInfo);
    // Deactivates the current view, then destroys and deletes every view.
    void ClearViews();
    // ClearViews, then deletes the controller and with it the menu tree.
    void Clear();

    // The speech front end: everything the program says goes through it.
    VoSpeech& GetSpeech() { return m_speech; }
    // Text size and colours for partially sighted users, applied to every
    // window.
    VoVisualSettings& GetVisualSettings() { return m_visualSettings; }

    // The controller that moves through the menus (owned), or null before
    // SetMenuController.
    VoMenuController* GetMenuController() const { return m_menuController; }
    // Deletes the held controller unless it is the one given.
    void SetMenuController(VoMenuController* controller);

    // The program's shortcut table (not owned), or null: with one, adapters
    // answer its speech commands.
    wxShortcutManager* GetShortcutManager() const { return m_shortcutManager; }
    // Points at the program's shortcut table, which must outlive the windows
    // that use it.
    void SetShortcutManager(wxShortcutManager* manager) { m_shortcutManager = manager; }
    // The list that shows the current menu (not owned: the window owns its
    // controls, like the four below).
    VoMenuListCtrl* GetMenuListCtrl() const { return m_menuListCtrl; }
    // Points at the menu list; set before ShowInitialMenu.
    void SetMenuListCtrl(VoMenuListCtrl* ctrl) { m_menuListCtrl = ctrl; }
    // The menu interface holding title, list, view area and description.
    VoContainerCtrl* GetContainerCtrl() const { return m_containerCtrl; }
    // Points at the container; its idle handler flushes the speech queued
    // meanwhile.
    void SetContainerCtrl(VoContainerCtrl* ctrl) { m_containerCtrl = ctrl; }
    // The view area, whose pages are the views.
    VoPagerCtrl* GetViewPagerCtrl() const { return m_viewPagerCtrl; }
    // Points at the view area.
    void SetViewPagerCtrl(VoPagerCtrl* ctrl) { m_viewPagerCtrl = ctrl; }
    // The field that shows the current menu's title.
    wxTextCtrl* GetTitleCtrl() const { return m_titleCtrl; }
    // Points at the title field.
    void SetTitleCtrl(wxTextCtrl* ctrl) { m_titleCtrl = ctrl; }
    // The field that shows the selected item's description.
    wxTextCtrl* GetDescriptionCtrl() const { return m_descriptionCtrl; }
    // Points at the description field.
    void SetDescriptionCtrl(wxTextCtrl* ctrl) { m_descriptionCtrl = ctrl; }
    // The text of the summary view that ShowInitialView shows.
    const wxString& GetSummaryText() const { return m_summaryText; }
    // Sets the summary view's text: what the program is, in a sentence or two.
    void SetSummaryText(const wxString& text) { m_summaryText = text; }
    // Number of modal menus open now; 0 when none.
    int GetModalDepth() const { return m_modalDepth; }
    // The active view, or null.
    VoView* GetCurrentView() const { return m_currentView; }
    // Every view made so far (owned).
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

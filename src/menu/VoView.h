// Views put a window into the container's view area beside the menu and can
// speak about it. VoDocument is what a view may show.
#pragma once

#include <wx/event.h>

class wxWindow;
class VoMenu;
class VoSpeech;
class VoViewManager;

class VoDocument : public wxEvtHandler
{
public:
    VoDocument() = default;

    wxDECLARE_ABSTRACT_CLASS(VoDocument);
};

// A view: what the container's view area shows for a document, made by the
// view manager, which activates and deactivates it as the user moves.
class VoView : public wxEvtHandler
{
public:
    VoView() = default;
    ~VoView() override = default;

    virtual bool Activate(VoViewManager* viewManager, VoDocument* document) = 0;
    virtual bool Deactivate(VoViewManager* viewManager) = 0;
    virtual bool CreateWindow(VoViewManager* viewManager) = 0;
    // Called just before the view manager deletes the view.
    virtual bool DestroyWindow(VoViewManager* viewManager) = 0;
    virtual bool SetDocument(VoDocument* document);
    // Asked before every menu change; false keeps the menu where it is.
    virtual bool CanLeaveMenu(VoMenu* from, VoMenu* to);
    // Selects the view's page in the pager without taking the focus.
    virtual bool ShowWindow(VoViewManager* viewManager);

    // Channels: 0 main, 1 content, -1 the view's own, -2 (stop, pause) both.
    virtual bool SayOnChannel(int channel, const wxString& text, int flags, int verbosity);
    virtual bool Say(const wxString& text, int flags, int verbosity);
    virtual bool StopSpeech(int channel);
    virtual bool PauseOrResumeSpeech(int channel);
    virtual bool SkipForward(int channel);
    virtual bool SkipBack(int channel);
    virtual bool IsSpeaking(int channel);
    virtual bool IsSpeakingOrPaused(int channel);
    virtual bool CanPause(int channel);
    virtual bool IsPaused(int channel);

    // -1 gives the view's channel; anything but 0 and 1 then gives 0.
    int ResolveChannel(int channel) const;
    VoSpeech* GetSpeech() const;

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    wxWindow* GetWindow() const { return m_window; }
    VoDocument* GetDocument() const { return m_document; }
    VoViewManager* GetViewManager() const { return m_viewManager; }
    void SetViewManager(VoViewManager* viewManager) { m_viewManager = viewManager; }
    int GetChannel() const { return m_channel; }

protected:
    bool m_active = false;
    wxWindow* m_window = nullptr;
    VoDocument* m_document = nullptr;
    VoViewManager* m_viewManager = nullptr;
    int m_channel = 0;

    wxDECLARE_ABSTRACT_CLASS(VoView);
};

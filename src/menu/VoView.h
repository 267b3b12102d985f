// SPDX-License-Identifier: GPL-3.0-or-later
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

    // Becomes the current view showing document: makes its window if need be
    // and shows it. False refuses.
    virtual bool Activate(VoViewManager* viewManager, VoDocument* document) = 0;
    // Stops being the current view; false refuses.
    virtual bool Deactivate(VoViewManager* viewManager) = 0;
    // Makes the view's window as a page of the view area (the pager owns it);
    // once.
    virtual bool CreateWindow(VoViewManager* viewManager) = 0;
    // Called just before the view manager deletes the view.
    virtual bool DestroyWindow(VoViewManager* viewManager) = 0;
    // Shows document from now on (not owned). True.
    virtual bool SetDocument(VoDocument* document);
    // Asked before every menu change; false keeps the menu where it is.
    virtual bool CanLeaveMenu(VoMenu* from, VoMenu* to);
    // Selects the view's page in the pager without taking the focus.
    virtual bool ShowWindow(VoViewManager* viewManager);

    // Channels: 0 main, 1 content, -1 the view's own, -2 (stop, pause) both.
    virtual bool SayOnChannel(int channel, const wxString& text, int flags, int verbosity);
    // Says text on the view's own channel, with VoSPEECH_ flags, worded at
    // verbosity; false without speech.
    virtual bool Say(const wxString& text, int flags, int verbosity);
    // Silences the channel.
    virtual bool StopSpeech(int channel);
    // Pauses or resumes the channel.
    virtual bool PauseOrResumeSpeech(int channel);
    // Skips one unit forward where the engine can.
    virtual bool SkipForward(int channel);
    // Skips one unit back where the engine can.
    virtual bool SkipBack(int channel);
    // Whether the channel's engine speaks.
    virtual bool IsSpeaking(int channel);
    // Whether it speaks or is paused.
    virtual bool IsSpeakingOrPaused(int channel);
    // Whether it speaks and is not paused.
    virtual bool CanPause(int channel);
    // Whether it is paused.
    virtual bool IsPaused(int channel);

    // -1 gives the view's channel; anything but 0 and 1 then gives 0.
    int ResolveChannel(int channel) const;
    // The view manager's speech, or null without a view manager.
    VoSpeech* GetSpeech() const;

    // Whether this is the current view.
    bool IsActive() const { return m_active; }
    // The view manager sets it as it activates and deactivates the view.
    void SetActive(bool active) { m_active = active; }
    // The view's window (the pager owns it), or null before CreateWindow.
    wxWindow* GetWindow() const { return m_window; }
    // The document shown (not owned), or null.
    VoDocument* GetDocument() const { return m_document; }
    // The view manager that owns the view, or null.
    VoViewManager* GetViewManager() const { return m_viewManager; }
    // Sets it; the view manager does so as it makes the view.
    void SetViewManager(VoViewManager* viewManager) { m_viewManager = viewManager; }
    // The view's own channel: VoCHANNEL_MAIN or VoCHANNEL_CONTENT.
    int GetChannel() const { return m_channel; }

protected:
    // See IsActive.
    bool m_active = false;
    // See GetWindow.
    wxWindow* m_window = nullptr;
    // See GetDocument.
    VoDocument* m_document = nullptr;
    // See GetViewManager.
    VoViewManager* m_viewManager = nullptr;
    // See GetChannel.
    int m_channel = 0;

    wxDECLARE_ABSTRACT_CLASS(VoView);
};

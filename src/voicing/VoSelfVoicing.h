// SPDX-License-Identifier: GPL-3.0-or-later
// The self-voicing manager of one window tree: it walks the tree, lets the
// voice adaptation handlers attach adapters, and removes exactly the adapters
// it attached again (at Unadapt, at its destruction, or when a window goes).
// A window that wants to speak holds one of these and calls Adapt(this, 0)
// once its controls exist.
#pragma once

#include "voicing/VoVoiceAdaptationHandler.h"

#include <wx/event.h>
#include <wx/module.h>

class wxShortcutManager;
class wxWindow;
class wxWindowDestroyEvent;
class VoAdapter;
class VoSpeech;

class VoSelfVoicing : public wxEvtHandler
{
public:
    // Null speech and shortcut manager mean the view manager's; without a
    // view manager the adapters work silently.
    explicit VoSelfVoicing(wxWindow* window = nullptr, VoSpeech* speech = nullptr,
                           wxShortcutManager* shortcutManager = nullptr);
    ~VoSelfVoicing() override;

    // Flag 0x1 also installs the shortcut manager's accelerator table on the
    // window. False when already adapted or without a window.
    virtual bool Adapt(wxWindow* window = nullptr, int flags = 0);
    // Removes the adapters this manager attached to the window tree; false when
    // it was not adapted. The destructor does it too.
    virtual bool Unadapt();
    // Attaches the adapter the handlers choose for window (if it has none) and,
    // with recurse, for its children; for a window that may be created after
    // Adapt.
    virtual bool AdaptWindow(wxWindow* window, bool recurse);
    // Removes the adapter of window and, with recurse, its children's.
    virtual bool UnadaptWindow(wxWindow* window, bool recurse);

    // Whether Adapt succeeded and Unadapt has not run since.
    bool IsAdapted() const { return m_adapted; }
    // The top of the adapted window tree (not owned), or null.
    wxWindow* GetWindow() const { return m_window; }
    // The speech front end the adapters speak through (not owned), or null:
    // silent.
    VoSpeech* GetSpeech() const { return m_speech; }
    // The shortcut table whose speech commands the adapters answer (not owned),
    // or null.
    wxShortcutManager* GetShortcutManager() const { return m_shortcutManager; }
    // The adapters this manager attached and that are still in place.
    const VoAdaptedWindows& GetAdaptedWindows() const { return m_adaptedWindows; }

private:
    // Tells the manager of a destroyed window. Bound as a functor rather
    // than with the manager as the event sink: the toolkit keeps a linear
    // list of the connections of a sink, which made watching n windows cost
    // n squared.
    struct DestroyWatcher
    {
        VoSelfVoicing* owner;
        void operator()(wxWindowDestroyEvent& event) const { owner->OnWindowDestroy(event); }
    };

    void Watch(wxWindow* window);
    void Unwatch(wxWindow* window);
    void OnWindowDestroy(wxWindowDestroyEvent& event);

    wxWindow* m_window = nullptr;
    VoSpeech* m_speech = nullptr;
    wxShortcutManager* m_shortcutManager = nullptr;
    bool m_adapted = false;
    VoAdaptedWindows m_adaptedWindows;
    DestroyWatcher m_destroyWatcher{this};

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoSelfVoicing);
};

// Registers the stock handlers at start-up and deletes them at exit.
class VoSelfVoicingModule : public wxModule
{
public:
    // Registers the stock voice adaptation handlers.
    bool OnInit() override;
    // Deletes them.
    void OnExit() override;

private:
    wxDECLARE_DYNAMIC_CLASS(VoSelfVoicingModule);
};

// The first adapter in the window's event handler chain, or null.
VoAdapter* FindAdapter(wxWindow* window);
// True when the handler is in the window's chain.
bool IsInHandlerChain(wxWindow* window, const wxEvtHandler* handler);
// For windows that create their own adapter: sets its window, pushes it and
// applies the visual settings. The caller keeps the ownership and must
// remove it (DetachAdapter) before the window goes.
void AttachAdapter(wxWindow* window, VoAdapter* adapter);
// Removes the adapter from the window's chain if it is there; the caller
// deletes it.
void DetachAdapter(wxWindow* window, VoAdapter* adapter);

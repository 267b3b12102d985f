// Voice adaptation handlers decide which adapter fits a window, create it and
// push it onto the window's event handler chain. The registry is one ordered
// list of handlers, filled at start-up by the self-voicing module.
#pragma once

#include <wx/object.h>

#include <vector>

class wxShortcutManager;
class wxWindow;
class VoAdapter;
class VoSpeech;

// One adapter pushed by a self-voicing manager, and the window it is on.
// Window ids repeat (wxID_OK, wxID_STATIC), so the pair itself is recorded.
struct VoAdaptedWindow
{
    wxWindow* window;
    VoAdapter* adapter;
};
using VoAdaptedWindows = std::vector<VoAdaptedWindow>;

class VoVoiceAdaptationHandler : public wxObject
{
public:
    VoVoiceAdaptationHandler() = default;
    ~VoVoiceAdaptationHandler() override = default;

    virtual bool CanAdapt(wxWindow* window) const = 0;
    virtual VoAdapter* CreateAdapter(wxWindow* window) const = 0;
    // Creates the window's adapter, pushes it and records the pair.
    virtual bool Adapt(wxWindow* window, VoSpeech* speech, wxShortcutManager* shortcutManager,
                       VoAdaptedWindows& adapted);
    // Removes and deletes the adapters recorded for the window, and only
    // those.
    virtual bool Unadapt(wxWindow* window, VoAdaptedWindows& adapted);
    // Whether the children of a window this handler adapts are visited.
    virtual bool AdaptChildren(wxWindow* window) const = 0;

protected:
    // Creates nothing when the adapter is null; true when it was pushed.
    static bool Push(wxWindow* window, VoAdapter* adapter, VoSpeech* speech,
                     wxShortcutManager* shortcutManager, VoAdaptedWindows& adapted);

private:
    wxDECLARE_ABSTRACT_CLASS(VoVoiceAdaptationHandler);
};

// The toolkit's stock controls, containers and static windows.
class VoStandardControlsVoiceAdaptationHandler : public VoVoiceAdaptationHandler
{
public:
    bool CanAdapt(wxWindow* window) const override;
    VoAdapter* CreateAdapter(wxWindow* window) const override;
    bool AdaptChildren(wxWindow*) const override { return true; }

private:
    wxDECLARE_DYNAMIC_CLASS(VoStandardControlsVoiceAdaptationHandler);
};

// Text and search controls; their inner windows are not visited, except a
// search control's edit field, which gets an adapter of its own.
class VoTextCtrlVoiceAdaptationHandler : public VoVoiceAdaptationHandler
{
public:
    bool CanAdapt(wxWindow* window) const override;
    VoAdapter* CreateAdapter(wxWindow* window) const override;
    bool Adapt(wxWindow* window, VoSpeech* speech, wxShortcutManager* shortcutManager,
               VoAdaptedWindows& adapted) override;
    bool Unadapt(wxWindow* window, VoAdaptedWindows& adapted) override;
    bool AdaptChildren(wxWindow*) const override { return false; }

    // The edit field inside a search control (a kind of wxTextCtrl), or null
    // where the control is native and has none.
    static wxWindow* FindSearchField(wxWindow* searchCtrl);

private:
    wxDECLARE_DYNAMIC_CLASS(VoTextCtrlVoiceAdaptationHandler);
};

// The menu interface's container speaks through the menu controller; an
// adapter on it or its controls would speak every move twice. It claims the
// container, attaches nothing and keeps the walk out of it.
class VoMenuContainerVoiceAdaptationHandler : public VoVoiceAdaptationHandler
{
public:
    bool CanAdapt(wxWindow* window) const override;
    VoAdapter* CreateAdapter(wxWindow*) const override { return nullptr; }
    bool Adapt(wxWindow*, VoSpeech*, wxShortcutManager*, VoAdaptedWindows&) override { return true; }
    bool Unadapt(wxWindow*, VoAdaptedWindows&) override { return true; }
    bool AdaptChildren(wxWindow*) const override { return false; }

private:
    wxDECLARE_DYNAMIC_CLASS(VoMenuContainerVoiceAdaptationHandler);
};

// The registry. Handlers are owned by it once added.
void AddVoiceAdaptationHandler(VoVoiceAdaptationHandler* handler);
void ClearVoiceAdaptationHandlers();
// The first registered handler that can adapt the window, or null.
VoVoiceAdaptationHandler* FindVoiceAdaptationHandler(wxWindow* window);
const std::vector<VoVoiceAdaptationHandler*>& GetVoiceAdaptationHandlers();

// SPDX-License-Identifier: GPL-3.0-or-later
// Voice adaptation handlers decide which adapter fits a window, create it and
// push it onto the window's event handler chain. The registry is one ordered
// list of handlers, filled at start-up by the self-voicing module.
#pragma once

#include <wx/object.h>

#include <functional>
#include <unordered_map>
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

// The adapters a manager pushed, at most one per window, found by window in
// constant time (trees of thousands of controls are adapted and unadapted
// whole). The order of the records is not kept.
class VoAdaptedWindows
{
public:
    using Listener = std::function<void(wxWindow*)>;

    // False, recording nothing, when the window has a record already.
    bool Add(wxWindow* window, VoAdapter* adapter);
    // The window's adapter, or null.
    VoAdapter* Find(const wxWindow* window) const;
    // Forgets the window's record and returns its adapter (null for none).
    VoAdapter* Remove(wxWindow* window);

    // Told of each window recorded and forgotten.
    void SetListeners(Listener added, Listener removed);

    size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    const VoAdaptedWindow& operator[](size_t i) const { return m_records[i]; }
    std::vector<VoAdaptedWindow>::const_iterator begin() const { return m_records.begin(); }
    std::vector<VoAdaptedWindow>::const_iterator end() const { return m_records.end(); }

private:
    std::vector<VoAdaptedWindow> m_records;
    std::unordered_map<const wxWindow*, size_t> m_index;
    Listener m_added;
    Listener m_removed;
};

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

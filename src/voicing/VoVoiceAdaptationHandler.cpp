// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicing/VoVoiceAdaptationHandler.h"

#include "menu/VoContainerCtrl.h"
#include "voicing/VoAdapter.h"
#include "voicing/VoSelfVoicing.h"
#include "voicing/VoStandardAdapters.h"
#include "voicing/VoTextCtrlAdapter.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/srchctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <memory>

// Matches windows to adapters and attaches them. A lookup asks the registered handlers in the
// order they were added and takes the first whose CanAdapt accepts the window. That handler's
// Adapt creates an adapter and gives it to Push, which records the pair in the caller's
// VoAdaptedWindows before touching the window's event handler chain. Unadapt takes the record out
// first, then unlinks and deletes the adapter. The text handler does both steps a second time for
// the field inside a search control, while the menu container handler attaches nothing.
wxIMPLEMENT_ABSTRACT_CLASS(VoVoiceAdaptationHandler, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(VoStandardControlsVoiceAdaptationHandler, VoVoiceAdaptationHandler);
wxIMPLEMENT_DYNAMIC_CLASS(VoTextCtrlVoiceAdaptationHandler, VoVoiceAdaptationHandler);
wxIMPLEMENT_DYNAMIC_CLASS(VoMenuContainerVoiceAdaptationHandler, VoVoiceAdaptationHandler);

namespace
{

// The list is built on the first call, so it exists whenever a handler is added. It holds plain
// pointers; ClearVoiceAdaptationHandlers is what deletes them.
std::vector<VoVoiceAdaptationHandler*>& Registry()
{
    static std::vector<VoVoiceAdaptationHandler*> handlers;
    return handlers;
}

// IsKindOf accepts derived classes too, which is why the order of tests in the CreateAdapter
// methods matters. A null window is of no kind.
bool IsKind(const wxWindow* window, const wxClassInfo* info)
{
    return window && window->IsKindOf(info);
}

} // namespace

// Handler base

bool VoAdaptedWindows::Add(wxWindow* window, VoAdapter* adapter)
{
    if (!window || m_index.count(window))
        return false;
    // Taken before the push, the size is the position the new record will get: with two records
    // held, the third goes to 2.
    m_index[window] = m_records.size();
    m_records.push_back({window, adapter});
    // Called once both containers agree, so a listener can already find the window.
    if (m_added)
        m_added(window);
    return true;
}

VoAdapter* VoAdaptedWindows::Find(const wxWindow* window) const
{
    const auto it = m_index.find(window);
    return it == m_index.end() ? nullptr : m_records[it->second].adapter;
}

VoAdapter* VoAdaptedWindows::Remove(wxWindow* window)
{
    const auto it = m_index.find(window);
    if (it == m_index.end())
        return nullptr;
    // Copied out now, because erasing the entry invalidates the iterator.
    const size_t i = it->second;
    VoAdapter* adapter = m_records[i].adapter;
    m_index.erase(it);
    // The last record takes the place of the one removed.
    if (i + 1 != m_records.size())
    {
        // Removing A from A, B, C copies C to position 0 and points its index there, leaving C, B.
        // When the removed record is itself the last, this must be skipped, or the index entry
        // just erased would be written back.
        m_records[i] = m_records.back();
        m_index[m_records[i].window] = i;
    }
    m_records.pop_back();
    if (m_removed)
        m_removed(window);
    return adapter;
}

// Replaces both listeners; an empty one switches that notice off. Windows recorded earlier are not
// announced.
void VoAdaptedWindows::SetListeners(Listener added, Listener removed)
{
    m_added = std::move(added);
    m_removed = std::move(removed);
}

bool VoVoiceAdaptationHandler::Push(wxWindow* window, VoAdapter* adapter, VoSpeech* speech,
                                    wxShortcutManager* shortcutManager, VoAdaptedWindows& adapted)
{
    // A null adapter is an ordinary case: CreateAdapter returns null for a window it has no
    // adapter for.
    if (!window || !adapter)
        return false;
    // Recording comes first, so a window that already has a record is refused before its chain
    // changes. The adapter passed in is then deleted here, since nobody else holds it.
    if (!adapted.Add(window, adapter))
    {
        delete adapter;
        return false;
    }
    // The adapter gets its window, speech and shortcuts before it joins the chain, where events
    // start to reach it.
    adapter->SetWindow(window);
    if (speech)
        adapter->SetSpeech(speech);
    if (shortcutManager)
        adapter->SetShortcutManager(shortcutManager);
    window->PushEventHandler(adapter);
    adapter->ApplyVisualSettings(0xFFFF);
    return true;
}

bool VoVoiceAdaptationHandler::Adapt(wxWindow* window, VoSpeech* speech, wxShortcutManager* shortcutManager,
                                     VoAdaptedWindows& adapted)
{
    // For a window already recorded, the fresh adapter is created and then deleted by Push, and
    // the result is false.
    return Push(window, CreateAdapter(window), speech, shortcutManager, adapted);
}

bool VoVoiceAdaptationHandler::Unadapt(wxWindow* window, VoAdaptedWindows& adapted)
{
    // The record goes whether or not the adapter is still in the chain. The result is true even
    // when there was no record.
    VoAdapter* adapter = adapted.Remove(window);
    // Only an adapter still in the chain is ours to delete; one that left
    // it is no longer known to be alive.
    if (adapter && IsInHandlerChain(window, adapter))
    {
        // RemoveEventHandler unlinks without deleting. Deleting first would leave the chain
        // pointing at freed memory.
        window->RemoveEventHandler(adapter);
        delete adapter;
    }
    return true;
}

// Standard controls

bool VoStandardControlsVoiceAdaptationHandler::CanAdapt(wxWindow* window) const
{
    // Order is free here, as one match is enough. Keep the list in step with CreateAdapter: a kind
    // found only here would be claimed and then get no adapter.
    static const wxClassInfo* const kinds[] = {
        wxCLASSINFO(wxDialog),       wxCLASSINFO(wxPanel),         wxCLASSINFO(wxFrame),
        wxCLASSINFO(wxButton),       wxCLASSINFO(wxCheckBox),      wxCLASSINFO(wxRadioButton),
        wxCLASSINFO(wxListBox),      wxCLASSINFO(wxComboBox),      wxCLASSINFO(wxChoice),
        wxCLASSINFO(wxSpinCtrl),     wxCLASSINFO(wxToggleButton),  wxCLASSINFO(wxListCtrl),
        wxCLASSINFO(wxTreeCtrl),     wxCLASSINFO(wxSlider),        wxCLASSINFO(wxHtmlWindow),
        wxCLASSINFO(wxBookCtrlBase), wxCLASSINFO(wxHyperlinkCtrl), wxCLASSINFO(wxStaticText),
        wxCLASSINFO(wxStaticBox),
    };
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [window](const wxClassInfo* info) { return IsKind(window, info); });
}

VoAdapter* VoStandardControlsVoiceAdaptationHandler::CreateAdapter(wxWindow* window) const
{
    // Most specific first: a combo box before a choice and a toggle button
    // before a button wherever the toolkit derives one from the other, and
    // panels last, so panel-derived windows get their own adapter.
    if (IsKind(window, wxCLASSINFO(wxDialog)))
        return new VoDialogAdapter;
    if (IsKind(window, wxCLASSINFO(wxFrame)))
        return new VoFrameAdapter;
    if (IsKind(window, wxCLASSINFO(wxToggleButton)))
        return new VoToggleButtonAdapter;
    if (IsKind(window, wxCLASSINFO(wxButton)))
        return new VoButtonAdapter;
    if (IsKind(window, wxCLASSINFO(wxCheckBox)))
        return new VoCheckBoxAdapter;
    if (IsKind(window, wxCLASSINFO(wxRadioButton)))
        return new VoRadioButtonAdapter;
    if (IsKind(window, wxCLASSINFO(wxListBox)))
        return new VoListBoxAdapter;
    if (IsKind(window, wxCLASSINFO(wxComboBox)))
        return new VoComboBoxAdapter;
    if (IsKind(window, wxCLASSINFO(wxChoice)))
        return new VoChoiceAdapter;
    if (IsKind(window, wxCLASSINFO(wxSpinCtrl)))
        return new VoSpinCtrlAdapter;
    if (IsKind(window, wxCLASSINFO(wxListCtrl)))
        return new VoListCtrlAdapter;
    if (IsKind(window, wxCLASSINFO(wxTreeCtrl)))
        return new VoTreeCtrlAdapter;
    if (IsKind(window, wxCLASSINFO(wxSlider)))
        return new VoSliderAdapter;
    if (IsKind(window, wxCLASSINFO(wxHtmlWindow)))
        return new VoHtmlWindowAdapter;
    if (IsKind(window, wxCLASSINFO(wxBookCtrlBase)))
        return new VoNotebookAdapter;
    if (IsKind(window, wxCLASSINFO(wxHyperlinkCtrl)))
        return new VoHyperlinkCtrlAdapter;
    if (IsKind(window, wxCLASSINFO(wxStaticBox)))
        return new VoStaticBoxAdapter;
    if (IsKind(window, wxCLASSINFO(wxStaticText)))
        return new VoStaticTextAdapter;
    // wxHtmlWindow, for one, derives from wxPanel through wxScrolledWindow and would end up here
    // if this test came earlier.
    if (IsKind(window, wxCLASSINFO(wxPanel)))
        return new VoPanelAdapter;
    return nullptr;
}

// Text controls

bool VoTextCtrlVoiceAdaptationHandler::CanAdapt(wxWindow* window) const
{
    // Both kinds are tested because wxSearchCtrl derives from wxTextCtrl only on some platforms.
    return IsKind(window, wxCLASSINFO(wxSearchCtrl)) || IsKind(window, wxCLASSINFO(wxTextCtrl));
}

VoAdapter* VoTextCtrlVoiceAdaptationHandler::CreateAdapter(wxWindow* window) const
{
    // Tested first, so that a search control which is also a wxTextCtrl gets the search adapter.
    if (IsKind(window, wxCLASSINFO(wxSearchCtrl)))
        return new VoSearchCtrlAdapter;
    if (IsKind(window, wxCLASSINFO(wxTextCtrl)))
        return new VoTextCtrlAdapter(static_cast<wxTextCtrl*>(window));
    return nullptr;
}

wxWindow* VoTextCtrlVoiceAdaptationHandler::FindSearchField(wxWindow* searchCtrl)
{
    if (!IsKind(searchCtrl, wxCLASSINFO(wxSearchCtrl)))
        return nullptr;
    // Only direct children are looked at, and the first text control wins.
    for (wxWindow* child : searchCtrl->GetChildren())
        if (child->IsKindOf(wxCLASSINFO(wxTextCtrl)))
            return child;
    return nullptr;
}

bool VoTextCtrlVoiceAdaptationHandler::Adapt(wxWindow* window, VoSpeech* speech,
                                             wxShortcutManager* shortcutManager, VoAdaptedWindows& adapted)
{
    // When the outer control is refused, its field is left alone.
    if (!VoVoiceAdaptationHandler::Adapt(window, speech, shortcutManager, adapted))
        return false;
    // AdaptChildren is false for this handler, so the field would get no adapter from a walk over
    // the children. Its own Push does not affect the result.
    if (wxWindow* field = FindSearchField(window))
    {
        if (!FindAdapter(field))
            Push(field, new VoSearchCtrlAdapter(static_cast<wxTextCtrl*>(field)), speech, shortcutManager,
                 adapted);
    }
    return true;
}

bool VoTextCtrlVoiceAdaptationHandler::Unadapt(wxWindow* window, VoAdaptedWindows& adapted)
{
    VoVoiceAdaptationHandler::Unadapt(window, adapted);
    // The field has a separate record, so it needs its own removal. Finding it reads the window's
    // children, so the window must still exist.
    if (wxWindow* field = FindSearchField(window))
        VoVoiceAdaptationHandler::Unadapt(field, adapted);
    return true;
}

// Menu container

bool VoMenuContainerVoiceAdaptationHandler::CanAdapt(wxWindow* window) const
{
    // If another registered handler also accepts the container, this one has to be added before
    // it.
    return IsKind(window, wxCLASSINFO(VoContainerCtrl));
}

// Registry

void AddVoiceAdaptationHandler(VoVoiceAdaptationHandler* handler)
{
    // Added at the end, so earlier handlers take precedence. Add each handler once only, as
    // clearing deletes every entry.
    if (handler)
        Registry().push_back(handler);
}

void ClearVoiceAdaptationHandlers()
{
    std::vector<VoVoiceAdaptationHandler*> handlers;
    // The registry is emptied before the first delete, so a lookup made meanwhile finds no handler
    // rather than a deleted one.
    handlers.swap(Registry());
    for (VoVoiceAdaptationHandler* handler : handlers)
        delete handler;
}

VoVoiceAdaptationHandler* FindVoiceAdaptationHandler(wxWindow* window)
{
    if (!window)
        return nullptr;
    // The handler returned still belongs to the registry and is valid until that is cleared.
    for (VoVoiceAdaptationHandler* handler : Registry())
        if (handler->CanAdapt(window))
            return handler;
    return nullptr;
}

const std::vector<VoVoiceAdaptationHandler*>& GetVoiceAdaptationHandlers()
{
    // This is the live list, so adding a handler can invalidate iterators into it.
    return Registry();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/VoHelpProvider.h"

#include "dialogs/VoHtmlToolTip.h"
#include "menu/VoCastIfKindOf.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"
#include "voicing/VoAdapter.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/html/htmlwin.h>
#include <wx/mdi.h>
#include <wx/notebook.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>

// Finds the help text for a window, shows it in a tooltip and speaks it. The key filter turns F1
// into a help event; ShowHelp asks the window's adapter first and falls back to GetHelp, which
// climbs through the parents. For a mouse request GetHelp starts from the window under a stored
// point, which it uses up. One tooltip at a time is current, and one key filter serves all
// providers.
wxIMPLEMENT_ABSTRACT_CLASS(VoProperty, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(VoProperties, wxObject);

namespace
{

// Native tooltips stay off while a help tooltip is being placed, and come
// back however the placing ends.
class NativeToolTipsOff
{
public:
    NativeToolTipsOff() { wxToolTip::Enable(false); }
    ~NativeToolTipsOff() { wxToolTip::Enable(true); }
    NativeToolTipsOff(const NativeToolTipsOff&) = delete;
    NativeToolTipsOff& operator=(const NativeToolTipsOff&) = delete;
};

bool CountsAsShown(wxWindow* window)
{
    if (!window->IsShown())
        return false;
#if wxUSE_MDI
    if (wxMDIChildFrame* child = VoCastIfKindOf<wxMDIChildFrame>(window))
    {
        // Climbs, because the child's direct parent may be the MDI client window and not the
        // frame. Children that aren't active report themselves as shown although another one
        // covers them.
        for (wxWindow* w = child->GetParent(); w; w = w->GetParent())
            if (wxMDIParentFrame* parent = VoCastIfKindOf<wxMDIParentFrame>(w))
                return parent->GetActiveChild() == child;
    }
#endif
    return true;
}

// Returns the deepest match: children are searched before the window's own rectangle is tested,
// even when the point lies outside that rectangle.
wxWindow* WindowAtPoint(wxWindow* window, const wxPoint& point)
{
    if (!CountsAsShown(window))
        return nullptr;
    if (wxNotebook* notebook = VoCastIfKindOf<wxNotebook>(window))
        if (notebook->GetSelection() != wxNOT_FOUND)
            if (wxWindow* found = WindowAtPoint(notebook->GetPage(notebook->GetSelection()), point))
                return found;
    const wxWindowList& children = window->GetChildren();
    // Runs backwards, so of two overlapping siblings the later one in the list wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (wxWindow* found = WindowAtPoint(*it, point))
            return found;
    wxRect rect = window->GetRect();
    // A child's rectangle is relative to its parent's client area: at (10, 20) in a parent whose
    // client area starts at (100, 200) on the screen, it becomes (110, 220).
    if (!window->IsTopLevel() && window->GetParent())
        rect.SetPosition(window->GetParent()->ClientToScreen(rect.GetPosition()));
    return rect.Contains(point) ? window : nullptr;
}

} // namespace

// Some ports (GTK among them) do not turn F1 into a help event: the provider
// does, for the focused window.
class VoHelpKeyFilter : public wxEventFilter
{
public:
    VoHelpKeyFilter() { wxEvtHandler::AddFilter(this); }
    ~VoHelpKeyFilter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        // The filter sees every event of the application before its handlers do, so the cheap test
        // comes first.
        if (event.GetEventType() != wxEVT_KEY_DOWN)
            return Event_Skip;
        const wxKeyEvent& key = static_cast<const wxKeyEvent&>(event);
        // Only F1 alone counts; with Shift or Ctrl it stays free for the program.
        if (key.GetKeyCode() != WXK_F1 || key.GetModifiers() != wxMOD_NONE)
            return Event_Skip;
        wxWindow* window = VoCastIfKindOf<wxWindow>(event.GetEventObject());
        if (!window)
            return Event_Skip;
        wxHelpEvent help(wxEVT_HELP, window->GetId(), wxGetMousePosition(), wxHelpEvent::Origin_Keyboard);
        help.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(help);
        // The key is used up even when no handler took the help event, so the window never sees
        // this key press.
        return Event_Processed;
    }
};

namespace
{
VoHelpKeyFilter* g_keyFilter = nullptr;
// The first provider makes the filter and the last one removes it. With a filter for each, two
// providers alive together would answer one F1 twice.
int g_providers = 0;
} // namespace

VoHelpProvider::VoHelpProvider(VoSpeech* speech) : m_speech(speech)
{
    if (g_providers++ == 0)
        g_keyFilter = new VoHelpKeyFilter;
}

VoHelpProvider::~VoHelpProvider()
{
    // The tooltip was given a pointer to its provider, so it has to go first.
    VoHelpToolTip::DestroyCurrent();
    if (--g_providers == 0)
    {
        delete g_keyFilter;
        g_keyFilter = nullptr;
    }
}

wxString VoHelpProvider::GetOwnHelp(const wxWindowBase* window)
{
    // Names the base class to get this window's own text; the override would climb to the parents.
    return wxSimpleHelpProvider::GetHelp(window);
}

wxWindow* VoHelpProvider::FindWindowAtPoint(const wxPoint& point)
{
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
        if (wxWindow* found = WindowAtPoint(*it, point))
            return found;
    return nullptr;
}

wxString VoHelpProvider::GetHelp(const wxWindowBase* window)
{
    const wxWindowBase* w = window;
    if (m_helptextOrigin != wxHelpEvent::Origin_Keyboard && m_helptextAtPoint != wxDefaultPosition)
    {
        const wxPoint point = m_helptextAtPoint;
        // Used once and cleared, so a later call without a new point goes by the window it was
        // given.
        m_helptextAtPoint = wxDefaultPosition;
        w = FindWindowAtPoint(point);
    }
    for (; w; w = w->GetParent())
    {
        const wxString text = GetOwnHelp(w);
        if (!text.empty())
            return text;
        // Stops at the top-level window, so a dialog without help doesn't show the text of the
        // frame that owns it.
        if (w->IsTopLevel())
            break;
    }
    // Reached when the climb found nothing, or when no window lies under the point; then the
    // window passed in still gets its chance.
    return window ? GetOwnHelp(window) : wxString();
}

bool VoHelpProvider::ShowHelp(wxWindowBase* windowBase)
{
    wxWindow* window = static_cast<wxWindow*>(windowBase);
    if (!window)
        return false;

    // A request on the help tooltip itself (or inside it) is about the
    // window the tooltip stands for.
    if (VoHelpToolTip* current = VoHelpToolTip::GetCurrent())
        for (wxWindow* w = window; w; w = w->GetParent())
            if (w == current)
            {
                // The tooltip may no longer have a window to stand for; its parent is then used.
                window = current->GetWindow() ? current->GetWindow() : current->GetParent();
                break;
            }
    if (!window)
        return false;

    wxString text;
    if (VoAdapter* adapter = FindAdapter(window))
    {
        // The adapter reads through the toolkit, which would use up the
        // point of a mouse request: it is kept for the lookup below.
        const wxPoint point = m_helptextAtPoint;
        const wxHelpEvent::Origin origin = m_helptextOrigin;
        text = adapter->GetHelpText();
        m_helptextAtPoint = point;
        m_helptextOrigin = origin;
    }
    if (text.empty())
        text = GetHelp(window);

    if (text.empty())
    {
        // Nothing to say or show: the request goes on to the parent.
        return false;
    }

    NativeToolTipsOff toolTipsOff;
    // Comes only after a text was found, so a request without one leaves the present tooltip up.
    VoHelpToolTip::DestroyCurrent();

    VoHelpToolTip* tip = new VoHelpToolTip(this, window);
    tip->SetWidth(200);
    tip->SetHtml(text);
    tip->SetDestroyOnTimeout(true);
    tip->SetTimeout(10000);
    VoHelpToolTip::SetCurrent(tip);

    // Help texts are HTML: what is heard is the text the tooltip shows, not
    // its markup.
    if (m_speech)
    {
        // Without an HTML window, or when it yields only blanks, the raw text is spoken, so the
        // user still hears something.
        wxString spoken = tip->GetHtmlWindow() ? tip->GetHtmlWindow()->ToText() : text;
        spoken.Trim(true).Trim(false);
        VoSpeechEvent event;
        event.SetEventName(wxT("TEXT"));
        event.SetText(spoken.empty() ? text : spoken);
        event.SetLevel(2);
        event.SetFlags(VoSPEECH_PURGE | VoSPEECH_NOW);
        m_speech->EmitSpeech(event);
    }

    // Read after SetHtml, since the position depends on the tooltip's height.
    const wxSize tipSize = tip->GetSize();
    wxPoint pos = window->GetPosition();
    // Places the tooltip 10 pixels above the window: with the window at y = 300 and a height of 60
    // it starts at 230 and ends before 290. For a child this is still in the parent's coordinates.
    pos.y -= tipSize.y + 10;
    if (window->GetParent() && !window->IsTopLevel())
        pos = window->GetParent()->ClientToScreen(pos);
    // Moved before the display is looked up, because GetFromWindow goes by where the tooltip is.
    tip->Move(pos);

    const int display = wxDisplay::GetFromWindow(tip);
    if (display != wxNOT_FOUND)
    {
        const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
        wxPoint fixed = pos;
        // On an area from 0 with height 1080, a tooltip 60 high at y = 1050 would end at 1109,
        // past 1079, so it moves up to 1080 - 60 - 1 = 1019.
        if (fixed.y + tipSize.y - 1 > area.y + area.height - 1)
            fixed.y = area.y + area.height - tipSize.y - 1;
        // Tested after the bottom edge, so a tooltip taller than the area keeps its beginning in
        // view.
        if (fixed.y < area.y)
            fixed.y = area.y;
        if (fixed.x + tipSize.x - 1 > area.x + area.width - 1)
            fixed.x = area.x + area.width - tipSize.x - 1;
        if (fixed != pos)
            tip->Move(fixed);
    }

    // Shown last, once the position is settled, so it doesn't jump before the user's eyes.
    tip->Popup();
    return true;
}

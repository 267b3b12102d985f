#include "dialogs/VoHelpProvider.h"

#include "menu/VoCastIfKindOf.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"
#include "voicing/VoAdapter.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/display.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>

wxIMPLEMENT_ABSTRACT_CLASS(VoHtmlToolTip, wxPopupWindow);
wxIMPLEMENT_ABSTRACT_CLASS(VoHelpToolTip, VoHtmlToolTip);
wxIMPLEMENT_ABSTRACT_CLASS(VoProperty, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(VoProperties, wxObject);

// clang-format off
wxBEGIN_EVENT_TABLE(VoHtmlToolTip, wxPopupWindow)
    EVT_CLOSE(VoHtmlToolTip::OnClose)
    EVT_TIMER(wxID_ANY, VoHtmlToolTip::OnTimer)
    EVT_CHAR(VoHtmlToolTip::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{

    // Native tooltips stay off while a help popup is being put up, and come
    // back however the operation ends.
    class NativeToolTipsOff
    {
    public:
        NativeToolTipsOff() { wxToolTip::Enable(false); }
        ~NativeToolTipsOff() { wxToolTip::Enable(true); }
    };

    wxWindow* WindowAtPoint(wxWindow * window, const wxPoint& point)
    {
        if (!window->IsShown())
            return nullptr;
        if (wxNotebook* book = VoCastIfKindOf<wxNotebook>(window))
            if (wxWindow* page = book->GetCurrentPage())
                if (wxWindow* found = WindowAtPoint(page, point))
                    return found;
        const wxWindowList& children = window->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (wxWindow* found = WindowAtPoint(*it, point))
                return found;
        wxPoint position = window->GetPosition();
        if (!window->IsTopLevel() && window->GetParent())
            position = window->GetParent()->ClientToScreen(position);
        return wxRect(position, window->GetSize()).Contains(point) ? window : nullptr;
    }

    void DestroyCurrent()
    {
        wxWindow*& current = VoCurrentHelpToolTip();
        if (!current)
            return;
        wxWindow* old = current;
        current = nullptr;
        old->Destroy();
    }

} // namespace

// Provider

VoHelpProvider::~VoHelpProvider()
{
    DestroyCurrent();
}

wxWindow* VoHelpProvider::FindWindowAtPoint(const wxPoint& screenPoint)
{
    const wxWindowList& windows = wxTopLevelWindows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (wxWindow* found = WindowAtPoint(*it, screenPoint))
            return found;
    return nullptr;
}

wxString VoHelpProvider::GetHelp(const wxWindowBase* window)
{
    const wxWindowBase* w = window;
    if (m_helptextOrigin != wxHelpEvent::Origin_Keyboard && m_helptextAtPoint != wxDefaultPosition)
    {
        // The point serves this one lookup only.
        w = FindWindowAtPoint(m_helptextAtPoint);
        m_helptextAtPoint = wxDefaultPosition;
    }
    for (; w; w = w->GetParent())
    {
        const wxString text = wxSimpleHelpProvider::GetHelp(w);
        if (!text.empty())
            return text;
        if (w->IsTopLevel())
            break;
    }
    return window ? wxSimpleHelpProvider::GetHelp(window) : wxString();
}

bool VoHelpProvider::ShowHelp(wxWindowBase* base)
{
    wxWindow* window = static_cast<wxWindow*>(base);
    if (!window)
        return false;
    wxString text;
    if (VoAdapter* adapter = FindAdapter(window))
        text = adapter->GetHelpText();
    if (text.empty())
        text = GetHelp(window);

    if (m_speech && !text.empty())
    {
        VoSpeechEvent event;
        event.m_eventName = wxT("TEXT");
        event.m_text = text;
        event.m_level = 2;
        event.m_flags = VoSPEECH_PURGE | VoSPEECH_NOW;
        m_speech->EmitSpeech(event);
    }
    if (text.empty())
        return false;

    NativeToolTipsOff nativeOff;
    DestroyCurrent();

    VoHelpToolTip* tooltip = new VoHelpToolTip(this, window);
    tooltip->m_width = 200;
    tooltip->SetHtml(text);
    tooltip->m_destroyOnTimeout = true;
    tooltip->m_timeout = 10000;
    VoCurrentHelpToolTip() = tooltip;

    const wxSize size = tooltip->GetSize();
    wxPoint position(window->GetPosition().x, window->GetPosition().y - size.y - 10);
    if (window->GetParent())
        position = window->GetParent()->ClientToScreen(position);
    tooltip->Move(position);

    const int display = wxDisplay::GetFromWindow(tooltip);
    if (display != wxNOT_FOUND)
    {
        const wxRect area = wxDisplay(unsigned(display)).GetClientArea();
        wxPoint corrected = position;
        if (corrected.y + size.y - 1 > area.GetBottom())
            corrected.y = area.y + area.height - size.y - 1;
        if (corrected.y < area.y)
            corrected.y = area.y;
        if (corrected.x + size.x - 1 > area.GetRight())
            corrected.x = area.x + area.width - size.x - 1;
        if (corrected != position)
            tooltip->Move(corrected);
    }
    tooltip->Popup();
    return true;
}

// HTML tooltip

VoHtmlToolTip::VoHtmlToolTip(wxWindow* window) : m_window(window)
{
    m_timer.SetOwner(this);
}

VoHtmlToolTip::~VoHtmlToolTip()
{
    if (m_timer.IsRunning())
        m_timer.Stop();
}

wxHtmlWindow* VoHtmlToolTip::CreateHtmlWindow()
{
    wxHtmlWindow* html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(m_width, 100),
                                          wxBORDER_NONE | wxHW_SCROLLBAR_NEVER, wxT("htmlWindow"));
    html->SetBorders(4);
    return html;
}

void VoHtmlToolTip::SetHtml(const wxString& text)
{
    if (!m_htmlWindow)
        return;
    m_htmlWindow->SetPage(text);
    m_htmlWindow->SetSize(m_width, 100);
    m_htmlWindow->GetInternalRepresentation()->Layout(m_width);
    const int pageWidth = m_htmlWindow->GetInternalRepresentation()->GetWidth();
    const int pageHeight = m_htmlWindow->GetInternalRepresentation()->GetHeight();
    const wxSize size(pageWidth > m_width ? pageWidth : m_htmlWindow->GetSize().x, pageHeight + 5);
    m_htmlWindow->SetSize(size);
    m_htmlWindow->SetInitialSize(size);
    SetClientSize(m_htmlWindow->GetSize());
}

void VoHtmlToolTip::Popup()
{
    if (m_timer.IsRunning())
        m_timer.Stop();
    m_timer.StartOnce(m_timeout);
    Show();
}

void VoHtmlToolTip::OnClose(wxCloseEvent&)
{
    Destroy();
}

void VoHtmlToolTip::OnTimer(wxTimerEvent&)
{
    if (!IsShown())
        return;
    Hide();
    if (m_destroyOnTimeout)
        Destroy();
}

void VoHtmlToolTip::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        Destroy();
        return;
    }
    event.Skip();
}

// Help tooltip

VoHelpToolTip::VoHelpToolTip(VoHelpProvider* provider, wxWindow* window)
    : VoHtmlToolTip(window), m_provider(provider)
{
    Create(wxGetTopLevelParent(window), wxBORDER_SIMPLE);
    m_htmlWindow = CreateHtmlWindow();
}

VoHelpToolTip::~VoHelpToolTip()
{
    // Popups may be deleted later than they are replaced: the record may
    // already name the next tooltip, which stays recorded.
    if (VoCurrentHelpToolTip() == this)
        VoCurrentHelpToolTip() = nullptr;
}

wxHtmlWindow* VoHelpToolTip::CreateHtmlWindow()
{
    return VoHtmlToolTip::CreateHtmlWindow();
}

VoHelpToolTip* VoHelpToolTip::GetCurrent()
{
    return static_cast<VoHelpToolTip*>(VoCurrentHelpToolTip());
}

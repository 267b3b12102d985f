// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/VoHtmlToolTip.h"

#include "dialogs/wxTTSHtmlWindow.h"
#include "menu/VoCastIfKindOf.h"

#include <wx/app.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/utils.h>

namespace
{

// Links in a tooltip open only as web addresses in the browser; the popup
// never leaves its own text.
class ToolTipHtmlWindow : public wxHtmlWindow
{
public:
    ToolTipHtmlWindow(wxWindow* parent, const wxSize& size)
        : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, size, wxBORDER_NONE | wxHW_SCROLLBAR_NEVER,
                       wxT("htmlWindow"))
    {
    }
    void OnLinkClicked(const wxHtmlLinkInfo& link) override
    {
        wxString url;
        if (wxTTSHtmlWindow::ClassifyLink(link.GetHref(), &url) == wxTTS_LINK_BROWSER)
            wxLaunchDefaultBrowser(url);
    }
};

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(VoHtmlToolTip, wxPopupWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(VoHtmlToolTip, wxPopupWindow)
    EVT_CLOSE(VoHtmlToolTip::OnClose)
    EVT_TIMER(wxID_ANY, VoHtmlToolTip::OnTimer)
    EVT_CHAR(VoHtmlToolTip::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    VoHtmlToolTip::VoHtmlToolTip(wxWindow* window)
    : m_window(window)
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
    wxHtmlWindow* html = new ToolTipHtmlWindow(this, wxSize(m_width, 100));
    html->SetBorders(4);
    return html;
}

bool VoHtmlToolTip::Destroy()
{
    if (!wxPendingDelete.Member(this))
        wxPendingDelete.Append(this);
    Hide();
    return true;
}

void VoHtmlToolTip::SetHtml(const wxString& text)
{
    if (!m_htmlWindow)
        return;
    m_htmlWindow->SetPage(text);
    m_htmlWindow->SetSize(m_width, 100);
    // Laid out at the window's width (SetSize does not lay the page out
    // again by itself on every port).
    m_htmlWindow->GetInternalRepresentation()->Layout(m_width);
    const wxHtmlContainerCell* cell = m_htmlWindow->GetInternalRepresentation();
    const int pageWidth = cell ? cell->GetWidth() : 0;
    const int pageHeight = cell ? cell->GetHeight() : 0;
    const int width = pageWidth > m_width ? pageWidth : m_htmlWindow->GetSize().x;
    const wxSize size(width, pageHeight + 5);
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

VoHelpToolTip* VoHelpToolTip::sm_current = nullptr;

wxIMPLEMENT_ABSTRACT_CLASS(VoHelpToolTip, VoHtmlToolTip);

VoHelpToolTip::VoHelpToolTip(VoHelpProvider* provider, wxWindow* window)
    : VoHtmlToolTip(window), m_provider(provider)
{
    wxPopupWindow::Create(window ? wxGetTopLevelParent(window) : nullptr, wxBORDER_SIMPLE);
    m_htmlWindow = CreateHtmlWindow();
    wxEvtHandler::AddFilter(this);
}

VoHelpToolTip::~VoHelpToolTip()
{
    wxEvtHandler::RemoveFilter(this);
    // Popups are deleted at idle time, after a newer tooltip may have been
    // recorded: only a record that names this one is cleared.
    if (sm_current == this)
        sm_current = nullptr;
}

wxHtmlWindow* VoHelpToolTip::CreateHtmlWindow()
{
    return VoHtmlToolTip::CreateHtmlWindow();
}

void VoHelpToolTip::DestroyCurrent()
{
    if (!sm_current)
        return;
    VoHelpToolTip* tip = sm_current;
    sm_current = nullptr;
    tip->Hide();
    tip->Destroy();
}

int VoHelpToolTip::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_SET_FOCUS || !IsShown() || wxPendingDelete.Member(this))
        return Event_Skip;
    wxWindow* focused = VoCastIfKindOf<wxWindow>(event.GetEventObject());
    for (wxWindow* w = focused; w; w = w->GetParent())
        if (w == this)
            return Event_Skip;
    // The focus went elsewhere: the help was about the window it left.
    if (focused == m_window)
        return Event_Skip;
    Hide();
    if (sm_current == this)
        sm_current = nullptr;
    Destroy();
    return Event_Skip;
}

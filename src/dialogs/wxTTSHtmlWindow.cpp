// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/wxTTSHtmlWindow.h"

#include <wx/uri.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSHtmlWindow, wxHtmlWindow);

wxTTSHtmlWindow::wxTTSHtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool wxTTSHtmlWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style, const wxString& name)
{
    if (!wxHtmlWindow::Create(parent, id, pos, size, style, name))
        return false;
    SetBorders(10);
    return true;
}

wxTTSLinkAction wxTTSHtmlWindow::ClassifyLink(const wxString& href, wxString* browserUrl)
{
    wxString address = href;
    address.Trim(true).Trim(false);

    // The address is parsed as a whole, so that a port or a ":" in the path
    // stays part of it.
    wxURI uri(address);
    if (!uri.HasScheme())
    {
        // A page name or an anchor of the window's own content; an address
        // with a host but no scheme leads out of it and is left alone.
        return uri.HasServer() ? wxTTS_LINK_IGNORE : wxTTS_LINK_INSIDE;
    }

    const wxString scheme = uri.GetScheme().Lower();
    if (scheme == wxT("externalhttp"))
    {
        address = wxT("http") + address.Mid(scheme.length());
        uri = wxURI(address);
    }
    else if (scheme != wxT("http") && scheme != wxT("https"))
        return wxTTS_LINK_IGNORE;

    // A web address names a host; "http:page" would leave the browser to
    // guess.
    if (!uri.HasServer() || uri.GetServer().empty())
        return wxTTS_LINK_IGNORE;

    if (browserUrl)
        *browserUrl = uri.BuildURI();
    return wxTTS_LINK_BROWSER;
}

void wxTTSHtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    wxString url;
    switch (ClassifyLink(link.GetHref(), &url))
    {
    case wxTTS_LINK_BROWSER:
        OpenInBrowser(url);
        break;
    case wxTTS_LINK_INSIDE:
        wxHtmlWindow::OnLinkClicked(link);
        break;
    case wxTTS_LINK_IGNORE:
        break;
    }
}

bool wxTTSHtmlWindow::OpenInBrowser(const wxString& url)
{
    return wxLaunchDefaultBrowser(url);
}

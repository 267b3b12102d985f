// SPDX-License-Identifier: GPL-3.0-or-later
// An HTML window for the speech dialogs that opens web links in the system
// browser and follows only relative links inside itself.
#pragma once

#include <wx/html/htmlwin.h>

// What a link leads to.
enum wxTTSLinkAction
{
    wxTTS_LINK_IGNORE,  // not followed at all
    wxTTS_LINK_BROWSER, // opened in the system's default browser
    wxTTS_LINK_INSIDE   // followed inside the window (no scheme, no host)
};

class wxTTSHtmlWindow : public wxHtmlWindow
{
public:
    wxTTSHtmlWindow() {}
    wxTTSHtmlWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxHW_DEFAULT_STYLE,
                    const wxString& name = wxT("htmlWindow"));

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxHW_DEFAULT_STYLE,
                const wxString& name = wxT("htmlWindow"));

    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

    // Only http and https go to the browser (externalhttp is http with the
    // rest of the address kept whole); *browserUrl then receives the address
    // to open. Any other scheme is ignored, whatever its address says.
    static wxTTSLinkAction ClassifyLink(const wxString& href, wxString* browserUrl = nullptr);

protected:
    // Opens the address in the system's default browser.
    virtual bool OpenInBrowser(const wxString& url);

private:
    wxDECLARE_DYNAMIC_CLASS(wxTTSHtmlWindow);
    wxDECLARE_NO_COPY_CLASS(wxTTSHtmlWindow);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Links of the speech dialogs' HTML window: which go to the browser, which
// stay inside, which are ignored, and what a click does with each.
#include "dialogs/wxTTSHtmlWindow.h"

#include "DialogFixtures.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/html/htmlcell.h>

using namespace vo::test;

namespace
{

// Checks how the HTML window sorts link addresses and what a click then does. A table of addresses
// runs through the static classifier, which also hands out the address for the browser. A second
// test clicks links in a window whose browser call is replaced by a recorder, so no browser
// starts, and compares the recorded addresses and the opened page after the clicks.
struct LinkCase
{
    const char* name;
    const char* href;
    wxTTSLinkAction action;
    // Empty for links that do not go to the browser, where it is not compared.
    const char* browserUrl; // what the browser is given
};

class LinkTableTest : public testing::TestWithParam<LinkCase>
{
};

// Records what would have been opened in the browser.
class RecordingHtmlWindow : public wxTTSHtmlWindow
{
public:
    using wxTTSHtmlWindow::wxTTSHtmlWindow;
    std::vector<std::string> m_opened;

protected:
    // Returning true reports the address as opened, so the click ends as it would with a working
    // browser.
    bool OpenInBrowser(const wxString& url) override
    {
        m_opened.push_back(std::string(url.utf8_str()));
        return true;
    }
};

} // namespace

TEST_P(LinkTableTest, ClassifiesTheAddressAsAWhole)
{
    const LinkCase& c = GetParam();
    // A marker value: for links that stay inside or are ignored it must survive, which shows that
    // the classifier writes the address for browser links alone.
    wxString url = wxT("untouched");
    EXPECT_EQ(wxTTSHtmlWindow::ClassifyLink(wxString::FromUTF8(c.href), &url), c.action);
    if (c.action == wxTTS_LINK_BROWSER)
        EXPECT_EQ(std::string(url.utf8_str()), c.browserUrl);
    else
        EXPECT_EQ(url, wxT("untouched"));
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTableTest,
    testing::Values(
        LinkCase{"Http", "http://example.org/page", wxTTS_LINK_BROWSER, "http://example.org/page"},
        LinkCase{"Https", "https://example.org/a?b=1#c", wxTTS_LINK_BROWSER, "https://example.org/a?b=1#c"},
        LinkCase{"PortNumber", "http://host:8080/a", wxTTS_LINK_BROWSER, "http://host:8080/a"},
        LinkCase{"ColonInPath", "https://host/a:b", wxTTS_LINK_BROWSER, "https://host/a:b"},
        LinkCase{"SchemeInCapitals", "HTTP://example.org/", wxTTS_LINK_BROWSER, "HTTP://example.org/"},
        LinkCase{"ExternalHttp", "externalhttp://host:81/x:y", wxTTS_LINK_BROWSER, "http://host:81/x:y"},
        LinkCase{"File", "file:///etc/passwd", wxTTS_LINK_IGNORE, ""},
        LinkCase{"Javascript", "javascript:alert(1)", wxTTS_LINK_IGNORE, ""},
        LinkCase{"Mailto", "mailto:someone@example.org", wxTTS_LINK_IGNORE, ""},
        LinkCase{"HttpWithoutHost", "http:page.html", wxTTS_LINK_IGNORE, ""},
        LinkCase{"HostWithoutScheme", "//example.org/x", wxTTS_LINK_IGNORE, ""},
        LinkCase{"PageName", "other.html", wxTTS_LINK_INSIDE, ""},
        LinkCase{"Anchor", "#section", wxTTS_LINK_INSIDE, ""}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(HtmlWindow, ClicksOpenWebLinksInTheBrowserFollowPagesInsideAndIgnoreTheRest)
{
    const wxString dir = TestHome() + wxT("/pages");
    WriteTextFile(dir + wxT("/a.html"), "<html><body><a href=\"b.html\">b</a></body></html>");
    WriteTextFile(dir + wxT("/b.html"), "<html><body>b</body></html>");

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("links"));
    RecordingHtmlWindow* html = new RecordingHtmlWindow(frame);
    EXPECT_EQ(html->GetName(), wxT("htmlWindow"));
    ASSERT_TRUE(html->LoadPage(dir + wxT("/a.html")));
    const wxString start = html->GetOpenedPage();

    auto click = [&](const char* href)
    {
        wxHtmlLinkInfo link(wxString::FromUTF8(href));
        // Called directly, so no mouse position or page layout matters.
        html->OnLinkClicked(link);
    };
    click("file:///etc/passwd");
    click("javascript:alert(1)");
    EXPECT_EQ(html->GetOpenedPage(), start);
    click("externalhttp://host:8080/a");
    click("https://example.org/");
    // Comparing the whole list also proves that the two ignored links before were not handed over.
    EXPECT_EQ(html->m_opened, (std::vector<std::string>{"http://host:8080/a", "https://example.org/"}));
    EXPECT_EQ(html->GetOpenedPage(), start);

    // A relative name, found beside the page that is open, so a.html must still be loaded here.
    click("b.html");
    EXPECT_TRUE(html->GetOpenedPage().EndsWith(wxT("b.html"))) << html->GetOpenedPage();
    EXPECT_EQ(html->m_opened.size(), 2u);
    // Destroys the HTML window too, as its child.
    frame->Destroy();
}

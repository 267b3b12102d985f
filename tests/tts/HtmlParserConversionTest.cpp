// SPDX-License-Identifier: GPL-3.0-or-later
// HTML turned into plain text, SSML and SAPI XML for speech.
#include "tts/wxTTSTransformer.h"

#include "TransformerTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vo::test::text;

namespace
{

// Output is compared byte for byte, so these strings fix the spacing as well as the tags. The
// header ends in a newline and the footer begins with one: an empty body still gives a blank line
// between the opening and the closing tag.
const std::string kSsmlHeader = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                "<speak xmlns=\"http://www.w3.org/2001/10/synthesis\" "
                                "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" version=\"1.0\">\n";
const std::string kSsmlFooter = "\n</speak>\n";
const std::string kSapiHeader = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<sapi>\n";
const std::string kSapiFooter = "\n</sapi>\n";

const int TEXT = wxTTS_TRANSFORM_HTML_TO_TEXT;
const int SSML = wxTTS_TRANSFORM_HTML_TO_SSML;
const int SAPI = wxTTS_TRANSFORM_HTML_TO_SAPI;
const int NUMBER = wxTTS_TRANSFORM_NUMBER_LISTS;
const int HEADINGS = wxTTS_TRANSFORM_ANNOUNCE_HEADINGS;

struct HtmlCase
{
    const char* name;
    const char* html;
    int flags;
    // For plain text this is the whole output.
    std::string body; // between header and footer
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const HtmlCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the full expected document, so that the table need not repeat the XML wrapper in each
// case.
std::string Wrapped(const std::string& body, int flags)
{
    // SAPI is tested before SSML because a request with both flags must give SAPI; the case
    // SapiWinsOverSsml depends on this order.
    if (flags & SAPI)
        return kSapiHeader + body + kSapiFooter;
    if (flags & SSML)
        return kSsmlHeader + body + kSsmlFooter;
    return body;
}

class ConvertHtmlTest : public testing::TestWithParam<HtmlCase>
{
};

TEST_P(ConvertHtmlTest, Converts)
{
    const HtmlCase& c = GetParam();
    wxTTSTransformer t;
    // Starts as false, so the check below passes only if the conversion reports success.
    bool ok = false;
    std::string out = Convert(t, c.html, c.flags, Conversion::Html, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Wrapped(c.body, c.flags), out);
    // Plain text is left out since it may hold bare markup characters: "&lt;b&gt;" becomes "<b>"
    // there, which no XML parser would accept.
    if (c.flags & (SSML | SAPI))
    {
        std::string error;
        EXPECT_TRUE(IsWellFormedXml(out, &error)) << out << "\n" << error;
    }
}

// The unnumbered list sits inside the second item, so the outer count must survive it: the item
// after it is "3. Three", and Sub and Sub2 get no number.
const char* const kList = "<ol><li>One</li><li>Two<ul><li>Sub</li><li>Sub2</li></ul></li><li>Three</li></ol>";

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits. Entities depend on their place: "&bogus;x" starts with one, which is unknown and
// dropped, while the ampersand in "AT&T; ok" lies inside a text run and is kept, escaped as
// "&amp;". Decoded characters are escaped again for XML: "&#60;" becomes "<" and then "&lt;". The
// expected bytes of NumericReferences are split in two literals because a hex escape would
// otherwise take the following "A" as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertHtmlTest,
    testing::Values(
        HtmlCase{"NumberedList", kList, TEXT | NUMBER, "\n1. One 2. Two\nSub Sub2 3. Three"},
        HtmlCase{"ListWithoutNumbers", kList, TEXT, "\nOne Two\nSub Sub2 Three"},
        HtmlCase{"ListItemOutsideAList", "<li>x</li>", TEXT | NUMBER, "x"},
        HtmlCase{"StrayListEnds", "</ol></ul>a", TEXT | NUMBER, "a"},
        HtmlCase{"HeadingGetsAFullStop", "<h1>Introduction</h1>", TEXT, "\nIntroduction.\n"},
        HtmlCase{"HeadingEndingInPunctuation", "<h2>Why?</h2><h3>Yes!</h3><h4>So,</h4><h5>End.</h5>", TEXT,
                 "\nWhy?\n\nYes!\n\nSo,\n\nEnd.\n"},
        HtmlCase{"HeadingTrailingSpaceIgnored", "<h2>Why?\n</h2>", TEXT, "\nWhy?\n\n"},
        HtmlCase{"EmptyHeading", "<h1></h1>", TEXT, "\n\n"},
        HtmlCase{"AnnouncedHeading", "<H3>Setup</H3>", TEXT | HEADINGS, "\nHeading 3: Setup.\n"},
        HtmlCase{"SixthLevelIsNoHeading", "<h6>Small</h6>", TEXT | HEADINGS, "Small"},
        HtmlCase{"TitleIsNeverSpoken",
                 "<html><head><title>Secret &amp; hidden</title></head><body>Visible</body></html>", TEXT,
                 "Visible"},
        HtmlCase{"ParagraphsAndBreaks", "a<p>b<br/>c</p>", TEXT, "a\nb\nc\n"},
        HtmlCase{"CommentWithTags", "<!-- <h1>x</h1> &copy; -->", SSML, ""},
        HtmlCase{"OtherTagsDropped", "<div><span class=\"x\">in</span></div><script>", TEXT, "in"},
        HtmlCase{"WordsAcrossTagsStayApart", "<b>one</b> two<i> three</i> f<b>our</b>", TEXT,
                 "one two three four"},
        HtmlCase{"CopyrightSpoken", "&copy; 2024", TEXT, "copyright 2024"},
        HtmlCase{"NonBreakingSpace", "a&nbsp;b", TEXT, "a b"},
        HtmlCase{"UnknownEntityDropped", "&bogus;x", TEXT, "x"},
        HtmlCase{"EntityCharacterInPlainText", "&eacute;t&eacute; &lt;b&gt;", TEXT, "\xC3\xA9t\xC3\xA9 <b>"},
        HtmlCase{"EntityCharacterInSsml", "&eacute;t&eacute; caf&eacute;", SSML,
                 "\xC3\xA9t\xC3\xA9 caf\xC3\xA9"},
        HtmlCase{"XmlEntitiesKeptInSsml", "&amp; &lt;b&gt; &quot;", SSML, "&amp; &lt;b&gt; &quot;"},
        HtmlCase{"NumericReferences", "&#233;&#x41; x&#60;y", SAPI,
                 "\xC3\xA9"
                 "A x&lt;y"},
        HtmlCase{"BareAmpersandEscaped", "Tom & Jerry > Spike", SSML, "Tom &amp; Jerry &gt; Spike"},
        HtmlCase{"UnknownReferenceInTextKeptAsText", "AT&T; ok", SAPI, "AT&amp;T; ok"},
        HtmlCase{"NoMarkupInjection", "&lt;/speak&gt;&lt;audio src=x/&gt;", SSML,
                 "&lt;/speak&gt;&lt;audio src=x/&gt;"},
        HtmlCase{"SapiWinsOverSsml", "x", SAPI | SSML, "x"}, HtmlCase{"EmptyDocument", "", SSML, ""}),
    [](const testing::TestParamInfo<HtmlCase>& info) { return std::string(info.param.name); });

TEST(ConvertHtml, UnreadableInputFailsAndWritesNothing)
{
    wxTTSTransformer t;
    wxString out;
    wxStringOutputStream stream(&out);
    wxTextOutputStream text(stream);
    EXPECT_FALSE(t.ConvertHtml(PathInHome(wxT("missing.html")), text, SSML));
    // Not even the SSML header may appear, so the file has to be opened before anything is
    // written.
    EXPECT_TRUE(out.empty());
}

TEST(ConvertMarkup, ChoosesHtmlConversionOrWrapping)
{
    wxTTSTransformer t;
    // As plain text the tags are content: they are escaped and spoken, and the line gets its own
    // newline before the footer.
    EXPECT_EQ(kSsmlHeader + "a &lt;b&gt; c\n" + kSsmlFooter,
              Convert(t, "a <b> c", wxTTS_TRANSFORM_TEXT_TO_SSML, Conversion::Markup));
    // As HTML the same tag is dropped, and the words around it stay one space apart.
    EXPECT_EQ(kSsmlHeader + "a c" + kSsmlFooter, Convert(t, "a <b> c", SSML, Conversion::Markup));
    // With both kinds of flag the HTML conversion wins, and the result has no SSML wrapper.
    EXPECT_EQ("a c", Convert(t, "a <b> c", TEXT | wxTTS_TRANSFORM_TEXT_TO_SSML, Conversion::Markup));
}

TEST(XmlChecker, RejectsWhatIsNotWellFormed)
{
    // The checker itself must be able to fail, or the tests above prove nothing.
    EXPECT_TRUE(IsWellFormedXml("<a>&amp;</a>"));
    // XML predefines only amp, lt, gt, quot and apos; an HTML name such as eacute is undeclared.
    EXPECT_FALSE(IsWellFormedXml("<a>&eacute;</a>"));
    EXPECT_FALSE(IsWellFormedXml("<a>x & y</a>"));
    // XML 1.0 forbids this control character even inside text.
    EXPECT_FALSE(IsWellFormedXml("<a>\x01</a>"));
}

// Hostile or broken documents: every SSML and SAPI result is well formed.
TEST(ConvertHtml, OutputIsWellFormedForBrokenDocuments)
{
    // The control character input is split into pieces because "b" and "c" are hex digits: "\x01b"
    // would be read as the single character 0x1B. Among the numeric references, xD800 is a
    // surrogate, xFFFE a noncharacter and 1114112 is 0x110000, one past the last code point; only
    // 65 is a usable character.
    const char* inputs[] = {
        "<",
        "&",
        "</",
        "<a href=\"",
        "<p>unclosed <b>tags <i>everywhere",
        "]]> <![CDATA[ x ]]>",
        "<?xml version=\"1.0\"?><!DOCTYPE html><html>x</html>",
        "a\x01"
        "b\x0B"
        "c\x1F",
        "&#0; &#1; &#xD800; &#xFFFE; &#1114112; &#65;",
        "&lt;speak&gt; &amp;amp; & &; &&&",
        "< p >x</ p > <p/> <1> <-x>",
        "<h1>x</h1></h1></h1><ol><li><ol><li><ul><li>deep</ol>",
        "\"quotes\" 'apostrophes' <q>\"</q>",
        "caf\xC3\xA9 \xE2\x80\x9C\xE2\x80\x9D \xF0\x9F\x98\x80",
        "<title>never closed",
        "text with > and >> and ]]>",
    };
    // One transformer serves all the inputs, so a list or title left open by one document must not
    // spoil the next.
    wxTTSTransformer t;
    for (const char* in : inputs)
    {
        // Numbers and heading announcements add text of their own, so they are tried on the broken
        // documents too.
        for (int flags : {SSML, SAPI, SSML | NUMBER | HEADINGS, SAPI | NUMBER | HEADINGS})
        {
            std::string doc = Convert(t, in, flags, Conversion::Html);
            std::string error;
            EXPECT_TRUE(IsWellFormedXml(doc, &error)) << in << "\n" << doc << "\n" << error;
        }
    }
}

} // namespace

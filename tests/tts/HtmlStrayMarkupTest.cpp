// SPDX-License-Identifier: GPL-3.0-or-later
// HTML with a "<" that starts no tag, or a quote left open in a tag: every
// word of the text survives in plain text, SSML and SAPI XML, and the markup
// stays well-formed.
#include "tts/wxTTSTransformer.h"

#include "TransformerTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vo::test::text;

namespace
{

// One HTML input with the whole plain text it must become. The SSML and SAPI expectations are
// built from the same plain text, so a new case needs nothing more.
struct StrayCase
{
    const char* name;
    const char* html;
    std::string plain; // the whole plain-text conversion
};

// GoogleTest finds this through argument-dependent lookup when it prints a parameter, so a failure
// shows the case's name and not the bytes of the struct.
void PrintTo(const StrayCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds a new string in one pass over the input, so the "&" of an entity it has just written is
// not escaped again: "3 < 5" becomes "3 &lt; 5". Quotes pass through unchanged.
std::string Escaped(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

class StrayMarkupTest : public testing::TestWithParam<StrayCase>
{
};

TEST_P(StrayMarkupTest, EveryWordSurvives)
{
    const StrayCase& c = GetParam();
    wxTTSTransformer t;
    EXPECT_EQ(Convert(t, c.html, wxTTS_TRANSFORM_HTML_TO_TEXT, Conversion::Html), c.plain);

    struct Markup
    {
        int flags;
        std::string header, footer;
    };
    const Markup kinds[] = {
        {wxTTS_TRANSFORM_HTML_TO_SSML, Utf8(wxTTSTransformer::GetSsmlHeader()),
         Utf8(wxTTSTransformer::GetSsmlFooter())},
        {wxTTS_TRANSFORM_HTML_TO_SAPI, Utf8(wxTTSTransformer::GetSapiHeader()),
         Utf8(wxTTSTransformer::GetSapiFooter())},
    };
    // The same transformer serves all three conversions, so anything one of them left behind would
    // show up in the next.
    for (const Markup& m : kinds)
    {
        const std::string out = Convert(t, c.html, m.flags, Conversion::Html);
        // The header and footer come from the transformer itself, which leaves the body between
        // them as the part under test.
        EXPECT_EQ(out, m.header + Escaped(c.plain) + m.footer);
        std::string error;
        EXPECT_TRUE(IsWellFormedXml(out, &error)) << out << "\n" << error;
    }
}

// The inputs differ in what follows the "<": a space, "=", a digit, a real tag or the end of the
// text. In "<<b>x</b> y" the first "<" is text and the second opens a tag, which gives "<x y".
INSTANTIATE_TEST_SUITE_P(
    Cases, StrayMarkupTest,
    testing::Values(StrayCase{"Comparison", "3 < 5 and 7 > 2", "3 < 5 and 7 > 2"},
                    StrayCase{"LessAfterAWord", "if a< b then", "if a< b then"},
                    StrayCase{"LessOrEqual", "x <= y", "x <= y"},
                    StrayCase{"LessFirst", "< X marks the spot", "< X marks the spot"},
                    StrayCase{"LessBeforeADigit", "a <3 b <b>bold</b> c", "a <3 b bold c"},
                    StrayCase{"LessThenATag", "1<2<p>next", "1<2\nnext"},
                    StrayCase{"LessLast", "the end <", "the end <"},
                    StrayCase{"LessBeforeATag", "<<b>x</b> y", "<x y"},
                    StrayCase{"QuoteOpenBeforeTheTagEnds", "<a title=\"open>link</a>\nnext line stays",
                              "link next line stays"},
                    StrayCase{"QuoteOpenToTheEndOfTheLine", "<img alt=\"never closed\nthe rest is spoken",
                              "the rest is spoken"}),
    [](const testing::TestParamInfo<StrayCase>& info) { return std::string(info.param.name); });

// Pronunciation substitutions reach the words after a stray "<" and after a
// quote left open, as they reach any text of the document.
TEST(StrayMarkupSubstitution, WordsAfterStrayMarkupAreSubstituted)
{
    wxTTSTransformer t;
    t.AddWord("cat", "kitty");
    // The word stands in three places: after the stray "<", inside the link whose title quote is
    // left open, and on the line after that link.
    const std::string in = "3 < 5 cat\n<a title=\"open>cat</a>\ncat";
    const wxString inFile = WriteBytes("in.html", in);
    const wxString outFile = PathInHome("out.html");
    ASSERT_TRUE(t.TransformFile(inFile, outFile, wxTTS_TRANSFORM_SUBSTITUTE | wxTTS_TRANSFORM_HTML_TO_TEXT));
    EXPECT_EQ(ReadFileBytes(outFile), "3 < 5 kitty\nkitty kitty");
}

} // namespace

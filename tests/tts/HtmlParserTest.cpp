// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML tokenizer and its entity table.
#include "tts/wxTTSSimpleHtmlParser.h"

#include "TransformerTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vo::test::text;

namespace
{

// One token as "type name [text] {attr=value ...}", with "_" marking a
// token that followed white space.
std::string Describe(const wxTTSSimpleHtmlTag* t)
{
    // Indexed by the token type without a range check: the order must follow the values of the
    // type enumeration, and a new type needs an entry here.
    static const char* const types[] = {"TEXT", "TOP", "OPEN", "CLOSE", "DIR", "ENT"};
    std::string s = t->HasSpaceBefore() ? "_" : "";
    s += types[t->GetType()];
    // The space is added even when the name is empty, which is why a bare "</" is expected as
    // "CLOSE " with a space at its end.
    if (t->GetType() != wxTTS_HTML_TEXT)
        s += " " + Utf8(t->GetName());
    else
        s += " [" + Utf8(t->GetText()) + "]";
    // The equals sign is always written, so "checked" without a value shows as "checked=". An
    // empty name followed by attributes gives two spaces, as in "DIR  {-=}".
    if (!t->GetAttributes().empty())
    {
        s += " {";
        for (size_t i = 0; i < t->GetAttributes().size(); ++i)
        {
            if (i)
                s += " ";
            s += Utf8(t->GetAttributes()[i].first) + "=" + Utf8(t->GetAttributes()[i].second);
        }
        s += "}";
    }
    return s;
}

// Walks the sibling chain from the first token and gives an empty list when there is none. The
// checks inside do not abort, so a wrong link is reported and the remaining tokens are still
// collected.
std::vector<std::string> Tokens(wxTTSSimpleHtmlParser& parser)
{
    std::vector<std::string> out;
    for (const wxTTSSimpleHtmlTag* t = parser.GetFirstToken(); t; t = t->GetNextSibling())
    {
        EXPECT_EQ(parser.GetTopLevelTag(), t->GetParent());
        EXPECT_EQ(nullptr, t->GetFirstChild()); // the list is flat
        out.push_back(Describe(t));
    }
    return out;
}

struct TokenCase
{
    const char* name;
    const char* html;
    // In document order, each in the form that Describe gives; empty when the input yields no
    // token.
    std::vector<std::string> tokens;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class TokenizerTest : public testing::TestWithParam<TokenCase>
{
};

TEST_P(TokenizerTest, SplitsIntoTokens)
{
    const TokenCase& c = GetParam();
    wxTTSSimpleHtmlParser parser;
    // Parsing succeeds for empty input and for white space alone too; the token list is then
    // simply empty.
    ASSERT_TRUE(parser.ParseString(wxString::FromUTF8(c.html)));
    // Fatal on failure, because the next lines dereference the tag.
    ASSERT_NE(nullptr, parser.GetTopLevelTag());
    EXPECT_EQ(wxTTS_HTML_TOPLEVEL, parser.GetTopLevelTag()->GetType());
    EXPECT_EQ(wxT("TOPLEVEL"), parser.GetTopLevelTag()->GetName());
    EXPECT_EQ(c.tokens, Tokens(parser));
}

// White space before a token sets its flag, while white space at the end of a text run stays in
// the text: "a <b>c</b> d" gives "a " with its space, but "d" with the mark. An ampersand makes an
// entity token only at the start of a token and only with a name after it, so "Tom &amp; Jerry"
// stays one text and "&;" is text as well. A quoted value may hold ">" without ending the tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTest,
    testing::Values(
        TokenCase{"Elements", "<p>Hello</p>", {"OPEN p", "TEXT [Hello]", "CLOSE p"}},
        TokenCase{"NamesKeepTheirCase", "  <B >bold</ b >", {"_OPEN B", "TEXT [bold]", "CLOSE b"}},
        TokenCase{"SpaceBelongsToNoToken",
                  "a <b>c</b> d",
                  {"TEXT [a ]", "OPEN b", "TEXT [c]", "CLOSE b", "_TEXT [d]"}},
        TokenCase{"CommentsVanish", "<!-- <p>x</p> -->after", {"TEXT [after]"}},
        TokenCase{"UnterminatedComment", "text<!-- <p>", {"TEXT [text]"}},
        TokenCase{"Directive", "<!DOCTYPE html>text", {"DIR DOCTYPE {html=}", "TEXT [text]"}},
        TokenCase{"Attributes",
                  "<a href=\"x>y\" id=3 checked -1.5 \"q\"=v>link",
                  {"OPEN a {href=x>y id=3 checked= -1.5= q=v}", "TEXT [link]"}},
        TokenCase{"SelfClosing", "<br/>", {"OPEN br {/=}"}},
        TokenCase{"Entities", "&amp;&copy; &#233;&bogus", {"ENT amp", "ENT copy", "_ENT #233", "ENT bogus"}},
        TokenCase{"AmpersandInsideText", "Tom &amp; Jerry", {"TEXT [Tom &amp; Jerry]"}},
        TokenCase{"StrayAmpersandStartsText", "& more<p>x;", {"TEXT [& more]", "OPEN p", "TEXT [x;]"}},
        TokenCase{"EmptyEntity", "&;", {"TEXT [&;]"}}, TokenCase{"Empty", "", {}},
        TokenCase{"OnlySpace", " \t\r\n", {}}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// Documents cut off anywhere: every token ends at the end of the text, and
// the sanitizer build catches any read beyond it.
class TruncatedTest : public testing::TestWithParam<TokenCase>
{
};

TEST_P(TruncatedTest, EndsAtTheEndOfTheText)
{
    const TokenCase& c = GetParam();
    wxTTSSimpleHtmlParser parser;
    // A string with no terminating character inside its own storage.
    std::wstring full = wxString::FromUTF8(c.html).ToStdWstring() + L"<p>SENTINEL";
    // Removes the 11 characters of "<p>SENTINEL", so the parser is given exactly the text of the
    // case: for "<a", 13 - 11 = 2 characters remain. The number must change together with the
    // sentinel.
    wxString cut(full.data(), full.size() - 11);
    ASSERT_TRUE(parser.ParseString(cut));
    EXPECT_EQ(c.tokens, Tokens(parser));
}

// What was read before the cut is kept: an open quote still yields the value "x", and a tag
// without ">" still yields its name. "<!-" is one dash short of a comment and so becomes a
// directive with an empty name and the attribute "-".
INSTANTIATE_TEST_SUITE_P(
    Cases, TruncatedTest,
    testing::Values(TokenCase{"Lt", "<", {"TEXT [<]"}}, TokenCase{"Close", "</", {"CLOSE "}},
                    TokenCase{"CloseName", "</p", {"CLOSE p"}}, TokenCase{"Open", "<a", {"OPEN a"}},
                    TokenCase{"OpenSpace", "<a ", {"OPEN a"}},
                    TokenCase{"Attribute", "<a href", {"OPEN a {href=}"}},
                    TokenCase{"AttributeEquals", "<a href=", {"OPEN a {href=}"}},
                    TokenCase{"OpenQuote", "<a href=\"x", {"OPEN a {href=x}"}},
                    TokenCase{"Bang", "<!", {"DIR "}}, TokenCase{"CommentStart", "<!-", {"DIR  {-=}"}},
                    TokenCase{"Amp", "&", {"TEXT [&]"}},
                    TokenCase{"AmpName", "x &eacute", {"TEXT [x &eacute]"}},
                    TokenCase{"EntityAtEnd", "&eacute", {"ENT eacute"}}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(HtmlParser, ReparsingReplacesTheTokens)
{
    wxTTSSimpleHtmlParser parser;
    parser.ParseString(wxT("<p>one</p>"));
    parser.ParseString(wxT("two"));
    EXPECT_EQ(std::vector<std::string>{"TEXT [two]"}, Tokens(parser));
    // The first parse made three tokens; if they were kept, the count would be 4.
    EXPECT_EQ(1u, parser.GetTopLevelTag()->GetChildCount());
    parser.Clear();
    EXPECT_EQ(nullptr, parser.GetFirstToken());
}

// The tokens form one long chain of siblings. Freeing it by recursion would take a stack frame for
// each token and could overflow the stack, so the real check is that the parser's destructor
// returns at the end of the test.
TEST(HtmlParser, ManyTokensAreFreedWithoutRecursion)
{
    std::string html;
    for (int i = 0; i < 200000; ++i)
        html += "<b>x</b>";
    wxTTSSimpleHtmlParser parser;
    parser.ParseString(wxString::FromUTF8(html));
    // Each round adds three tokens, open, text and close: 200000 * 3 = 600000.
    EXPECT_EQ(600000u, parser.GetTopLevelTag()->GetChildCount());
}

TEST(HtmlParser, ParseFileJoinsLinesOfAnyEnding)
{
    wxTTSSimpleHtmlParser parser;
    ASSERT_TRUE(parser.ParseFile(WriteBytes(wxT("page.html"), "<p>one\r\ntwo\rthree\n</p>\n")));
    // CR LF, CR and LF each end up as one newline, and the newline after the closing tag makes no
    // token. The outer parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ((std::vector<std::string>{"OPEN p", "TEXT [one\ntwo\nthree\n]", "CLOSE p"}), Tokens(parser));
    // The byte E9 alone is not valid UTF-8; it becomes the intended letter only through the
    // encoding passed here, and is compared as the two UTF-8 bytes C3 A9.
    ASSERT_TRUE(parser.ParseFile(WriteBytes(wxT("latin1.html"), "caf\xE9"), wxT("iso-8859-1")));
    EXPECT_EQ(std::vector<std::string>{"TEXT [caf\xC3\xA9]"}, Tokens(parser));
    EXPECT_FALSE(parser.ParseFile(PathInHome(wxT("missing.html"))));
}

TEST(HtmlParser, TagAttributeLookupIgnoresCase)
{
    wxTTSSimpleHtmlParser parser;
    parser.ParseString(wxT("<img SRC=a.png alt=\"A B\">"));
    const wxTTSSimpleHtmlTag* t = parser.GetFirstToken();
    ASSERT_NE(nullptr, t);
    // Tokens keep the case of the source, so the comparison has to ignore it.
    EXPECT_TRUE(t->NameIs(wxT("IMG")));
    EXPECT_TRUE(t->HasAttribute(wxT("src")));
    EXPECT_EQ(wxT("A B"), t->GetAttributeValue(wxT("ALT")));
    // A missing attribute gives an empty string, so the value alone does not tell it from one
    // written without a value.
    EXPECT_EQ(wxString(), t->GetAttributeValue(wxT("title")));
}

TEST(HtmlEntities, NamesAndNumbersGiveTheirCharacters)
{
    // Zero means that there is no such character. Names are case-sensitive, since eacute and
    // Eacute are different letters, but the x of a hex reference may have either case. The tab, 9,
    // is allowed, unlike 0 and 1. A number too large for 32 bits gives zero, and so does "#12a": a
    // bad digit rejects the whole reference instead of yielding 12.
    const std::pair<const char*, wxUint32> cases[] = {
        {"nbsp", 0xA0},
        {"copy", 0xA9},
        {"eacute", 0xE9},
        {"Eacute", 0xC9},
        {"yuml", 0xFF},
        {"Yuml", 0x178},
        {"amp", '&'},
        {"lt", '<'},
        {"gt", '>'},
        {"quot", '"'},
        {"apos", '\''},
        {"euro", 0x20AC},
        {"hellip", 0x2026},
        {"Alpha", 913},
        {"omega", 969},
        {"thetasym", 977},
        {"diams", 9830},
        {"rsquo", 0x2019},
        {"#233", 233},
        {"#x41", 'A'},
        {"#X1F600", 0x1F600},
        {"#9", 9},
        // Unknown, wrongly cased, or characters XML cannot hold.
        {"EACUTE", 0},
        {"bogus", 0},
        {"", 0},
        {"#", 0},
        {"#x", 0},
        {"#0", 0},
        {"#1", 0},
        {"#xD800", 0},
        {"#xFFFE", 0},
        {"#1114112", 0},
        {"#99999999999", 0},
        {"#12a", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, wxTTSGetHtmlEntityChar(wxString::FromUTF8(c.first))) << c.first;
}

} // namespace

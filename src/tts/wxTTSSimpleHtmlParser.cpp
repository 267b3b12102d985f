// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSSimpleHtmlParser.h"

#include "tts/wxTTSTextFile.h"

#include <string>
#include <unordered_map>

// Turns a markup string into a flat, ordered list of tokens under one root, and maps entity names
// to characters. ParseFile normalizes line endings and passes the text to ParseString, which drops
// the old tokens and runs Tokenize. Tokenize picks a branch from the characters at m_pos, and the
// Read and Skip helpers advance that shared position through m_buffer, which is valid only during
// this run. Entity tokens keep their names undecoded; a caller resolves them through
// wxTTSGetHtmlEntityChar, which needs no parser.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSSimpleHtmlParser, wxObject);

// ---------------------------------------------------------------------------
// Tokens

wxTTSSimpleHtmlTag::wxTTSSimpleHtmlTag(const wxString& name, int type) : m_name(name), m_type(type) {}

// Children go with their parent, but a token does not unlink itself: deleting a child directly
// would leave its parent and its previous sibling pointing at freed memory.
wxTTSSimpleHtmlTag::~wxTTSSimpleHtmlTag()
{
    DeleteChildren();
}

void wxTTSSimpleHtmlTag::AddAttribute(const wxString& name, const wxString& value)
{
    // Repeated names are all kept in source order; the lookups below stop at the first match, so
    // the first one wins.
    m_attributes.emplace_back(name, value);
}

bool wxTTSSimpleHtmlTag::HasAttribute(const wxString& name) const
{
    for (const Attribute& a : m_attributes)
    {
        if (a.first.IsSameAs(name, false))
            return true;
    }
    return false;
}

// An attribute written without a value also gives an empty string, so use HasAttribute to tell
// that from an absent one.
wxString wxTTSSimpleHtmlTag::GetAttributeValue(const wxString& name) const
{
    for (const Attribute& a : m_attributes)
    {
        if (a.first.IsSameAs(name, false))
            return a.second;
    }
    return wxString();
}

// Walks the whole list on every call, so calling it in a loop condition over a long document costs
// quadratic time.
size_t wxTTSSimpleHtmlTag::GetChildCount() const
{
    size_t count = 0;
    for (const wxTTSSimpleHtmlTag* t = m_firstChild; t; t = t->m_next)
        ++count;
    return count;
}

// The child must not be null or still linked elsewhere: its parent and next pointers are
// overwritten, which would cut the rest of its former list off.
void wxTTSSimpleHtmlTag::AppendChild(wxTTSSimpleHtmlTag* child)
{
    child->m_parent = this;
    child->m_next = nullptr;
    if (m_lastChild)
        m_lastChild->m_next = child;
    else
        m_firstChild = child;
    m_lastChild = child;
}

void wxTTSSimpleHtmlTag::DeleteChildren()
{
    // Iterative: a document has one flat list of possibly millions of
    // tokens, and deleting it recursively along the sibling chain would
    // exhaust the stack.
    wxTTSSimpleHtmlTag* t = m_firstChild;
    // The list is detached before anything is deleted, so this token never points at a freed
    // child.
    m_firstChild = m_lastChild = nullptr;
    while (t)
    {
        // The next pointer has to be saved first, since it is gone once t is deleted. Deleting t
        // runs this method for its own children, so the stack grows only with nesting depth, and
        // the parser builds a single level.
        wxTTSSimpleHtmlTag* next = t->m_next;
        t->m_next = nullptr;
        delete t;
        t = next;
    }
}

// ---------------------------------------------------------------------------
// Parser

wxTTSSimpleHtmlParser::wxTTSSimpleHtmlParser() = default;

wxTTSSimpleHtmlParser::~wxTTSSimpleHtmlParser()
{
    Clear();
}

// Every token pointer handed out earlier dangles after this, including those from GetFirstToken.
// ParseString calls it too, so callers must finish with one document before parsing the next.
void wxTTSSimpleHtmlParser::Clear()
{
    delete m_topLevel;
    m_topLevel = nullptr;
    m_text.clear();
    m_buffer = nullptr;
    m_pos = 0;
    m_length = 0;
}

bool wxTTSSimpleHtmlParser::ParseFile(const wxString& filename, const wxString& encoding)
{
    wxString text;
    // A failed read returns before ParseString, so the tokens of the previous document stay in
    // place.
    if (!wxTTSReadTextFile(filename, text, encoding))
        return false;
    // Lines joined by "\n": every platform's line ending becomes "\n" and
    // the ending of the last line is dropped.
    wxArrayString lines;
    wxTTSSplitLines(text, lines);
    wxString joined;
    joined.reserve(text.length());
    // ReadQuoted ends an open quote only at "\n", so it relies on this joining. Text given
    // straight to ParseString gets no such treatment.
    for (size_t i = 0; i < lines.GetCount(); ++i)
    {
        if (i)
            joined += wxT('\n');
        joined += lines[i];
    }
    return ParseString(joined);
}

bool wxTTSSimpleHtmlParser::ParseString(const wxString& text)
{
    // Must come before Tokenize, which overwrites m_topLevel with a new root and would leak the
    // old one. Empty text still gets a root, just one without children.
    Clear();
    m_text = text;
    Tokenize();
    // The pointer refers to m_text's characters and is of no use after tokenizing; the tokens hold
    // their own copies of what they need.
    m_buffer = nullptr;
    return true;
}

bool wxTTSSimpleHtmlParser::IsWhiteSpace(wchar_t c) const
{
    // Only these four count. A no-break space (U+00A0) therefore stays in the text and sets no
    // space flag.
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

bool wxTTSSimpleHtmlParser::IsNameStart(wchar_t c) const
{
    // ASCII letters only, whatever the locale. This also decides what counts as markup: "<" before
    // an accented letter is text.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool wxTTSSimpleHtmlParser::IsNameChar(wchar_t c) const
{
    return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' || c == L'.';
}

// Compares without moving m_pos, and a string that would run past the end of the text does not
// match.
bool wxTTSSimpleHtmlParser::LookingAt(const wchar_t* s) const
{
    size_t i = m_pos;
    for (; *s; ++s, ++i)
    {
        if (i >= m_length || m_buffer[i] != *s)
            return false;
    }
    return true;
}

void wxTTSSimpleHtmlParser::SkipWhiteSpace()
{
    while (m_pos < m_length && IsWhiteSpace(m_buffer[m_pos]))
        ++m_pos;
}

// Returns an empty string and stays where it is when no letter is next; Tokenize still adds a
// token with that empty name. Digits are allowed after the first letter, so "h1" is read whole.
wxString wxTTSSimpleHtmlParser::ReadName()
{
    size_t start = m_pos;
    if (m_pos < m_length && IsNameStart(m_buffer[m_pos]))
    {
        ++m_pos;
        while (m_pos < m_length && IsNameChar(m_buffer[m_pos]))
            ++m_pos;
    }
    return wxString(m_buffer + start, m_pos - start);
}

wxString wxTTSSimpleHtmlParser::ReadQuoted()
{
    // At the opening quote. A quote left open at the end of its line ends
    // there, and so does its tag, or at a ">" on that line, which then
    // closes the tag: an unmatched quote must not swallow the rest of the
    // document.
    ++m_pos;
    size_t start = m_pos;
    size_t tagEnd = wxString::npos;
    while (m_pos < m_length && m_buffer[m_pos] != L'"' && m_buffer[m_pos] != L'\n')
    {
        // Only the first ">" is remembered, and it matters only if no closing quote follows on the
        // line: "a>b" in full quotes keeps its ">".
        if (m_buffer[m_pos] == L'>' && tagEnd == wxString::npos)
            tagEnd = m_pos;
        ++m_pos;
    }
    if (m_pos < m_length && m_buffer[m_pos] == L'"')
    {
        wxString value(m_buffer + start, m_pos - start);
        ++m_pos;
        return value;
    }
    // In <a href="x>y with nothing after it, the scan reaches the end of the text, goes back to
    // the ">" and returns "x"; the tag closes there and "y" becomes text. With no ">" on the line,
    // the flag tells ReadAttributes to stop.
    if (tagEnd != wxString::npos)
        m_pos = tagEnd;
    else
        m_tagCutShort = true;
    return wxString(m_buffer + start, m_pos - start);
}

bool wxTTSSimpleHtmlParser::LookingAtMarkup() const
{
    // As HTML readers do: "<" starts markup only before a letter, "/", "!"
    // or "?"; otherwise ("3 < 5", "x <= y", "< X") it is text.
    if (m_pos >= m_length || m_buffer[m_pos] != L'<' || m_pos + 1 >= m_length)
        return false;
    const wchar_t next = m_buffer[m_pos + 1];
    return IsNameStart(next) || next == L'/' || next == L'!' || next == L'?';
}

// May return an empty string, as when "=" comes first. A slash is not a stop, so <br/> yields an
// attribute named "/" with no value.
wxString wxTTSSimpleHtmlParser::ReadWord()
{
    size_t start = m_pos;
    while (m_pos < m_length && !IsWhiteSpace(m_buffer[m_pos]) && m_buffer[m_pos] != L'>' &&
           m_buffer[m_pos] != L'=')
        ++m_pos;
    return wxString(m_buffer + start, m_pos - start);
}

// Stops in front of the ">" and leaves it to the caller. Bare and quoted words count as attribute
// names with empty values: <!DOCTYPE html PUBLIC "x"> gives html, PUBLIC and x, in that order.
void wxTTSSimpleHtmlParser::ReadAttributes(wxTTSSimpleHtmlTag* tag)
{
    // Left set by an earlier tag, the flag would keep the loop from reading any attribute of this
    // one.
    m_tagCutShort = false;
    while (m_pos < m_length && !m_tagCutShort)
    {
        SkipWhiteSpace();
        if (m_pos >= m_length || m_buffer[m_pos] == L'>')
            break;
        size_t start = m_pos;
        wxString name;
        wchar_t c = m_buffer[m_pos];
        if (c == L'"')
        {
            name = ReadQuoted();
        }
        else if ((c >= L'0' && c <= L'9') || c == L'-' || c == L'.')
        {
            // A name that starts like a number ends with its digits, dashes and dots, so 12abc
            // becomes two attributes, 12 and abc. Values after "=" are not split this way.
            while (m_pos < m_length && ((m_buffer[m_pos] >= L'0' && m_buffer[m_pos] <= L'9') ||
                                        m_buffer[m_pos] == L'-' || m_buffer[m_pos] == L'.'))
                ++m_pos;
            name = wxString(m_buffer + start, m_pos - start);
        }
        else
        {
            name = ReadWord();
        }
        SkipWhiteSpace();
        wxString value;
        if (m_pos < m_length && m_buffer[m_pos] == L'=')
        {
            ++m_pos;
            SkipWhiteSpace();
            if (m_pos < m_length && m_buffer[m_pos] == L'"')
                value = ReadQuoted();
            else
                value = ReadWord();
        }
        tag->AddAttribute(name, value);
        if (m_pos == start)
            ++m_pos; // never stall on a character no rule consumes
    }
}

bool wxTTSSimpleHtmlParser::LookingAtEntity() const
{
    // "&" followed by a name or number and a ";" (or the end of the text).
    // Anything else is an ampersand in running text: taking it as an entity
    // would swallow the text up to some later ";", tags included.
    size_t i = m_pos + 1;
    size_t start = i;
    while (i < m_length)
    {
        wchar_t c = m_buffer[i];
        // "&;" has nothing between its ends and is text. "AT&T rocks" fails at the space after the
        // T.
        if (c == L';')
            return i > start;
        if (!(IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'#'))
            return false;
        ++i;
    }
    return i > start;
}

wxTTSSimpleHtmlTag* wxTTSSimpleHtmlParser::AddToken(const wxString& name, int type, bool spaceBefore)
{
    wxTTSSimpleHtmlTag* tag = new wxTTSSimpleHtmlTag(name, type);
    tag->SetSpaceBefore(spaceBefore);
    // The root owns the token from here on; the returned pointer is only for filling in attributes
    // or text.
    m_topLevel->AppendChild(tag);
    return tag;
}

void wxTTSSimpleHtmlParser::Tokenize()
{
    m_topLevel = new wxTTSSimpleHtmlTag(wxT("TOPLEVEL"), wxTTS_HTML_TOPLEVEL);
    // m_text must not change until Tokenize is done, or this pointer may no longer be valid.
    m_buffer = m_text.wc_str();
    m_length = m_text.length();
    m_pos = 0;

    while (m_pos < m_length)
    {
        size_t before = m_pos;
        SkipWhiteSpace();
        // Set only for white space met between tokens. AddText keeps trailing white space in its
        // own text, so in "a <b>" the text is "a " and the tag's flag is false.
        bool space = m_pos > before;
        if (m_pos >= m_length)
            break;

        // A stray "<" has to be diverted first, because the plain "<" branch further down would
        // take it for an opening tag.
        if (!LookingAtMarkup() && m_buffer[m_pos] == L'<')
        {
            AddText(space);
        }
        else if (LookingAt(L"<!--"))
        {
            // The search starts after the opening four characters, so their dashes cannot serve as
            // the end. A comment left open drops the rest of the text; no comment produces a
            // token.
            size_t end = m_text.find(wxT("-->"), m_pos + 4);
            m_pos = end == wxString::npos ? m_length : end + 3;
        }
        else if (LookingAt(L"<!"))
        {
            m_pos += 2;
            SkipWhiteSpace();
            wxString name = ReadName();
            SkipWhiteSpace();
            wxTTSSimpleHtmlTag* tag = AddToken(name, wxTTS_HTML_DIRECTIVE, space);
            ReadAttributes(tag);
            SkipWhiteSpace();
            // The ">" may be missing, when the text ended or an open quote cut the tag short, so
            // it is checked for before being skipped.
            if (m_pos < m_length && m_buffer[m_pos] == L'>')
                ++m_pos;
        }
        else if (LookingAt(L"</"))
        {
            m_pos += 2;
            SkipWhiteSpace();
            wxString name = ReadName();
            SkipWhiteSpace();
            if (m_pos < m_length)
                ++m_pos; // the ">"
            AddToken(name, wxTTS_HTML_CLOSE, space);
        }
        else if (m_buffer[m_pos] == L'<')
        {
            // "<?" comes here as well: <?xml version="1.0"?> becomes an opening tag with an empty
            // name and the attributes ?xml, version and ?.
            ++m_pos;
            SkipWhiteSpace();
            wxString name = ReadName();
            SkipWhiteSpace();
            wxTTSSimpleHtmlTag* tag = AddToken(name, wxTTS_HTML_OPEN, space);
            ReadAttributes(tag);
            SkipWhiteSpace();
            if (m_pos < m_length && m_buffer[m_pos] == L'>')
                ++m_pos;
        }
        else if (m_buffer[m_pos] == L'&' && LookingAtEntity())
        {
            // LookingAtEntity has already checked every character up to the ";" or the end, so
            // this loop cannot run into other text. "&#233;" gives the name "#233".
            size_t start = ++m_pos;
            while (m_pos < m_length && m_buffer[m_pos] != L';')
                ++m_pos;
            wxString name(m_buffer + start, m_pos - start);
            if (m_pos < m_length)
                ++m_pos;
            AddToken(name, wxTTS_HTML_ENTITY, space);
        }
        else
        {
            AddText(space);
        }
    }
}

// Looks only for "<", so a reference inside the run stays in the text as written: "a &amp; b" is
// one text token, while "&amp; b" is an entity followed by a text. Whoever uses the text must
// decode it.
void wxTTSSimpleHtmlParser::AddText(bool spaceBefore)
{
    // Up to the next "<" that starts markup; a stray one is part of the text.
    size_t start = m_pos;
    ++m_pos;
    for (;;)
    {
        size_t end = m_text.find(wxT('<'), m_pos);
        m_pos = end == wxString::npos ? m_length : end;
        // In "3 < 5 <b>" the first "<" is followed by a space and is stepped over; the second
        // precedes a letter and ends the text, which is "3 < 5 ".
        if (m_pos >= m_length || LookingAtMarkup())
            break;
        ++m_pos;
    }
    wxTTSSimpleHtmlTag* tag = AddToken(wxT("TEXT"), wxTTS_HTML_TEXT, spaceBefore);
    tag->SetText(wxString(m_buffer + start, m_pos - start));
}

// ---------------------------------------------------------------------------
// Entities

namespace
{

struct EntityDef
{
    const wchar_t* name;
    wxUint32 ch;
};

// Latin-1 entities, U+00A0 to U+00FF in order.
const wchar_t* const kLatin1[] = {
    L"nbsp",   L"iexcl",  L"cent",   L"pound",  L"curren", L"yen",    L"brvbar", L"sect",   L"uml",
    L"copy",   L"ordf",   L"laquo",  L"not",    L"shy",    L"reg",    L"macr",   L"deg",    L"plusmn",
    L"sup2",   L"sup3",   L"acute",  L"micro",  L"para",   L"middot", L"cedil",  L"sup1",   L"ordm",
    L"raquo",  L"frac14", L"frac12", L"frac34", L"iquest", L"Agrave", L"Aacute", L"Acirc",  L"Atilde",
    L"Auml",   L"Aring",  L"AElig",  L"Ccedil", L"Egrave", L"Eacute", L"Ecirc",  L"Euml",   L"Igrave",
    L"Iacute", L"Icirc",  L"Iuml",   L"ETH",    L"Ntilde", L"Ograve", L"Oacute", L"Ocirc",  L"Otilde",
    L"Ouml",   L"times",  L"Oslash", L"Ugrave", L"Uacute", L"Ucirc",  L"Uuml",   L"Yacute", L"THORN",
    L"szlig",  L"agrave", L"aacute", L"acirc",  L"atilde", L"auml",   L"aring",  L"aelig",  L"ccedil",
    L"egrave", L"eacute", L"ecirc",  L"euml",   L"igrave", L"iacute", L"icirc",  L"iuml",   L"eth",
    L"ntilde", L"ograve", L"oacute", L"ocirc",  L"otilde", L"ouml",   L"divide", L"oslash", L"ugrave",
    L"uacute", L"ucirc",  L"uuml",   L"yacute", L"thorn",  L"yuml"};

// Looked up by exact spelling: "dagger" and "Dagger" are different characters. The order of
// entries does not matter here, unlike in the Latin-1 list.
const EntityDef kOthers[] = {
    // Special characters.
    {L"quot", 34},
    {L"amp", 38},
    {L"lt", 60},
    {L"gt", 62},
    {L"apos", 39},
    {L"OElig", 338},
    {L"oelig", 339},
    {L"Scaron", 352},
    {L"scaron", 353},
    {L"Yuml", 376},
    {L"circ", 710},
    {L"tilde", 732},
    {L"ensp", 8194},
    {L"emsp", 8195},
    {L"thinsp", 8201},
    {L"zwnj", 8204},
    {L"zwj", 8205},
    {L"lrm", 8206},
    {L"rlm", 8207},
    {L"ndash", 8211},
    {L"mdash", 8212},
    {L"lsquo", 8216},
    {L"rsquo", 8217},
    {L"sbquo", 8218},
    {L"ldquo", 8220},
    {L"rdquo", 8221},
    {L"bdquo", 8222},
    {L"dagger", 8224},
    {L"Dagger", 8225},
    {L"permil", 8240},
    {L"lsaquo", 8249},
    {L"rsaquo", 8250},
    {L"euro", 8364},
    // Symbols and Greek letters.
    {L"fnof", 402},
    {L"Alpha", 913},
    {L"Beta", 914},
    {L"Gamma", 915},
    {L"Delta", 916},
    {L"Epsilon", 917},
    {L"Zeta", 918},
    {L"Eta", 919},
    {L"Theta", 920},
    {L"Iota", 921},
    {L"Kappa", 922},
    {L"Lambda", 923},
    {L"Mu", 924},
    {L"Nu", 925},
    {L"Xi", 926},
    {L"Omicron", 927},
    {L"Pi", 928},
    {L"Rho", 929},
    {L"Sigma", 931},
    {L"Tau", 932},
    {L"Upsilon", 933},
    {L"Phi", 934},
    {L"Chi", 935},
    {L"Psi", 936},
    {L"Omega", 937},
    {L"alpha", 945},
    {L"beta", 946},
    {L"gamma", 947},
    {L"delta", 948},
    {L"epsilon", 949},
    {L"zeta", 950},
    {L"eta", 951},
    {L"theta", 952},
    {L"iota", 953},
    {L"kappa", 954},
    {L"lambda", 955},
    {L"mu", 956},
    {L"nu", 957},
    {L"xi", 958},
    {L"omicron", 959},
    {L"pi", 960},
    {L"rho", 961},
    {L"sigmaf", 962},
    {L"sigma", 963},
    {L"tau", 964},
    {L"upsilon", 965},
    {L"phi", 966},
    {L"chi", 967},
    {L"psi", 968},
    {L"omega", 969},
    {L"thetasym", 977},
    {L"upsih", 978},
    {L"piv", 982},
    {L"bull", 8226},
    {L"hellip", 8230},
    {L"prime", 8242},
    {L"Prime", 8243},
    {L"oline", 8254},
    {L"frasl", 8260},
    {L"weierp", 8472},
    {L"image", 8465},
    {L"real", 8476},
    {L"trade", 8482},
    {L"alefsym", 8501},
    {L"larr", 8592},
    {L"uarr", 8593},
    {L"rarr", 8594},
    {L"darr", 8595},
    {L"harr", 8596},
    {L"crarr", 8629},
    {L"lArr", 8656},
    {L"uArr", 8657},
    {L"rArr", 8658},
    {L"dArr", 8659},
    {L"hArr", 8660},
    {L"forall", 8704},
    {L"part", 8706},
    {L"exist", 8707},
    {L"empty", 8709},
    {L"nabla", 8711},
    {L"isin", 8712},
    {L"notin", 8713},
    {L"ni", 8715},
    {L"prod", 8719},
    {L"sum", 8721},
    {L"minus", 8722},
    {L"lowast", 8727},
    {L"radic", 8730},
    {L"prop", 8733},
    {L"infin", 8734},
    {L"ang", 8736},
    {L"and", 8743},
    {L"or", 8744},
    {L"cap", 8745},
    {L"cup", 8746},
    {L"int", 8747},
    {L"there4", 8756},
    {L"sim", 8764},
    {L"cong", 8773},
    {L"asymp", 8776},
    {L"ne", 8800},
    {L"equiv", 8801},
    {L"le", 8804},
    {L"ge", 8805},
    {L"sub", 8834},
    {L"sup", 8835},
    {L"nsub", 8836},
    {L"sube", 8838},
    {L"supe", 8839},
    {L"oplus", 8853},
    {L"otimes", 8855},
    {L"perp", 8869},
    {L"sdot", 8901},
    {L"lceil", 8968},
    {L"rceil", 8969},
    {L"lfloor", 8970},
    {L"rfloor", 8971},
    {L"lang", 9001},
    {L"rang", 9002},
    {L"loz", 9674},
    {L"spades", 9824},
    {L"clubs", 9827},
    {L"hearts", 9829},
    {L"diams", 9830}};

const std::unordered_map<std::wstring, wxUint32>& EntityTable()
{
    // Built once, on the first lookup, and shared from then on; the language makes this
    // initialization safe across threads.
    static const std::unordered_map<std::wstring, wxUint32> table = []
    {
        std::unordered_map<std::wstring, wxUint32> t;
        // The position in the list is the code: "eacute" has index 73, and 0xA0 + 73 is 0xE9.
        // Adding or removing a name in the middle would shift every later one.
        for (size_t i = 0; i < WXSIZEOF(kLatin1); ++i)
            t.emplace(kLatin1[i], wxUint32(0xA0 + i));
        for (const EntityDef& e : kOthers)
            t.emplace(e.name, e.ch);
        return t;
    }();
    return table;
}

// Characters an XML document may hold.
bool IsXmlChar(wxUint32 c)
{
    // Excludes 0, most control characters, the surrogates D800 to DFFF, and FFFE and FFFF.
    // Excluding 0 lets the lookup below use it to mean "not found".
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

wxUint32 wxTTSGetHtmlEntityChar(const wxString& name)
{
    // A lone "#" fails this test and goes to the table, which has no such name, so it gives 0 too.
    if (name.length() > 1 && name[0] == wxT('#'))
    {
        size_t i = 1;
        int base = 10;
        if (name[1] == wxT('x') || name[1] == wxT('X'))
        {
            base = 16;
            i = 2;
        }
        // "#x" without any digits ends here.
        if (i >= name.length())
            return 0;
        wxUint32 value = 0;
        for (; i < name.length(); ++i)
        {
            wxUniChar c = name[i];
            int digit;
            if (c >= wxT('0') && c <= wxT('9'))
                digit = int(c.GetValue() - '0');
            else if (base == 16 && c >= wxT('a') && c <= wxT('f'))
                digit = int(c.GetValue() - 'a' + 10);
            else if (base == 16 && c >= wxT('A') && c <= wxT('F'))
                digit = int(c.GetValue() - 'A' + 10);
            else
                return 0;
            // "#xE9" gives 14, then 14 * 16 + 9 = 233.
            value = value * base + digit;
            // Checked after each digit, so value is at most 0x10FFFF before the next
            // multiplication and cannot overflow 32 bits however long the number is.
            if (value > 0x10FFFF)
                return 0;
        }
        return IsXmlChar(value) ? value : 0;
    }
    const auto& table = EntityTable();
    auto it = table.find(name.ToStdWstring());
    return it == table.end() ? 0 : it->second;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A small, forgiving HTML tokenizer for speech: it splits a document into a
// flat list of text, tag, directive and entity tokens under one root token.
// It builds no nesting; the markup conversion walks the list in order.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <utility>
#include <vector>

// Token types.
enum
{
    wxTTS_HTML_TEXT = 0,      // name "TEXT", text holds the characters
    wxTTS_HTML_TOPLEVEL = 1,  // the root, name "TOPLEVEL"
    wxTTS_HTML_OPEN = 2,      // opening tag, name as written
    wxTTS_HTML_CLOSE = 3,     // closing tag, name as written
    wxTTS_HTML_DIRECTIVE = 4, // <!NAME ...>, name is the word after "!"
    wxTTS_HTML_ENTITY = 5     // &NAME; name is what lies between & and ;
};

// One token, owned by its parent. Children form a singly linked list.
class wxTTSSimpleHtmlTag
{
public:
    typedef std::pair<wxString, wxString> Attribute;

    wxTTSSimpleHtmlTag(const wxString& name, int type);
    ~wxTTSSimpleHtmlTag();

    wxTTSSimpleHtmlTag(const wxTTSSimpleHtmlTag&) = delete;
    wxTTSSimpleHtmlTag& operator=(const wxTTSSimpleHtmlTag&) = delete;

    const wxString& GetName() const { return m_name; }
    int GetType() const { return m_type; }
    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }

    // Case-insensitive comparison with a tag name.
    bool NameIs(const wxString& name) const { return m_name.IsSameAs(name, false); }

    const std::vector<Attribute>& GetAttributes() const { return m_attributes; }
    void AddAttribute(const wxString& name, const wxString& value);
    bool HasAttribute(const wxString& name) const;
    wxString GetAttributeValue(const wxString& name) const; // empty when absent

    // True when white space separated this token from the one before it.
    // The space itself belongs to no token, but the conversion needs to
    // know it was there so that words on either side of a tag stay apart.
    bool HasSpaceBefore() const { return m_spaceBefore; }
    void SetSpaceBefore(bool space) { m_spaceBefore = space; }

    wxTTSSimpleHtmlTag* GetParent() const { return m_parent; }
    wxTTSSimpleHtmlTag* GetFirstChild() const { return m_firstChild; }
    wxTTSSimpleHtmlTag* GetNextSibling() const { return m_next; }
    size_t GetChildCount() const;

    // Takes ownership and appends at the end of the children.
    void AppendChild(wxTTSSimpleHtmlTag* child);
    void DeleteChildren();

private:
    wxString m_name;
    int m_type;
    wxString m_text;
    std::vector<Attribute> m_attributes;
    bool m_spaceBefore = false;
    wxTTSSimpleHtmlTag* m_parent = nullptr;
    wxTTSSimpleHtmlTag* m_firstChild = nullptr;
    wxTTSSimpleHtmlTag* m_lastChild = nullptr; // for appending in constant time
    wxTTSSimpleHtmlTag* m_next = nullptr;
};

class wxTTSSimpleHtmlParser : public wxObject
{
public:
    wxTTSSimpleHtmlParser();
    ~wxTTSSimpleHtmlParser() override;

    // Reads the file as lines in the given encoding and tokenizes them
    // joined by "\n". An empty encoding means the system's default 8-bit
    // encoding, after a byte-order mark or valid UTF-8 has been ruled out.
    // False when the file cannot be read.
    bool ParseFile(const wxString& filename, const wxString& encoding = wxEmptyString);

    // Tokenizes the text; always true.
    bool ParseString(const wxString& text);

    // Drops all tokens and the text.
    void Clear();

    wxTTSSimpleHtmlTag* GetTopLevelTag() const { return m_topLevel; }
    wxTTSSimpleHtmlTag* GetFirstToken() const { return m_topLevel ? m_topLevel->GetFirstChild() : nullptr; }

private:
    void Tokenize();
    void SkipWhiteSpace();
    bool IsWhiteSpace(wchar_t c) const;
    bool IsNameStart(wchar_t c) const;
    bool IsNameChar(wchar_t c) const;
    bool LookingAt(const wchar_t* s) const;
    bool LookingAtEntity() const;
    bool LookingAtMarkup() const;
    void AddText(bool spaceBefore);
    wxString ReadName();
    wxString ReadQuoted();
    wxString ReadWord();
    void ReadAttributes(wxTTSSimpleHtmlTag* tag);
    wxTTSSimpleHtmlTag* AddToken(const wxString& name, int type, bool spaceBefore);

    wxString m_text;
    const wchar_t* m_buffer = nullptr; // m_text's characters while tokenizing
    size_t m_pos = 0;
    size_t m_length = 0;
    bool m_tagCutShort = false; // a quote left open ended the tag at its line's end
    wxTTSSimpleHtmlTag* m_topLevel = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTTSSimpleHtmlParser);
};

// The character of a known HTML 4 named character entity ("eacute" gives
// U+00E9), of "apos", or of a numeric reference ("#233", "#xE9"); 0 when
// the name is none of these. Names are case-sensitive, as in HTML.
wxUint32 wxTTSGetHtmlEntityChar(const wxString& name);

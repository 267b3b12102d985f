// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the HTML tokenizer, the HTML conversion into SSML, SAPI XML
// and plain text, and a whole-file transformation of HTML with
// substitutions. Checks that markup output holds no markup of the input: in
// the body every "<" is gone and every "&" starts one of the five XML
// references.
#include "FuzzSupport.h"
#include "tts/wxTTSSimpleHtmlParser.h"
#include "tts/wxTTSTransformer.h"

#include <wx/sstream.h>
#include <wx/txtstrm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// Prints the reason and the whole document, then aborts. The fuzzer takes the abort as a crash and
// keeps the input. It never returns, so callers go on as if their check had held.
void Fail(const char* what, const wxString& doc)
{
    std::fprintf(stderr, "%s\n---\n%s\n---\n", what, (const char*)doc.utf8_str());
    std::abort();
}

// The character range of XML 1.0: tab, line feed and carriage return are the only control
// characters below 0x20 let through, and surrogates, 0xFFFE and 0xFFFF are refused. So 0x0B fails
// and 0x0A passes.
bool IsXmlChar(wxUint32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void CheckMarkup(const wxString& doc, const wxString& header, const wxString& footer)
{
    // Comes first because the body is cut out by the two lengths alone.
    if (!doc.StartsWith(header) || !doc.EndsWith(footer))
        Fail("header or footer missing", doc);
    wxString body = doc.Mid(header.length(), doc.length() - header.length() - footer.length());
    static const wchar_t* const refs[] = {L"&amp;", L"&lt;", L"&gt;", L"&quot;", L"&apos;"};
    for (size_t i = 0; i < body.length(); ++i)
    {
        wxUint32 c = body[i].GetValue();
        if (!IsXmlChar(c))
            Fail("character XML cannot hold", doc);
        if (c == '<' || c == '>')
            Fail("markup character in the body", doc);
        if (c == '&')
        {
            bool known = false;
            // Compares just the length of the reference at this place. "&amp;lt;" passes, as its
            // only "&" starts "&amp;", while "&#38;" or a cut-off "&lt" fails.
            for (const wchar_t* r : refs)
                known = known || body.compare(i, wcslen(r), r) == 0;
            if (!known)
                Fail("unknown reference in the body", doc);
        }
    }
}

// FromUTF8 gives an empty string for bytes that are not UTF-8. Those are read again as Latin-1,
// where each byte is one character, so a lone 0xE9 still reaches the tokenizer.
wxString Decode(const uint8_t* data, size_t size)
{
    wxString s = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    if (s.empty() && size)
        s = wxString(reinterpret_cast<const char*>(data), wxConvISO8859_1, size);
    return s;
}

void RemoveFiles()
{
    // Must list each name given to PathOf below, since rmdir fails on a folder that still holds a
    // file. An abort skips exit handlers, so the folder outlives a crash.
    vo::fuzz::RemoveFolder({"in.html", "speechout"});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vo::fuzz::Initialize("vorna-fuzz-html-", RemoveFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Tokenizing a string straight away.
    {
        wxTTSSimpleHtmlParser parser;
        parser.ParseString(Decode(data, size));
        size_t count = 0;
        for (wxTTSSimpleHtmlTag* t = parser.GetFirstToken(); t; t = t->GetNextSibling())
        {
            // The token list is flat: each token hangs directly under the top-level tag, and its
            // type lies in 0 to 5.
            if (t->GetParent() != parser.GetTopLevelTag() || t->GetType() < 0 || t->GetType() > 5)
                std::abort();
            ++count;
        }
        if (count != parser.GetTopLevelTag()->GetChildCount())
            std::abort();
    }

    // The first byte picks the conversion, the rest is the document.
    if (size == 0)
        return 0;
    // Bits 0-1 pick the kind, 2 numbers lists, 3 announces headings, 4 takes the whole-file path
    // and 5 adds stripping there. 0x15 is SAPI with numbered lists through TransformFile.
    const uint8_t mode = data[0];
    ++data;
    --size;
    const std::string input = vo::fuzz::PathOf("in.html");
    vo::fuzz::WriteFile(input, data, size);
    const wxString inputName = wxString::FromUTF8(input.c_str());
    wxTTSTransformer transformer;
    // The replacements hold "<", ">" and "&", so one written out unescaped is caught by
    // CheckMarkup.
    transformer.AddWord(wxT("p"), wxT("<pee>"));
    transformer.AddWord(wxT("amp"), wxT("&"));
    transformer.AddWord(wxT("a"), wxT("A & B"));
    transformer.UpdateIndex();

    static const int kinds[] = {wxTTS_TRANSFORM_HTML_TO_SSML, wxTTS_TRANSFORM_HTML_TO_SAPI,
                                wxTTS_TRANSFORM_HTML_TO_TEXT, wxTTS_TRANSFORM_HTML_TO_SSML};
    // Two bits give 0 to 3, so the table needs four entries; SSML fills both 0 and 3.
    const int kind = kinds[mode & 3];
    int flags = kind;
    if (mode & 4)
        flags |= wxTTS_TRANSFORM_NUMBER_LISTS;
    if (mode & 8)
        flags |= wxTTS_TRANSFORM_ANNOUNCE_HEADINGS;

    wxString out;
    if (mode & 0x10)
    {
        // The whole-file path, with substitutions that themselves hold markup.
        const std::string output = vo::fuzz::PathOf("speechout");
        flags |= wxTTS_TRANSFORM_SUBSTITUTE | wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION;
        // CheckMarkup expects the same header and footer with or without these flags.
        if (mode & 0x20)
            flags |= wxTTS_TRANSFORM_STRIP_TITLE | wxTTS_TRANSFORM_STRIP_XML_HEADER;
        if (!transformer.TransformFile(inputName, wxString::FromUTF8(output.c_str()), flags))
            std::abort(); // the input is readable, the folder writable
        std::ifstream f(output, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        std::string bytes = ss.str();
        out = wxString::FromUTF8(bytes.data(), bytes.size());
        // Bytes that give an empty string were not valid UTF-8.
        if (out.empty() && !bytes.empty())
            Fail("output is not UTF-8", out);
    }
    else
    {
        wxStringOutputStream stream(&out, wxConvUTF8);
        wxTextOutputStream text(stream, wxEOL_NATIVE, wxConvUTF8);
        if (!transformer.ConvertHtml(inputName, text, flags))
            std::abort(); // the file is readable
        text.Flush();
    }
    // Plain text may rightly hold a bare "<" or "&", so that kind is only run, not checked.
    if (kind == wxTTS_TRANSFORM_HTML_TO_SSML)
        CheckMarkup(out, wxTTSTransformer::GetSsmlHeader(), wxTTSTransformer::GetSsmlFooter());
    else if (kind == wxTTS_TRANSFORM_HTML_TO_SAPI)
        CheckMarkup(out, wxTTSTransformer::GetSapiHeader(), wxTTSTransformer::GetSapiFooter());
    return 0;
}

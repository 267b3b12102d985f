// SPDX-License-Identifier: GPL-3.0-or-later
// Small file and XML helpers shared by the transformer and HTML tests.
#pragma once

#include "tts/wxTTSTransformer.h"

#include "support/ChildRun.h"
#include "support/TestSupport.h"

#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include <cstdio>
#include <fstream>

using vo::test::ReadFileBytes;
#include <string>

namespace vo::test::text
{

inline wxString PathInHome(const wxString& name)
{
    return TestHome() + wxT("/") + name;
}

inline wxString WriteBytes(const wxString& name, const std::string& bytes)
{
    wxString path = PathInHome(name);
    std::ofstream f(path.fn_str(), std::ios::binary | std::ios::trunc);
    f << bytes;
    return path;
}

inline std::string Utf8(const wxString& s)
{
    wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

// Which conversion to run into memory.
enum class Conversion
{
    Markup,
    Html,
    Wrap
};

// Runs a conversion of the given file content; the output as UTF-8 bytes.
inline std::string Convert(wxTTSTransformer& t, const std::string& input, int flags,
                           Conversion how = Conversion::Markup, bool* result = nullptr)
{
    wxString path = WriteBytes(wxT("convert-input.html"), input);
    wxString out;
    bool ok;
    {
        wxStringOutputStream stream(&out, wxConvUTF8);
        wxTextOutputStream text(stream, wxEOL_NATIVE, wxConvUTF8);
        switch (how)
        {
        case Conversion::Html:
            ok = t.ConvertHtml(path, text, flags);
            break;
        case Conversion::Wrap:
            ok = t.WrapText(path, text, flags);
            break;
        default:
            ok = t.ConvertMarkup(path, text, flags);
            break;
        }
        text.Flush();
    }
    if (result)
        *result = ok;
    return Utf8(out);
}

// Checks a document with a real XML parser (libxml2's xmllint). The
// parser's complaint lands in *error.
inline bool IsWellFormedXml(const std::string& doc, std::string* error = nullptr)
{
    static int counter = 0;
    wxString path = WriteBytes(wxString::Format(wxT("check-%d.xml"), ++counter), doc);
    wxString errPath = path + wxT(".err");
    // The path is absolute, so it can never be taken for an option.
    const int status = RunChild({wxT("xmllint"), wxT("--noout"), path}, errPath);
    if (error)
        *error = ReadFileBytes(errPath);
    return status == 0;
}

} // namespace vo::test::text

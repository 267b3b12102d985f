// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSLanguage.h"

namespace
{
wxString g_interfaceLanguage = wxT("en");
}

void wxTTSSetInterfaceLanguage(const wxString& language)
{
    g_interfaceLanguage = language.empty() ? wxString(wxT("en")) : language;
}

wxString wxTTSGetInterfaceLanguage()
{
    return g_interfaceLanguage;
}

wxString wxTTSLanguageTag(const wxString& language)
{
    wxString tag = language.BeforeFirst(wxT('.')).BeforeFirst(wxT('@'));
    tag.Replace(wxT("_"), wxT("-"));
    return tag;
}

wxString wxTTSEspeakVoiceForLanguage(const wxString& language)
{
    // espeak-ng names its voices in lower case: "pt-br".
    const wxString code = wxTTSLanguageTag(language).Lower();
    const wxString primary = code.BeforeFirst(wxT('-'));
    if (primary.empty() || primary == wxT("en") || primary == wxT("c") || primary == wxT("posix"))
        return wxT("en-gb-x-rp");
    // espeak-ng keeps a voice of its own for only a few regions; the
    // language's voice serves the others.
    if (code == wxT("pt-br"))
        return code;
    return primary;
}

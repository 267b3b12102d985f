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

wxString wxTTSEspeakVoiceForLanguage(const wxString& language)
{
    // "de_DE.UTF-8@euro" -> "de-de"
    wxString code = language.BeforeFirst(wxT('.')).BeforeFirst(wxT('@')).Lower();
    code.Replace(wxT("_"), wxT("-"));
    const wxString primary = code.BeforeFirst(wxT('-'));
    if (primary.empty() || primary == wxT("en") || primary == wxT("c") || primary == wxT("posix"))
        return wxT("en-gb-x-rp");
    // espeak-ng keeps a voice of its own for only a few regions; the
    // language's voice serves the others.
    if (code == wxT("pt-br"))
        return code;
    return primary;
}

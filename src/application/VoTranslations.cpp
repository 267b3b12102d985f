// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/VoTranslations.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#ifndef VORNA_INSTALL_LOCALEDIR
#define VORNA_INSTALL_LOCALEDIR ""
#endif

namespace
{

wxString g_language = wxT("en");

// <program folder>/<up>/share/locale, when it exists.
void AddPrefixBeside(const wxString& programFolder, int up)
{
    wxFileName dir = wxFileName::DirName(programFolder);
    for (int i = 0; i < up; ++i)
        dir.RemoveLastDir();
    dir.AppendDir(wxT("share"));
    dir.AppendDir(wxT("locale"));
    if (dir.DirExists())
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir.GetPath());
}

// The session asks for English first (or for the untranslated C locale):
// the texts are written in it, so there is nothing to load, and the look-up
// of the catalogues, which reads every language folder of the system, is
// spared from the start-up.
bool EnglishFirst()
{
    const wxVector<wxString> preferred = wxUILocale::GetPreferredUILanguages();
    if (preferred.empty())
        return true;
    const wxString first = preferred[0].BeforeFirst(wxT('.')).BeforeFirst(wxT('@'));
    return first == wxT("en") || first.StartsWith(wxT("en_")) || first.StartsWith(wxT("en-")) ||
           first == wxT("C") || first == wxT("POSIX");
}

} // namespace

wxString VoTranslations::Load(const wxString& domain)
{
    if (EnglishFirst())
    {
        g_language = wxT("en");
        return g_language;
    }
    const wxString catalogue = domain.empty() ? wxString(wxT("vorna")) : domain;
    const wxString programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    // Installed: <prefix>/bin; in the build tree the programs sit one or two
    // folders below the catalogues the build compiles.
    for (int up = 1; up <= 3; ++up)
        AddPrefixBeside(programFolder, up);
    const wxString installed = wxString::FromUTF8(VORNA_INSTALL_LOCALEDIR);
    if (!installed.empty() && wxFileName::DirExists(installed))
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(installed);

    wxTranslations* translations = wxTranslations::Get();
    if (!translations)
    {
        translations = new wxTranslations;
        wxTranslations::Set(translations);
    }
    translations->AddStdCatalog();
    const wxString best = translations->GetBestTranslation(catalogue, wxLANGUAGE_ENGLISH);
    if (!best.empty() && translations->AddCatalog(catalogue, wxLANGUAGE_ENGLISH) &&
        !best.StartsWith(wxT("en")))
        g_language = best;
    else
        g_language = wxT("en");
    return g_language;
}

wxString VoTranslations::GetInterfaceLanguage()
{
    return g_language;
}

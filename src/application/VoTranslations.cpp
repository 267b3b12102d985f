// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/VoTranslations.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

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

} // namespace

wxString VoTranslations::Load(const wxString& domain)
{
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

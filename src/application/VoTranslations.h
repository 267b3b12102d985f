// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the translations of a program built on the framework: the toolkit's
// own catalogue and the program's, for the languages the user's session
// asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Catalogues are looked for
// beside the program (../share/locale, which also finds them in the build
// tree) and in the installed locale folder. Call once from OnInit, on the
// main thread, before any translated text is made.
#pragma once

#include <wx/string.h>

namespace VoTranslations
{

// Installs the toolkit's translations with the catalogue domain (the
// framework's own, "vorna", when empty) and returns the language of the
// user interface as a code ("de", "pt_BR"); "en" when no catalogue of the
// user's languages was found and the program speaks English.
wxString Load(const wxString& domain = wxString());

// The language Load chose; "en" before it ran.
wxString GetInterfaceLanguage();

} // namespace VoTranslations

// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the program's user interface, as the engines need it to
// pick a stock voice: a user who has not chosen a voice hears the program's
// own texts in their language. Set once at start-up on the main thread,
// before the settings are read; read on the main thread.
#pragma once

#include <wx/string.h>

// A code as the translations give it ("de", "pt_BR", "en"); empty or
// unknown means English.
void wxTTSSetInterfaceLanguage(const wxString& language);
wxString wxTTSGetInterfaceLanguage();

// A language code as a tag: "de_DE.UTF-8@euro" -> "de-DE" (speech-dispatcher
// takes it so).
wxString wxTTSLanguageTag(const wxString& language);

// The espeak-ng voice of a language: the British English voice for English
// (the engines' long-standing stock voice), the language's own otherwise.
wxString wxTTSEspeakVoiceForLanguage(const wxString& language);

// SPDX-License-Identifier: GPL-3.0-or-later
// The punctuation levels a speech channel offers, and the characters each
// level speaks by name: "some" the symbols of mathematics, money and
// programs, "most" these and brackets, quotes, dashes, colons and
// semicolons, "all" every mark, the ones that end a sentence too. Pure
// functions, any thread, except the labels.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

enum wxTTSPunctuationLevel
{
    wxTTS_PUNCTUATION_NONE = 0,
    wxTTS_PUNCTUATION_SOME = 1,
    wxTTS_PUNCTUATION_MOST = 2,
    wxTTS_PUNCTUATION_ALL = 3
};

// The characters spoken by name at the level: empty for none (and for a
// level out of range), every ASCII mark for all.
wxString wxTTSPunctuationCharacters(int level);

// The levels as the user reads them, in level order: the one list the menus
// and the settings panel show. Translated, so on the main thread.
wxArrayString wxTTSPunctuationLabels();

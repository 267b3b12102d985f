// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSPunctuation.h"

#include <wx/intl.h>

// Maps a punctuation level to the characters spoken by name, the two higher levels extending the
// base string of the first, and supplies translated level names in enum order, so a label's index
// is its level.
wxString wxTTSPunctuationCharacters(int level)
{
    static const wxChar* const some = wxT("#$%&*+/<=>@\\^_`|~");
    switch (level)
    {
    case wxTTS_PUNCTUATION_SOME:
        return some;
    case wxTTS_PUNCTUATION_MOST:
        return wxString(some) + wxT("\"'()-:;[]{}");
    case wxTTS_PUNCTUATION_ALL:
        return wxString(some) + wxT("\"'()-:;[]{}!,.?");
    default:
        return wxString();
    }
}

wxArrayString wxTTSPunctuationLabels()
{
    wxArrayString labels;
    labels.Add(_("none"));
    labels.Add(_("some"));
    labels.Add(_("most"));
    labels.Add(_("all"));
    return labels;
}

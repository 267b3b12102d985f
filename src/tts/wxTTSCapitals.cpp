// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSCapitals.h"

#include <wx/intl.h>

// Translates capitals modes into espeak-ng's own numbers, which differ from the enum's (mode 3
// gives 1), and names the modes for display.
int wxTTSEspeakCapitalsValue(long mode)
{
    switch (mode)
    {
    case wxTTS_CAPITALS_PITCH:
        return 20; // clearly heard, still the same voice
    case wxTTS_CAPITALS_WORD:
        return 2;
    case wxTTS_CAPITALS_SOUND:
        return 1;
    default:
        return 0;
    }
}

wxArrayString wxTTSCapitalsLabels()
{
    // Labels are added in enum order, so index equals mode.
    wxArrayString labels;
    labels.Add(_("off"));
    labels.Add(_("higher pitch"));
    labels.Add(_("the word capital"));
    labels.Add(_("a short sound"));
    return labels;
}

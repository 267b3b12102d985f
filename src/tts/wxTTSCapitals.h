// SPDX-License-Identifier: GPL-3.0-or-later
// How a speech channel marks capital letters, and the number espeak-ng (the
// library and the program alike) takes for each way. Pure functions, any
// thread, except the labels.
#pragma once

#include <wx/arrstr.h>

enum wxTTSCapitalsMode
{
    wxTTS_CAPITALS_OFF = 0,
    wxTTS_CAPITALS_PITCH = 1, // said at a higher pitch
    wxTTS_CAPITALS_WORD = 2,  // the word "capital" before the letter
    wxTTS_CAPITALS_SOUND = 3  // a short sound before the letter
};

// espeak-ng's capitals setting for the mode: 0 for off (and a mode out of
// range), 1 for the sound, 2 for the word, a pitch rise in hertz for pitch.
int wxTTSEspeakCapitalsValue(long mode);

// The modes as the user reads them, in mode order: the one list the menus and
// the settings panel show. Translated, so on the main thread.
wxArrayString wxTTSCapitalsLabels();

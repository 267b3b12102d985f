// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/VoSpeechPolicy.h"

wxIMPLEMENT_DYNAMIC_CLASS(VoSpeechPolicy, wxObject);

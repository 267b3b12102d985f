/*
 * Registers VoSpeechPolicy with wxWidgets' run-time class information for creation by name.
 */
#include "speech/VoSpeechPolicy.h"

wxIMPLEMENT_DYNAMIC_CLASS(VoSpeechPolicy, wxObject);

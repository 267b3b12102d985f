// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/VoSpeechPolicy.h"

#include <wx/intl.h>

// Registers the policy class with wxWidgets and builds the translated typing echo labels, whose
// indexes are VoTypingEcho values.
wxIMPLEMENT_DYNAMIC_CLASS(VoSpeechPolicy, wxObject);

wxArrayString VoTypingEchoLabels()
{
    wxArrayString labels;
    labels.Add(_("as the verbosity"));
    labels.Add(_("off"));
    labels.Add(_("characters"));
    labels.Add(_("words"));
    labels.Add(_("characters and words"));
    return labels;
}

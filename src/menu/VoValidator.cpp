// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoValidator.h"

// Default transfers that move nothing and report false until a validator overrides them.
wxIMPLEMENT_ABSTRACT_CLASS(VoValidator, wxEvtHandler);

bool VoValidator::TransferDataFromMenu()
{
    return false;
}

bool VoValidator::TransferDataToMenu()
{
    return false;
}

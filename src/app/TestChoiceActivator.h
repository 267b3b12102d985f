// SPDX-License-Identifier: GPL-3.0-or-later
// The sample's demonstration of the modal menus: a choice menu of three
// values, then a one-item alert that says which one was picked.
#pragma once

#include "menu/VoActivator.h"

class TestChoiceActivator : public VoActivator
{
public:
    TestChoiceActivator() {}

    VoActivator* Clone() const override;
    // Always returns no submenu.
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

private:
    wxDECLARE_DYNAMIC_CLASS(TestChoiceActivator);
    wxDECLARE_NO_COPY_CLASS(TestChoiceActivator);
};

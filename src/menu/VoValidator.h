// SPDX-License-Identifier: GPL-3.0-or-later
// Moves a value between a program variable and a menu item. Concrete
// validators point at the variable they bind; they own neither it nor the item.
#pragma once

#include <wx/event.h>

class VoMenuItem;

class VoValidator : public wxEvtHandler
{
public:
    VoValidator() {}
    ~VoValidator() override {}

    // Item's current value to the bound variable.
    virtual bool TransferDataFromMenu();
    // Bound variable to the item.
    virtual bool TransferDataToMenu();
    // A copy for a copied item, bound to the same variable.
    virtual VoValidator* Clone() const = 0;

    // The item this validator belongs to (not owned).
    VoMenuItem* GetMenuItem() const { return m_menuItem; }
    // Sets the item; VoMenuItem::SetValidator does it.
    void SetMenuItem(VoMenuItem* item) { m_menuItem = item; }

    // Takes other's item.
    void Copy(const VoValidator& other) { m_menuItem = other.m_menuItem; }

private:
    VoMenuItem* m_menuItem = nullptr;

    wxDECLARE_ABSTRACT_CLASS(VoValidator);
    wxDECLARE_NO_COPY_CLASS(VoValidator);
};

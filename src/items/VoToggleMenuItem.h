// SPDX-License-Identifier: GPL-3.0-or-later
// An item with an on/off state that flips each time it is chosen. Its label
// is one of two fixed texts; a change goes to the bound variable at once and
// is announced with a check box event that climbs the menu tree.
#pragma once

#include "menu/VoActivator.h"
#include "menu/VoMenuItem.h"
#include "menu/VoValidator.h"

class VoToggleMenuItem : public VoMenuItem
{
public:
    VoToggleMenuItem();
    // A "toggle" item whose label is offLabel or onLabel as state is off or on.
    // It makes its own activator.
    VoToggleMenuItem(const wxString& offLabel, const wxString& onLabel, const wxString& description,
                     const wxString& id, bool state);

    VoMenuItem* Clone() const override;
    // Stores the state and shows the matching label.
    virtual void SetState(bool state);
    // On or off.
    bool GetState() const { return m_state; }

    // The label while off.
    const wxString& GetOffLabel() const { return m_offLabel; }
    // The label while on.
    const wxString& GetOnLabel() const { return m_onLabel; }

    // The check box event with the current state, sent to this item.
    bool SendToggleEvent();

    // Takes other's labels and state besides the plain item's fields.
    void Copy(const VoToggleMenuItem& other);

private:
    bool m_state = false;
    wxString m_offLabel;
    wxString m_onLabel;

    wxDECLARE_DYNAMIC_CLASS(VoToggleMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoToggleMenuItem);
};

// Flips its toggle item when chosen: the new state goes to the bound
// variable and the item is announced once with its new label.
class VoToggleActivator : public VoActivator
{
public:
    VoToggleActivator() {}

    VoActivator* Clone() const override;
    // Flips the state, writes it, redraws and announces the item once with
    // its new label; returns no submenu.
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;
    // Both take the state from the variable and set the label from it.
    bool BeforeDisplay(VoMenuController* controller, VoMenuItem* item) override;
    bool UpdateItem(VoMenuController* controller, VoMenuItem* item) override;

private:
    wxDECLARE_DYNAMIC_CLASS(VoToggleActivator);
    wxDECLARE_NO_COPY_CLASS(VoToggleActivator);
};

// Moves the toggle item's state to and from the program's bool it points
// at (not owned).
class VoToggleValidator : public VoValidator
{
public:
    // Binds to the bool at boolPtr (not owned; it must outlive the item).
    explicit VoToggleValidator(bool* boolPtr = nullptr) : m_boolPtr(boolPtr) {}

    bool TransferDataFromMenu() override;
    bool TransferDataToMenu() override;
    VoValidator* Clone() const override;

    // The bound bool, or null.
    bool* GetBoolPtr() const { return m_boolPtr; }

private:
    bool* m_boolPtr;

    wxDECLARE_DYNAMIC_CLASS(VoToggleValidator);
    wxDECLARE_NO_COPY_CLASS(VoToggleValidator);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// An item that holds an integer between a minimum and a maximum. Choosing it
// opens a submenu that decreases, increases or asks for the number; a value
// outside the range is answered with an alert and changes nothing. Changes go
// to the bound variable at once and are announced with a spin control event
// that climbs the menu tree.
#pragma once

#include "menu/VoActivator.h"
#include "menu/VoMenuItem.h"
#include "menu/VoValidator.h"

class VoMenuController;

// What a range activator does.
enum
{
    VoRANGE_INCREMENT = 1,
    VoRANGE_DECREMENT = 2,
    VoRANGE_ENTER_NUMBER = 3,
    VoRANGE_MENU = 4
};

class VoRangeMenuItem : public VoMenuItem
{
public:
    VoRangeMenuItem();
    // A "range" item holding value between min and max. The templates make the
    // label and description from the value (see CreateLabel); id is the
    // program's identifier. It makes its own activator.
    VoRangeMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate, const wxString& id,
                    int min, int max, int value);

    VoMenuItem* Clone() const override;

    // The number held.
    int GetValue() const { return m_value; }
    // No range check (a validator may show a value outside); writes the value
    // through the validator at once.
    void SetValue(int value);
    // The smallest number allowed.
    int GetMin() const { return m_min; }
    // The largest number allowed.
    int GetMax() const { return m_max; }
    // template with "%VALUE%", "%MINVALUE%" and "%MAXVALUE%" replaced.
    wxString CreateLabel(const wxString& labelTemplate) const;
    // The spin control event with value, sent to this item.
    bool SendValueEvent(int value);

    // Takes other's range and value besides the plain item's fields.
    void Copy(const VoRangeMenuItem& other);

private:
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;

    wxDECLARE_DYNAMIC_CLASS(VoRangeMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoRangeMenuItem);
};

// Opens the range item's submenu (the value, up and down in steps) and
// keeps the item's label and description (%VALUE%) up to date.
class VoRangeActivator : public VoAutoUpdateActivator
{
public:
    // An activator doing action (a VoRANGE_ value); the entries of a range
    // submenu name the controller and the range item they act on (neither
    // owned).
    explicit VoRangeActivator(const wxString& labelTemplate = wxEmptyString,
                              const wxString& descriptionTemplate = wxEmptyString, int action = VoRANGE_MENU,
                              VoMenuController* controller = nullptr, VoMenuItem* rangeItem = nullptr)
        : VoAutoUpdateActivator(labelTemplate, descriptionTemplate), m_action(action),
          m_controller(controller), m_rangeItem(rangeItem)
    {
    }

    VoActivator* Clone() const override;
    // By the action: a step, the number dialog, or (the item's own
    // activator) a new range submenu.
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;
    wxString CreateLabel(const wxString& labelTemplate, bool isLabel) override;
    // The submenu's entries first take the range item's value from its
    // variable, so they follow it like any item does.
    bool BeforeDisplay(VoMenuController* controller, VoMenuItem* item) override;
    bool UpdateItem(VoMenuController* controller, VoMenuItem* item) override;
    // False, changing nothing, when the new value would leave the range.
    virtual bool Step(int delta);
    // Asks for a number; out of range it shows the alert and changes nothing.
    virtual bool EnterValue();

    // The VoRANGE_ action.
    int GetAction() const { return m_action; }
    // The range item acted on: the given one, else the own item; or null.
    VoRangeMenuItem* GetRangeItem() const;

    // Takes other's templates, action, controller and range item.
    void Copy(const VoRangeActivator& other);

private:
    VoMenu* BuildRangeMenu(VoMenuController* controller, VoRangeMenuItem* item);

    int m_action;
    VoMenuController* m_controller;
    VoMenuItem* m_rangeItem;

    wxDECLARE_DYNAMIC_CLASS(VoRangeActivator);
    wxDECLARE_NO_COPY_CLASS(VoRangeActivator);
};

// Moves the range item's number to and from the program's int it points
// at (not owned).
class VoRangeValidator : public VoValidator
{
public:
    // Binds to the int at intPtr (not owned; it must outlive the item).
    explicit VoRangeValidator(int* intPtr = nullptr) : m_intPtr(intPtr) {}

    bool TransferDataFromMenu() override;
    bool TransferDataToMenu() override;
    VoValidator* Clone() const override;

    // The bound int, or null.
    int* GetIntPtr() const { return m_intPtr; }

private:
    int* m_intPtr;

    wxDECLARE_DYNAMIC_CLASS(VoRangeValidator);
    wxDECLARE_NO_COPY_CLASS(VoRangeValidator);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// A choice item over a fixed list of named colours ("Default" first), which
// also holds the colour of the value last picked.
#pragma once

#include "items/VoChoiceMenuItem.h"

#include <wx/colour.h>

class VoColourMenuItem : public VoChoiceMenuItem
{
public:
    VoColourMenuItem();
    VoColourMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate, const wxString& id,
                     const wxColour& colour);

    VoMenuItem* Clone() const override;
    // Also takes the entry's colour from the colour database (invalid for
    // "Default" at index 0).
    void SetSelection(int index) override;

    // Selects the entry of colour (0 when it has none); the held colour stays.
    void SetColour(const wxColour& colour);
    wxColour GetColour() const { return m_colour; }

    // The 71 names ("Default" and 70 colours), as shown.
    static const wxArrayString& GetColourNames();
    // Index of the entry whose database colour is colour; 0 for an invalid
    // colour or one without a name in the list.
    static int FindColourIndex(const wxColour& colour);

    void Copy(const VoColourMenuItem& other);

private:
    wxColour m_colour;

    wxDECLARE_DYNAMIC_CLASS(VoColourMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoColourMenuItem);
};

// Binds the colour of a colour item to a colour variable.
class VoColourValidator : public VoValidator
{
public:
    explicit VoColourValidator(wxColour* colourPtr = nullptr) : m_colourPtr(colourPtr) {}

    bool TransferDataFromMenu() override;
    bool TransferDataToMenu() override;
    VoValidator* Clone() const override;

    wxColour* GetColourPtr() const { return m_colourPtr; }

private:
    wxColour* m_colourPtr;

    wxDECLARE_DYNAMIC_CLASS(VoColourValidator);
    wxDECLARE_NO_COPY_CLASS(VoColourValidator);
};

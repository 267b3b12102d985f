// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoColourMenuItem.h"

#include "menu/VoCastIfKindOf.h"

#include <wx/gdicmn.h>
#include <wx/intl.h>

// Offers a fixed table of colour names as a choice item and turns the picked name into a wxColour.
// A name yields a label, a lower-case identifier and a translated description at the same index,
// and the colour database is asked by identifier. SetSelection goes from index to colour and
// updates the held colour; FindColourIndex goes from colour back to index, for callers that move
// the selection alone. Index 0 has no colour of its own and also stands for a colour that no entry
// matches.
wxIMPLEMENT_DYNAMIC_CLASS(VoColourMenuItem, VoChoiceMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoColourValidator, VoValidator);

namespace
{

// A position in this table is the selection index, so "Default" must stay first: FindColourIndex
// starts its search at 1 and SetSelection clears the colour at 0.
const char* const kColourNames[] = {
    "Default",
    "Aquamarine",
    "Black",
    "Blue",
    "Blue violet",
    "Brown",
    "Cadet blue",
    "Coral",
    "Cornflower blue",
    "Cyan",
    "Dark grey",
    "Dark green",
    "Dark olive green",
    "Dark orchid",
    "Dark slate blue",
    "Dark slate grey",
    "Dark turquoise",
    "Dim grey",
    "Firebrick",
    "Forest green",
    "Gold",
    "Goldenrod",
    "Grey",
    "Green",
    "Green yellow",
    "Indian red",
    "Khaki",
    "Light blue",
    "Light grey",
    "Light steel blue",
    "Lime green",
    "Light magenta",
    "Magenta",
    "Maroon",
    "Medium aquamarine",
    "Medium grey",
    "Medium blue",
    "Medium forest green",
    "Medium goldenrod",
    "Medium orchid",
    "Medium sea green",
    "Medium slate blue",
    "Medium spring green",
    "Medium turquoise",
    "Medium violet red",
    "Midnight blue",
    "Navy",
    "Orange",
    "Orange red",
    "Orchid",
    "Pale green",
    "Pink",
    "Plum",
    "Purple",
    "Red",
    "Salmon",
    "Sea green",
    "Sienna",
    "Sky blue",
    "Slate blue",
    "Spring green",
    "Steel blue",
    "Tan",
    "Thistle",
    "Turquoise",
    "Violet",
    "Violet red",
    "Wheat",
    "White",
    "Yellow",
    "Yellow green",
};

struct ColourLists
{
    wxArrayString labels;
    wxArrayString ids;
    wxArrayString descriptions;
};

// Built on first use: the descriptions go through the message catalogue,
// which is not set up while static objects are constructed.
ColourLists BuildLists()
{
    ColourLists lists;
    for (const char* name : kColourNames)
    {
        const wxString label = wxString::FromUTF8(name);
        lists.labels.Add(label);
        // The lower case here is undone by Upper() in DatabaseColour: "Blue violet" is kept as
        // "blue violet" and looked up as "BLUE VIOLET".
        lists.ids.Add(label.Lower());
        lists.descriptions.Add(wxString::Format(_("Select colour %s."), label));
    }
    return lists;
}

// The database colour of an entry's identifier; invalid when it has none.
wxColour DatabaseColour(const wxString& id)
{
    // Without a database each lookup gives an invalid colour, which the callers treat as no match.
    if (!wxTheColourDatabase)
        return wxColour();
    return wxTheColourDatabase->Find(id.Upper());
}

} // namespace

const wxArrayString& VoColourMenuItem::GetColourNames()
{
    // Built once and kept until static objects are destroyed, so the returned reference can be
    // held on to. The descriptions built with it are not used here.
    static const ColourLists lists = BuildLists();
    return lists.labels;
}

int VoColourMenuItem::FindColourIndex(const wxColour& colour)
{
    if (!colour.IsOk())
        return 0;
    const wxArrayString& names = GetColourNames();
    // Starts after "Default" and returns the first match, so of two names with one colour the
    // earlier wins. Black (0, 0, 0) ends the loop at index 2.
    for (size_t i = 1; i < names.size(); ++i)
    {
        const wxColour entry = DatabaseColour(names[i].Lower());
        // GetRGB leaves out alpha, so a half-transparent red still finds the entry for red.
        if (entry.IsOk() && entry.GetRGB() == colour.GetRGB())
            return static_cast<int>(i);
    }
    return 0;
}

VoColourMenuItem::VoColourMenuItem() {}

VoColourMenuItem::VoColourMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate,
                                   const wxString& id, const wxColour& colour)
{
    const ColourLists lists = BuildLists();
    SetLabel(labelTemplate);
    SetDescription(descriptionTemplate);
    SetId(id);
    SetChoices(lists.labels, lists.ids, lists.descriptions);
    // The held colour stays unset until the user picks one.
    VoChoiceMenuItem::SetSelection(FindColourIndex(colour));
    SetActivator(new VoChoiceActivator(labelTemplate, descriptionTemplate));
}

VoMenuItem* VoColourMenuItem::Clone() const
{
    VoColourMenuItem* item = new VoColourMenuItem;
    item->Copy(*this);
    return item;
}

void VoColourMenuItem::Copy(const VoColourMenuItem& other)
{
    VoChoiceMenuItem::Copy(other);
    m_colour = other.m_colour;
}

void VoColourMenuItem::SetSelection(int index)
{
    // The base stores the index as given, even one outside the lists; the checks below decide just
    // what happens to the held colour.
    VoChoiceMenuItem::SetSelection(index);
    if (index == 0)
    {
        m_colour = wxColour();
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= GetIds().size())
        return;
    const wxColour colour = DatabaseColour(GetIds()[index]);
    // A name the database does not know leaves the earlier colour in place.
    if (colour.IsOk())
        m_colour = colour;
}

void VoColourMenuItem::SetColour(const wxColour& colour)
{
    // The qualified call goes past this class's override, which would replace m_colour with the
    // entry's database colour.
    VoChoiceMenuItem::SetSelection(FindColourIndex(colour));
}

bool VoColourValidator::TransferDataFromMenu()
{
    VoColourMenuItem* item = VoCastIfKindOf<VoColourMenuItem>(GetMenuItem());
    if (item && m_colourPtr)
        *m_colourPtr = item->GetColour();
    return true;
}

bool VoColourValidator::TransferDataToMenu()
{
    VoColourMenuItem* item = VoCastIfKindOf<VoColourMenuItem>(GetMenuItem());
    if (item && m_colourPtr)
        item->SetColour(*m_colourPtr);
    return true;
}

VoValidator* VoColourValidator::Clone() const
{
    // The clone points at the same variable, which must therefore outlive both validators.
    VoColourValidator* copy = new VoColourValidator(m_colourPtr);
    copy->Copy(*this);
    return copy;
}

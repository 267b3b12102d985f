// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoChoiceMenuItem.h"

#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenuController.h"
#include "menu/VoModalMenu.h"

#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

// Lets the user pick one value from a list inside a menu. The item holds the parallel lists and
// the selected index, from which its label, id and event are derived. Activating it runs a modal
// menu of the values, and the answer is turned back into an index and stored in the item. The
// validator then copies the selected label to a bound string, the item is refreshed and a choice
// event goes out. In the other direction, the validator selects the value whose label equals the
// bound string.
wxIMPLEMENT_DYNAMIC_CLASS(VoChoiceMenuItem, VoMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoChoiceActivator, VoAutoUpdateActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoChoiceValidator, VoValidator);

VoChoiceMenuItem::VoChoiceMenuItem()
{
    SetKind(_("choice"));
    SetDynamic(true);
    SetActivator(new VoChoiceActivator);
}

VoChoiceMenuItem::VoChoiceMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate,
                                   const wxString& id, const wxArrayString& labels, const wxArrayString& ids,
                                   const wxArrayString& descriptions, int selection)
    : VoMenuItem(labelTemplate, descriptionTemplate, id), m_selection(selection)
{
    SetKind(_("choice"));
    SetDynamic(true);
    SetChoices(labels, ids, descriptions);
    SetActivator(new VoChoiceActivator(labelTemplate, descriptionTemplate));
}

// The selection is left as it is, so after a shorter list it can point past the end; the string
// getters then return an empty string.
void VoChoiceMenuItem::SetChoices(const wxArrayString& labels, const wxArrayString& ids,
                                  const wxArrayString& descriptions)
{
    m_labels = labels;
    m_ids = ids;
    m_descriptions = descriptions;
    // Parallel lists of one length, so an index valid in one is valid in all.
    const size_t count = std::max(m_labels.size(), std::max(m_ids.size(), m_descriptions.size()));
    // Short lists are padded with empty strings: 3 labels, no ids and 1 description become three
    // lists of 3.
    m_labels.resize(count);
    m_ids.resize(count);
    m_descriptions.resize(count);
}

VoMenuItem* VoChoiceMenuItem::Clone() const
{
    VoChoiceMenuItem* item = new VoChoiceMenuItem;
    item->Copy(*this);
    return item;
}

void VoChoiceMenuItem::Copy(const VoChoiceMenuItem& other)
{
    VoMenuItem::Copy(other);
    m_labels = other.m_labels;
    m_ids = other.m_ids;
    m_descriptions = other.m_descriptions;
    m_selection = other.m_selection;
}

// Stores any index unchecked, and neither refreshes the label nor sends an event.
void VoChoiceMenuItem::SetSelection(int index)
{
    m_selection = index;
}

// The match is case-sensitive and the first of equal labels wins. Without a match the earlier
// selection stays and wxNOT_FOUND is returned.
int VoChoiceMenuItem::SetSelectionByLabel(const wxString& label)
{
    const int index = m_labels.Index(label, true);
    if (index != wxNOT_FOUND)
        SetSelection(index);
    return index;
}

int VoChoiceMenuItem::SetSelectionById(const wxString& id)
{
    const int index = m_ids.Index(id, true);
    if (index != wxNOT_FOUND)
        SetSelection(index);
    return index;
}

wxString VoChoiceMenuItem::GetStringSelection() const
{
    if (m_selection < 0 || static_cast<size_t>(m_selection) >= m_labels.size())
        return wxString();
    return m_labels[m_selection];
}

wxString VoChoiceMenuItem::GetSelectionId() const
{
    if (m_selection < 0 || static_cast<size_t>(m_selection) >= m_ids.size())
        return wxString();
    return m_ids[m_selection];
}

// With "Voice: %VALUE%" and the selected label "Anna" this gives "Voice: Anna". No valid
// selection, or an empty label, shows the translated "none".
wxString VoChoiceMenuItem::CreateLabel(const wxString& labelTemplate)
{
    wxString value = GetStringSelection();
    if (value.empty())
        value = _("none");
    wxString text = labelTemplate;
    text.Replace(wxS("%VALUE%"), value);
    return text;
}

// The result tells whether an event was sent, not whether a handler took it. An item without an id
// has nothing to derive the event id from.
bool VoChoiceMenuItem::SendChoiceEvent()
{
    if (GetId().empty())
        return false;
    wxCommandEvent event(wxEVT_CHOICE, wxXmlResource::GetXRCID(GetId()));
    event.SetInt(m_selection);
    event.SetString(GetStringSelection());
    event.SetEventObject(this);
    ProcessEvent(event);
    return true;
}

VoActivator* VoChoiceActivator::Clone() const
{
    VoChoiceActivator* copy = new VoChoiceActivator;
    copy->Copy(*this);
    return copy;
}

wxString VoChoiceActivator::CreateLabel(const wxString& labelTemplate, bool)
{
    if (VoChoiceMenuItem* item = VoCastIfKindOf<VoChoiceMenuItem>(GetMenuItem()))
        return item->CreateLabel(labelTemplate);
    return labelTemplate;
}

// Returns null on each path, chosen or cancelled, because the modal menu has already finished
// here.
VoMenu* VoChoiceActivator::Activate(VoMenuController* controller, VoMenuItem*)
{
    VoChoiceMenuItem* item = VoCastIfKindOf<VoChoiceMenuItem>(GetMenuItem());
    if (!item)
        return nullptr;

    // A value without an identifier (an engine's "User default") gets one
    // from its place: the menu's empty answer means it could not be shown.
    wxArrayString ids = item->GetIds();
    // Only this local copy is filled in, so GetSelectionId still gives the empty id. For example,
    // "" and "en" become "VALUE0" and "en".
    ids.resize(item->GetLabels().size());
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i].empty())
            ids[i] = wxString::Format(wxS("VALUE%zu"), i);
    const int selection = item->GetSelection();
    VoModalChoiceMenu modal(controller, item, _("Choice"), _("Please choose a value from this list."),
                            item->GetLabels(), ids, item->GetDescriptions(),
                            selection >= 0 && size_t(selection) < ids.size() ? ids[size_t(selection)]
                                                                             : wxString());
    const wxString result = modal.ShowModal();
    if (result == wxS("CANCEL"))
        return nullptr;
    const int index = ids.Index(result, true);
    // An empty result (the menu could not be shown) is no choice either.
    if (index == wxNOT_FOUND)
        return nullptr;

    // The selection must be set first, since the validator reads it from the item. The event comes
    // last, so its handlers find the item and the bound string already updated.
    item->SetSelection(index);
    if (item->GetValidator())
        item->GetValidator()->TransferDataFromMenu();
    UpdateItem(controller, item);
    item->SendChoiceEvent();
    return nullptr;
}

bool VoChoiceValidator::TransferDataFromMenu()
{
    VoChoiceMenuItem* item = VoCastIfKindOf<VoChoiceMenuItem>(GetMenuItem());
    if (item && m_labelPtr)
        *m_labelPtr = item->GetStringSelection();
    return true;
}

// A label that is not in the list leaves the selection alone, and the result is still true.
bool VoChoiceValidator::TransferDataToMenu()
{
    VoChoiceMenuItem* item = VoCastIfKindOf<VoChoiceMenuItem>(GetMenuItem());
    if (item && m_labelPtr)
        item->SetSelectionByLabel(*m_labelPtr);
    return true;
}

VoValidator* VoChoiceValidator::Clone() const
{
    // The clone is bound to the same string as the original, so that string must outlive both.
    VoChoiceValidator* copy = new VoChoiceValidator(m_labelPtr);
    copy->Copy(*this);
    return copy;
}

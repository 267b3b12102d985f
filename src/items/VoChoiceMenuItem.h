// SPDX-License-Identifier: GPL-3.0-or-later
// An item that holds one value out of a fixed list. Its label shows the value;
// choosing it opens a modal choice menu of all values, and the value picked
// there becomes the selection, goes to the bound variable and is announced
// with a choice event that climbs the menu tree.
#pragma once

#include "menu/VoActivator.h"
#include "menu/VoMenuItem.h"
#include "menu/VoValidator.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class VoChoiceMenuItem : public VoMenuItem
{
public:
    VoChoiceMenuItem();
    // A "choice" item over the values labels (what is spoken and shown), with
    // an identifier and a description for each, and the value at selection
    // chosen. The templates make the label and description from the value (see
    // CreateLabel); id is the program's identifier. It makes its own activator.
    VoChoiceMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate, const wxString& id,
                     const wxArrayString& labels, const wxArrayString& ids, const wxArrayString& descriptions,
                     int selection);

    VoMenuItem* Clone() const override;

    // No range check: the getters check.
    virtual void SetSelection(int index);
    // First exact match; the index, or -1 with the selection unchanged.
    virtual int SetSelectionByLabel(const wxString& label);
    // The same, matching the identifiers.
    virtual int SetSelectionById(const wxString& id);
    // template with "%VALUE%" replaced by the current label ("none" without).
    virtual wxString CreateLabel(const wxString& labelTemplate);

    // Index of the chosen value; may lie outside the lists.
    int GetSelection() const { return m_selection; }
    // Empty when the selection is outside the lists.
    wxString GetStringSelection() const;
    // The chosen value's identifier; empty when the selection is outside the
    // lists.
    wxString GetSelectionId() const;

    // The values as spoken and shown.
    const wxArrayString& GetLabels() const { return m_labels; }
    // The values' identifiers, one per label.
    const wxArrayString& GetIds() const { return m_ids; }
    // The values' descriptions, one per label.
    const wxArrayString& GetDescriptions() const { return m_descriptions; }
    // Replaces the three lists (kept at one length: missing entries empty).
    void SetChoices(const wxArrayString& labels, const wxArrayString& ids, const wxArrayString& descriptions);

    // The choice event for the current selection, sent to this item; only
    // for an item with an identifier.
    bool SendChoiceEvent();

    // Takes other's lists and selection besides the plain item's fields.
    void Copy(const VoChoiceMenuItem& other);

private:
    wxArrayString m_labels;
    wxArrayString m_ids;
    wxArrayString m_descriptions;
    int m_selection = -1;

    wxDECLARE_DYNAMIC_CLASS(VoChoiceMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoChoiceMenuItem);
};

// Opens the choice item's menu of values and writes the one chosen back to
// the item; keeps the item's label and description (%VALUE%) up to date.
class VoChoiceActivator : public VoAutoUpdateActivator
{
public:
    // The item's label and description templates.
    explicit VoChoiceActivator(const wxString& labelTemplate = wxEmptyString,
                               const wxString& descriptionTemplate = wxEmptyString)
        : VoAutoUpdateActivator(labelTemplate, descriptionTemplate)
    {
    }

    VoActivator* Clone() const override;
    // Runs the modal choice menu; always returns no submenu.
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;
    wxString CreateLabel(const wxString& labelTemplate, bool isLabel) override;

private:
    wxDECLARE_DYNAMIC_CLASS(VoChoiceActivator);
    wxDECLARE_NO_COPY_CLASS(VoChoiceActivator);
};

// Binds the label of the current value to a string variable.
class VoChoiceValidator : public VoValidator
{
public:
    // Binds to the string at labelPtr (not owned; it must outlive the item),
    // which holds the chosen value's label.
    explicit VoChoiceValidator(wxString* labelPtr = nullptr) : m_labelPtr(labelPtr) {}

    bool TransferDataFromMenu() override;
    bool TransferDataToMenu() override;
    VoValidator* Clone() const override;

    // The bound string, or null.
    wxString* GetLabelPtr() const { return m_labelPtr; }

private:
    wxString* m_labelPtr;

    wxDECLARE_DYNAMIC_CLASS(VoChoiceValidator);
    wxDECLARE_NO_COPY_CLASS(VoChoiceValidator);
};

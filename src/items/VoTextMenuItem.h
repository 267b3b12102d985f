// SPDX-License-Identifier: GPL-3.0-or-later
// An item that holds a string. Its label shows the string; choosing it opens
// the text input dialog, and a changed, confirmed string goes to the bound
// variable and is announced with a text event that climbs the menu tree.
#pragma once

#include "menu/VoActivator.h"
#include "menu/VoMenuItem.h"
#include "menu/VoValidator.h"

#include <wx/string.h>

// Item style bit (beside bold and italic): edit in a multi-line dialog.
enum
{
    VoTEXT_MULTILINE = 0x10
};

class VoTextMenuItem : public VoMenuItem
{
public:
    VoTextMenuItem();
    // A "text" item holding value; caption and message are the input dialog's
    // title and prompt, and style may add VoTEXT_MULTILINE. The templates make
    // the label and description from the value (see CreateLabel); id is the
    // program's identifier. It makes its own activator.
    VoTextMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate, const wxString& id,
                   const wxString& caption, const wxString& message, const wxString& value, int style);

    VoMenuItem* Clone() const override;

    // The text held.
    const wxString& GetValue() const { return m_value; }
    // Stores the value and writes it through the validator at once.
    void SetValue(const wxString& value);
    // template with "%VALUE%" replaced by the value ("none" when empty).
    wxString CreateLabel(const wxString& labelTemplate) const;

    // The input dialog's title.
    const wxString& GetCaption() const { return m_caption; }
    // Sets the input dialog's title.
    void SetCaption(const wxString& caption) { m_caption = caption; }
    // The input dialog's prompt.
    const wxString& GetMessage() const { return m_message; }
    // Sets the prompt.
    void SetMessage(const wxString& message) { m_message = message; }

    // The text event with the current value, sent to this item.
    bool SendTextEvent();

    // Takes other's caption, prompt and value besides the plain item's fields.
    void Copy(const VoTextMenuItem& other);

private:
    wxString m_caption;
    wxString m_message;
    wxString m_value;

    wxDECLARE_DYNAMIC_CLASS(VoTextMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoTextMenuItem);
};

// Opens the text item's input dialog and writes the text entered back to the
// item; keeps the item's label and description (%VALUE%) up to date.
class VoTextActivator : public VoAutoUpdateActivator
{
public:
    // The item's label and description templates.
    explicit VoTextActivator(const wxString& labelTemplate = wxEmptyString,
                             const wxString& descriptionTemplate = wxEmptyString)
        : VoAutoUpdateActivator(labelTemplate, descriptionTemplate)
    {
    }

    VoActivator* Clone() const override;
    // Runs the text input dialog (voiced when there is a view manager);
    // returns no submenu.
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;
    wxString CreateLabel(const wxString& labelTemplate, bool isLabel) override;

private:
    wxDECLARE_DYNAMIC_CLASS(VoTextActivator);
    wxDECLARE_NO_COPY_CLASS(VoTextActivator);
};

// Moves the text item's text to and from the program's string it points at
// (not owned).
class VoTextValidator : public VoValidator
{
public:
    // Binds to the string at stringPtr (not owned; it must outlive the item).
    explicit VoTextValidator(wxString* stringPtr = nullptr) : m_stringPtr(stringPtr) {}

    bool TransferDataFromMenu() override;
    bool TransferDataToMenu() override;
    VoValidator* Clone() const override;

    // The bound string, or null.
    wxString* GetStringPtr() const { return m_stringPtr; }

private:
    wxString* m_stringPtr;

    wxDECLARE_DYNAMIC_CLASS(VoTextValidator);
    wxDECLARE_NO_COPY_CLASS(VoTextValidator);
};

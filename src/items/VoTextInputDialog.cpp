// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoTextInputDialog.h"

#include "speech/VoSpeech.h"
#include "voicing/VoTextCtrl.h"
#include "voicing/VoWindowFit.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

// A modal prompt for one string, built in two steps: the window is created first, then filled with
// controls. The string lives in m_value, and a validator carries it into the field when the dialog
// opens and back when OK is pressed. Speech and shortcuts have to be handed over between creation
// and ShowModal, because the prompt and value are spoken while the dialog initialises.
wxIMPLEMENT_DYNAMIC_CLASS(VoTextInputDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(VoTextInputDialog, wxDialog)
    EVT_INIT_DIALOG(VoTextInputDialog::OnInitDialog)
    EVT_CHAR(VoTextInputDialog::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    VoTextInputDialog::VoTextInputDialog()
{
}

VoTextInputDialog::VoTextInputDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                                     const wxString& value, const wxPoint& pos, const wxSize& size,
                                     long style)
{
    Create(parent, message, caption, value, pos, size, style);
}

bool VoTextInputDialog::Create(wxWindow* parent, const wxString& message, const wxString& caption,
                               const wxString& value, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxDialog::Create(parent, wxID_ANY, caption, pos, size, style, wxS("dialog")))
        return false;

    // The controls need this window as their parent and read its style flags, so they can't be
    // made before wxDialog::Create has succeeded.
    CreateControls();
    m_messageText->SetLabel(message);
    // Only stored here; the field stays empty until OnInitDialog transfers the value into it.
    m_value = value;
    m_textCtrl->SetFocus();
    GetSizer()->Fit(this);
    VoApplyVisualSettingsTo(this);
    Centre(wxBOTH);
    return true;
}

void VoTextInputDialog::CreateControls()
{
    const bool multiline = (GetWindowStyleFlag() & VoTEXT_INPUT_MULTILINE) != 0;

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, 5);

    m_messageText = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                     wxS("staticText"));
    inner->Add(m_messageText, 0, wxALL, 5);

    m_textCtrl = new VoTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(280, -1),
                                multiline ? wxTE_MULTILINE : 0);
    inner->Add(m_textCtrl, 0, wxEXPAND | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
    buttons->Realize();
    inner->Add(buttons, 0, wxEXPAND | wxALL, 5);

    // wxWidgets keeps a clone of the validator, which still points at m_value. OK copies the field
    // into m_value and Cancel leaves it alone: opened with "old", changed to "new" and cancelled,
    // GetValue still gives "old".
    m_textCtrl->SetValidator(wxGenericValidator(&m_value));

    if (multiline)
    {
        m_textCtrl->SetSize(wxSize(280, 180));
        // The sizer ignores a plain SetSize when it lays out, so the minimum is what makes Fit in
        // Create leave room for 280 by 180.
        inner->SetItemMinSize(m_textCtrl, 280, 180);
    }
}

void VoTextInputDialog::SetSpeech(VoSpeech* speech)
{
    m_speech = speech;
    if (m_textCtrl)
        m_textCtrl->SetSpeech(speech);
}

// Takes effect only once the field exists; a manager given earlier is not remembered.
void VoTextInputDialog::SetShortcutManager(wxShortcutManager* manager)
{
    if (m_textCtrl)
        m_textCtrl->SetShortcutManager(manager);
}

void VoTextInputDialog::OnInitDialog(wxInitDialogEvent&)
{
    // This handler doesn't skip the event, so the default transfer in wxWidgets never runs. It has
    // to come first, since the selection and the spoken value below read the field.
    TransferDataToWindow();
    // Typing replaces the old value, as in any toolkit's input box; an arrow
    // key keeps it.
    m_textCtrl->SelectAll();
    if (!m_speech)
        return;
    // Queued, so they are said together once the dialog is up.
    m_speech->Say(m_messageText->GetLabel(), 0, 2);
    // "Bob" gives "Bob.", then the hint that typing replaces it; an empty field has nothing
    // selected and gets no hint.
    wxString value = m_textCtrl->GetValue() + wxS(".\n");
    if (!m_textCtrl->IsEmpty())
        value << _("Selected: typing replaces it.\n");
    m_speech->Say(value, 0, 2);
}

void VoTextInputDialog::OnChar(wxKeyEvent& event)
{
    event.Skip();
}

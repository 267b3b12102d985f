// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoShortcutInputDialog.h"

#include "settings/wxShortcutCtrl.h"
#include "speech/VoSpeech.h"
#include "voicing/VoWindowFit.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/time.h>

// Captures a key combination in a modal dialog, shows what it clashes with and speaks it. Create
// builds the controls and starts a one-second timer, but the first report waits for the
// init-dialog event, so that a manager and speech set after construction are already in place.
// Later reports come from text changes in the capture field and from the timer after a silence,
// and both go through Announce. m_shortcut keeps the shortcut passed in until OnOK accepts
// another, so a cancelled dialog still returns the old one.
wxIMPLEMENT_DYNAMIC_CLASS(VoShortcutInputDialog, wxDialog);

namespace
{

// Silence longer than this repeats the shortcut.
const long kRepeatAfterSeconds = 7;
// The clock counts whole seconds, so a finer tick would gain nothing, and a longer one would delay
// the repeat.
const int kTimerPeriodMs = 1000;

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(VoShortcutInputDialog, wxDialog)
    EVT_INIT_DIALOG(VoShortcutInputDialog::OnInitDialog)
    EVT_TEXT(wxID_ANY, VoShortcutInputDialog::OnText)
    EVT_TIMER(wxID_ANY, VoShortcutInputDialog::OnRepeatTimer)
    EVT_BUTTON(wxID_OK, VoShortcutInputDialog::OnOK)
wxEND_EVENT_TABLE()

VoShortcutInputDialog::VoShortcutInputDialog() : m_repeatTimer(this) {}
// clang-format on

VoShortcutInputDialog::VoShortcutInputDialog(wxWindow* parent, const wxString& message,
                                             const wxString& caption, const wxShortcutItem& shortcut,
                                             const wxPoint& pos, const wxSize& size, long style)
    : m_repeatTimer(this)
{
    Create(parent, message, caption, shortcut, pos, size, style);
}

VoShortcutInputDialog::~VoShortcutInputDialog()
{
    // No tick may call Announce while the controls and m_clock are being torn down.
    m_repeatTimer.Stop();
}

bool VoShortcutInputDialog::Create(wxWindow* parent, const wxString& message, const wxString& caption,
                                   const wxShortcutItem& shortcut, const wxPoint& pos, const wxSize& size,
                                   long style)
{
    // While this is set OnText ignores the capture field. Filling the field below would otherwise
    // announce the shortcut before the dialog is shown and before the prompt has been said.
    m_creating = true;
    if (!wxDialog::Create(parent, wxID_ANY, caption, pos, size, style, wxT("dialog")))
    {
        m_creating = false;
        return false;
    }
    // Must precede CreateControls, which hands this copy to the capture field.
    m_shortcut = shortcut;
    CreateControls(message);
    m_repeatTimer.Start(kTimerPeriodMs);
    m_creating = false;
    return true;
}

void VoShortcutInputDialog::CreateControls(const wxString& message)
{
    wxBoxSizer* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(sizer, 1, wxEXPAND | wxALL, 5);

    m_messageText = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                     wxT("staticText"));
    sizer->Add(m_messageText, 0, wxALL, 5);

    m_shortcutCtrl = new wxShortcutCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(280, -1), 0);
    sizer->Add(m_shortcutCtrl, 0, wxEXPAND | wxALL, 5);

    m_clashText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 100),
                                 wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, wxT("text"));
    sizer->Add(m_clashText, 0, wxEXPAND | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 5);

    m_messageText->SetLabel(message);
    // Wrap puts line breaks into the label itself, which is why Announce turns them back into
    // spaces before speaking it.
    m_messageText->Wrap(250);

    m_shortcutCtrl->m_shortcut = m_shortcut;
    m_shortcutCtrl->UpdateText();
    m_shortcutCtrl->SetFocus();

    // Centring depends on the size, so it comes after Fit.
    GetSizer()->Fit(this);
    VoApplyVisualSettingsTo(this);
    Centre(wxBOTH);
}

// Returns seconds. A clock given through SetClock must count in the same unit, because the
// difference is compared with kRepeatAfterSeconds.
long VoShortcutInputDialog::Now() const
{
    return m_clock ? m_clock() : wxGetLocalTime();
}

// A reserved combination is reported with its reason and the clash search is skipped; otherwise
// the manager, if set, is asked. The clash field is filled before the check for speech, so it is
// right in a silent dialog too.
void VoShortcutInputDialog::Announce(bool withMessage)
{
    const wxString shortcutText = m_shortcutCtrl->GetValue();
    const wxShortcutItem chosen = m_shortcutCtrl->m_shortcut;

    wxString clashText;
    if (wxIsReservedShortcut(chosen.m_flags, chosen.m_keyCode))
        clashText = wxGetReservedShortcutReason(chosen.m_flags, chosen.m_keyCode) + wxT("\n");
    else if (m_shortcutManager)
    {
        const wxShortcutItemArray clashes = m_shortcutManager->FindClashes(chosen, m_shortcut.m_id);
        if (!clashes.empty())
        {
            clashText = _("The following shortcuts clash:\n\n");
            // Names are stored untranslated; the user sees and hears them
            // in the catalogue's language.
            for (const wxShortcutItem& clash : clashes)
                clashText << wxGetTranslation(clash.m_name) << wxT(".\n");
            clashText << _("\nPlease choose another shortcut.\n");
        }
    }
    // ChangeValue sends no text event, unlike SetValue, so filling this field does not come back
    // through the EVT_TEXT entry, which matches any id.
    m_clashText->ChangeValue(clashText);

    if (!m_speech)
        return;
    if (withMessage)
    {
        wxString message = m_messageText->GetLabel();
        message.Replace(wxT("\n"), wxT(" "));
        m_speech->Say(message, 0, 2);
    }
    m_speech->Say(shortcutText + wxT(".\n"), 0, 2);
    if (!clashText.empty())
        m_speech->Say(clashText, 0, 2);
    // Say may still be speaking when this is noted; OnRepeatTimer moves the time on for as long as
    // the speech lasts.
    m_lastSpokenTime = Now();
}

// Skip lets the default initialisation run as well.
void VoShortcutInputDialog::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    Announce(true);
}

// The table entry catches text events of any control, so the sender is compared with the capture
// field.
void VoShortcutInputDialog::OnText(wxCommandEvent& event)
{
    // The field rewrites its text after every key it handles.
    if (!m_creating && m_shortcutCtrl && event.GetEventObject() == m_shortcutCtrl)
        Announce(false);
    event.Skip();
}

void VoShortcutInputDialog::OnRepeatTimer(wxTimerEvent&)
{
    const long now = Now();
    if (m_speech && m_speech->GetTextToSpeech(VoCHANNEL_MAIN).IsSpeaking())
        m_lastSpokenTime = now;
    // The comparison is strict: with the last speech at second 100, second 107 gives 7 > 7 and
    // stays quiet, and second 108 repeats.
    if (now - m_lastSpokenTime > kRepeatAfterSeconds)
        Announce(false);
}

// Takes the place of the default OK handling, so the dialog closes only through the EndModal
// below.
void VoShortcutInputDialog::OnOK(wxCommandEvent&)
{
    // A key the menus need would be taken from every menu and dialog: the
    // dialog stays open and the old shortcut stays in force.
    const wxShortcutItem& chosen = m_shortcutCtrl->m_shortcut;
    if (wxIsReservedShortcut(chosen.m_flags, chosen.m_keyCode))
    {
        if (m_speech)
        {
            m_speech->Say(wxGetReservedShortcutReason(chosen.m_flags, chosen.m_keyCode) + wxT("\n"), 0, 2);
            m_speech->Say(wxString::Format(_("The shortcut stays %s.\n"),
                                           wxGetSpokenShortcutText(m_shortcut.m_flags, m_shortcut.m_keyCode)),
                          0, 2);
        }
        // The refusal counts as speech, so the repeat does not follow on its heels.
        m_lastSpokenTime = Now();
        m_shortcutCtrl->SetFocus();
        return;
    }
    // A clashing shortcut is accepted: the clash field only informs.
    m_shortcut.Copy(chosen);
    EndModal(wxID_OK);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The framework's message box: an icon, the message in a read-only text
// field, an optional "display next time" check box and the buttons the style
// asks for. It voices itself: it announces its kind, its message and the
// keys that close it, and every button has a help text the adapters read.
#pragma once

#include "dialogs/VoOpeningSpeech.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

// Style bits beyond the toolkit's message box flags.
enum
{
    VoMESSAGE_YES_TO_ALL = 0x100000,
    VoMESSAGE_NO_TO_ALL = 0x200000,
    VoMESSAGE_DISPLAY_NEXT_TIME = 0x400000
};

class VoMessageDialog : public wxDialog
{
public:
    VoMessageDialog() = default;
    // A message box with the message, the caption as its title and the buttons
    // and icon that style asks for (wxOK, wxYES_NO, wxCANCEL, wxICON_...,
    // VoMESSAGE_...).
    VoMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption = _("Message"),
                    long style = wxOK, const wxPoint& pos = wxDefaultPosition);

    // Two-step creation: the same as the constructor above.
    bool Create(wxWindow* parent, const wxString& message, const wxString& caption = _("Message"),
                long style = wxOK, const wxPoint& pos = wxDefaultPosition);

    // Labels that replace "&Yes" and "&No"; set them before Create.
    void SetYesLabel(const wxString& label) { m_yesLabel = label; }
    // Replaces "&No"; set before Create.
    void SetNoLabel(const wxString& label) { m_noLabel = label; }

    // The state of the "display next time" check box
    // (VoMESSAGE_DISPLAY_NEXT_TIME) once the dialog has closed.
    bool GetDisplayNextTime() const { return m_displayNextTime; }
    // The check box's state when the dialog opens.
    void SetDisplayNextTime(bool display) { m_displayNextTime = display; }

    // The message shown and read aloud.
    const wxString& GetMessage() const { return m_message; }
    // The style the dialog was made with.
    long GetMessageStyle() const { return m_style; }
    // What the dialog said when it was built.
    const wxString& GetAnnouncement() const { return m_announcement; }

    // The built-in 32 by 32 icons: "info.xpm", "question.xpm" and
    // "exclamation.xpm"; any other name gives an empty bitmap.
    static wxBitmap GetBitmapResource(const wxString& name);

protected:
    // Makes the icon, the message field, the check box and the buttons, then
    // adapts the dialog for speech.
    void CreateControls();
    // A button other than Cancel ends the dialog with its id.
    void OnAnswer(wxCommandEvent& event);
    // Cancel ends the dialog with wxID_CANCEL.
    void OnCancel(wxCommandEvent& event);
    // Escape cancels whatever the buttons are.
    void OnCharHook(wxKeyEvent& event);

    // The enabled button a plain letter chooses, or null.
    wxWindow* FindButtonForLetter(wxChar letter) const;
    // Clicks a button as the user would; false for none or a disabled one.
    static bool Press(wxWindow* button);

private:
    wxString MakeAnnouncement() const;
    void End(int id);

    wxString m_message;
    long m_style = wxOK;
    bool m_displayNextTime = true;
    wxString m_yesLabel;
    wxString m_noLabel;
    wxString m_announcement;
    VoSelfVoicing m_selfVoicing;
    VoOpeningSpeech m_opening;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoMessageDialog);
    wxDECLARE_EVENT_TABLE();
};

// Shows the dialog modally and gives the answer as a style bit: wxOK, wxYES,
// wxNO, VoMESSAGE_YES_TO_ALL, VoMESSAGE_NO_TO_ALL, or wxCANCEL for anything
// else (Escape included).
int VoMessageBox(const wxString& message, const wxString& caption = _("Message"), long style = wxOK,
                 wxWindow* parent = nullptr);

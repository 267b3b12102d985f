// The framework's self-voiced message box: an icon, the message in a
// read-only text, an optional "display next time" check box and the buttons
// the style asks for. It announces the kind of message, the message and the
// keys that close it, and every button carries a help text its adapter reads.
#pragma once

#include "voicing/VoSelfVoicing.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

// Style bits of the framework, beside the toolkit's wxYES, wxOK, wxNO,
// wxCANCEL and icon bits.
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
    VoMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption = wxEmptyString,
                    long style = wxOK, const wxPoint& pos = wxDefaultPosition);

    bool Create(wxWindow* parent, const wxString& message, const wxString& caption = wxEmptyString,
                long style = wxOK, const wxPoint& pos = wxDefaultPosition);

    // What the dialog says when it is built.
    const wxString& GetAnnouncement() const { return m_announcement; }
    const wxString& GetMessage() const { return m_message; }
    long GetMessageStyle() const { return m_style; }

    bool GetDisplayNextTime() const { return m_displayNextTime; }
    void SetDisplayNextTime(bool display) { m_displayNextTime = display; }
    // Replace the labels of the Yes and No buttons; set before Create.
    void SetYesLabel(const wxString& label) { m_yesLabel = label; }
    void SetNoLabel(const wxString& label) { m_noLabel = label; }

    // "info.xpm", "question.xpm", "exclamation.xpm"; an empty bitmap for any
    // other name.
    static wxBitmap GetBitmapResource(const wxString& name);

protected:
    void CreateControls();
    void OnAnswer(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    wxString m_message;
    long m_style = wxOK;
    bool m_displayNextTime = true;
    wxString m_yesLabel;
    wxString m_noLabel;
    wxString m_announcement;
    VoSelfVoicing m_selfVoicing;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoMessageDialog);
    wxDECLARE_EVENT_TABLE();
};

// Shows the dialog modally; wxOK, wxYES, wxNO, VoMESSAGE_YES_TO_ALL,
// VoMESSAGE_NO_TO_ALL, or wxCANCEL for anything else.
int VoMessageBox(const wxString& message, const wxString& caption = wxEmptyString, long style = wxOK,
                 wxWindow* parent = nullptr);

// SPDX-License-Identifier: GPL-3.0-or-later
// A small voiced dialog that asks for one string: a prompt, a text field
// (single- or multi-line) and OK and Cancel. When shown it says the prompt and
// then the value.
#pragma once

#include <wx/dialog.h>

class wxStaticText;
class wxShortcutManager;
class VoSpeech;
class VoTextCtrl;

// Dialog style bit: a multi-line field.
enum
{
    VoTEXT_INPUT_MULTILINE = 0x2
};

#define VoTEXT_INPUT_SINGLELINE_STYLE (wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL)
#define VoTEXT_INPUT_MULTILINE_STYLE (VoTEXT_INPUT_SINGLELINE_STYLE | VoTEXT_INPUT_MULTILINE)

class VoTextInputDialog : public wxDialog
{
public:
    VoTextInputDialog();
    VoTextInputDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                      const wxString& value = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = VoTEXT_INPUT_SINGLELINE_STYLE);

    bool Create(wxWindow* parent, const wxString& message, const wxString& caption,
                const wxString& value = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = VoTEXT_INPUT_SINGLELINE_STYLE);
    void CreateControls();

    // The value after the dialog ended with OK (the one given otherwise).
    const wxString& GetValue() const { return m_value; }

    // Null keeps the dialog silent.
    void SetSpeech(VoSpeech* speech);
    VoSpeech* GetSpeech() const { return m_speech; }
    void SetShortcutManager(wxShortcutManager* manager);

    VoTextCtrl* GetTextCtrl() const { return m_textCtrl; }
    wxStaticText* GetMessageText() const { return m_messageText; }

protected:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    wxStaticText* m_messageText = nullptr;
    VoTextCtrl* m_textCtrl = nullptr;
    wxString m_value;
    VoSpeech* m_speech = nullptr;

    wxDECLARE_DYNAMIC_CLASS(VoTextInputDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(VoTextInputDialog);
};

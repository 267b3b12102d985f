// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/wxTTSMP3SettingsPanel.h"

#include "tts/wxTTSExternalCommandHandler.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <vector>

// Holds three settings in plain members and moves them to and from the controls in the two
// transfer methods. The program and the check box go through generic validators bound to their
// members. The bit rate is matched by its text instead, since a validator on an int would transfer
// the entry's index. Create makes the controls, so it must succeed before a transfer or Browse can
// use them.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSMP3SettingsPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTTSMP3SettingsPanel, wxPanel)
    EVT_BUTTON(wxTTS_ID_MP3_BROWSE, wxTTSMP3SettingsPanel::OnBrowse)
wxEND_EVENT_TABLE()

wxTTSMP3SettingsPanel::wxTTSMP3SettingsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}
// clang-format on

bool wxTTSMP3SettingsPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style, const wxString& name)
{
    // If the base window fails, no control is made and the control pointers stay null, so the
    // transfer methods must not be called after a false result.
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    return true;
}

wxArrayString wxTTSMP3SettingsPanel::GetBitRateTexts()
{
    // Keep the rates ascending: TransferDataToWindow finds the place of an extra rate by walking
    // up the list.
    static const int rates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    wxArrayString texts;
    for (int rate : rates)
        texts.Add(wxString::Format(wxT("%d"), rate));
    return texts;
}

void wxTTSMP3SettingsPanel::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Encoder program:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    wxBoxSizer* programRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(programRow, 0, wxGROW | wxALL, 5);
    // The validator keeps the address of m_encoderProgram and so reads and writes the member
    // itself.
    m_programText = new wxTextCtrl(this, wxTTS_ID_MP3_PROGRAM, wxEmptyString, wxDefaultPosition,
                                   wxSize(260, -1), 0, wxGenericValidator(&m_encoderProgram));
    m_programText->SetHelpText(_("The MP3 encoder program, such as lame. Left empty, lame is found on the "
                                 "program search path."));
    programRow->Add(m_programText, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    wxButton* browse = new wxButton(this, wxTTS_ID_MP3_BROWSE, _("&Browse..."));
    browse->SetHelpText(_("Choose the MP3 encoder program from the files on this computer."));
    programRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

    top->Add(new wxStaticText(this, wxID_STATIC, _("Bit &rate (kbit/s):")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_bitRateChoice = new wxChoice(this, wxTTS_ID_MP3_BIT_RATE, wxDefaultPosition, wxDefaultSize,
                                   GetBitRateTexts());
    m_bitRateChoice->SetHelpText(_("The bit rate of the MP3 files: a higher rate gives better sound and "
                                   "larger files."));
    top->Add(m_bitRateChoice, 0, wxALL, 5);

    m_flagCheck = new wxCheckBox(this, wxTTS_ID_MP3_FLAG, _("&Delete the WAV files after encoding"),
                                 wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&m_flag));
    m_flagCheck->SetHelpText(_("When checked, each WAV file is deleted once its MP3 file has been made."));
    top->Add(m_flagCheck, 0, wxALL, 5);
}

bool wxTTSMP3SettingsPanel::TransferDataToWindow()
{
    if (!wxPanel::TransferDataToWindow())
        return false;
    const wxString text = wxString::Format(wxT("%d"), m_bitRate);
    int index = m_bitRateChoice->FindString(text);
    if (index == wxNOT_FOUND && m_bitRate > 0)
    {
        // A rate set elsewhere that the list does not offer is kept, not
        // silently replaced by the first entry.
        unsigned int at = 0;
        long rate = 0;
        // A rate of 100, for example, passes 32 to 96, stops at 112 and is inserted at index 7. A
        // rate above 320 runs off the end and is appended.
        while (at < m_bitRateChoice->GetCount() && m_bitRateChoice->GetString(at).ToLong(&rate) &&
               rate < m_bitRate)
            ++at;
        index = m_bitRateChoice->Insert(text, at);
    }
    // A rate of zero or less is not added, so index is still wxNOT_FOUND here and the choice shows
    // no selection.
    m_bitRateChoice->SetSelection(index);
    return true;
}

bool wxTTSMP3SettingsPanel::TransferDataFromWindow()
{
    if (!wxPanel::TransferDataFromWindow())
        return false;
    long rate = 0;
    // With nothing selected the text is empty and ToLong fails, so m_bitRate keeps its former
    // value.
    if (m_bitRateChoice->GetStringSelection().ToLong(&rate))
        m_bitRate = static_cast<int>(rate);
    return true;
}

void wxTTSMP3SettingsPanel::OnBrowse(wxCommandEvent& WXUNUSED(event))
{
    wxString current = m_programText->GetValue();
    // A bare program name is looked up on the search path, so the chooser
    // opens where that program is.
    if (!current.empty() && current.Find(wxT('/')) == wxNOT_FOUND)
    {
        const wxString found = wxTTSExternalCommandHandler::FindProgram(current);
        if (!found.empty())
            current = found;
    }
    // A bare name that was not found stays as typed: it fills the chooser's name field and gives
    // no folder.
    const wxFileName file(current);
    // GTK's chooser takes "*.*" literally and would hide programs, which
    // have no dot in their names: "*" lists every file.
    wxFileDialog dialog(this, _("Choose a command"), file.GetPath(), file.GetFullName(), wxT("*"), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Only the control changes here; m_encoderProgram follows at the next TransferDataFromWindow.
    m_programText->ChangeValue(dialog.GetPath());
}

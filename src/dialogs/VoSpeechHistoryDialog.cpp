// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/VoSpeechHistoryDialog.h"

#include "speech/VoSpeech.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Formats the speech history once into m_rows; the list box and GetText both use that copy, so the
// screen and the clipboard show the same rows in the same order. The dialog keeps a reference to
// the speech object, which must outlive it.
wxIMPLEMENT_ABSTRACT_CLASS(VoSpeechHistoryDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(VoSpeechHistoryDialog, wxDialog)
    EVT_BUTTON(wxID_COPY, VoSpeechHistoryDialog::OnCopy)
wxEND_EVENT_TABLE()
    // clang-format on

    VoSpeechHistoryDialog::VoSpeechHistoryDialog(wxWindow* parent, VoSpeech& speech)
    : wxDialog(parent, wxID_ANY, _("Speech History"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL),
      m_speech(speech)
{
    // Read before this window says anything, so its own speech is not among the rows.
    const VoSpeechHistory& history = speech.GetHistory();
    m_rows.reserve(history.GetCount());
    for (size_t i = 0; i < history.GetCount(); ++i)
        m_rows.Add(VoSpeechHistory::FormatEntry(history.GetEntry(i)));

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_STATIC, _("&What was said, newest last:")), 0, wxALL, 5);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(560, 300), m_rows,
                           wxLB_SINGLE | wxLB_HSCROLL);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_COPY, _("&Copy all")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CLOSE, _("Close")), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(sizer);
    // Close has no entry in the event table: these two ids make the toolkit's own button and
    // Escape handling end the dialog.
    SetEscapeId(wxID_CLOSE);
    SetAffirmativeId(wxID_CLOSE);

    // An empty history has no last row to select.
    if (!m_rows.empty())
        m_list->SetSelection(int(m_rows.size()) - 1);
    m_list->SetFocus();
    Centre(wxBOTH);

    m_selfVoicing.Adapt(this, 0);
    m_opening.Start(this, &m_speech);
}

wxString VoSpeechHistoryDialog::GetText() const
{
    wxString text;
    for (const wxString& row : m_rows)
        text << row << wxT("\n");
    return text;
}

void VoSpeechHistoryDialog::OnCopy(wxCommandEvent&)
{
    bool copied = false;
    if (wxTheClipboard->Open())
    {
        // The clipboard takes ownership of the data object, so it is not deleted here.
        copied = wxTheClipboard->SetData(new wxTextDataObject(GetText()));
        wxTheClipboard->Close();
    }
    m_speech.Say(copied ? _("The speech history is on the clipboard.")
                        : _("The clipboard could not be opened."),
                 VoSPEECH_PURGE, 1);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/wxTTSCustomPronunciationDialog.h"

#include "dialogs/wxTTSHtmlWindow.h"
#include "tts/wxTTSHandler.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"
#include "voicing/VoAdapter.h"
#include "voicing/VoWindowFit.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

// Edits a transformer's list of words and replacements in place, so a change is in force as soon
// as it is made. Row i of the list box stands for word i and replacement i of the transformer, and
// each insertion or removal must use the same index on both sides. The handlers change the
// transformer and set m_modified; ShowModal calls SaveChanges once the dialog has closed. While
// m_updating is set, the event handlers ignore changes that the code itself makes to the controls.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSCustomPronunciationDialog, wxDialog);

namespace
{

// Names an engine property and is not shown to the user; a translated string here would name a
// different property.
const wxChar kNoSubstitutions[] = wxT("No pronunciation substitutions");

void SetTip(wxWindow* window, const wxString& text)
{
    window->SetToolTip(text);
    window->SetHelpText(text);
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wxTTSCustomPronunciationDialog, wxDialog)
    EVT_LISTBOX(wxTTS_ID_PRONUNCIATION_WORDS, wxTTSCustomPronunciationDialog::OnWordSelected)
    EVT_BUTTON(wxTTS_ID_PRONUNCIATION_ADD, wxTTSCustomPronunciationDialog::OnAdd)
    EVT_BUTTON(wxTTS_ID_PRONUNCIATION_REMOVE, wxTTSCustomPronunciationDialog::OnRemove)
    EVT_BUTTON(wxTTS_ID_PRONUNCIATION_SAY_WORD, wxTTSCustomPronunciationDialog::OnSayWord)
    EVT_BUTTON(wxTTS_ID_PRONUNCIATION_SAY_REPLACEMENT, wxTTSCustomPronunciationDialog::OnSayReplacement)
    EVT_TEXT(wxTTS_ID_PRONUNCIATION_REPLACEMENT, wxTTSCustomPronunciationDialog::OnReplacementText)
    EVT_UPDATE_UI(wxTTS_ID_PRONUNCIATION_REMOVE, wxTTSCustomPronunciationDialog::OnUpdateNeedsWord)
    EVT_UPDATE_UI(wxTTS_ID_PRONUNCIATION_WORD, wxTTSCustomPronunciationDialog::OnUpdateNeedsWord)
    EVT_UPDATE_UI(wxTTS_ID_PRONUNCIATION_SAY_WORD, wxTTSCustomPronunciationDialog::OnUpdateNeedsWord)
    EVT_UPDATE_UI(wxTTS_ID_PRONUNCIATION_REPLACEMENT, wxTTSCustomPronunciationDialog::OnUpdateNeedsWord)
    EVT_UPDATE_UI(wxTTS_ID_PRONUNCIATION_SAY_REPLACEMENT, wxTTSCustomPronunciationDialog::OnUpdateNeedsWord)
wxEND_EVENT_TABLE()

wxTTSCustomPronunciationDialog::wxTTSCustomPronunciationDialog(wxTTSTransformer* transformer,
                                                               wxWindow* parent, wxWindowID id,
                                                               const wxString& title, const wxPoint& pos,
                                                               const wxSize& size, long style)
{
    // The result is dropped; a caller that must know whether the window was made uses Create
    // directly.
    Create(transformer, parent, id, title, pos, size, style);
}
// clang-format on

bool wxTTSCustomPronunciationDialog::Create(wxTTSTransformer* transformer, wxWindow* parent, wxWindowID id,
                                            const wxString& title, const wxPoint& pos, const wxSize& size,
                                            long style)
{
    // Set before CreateControls, which fills the list from it. It may be null: the list then stays
    // empty and the editing handlers do nothing.
    m_transformer = transformer;
    m_fileName = GetDefaultFileName();
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    // Comes before the measuring below, because different fonts change how much room the controls
    // need.
    VoApplyVisualSettingsTo(this);
    // A size asked for is kept, as far as the controls fit into it.
    SetMinSize(GetSizer()->ComputeFittingWindowSize(this));
    // A requested size of 500 by 400 stays unless the controls need more; only when no size was
    // given is the window shrunk or grown to fit them.
    if (size == wxDefaultSize)
        Fit();
    Layout();
    Centre();
    // Heard as the framework's other dialogs are: what it says on opening
    // waits until the focus is inside, so the first control's sentence
    // does not cut it off.
    m_selfVoicing.Adapt(this, 0);
    // The say buttons show only ">": heard by what they do.
    if (VoAdapter* adapter = FindAdapter(m_sayWordButton))
        adapter->SetName(_("Say the word"));
    if (VoAdapter* adapter = FindAdapter(m_sayReplacementButton))
        adapter->SetName(_("Say the replacement"));
    m_opening.Start(this, m_selfVoicing.GetSpeech());
    return true;
}

wxString wxTTSCustomPronunciationDialog::GetDefaultFileName()
{
    // The folder belongs to the current user and follows the application's name, so that name must
    // be set before this is called. The folder is not created here.
    return wxStandardPaths::Get().GetUserDataDir() + wxFileName::GetPathSeparator() +
           wxT("pronunciation.txt");
}

void wxTTSCustomPronunciationDialog::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // Each label is made right before its control, because its Alt letter moves the focus to the
    // next control in the tab order. Putting another control between the two would send the key
    // there.
    top->Add(new wxStaticText(this, wxID_STATIC, _("&Words:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);

    wxBoxSizer* listRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(listRow, 1, wxEXPAND | wxALL, 5);
    // Left without wxLB_SORT on purpose of the shared index: a list that sorted itself could put a
    // word at another row than the transformer has it, and edits would then reach the wrong entry.
    m_wordList = new wxListBox(this, wxTTS_ID_PRONUNCIATION_WORDS, wxDefaultPosition, wxSize(120, -1), 0,
                               nullptr, wxLB_SINGLE);
    SetTip(m_wordList, _("The replacement words."));
    listRow->Add(m_wordList, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* listButtons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(listButtons, 0, wxALL, 5);
    m_addButton = new wxButton(this, wxTTS_ID_PRONUNCIATION_ADD, _("&Add"));
    SetTip(m_addButton, _("Click to add a new word."));
    listButtons->Add(m_addButton, 0, wxEXPAND | wxBOTTOM, 5);
    m_removeButton = new wxButton(this, wxTTS_ID_PRONUNCIATION_REMOVE, _("&Remove"));
    SetTip(m_removeButton, _("Click to remove the current word."));
    listButtons->Add(m_removeButton, 0, wxEXPAND);

    wxFlexGridSizer* grid = new wxFlexGridSizer(3, 5, 5);
    // Columns count from 0, so this is the text fields' column; it takes the spare width while
    // labels and say buttons keep theirs.
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxEXPAND | wxALL, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("W&ord:")), 0, wxALIGN_CENTER_VERTICAL);
    // Read-only because the word identifies its entry; to change one, the user removes it and adds
    // another.
    m_wordText = new wxTextCtrl(this, wxTTS_ID_PRONUNCIATION_WORD, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, wxTE_READONLY);
    SetTip(m_wordText, _("The word to replace (not editable)."));
    grid->Add(m_wordText, 1, wxEXPAND);
    m_sayWordButton = new wxButton(this, wxTTS_ID_PRONUNCIATION_SAY_WORD, wxT(">"), wxDefaultPosition,
                                   wxDefaultSize, wxBU_EXACTFIT);
    SetTip(m_sayWordButton, _("Say the word."));
    grid->Add(m_sayWordButton, 0, wxALIGN_CENTER_VERTICAL);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("R&eplacement:")), 0, wxALIGN_CENTER_VERTICAL);
    m_replacementText = new wxTextCtrl(this, wxTTS_ID_PRONUNCIATION_REPLACEMENT);
    SetTip(m_replacementText, _("Type the replacement word or sequence of phonemes here."));
    grid->Add(m_replacementText, 1, wxEXPAND);
    m_sayReplacementButton = new wxButton(this, wxTTS_ID_PRONUNCIATION_SAY_REPLACEMENT, wxT(">"),
                                          wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    SetTip(m_sayReplacementButton, _("Say the replacement word."));
    grid->Add(m_sayReplacementButton, 0, wxALIGN_CENTER_VERTICAL);

    m_htmlWindow = new wxTTSHtmlWindow(this, wxTTS_ID_PRONUNCIATION_HTML, wxDefaultPosition, wxSize(-1, 150),
                                       wxHW_SCROLLBAR_AUTO);
    top->Add(m_htmlWindow, 0, wxEXPAND | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    // wxID_OK gives the toolkit's standard closing behaviour with no handler here. There is
    // nothing to confirm, as the edits are already in the transformer.
    wxButton* close = new wxButton(this, wxID_OK, _("&Close"));
    SetTip(close, _("Click to close the dialog."));
    buttons->AddButton(close);
    // AddButton only notes the button; Realize puts it into the sizer, so without this call it
    // would not be laid out.
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);

    if (m_transformer)
    {
        m_updating = true;
        m_wordList->Set(m_transformer->GetWords());
        m_updating = false;
        if (m_wordList->GetCount() > 0)
        {
            // Selecting from code sends no selection event, so the fields have to be filled by
            // hand. AddWord and OnRemove do the same.
            m_wordList->SetSelection(0);
            ShowEntry(0);
        }
    }
    // Opened on the list, heard with its selection.
    m_wordList->SetFocus();
}

// Saving hangs on the modal loop's return. A dialog shown with Show does not pass through here and
// needs its own call of SaveChanges.
int wxTTSCustomPronunciationDialog::ShowModal()
{
    const int result = wxDialog::ShowModal();
    // However the dialog was closed: the changes are already in force.
    SaveChanges();
    return result;
}

bool wxTTSCustomPronunciationDialog::SaveChanges()
{
    // Nothing edited, nothing written: a file that could not be read at
    // start-up is not replaced by the empty list that stood in for it.
    if (!m_modified || !m_transformer || m_fileName.empty())
        return true;
    // On failure m_modified stays set, so a later call tries again; the edits themselves stay in
    // force in the transformer.
    if (!m_transformer->SaveFile(m_fileName))
    {
        wxLogWarning(_("Sorry, could not save the custom pronunciations to %s."), m_fileName);
        return false;
    }
    m_modified = false;
    return true;
}

void wxTTSCustomPronunciationDialog::ShowEntry(int i)
{
    // SetValue and Clear send text events, and OnReplacementText would take them for typing. The
    // flag is a plain bool that this method ends by clearing, so a caller that needs it set must
    // set it after calling ShowEntry, as OnRemove does.
    m_updating = true;
    // An index outside the list, such as -1 for no selection, empties both fields.
    if (m_transformer && i >= 0 && size_t(i) < m_transformer->GetCount())
    {
        m_wordText->SetValue(m_transformer->GetWords()[i]);
        m_replacementText->SetValue(m_transformer->GetReplacements()[i]);
    }
    else
    {
        m_wordText->Clear();
        m_replacementText->Clear();
    }
    m_updating = false;
}

void wxTTSCustomPronunciationDialog::OnWordSelected(wxCommandEvent& WXUNUSED(event))
{
    if (!m_updating)
        ShowEntry(m_wordList->GetSelection());
}

// Runs at every change of the field: typing "cat" stores "c", "ca" and then "cat", so there is no
// separate step to accept a replacement.
void wxTTSCustomPronunciationDialog::OnReplacementText(wxCommandEvent& WXUNUSED(event))
{
    if (m_updating || !m_transformer)
        return;
    const int i = m_wordList->GetSelection();
    if (i == wxNOT_FOUND || size_t(i) >= m_transformer->GetCount())
        return;
    // A text event that leaves the stored value as it is must not set m_modified, or closing the
    // dialog would write the file for nothing.
    if (m_transformer->GetReplacements()[i] == m_replacementText->GetValue())
        return;
    m_transformer->SetReplacement(size_t(i), m_replacementText->GetValue());
    m_modified = true;
}

void wxTTSCustomPronunciationDialog::OnAdd(wxCommandEvent& WXUNUSED(event))
{
    wxTextEntryDialog dialog(this, _("Enter a word"), _("New Word"), wxEmptyString);
    if (dialog.ShowModal() != wxID_OK)
        return;
    AddWord(dialog.GetValue());
}

// Returns true only when the word was added. An empty answer is refused silently, the other
// refusals with a message, and a refused word changes neither the list nor the transformer.
bool wxTTSCustomPronunciationDialog::AddWord(const wxString& answer)
{
    if (!m_transformer)
        return false;
    // Case and outer blanks are dropped before the checks, so " Hello " becomes "hello" and is
    // found as a duplicate of it.
    wxString word = answer.Lower();
    word.Trim(true).Trim(false);
    if (word.empty())
        return false;

    // Speech is matched word by word, a word being one run of letters and
    // digits: anything else could never be replaced.
    if (!wxTTSTransformer::IsWord(word))
    {
        wxMessageBox(_("Sorry, a word can only hold letters and digits, without spaces or punctuation."),
                     _("New Word"), wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // The list itself, words waiting for a replacement included.
    if (m_transformer->FindWord(word) >= 0)
    {
        wxMessageBox(_("Sorry, this word has already been aded."), _("New Word"), wxOK | wxICON_INFORMATION,
                     this);
        return false;
    }

    // Finds the first row that sorts after the word. With "ant" and "cat" in the list, "bee"
    // passes "ant", stops at "cat" and gets index 1; a word greater than all the rows gets the
    // count and is appended.
    unsigned int index = 0;
    while (index < m_wordList->GetCount() && !(m_wordList->GetString(index) > word))
        ++index;
    m_updating = true;
    m_wordList->Insert(word, index);
    m_updating = false;
    // Until a replacement is typed the word is spoken as it is (lookups
    // skip entries without a replacement).
    m_transformer->InsertWord(word, wxEmptyString, index);
    m_modified = true;
    // ShowEntry reads the transformer, so it must follow InsertWord: before it, index 1 in the
    // example would still show "cat".
    m_wordList->SetSelection(int(index));
    ShowEntry(int(index));
    // Its replacement is what the user types next. Moving through the list
    // leaves the focus there, so that each word is heard in turn.
    m_replacementText->SetFocus();
    return true;
}

void wxTTSCustomPronunciationDialog::OnRemove(wxCommandEvent& WXUNUSED(event))
{
    const int i = m_wordList->GetSelection();
    if (i == wxNOT_FOUND || !m_transformer)
        return;
    // Empties the fields first, so that nothing of the removed word remains when the list becomes
    // empty.
    ShowEntry(-1);
    m_updating = true;
    m_wordList->Delete(unsigned(i));
    m_updating = false;
    // The index was taken before the row was deleted, so both sides lose the same entry.
    m_transformer->RemoveWord(size_t(i));
    m_modified = true;
    if (m_wordList->GetCount() > 0)
    {
        m_wordList->SetSelection(0);
        ShowEntry(0);
    }
}

// With "cat" replaced by "kat", substitution would make both say buttons sound alike; switching it
// off lets the user compare them. Without text, a speech object or a current engine, nothing is
// said.
void wxTTSCustomPronunciationDialog::Say(const wxString& text)
{
    if (text.empty() || !m_textToSpeech)
        return;
    // Heard without substitution, then the setting goes back to what it
    // was: the user may have switched substitutions off on purpose.
    wxTTSHandler* engine = m_textToSpeech->GetCurrentHandler();
    if (!engine)
        return;
    const bool before = engine->GetPropertyBool(kNoSubstitutions);
    engine->SetProperty(kNoSubstitutions, true);
    // Returns without waiting for the words to finish, so the property is put back while they may
    // still be playing.
    m_textToSpeech->Speak(text, wxTTS_SPEAK_ASYNC);
    engine->SetProperty(kNoSubstitutions, before);
}

void wxTTSCustomPronunciationDialog::OnSayWord(wxCommandEvent& WXUNUSED(event))
{
    Say(m_wordText->GetValue());
}

void wxTTSCustomPronunciationDialog::OnSayReplacement(wxCommandEvent& WXUNUSED(event))
{
    Say(m_replacementText->GetValue());
}

// Shared by the five controls that act on the selected word; Enable applies to the one the event
// was sent for. Add has no such entry and stays usable with an empty list.
void wxTTSCustomPronunciationDialog::OnUpdateNeedsWord(wxUpdateUIEvent& event)
{
    event.Enable(m_wordList && m_wordList->GetSelection() != wxNOT_FOUND);
}

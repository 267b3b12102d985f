// SPDX-License-Identifier: GPL-3.0-or-later
// Edits the pronunciation substitutions of a transformer: a sorted list of
// words, each with what the engine says instead, and buttons that speak the
// word as it is and its replacement so the two can be compared. Changes are
// made in the transformer at once and saved to the pronunciation file when
// the dialog closes. The dialog voices itself: its opening, each control
// as the focus reaches it, typing, F1 and the describe commands.
//
// Threading: GUI thread only.
#pragma once

#include "dialogs/VoOpeningSpeech.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxTextCtrl;
class wxTextToSpeech;
class wxTTSHtmlWindow;
class wxTTSTransformer;

enum
{
    wxTTS_ID_CUSTOM_PRONUNCIATION_DIALOG = 22700,
    wxTTS_ID_PRONUNCIATION_WORDS = 22701,
    wxTTS_ID_PRONUNCIATION_ADD = 22702,
    wxTTS_ID_PRONUNCIATION_REMOVE = 22703,
    wxTTS_ID_PRONUNCIATION_WORD = 22704,
    wxTTS_ID_PRONUNCIATION_SAY_WORD = 22705,
    wxTTS_ID_PRONUNCIATION_REPLACEMENT = 22706,
    wxTTS_ID_PRONUNCIATION_SAY_REPLACEMENT = 22707,
    wxTTS_ID_PRONUNCIATION_HTML = 22708
};

class wxTTSCustomPronunciationDialog : public wxDialog
{
public:
    wxTTSCustomPronunciationDialog() {}
    wxTTSCustomPronunciationDialog(wxTTSTransformer* transformer, wxWindow* parent,
                                   wxWindowID id = wxTTS_ID_CUSTOM_PRONUNCIATION_DIALOG,
                                   const wxString& title = wxEmptyString,
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool Create(wxTTSTransformer* transformer, wxWindow* parent,
                wxWindowID id = wxTTS_ID_CUSTOM_PRONUNCIATION_DIALOG, const wxString& title = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Saves the list when it was changed, once the dialog has closed.
    int ShowModal() override;

    // The facade the say buttons speak through (not owned; may be null).
    void SetTextToSpeech(wxTextToSpeech* textToSpeech) { m_textToSpeech = textToSpeech; }
    wxTextToSpeech* GetTextToSpeech() const { return m_textToSpeech; }
    wxTTSTransformer* GetTransformer() const { return m_transformer; }

    // Where the edited list is kept; the user's "pronunciation.txt" in the
    // application's data folder unless set. Empty: never saved.
    void SetFileName(const wxString& fileName) { m_fileName = fileName; }
    const wxString& GetFileName() const { return m_fileName; }
    static wxString GetDefaultFileName();

    // True once the list was changed since the dialog opened or last saved.
    bool IsModified() const { return m_modified; }
    // Saves a changed list to the file; true when there was nothing to save
    // or it was saved. A failure is logged and the list stays modified.
    bool SaveChanges();

    // Adds a word as the Add button does after asking for it: false, with a
    // message to the user, when it cannot be added.
    bool AddWord(const wxString& word);

    wxListBox* GetWordList() const { return m_wordList; }
    wxTextCtrl* GetWordText() const { return m_wordText; }
    wxTextCtrl* GetReplacementText() const { return m_replacementText; }

private:
    void CreateControls();
    // Shows entry i (or empties both texts for -1).
    void ShowEntry(int i);
    void Say(const wxString& text);

    void OnWordSelected(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnSayWord(wxCommandEvent& event);
    void OnSayReplacement(wxCommandEvent& event);
    void OnReplacementText(wxCommandEvent& event);
    void OnUpdateNeedsWord(wxUpdateUIEvent& event);

    wxTTSTransformer* m_transformer = nullptr;
    wxTextToSpeech* m_textToSpeech = nullptr;
    wxListBox* m_wordList = nullptr;
    wxButton* m_addButton = nullptr;
    wxButton* m_removeButton = nullptr;
    wxTextCtrl* m_wordText = nullptr;
    wxButton* m_sayWordButton = nullptr;
    wxTextCtrl* m_replacementText = nullptr;
    wxButton* m_sayReplacementButton = nullptr;
    wxTTSHtmlWindow* m_htmlWindow = nullptr;
    wxString m_fileName;
    bool m_updating = false;
    bool m_modified = false;
    VoSelfVoicing m_selfVoicing;
    VoOpeningSpeech m_opening;

    wxDECLARE_DYNAMIC_CLASS(wxTTSCustomPronunciationDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxTTSCustomPronunciationDialog);
};

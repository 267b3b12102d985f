// SPDX-License-Identifier: GPL-3.0-or-later
// An ordinary panel that edits one speech channel's settings: the engine,
// its program and voices folder, voice and variant, speed, volume and pitch,
// punctuation and capitals, with a test button, the custom pronunciation
// editor and a reset button; on one panel of a dialog also typing echo and
// the own engine beside a screen reader, which hold for the whole speech. It
// works on the settings record it holds and, through the record's facade,
// directly on the engine's properties.
#pragma once

#include "tts/wxTTSSpeechSettings.h"

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxSizer;
class wxHyperlinkCtrl;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

enum
{
    wxTTS_ID_SPEECH_ENGINE = 13002,
    wxTTS_ID_ENGINE_WEB_SITE = 13003,
    wxTTS_ID_PROGRAM_LOCATION = 13004,
    wxTTS_ID_BROWSE_PROGRAM = 13005,
    wxTTS_ID_DATA_LOCATION = 13006,
    wxTTS_ID_BROWSE_DATA = 13007,
    wxTTS_ID_VOICE = 13008,
    wxTTS_ID_VOICE_VARIANT = 13009,
    wxTTS_ID_SPEED = 13010,
    wxTTS_ID_VOLUME = 13011,
    wxTTS_ID_PITCH = 13012,
    wxTTS_ID_TEST_TEXT = 13013,
    wxTTS_ID_TEST_SPEECH = 13014,
    wxTTS_ID_CUSTOM_PRONUNCIATIONS = 13015,
    wxTTS_ID_RESET_SPEECH = 13016,
    wxTTS_ID_OUTPUT_MODULE = 13017,
    wxTTS_ID_PUNCTUATION = 13018,
    wxTTS_ID_CAPITALS = 13019,
    wxTTS_ID_TYPING_ECHO = 13020,
    wxTTS_ID_KEEP_OWN_ENGINE = 13021
};

class wxTTSSpeechSettingsPanel : public wxPanel
{
public:
    wxTTSSpeechSettingsPanel() {}
    wxTTSSpeechSettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                             long style = wxTAB_TRAVERSAL, const wxString& name = wxT("panel"));

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                const wxString& name = wxT("panel"));

    // The record the panel edits. The owner copies a channel's record in,
    // calls UpdateEngineChoice, and copies it back once the dialog is
    // accepted.
    wxTTSSpeechSettings& GetSettings() { return m_settings; }
    // Also remembers the engine the facade has now, for RestoreEngine.
    void SetSettings(const wxTTSSpeechSettings& settings);

    // For a dialog that was cancelled: the panel changes the engine on the
    // facade itself, so the engine it opened with comes back.
    bool RestoreEngine();
    const wxString& GetOpenedEngine() const { return m_openedEngine; }

    // Fills the engine choice from the facade's engines; a record naming an
    // engine that is not among them takes the first.
    void UpdateEngineChoice();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Shows the rows of the settings that belong to the whole speech, not to
    // one channel (so one panel of a dialog shows them): what typing echoes
    // (a VoTypingEcho) and whether the program keeps its own engine beside a
    // screen reader. The panel edits its own copies; the owner reads them
    // back once the dialog is accepted.
    void ShowSpeechWideSettings(int typingEcho, bool keepOwnEngine);
    bool HasSpeechWideSettings() const { return m_speechWide; }
    int GetTypingEcho() const { return m_typingEcho; }
    bool GetKeepOwnEngine() const { return m_keepOwnEngine; }

    // The file the pronunciation editor saves the edited list to (its own
    // default unless set).
    void SetPronunciationFile(const wxString& fileName) { m_pronunciationFile = fileName; }

    wxChoice* GetEngineChoice() const { return m_engineChoice; }
    wxHyperlinkCtrl* GetWebSiteLink() const { return m_webSiteLink; }
    wxTextCtrl* GetProgramText() const { return m_programText; }
    wxTextCtrl* GetDataText() const { return m_dataText; }
    wxComboBox* GetVoiceBox() const { return m_voiceBox; }
    wxComboBox* GetVariantBox() const { return m_variantBox; }
    // Shown only while the engine is a speech service with output modules;
    // its first entry is the user's own default.
    wxChoice* GetModuleChoice() const { return m_moduleChoice; }
    wxSpinCtrl* GetSpeedCtrl() const { return m_speedCtrl; }
    wxSpinCtrl* GetVolumeCtrl() const { return m_volumeCtrl; }
    wxSpinCtrl* GetPitchCtrl() const { return m_pitchCtrl; }
    // The punctuation level, none to all; disabled for an engine without one.
    wxChoice* GetPunctuationChoice() const { return m_punctuationChoice; }
    // How capital letters are marked; disabled for an engine that cannot.
    wxChoice* GetCapitalsChoice() const { return m_capitalsChoice; }
    // Their labels, which name the engine that cannot apply them.
    wxStaticText* GetPunctuationLabel() const { return m_punctuationLabel; }
    wxStaticText* GetCapitalsLabel() const { return m_capitalsLabel; }
    wxTextCtrl* GetTestText() const { return m_testText; }
    // Hidden unless ShowSpeechWideSettings was called.
    wxChoice* GetTypingEchoChoice() const { return m_typingEchoChoice; }
    wxCheckBox* GetKeepOwnEngineBox() const { return m_keepOwnEngineBox; }

private:
    void CreateControls();
    // Refills the voice box from the engine, keeping what it shows.
    void RefillVoices();
    wxTextToSpeech* Facade() const { return m_settings.m_textToSpeech; }
    void EnableIfCapable(wxUpdateUIEvent& event, int capability);

    void OnEngineChoice(wxCommandEvent& event);
    void OnModuleChoice(wxCommandEvent& event);
    // Fills and shows the module choice for the engine in force, or hides it.
    void UpdateModuleChoice();
    void OnBrowseProgram(wxCommandEvent& event);
    void OnBrowseData(wxCommandEvent& event);
    void OnTest(wxCommandEvent& event);
    void OnCustomPronunciations(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnUpdateProgram(wxUpdateUIEvent& event);
    void OnUpdateData(wxUpdateUIEvent& event);
    void OnUpdateVoice(wxUpdateUIEvent& event);
    void OnUpdateVariant(wxUpdateUIEvent& event);
    void OnUpdateSpeed(wxUpdateUIEvent& event);
    void OnUpdateVolume(wxUpdateUIEvent& event);
    void OnUpdatePitch(wxUpdateUIEvent& event);
    // Enables a row the engine can apply; one it cannot says so in its
    // label, naming the engine.
    void ShowAvailability(wxUpdateUIEvent& event, bool available, wxStaticText* label, const wxString& text,
                          const wxString& unavailableText);
    void OnUpdatePunctuation(wxUpdateUIEvent& event);
    void OnUpdateCapitals(wxUpdateUIEvent& event);

    wxChoice* m_engineChoice = nullptr;
    wxHyperlinkCtrl* m_webSiteLink = nullptr;
    wxTextCtrl* m_programText = nullptr;
    wxButton* m_browseProgramButton = nullptr;
    wxTextCtrl* m_dataText = nullptr;
    wxButton* m_browseDataButton = nullptr;
    wxComboBox* m_voiceBox = nullptr;
    wxComboBox* m_variantBox = nullptr;
    wxChoice* m_moduleChoice = nullptr;
    wxSizer* m_moduleRow = nullptr;
    wxArrayString m_moduleIds;
    wxSpinCtrl* m_speedCtrl = nullptr;
    wxSpinCtrl* m_volumeCtrl = nullptr;
    wxSpinCtrl* m_pitchCtrl = nullptr;
    wxChoice* m_punctuationChoice = nullptr;
    wxChoice* m_capitalsChoice = nullptr;
    wxStaticText* m_punctuationLabel = nullptr;
    wxStaticText* m_capitalsLabel = nullptr;
    wxSizer* m_speechWideRows = nullptr;
    wxChoice* m_typingEchoChoice = nullptr;
    wxCheckBox* m_keepOwnEngineBox = nullptr;
    wxTextCtrl* m_testText = nullptr;
    wxButton* m_testButton = nullptr;
    wxButton* m_pronunciationButton = nullptr;
    wxButton* m_resetButton = nullptr;

    wxTTSSpeechSettings m_settings;
    wxString m_pronunciationFile;
    wxString m_openedEngine;
    bool m_updating = false;
    bool m_speechWide = false;
    int m_typingEcho = 0;
    bool m_keepOwnEngine = false;

    wxDECLARE_DYNAMIC_CLASS(wxTTSSpeechSettingsPanel);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxTTSSpeechSettingsPanel);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The sample's MP3 encoding dialog: text or HTML files, an output folder and
// the tags are chosen, and the batch speaks each file with the content
// voice's engine and settings into a WAV file and encodes it to MP3. The
// batch is driven from a timer, so the dialog answers keys while it runs;
// each status message is spoken and shown, with a progress bar over the
// files. The MP3 settings (encoder program, bit rate, WAV deletion) are the
// application's and kept between runs.
#pragma once

#include "dialogs/VoOpeningSpeech.h"
#include "tts/wxBatchTextToMP3Encoder.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/dialog.h>
#include <wx/timer.h>

class wxCheckBox;
class wxConfigBase;
class wxGauge;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

// What the MP3 settings dialog edits, kept in the settings file.
struct SampleMP3Settings
{
    int m_bitRate = 128;
    wxString m_encoderProgram; // empty: lame on the search path
    bool m_deleteWavFiles = true;

    void Load(wxConfigBase& config);
    void Save(wxConfigBase& config) const;
};

class SampleMP3Dialog : public wxDialog
{
public:
    enum
    {
        ID_FILES = 10201,
        ID_ADD_FILES,
        ID_REMOVE_FILE,
        ID_OUTPUT_FOLDER,
        ID_BROWSE_FOLDER,
        ID_TITLE,
        ID_ARTIST,
        ID_ALBUM,
        ID_YEAR,
        ID_COMMENT,
        ID_GENRE,
        ID_NUMBER_TRACKS,
        ID_MP3_SETTINGS,
        ID_START,
        ID_STOP,
        ID_PROGRESS,
        ID_STATUS,
        ID_LOG
    };

    // How often the batch is given its next step, in ms.
    static constexpr int StepMs = 10;

    SampleMP3Dialog() = default;
    // settings is the application's record; the dialog changes it when the
    // MP3 settings are accepted.
    SampleMP3Dialog(wxWindow* parent, SampleMP3Settings* settings);
    ~SampleMP3Dialog() override;

    bool Create(wxWindow* parent, SampleMP3Settings* settings);

    // Adds files to the list (as the Add files button does); names already
    // listed are not added twice.
    void AddFiles(const wxArrayString& paths);
    wxArrayString GetFiles() const;

    // Starts the batch with what the dialog shows; false, saying why, when
    // it cannot start.
    bool StartEncoding();
    void StopEncoding();
    bool IsEncoding() const { return m_batch.IsBusy(); }

    wxBatchTextToMP3Encoder& GetBatch() { return m_batch; }
    // The last status message shown.
    wxString GetStatus() const;

private:
    void CreateControls();
    // The content voice's engine settings on a program engine of the
    // batch's own, which can write WAV files.
    void ConfigureSpeech();
    // Shows the message and says it.
    void Tell(const wxString& message);

    void OnAddFiles(wxCommandEvent& event);
    void OnRemoveFile(wxCommandEvent& event);
    void OnBrowseFolder(wxCommandEvent& event);
    void OnMP3Settings(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnUpdateRemove(wxUpdateUIEvent& event);
    void UpdateProgress();

    SampleMP3Settings* m_settings = nullptr;
    wxBatchTextToMP3Encoder m_batch;
    wxTimer m_timer;
    wxListBox* m_files = nullptr;
    wxTextCtrl* m_outputFolder = nullptr;
    wxTextCtrl* m_tags[6] = {};
    wxCheckBox* m_numberTracks = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_status = nullptr;
    wxTextCtrl* m_log = nullptr;

    VoSelfVoicing m_selfVoicing;
    VoOpeningSpeech m_opening;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(SampleMP3Dialog);
    wxDECLARE_EVENT_TABLE();
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a list of text files into MP3 files, one step per call: each file is
// spoken into a WAV file by its own facade, then encoded by its own MP3
// encoder. The owner calls ProcessNext from a timer or idle processing until
// it returns false, so the window is never blocked. GUI thread only.
#pragma once

#include "tts/wxMP3Encoder.h"
#include "tts/wxTextToSpeech.h"

#include <wx/event.h>

#include <functional>
#include <vector>

// Batch options (a bit set).
enum
{
    wxMP3_BATCH_DELETE_WAV = 0x1 // delete each WAV file once its MP3 file exists
};

class wxBatchTextToMP3Encoder : public wxEvtHandler
{
public:
    // Where the status messages go: each message with the integer argument
    // given with the sink (a status bar field, say).
    using StatusSink = std::function<void(const wxString& message, int argument)>;

    enum State
    {
        StateIdle = 0,
        StateStarted = 1,
        StateCreatingWav = 2,
        StateCreatingMp3 = 3
    };

    wxBatchTextToMP3Encoder();
    ~wxBatchTextToMP3Encoder() override;
    wxBatchTextToMP3Encoder(const wxBatchTextToMP3Encoder&) = delete;
    wxBatchTextToMP3Encoder& operator=(const wxBatchTextToMP3Encoder&) = delete;

    // Input text files (HTML files, by their extension, are read as HTML),
    // output names (their extensions are replaced by
    // ".wav" and ".mp3") and one tag record per file. True.
    virtual bool SetFiles(const wxArrayString& inputFiles, const wxArrayString& outputNames,
                          const std::vector<wxMP3Tags>& tags);
    // False while busy, with no files, or when the three lists differ in
    // length; otherwise takes the first step.
    virtual bool Start(int batchOptions, wxString& logText);
    // One step; false once the batch is over (finished, failed or stopped).
    // The log text receives what this step has to say; finished is set when
    // the last file is done.
    virtual bool ProcessNext(wxString& logText, bool& finished);
    virtual bool IsBusy() const;
    // Ends the batch at once: the speech and the encoder are stopped and the
    // file being made then is removed, as it is incomplete. True.
    virtual bool Stop();

    wxTextToSpeech& GetTextToSpeech() { return m_textToSpeech; }
    wxMP3Encoder& GetEncoder() { return m_encoder; }

    void SetStatusSink(StatusSink sink, int argument = 0)
    {
        m_statusSink = std::move(sink);
        m_statusArgument = argument;
    }
    // 2 adds the command lines to the log text.
    void SetVerbosity(int verbosity) { m_verbosity = verbosity; }
    int GetVerbosity() const { return m_verbosity; }
    // Options given to the encoder for each file (tags and quiet are added).
    void SetEncoderOptions(int options) { m_encoderOptions = options; }
    int GetEncoderOptions() const { return m_encoderOptions; }

    int GetBatchOptions() const { return m_batchOptions; }
    int GetState() const { return m_state; }
    int GetCurrentIndex() const { return m_index; }
    size_t GetFileCount() const { return m_inputFiles.size(); }
    const wxArrayString& GetInputFiles() const { return m_inputFiles; }
    const wxArrayString& GetOutputNames() const { return m_outputNames; }

    // The WAV and MP3 file made for output name i.
    wxString GetWavFile(size_t i) const;
    wxString GetMp3File(size_t i) const;

private:
    void SendStatus(const wxString& message, wxString& logText);
    // Ends the batch at a failure: the message, and the command behind it
    // at verbosity 2.
    bool Fail(const wxString& message, const wxString& command, const wxArrayString& output,
              wxString& logText);
    bool StartWav(wxString& logText);
    // The engine's input format, where it has one.
    void SetInputFormat(const wxString& format);
    // Back to idle, the engine as the owner set it.
    void EndBatch();
    bool StartMp3(wxString& logText);

    wxTextToSpeech m_textToSpeech;
    wxMP3Encoder m_encoder;
    wxArrayString m_inputFiles;
    wxArrayString m_outputNames;
    std::vector<wxMP3Tags> m_tags;
    int m_batchOptions = 0;
    int m_encoderOptions = 0;
    int m_index = -1;
    int m_state = StateIdle;
    StatusSink m_statusSink;
    int m_statusArgument = 0;
    int m_verbosity = 1;
    wxString m_inputFormat; // the owner's, for files that are not HTML

    wxDECLARE_DYNAMIC_CLASS(wxBatchTextToMP3Encoder);
};

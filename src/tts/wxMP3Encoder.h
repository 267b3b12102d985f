// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a WAV file into an MP3 file by running an external encoder program
// that takes LAME-style options (lame here), as a child process, with the ID3
// tags given. Every value reaches the program as one argument of its own; no
// shell is involved. GUI thread only: the end of the program arrives through
// the event loop.
#pragma once

#include "tts/wxTTSExternalCommandHandler.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

// Encode options (a bit set).
enum
{
    wxMP3_ENCODE_TAGS = 0x4, // write the tag options
    wxMP3_ENCODE_QUIET = 0x8 // ask the encoder for no progress output
};

// The tags of one MP3 file. A track number of -1 writes none; a track count
// above 0 is written after it ("3/10").
struct wxMP3Tags
{
    wxString m_title;
    wxString m_artist;
    wxString m_album;
    wxString m_year;
    wxString m_comment;
    wxString m_genre;
    int m_trackNumber = -1;
    int m_trackCount = -1;
};

class wxMP3Encoder;

// The running encoder: read as the engine programs are (one line per stream
// per call, error lines marked "*** "), its lines appended to the encoder's
// output lines.
class wxMP3EncoderProcess : public wxTTSExternalCommandHandlerProcess
{
public:
    wxMP3EncoderProcess(wxMP3Encoder* encoder, const wxString& command);
    wxMP3Encoder* GetEncoder() const { return m_encoder; }

private:
    wxMP3Encoder* m_encoder;

    wxDECLARE_ABSTRACT_CLASS(wxMP3EncoderProcess);
};

class wxMP3Encoder : public wxEvtHandler, public wxTTSProcessOwner
{
public:
    // The program run when no location is set.
    static const wxChar* const DefaultProgram;
    // Output lines kept; older ones are dropped.
    static constexpr size_t MaxOutputLines = 1000;
    // Longest time Stop waits for a killed encoder to go, in ms.
    static constexpr int MaxWaitMs = 2000;

    wxMP3Encoder();
    ~wxMP3Encoder() override;
    wxMP3Encoder(const wxMP3Encoder&) = delete;
    wxMP3Encoder& operator=(const wxMP3Encoder&) = delete;

    // Starts encoding wavFile into mp3File (a run still going is stopped
    // first); false when the program could not be started.
    virtual bool Encode(const wxString& wavFile, const wxString& mp3File, int options);
    virtual bool IsEncoding() const { return m_process != nullptr; }
    // Kills the running encoder and waits, within MaxWaitMs, for its end;
    // false only when the kill failed.
    virtual bool Stop();

    // The command Encode runs for these files and options.
    wxTTSCommand BuildCommand(const wxString& wavFile, const wxString& mp3File, int options) const;

    void SetBitRate(int kbps) { m_bitRate = kbps; }
    int GetBitRate() const { return m_bitRate; }
    void SetProgramLocation(const wxString& location) { m_programLocation = location; }
    const wxString& GetProgramLocation() const { return m_programLocation; }
    // Further options given by the user, split as a command line is (quotes
    // group words) but never run through a shell.
    void SetExtraOptions(const wxString& options) { m_extraOptions = options; }
    const wxString& GetExtraOptions() const { return m_extraOptions; }

    void SetTags(const wxMP3Tags& tags) { m_tags = tags; }
    const wxMP3Tags& GetTags() const { return m_tags; }
    wxMP3Tags& GetTags() { return m_tags; }

    int GetOptions() const { return m_options; }
    const wxString& GetLastCommand() const { return m_lastCommand; }
    const wxArrayString& GetOutputLines() const { return m_outputLines; }
    void ClearOutputLines() { m_outputLines.clear(); }
    wxMP3EncoderProcess* GetProcess() const { return m_process; }
    long GetProcessId() const { return m_pid; }
    // The exit status of the last run that ended (-1 when it was killed or
    // could not be run); 0 before any run.
    int GetExitStatus() const { return m_exitStatus; }
    // True when the last run was ended by Stop.
    bool WasStopped() const { return m_stopped; }

    void OnOutputLine(const wxString& line) override;

protected:
    void ProcessEnded(wxTTSExternalCommandHandlerProcess* process, int status) override;

private:
    int m_options = 0;
    int m_bitRate = 128;
    wxString m_programLocation;
    wxString m_lastCommand;
    wxString m_extraOptions;
    wxArrayString m_outputLines;
    wxMP3Tags m_tags;
    wxMP3EncoderProcess* m_process = nullptr;
    long m_pid = 0;
    int m_exitStatus = 0;
    bool m_stopped = false;

    wxDECLARE_DYNAMIC_CLASS(wxMP3Encoder);
};

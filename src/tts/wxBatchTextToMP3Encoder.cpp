// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxBatchTextToMP3Encoder.h"

#include "tts/wxTTSHandler.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

// Turns a list of text files into MP3 files as a state machine driven by repeated calls. Start
// takes the first step, and each later ProcessNext either returns at once while speech or encoding
// still runs, or checks the file just made and launches the next stage. For each file the state
// goes from StateCreatingWav to StateCreatingMp3, and m_index then moves on. Finishing, failing
// and Stop all pass through EndBatch, which puts back the input format saved by Start.
wxIMPLEMENT_DYNAMIC_CLASS(wxBatchTextToMP3Encoder, wxEvtHandler);

namespace
{

// Only the last extension is replaced: "a.b.txt" with ".wav" gives "a.b.wav".
wxString WithExtension(const wxString& name, const wxString& extension)
{
    wxFileName file(name);
    file.ClearExt();
    return file.GetFullPath() + extension;
}

wxString BareName(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

// A WAV file holds at least its 44-byte header; the engine may exit without
// writing one (a folder that cannot be written, say).
bool HasWavData(const wxString& path)
{
    // The existence test must come first: for a missing file GetSize returns wxInvalidSize, a huge
    // unsigned value that would pass the comparison. A file of exactly 44 bytes fails, being a
    // header without sound.
    return wxFileName::FileExists(path) && wxFileName::GetSize(path) > 44;
}

// A failed removal is neither logged nor reported, so callers carry on either way.
void RemoveQuietly(const wxString& path)
{
    if (wxFileName::FileExists(path))
    {
        wxLogNull noLog;
        wxRemoveFile(path);
    }
}

} // namespace

wxBatchTextToMP3Encoder::wxBatchTextToMP3Encoder() = default;

wxBatchTextToMP3Encoder::~wxBatchTextToMP3Encoder()
{
    if (m_textToSpeech.IsSpeaking())
        m_textToSpeech.Stop();
    m_encoder.Stop();
}

// The lengths are not compared here; Start refuses lists that differ.
bool wxBatchTextToMP3Encoder::SetFiles(const wxArrayString& inputFiles, const wxArrayString& outputNames,
                                       const std::vector<wxMP3Tags>& tags)
{
    m_inputFiles = inputFiles;
    m_outputNames = outputNames;
    m_tags = tags;
    return true;
}

bool wxBatchTextToMP3Encoder::Start(int batchOptions, wxString& logText)
{
    logText.clear();
    if (IsBusy() || m_inputFiles.empty() || m_inputFiles.size() != m_outputNames.size() ||
        m_inputFiles.size() != m_tags.size())
        return false;
    m_batchOptions = batchOptions;
    wxTTSHandler* handler = m_textToSpeech.GetCurrentHandler();
    // Saved before the first step, because StartWav may switch the engine to HTML.
    m_inputFormat = handler ? handler->GetPropertyString(wxT("Input format")) : wxString();
    m_state = StateStarted;
    // ProcessNext increments the index before using it, so -1 makes file 0 the first.
    m_index = -1;
    bool finished = false;
    return ProcessNext(logText, finished);
}

bool wxBatchTextToMP3Encoder::IsBusy() const
{
    // The state covers the gaps between steps, when neither program runs; the other two tests also
    // catch work begun directly through GetTextToSpeech or GetEncoder.
    return m_textToSpeech.IsSpeaking() || m_encoder.IsEncoding() || m_state != StateIdle;
}

bool wxBatchTextToMP3Encoder::Stop()
{
    // Both flags are read before anything is stopped, since the clean-up below needs to know what
    // was interrupted. A WAV file whose speech had already ended is kept.
    const bool speaking = m_textToSpeech.IsSpeaking();
    const bool encoding = m_encoder.IsEncoding();
    if (speaking)
        m_textToSpeech.Stop();
    // The encoder is stopped too: stopping the speech alone would leave it
    // running to its end after the batch had been declared over.
    if (encoding)
        m_encoder.Stop();
    if (m_index >= 0 && static_cast<size_t>(m_index) < m_outputNames.size())
    {
        // What was being written is incomplete; what was finished stays.
        if (m_state == StateCreatingWav && speaking)
            RemoveQuietly(GetWavFile(m_index));
        else if (m_state == StateCreatingMp3 && encoding)
            RemoveQuietly(GetMp3File(m_index));
    }
    // Skipped when idle, as the format saved by an earlier batch could overwrite one the owner has
    // set since.
    if (m_state != StateIdle)
        EndBatch();
    return true;
}

wxString wxBatchTextToMP3Encoder::GetWavFile(size_t i) const
{
    // A negative index converts to a huge size_t, so it too yields an empty name.
    return i < m_outputNames.size() ? WithExtension(m_outputNames[i], wxT(".wav")) : wxString();
}

wxString wxBatchTextToMP3Encoder::GetMp3File(size_t i) const
{
    return i < m_outputNames.size() ? WithExtension(m_outputNames[i], wxT(".mp3")) : wxString();
}

void wxBatchTextToMP3Encoder::SendStatus(const wxString& message, wxString& logText)
{
    if (m_statusSink)
        m_statusSink(message, m_statusArgument);
    logText += message + wxT("\n");
}

void wxBatchTextToMP3Encoder::SetInputFormat(const wxString& format)
{
    wxTTSHandler* handler = m_textToSpeech.GetCurrentHandler();
    // An empty format means none was known when the batch started, so the engine's setting is left
    // alone.
    if (handler && handler->HasProperty(wxT("Input format")) && !format.empty())
        handler->SetProperty(wxT("Input format"), format);
}

void wxBatchTextToMP3Encoder::EndBatch()
{
    m_state = StateIdle;
    SetInputFormat(m_inputFormat);
}

bool wxBatchTextToMP3Encoder::Fail(const wxString& message, const wxString& command,
                                   const wxArrayString& output, wxString& logText)
{
    // m_index is not reset, so GetCurrentIndex still tells which file failed. The constant false
    // result lets callers return this call directly as the end of the batch.
    EndBatch();
    if (m_verbosity == 2)
        logText += command + wxT("\n");
    SendStatus(message, logText);
    // What the program said about it, for whoever reads the log.
    for (const wxString& line : output)
    {
        if (line.StartsWith(wxT("*** ")))
            logText += line + wxT("\n");
    }
    return false;
}

bool wxBatchTextToMP3Encoder::ProcessNext(wxString& logText, bool& finished)
{
    // Each call replaces the text of the one before, so the owner must collect it between calls.
    logText.clear();
    finished = false;
    if (m_state == StateIdle)
        return false;

    if (m_textToSpeech.IsSpeaking() || m_encoder.IsEncoding())
    {
        m_textToSpeech.ProcessInput();
        return true;
    }

    if (m_state == StateCreatingWav)
    {
        // The engine reports no failure of its own: the file tells.
        const wxString wav = GetWavFile(m_index);
        if (!HasWavData(wav))
            return Fail(wxString::Format(_("*** Sorry, could not create WAV file %s"), BareName(wav)),
                        m_textToSpeech.GetLastCommand(), wxArrayString(), logText);
        return StartMp3(logText);
    }

    if (m_state == StateCreatingMp3)
    {
        const wxString mp3 = GetMp3File(m_index);
        // Both tests count: a killed encoder gives status -1 even if it left a partial file
        // behind.
        if (m_encoder.GetExitStatus() != 0 || !wxFileName::FileExists(mp3))
            return Fail(wxString::Format(_("*** Sorry, could not create MP3 file %s"), BareName(mp3)),
                        m_encoder.GetLastCommand(), m_encoder.GetOutputLines(), logText);
    }

    // Started, or the last file's MP3 file is made: on to the next file.
    const int previous = m_index;
    // With two files, previous runs through -1, 0, 1 while m_index becomes 0, 1, 2; the value 2
    // ends the batch.
    ++m_index;
    if (previous >= 0 && (m_batchOptions & wxMP3_BATCH_DELETE_WAV))
    {
        const wxString wav = GetWavFile(previous);
        if (wxFileName::FileExists(wav) && wxFileName::FileExists(GetMp3File(previous)))
            RemoveQuietly(wav);
    }
    if (static_cast<size_t>(m_index) >= m_inputFiles.size())
    {
        EndBatch();
        SendStatus(_("Finished encoding files."), logText);
        // Tells success from failure, as both return false.
        finished = true;
        return false;
    }
    return StartWav(logText);
}

bool wxBatchTextToMP3Encoder::StartWav(wxString& logText)
{
    m_state = StateCreatingWav;
    const wxString wav = GetWavFile(m_index);
    SendStatus(wxString::Format(_("Creating WAV file %s (%d of %d)"), BareName(wav), m_index + 1,
                                static_cast<int>(m_inputFiles.size())),
               logText);
    // A file left from an earlier run must not pass for this one.
    RemoveQuietly(wav);
    // HTML files are read as HTML, whatever the owner set for other text.
    const wxString ext = wxFileName(m_inputFiles[m_index]).GetExt().Lower();
    // Set for every file, so plain text following an HTML file gets the owner's format back.
    SetInputFormat(ext == wxT("htm") || ext == wxT("html") ? wxString(wxT("HTML")) : m_inputFormat);
    // Success here means only that speech has begun; a later ProcessNext judges the WAV file.
    if (!m_textToSpeech.SpeakFile(m_inputFiles[m_index], wxTTS_SPEAK_ASYNC, wav))
        return Fail(wxString::Format(_("*** Sorry, could not create WAV file %s"), BareName(wav)),
                    m_textToSpeech.GetLastCommand(), wxArrayString(), logText);
    if (m_verbosity == 2)
        logText += m_textToSpeech.GetLastCommand() + wxT("\n");
    return true;
}

bool wxBatchTextToMP3Encoder::StartMp3(wxString& logText)
{
    m_state = StateCreatingMp3;
    const wxString wav = GetWavFile(m_index);
    const wxString mp3 = GetMp3File(m_index);
    // Tags must be set before Encode, which builds the command line from them. Clearing the old
    // lines keeps an earlier file's errors out of this one's failure report.
    m_encoder.SetTags(m_tags[m_index]);
    m_encoder.ClearOutputLines();
    const int options = m_encoderOptions | wxMP3_ENCODE_TAGS | wxMP3_ENCODE_QUIET;
    SendStatus(wxString::Format(_("Creating MP3 file %s (%d of %d)"), BareName(mp3), m_index + 1,
                                static_cast<int>(m_inputFiles.size())),
               logText);
    if (!m_encoder.Encode(wav, mp3, options))
        return Fail(wxString::Format(_("*** Sorry, could not create MP3 file %s"), BareName(mp3)),
                    m_encoder.GetLastCommand(), m_encoder.GetOutputLines(), logText);
    if (m_verbosity == 2)
        logText += m_encoder.GetLastCommand() + wxT("\n");
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxMP3Encoder.h"

#include <wx/cmdline.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

wxIMPLEMENT_ABSTRACT_CLASS(wxMP3EncoderProcess, wxProcess);
wxIMPLEMENT_DYNAMIC_CLASS(wxMP3Encoder, wxEvtHandler);

const wxChar* const wxMP3Encoder::DefaultProgram = wxT("lame");

namespace
{

// The encoder reads a name beginning with "-" as an option (and "-" alone as
// standard input) and knows no "--": such a relative name is given as "./-…".
wxString FileArgument(const wxString& name)
{
    return name.StartsWith(wxT("-")) ? wxT("./") + name : name;
}

} // namespace

wxMP3EncoderProcess::wxMP3EncoderProcess(wxMP3Encoder* encoder, const wxString& command)
    : wxTTSExternalCommandHandlerProcess(encoder, encoder, command), m_encoder(encoder)
{
}

wxMP3Encoder::wxMP3Encoder() = default;

wxMP3Encoder::~wxMP3Encoder()
{
    if (m_process)
    {
        wxLogNull noLog;
        wxKill(m_pid, wxSIGKILL, nullptr, wxKILL_CHILDREN);
        m_process->DetachFromHandler();
        m_process = nullptr;
    }
}

wxTTSCommand wxMP3Encoder::BuildCommand(const wxString& wavFile, const wxString& mp3File, int options) const
{
    wxTTSCommand command(m_programLocation.empty() ? wxString(DefaultProgram) : m_programLocation);
    if (options & wxMP3_ENCODE_QUIET)
        command.Add(wxT("--quiet"));
    if (m_bitRate != -1)
        command.Add(wxT("-b")).Add(wxString::Format(wxT("%d"), m_bitRate));
    if (!m_extraOptions.empty())
    {
        for (const wxString& option : wxCmdLineParser::ConvertStringToArgs(m_extraOptions, wxCMD_LINE_SPLIT_UNIX))
            command.Add(option);
    }

    if (options & wxMP3_ENCODE_TAGS)
    {
        // Each option takes the next argument as its value, whatever it
        // begins with, so a title such as "-b 8" stays a title.
        const struct
        {
            const wxChar* option;
            const wxString& text;
        } tags[] = {{wxT("--tt"), m_tags.m_title},   {wxT("--ta"), m_tags.m_artist},
                    {wxT("--tl"), m_tags.m_album},   {wxT("--ty"), m_tags.m_year},
                    {wxT("--tc"), m_tags.m_comment}, {wxT("--tg"), m_tags.m_genre}};
        for (const auto& tag : tags)
        {
            if (!tag.text.empty())
                command.Add(tag.option).AddQuoted(tag.text);
        }
        if (m_tags.m_trackNumber != -1)
        {
            wxString track = wxString::Format(wxT("%d"), m_tags.m_trackNumber);
            if (m_tags.m_trackCount > 0)
                track += wxString::Format(wxT("/%d"), m_tags.m_trackCount);
            command.Add(wxT("--tn")).AddQuoted(track);
        }
    }

    command.AddQuoted(FileArgument(wavFile)).AddQuoted(FileArgument(mp3File));
    return command;
}

bool wxMP3Encoder::Encode(const wxString& wavFile, const wxString& mp3File, int options)
{
    if (IsEncoding())
        Stop();
    m_options = options;
    m_pid = 0;
    m_stopped = false;

    const wxTTSCommand command = BuildCommand(wavFile, mp3File, options);
    m_lastCommand = command.GetDisplay();

    m_process = new wxMP3EncoderProcess(this, m_lastCommand);
    m_pid = m_process->Start(command.GetArgs());
    if (m_pid == 0)
    {
        delete m_process;
        m_process = nullptr;
        m_exitStatus = -1;
        return false;
    }
    return true;
}

bool wxMP3Encoder::Stop()
{
    if (!IsEncoding() || m_pid <= 0)
        return true;
    bool killed;
    {
        wxLogNull noLog;
        // The encoder leads a process group of its own: a wrapper script and
        // what it started go with it.
        killed = wxKill(m_pid, wxSIGKILL, nullptr, wxKILL_CHILDREN) == 0;
        killed = wxKill(m_pid, wxSIGKILL) == 0 || killed;
    }
    if (!killed)
        return false;
    m_stopped = true;

    // Its end is collected here rather than left to the event loop, so the
    // encoder is idle when Stop returns; one that will not go is let go of.
    wxStopWatch watch;
    while (m_process && !m_process->CheckForEnd() && watch.Time() < MaxWaitMs)
        wxMilliSleep(1);
    if (m_process)
    {
        m_process->DetachFromHandler();
        m_process = nullptr;
        m_exitStatus = -1;
    }
    return true;
}

void wxMP3Encoder::OnOutputLine(const wxString& line)
{
    m_outputLines.Add(line);
    if (m_outputLines.size() > MaxOutputLines)
        m_outputLines.RemoveAt(0, m_outputLines.size() - MaxOutputLines);
}

void wxMP3Encoder::ProcessEnded(wxTTSExternalCommandHandlerProcess* process, int status)
{
    if (process != m_process)
        return;
    m_process = nullptr;
    m_exitStatus = status;
}

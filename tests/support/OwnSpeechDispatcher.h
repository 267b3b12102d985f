// SPDX-License-Identifier: GPL-3.0-or-later
// A speech-dispatcher of a test's own, playing into the test sound server
// (PULSE_SERVER), that the test may kill or wedge without taking the shared
// one away from the other audio tests.
#pragma once

#include "support/SinkRecorder.h"
#include "support/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <signal.h>
#include <stdlib.h>

namespace vo::test
{

class OwnSpeechDispatcher
{
public:
    // In a new folder under /tmp: a socket's name holds at most 107 bytes.
    // A log level of 5 writes each message, its client and the output
    // module's begin and end of it to logs/speech-dispatcher.log.
    explicit OwnSpeechDispatcher(int logLevel = 0) : OwnSpeechDispatcher(NewFolder(), logLevel) {}
    explicit OwnSpeechDispatcher(const wxString& dir, int logLevel = 0) : m_dir(dir)
    {
        const wxString logs = m_dir + wxT("/logs");
        wxFileName::Mkdir(logs, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString socket = m_dir + wxT("/speechd.sock");
        const wxString pidFile = m_dir + wxT("/speechd.pid");
        // As the shared one is started: a home of its own; the sound server
        // comes with PULSE_SERVER.
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env[wxT("HOME")] = m_dir;
        env.env[wxT("XDG_RUNTIME_DIR")] = m_dir;
        env.env[wxT("XDG_CONFIG_HOME")] = m_dir + wxT("/config");
        const wxChar* argv[] = {wxT("speech-dispatcher"),
                                wxT("-s"),
                                wxT("-t"),
                                wxT("0"),
                                wxT("-c"),
                                wxT("unix_socket"),
                                wxT("-S"),
                                socket.wc_str(),
                                wxT("-P"),
                                pidFile.wc_str(),
                                wxT("-L"),
                                logs.wc_str(),
                                nullptr,
                                nullptr,
                                nullptr};
        const wxString level = wxString::Format(wxT("%d"), logLevel);
        if (logLevel > 0)
        {
            argv[12] = wxT("-l");
            argv[13] = level.wc_str();
        }
        // Its own process group, so that killing it takes its output
        // modules too.
        m_pid = wxExecute(argv, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, nullptr, &env);
        m_address = wxT("unix_socket:") + socket;
        m_ready = m_pid > 0 && WaitUntil(
                                   [&]
                                   {
                                       wxStructStat st;
                                       return wxStat(socket, &st) == 0 && wxFileName::GetSize(pidFile) > 0;
                                   },
                                   10000);
    }
    ~OwnSpeechDispatcher()
    {
        Kill();
        wxRemoveFile(m_dir);
        wxRmdir(wxFileName(m_dir).GetPath());
    }

    bool IsReady() const { return m_ready; }
    // The server's own log (see the log level above).
    wxString GetLogPath() const { return m_dir + wxT("/logs/speech-dispatcher.log"); }
    const wxString& GetAddress() const { return m_address; }

    // Kills the server and its modules at once, as a crash would, and
    // leaves a file where its socket folder was, so that it cannot be
    // started there again.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(-static_cast<pid_t>(m_pid), SIGKILL);
        m_pid = 0;
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
        wxFFile(m_dir, "w").Write(wxT("no server here"));
    }

    // Stops (SIGSTOP) or continues (SIGCONT) the server and its modules: a
    // stopped server takes commands and never answers.
    void Signal(int signal)
    {
        if (m_pid > 0)
            ::kill(-static_cast<pid_t>(m_pid), signal);
    }

private:
    static wxString NewFolder()
    {
        char dir[] = "/tmp/vorna-speechd-XXXXXX";
        if (!::mkdtemp(dir))
            return wxT("/tmp/vorna-speechd-failed/server");
        return wxString::FromUTF8(dir) + wxT("/server");
    }

    wxString m_dir, m_address;
    long m_pid = 0;
    bool m_ready = false;
};

} // namespace vo::test

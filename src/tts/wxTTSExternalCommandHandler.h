// SPDX-License-Identifier: GPL-3.0-or-later
// Base of the engines that speak by running a command-line program: runs the
// program as a child process from an argument vector, collects its output
// lines, reports speaking while it runs and stops it by killing its process
// group.
#pragma once

#include "tts/wxTTSHandler.h"

#include <wx/arrstr.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/process.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <deque>
#include <string>

class wxTTSExternalCommandHandler;

// One engine command: the exact arguments the program receives (program
// first) and the quoted form shown to people.
class wxTTSCommand
{
public:
    wxTTSCommand() = default;
    explicit wxTTSCommand(const wxString& program) { AddQuoted(program); }

    // An argument shown as it is (options and their numbers).
    wxTTSCommand& Add(const wxString& arg);
    // An argument shown in double quotes (program, file names, text).
    wxTTSCommand& AddQuoted(const wxString& arg);

    const wxArrayString& GetArgs() const { return m_args; }
    const wxString& GetDisplay() const { return m_display; }
    bool IsEmpty() const { return m_args.empty(); }

private:
    void AppendDisplay(const wxString& shown);

    wxArrayString m_args;
    wxString m_display;
};

class wxTTSExternalCommandHandlerProcess;

// Whoever runs a program through a wxTTSExternalCommandHandlerProcess: it is
// given each output line and told when the program has ended.
class wxTTSProcessOwner
{
public:
    virtual ~wxTTSProcessOwner() = default;
    virtual void OnOutputLine(const wxString& line) = 0;
    // The program has ended with this exit status (-1 when it did not exit
    // normally); its output has been passed on.
    virtual void ProcessEnded(wxTTSExternalCommandHandlerProcess* process, int status) = 0;
};

// One output pipe of the running program, read without ever blocking: the
// bytes are collected as they come and cut into lines; a partial line waits
// for its end, or for the pipe or the program to end.
class wxTTSOutputPipe : public wxEventLoopSourceHandler
{
public:
    wxTTSOutputPipe() = default;
    ~wxTTSOutputPipe() override;
    wxTTSOutputPipe(const wxTTSOutputPipe&) = delete;
    wxTTSOutputPipe& operator=(const wxTTSOutputPipe&) = delete;

    // Takes the read end; watched from the event loop when there is one.
    void Open(int fd, wxTTSExternalCommandHandlerProcess* process);
    // Reads what is there now, up to a bound; false once the pipe is closed.
    bool Fill();
    // The oldest complete line, if any.
    bool TakeLine(std::string& line);
    // A partial line counts as complete from now on (the program has ended).
    void FlushPartial();
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int GetFd() const { return m_fd; }

    // Longest partial line kept; a longer one is passed on in pieces.
    static constexpr size_t MaxPartialLine = 64 * 1024;

private:
    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

    int m_fd = -1;
    wxEventLoopSource* m_source = nullptr;
    wxTTSExternalCommandHandlerProcess* m_process = nullptr;
    std::string m_partial;
    std::deque<std::string> m_lines;
};

// The running engine program. It is started from its argument vector as the
// leader of a process group of its own, with standard output and error as
// pipes read from the event loop while it runs, and delivers its end as the
// toolkit's process-end notification (OnTerminate), after which it deletes
// itself.
class wxTTSExternalCommandHandlerProcess : public wxProcess, public wxEventLoopSourceHandler
{
public:
    wxTTSExternalCommandHandlerProcess(wxTTSExternalCommandHandler* handler, const wxString& command);
    // For owners that are not engine handlers: parent receives the toolkit's
    // process-end event.
    wxTTSExternalCommandHandlerProcess(wxEvtHandler* parent, wxTTSProcessOwner* owner, const wxString& command);
    ~wxTTSExternalCommandHandlerProcess() override;

    // Starts the program; its pid, or 0 when it could not be started (the
    // program cannot be found or run).
    long Start(const wxArrayString& args);

    // Reads what the pipes hold without waiting and passes on at most one
    // complete line from each; true when it passed one on.
    virtual bool HasInput();

    void OnTerminate(int pid, int status) override;

    // Collects the program's exit status if it has ended and then delivers
    // the end; true when it has ended (this object may be gone then).
    bool CheckForEnd();

    // Cuts the link to the owner (which is going away); the process object
    // then deletes itself when the program ends.
    void DetachFromHandler();

    const wxString& GetCommand() const { return m_command; }
    // The read ends of the output pipes, -1 once closed.
    int GetStdoutFd() const { return m_stdout.GetFd(); }
    int GetStderrFd() const { return m_stderr.GetFd(); }

    // Runs a program to its end without capturing its output; false when it
    // could not be started.
    static bool RunToEnd(const wxArrayString& args);

private:
    friend class wxTTSOutputPipe;

    void OnReadWaiting() override { CheckForEnd(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}
    void OnPollTimer(wxTimerEvent& event);
    void StopWatching();
    // Passes on every complete line there is; the end of the program met
    // meanwhile is delivered afterwards, when nothing of this object is in
    // use any more.
    void DeliverOutput();
    void FinishTermination();

    wxString m_command;
    wxTTSProcessOwner* m_handler; // not owned; null once detached
    int m_pidfd = -1;                       // readable once the program has ended
    wxEventLoopSource* m_source = nullptr;
    wxTimer m_pollTimer; // where no pidfd can be had
    wxTTSOutputPipe m_stdout;
    wxTTSOutputPipe m_stderr;
    bool m_ended = false;
    int m_delivering = 0;
    bool m_terminationPending = false;
    int m_exitStatus = 0;

    wxDECLARE_ABSTRACT_CLASS(wxTTSExternalCommandHandlerProcess);
};

class wxTTSExternalCommandHandler : public wxTTSHandler, public wxTTSProcessOwner
{
public:
    // Output lines kept; older ones are dropped.
    static constexpr size_t MaxOutputLines = 1000;

    wxTTSExternalCommandHandler(const wxString& name = wxEmptyString,
                                const wxString& displayName = wxEmptyString);
    ~wxTTSExternalCommandHandler() override;

    bool Uninit() override;
    bool IsSpeaking() const override { return m_process != nullptr; }
    bool Stop() override;
    bool CanSpeakConcurrently(const wxString& voice1, const wxString& voice2) const override;
    bool ProcessInput() override;
    wxString GetLastCommand() const override { return m_lastCommand; }

    // Runs the command: blocking with wxTTS_SPEAK_SYNC, otherwise as a child
    // process (with wxTTS_SPEAK_SYNC_YIELD waiting, while dispatching
    // events, until it ends or is stopped). False when the program cannot
    // be found or started.
    virtual bool Launch(const wxTTSCommand& command, int options);
    void OnOutputLine(const wxString& line) override;

    const wxArrayString& GetOutputLines() const { return m_outputLines; }
    long GetProcessId() const { return m_pid; }
    wxTTSExternalCommandHandlerProcess* GetProcess() const { return m_process; }

    // Full path of an executable program: the location itself when it names
    // a folder, else the first match on the search path; empty when there
    // is no such program.
    static wxString FindProgram(const wxString& location);

    // Lets the running program speak to its end instead of stopping it (the
    // last words when the application closes): a detached watchdog drains
    // its output and stops its process group after maxMs. The handler is
    // idle afterwards. The program's pid, or 0 when none was running.
    long LetFinish(int maxMs) override;

    // Longest time Stop waits for a killed program to go, in ms.
    static constexpr int MaxWaitMs = 2000;

protected:
    // Stops the running program, if any, and lets go of its process object.
    void KillAndDetach();

    wxString m_lastCommand;
    wxArrayString m_outputLines;
    wxTTSExternalCommandHandlerProcess* m_process = nullptr;
    long m_pid = 0;
    unsigned m_launchCount = 0; // tells one run from the next

private:
    void ProcessEnded(wxTTSExternalCommandHandlerProcess* process, int status) override;

    wxDECLARE_ABSTRACT_CLASS(wxTTSExternalCommandHandler);
};

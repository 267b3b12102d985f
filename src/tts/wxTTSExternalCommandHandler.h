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

// The running engine program. It is started from its argument vector as the
// leader of a process group of its own, with standard output and error as
// readable streams, and delivers its end as the toolkit's process-end
// notification (OnTerminate), after which it deletes itself.
class wxTTSExternalCommandHandlerProcess : public wxProcess, public wxEventLoopSourceHandler
{
public:
    wxTTSExternalCommandHandlerProcess(wxTTSExternalCommandHandler* handler, const wxString& command);
    ~wxTTSExternalCommandHandlerProcess() override;

    // Starts the program; its pid, or 0 when it could not be started (the
    // program cannot be found or run).
    long Start(const wxArrayString& args);

    // Reads at most one line from each output stream; true when it read one.
    virtual bool HasInput();

    void OnTerminate(int pid, int status) override;

    // Collects the program's exit status if it has ended and then delivers
    // the end; true when it has ended (this object is gone then).
    bool CheckForEnd();

    // Cuts the link to the handler (which is going away); the process object
    // then deletes itself when the program ends.
    void DetachFromHandler();

    const wxString& GetCommand() const { return m_command; }

    // Runs a program to its end without capturing its output; false when it
    // could not be started.
    static bool RunToEnd(const wxArrayString& args);

private:
    void OnReadWaiting() override { CheckForEnd(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { CheckForEnd(); }
    void OnPollTimer(wxTimerEvent& event);
    void StopWatching();

    static bool ReadLine(wxInputStream& stream, wxString& line);

    wxString m_command;
    wxTTSExternalCommandHandler* m_handler; // not owned; null once detached
    int m_pidfd = -1;                       // readable once the program has ended
    wxEventLoopSource* m_source = nullptr;
    wxTimer m_pollTimer; // where no pidfd can be had

    wxDECLARE_ABSTRACT_CLASS(wxTTSExternalCommandHandlerProcess);
};

class wxTTSExternalCommandHandler : public wxTTSHandler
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
    // process (waiting for its end while dispatching events with
    // wxTTS_SPEAK_SYNC_YIELD). False when the program cannot be found or
    // started.
    virtual bool Launch(const wxTTSCommand& command, int options);
    virtual void OnOutputLine(const wxString& line);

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
    long LetFinish(int maxMs);

    // Longest time Stop and the yield-until-finished mode wait, in ms.
    static constexpr int MaxWaitMs = 2000;

protected:
    // Stops the running program, if any, and lets go of its process object.
    void KillAndDetach();

    wxString m_lastCommand;
    wxArrayString m_outputLines;
    wxTTSExternalCommandHandlerProcess* m_process = nullptr;
    long m_pid = 0;

private:
    friend class wxTTSExternalCommandHandlerProcess;
    void ProcessEnded(wxTTSExternalCommandHandlerProcess* process);

    wxDECLARE_ABSTRACT_CLASS(wxTTSExternalCommandHandler);
};

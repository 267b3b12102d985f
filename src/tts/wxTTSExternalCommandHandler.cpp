// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSExternalCommandHandler.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/tokenzr.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

#include <algorithm>
#include <vector>

wxIMPLEMENT_ABSTRACT_CLASS(wxTTSExternalCommandHandlerProcess, wxProcess);
wxIMPLEMENT_ABSTRACT_CLASS(wxTTSExternalCommandHandler, wxTTSHandler);

namespace
{

// Restores the logging switch that was in force when it was created.
class LogStateRestorer
{
public:
    explicit LogStateRestorer(bool enable) : m_wasEnabled(wxLog::EnableLogging(enable)) {}
    ~LogStateRestorer() { wxLog::EnableLogging(m_wasEnabled); }

private:
    bool m_wasEnabled;
};

// The program leads its own process group, so wrappers that do not exec
// the engine go too. The pid itself is killed as well, in case the child
// has not made its group yet.
void KillProgram(long pid)
{
    if (pid <= 0)
        return;
    wxLogNull noLog;
    wxKill(pid, wxSIGKILL, nullptr, wxKILL_CHILDREN);
    wxKill(pid, wxSIGKILL);
}

// An output line as text: UTF-8 where it is that, else byte for byte.
wxString DecodeLine(const std::string& bytes)
{
    wxString line = wxString::FromUTF8(bytes.data(), bytes.size());
    if (line.empty() && !bytes.empty())
        line = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return line;
}

// Starts the program from its argument vector, searching the path as a
// shell would, as the leader of a new process group (set before it runs, so
// a stop can never miss it), with no descriptors of ours but the ones given.
// outFd and errFd of -1 leave standard output and error as they are.
pid_t SpawnProgram(const wxArrayString& args, int outFd, int errFd)
{
    std::vector<wxCharBuffer> storage;
    std::vector<char*> argv;
    for (const wxString& arg : args)
    {
        // As the toolkit converts arguments: the locale's encoding, or UTF-8
        // where that cannot hold them.
        storage.push_back(wxSafeConvertWX2MB(arg.wc_str()));
        argv.push_back(storage.back().data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // glibc reports a program that cannot be executed here, not later.
    const int err = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // The program starts on this processor, where it would wait behind
    // whatever we do next (redrawing the window after a key press) until
    // the scheduler moves one of us: let it run first.
    if (err == 0)
        sched_yield();
    return err == 0 ? pid : 0;
}

int ExitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsExecutableFile(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    return access(path.fn_str(), X_OK) == 0;
}

} // namespace

// ---------------------------------------------------------------------------

wxTTSCommand& wxTTSCommand::Add(const wxString& arg)
{
    m_args.Add(arg);
    AppendDisplay(arg);
    return *this;
}

wxTTSCommand& wxTTSCommand::AddQuoted(const wxString& arg)
{
    m_args.Add(arg);
    AppendDisplay(wxT("\"") + arg + wxT("\""));
    return *this;
}

void wxTTSCommand::AppendDisplay(const wxString& shown)
{
    if (!m_display.empty())
        m_display += wxT(' ');
    m_display += shown;
}

// ---------------------------------------------------------------------------

wxTTSOutputPipe::~wxTTSOutputPipe()
{
    Close();
}

void wxTTSOutputPipe::Open(int fd, wxTTSExternalCommandHandlerProcess* process)
{
    m_fd = fd;
    m_process = process;
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    // Input only: the toolkit then reports the end of the pipe as readable,
    // and never calls back again after this object has stopped watching.
    m_source = wxEventLoopBase::AddSourceForFD(m_fd, this, wxEVENT_SOURCE_INPUT);
}

void wxTTSOutputPipe::Close()
{
    delete m_source;
    m_source = nullptr;
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool wxTTSOutputPipe::Fill()
{
    // Bounded, so that a program that writes without pause cannot hold the
    // event loop here.
    size_t budget = 1024 * 1024;
    char buffer[16384];
    while (m_fd >= 0 && budget > 0)
    {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0)
        {
            Close();
            FlushPartial();
            break;
        }
        budget -= std::min(budget, static_cast<size_t>(n));
        size_t start = 0;
        for (ssize_t i = 0; i < n; ++i)
        {
            if (buffer[i] != '\n')
                continue;
            m_partial.append(buffer + start, static_cast<size_t>(i) - start);
            if (!m_partial.empty() && m_partial.back() == '\r')
                m_partial.pop_back();
            m_lines.push_back(std::move(m_partial));
            m_partial.clear();
            start = static_cast<size_t>(i) + 1;
        }
        m_partial.append(buffer + start, static_cast<size_t>(n) - start);
        if (m_partial.size() > MaxPartialLine)
            FlushPartial();
    }
    return m_fd >= 0;
}

void wxTTSOutputPipe::FlushPartial()
{
    if (m_partial.empty())
        return;
    m_lines.push_back(std::move(m_partial));
    m_partial.clear();
}

bool wxTTSOutputPipe::TakeLine(std::string& line)
{
    if (m_lines.empty())
        return false;
    line = std::move(m_lines.front());
    m_lines.pop_front();
    return true;
}

void wxTTSOutputPipe::OnReadWaiting()
{
    if (m_process)
        m_process->DeliverOutput();
}

// ---------------------------------------------------------------------------

wxTTSExternalCommandHandlerProcess::wxTTSExternalCommandHandlerProcess(wxTTSExternalCommandHandler* handler,
                                                                       const wxString& command)
    : wxTTSExternalCommandHandlerProcess(handler, handler, command)
{
}

wxTTSExternalCommandHandlerProcess::wxTTSExternalCommandHandlerProcess(wxEvtHandler* parent,
                                                                       wxTTSProcessOwner* owner,
                                                                       const wxString& command)
    : wxProcess(parent, 1), m_command(command), m_handler(owner), m_pollTimer(this)
{
    Redirect();
    Bind(wxEVT_TIMER, &wxTTSExternalCommandHandlerProcess::OnPollTimer, this);
}

wxTTSExternalCommandHandlerProcess::~wxTTSExternalCommandHandlerProcess()
{
    StopWatching();
}

long wxTTSExternalCommandHandlerProcess::Start(const wxArrayString& args)
{
    int out[2], err[2];
    if (args.empty() || pipe2(out, O_CLOEXEC) != 0)
        return 0;
    if (pipe2(err, O_CLOEXEC) != 0)
    {
        close(out[0]);
        close(out[1]);
        return 0;
    }
    const pid_t pid = SpawnProgram(args, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    if (pid <= 0)
    {
        close(out[0]);
        close(err[0]);
        return 0;
    }
    SetPid(pid);
    // Both pipes are read as output arrives: a program that fills one
    // would otherwise wait on it for ever.
    m_stdout.Open(out[0], this);
    m_stderr.Open(err[0], this);

    // The end arrives through the event loop: a process descriptor becomes
    // readable when the program ends; failing that, a short poll.
    m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (m_pidfd >= 0)
        m_source = wxEventLoopBase::AddSourceForFD(m_pidfd, this, wxEVENT_SOURCE_INPUT);
    if (!m_source)
        m_pollTimer.Start(10);
    return pid;
}

void wxTTSExternalCommandHandlerProcess::StopWatching()
{
    delete m_source;
    m_source = nullptr;
    if (m_pidfd >= 0)
        close(m_pidfd);
    m_pidfd = -1;
    m_pollTimer.Stop();
    m_stdout.Close();
    m_stderr.Close();
}

void wxTTSExternalCommandHandlerProcess::OnPollTimer(wxTimerEvent& WXUNUSED(event))
{
    DeliverOutput();
    if (!m_terminationPending)
        CheckForEnd();
}

bool wxTTSExternalCommandHandlerProcess::CheckForEnd()
{
    if (m_ended)
        return true;
    if (m_pid <= 0)
        return false;
    int status = 0;
    pid_t r;
    do
        r = waitpid(static_cast<pid_t>(m_pid), &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    // r < 0: someone else collected it; it has ended all the same.
    m_ended = true;
    OnTerminate(static_cast<int>(m_pid), r > 0 ? ExitCode(status) : -1);
    return true;
}

bool wxTTSExternalCommandHandlerProcess::RunToEnd(const wxArrayString& args)
{
    if (args.empty())
        return false;
    const pid_t pid = SpawnProgram(args, -1, -1);
    if (pid <= 0)
        return false;
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    return true;
}

bool wxTTSExternalCommandHandlerProcess::HasInput()
{
    if (!m_handler)
        return false;

    m_stdout.Fill();
    m_stderr.Fill();
    bool hasInput = false;
    std::string bytes;
    if (m_stdout.TakeLine(bytes))
    {
        m_handler->OnOutputLine(DecodeLine(bytes));
        hasInput = true;
    }
    if (m_handler && m_stderr.TakeLine(bytes))
    {
        wxString line = DecodeLine(bytes);
        wxString trimmed = line;
        trimmed.Trim(true);
        if (!trimmed.empty())
        {
            line = wxT("*** ") + line;
            line.Replace(wxT("\n"), wxT("\n*** "));
        }
        m_handler->OnOutputLine(line);
        hasInput = true;
    }
    return hasInput;
}

void wxTTSExternalCommandHandlerProcess::DeliverOutput()
{
    ++m_delivering;
    while (m_handler && HasInput())
    {
    }
    if (!m_handler)
    {
        // Nobody wants the output any more; keep the pipes from filling.
        m_stdout.Fill();
        m_stderr.Fill();
        std::string ignored;
        while (m_stdout.TakeLine(ignored) || m_stderr.TakeLine(ignored))
        {
        }
    }
    if (--m_delivering == 0 && m_terminationPending)
        FinishTermination(); // this object is gone now
}

void wxTTSExternalCommandHandlerProcess::OnTerminate(int WXUNUSED(pid), int status)
{
    m_exitStatus = status;
    if (m_handler)
    {
        // What the program left in the pipes is read without waiting: a
        // helper it started may hold them open, even with a partial line,
        // long after it has gone. A partial line is passed on as it is.
        m_stdout.Fill();
        m_stderr.Fill();
        m_stdout.FlushPartial();
        m_stderr.FlushPartial();
        if (!m_delivering)
        {
            while (m_handler && HasInput())
            {
            }
        }
        if (m_handler)
            m_handler->ProcessEnded(this, status);
    }
    if (m_delivering)
    {
        // Called from a handler that is being given a line: the rest of the
        // end must wait until that call has returned.
        m_terminationPending = true;
        return;
    }
    FinishTermination();
}

void wxTTSExternalCommandHandlerProcess::FinishTermination()
{
    StopWatching();
    // The base sends the process-end event and, as nobody handles it,
    // deletes this object: touch no member afterwards.
    LogStateRestorer quiet(false);
    wxProcess::OnTerminate(static_cast<int>(m_pid), m_exitStatus);
}

void wxTTSExternalCommandHandlerProcess::DetachFromHandler()
{
    m_handler = nullptr;
    Detach();
}

// ---------------------------------------------------------------------------

wxTTSExternalCommandHandler::wxTTSExternalCommandHandler(const wxString& name, const wxString& displayName)
    : wxTTSHandler(name, displayName)
{
}

wxTTSExternalCommandHandler::~wxTTSExternalCommandHandler()
{
    KillAndDetach();
}

bool wxTTSExternalCommandHandler::Uninit()
{
    KillAndDetach();
    return true;
}

void wxTTSExternalCommandHandler::KillAndDetach()
{
    if (!m_process)
        return;
    KillProgram(m_pid);
    m_process->DetachFromHandler();
    m_process = nullptr;
}

void wxTTSExternalCommandHandler::ProcessEnded(wxTTSExternalCommandHandlerProcess* process, int WXUNUSED(status))
{
    if (m_process == process)
        m_process = nullptr;
}

bool wxTTSExternalCommandHandler::Stop()
{
    if (!IsSpeaking())
        return true;
    if (m_pid == 0)
        return true;

    KillProgram(m_pid);

    // Wait for the end notification, but not for ever: a process that
    // refuses to go is let go of so the handler is usable again.
    wxStopWatch watch;
    while (m_process && !m_process->CheckForEnd() && watch.Time() < MaxWaitMs)
        wxMilliSleep(1);
    if (IsSpeaking())
    {
        m_process->DetachFromHandler();
        m_process = nullptr;
    }
    return true;
}

bool wxTTSExternalCommandHandler::CanSpeakConcurrently(const wxString& WXUNUSED(voice1),
                                                       const wxString& WXUNUSED(voice2)) const
{
    return true;
}

bool wxTTSExternalCommandHandler::ProcessInput()
{
    if (m_process && m_process->HasInput())
    {
        while (m_process && m_process->HasInput())
        {
        }
    }
    return true;
}

void wxTTSExternalCommandHandler::OnOutputLine(const wxString& line)
{
    m_outputLines.Add(line);
    if (m_outputLines.size() > MaxOutputLines)
        m_outputLines.RemoveAt(0, m_outputLines.size() - MaxOutputLines);
}

wxString wxTTSExternalCommandHandler::FindProgram(const wxString& location)
{
    if (location.empty())
        return wxString();
    if (location.Find(wxT('/')) != wxNOT_FOUND)
        return IsExecutableFile(location) ? location : wxString();

    wxString path;
    if (!wxGetEnv(wxT("PATH"), &path))
        return wxString();
    wxStringTokenizer dirs(path, wxT(":"), wxTOKEN_RET_EMPTY_ALL);
    while (dirs.HasMoreTokens())
    {
        wxString dir = dirs.GetNextToken();
        if (dir.empty())
            dir = wxT(".");
        const wxString candidate = wxTTSAppendPath(dir, location);
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return wxString();
}

bool wxTTSExternalCommandHandler::Launch(const wxTTSCommand& command, int options)
{
    m_lastCommand = command.GetDisplay();

    // Each argument goes to the program exactly as built: no shell and no
    // splitting of one command string.
    if (options & wxTTS_SPEAK_SYNC)
    {
        m_pid = 0;
        // Whatever its exit status: it ran.
        return wxTTSExternalCommandHandlerProcess::RunToEnd(command.GetArgs());
    }

    m_process = new wxTTSExternalCommandHandlerProcess(this, m_lastCommand);
    m_pid = m_process->Start(command.GetArgs());
    if (m_pid == 0)
    {
        delete m_process;
        m_process = nullptr;
        m_pid = 0;
        return false;
    }
    const unsigned launch = ++m_launchCount;

    if (options & wxTTS_SPEAK_SYNC_YIELD)
    {
        // Until the utterance ends, however long it is, or until Stop or a
        // new utterance (from an event handled meanwhile) replaces it. The
        // user can still reach the program through the events dispatched
        // here, keyboard and mouse aside.
        wxWindowDisabler disableInput;
        while (m_process && m_launchCount == launch)
        {
            if (wxTheApp)
                wxTheApp->Yield(true);
            if (m_process && m_launchCount == launch && !m_process->CheckForEnd())
                wxMilliSleep(5);
        }
    }
    return true;
}

namespace
{

// Runs in a grandchild of ours, so that nobody has to collect it: reads and
// drops the program's output (a program whose pipes close dies of SIGPIPE
// on its next line of output) until both pipes are at their end, and stops
// the program's process group when maxMs pass first. Only calls that are
// safe after forking a threaded process.
[[noreturn]] void WatchUntilEnd(long pid, int outFd, int errFd, int maxMs)
{
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0)
    {
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
    }
    const long maxFd = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (maxFd > 0 && maxFd < 65536 ? maxFd : 65536); ++fd)
        if (fd != outFd && fd != errFd)
            close(fd);

    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;)
    {
        if (fds[0].fd < 0 && fds[1].fd < 0)
            _exit(0);
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsedMs = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsedMs >= maxMs)
            break;
        if (poll(fds, 2, static_cast<int>(maxMs - elapsedMs)) < 0 && errno != EINTR)
            break;
        for (pollfd& p : fds)
        {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                p.fd = -1;
        }
    }
    kill(static_cast<pid_t>(-pid), SIGKILL);
    kill(static_cast<pid_t>(pid), SIGKILL);
    _exit(0);
}

} // namespace

long wxTTSExternalCommandHandler::LetFinish(int maxMs)
{
    if (!m_process || m_pid <= 0)
        return 0;
    const long pid = m_pid;
    const int outFd = m_process->GetStdoutFd();
    const int errFd = m_process->GetStderrFd();

    const pid_t child = fork();
    if (child == 0)
    {
        if (fork() == 0)
            WatchUntilEnd(pid, outFd, errFd, maxMs);
        _exit(0);
    }
    if (child > 0)
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
        {
        }
    else
        KillProgram(pid); // no watchdog: better silent than speaking for ever

    // The process object collects the program's end if the event loop
    // still runs; the handler is idle from now on.
    m_process->DetachFromHandler();
    m_process = nullptr;
    m_pid = 0;
    return pid;
}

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

// The read end of a pipe from the program; unlike a plain file stream it
// can tell whether a read would block.
class PipeInputStream : public wxInputStream
{
public:
    explicit PipeInputStream(int fd) : m_fd(fd) {}
    ~PipeInputStream() override
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    int GetFd() const { return m_fd; }

    bool CanRead() const override
    {
        if (m_wbackcur < m_wbacksize)
            return true;
        if (m_fd < 0 || m_lasterror == wxSTREAM_EOF)
            return false;
        pollfd p = {m_fd, POLLIN, 0};
        return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        ssize_t n;
        do
            n = read(m_fd, buffer, size);
        while (n < 0 && errno == EINTR);
        if (n == 0)
        {
            m_lasterror = wxSTREAM_EOF;
            return 0;
        }
        if (n < 0)
        {
            m_lasterror = wxSTREAM_READ_ERROR;
            return 0;
        }
        return static_cast<size_t>(n);
    }

private:
    int m_fd;
};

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

wxTTSExternalCommandHandlerProcess::wxTTSExternalCommandHandlerProcess(wxTTSExternalCommandHandler* handler,
                                                                       const wxString& command)
    : wxProcess(handler, 1), m_command(command), m_handler(handler), m_pollTimer(this)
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
    SetPipeStreams(new PipeInputStream(out[0]), nullptr, new PipeInputStream(err[0]));

    // The end arrives through the event loop: a process descriptor becomes
    // readable when the program ends; failing that, a short poll.
    m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (m_pidfd >= 0)
        m_source =
            wxEventLoopBase::AddSourceForFD(m_pidfd, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION);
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
}

void wxTTSExternalCommandHandlerProcess::OnPollTimer(wxTimerEvent& WXUNUSED(event))
{
    CheckForEnd();
}

bool wxTTSExternalCommandHandlerProcess::CheckForEnd()
{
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
    StopWatching();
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

    bool hasInput = false;
    wxString line;
    if (IsInputAvailable() && ReadLine(*GetInputStream(), line))
    {
        m_handler->OnOutputLine(line);
        hasInput = true;
    }
    if (IsErrorAvailable() && ReadLine(*GetErrorStream(), line))
    {
        wxString trimmed = line;
        trimmed.Trim(true);
        if (!trimmed.empty())
        {
            line = wxT("*** ") + line;
            line.Replace(wxT("\n"), wxT("\n*** "));
        }
        m_handler->OnOutputLine(line);
        return true;
    }
    return hasInput;
}

bool wxTTSExternalCommandHandlerProcess::ReadLine(wxInputStream& stream, wxString& line)
{
    wxTextInputStream text(stream, wxT(" \t"), wxConvAuto());
    line = text.ReadLine();
    // A pipe at its end reports itself readable once more: that is no line.
    return !(line.empty() && stream.Eof());
}

void wxTTSExternalCommandHandlerProcess::OnTerminate(int pid, int status)
{
    if (m_handler)
    {
        // The handler may stop existing while its output is delivered only
        // through DetachFromHandler, which clears m_handler first.
        while (m_handler && HasInput())
        {
        }
        if (m_handler)
            m_handler->ProcessEnded(this);
    }
    // The base sends the process-end event and, as nobody handles it,
    // deletes this object: touch no member afterwards.
    LogStateRestorer quiet(false);
    wxProcess::OnTerminate(pid, status);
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

void wxTTSExternalCommandHandler::ProcessEnded(wxTTSExternalCommandHandlerProcess* process)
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

    if (options & wxTTS_SPEAK_SYNC_YIELD)
    {
        wxWindowDisabler disableInput;
        wxStopWatch watch;
        while (m_process && watch.Time() < MaxWaitMs)
        {
            if (wxTheApp)
                wxTheApp->Yield(true);
            if (m_process && !m_process->CheckForEnd())
                wxMilliSleep(5);
        }
    }
    return true;
}

namespace
{

int PipeFd(wxInputStream* stream)
{
    PipeInputStream* pipe = dynamic_cast<PipeInputStream*>(stream);
    return pipe ? pipe->GetFd() : -1;
}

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
    const int outFd = PipeFd(m_process->GetInputStream());
    const int errFd = PipeFd(m_process->GetErrorStream());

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

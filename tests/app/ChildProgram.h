// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests that run whole programs: a child process with its own
// environment (optionally as the unprivileged user "nobody", where a test
// running as root needs permissions to count), and an X server of its own,
// so a program under test neither takes the shared display's focus nor
// dies with it.
#pragma once

#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <wx/utils.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vo::test
{

constexpr uid_t kNobody = 65534;

class ChildProgram
{
public:
    ChildProgram() = default;
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    ~ChildProgram()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Starts args[0] with the test's environment changed by env (an empty
    // value removes the variable); standard output and error go to output,
    // or standard error to errorOutput when one is given.
    bool Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
               const std::string& output, bool asNobody = false, const std::string& errorOutput = {})
    {
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e)
        {
            const char* eq = std::strchr(*e, '=');
            if (eq)
                all[std::string(*e, size_t(eq - *e))] = eq + 1;
        }
        for (const auto& [name, value] : env)
        {
            if (value.empty())
                all.erase(name);
            else
                all[name] = value;
        }
        std::vector<std::string> envStrings;
        for (const auto& [name, value] : all)
            envStrings.push_back(name + "=" + value);
        std::vector<char*> envp, argv;
        for (std::string& s : envStrings)
            envp.push_back(&s[0]);
        envp.push_back(nullptr);
        std::vector<std::string> argCopy = args;
        for (std::string& s : argCopy)
            argv.push_back(&s[0]);
        argv.push_back(nullptr);

        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0)
            return false;
        const int err =
            errorOutput.empty() ? out : open(errorOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (err < 0)
        {
            ::close(out);
            return false;
        }
        m_pid = fork();
        if (m_pid == 0)
        {
            dup2(out, 1);
            dup2(err, 2);
            const int devNull = open("/dev/null", O_RDONLY);
            dup2(devNull, 0);
            if (asNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        ::close(out);
        if (err != out)
            ::close(err);
        return m_pid > 0;
    }

    pid_t Pid() const { return m_pid; }
    void Signal(int sig) const { kill(m_pid, sig); }

    // Waits (pumping the test's own events) for the end; the status of
    // waitpid, or -1 when it did not end in time.
    int Wait(int timeoutMs = 20000)
    {
        int status = -1;
        const bool ended = PumpUntil(
            [&]
            {
                const pid_t r = waitpid(m_pid, &status, WNOHANG);
                return r == m_pid || (r < 0 && errno != EINTR);
            },
            timeoutMs);
        if (!ended)
            return -1;
        m_pid = 0;
        return status;
    }

private:
    pid_t m_pid = 0;
};

// An Xvfb server on a free display number.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0)
        {
            ::close(fds[0]);
            const int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    ~PrivateDisplay() { Stop(); }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& Name() const { return m_name; }

    void Stop()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    std::string m_name;
};

// True when the process exists and is not a zombie.
inline bool ProcessAlive(long pid)
{
    if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    char state = '?';
    const int got = std::fscanf(f, "%*d (%*[^)]) %c", &state);
    std::fclose(f);
    return got == 1 && state != 'Z' && state != 'X';
}

// The whole content of a file, or "<missing>".
inline std::string FileBytes(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The first run of the fake engine whose text holds words, once it has
// started; false when none did within the time.
inline bool WaitForEngineRun(const FakeEngine& engine, const std::string& words, FakeEngineRun& found,
                             int timeoutMs = 20000)
{
    return PumpUntil(
        [&]
        {
            for (const FakeEngineRun& run : engine.Runs())
                if (!run.args.empty() && run.args.back().find(words) != std::string::npos)
                {
                    found = run;
                    return true;
                }
            return false;
        },
        timeoutMs);
}

// Runs xdotool on the display; the last line of its output.
inline std::string XDoTool(const std::string& display, const std::string& args)
{
    wxArrayString output, errors;
    wxExecute("env DISPLAY=" + display + " xdotool " + args, output, errors, wxEXEC_SYNC);
    return output.empty() ? std::string() : output.back().utf8_string();
}

} // namespace vo::test

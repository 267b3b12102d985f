// SPDX-License-Identifier: GPL-3.0-or-later
// A program started by a benchmark as a user would start it: its own fresh
// home, the sound server named or none, its output in a file of that home.
// Ended with SIGTERM and waited for; the home is removed.
#pragma once

#include <wx/filename.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vo::bench
{

// A process of the round.
struct Child
{
    std::string name;
    pid_t pid = 0;
    std::string home;
};

inline Child Spawn(const std::string& name, const std::vector<std::string>& args, bool withServer)
{
    Child c;
    c.name = name;
    char tmpl[] = "/tmp/vorna-idlebench-XXXXXX";
    if (!mkdtemp(tmpl))
        return c;
    c.home = tmpl;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) != 0 && v.rfind("PULSE_SERVER=", 0) != 0 &&
            v.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("HOME=" + c.home);
    // No server here: a path where none listens, so nothing is started.
    env.push_back(std::string("PULSE_SERVER=") + (withServer && std::getenv("PULSE_SERVER")
                                                      ? std::getenv("PULSE_SERVER")
                                                      : "unix:" + c.home + "/no-server"));
    env.push_back("NO_AT_BRIDGE=1");
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = c.home + "/output.txt";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        c.pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

inline void End(Child& c)
{
    if (c.pid > 0)
    {
        kill(c.pid, SIGTERM);
        int status;
        waitpid(c.pid, &status, 0);
    }
    if (!c.home.empty())
        wxFileName::Rmdir(wxString::FromUTF8(c.home), wxPATH_RMDIR_RECURSIVE);
}

// The most memory the process has had resident, in KB (0 when it is gone).
inline long PeakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.substr(6).c_str());
    return 0;
}

} // namespace vo::bench

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ChildRun.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp, so the child sees
// the variables a test has set up to then.
extern char** environ;

namespace vo::test
{

namespace
{

// Reaps pid; true once it has ended (its wait status in *status).
bool Reap(pid_t pid, int* status, bool block)
{
    // Only a wait interrupted by a signal goes round again; any other result returns.
    for (;;)
    {
        const pid_t r = waitpid(pid, status, block ? 0 : WNOHANG);
        if (r == pid)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
        {
            // Someone else reaped it (ECHILD): it has ended, status unknown.
            *status = -1;
            return true;
        }
    }
}

} // namespace

int RunChild(const std::vector<wxString>& argv, const wxString& outputPath, int timeoutMs)
{
    if (argv.empty())
        return -1;
    std::vector<std::string> args;
    for (const wxString& a : argv)
        args.emplace_back(a.utf8_str().data());
    // Pointers are taken only once args is complete: growing that vector moves its strings and
    // would leave earlier pointers dangling.
    std::vector<char*> cargv;
    for (std::string& a : args)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const std::string out =
        outputPath.empty() ? std::string("/dev/null") : std::string(outputPath.utf8_str().data());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Copies descriptor 1 instead of opening the file again, so both streams share one file
    // position and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The test process may have signals blocked or ignored (the toolkit, the
    // sound server library): the child starts with none of that.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Without these flags the mask and the default signals set above are ignored.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // Returns the error number itself. A program not found or an output file that cannot be opened
    // ends up here too, with no child left to wait for.
    const int err = posix_spawnp(&pid, cargv[0], &actions, &attr, cargv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return -1;

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Reap(pid, &status, false))
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(pid, SIGKILL);
            // Waits without a time limit, which ends because SIGKILL cannot be caught or ignored,
            // and leaves no zombie behind.
            Reap(pid, &status, true);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A child that exits with 3 gives 3; one ended by a signal, or whose status was lost to
    // another reaper, gives -1.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace vo::test

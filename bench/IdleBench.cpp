// SPDX-License-Identifier: GPL-3.0-or-later
// What the sample program costs while nothing happens, against a minimal
// frame of the toolkit (this program run with --minimal-frame): CPU time and
// wake-ups (context switches of all its threads) per second over a window
// of 30 s that opens 20 s after the start, when the start-up speech has been
// over for about ten seconds; with the private sound server, whose own cost
// over the same window is counted too, and without any (the sample then
// speaks through the espeak-ng program). The server is set up as a
// desktop's (see PrepareServer). The processes of a round run side
// by side, each with a fresh home; rounds are interleaved so that all see
// the same load. Needs a display: run under xvfb-run -a. VO_BENCH_ROUNDS
// overrides the 3 rounds, VO_BENCH_IDLE_S the 30 s window and
// VO_BENCH_SETTLE_S the 20 s before it.
#include "BenchChild.h"
#include "BenchSound.h"
#include "BenchToolkit.h"
#include "support/ChildRun.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using vo::bench::Child;
using vo::bench::End;
using vo::bench::Spawn;

namespace
{

int EnvInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

std::string g_self;

// CPU time in ns and context switches, summed over the threads alive now.
struct Usage
{
    double cpuNs = 0;
    double switches = 0;
    bool alive = false;
};

Usage Read(pid_t pid)
{
    Usage u;
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(base.c_str());
    if (!dir)
        return u;
    u.alive = true;
    while (dirent* e = readdir(dir))
    {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream sched(base + "/" + e->d_name + "/schedstat");
        double ns = 0;
        if (sched >> ns)
            u.cpuNs += ns;
        std::ifstream status(base + "/" + e->d_name + "/status");
        std::string line;
        while (std::getline(status, line))
        {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                u.switches += std::atof(line.substr(line.find(':') + 1).c_str());
        }
    }
    closedir(dir);
    return u;
}

pid_t ServerPid()
{
    const char* server = std::getenv("PULSE_SERVER");
    if (!server)
        return 0;
    std::string path = server;
    if (path.rfind("unix:", 0) == 0)
        path = path.substr(5);
    path = path.substr(0, path.rfind('/')) + "/pid";
    std::ifstream in(path);
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
}

// The private server as a desktop's: without the speech-dispatcher the
// tests start beside it (its module keeps a stream of its own playing, which
// would keep the sink running whatever the sample does), and with the
// sinks suspended after 5 s without a playing stream, as the system's
// default configuration has it.
void PrepareServer()
{
    const char* server = std::getenv("PULSE_SERVER");
    if (!server)
        return;
    std::string dir = server;
    if (dir.rfind("unix:", 0) == 0)
        dir = dir.substr(5);
    dir = dir.substr(0, dir.rfind('/'));
    std::ifstream in(dir + "/speechd.pid");
    long speechd = 0;
    if (in >> speechd && speechd > 0)
        kill(static_cast<pid_t>(speechd), SIGTERM);
    if (vo::test::RunChild(
            {wxT("pactl"), wxT("load-module"), wxT("module-suspend-on-idle"), wxT("timeout=5")}, wxString(),
            10000) != 0)
        std::fprintf(stderr, "module-suspend-on-idle could not be loaded: the sink never suspends\n");
}

std::map<std::string, std::vector<double>> g_cpu, g_wakeups; // % of a core, per second

void BM_Idle(benchmark::State& state)
{
    const int settleS = EnvInt("VO_BENCH_SETTLE_S", 20);
    const int idleS = EnvInt("VO_BENCH_IDLE_S", 30);
    const pid_t server = ServerPid();
    for (auto _ : state)
    {
        std::vector<Child> children = {Spawn("sample+server", {VO_SAMPLE_PATH}, true),
                                       Spawn("sample-noserver", {VO_SAMPLE_PATH}, false),
                                       Spawn("frame", {g_self, "--minimal-frame"}, false)};
        std::this_thread::sleep_for(std::chrono::seconds(settleS));
        std::vector<Usage> before;
        for (const Child& c : children)
            before.push_back(Read(c.pid));
        const Usage serverBefore = server ? Read(server) : Usage();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(idleS));
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        for (size_t i = 0; i < children.size(); ++i)
        {
            const Usage after = Read(children[i].pid);
            int status = 0;
            const bool ended = waitpid(children[i].pid, &status, WNOHANG) == children[i].pid;
            if (ended)
                children[i].pid = 0;
            if (ended || !before[i].alive || !after.alive)
            {
                std::fprintf(stderr, "%s ended during the round: left out\n", children[i].name.c_str());
                continue;
            }
            g_cpu[children[i].name].push_back((after.cpuNs - before[i].cpuNs) / (s * 1e9) * 100);
            g_wakeups[children[i].name].push_back((after.switches - before[i].switches) / s);
        }
        if (server)
        {
            const Usage after = Read(server);
            g_cpu["sound server"].push_back((after.cpuNs - serverBefore.cpuNs) / (s * 1e9) * 100);
            g_wakeups["sound server"].push_back((after.switches - serverBefore.switches) / s);
        }
        for (Child& c : children)
            End(c);
        state.SetIterationTime(s);
    }
}

void Print(const char* what, const std::map<std::string, std::vector<double>>& all, const char* format)
{
    std::printf("%s:\n", what);
    for (const auto& [name, values] : all)
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        std::printf("  %-16s median ", name.c_str());
        std::printf(format, v[v.size() / 2]);
        std::printf("  min ");
        std::printf(format, v.front());
        std::printf("  max ");
        std::printf(format, v.back());
        std::printf("  (%zu rounds)\n", v.size());
    }
}

class MinimalFrameApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "minimal frame", wxDefaultPosition, wxSize(640, 480));
        frame->Show();
        return true;
    }
};

} // namespace

BENCHMARK(BM_Idle)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    g_self = argv[0];
    if (argc > 1 && std::string(argv[1]) == "--minimal-frame")
    {
        wxApp::SetInstance(new MinimalFrameApp);
        return wxEntry(argc, argv);
    }

    vo::bench::PrivateSoundServer sound;
    if (!sound.Start())
    {
        std::fprintf(stderr, "the private sound server did not start\n");
        return 2;
    }
    PrepareServer();
    const std::string rounds = "--benchmark_repetitions=" + std::to_string(EnvInt("VO_BENCH_ROUNDS", 3));
    vo::bench::BenchArgs args =
        vo::bench::WithDefaultFlags(argc, argv, {rounds.c_str(), "--benchmark_report_aggregates_only=true"});
    benchmark::Initialize(&args.argc, args.argv.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nIdle, over %d s from %d s after the start:\n", EnvInt("VO_BENCH_IDLE_S", 30),
                EnvInt("VO_BENCH_SETTLE_S", 20));
    Print("CPU, % of one core", g_cpu, "%.4f");
    Print("Wake-ups per second", g_wakeups, "%.2f");
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The sample program's main window, measured through the toolkit's event
// loop: from a key press (Up or Down in the menu) reaching the window to the
// speech engine process starting (the fake engine records its start time),
// and the CPU the program uses while nothing happens. The keys come from the
// toolkit's key simulator, which pauses about 20 ms after each key before it
// returns: the time from the simulator call is reported apart, as what it
// is. Needs a display: run under xvfb-run -a.
#include "BenchSample.h"
#include "BenchToolkit.h"
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEventHandler.h"
#include "tts/wxTTSHandler.h"

#include <benchmark/benchmark.h>

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{

std::string g_dir;
std::string g_log;
SampleMainFrame* g_frame = nullptr;
std::vector<double> g_latencies;    // ms, simulator called (its pause included) -> engine start
std::vector<double> g_programShare; // ms, key event received -> engine start
long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

long long g_keyArrivedNs = 0;
long long g_flushNs = 0;
long long g_selectedNs = 0;
long long g_idleNs = 0;
std::vector<double> g_toSelected, g_toIdle;
std::vector<double> g_toFlush;  // ms, key event received -> speech handed to the handlers
std::vector<double> g_toEngine; // ms, speech handed to the handlers -> engine start

// First in the chain of speech handlers: notes when queued speech is
// composed, and lets the standard wording through.
class TimingSpeechHandler : public VoSpeechEventHandler
{
public:
    bool HandleSpeechEvent(VoSpeech&, VoSpeechEvent&) override
    {
        if (!g_flushNs)
            g_flushNs = NowNs();
        return false;
    }
};

size_t FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? size_t(st.st_size) : 0;
}

// Number of runs the fake engine recorded and the start time of the last.
// The log is read again only when it has grown, so that polling it costs the
// event loop next to nothing.
size_t FakeRuns(long long* lastStart)
{
    static size_t s_size = size_t(-1), s_runs = 0;
    static long long s_lastStart = 0;
    const size_t size = FileSize(g_log);
    if (size == s_size)
    {
        *lastStart = s_lastStart;
        return s_runs;
    }
    std::ifstream in(g_log);
    std::string word;
    size_t runs = 0;
    while (in >> word)
    {
        if (word == "BEGIN")
        {
            long pid;
            in >> pid >> *lastStart;
            ++runs;
        }
        else if (word == "ARG" || word == "STDIN")
        {
            // Skip the bytes of the field, which may hold "BEGIN" themselves.
            size_t length = 0;
            in >> length;
            in.get();
            in.ignore(length);
        }
        else if (word == "END")
        {
            // Only complete records count; a record still being written is
            // read on the next call.
            s_runs = runs;
            s_lastStart = *lastStart;
            s_size = size;
        }
    }
    *lastStart = s_lastStart;
    return s_runs;
}

// Runs the toolkit's event loop until cond() holds (checked every
// millisecond by a timer) or the time-out passes.
template <typename Cond> bool RunLoopUntil(Cond cond, int timeoutMs)
{
    wxGUIEventLoop loop;
    bool met = false;
    const long long end = NowNs() + timeoutMs * 1000000LL;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER,
              [&](wxTimerEvent&)
              {
                  if ((met = cond()) || NowNs() > end)
                      loop.Exit();
              });
    poll.Start(1);
    loop.Run();
    return met;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

// The headline: key event received -> engine start, per press. The time
// from the simulator call, which holds its pause, is a counter beside it.
void BM_KeyEventToEngineStart(benchmark::State& state)
{
    double simulatedSum = 0;
    wxUIActionSimulator sim;
    bool down = true;
    for (auto _ : state)
    {
        long long lastStart = 0;
        const size_t before = FakeRuns(&lastStart);
        g_flushNs = g_selectedNs = g_idleNs = 0;
        const long long t0 = NowNs();
        sim.Char(down ? WXK_DOWN : WXK_UP);
        down = !down;
        if (!RunLoopUntil([&] { return FakeRuns(&lastStart) > before; }, 3000))
        {
            state.SkipWithError("the key press was not spoken");
            break;
        }
        const double ms = (lastStart - t0) / 1e6;
        g_latencies.push_back(ms);
        g_programShare.push_back((lastStart - g_keyArrivedNs) / 1e6);
        g_toSelected.push_back((g_selectedNs - g_keyArrivedNs) / 1e6);
        // The engine may start before the toolkit falls idle at all.
        if (g_idleNs)
            g_toIdle.push_back((g_idleNs - g_keyArrivedNs) / 1e6);
        g_toFlush.push_back((g_flushNs - g_keyArrivedNs) / 1e6);
        g_toEngine.push_back((lastStart - g_flushNs) / 1e6);
        simulatedSum += ms;
        state.SetIterationTime(g_programShare.back() / 1000.0);
        // Let that utterance end before the next press.
        RunLoopUntil([] { return false; }, 20);
    }
    if (state.iterations() > 0)
        state.counters["simulator_call_to_engine_start_ms"] = simulatedSum / double(state.iterations());
}

// CPU time of the whole process, exact rather than counted in clock ticks.
double CpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/vorna-framebench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    g_dir = tmpl;
    g_log = g_dir + "/fake-engine.log";
    std::ofstream(g_dir + "/.asoundrc") << "pcm.!default { type null }\n";
    setenv("HOME", g_dir.c_str(), 1);
    setenv("VO_FAKE_ENGINE_LOG", g_log.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);

    VoSampleApp* app = new VoSampleApp;
    wxGUIEventLoop* outer = nullptr;
    g_frame = vo::bench::StartSample(
        app, argc, argv, VO_FAKE_ENGINE_PATH, outer,
        [](VoSampleApp& a)
        { a.GetViewManager().GetSpeech().PushSpeechEventHandler(new TimingSpeechHandler); });
    if (!g_frame)
        return 2;
    RunLoopUntil([] { return g_frame->IsActive(); }, 3000);
    g_frame->GetContainerCtrl()->GetMenuListCtrl()->SetFocus();
    // When the toolkit hands the key to the window, before anything of the
    // program runs.
    g_frame->Bind(wxEVT_CHAR_HOOK,
                  [](wxKeyEvent& e)
                  {
                      if (e.GetKeyCode() == WXK_DOWN || e.GetKeyCode() == WXK_UP)
                          g_keyArrivedNs = NowNs();
                      e.Skip();
                  });
    g_frame->GetContainerCtrl()->GetMenuListCtrl()->Bind(wxEVT_LIST_ITEM_SELECTED,
                                                         [](wxListEvent& e)
                                                         {
                                                             g_selectedNs = NowNs();
                                                             e.Skip();
                                                         });
    g_frame->GetContainerCtrl()->Bind(wxEVT_IDLE,
                                      [](wxIdleEvent& e)
                                      {
                                          if (g_selectedNs && !g_idleNs)
                                              g_idleNs = NowNs();
                                          e.Skip();
                                      });
    // The start-up speech first.
    long long ignored = 0;
    RunLoopUntil([&] { return FakeRuns(&ignored) > 0; }, 3000);
    RunLoopUntil([] { return false; }, 300);

    benchmark::RegisterBenchmark("KeyEventToEngineStart", BM_KeyEventToEngineStart)
        ->Iterations(200)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Nothing happens for ten seconds: only the container's wake-up timer.
    RunLoopUntil([] { return false; }, 300);
    const double cpu0 = CpuSeconds();
    const long long t0 = NowNs();
    {
        wxGUIEventLoop loop;
        wxTimer stop;
        stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
        stop.StartOnce(10000);
        loop.Run();
    }
    const double wall = (NowNs() - t0) / 1e9;
    const double cpu = CpuSeconds() - cpu0;

    if (!g_programShare.empty())
        std::printf("\nKey event received -> engine process start (ms), the program's own time:\n"
                    "  median %.3f  p10 %.3f  p90 %.3f  max %.3f\n",
                    Median(g_programShare), Percentile(g_programShare, 0.1), Percentile(g_programShare, 0.9),
                    *std::max_element(g_programShare.begin(), g_programShare.end()));
    std::printf("  of which key event -> speech composed: median %.3f  p90 %.3f;"
                " speech composed -> engine start: median %.3f  p90 %.3f\n",
                Median(g_toFlush), Percentile(g_toFlush, 0.9), Median(g_toEngine),
                Percentile(g_toEngine, 0.9));
    std::printf("  key event -> list selection event: median %.3f; key event -> first idle event after it, in"
                " the %zu presses that had one before the engine start: median %.3f  p90 %.3f\n",
                Median(g_toSelected), g_toIdle.size(), Median(g_toIdle), Percentile(g_toIdle, 0.9));
    if (!g_latencies.empty())
    {
        double mean = 0;
        for (double v : g_latencies)
            mean += v;
        mean /= g_latencies.size();
        double var = 0;
        for (double v : g_latencies)
            var += (v - mean) * (v - mean);
        std::printf("Simulated key press -> engine process start over %zu presses (ms), including the key"
                    " simulator's own pause of about 20 ms after each key:\n",
                    g_latencies.size());
        std::printf("  median %.3f  p10 %.3f  p90 %.3f  min %.3f  max %.3f  mean %.3f  stddev %.3f\n",
                    Median(g_latencies), Percentile(g_latencies, 0.1), Percentile(g_latencies, 0.9),
                    *std::min_element(g_latencies.begin(), g_latencies.end()),
                    *std::max_element(g_latencies.begin(), g_latencies.end()), mean,
                    std::sqrt(var / g_latencies.size()));
    }
    std::printf("Idle: %.4f s CPU in %.2f s wall, %.3f%% of one core\n", cpu, wall, 100.0 * cpu / wall);

    g_frame->Close(true);
    RunLoopUntil([] { return wxTopLevelWindows.empty(); }, 3000);
    app->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(g_dir, wxPATH_RMDIR_RECURSIVE);
    return 0;
}

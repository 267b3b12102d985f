// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the sample program as a user meets it: from exec to its
// first sound on the private sound server (the welcome), against a minimal
// frame of the toolkit (this program run with --minimal-frame) from exec to
// its window's first paint; from exec to the first top-level window mapped
// on the display, as the X server tells its clients, for both; and the peak
// memory of both. Each start has a
// fresh home; the two take turns in each round. The display is as in a
// desktop session: held open for the whole run (a server left without
// clients resets and forgets what the toolkit noted on it) and with the
// toolkit's note of its GL visuals made by one start that is not measured;
// VO_BENCH_COLD_DISPLAY=1 removes that note before each start instead, as on
// a display no toolkit program has used yet (each start then loads the GL
// driver). VO_BENCH_OTHER_SAMPLE names another build's sample program to
// take turns with this one's. Needs a display: run under xvfb-run -a.
// VO_BENCH_ROUNDS overrides the 10 rounds.
#include "BenchChild.h"
#include "BenchSound.h"
#include "BenchToolkit.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <X11/Xlib.h>

#include <sys/select.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace vo::bench;

namespace
{

std::string g_self;
std::map<std::string, std::vector<double>> g_values;

long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The time the minimal frame's first paint was written to its home, in ns
// of the steady clock; 0 when it did not paint within 5 s.
long long WaitForPaint(const Child& c)
{
    const std::string mark = c.home + "/painted";
    const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    long long painted = 0;
    while (!painted && Clock::now() < end)
    {
        std::ifstream in(mark);
        if (!(in >> painted))
            painted = 0;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return painted;
}

// The times top-level windows are mapped on the display, read on a
// connection and a thread of its own as the server reports them.
class MapWatch
{
public:
    bool Start()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    ~MapWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }
    // The first map after t, if one came within 5 s.
    bool FirstMapAfter(Clock::time_point t, Clock::time_point& mapped)
    {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end)
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (const Clock::time_point& m : m_maps)
                    if (m >= t)
                    {
                        mapped = m;
                        return true;
                    }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    void Run()
    {
        const int fd = ConnectionNumber(m_display);
        while (!m_stop)
        {
            while (XPending(m_display))
            {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == MapNotify)
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_maps.push_back(Clock::now());
                }
            }
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(fd, &readable);
            timeval wait = {0, 50000};
            select(fd + 1, &readable, nullptr, nullptr, &wait);
        }
    }

    Display* m_display = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Clock::time_point> m_maps;
};

void BM_Start(benchmark::State& state)
{
    vo::test::SinkRecorder recorder;
    if (!StartRecording(recorder, state))
        return;
    Timeline timeline(recorder);
    const char* env = std::getenv("VO_BENCH_ROUNDS");
    const int rounds = env && std::atoi(env) > 0 ? std::atoi(env) : 10;
    const char* coldEnv = std::getenv("VO_BENCH_COLD_DISPLAY");
    const bool cold = coldEnv && std::atoi(coldEnv) > 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        state.SkipWithError("no display");
        return;
    }
    const Atom visuals = XInternAtom(display, "GDK_VISUALS", False);
    MapWatch maps;
    if (!maps.Start())
    {
        state.SkipWithError("no display for the map watch");
        return;
    }
    // This build's sample, and another build's where it is named.
    std::vector<std::pair<std::string, std::string>> samples = {{"sample", VO_SAMPLE_PATH}};
    if (const char* other = std::getenv("VO_BENCH_OTHER_SAMPLE"); other && *other)
        samples.push_back({"other sample", other});
    if (!cold)
    {
        Child warm = Spawn("frame", {g_self, "--minimal-frame"}, false);
        WaitForPaint(warm);
        End(warm);
    }
    for (auto _ : state)
    {
        for (int round = 0; round < rounds; ++round)
        {
            // The frame, then each sample, in an order that turns each round.
            const int starts = 1 + int(samples.size());
            for (int which = 0; which < starts; ++which)
            {
                const int turn = (which + round) % starts;
                const bool sample = turn > 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                if (cold)
                {
                    XDeleteProperty(display, DefaultRootWindow(display), visuals);
                    XSync(display, False);
                }
                timeline.Update();
                const Clock::time_point t0 = Clock::now();
                if (sample)
                {
                    const auto& [name, path] = samples[size_t(turn - 1)];
                    Child c = Spawn(name, {path}, true);
                    const size_t heard = WaitForSoundAfter(recorder, timeline.SampleAt(t0), 5000);
                    timeline.Update();
                    if (heard)
                        g_values[name + ": exec to first sound (ms)"].push_back(
                            Ms(timeline.TimeOf(heard) - t0));
                    Clock::time_point mapped;
                    if (maps.FirstMapAfter(t0, mapped))
                        g_values[name + ": exec to window mapped (ms)"].push_back(Ms(mapped - t0));
                    std::this_thread::sleep_for(std::chrono::seconds(2));
                    g_values[name + ": peak memory (MB)"].push_back(PeakKb(c.pid) / 1024.0);
                    End(c);
                }
                else
                {
                    Child c = Spawn("frame", {g_self, "--minimal-frame"}, false);
                    const long long painted = WaitForPaint(c);
                    if (painted)
                        g_values["frame: exec to first paint (ms)"].push_back(
                            (painted -
                             std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch())
                                 .count()) /
                            1e6);
                    Clock::time_point mapped;
                    if (maps.FirstMapAfter(t0, mapped))
                        g_values["frame: exec to window mapped (ms)"].push_back(Ms(mapped - t0));
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                    g_values["frame: peak memory (MB)"].push_back(PeakKb(c.pid) / 1024.0);
                    End(c);
                }
            }
        }
    }
    XCloseDisplay(display);
}

// Writes the time of its first paint to $HOME/painted.
class MinimalFrameApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "minimal frame", wxDefaultPosition, wxSize(640, 480));
        frame->Bind(wxEVT_PAINT,
                    [](wxPaintEvent& event)
                    {
                        event.Skip();
                        static bool done = false;
                        if (done)
                            return;
                        done = true;
                        const long long now = NowNs();
                        const std::string path = std::string(std::getenv("HOME")) + "/painted.tmp";
                        std::ofstream(path) << now << "\n";
                        std::rename(path.c_str(), (std::string(std::getenv("HOME")) + "/painted").c_str());
                    });
        frame->Show();
        return true;
    }
};

} // namespace

BENCHMARK(BM_Start)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    g_self = argv[0];
    if (argc > 1 && std::string(argv[1]) == "--minimal-frame")
    {
        wxApp::SetInstance(new MinimalFrameApp);
        return wxEntry(argc, argv);
    }
    PrivateSoundServer sound;
    if (!sound.Start())
        return 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nStart-up, medians over all rounds:\n");
    for (auto& [name, v] : g_values)
    {
        std::sort(v.begin(), v.end());
        std::printf("  %-40s median %.1f  min %.1f  max %.1f  (n=%zu)\n", name.c_str(), v[v.size() / 2],
                    v.front(), v.back(), v.size());
    }
    return 0;
}

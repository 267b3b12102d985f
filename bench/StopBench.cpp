// SPDX-License-Identifier: GPL-3.0-or-later
// Figures the tests only bound loosely: how long Stop takes with an engine
// program running (the fake engine, sleeping) and with nothing running, and
// how far apart the container's idle rounds come with no input at all (its
// wake-up timer). Needs the toolkit: run under xvfb-run.
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "tts/wxTTSEspeakHandler.h"

#include "BenchToolkit.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// Times stopping an engine and the spacing of idle rounds inside a toolkit that main starts by
// hand. main creates a temporary folder, makes it the home and then keeps an event loop active
// without running it. PumpUntil yields to that loop so the benchmarks can wait for events. The
// stop benchmark polls a log in that folder to see that the engine got going, while the idle
// benchmark runs loops of its own, which the counting controller ends.
class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

std::string g_dir;

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The condition is tested before the clock, so one that already holds returns true without
// yielding. With no active loop this only sleeps and polls.
template <typename Cond> bool PumpUntil(Cond cond, int timeoutMs = 5000)
{
    const double end = NowMs() + timeoutMs;
    while (!cond())
    {
        if (NowMs() > end)
            return false;
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        wxMilliSleep(1);
    }
    return true;
}

// A log that does not exist yet counts as 0, because the first read fails.
size_t LogRecords(const std::string& log)
{
    std::ifstream in(log);
    std::string word;
    size_t n = 0;
    while (in >> word)
        n += word == "END";
    return n;
}

void BM_StopRunningEngine(benchmark::State& state)
{
    const std::string log = g_dir + "/stop.log";
    setenv("VO_FAKE_ENGINE_LOG", log.c_str(), 1);
    setenv("VO_FAKE_ENGINE_SLEEP_MS", "30000", 1);
    wxTTSEspeakHandler handler;
    handler.SetProgramLocation(VO_FAKE_ENGINE_PATH);
    // Records left by an earlier call are counted first: with 50 in the log, the first wait ends
    // at 51.
    size_t runs = LogRecords(log);
    for (auto _ : state)
    {
        handler.Speak("Stop me.", wxTTS_SPEAK_ASYNC);
        // This wait falls outside the measured time, which starts at t0.
        PumpUntil([&] { return LogRecords(log) > runs; });
        ++runs;
        const double t0 = NowMs();
        handler.Stop();
        state.SetIterationTime((NowMs() - t0) / 1000.0);
    }
    unsetenv("VO_FAKE_ENGINE_SLEEP_MS");
    unsetenv("VO_FAKE_ENGINE_LOG");
}

void BM_StopWithNothingRunning(benchmark::State& state)
{
    wxTTSEspeakHandler handler;
    for (auto _ : state)
        benchmark::DoNotOptimize(handler.Stop());
}

class CountingController : public VoStandardMenuController
{
public:
    bool OnIdle() override
    {
        ++m_rounds;
        // Rounds outside a measured loop are only counted, since m_loop is null then.
        if (m_loop && m_rounds >= m_exitAt)
            m_loop->Exit();
        return VoStandardMenuController::OnIdle();
    }
    int m_rounds = 0;
    int m_exitAt = 0;
    wxEventLoopBase* m_loop = nullptr;
};

// Time from one idle round to the next with no input, over ten rounds: the
// wake-up timer's interval as the event loop delivers it.
void BM_IdleRoundsWithoutInput(benchmark::State& state)
{
    VoViewManager manager;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "idle", wxDefaultPosition, wxSize(600, 400));
    VoContainerCtrl* container = new VoContainerCtrl(frame, wxID_ANY);
    CountingController* controller = new CountingController;
    controller->SetMenuListCtrl(container->GetMenuListCtrl());
    controller->SetViewManager(&manager);
    manager.SetMenuController(controller);
    manager.SetContainerCtrl(container);
    container->SetMenuController(controller);
    VoMenu* home = new VoMenu("Home", "");
    home->AddItem(new VoMenuItem("Only", "", ""));
    manager.ShowInitialMenu(home);
    frame->Show();
    // The condition never holds, so this simply handles events for 200 ms before measuring.
    PumpUntil([] { return false; }, 200);

    const int rounds = 10;
    for (auto _ : state)
    {
        wxGUIEventLoop loop;
        controller->m_loop = &loop;
        // The first round only starts the clock.
        controller->m_exitAt = controller->m_rounds + 1;
        loop.Run();
        // The clock starts right after an idle round, so the next ten rounds span ten intervals.
        // If m_rounds is 8 here, the loop exits at 18.
        const double t0 = NowMs();
        controller->m_exitAt = controller->m_rounds + rounds;
        loop.Run();
        // The loop dies with this iteration, and a later idle round must not call Exit on it.
        controller->m_loop = nullptr;
        state.SetIterationTime((NowMs() - t0) / 1000.0 / rounds);
    }
    container->SetMenuController(nullptr);
    manager.Clear();
    frame->Destroy();
    // Destroy defers deleting a top-level window, so events are handled until it is gone, for at
    // most 2 s.
    PumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
}

} // namespace

BENCHMARK(BM_StopRunningEngine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StopWithNothingRunning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleRoundsWithoutInput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    // mkdtemp writes the final name into this array, so it must be writable.
    char tmpl[] = "/tmp/vorna-stopbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    g_dir = tmpl;
    setenv("HOME", g_dir.c_str(), 1);
    if (!vo::bench::StartToolkit(new BenchApp, argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    wxGUIEventLoop* loop = new wxGUIEventLoop;
    // Without an active loop PumpUntil would handle no events.
    wxEventLoopBase::SetActive(loop);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxEntryCleanup();
    return 0;
}

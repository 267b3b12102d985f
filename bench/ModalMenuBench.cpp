// SPDX-License-Identifier: GPL-3.0-or-later
// Modal menus measured through the toolkit's event loop, with the fake
// engine standing in for espeak (it records when it starts):
// - a real key press (Down or Up) to the engine start, in a plain menu and
//   inside a running modal choice menu, in one run, so the nested loop's own
//   cost shows as the difference;
// - opening a modal choice menu of n values to the start of its first
//   utterance (the menu's announcement), for n from 1,000 to 100,000;
// - Enter on a folder of n files in the file browser to the start of the
//   folder menu's first words, for n from 10 to 100,000;
// - in the same kind of folder, once open: the longest the event loop was
//   held from the Enter until the entries are listed, the live heap the open
//   folder holds per entry, and Down, End, a typed letter and Home each timed
//   from the key's arrival in the program to the engine start and to the words (the moment the speech front
//   end puts the event into words: the program's own part, without the engine's start-up).
// Needs a display: run under xvfb-run -a.
#include "BenchFakeEngine.h"
#include "BenchFolder.h"
#include "BenchToolkit.h"
#include "items/VoModalFolderMenu.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuItem.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoModalMenu.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEventHandler.h"
#include "tts/wxTTSHandler.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>

namespace
{

using vo::bench::LiveHeapBytes;
using vo::bench::NowNs;

std::string g_dir;
std::string g_log;
wxFrame* g_frame = nullptr;
VoViewManager* g_viewManager = nullptr;
VoMenuController* g_controller = nullptr;
std::map<std::string, double> g_medians;

// Runs recorded by the fake engine and the start time of the last.
size_t FakeRuns(long long* lastStart)
{
    static vo::bench::FakeEngineLog s_log(g_log);
    return s_log.Runs(lastStart);
}

// Dispatches the events of whichever loop is running (the modal menu's
// inside it) until cond() holds or the time-out passes.
// The longest round of PumpUntil since it was last reset: how long the loop
// was held by one event (a frozen window).
long long g_longestRoundNs = 0;

template <typename Cond> bool PumpUntil(Cond cond, int timeoutMs)
{
    const long long end = NowNs() + timeoutMs * 1000000LL;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    long long last = NowNs();
    while (!cond())
    {
        const long long now = NowNs();
        g_longestRoundNs = std::max(g_longestRoundNs, now - last);
        last = now;
        if (now > end)
            return false;
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (!loop->Pending())
            loop->DispatchTimeout(1);
    }
    return true;
}

void Settle(int ms)
{
    const long long end = NowNs() + ms * 1000000LL;
    PumpUntil([end] { return NowNs() > end; }, ms + 1000);
}

wxArrayString Numbered(const char* prefix, int n)
{
    wxArrayString out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.Add(wxString::Format("%s %d", prefix, i + 1));
    return out;
}

// Key presses alternating Down and Up in the menu shown, each timed from
// the press to the engine start.
void MeasureMoves(benchmark::State& state, const std::string& name)
{
    wxUIActionSimulator sim;
    bool down = true;
    std::vector<double> ms;
    for (auto _ : state)
    {
        long long lastStart = 0;
        const size_t before = FakeRuns(&lastStart);
        const long long t0 = NowNs();
        sim.Char(down ? WXK_DOWN : WXK_UP);
        down = !down;
        if (!PumpUntil([&] { return FakeRuns(&lastStart) > before; }, 3000))
        {
            state.SkipWithError("the key press was not spoken");
            return;
        }
        ms.push_back((lastStart - t0) / 1e6);
        state.SetIterationTime(ms.back() / 1000.0);
        // Let that utterance end before the next press.
        Settle(20);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        g_medians[name] = ms[ms.size() / 2];
}

void BM_MoveInPlainMenu(benchmark::State& state)
{
    MeasureMoves(state, "plain");
}

void BM_MoveInModalMenu(benchmark::State& state)
{
    const int n = 20;
    VoModalChoiceMenu modal(g_controller, nullptr, wxS("Choice"), wxS("Benchmark."), Numbered("Value", n),
                            Numbered("ID", n), Numbered("Description", n), wxS("ID 10"));
    wxTheApp->CallAfter(
        [&]
        {
            // The menu's own announcement first.
            Settle(200);
            MeasureMoves(state, "modal");
            modal.EndModal(wxS("CANCEL"));
        });
    modal.ShowModal();
}

// At the default verbosity the announcement lists every value: one long
// utterance, which the engine gets through its input file.
void BM_OpenChoiceMenu(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const wxArrayString labels = Numbered("Value", n), ids = Numbered("ID", n),
                        descriptions = Numbered("Description", n);
    for (auto _ : state)
    {
        long long lastStart = 0;
        const size_t before = FakeRuns(&lastStart);
        VoModalChoiceMenu modal(g_controller, nullptr, wxS("Choice"), wxS("Benchmark."), labels, ids,
                                descriptions, wxS("ID 1"));
        const long long t0 = NowNs();
        bool spoken = false;
        wxTheApp->CallAfter(
            [&]
            {
                spoken = PumpUntil([&] { return FakeRuns(&lastStart) > before; }, 30000);
                modal.EndModal(wxS("CANCEL"));
            });
        modal.ShowModal();
        if (!spoken)
        {
            state.SkipWithError("the menu was not announced");
            return;
        }
        state.SetIterationTime((lastStart - t0) / 1e9);
        state.PauseTiming();
        Settle(50);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

std::string MakeFolder(int n)
{
    return vo::bench::MakeFolder(g_dir, n);
}

// A first row "Files" in the browser's places that browses folder, selected.
void AddFilesRow(VoModalFileMenu& modal, const std::string& folder)
{
    VoMenu* places = modal.GetMenu();
    places->InsertItem(
        new VoMenuItem(wxS("Files"), wxS("Browse ") + folder, wxS("Files"),
                       new VoFolderMenuActivator(&modal, VoFOLDER_ACTION_BROWSE, folder, wxS("files"))),
        0);
    places->SetSelection(0);
}

// A real Enter on a row that browses the folder, inside a running file
// browser, timed to the engine start of the folder menu's announcement.
// Each round opens a new browser: a folder's menu is kept once built.
void BM_EnterFolder(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string folder = MakeFolder(n);
    wxUIActionSimulator sim;
    std::vector<double> ms;
    for (auto _ : state)
    {
        VoModalFileMenu modal(g_controller, nullptr, wxS("File Selection"), wxS("Benchmark."), wxEmptyString,
                              0, wxS("*"));
        AddFilesRow(modal, folder);
        VoMenu* places = modal.GetMenu();
        bool spoken = false;
        long long t0 = 0, lastStart = 0;
        wxTheApp->CallAfter(
            [&]
            {
                // The browser's own announcement first.
                PumpUntil([&]
                          { return FakeRuns(&lastStart) > 0 && g_controller->GetCurrentMenu() == places; },
                          3000);
                Settle(100);
                const size_t before = FakeRuns(&lastStart);
                t0 = NowNs();
                sim.Char(WXK_RETURN);
                spoken = PumpUntil([&] { return FakeRuns(&lastStart) > before; }, 60000);
                modal.EndModal(wxS("CANCEL"));
            });
        modal.ShowModal();
        if (!spoken)
        {
            state.SkipWithError("the folder menu was not announced");
            return;
        }
        ms.push_back((lastStart - t0) / 1e6);
        state.SetIterationTime(ms.back() / 1000.0);
        state.PauseTiming();
        Settle(50);
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        std::printf("EnterFolder/%d: median %.2f ms, min %.2f ms, max %.2f ms (%zu rounds)\n", n,
                    ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
    state.SetComplexityN(n);
}

// Notes when the speech front end puts an event into words: the program's
// own part of a key's way to the first sound, without the engine's start.
class DispatchClock : public VoSpeechEventHandler
{
public:
    bool HandleSpeechEvent(VoSpeech&, VoSpeechEvent&) override
    {
        ++count;
        last = NowNs();
        return false;
    }
    size_t count = 0;
    long long last = 0;
};
DispatchClock* g_dispatchClock = nullptr;

// When the awaited key's first event reached the program: the simulator
// itself takes a while to hand the key over, which no user waits for.
class KeyArrival : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (awaited && (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) &&
            static_cast<wxKeyEvent&>(event).GetKeyCode() == awaited)
        {
            arrived = NowNs();
            awaited = 0;
        }
        return Event_Skip;
    }
    int awaited = 0;
    long long arrived = 0;
};
KeyArrival g_keyArrival;

struct Spread
{
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    void Print(const char* what, int n, const char* unit) const
    {
        if (values.empty())
        {
            std::printf("FolderKeys/%d %s: none\n", n, what);
            return;
        }
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        std::printf("FolderKeys/%d %s: median %.2f %s, min %.2f, max %.2f (%zu rounds)\n", n, what,
                    v[v.size() / 2], unit, v.front(), v.back(), v.size());
    }
};

// In an open folder of n files: the Enter (to the utterance and to the
// engine start), the longest loop round until the entries are listed and
// 200 ms after, the live heap per entry, then key presses.
void BM_FolderKeys(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string folder = MakeFolder(n);
    wxUIActionSimulator sim;
    Spread enterUtterance, enterEngine, stall, heap;
    const struct
    {
        const char* name;
        int key;
    } keys[] = {{"Down", WXK_DOWN}, {"End", WXK_END}, {"letter f", 'f'}, {"Home", WXK_HOME}};
    Spread keyEngine[4], keyUtterance[4];
    bool failed = false;
    for (auto _ : state)
    {
        VoModalFileMenu modal(g_controller, nullptr, wxS("File Selection"), wxS("Benchmark."), wxEmptyString,
                              0, wxS("*"));
        AddFilesRow(modal, folder);
        VoMenu* places = modal.GetMenu();
        wxTheApp->CallAfter(
            [&]
            {
                long long lastStart = 0;
                PumpUntil([&]
                          { return FakeRuns(&lastStart) > 0 && g_controller->GetCurrentMenu() == places; },
                          3000);
                Settle(100);
                const double heapBefore = LiveHeapBytes();
                size_t runs = FakeRuns(&lastStart);
                size_t dispatched = g_dispatchClock->count;
                long long t0 = NowNs(), handed = 0;
                g_longestRoundNs = 0;
                g_keyArrival.awaited = WXK_RETURN;
                sim.Char(WXK_RETURN);
                auto spoken = [&]
                {
                    if (!handed && g_dispatchClock->count > dispatched)
                        handed = g_dispatchClock->last;
                    return FakeRuns(&lastStart) > runs;
                };
                if (!PumpUntil(spoken, 60000))
                {
                    failed = true;
                    modal.EndModal(wxS("CANCEL"));
                    return;
                }
                t0 = g_keyArrival.arrived;
                enterUtterance.Add((handed - t0) / 1e6);
                enterEngine.Add((lastStart - t0) / 1e6);
                VoMenu* opened = g_controller->GetCurrentMenu();
                PumpUntil([&] { return opened && !opened->HasPendingItems(); }, 60000);
                Settle(200);
                stall.Add(g_longestRoundNs / 1e6);
                heap.Add((LiveHeapBytes() - heapBefore) / n);
                for (int k = 0; k < 4; ++k)
                {
                    runs = FakeRuns(&lastStart);
                    dispatched = g_dispatchClock->count;
                    handed = 0;
                    g_keyArrival.awaited = keys[k].key == 'f' ? 'F' : keys[k].key;
                    sim.Char(keys[k].key);
                    if (PumpUntil(spoken, 3000))
                    {
                        t0 = g_keyArrival.arrived;
                        keyEngine[k].Add((lastStart - t0) / 1e6);
                        keyUtterance[k].Add((handed - t0) / 1e6);
                    }
                    Settle(30);
                }
                modal.EndModal(wxS("CANCEL"));
            });
        modal.ShowModal();
        if (failed)
        {
            state.SkipWithError("the folder menu was not announced");
            return;
        }
        state.PauseTiming();
        Settle(50);
        state.ResumeTiming();
    }
    enterUtterance.Print("Enter to words", n, "ms");
    enterEngine.Print("Enter to engine start", n, "ms");
    stall.Print("longest loop round", n, "ms");
    heap.Print("live heap per entry", n, "bytes");
    for (int k = 0; k < 4; ++k)
    {
        keyUtterance[k].Print((std::string(keys[k].name) + " to words").c_str(), n, "ms");
        keyEngine[k].Print((std::string(keys[k].name) + " to engine start").c_str(), n, "ms");
    }
}

} // namespace

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/vorna-modalbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    g_dir = tmpl;
    g_log = g_dir + "/fake-engine.log";
    std::ofstream(g_dir + "/.asoundrc") << "pcm.!default { type null }\n";
    setenv("HOME", g_dir.c_str(), 1);
    setenv("VO_FAKE_ENGINE_LOG", g_log.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);

    class BenchApp : public wxApp
    {
    public:
        bool OnInit() override { return true; }
    };
    if (!vo::bench::StartToolkit(new BenchApp, argc, argv))
        return 2;
    wxGUIEventLoop* outer = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(outer);

    {
        VoViewManager viewManager;
        g_viewManager = &viewManager;
        VoSpeech& speech = viewManager.GetSpeech();
        for (int channel : {0, 1})
        {
            wxTextToSpeech& tts = speech.GetTextToSpeech(channel, false);
            if (wxTTSHandler* espeak = tts.FindHandler("eSpeak"))
                espeak->SetProgramLocation(VO_FAKE_ENGINE_PATH);
            tts.SetEngine("eSpeak");
        }
        speech.GetPolicy().EnableSpeech(true);
        wxEvtHandler::AddFilter(&g_keyArrival);
        g_dispatchClock = new DispatchClock;
        speech.PushSpeechEventHandler(g_dispatchClock);
        speech.GetPolicy().SetVerbosity(3);

        g_frame = new wxFrame(nullptr, wxID_ANY, "Modal menu bench", wxDefaultPosition, wxSize(600, 400));
        VoContainerCtrl* container = new VoContainerCtrl(g_frame, wxID_ANY);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(container, 1, wxEXPAND);
        g_frame->SetSizer(sizer);
        viewManager.SetContainerCtrl(container);
        viewManager.SetMenuListCtrl(container->GetMenuListCtrl());
        viewManager.SetTitleCtrl(container->GetTitleCtrl());
        viewManager.SetDescriptionCtrl(container->GetDescriptionCtrl());
        VoStandardMenuController* controller = new VoStandardMenuController;
        controller->SetMenuListCtrl(container->GetMenuListCtrl());
        controller->SetTitleCtrl(container->GetTitleCtrl());
        container->GetMenuListCtrl()->SetMenuController(controller);
        container->SetMenuController(controller);
        viewManager.SetMenuController(controller);
        g_controller = controller;

        VoMenu* home = new VoMenu("Home");
        for (int i = 0; i < 20; ++i)
            home->AddItem(new VoMenuItem(wxString::Format("Item %d", i + 1), "", ""));
        home->SetSelection(10);
        g_frame->Show();
        g_frame->Raise();
        PumpUntil([] { return g_frame->IsActive(); }, 3000);
        viewManager.ShowInitialMenu(home);
        long long ignored = 0;
        PumpUntil([&] { return FakeRuns(&ignored) > 0; }, 3000);
        Settle(300);

        benchmark::RegisterBenchmark("MoveInPlainMenu", BM_MoveInPlainMenu)
            ->Iterations(200)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("MoveInModalMenu", BM_MoveInModalMenu)
            ->Iterations(200)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("OpenChoiceMenu", BM_OpenChoiceMenu)
            ->RangeMultiplier(10)
            ->Range(1000, 100000)
            ->Iterations(5)
            ->UseManualTime()
            ->Complexity(benchmark::oN)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("EnterFolder", BM_EnterFolder)
            ->Arg(10)
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Iterations(7)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("FolderKeys", BM_FolderKeys)
            ->Arg(10)
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Iterations(7)
            ->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        if (g_medians.count("plain") && g_medians.count("modal"))
            std::printf("\nKey press -> engine start, medians: plain %.3f ms, modal %.3f ms, ratio %.3f\n",
                        g_medians["plain"], g_medians["modal"], g_medians["modal"] / g_medians["plain"]);

        wxEvtHandler::RemoveFilter(&g_keyArrival);
        g_frame->Destroy();
        Settle(100);
        viewManager.Clear();
    }
    wxEventLoopBase::SetActive(nullptr);
    delete outer;
    wxEntryCleanup();
    wxFileName::Rmdir(g_dir, wxPATH_RMDIR_RECURSIVE);
    return 0;
}

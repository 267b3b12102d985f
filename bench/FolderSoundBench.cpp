// SPDX-License-Identifier: GPL-3.0-or-later
// The folder browser as the user hears it, inside the sample program with
// the built-in engine, on a private PulseAudio null sink:
// - "enter": Enter on a row that browses a folder of n files (10 to
//   100,000), from the key event's arrival to the first sound of the folder
//   menu's words;
// - "listed": from the same arrival until every entry is in the menu (the
//   moment the folder is read and labelled, heard or not);
// - "heap": the live heap the open folder holds per entry, once listed;
// - "down" and "end": Down and End in the open folder, in silence, to the
//   first sound of the entry spoken.
// Each key waits for 100 ms of silence after the program's speech was
// stopped; where sound goes on, the key is left out and counted.
// The sizes take turns within each round, so all see the same load. Every
// figure is printed as it is taken ("sample ..." lines) for runs taken in
// turns with another build, and as median, min and max at the end. Starts
// the private sound server itself unless PULSE_SERVER is set. Needs a
// display: run under xvfb-run -a. VO_BENCH_ROUNDS overrides the 5 rounds,
// VO_BENCH_SIZES the sizes (comma separated).
#include "BenchFolder.h"
#include "BenchSample.h"
#include "BenchSound.h"
#include "BenchToolkit.h"
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "items/VoModalFolderMenu.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuItem.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTextToSpeech.h"

#include <benchmark/benchmark.h>

#include <wx/evtloop.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace vo::bench;
using vo::test::SinkRecorder;

namespace
{

std::string g_home;
KeyArrival* g_keys = nullptr;

int Rounds()
{
    const char* env = std::getenv("VO_BENCH_ROUNDS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 5;
}

std::vector<int> Sizes()
{
    const char* env = std::getenv("VO_BENCH_SIZES");
    std::vector<int> sizes;
    std::stringstream in(env ? env : "10,1000,10000,100000");
    for (std::string word; std::getline(in, word, ',');)
        if (std::atoi(word.c_str()) > 0)
            sizes.push_back(std::atoi(word.c_str()));
    return sizes;
}

// Whether the menu still has entries to list; a menu that lists them all
// at once has none.
template <typename M> auto StillListing(const M* menu, int) -> decltype(menu->HasPendingItems())
{
    return menu->HasPendingItems();
}
template <typename M> bool StillListing(const M*, long)
{
    return false;
}

void PumpUntil(const std::function<bool()>& cond, int timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond() && Clock::now() < end)
        Pump(1);
}

struct Figures
{
    std::map<int, std::vector<double>> byN;

    void Add(const char* what, int n, double value)
    {
        byN[n].push_back(value);
        std::printf("sample %s %d %.3f\n", what, n, value);
    }
    void Print(benchmark::State& state, const char* what, const char* unit) const
    {
        for (const auto& [n, values] : byN)
        {
            std::vector<double> v = values;
            std::sort(v.begin(), v.end());
            state.counters[std::string(what) + "_" + std::to_string(n)] = Median(v);
            std::printf("%-7s n=%-6d median %9.2f %s, min %9.2f, max %9.2f (%zu rounds)\n", what, n,
                        Median(v), unit, v.front(), v.back(), v.size());
        }
    }
};

void BM_FolderToSound(benchmark::State& state)
{
    SinkRecorder recorder;
    if (!StartRecording(recorder, state))
        return;
    Timeline timeline(recorder);
    VoViewManager& viewManager = wxGetApp().GetViewManager();
    VoMenuController* controller = viewManager.GetMenuController();
    for (int channel : {0, 1})
        if (!viewManager.GetSpeech()
                 .GetTextToSpeech(channel, false)
                 .SetEngine(wxTTSEspeakLibHandler::EngineName))
        {
            state.SkipWithError("the built-in engine does not start");
            return;
        }

    std::vector<int> sizes = Sizes();
    std::map<int, std::string> folders;
    for (int n : sizes)
        folders[n] = MakeFolder(g_home, n);
    Figures enter, listed, heap, down, end;
    int lost = 0, unheard = 0, noisy = 0;
    for (auto _ : state)
    {
        for (int round = 0, rounds = Rounds(); round < rounds; ++round)
        {
            std::rotate(sizes.begin(), sizes.begin() + 1, sizes.end());
            for (int n : sizes)
            {
                // A new browser each time: a folder's menu is kept once made.
                VoModalFileMenu modal(controller, nullptr, wxS("File Selection"), wxS("Benchmark."),
                                      wxEmptyString, 0, wxS("*"));
                VoMenu* places = modal.GetMenu();
                places->InsertItem(new VoMenuItem(wxS("Files"), wxS("Browse ") + folders[n], wxS("Files"),
                                                  new VoFolderMenuActivator(&modal, VoFOLDER_ACTION_BROWSE,
                                                                            folders[n], wxS("files"))),
                                   0);
                places->SetSelection(0);
                wxTheApp->CallAfter(
                    [&]
                    {
                        PumpUntil([&] { return controller->GetCurrentMenu() == places; }, 3000);
                        Pump(200);
                        viewManager.StopSpeaking();
                        Pump(250);
                        if (!WaitForQuiet(recorder, timeline, 100, 3000))
                        {
                            ++noisy;
                            modal.EndModal(wxS("CANCEL"));
                            return;
                        }
                        const double heapBefore = LiveHeapBytes();
                        Clock::time_point arrived;
                        const double heard = KeyToFirstSound(*g_keys, recorder, timeline, WXK_RETURN, 60000,
                                                             &lost, &unheard, &arrived);
                        VoMenu* opened = controller->GetCurrentMenu();
                        if (heard < 0 || opened == places)
                        {
                            modal.EndModal(wxS("CANCEL"));
                            return;
                        }
                        enter.Add("enter", n, heard);
                        PumpUntil([&] { return !StillListing(opened, 0); }, 60000);
                        listed.Add("listed", n, Ms(Clock::now() - arrived));
                        Pump(200);
                        heap.Add("heap", n, (LiveHeapBytes() - heapBefore) / n);
                        for (auto [figures, key] : {std::pair{&down, WXK_DOWN}, std::pair{&end, WXK_END}})
                        {
                            viewManager.StopSpeaking();
                            Pump(250);
                            if (!WaitForQuiet(recorder, timeline, 100, 3000))
                            {
                                ++noisy;
                                continue;
                            }
                            const double ms =
                                KeyToFirstSound(*g_keys, recorder, timeline, key, 2000, &lost, &unheard);
                            if (ms >= 0)
                                figures->Add(key == WXK_DOWN ? "down" : "end", n, ms);
                        }
                        modal.EndModal(wxS("CANCEL"));
                    });
                modal.ShowModal();
                viewManager.StopSpeaking();
                Pump(200);
            }
        }
    }
    if (lost || unheard || noisy)
        std::printf("%d key presses did not arrive, %d were not heard in time, %d times sound still "
                    "played 3 s after the stop\n",
                    lost, unheard, noisy);
    enter.Print(state, "enter", "ms");
    listed.Print(state, "listed", "ms");
    heap.Print(state, "heap", "bytes/entry");
    down.Print(state, "down", "ms");
    end.Print(state, "end", "ms");
}

} // namespace

int main(int argc, char** argv)
{
    PrivateSoundServer server;
    if (!server.Start())
        return 2;
    char tmpl[] = "/tmp/vorna-foldersoundbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    g_home = tmpl;
    setenv("HOME", g_home.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);

    // First, so that the benchmark's options are not taken for the
    // program's.
    benchmark::Initialize(&argc, argv);
    VoSampleApp* app = new VoSampleApp;
    wxGUIEventLoop* outer = nullptr;
    SampleMainFrame* frame = StartSample(app, argc, argv, wxT("espeak-ng"), outer);
    if (!frame)
        return 2;
    const Clock::time_point shown = Clock::now();
    while (!frame->IsActive() && Clock::now() - shown < std::chrono::seconds(3))
        Pump(5);
    frame->GetContainerCtrl()->GetMenuListCtrl()->SetFocus();
    {
        KeyArrival keys;
        g_keys = &keys;
        Pump(1000); // the start-up speech

        benchmark::RegisterBenchmark("FolderToSound", BM_FolderToSound)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    frame->Close(true);
    Pump(300);
    app->OnExit();
    wxEventLoopBase::SetActive(nullptr);
    delete outer;
    wxEntryCleanup();
    wxFileName::Rmdir(wxString::FromUTF8(g_home), wxPATH_RMDIR_RECURSIVE);
    return 0;
}

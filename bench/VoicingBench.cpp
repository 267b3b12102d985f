// SPDX-License-Identifier: GPL-3.0-or-later
// Self-voicing measured through the toolkit's event loop: from a Tab between
// two controls of a voiced dialog of 200 controls to the speech engine
// process starting, against the menu's key press to engine start in the same
// run; and Adapt and Unadapt of window trees of 200 to 20,000 controls.
// Needs a display: run under xvfb-run -a.
#include "BenchFakeEngine.h"
#include "BenchSample.h"
#include "BenchToolkit.h"
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "tts/wxTTSHandler.h"
#include "voicing/VoSelfVoicing.h"

#include <benchmark/benchmark.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace
{

using vo::bench::NowNs;
using vo::bench::Percentile;
using vo::bench::RunLoopUntil;

std::unique_ptr<vo::bench::FakeEngineLog> g_engine;
SampleMainFrame* g_frame = nullptr;
long long g_keyArrivedNs = 0;
std::map<std::string, std::vector<double>> g_fromKeyEvent; // ms, key event received -> engine start
std::map<std::string, std::vector<double>> g_fromKeyPress; // ms, key press sent -> engine start

class VoicedDialog : public wxDialog
{
public:
    explicit VoicedDialog(wxWindow* parent, int controls)
        : wxDialog(parent, wxID_ANY, "Voiced", wxDefaultPosition, wxSize(900, 700))
    {
        wxGridSizer* grid = new wxGridSizer(20, 2, 2);
        for (int i = 0; i < controls; ++i)
        {
            const wxString label = wxString::Format("Control %d", i + 1);
            wxWindow* control = i % 2 ? static_cast<wxWindow*>(new wxCheckBox(this, wxID_ANY, label))
                                      : new wxButton(this, wxID_ANY, label);
            grid->Add(control);
            if (i < 2)
                m_first[i] = control;
        }
        SetSizer(grid);
        m_selfVoicing.Adapt(this, 0);
    }
    wxWindow* m_first[2] = {nullptr, nullptr};
    VoSelfVoicing m_selfVoicing;
};

// One key press, then the loop until the engine starts.
bool PressAndWait(const char* name, int keyCode, int modifiers)
{
    wxUIActionSimulator sim;
    long long lastStart = 0;
    const size_t before = g_engine->Runs(&lastStart);
    g_keyArrivedNs = 0;
    const long long t0 = NowNs();
    sim.Char(keyCode, modifiers);
    if (!RunLoopUntil([&] { return g_engine->Runs(&lastStart) > before; }, 3000))
        return false;
    g_fromKeyPress[name].push_back((lastStart - t0) / 1e6);
    if (g_keyArrivedNs)
        g_fromKeyEvent[name].push_back((lastStart - g_keyArrivedNs) / 1e6);
    RunLoopUntil([] { return false; }, 20);
    return true;
}

// The menu's figure: Down or Up in the main window's menu list.
void BM_MenuKeyToEngineStart(benchmark::State& state)
{
    g_frame->Raise();
    RunLoopUntil([] { return g_frame->IsActive(); }, 3000);
    g_frame->GetContainerCtrl()->GetMenuListCtrl()->SetFocus();
    RunLoopUntil([] { return false; }, 50);
    bool down = true;
    for (auto _ : state)
    {
        const long long t0 = NowNs();
        if (!PressAndWait("Menu key press", down ? WXK_DOWN : WXK_UP, wxMOD_NONE))
        {
            state.SkipWithError("the menu key was not spoken");
            break;
        }
        down = !down;
        state.SetIterationTime((NowNs() - t0) / 1e9);
    }
}

// Tab and Shift+Tab between the first two controls of a voiced dialog of
// 200 controls.
void BM_FocusChangeToEngineStart(benchmark::State& state)
{
    VoicedDialog* dialog = new VoicedDialog(g_frame, 200);
    dialog->Bind(wxEVT_CHAR_HOOK,
                 [](wxKeyEvent& e)
                 {
                     g_keyArrivedNs = NowNs();
                     e.Skip();
                 });
    dialog->Show();
    dialog->Raise();
    RunLoopUntil([&] { return dialog->IsActive(); }, 3000);
    dialog->m_first[0]->SetFocus();
    RunLoopUntil([] { return false; }, 100);
    bool forward = true;
    for (auto _ : state)
    {
        const long long t0 = NowNs();
        // Shift+Tab is kept apart: the simulator's modifier presses add
        // their own pauses before the key reaches the program.
        if (!PressAndWait(forward ? "Tab in a dialog of 200 controls" : "Shift+Tab in that dialog", WXK_TAB,
                          forward ? wxMOD_NONE : wxMOD_SHIFT))
        {
            state.SkipWithError("the focus change was not spoken");
            break;
        }
        forward = !forward;
        state.SetIterationTime((NowNs() - t0) / 1e9);
    }
    dialog->Destroy();
    RunLoopUntil([] { return false; }, 50);
}

// A frame holding a panel of n controls (buttons and check boxes), kept for
// the whole run.
wxFrame* Tree(int n)
{
    static std::map<int, wxFrame*> trees;
    wxFrame*& frame = trees[n];
    if (!frame)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Tree");
        wxPanel* panel = new wxPanel(frame);
        for (int i = 0; i < n; ++i)
        {
            // Groups of ten in panels of their own, as dialogs hold them.
            static wxPanel* group = nullptr;
            if (i % 10 == 0)
                group = new wxPanel(panel);
            if (i % 2)
                new wxCheckBox(group, wxID_ANY, "c");
            else
                new wxButton(group, wxID_ANY, "b");
        }
    }
    return frame;
}

void BM_Adapt(benchmark::State& state)
{
    wxFrame* frame = Tree(int(state.range(0)));
    VoVisualSettings& settings = VoViewManager::Get()->GetVisualSettings();
    for (auto _ : state)
    {
        // Each run restyles every window: the text size differs from the
        // one the last run applied.
        state.PauseTiming();
        settings.SetTextSize(settings.GetTextSize() == 12 ? 13 : 12);
        state.ResumeTiming();
        VoSelfVoicing voicing(frame);
        voicing.Adapt();
        state.PauseTiming();
        voicing.Unadapt();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_Unadapt(benchmark::State& state)
{
    wxFrame* frame = Tree(int(state.range(0)));
    for (auto _ : state)
    {
        VoSelfVoicing voicing(frame);
        state.PauseTiming();
        voicing.Adapt();
        state.ResumeTiming();
        voicing.Unadapt();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/vorna-voicingbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    const std::string dir = tmpl;
    g_engine = std::make_unique<vo::bench::FakeEngineLog>(dir + "/fake-engine.log");
    std::ofstream(dir + "/.asoundrc") << "pcm.!default { type null }\n";
    setenv("HOME", dir.c_str(), 1);
    setenv("VO_FAKE_ENGINE_LOG", (dir + "/fake-engine.log").c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);

    VoSampleApp* app = new VoSampleApp;
    wxGUIEventLoop* outer = nullptr;
    g_frame = vo::bench::StartSample(app, argc, argv, VO_FAKE_ENGINE_PATH, outer);
    if (!g_frame)
        return 2;
    RunLoopUntil([] { return g_frame->IsActive(); }, 3000);
    g_frame->Bind(wxEVT_CHAR_HOOK,
                  [](wxKeyEvent& e)
                  {
                      g_keyArrivedNs = NowNs();
                      e.Skip();
                  });
    long long ignored = 0;
    RunLoopUntil([&] { return g_engine->Runs(&ignored) > 0; }, 3000);
    RunLoopUntil([] { return false; }, 300);

    for (auto* b : {benchmark::RegisterBenchmark("MenuKeyToEngineStart", BM_MenuKeyToEngineStart),
                    benchmark::RegisterBenchmark("FocusChangeToEngineStart", BM_FocusChangeToEngineStart)})
        b->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
    for (auto* b : {benchmark::RegisterBenchmark("Adapt", BM_Adapt),
                    benchmark::RegisterBenchmark("Unadapt", BM_Unadapt)})
        b->Arg(200)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nTo engine process start (ms):\n");
    for (const auto& [name, values] : g_fromKeyEvent)
        std::printf("  %-34s key event -> engine: median %.3f  p90 %.3f (n %zu);  key press -> engine: "
                    "median %.3f\n",
                    name.c_str(), Percentile(values, 0.5), Percentile(values, 0.9), values.size(),
                    Percentile(g_fromKeyPress[name], 0.5));
    const auto& tab = g_fromKeyEvent["Tab in a dialog of 200 controls"];
    const auto& menu = g_fromKeyEvent["Menu key press"];
    if (!tab.empty() && !menu.empty())
        std::printf("  ratio of medians, focus change / menu key: %.2f (key event -> engine), %.2f (key "
                    "press -> engine)\n",
                    Percentile(tab, 0.5) / Percentile(menu, 0.5),
                    Percentile(g_fromKeyPress["Tab in a dialog of 200 controls"], 0.5) /
                        Percentile(g_fromKeyPress["Menu key press"], 0.5));

    for (wxWindow* w : wxTopLevelWindows)
        if (w != g_frame)
            w->Destroy();
    g_frame->Close(true);
    RunLoopUntil([] { return wxTopLevelWindows.empty(); }, 5000);
    app->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of walking a long menu: one Down key in the menu list (the list moves
// its selection, the controller shows the description, updates the labels
// of the current menu and queues the selection's speech event) and one idle
// round of the controller (label updates of every item of the current menu,
// flushing the queue, pending deletions), for menus of 1,000 to 100,000
// items. Speech is off, so the figures are the framework's own share.
#include "BenchToolkit.h"
#include "menu/VoActivator.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuItem.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoValidator.h"
#include "menu/VoViewManager.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <map>
#include <memory>

namespace
{

// The value every row shows, as an item kind would bind it.
wxString g_value = wxS("first");

class ValueActivator : public VoAutoUpdateActivator
{
public:
    explicit ValueActivator(const wxString& labelTemplate)
        : VoAutoUpdateActivator(labelTemplate, wxS("%VALUE%"))
    {
    }
    VoActivator* Clone() const override { return new ValueActivator(GetLabelTemplate()); }
    VoMenu* Activate(VoMenuController*, VoMenuItem*) override { return nullptr; }
    wxString CreateLabel(const wxString& labelTemplate, bool) override
    {
        wxString text = labelTemplate;
        text.Replace(wxS("%VALUE%"), g_value);
        return text;
    }
};

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// One frame with a list showing a menu of n items, and its controller.
class MenuWorld
{
public:
    explicit MenuWorld(int n)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Menu bench"), wxDefaultPosition, wxSize(400, 300));
        m_list = new VoMenuListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
        m_title = new wxTextCtrl(m_frame, wxID_ANY);
        m_description = new wxTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       wxTE_MULTILINE | wxTE_READONLY);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_title, 0, wxEXPAND);
        sizer->Add(m_list, 1, wxEXPAND);
        sizer->Add(m_description, 0, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();

        m_viewManager.SetMenuListCtrl(m_list);
        m_viewManager.SetTitleCtrl(m_title);
        m_viewManager.SetDescriptionCtrl(m_description);
        m_controller = new VoStandardMenuController;
        m_controller->SetMenuListCtrl(m_list);
        m_controller->SetTitleCtrl(m_title);
        m_list->SetMenuController(m_controller);
        m_viewManager.SetMenuController(m_controller);

        VoMenu* menu = new VoMenu(wxS("Long"));
        for (int i = 0; i < n; ++i)
        {
            VoMenuItem* item =
                new VoMenuItem(wxEmptyString, wxEmptyString, wxString::Format(wxS("ROW%d"), i));
            item->SetActivator(new ValueActivator(wxString::Format(wxS("Row %d: %%VALUE%%"), i)));
            menu->AddItem(item);
        }
        g_value = wxS("first");
        m_viewManager.ShowInitialMenu(menu);
        m_controller->OnIdle();

        // With no header, the list's only child is the window that takes
        // the keys.
        m_keyWindow = m_list->GetChildren().empty() ? m_list : m_list->GetChildren().front();
    }

    ~MenuWorld()
    {
        m_viewManager.Clear();
        delete m_frame;
    }

    long SelectedRow() const { return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

    // The key as the list's window receives it from the toolkit: the key
    // press, and the character the toolkit makes of it when the press
    // was not taken.
    void PressDown()
    {
        Send(wxEVT_KEY_DOWN);
        if (!m_moveOnKeyDown)
            Send(wxEVT_CHAR);
    }

    // Which of the two moves the list, found once.
    bool CheckKeys()
    {
        const long before = SelectedRow();
        Send(wxEVT_KEY_DOWN);
        m_moveOnKeyDown = SelectedRow() != before;
        if (m_moveOnKeyDown)
            return true;
        Send(wxEVT_CHAR);
        return SelectedRow() != before;
    }

    void Send(wxEventType type)
    {
        wxKeyEvent key(type);
        key.m_keyCode = WXK_DOWN;
        key.SetEventObject(m_keyWindow);
        m_keyWindow->GetEventHandler()->ProcessEvent(key);
    }

    void SelectFirstRow()
    {
        m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }

    VoViewManager m_viewManager;
    wxFrame* m_frame = nullptr;
    VoMenuListCtrl* m_list = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxWindow* m_keyWindow = nullptr;
    VoStandardMenuController* m_controller = nullptr;
    bool m_moveOnKeyDown = true;
};

// One world at a time: building the rows of 100,000 items takes a while.
std::unique_ptr<MenuWorld> g_world;
int g_worldSize = -1;

MenuWorld& World(int n)
{
    if (g_worldSize != n)
    {
        g_world.reset();
        g_world = std::make_unique<MenuWorld>(n);
        g_worldSize = n;
    }
    return *g_world;
}

void BM_DownPress(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    MenuWorld& world = World(n);
    world.SelectFirstRow();
    if (!world.CheckKeys())
    {
        state.SkipWithError("the Down key does not move the list");
        return;
    }
    for (auto _ : state)
    {
        if (world.SelectedRow() >= n - 1)
        {
            state.PauseTiming();
            world.SelectFirstRow();
            state.ResumeTiming();
        }
        world.PressDown();
    }
    // The selection moved, and the controller heard of every move.
    if (world.m_viewManager.GetSpeech().GetQueueLength(VoCHANNEL_MAIN) != 1)
        state.SkipWithError("expected one pending selection event");
    world.m_viewManager.GetSpeech().ClearQueue(VoCHANNEL_ALL);
    state.SetComplexityN(n);
}

// Labels unchanged: every item is updated, no row needs redrawing.
void BM_IdleRoundSameLabels(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    MenuWorld& world = World(n);
    for (auto _ : state)
        world.m_controller->OnIdle();
    state.SetComplexityN(n);
}

// The bound value changes before every round: every label and every row
// is redrawn.
void BM_IdleRoundAllLabelsChange(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    MenuWorld& world = World(n);
    int round = 0;
    for (auto _ : state)
    {
        g_value = (++round % 2) ? wxS("odd") : wxS("even");
        world.m_controller->OnIdle();
    }
    const wxString expected = wxString::Format(wxS("Row %d: %s"), n - 1, g_value);
    if (world.m_list->GetItemText(n - 1) != expected)
        state.SkipWithError("the last row was not redrawn");
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_DownPress)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleRoundSameLabels)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleRoundAllLabelsChange)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!vo::bench::StartToolkit(new BenchApp, argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    wxGUIEventLoop* loop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(loop);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    g_world.reset();
    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxEntryCleanup();
    return 0;
}

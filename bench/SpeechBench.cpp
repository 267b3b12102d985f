// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the speech front end: composing the full menu announcement, and
// queueing many replacing events before one flush.
#include "menu/VoMenu.h"
#include "menu/VoMenuItem.h"
#include "speech/SpeechFixtures.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEventHandler.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <memory>

namespace
{

std::unique_ptr<VoMenu> MakeMenu(int count)
{
    auto menu = std::make_unique<VoMenu>(wxT("Big menu"));
    for (int i = 0; i < count; ++i)
    {
        auto* item = new VoMenuItem(wxString::Format(wxT("Entry number %d."), i),
                                    wxT("What this entry does, in a sentence."), wxT("ENTRY"));
        if (i % 3 == 0)
            item->SetKind(wxT("toggle"));
        if (i % 7 == 0)
            item->Enable(false);
        menu->AddItem(item);
    }
    menu->SetSelection(count / 2);
    return menu;
}

// "REFRESHMENU" at verbosity 4: every item with its description.
VoSpeechEvent MakeRefreshEvent(VoMenu& menu)
{
    VoSpeechEvent event;
    event.m_eventName = wxT("REFRESHMENU");
    event.m_verbosity = 4;
    event.m_menu = &menu;
    event.m_menuItem = menu.GetCurrentItem();
    return event;
}

void BM_ComposeMenuAnnouncement(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::unique_ptr<VoMenu> menu = MakeMenu(count);
    const VoSpeechEvent event = MakeRefreshEvent(*menu);
    VoStandardSpeechEventHandler handler;
    size_t length = 0;
    for (auto _ : state)
    {
        wxString text;
        handler.ComposeSpeech(event, text);
        length = text.length();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["chars"] = double(length);
    state.counters["ns_per_item"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComposeMenuAnnouncement)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same into a text whose memory is already there: without the cost of
// the system handing out fresh pages for a long text, what remains is the
// composition itself.
void BM_ComposeMenuAnnouncementReusedText(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::unique_ptr<VoMenu> menu = MakeMenu(count);
    const VoSpeechEvent event = MakeRefreshEvent(*menu);
    VoStandardSpeechEventHandler handler;
    wxString text;
    for (auto _ : state)
    {
        text.clear();
        handler.ComposeSpeech(event, text);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["ns_per_item"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComposeMenuAnnouncementReusedText)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// N events with VoSPEECH_PURGE, then one flush: each purge finds one pending
// event, and the flush speaks only the last.
void BM_EmitPurgeThenFlush(benchmark::State& state)
{
    const int64_t count = state.range(0);
    vo::test::RecordedSpeech rec;
    VoSpeech& speech = rec.Speech();
    VoSpeechEvent event;
    event.m_eventName = wxT("TEXT");
    event.m_text = wxT("Selecting 3, toggle, Speech is on.");
    event.m_flags = VoSPEECH_PURGE;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < count; ++i)
            speech.EmitSpeech(event);
        speech.Flush();
    }
    const size_t utterances = rec.Spoken(0).size();
    if (utterances != size_t(state.iterations()) ||
        rec.Spoken(0).back() != "\nSelecting 3, toggle, Speech is on.")
        state.SkipWithError("expected one utterance per flush");
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["utterances_per_flush"] = double(utterances) / double(state.iterations());
    state.counters["ns_per_event"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmitPurgeThenFlush)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The speech object's engines want the toolkit running.
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::fprintf(stderr, "cannot start the toolkit (no display? run under xvfb-run)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}

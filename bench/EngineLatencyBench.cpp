// SPDX-License-Identifier: GPL-3.0-or-later
// How soon speech is heard and how soon it falls silent, per engine, on a
// private PulseAudio null sink whose monitor is recorded: from the request
// (what a key press leads to) to the first sound, from a stop to silence, and
// from an interrupting request to the new utterance's first sound. The
// engines take turns within each round, so that all see the same load. The
// floor is the same sentence, rendered beforehand, written into the same
// kind of stream; "untrimmed" is the built-in engine with its quiet onset
// played as rendered. speech-dispatcher takes part when the one beside the
// private sound server answers. Starts the private sound server (and its
// speech-dispatcher) itself unless PULSE_SERVER is set. Needs the toolkit (process ends): run under xvfb-run.
#include "support/SinkRecorder.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSEspeakSynthesizer.h"
#include "tts/wxTTSPulseOutput.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"

#include "BenchSound.h"
#include "BenchToolkit.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace vo::bench;
using vo::test::SinkRecorder;

namespace
{

const wxString kSentence = wxT("Selecting 3, toggle, Speech is on.");
const wxString kOther = wxT("Activating the item, going into its menu.");
// Rounds of the interleaved run (VO_BENCH_ROUNDS overrides, for a quick look).
int Rounds()
{
    const char* env = std::getenv("VO_BENCH_ROUNDS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 60;
}

// One way of making speech: speak, stop, and whether it is still speaking.
struct Engine
{
    std::string name;
    std::function<void(const wxString&)> speak;
    std::function<void()> stop;
};

void Pump(int ms)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
    {
        if (wxTheApp)
            wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void BM_EngineLatency(benchmark::State& state)
{
    SinkRecorder recorder;
    if (!StartRecording(recorder, state))
        return;
    Timeline timeline(recorder);

    wxTTSTransformer transformer;
    wxTextToSpeech programTts, libTts;
    programTts.SetTransformer(&transformer);
    libTts.SetTransformer(&transformer);
    auto* program = new wxTTSEspeakHandler;
    programTts.AddHandler(program);
    program->SetProgramLocation(wxT("espeak-ng"));
    programTts.SetEngine(wxT("eSpeak"));
    auto* lib = new wxTTSEspeakLibHandler;
    libTts.AddHandler(lib);
    // The same engine playing espeak-ng's quiet onset as rendered.
    wxTextToSpeech untrimmedTts;
    untrimmedTts.SetTransformer(&transformer);
    auto* untrimmed = new wxTTSEspeakLibHandler;
    untrimmed->SetProperty(wxTTSEspeakLibHandler::TrimOnsetProperty, false);
    untrimmedTts.AddHandler(untrimmed);
    if (!libTts.SetEngine(wxTTSEspeakLibHandler::EngineName) ||
        !untrimmedTts.SetEngine(wxTTSEspeakLibHandler::EngineName))
    {
        state.SkipWithError("the built-in engine does not start");
        return;
    }

    // speech-dispatcher: the one started beside the private sound server.
    wxTextToSpeech spdTts;
    spdTts.SetTransformer(&transformer);
    auto* spd = new wxTTSSpeechDispatcherHandler;
    spdTts.AddHandler(spd);
    if (!vo::test::TestSpeechDispatcher().empty())
        wxSetEnv(wxT("SPEECHD_ADDRESS"), vo::test::TestSpeechDispatcher());
    const bool haveSpd = spdTts.SetEngine(wxTTSSpeechDispatcherHandler::EngineName);

    // The floor: the library's rendering of the sentences, made beforehand.
    std::map<wxString, std::vector<short>> rendered;
    for (const wxString& text : {kSentence, kOther})
    {
        const wxString wav = wxFileName::CreateTempFileName(wxT("vorna-floor"));
        wxTTSEspeakLibHandler renderer;
        renderer.Init();
        wxFile(wav + wxT(".txt"), wxFile::write).Write(text);
        renderer.SpeakFile(wav + wxT(".txt"), wxTTS_SPEAK_SYNC, wav);
        rendered[text] = vo::test::ReadWav(wav);
        wxRemoveFile(wav);
        wxRemoveFile(wav + wxT(".txt"));
    }
    wxTTSPulseOutput floor;
    floor.Open(wxTTSEspeakSynthesizer::Get()->GetSampleRate(), wxT("Vorna bench floor"));
    unsigned floorGeneration = 0;

    std::vector<Engine> engines = {
        {"program", [&](const wxString& t) { program->Speak(t, wxTTS_SPEAK_ASYNC); },
         [&] { program->Stop(); }},
        {"builtin", [&](const wxString& t) { lib->Speak(t, wxTTS_SPEAK_ASYNC); }, [&] { lib->Stop(); }},
        {"untrimmed", [&](const wxString& t) { untrimmed->Speak(t, wxTTS_SPEAK_ASYNC); },
         [&] { untrimmed->Stop(); }},
        {"floor",
         [&](const wxString& t)
         {
             floor.Begin(++floorGeneration);
             const std::vector<short>& s = rendered[t];
             floor.Write(floorGeneration, s.data(), s.size());
             floor.End(floorGeneration);
         },
         [&] { floor.Stop(); }},
    };
    if (haveSpd)
        engines.push_back(
            {"speechd", [&](const wxString& t) { spd->Speak(t, wxTTS_SPEAK_ASYNC); }, [&] { spd->Stop(); }});
    else
        std::fprintf(stderr, "speech-dispatcher left out: %s\n", (const char*)spd->GetInitError().utf8_str());

    std::map<std::string, std::vector<double>> first, silent, stopCall, interrupt;
    for (auto _ : state)
    {
        for (int round = 0, rounds = Rounds(); round < rounds; ++round)
        {
            for (Engine& e : engines)
            {
                Pump(60); // silence before
                timeline.Update();

                const Clock::time_point asked = Clock::now();
                e.speak(kSentence);
                const size_t heard = WaitForSoundAfter(recorder, timeline.SampleAt(asked), 2000);
                timeline.Update();
                if (heard)
                    first[e.name].push_back(Ms(timeline.TimeOf(heard) - asked));

                Pump(120);
                const Clock::time_point stopped = Clock::now();
                e.stop();
                stopCall[e.name].push_back(Ms(Clock::now() - stopped));
                Pump(150);
                timeline.Update();
                const size_t tail = SoundEndAfter(recorder, timeline.SampleAt(stopped));
                silent[e.name].push_back(tail == 0 ? 0.0
                                                   : std::max(0.0, Ms(timeline.TimeOf(tail) - stopped)));

                // A new request while speaking: it cuts the old speech.
                e.speak(kOther);
                WaitForSoundAfter(recorder, timeline.SampleAt(Clock::now()), 2000);
                Pump(120);
                timeline.Update();
                const Clock::time_point cut = Clock::now();
                e.speak(kSentence);
                Pump(150);
                timeline.Update();
                const size_t next = FirstSoundAfterGap(recorder, timeline.SampleAt(cut));
                if (next)
                    interrupt[e.name].push_back(Ms(timeline.TimeOf(next) - cut));
                e.stop();
            }
        }
    }
    for (const Engine& e : engines)
    {
        state.counters[e.name + "_first_ms"] = Median(first[e.name]);
        state.counters[e.name + "_silent_ms"] = Median(silent[e.name]);
        state.counters[e.name + "_stopcall_ms"] = Median(stopCall[e.name]);
        state.counters[e.name + "_interrupt_ms"] = Median(interrupt[e.name]);
        std::fprintf(stderr,
                     "%-9s n=%zu first %.1f ms, silent after stop %.1f ms (stop call %.3f ms), new after "
                     "interruption %.1f ms (n=%zu)\n",
                     e.name.c_str(), first[e.name].size(), Median(first[e.name]), Median(silent[e.name]),
                     Median(stopCall[e.name]), Median(interrupt[e.name]), interrupt[e.name].size());
    }
    programTts.SetTransformer(nullptr);
    libTts.SetTransformer(nullptr);
    untrimmedTts.SetTransformer(nullptr);
    spdTts.SetTransformer(nullptr);
}
BENCHMARK(BM_EngineLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    PrivateSoundServer server;
    if (!server.Start())
        return 2;
    if (!vo::bench::StartToolkit(new BenchApp, argc, argv))
        return 2;
    wxEventLoopBase* loop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(loop);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxEntryCleanup();
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// From a key event reaching the sample program's main window to what is
// heard on a private PulseAudio null sink, per engine, in one interleaved
// run (the engines take turns within each round, so all see the same load):
// - "first": Down or Up in the main menu, in silence, to the first sound of
//   the item spoken;
// - "silent": the stop key (Ctrl+G) while an item is spoken, to the end of
//   its sound;
// - "cut" and "new": Down or Up while an item is spoken, to the end of the
//   old sound and to the first sound of the new item.
// The clock starts when the key event reaches the program (an event filter,
// before any window sees it), not at the key simulator, which pauses after
// each key. "untrimmed" is the built-in engine playing espeak-ng's quiet
// onset as rendered. "floor" is the physical limit of the same paths: speech
// rendered beforehand by the library, its quiet onset removed, written into
// an open stream of the kind the built-in engine plays on (with the same fade
// when it cuts itself) at the moment the key event arrives, the program's
// own speech off; "floorlead" keeps the quiet lead the built-in engine keeps
// before the first sound. "KeyToSoundAfterSilence": the first sound after 1, 10
// and 60 s of silence. Starts the private sound server (and its
// speech-dispatcher) itself unless PULSE_SERVER is set. Needs a display:
// run under xvfb-run -a. VO_BENCH_ROUNDS overrides the 60 rounds.
#include "BenchSample.h"
#include "BenchSound.h"
#include "BenchToolkit.h"
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSEspeakSynthesizer.h"
#include "tts/wxTTSHandler.h"
#include "tts/wxTTSOnsetTrimmer.h"
#include "tts/wxTTSPulseOutput.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"
#include "tts/wxTextToSpeech.h"

#include <benchmark/benchmark.h>

#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace vo::bench;
using vo::test::SinkRecorder;

namespace
{

int Rounds()
{
    const char* env = std::getenv("VO_BENCH_ROUNDS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 60;
}

SampleMainFrame* g_frame = nullptr;

// The floor: words rendered beforehand, played the moment a key arrives.
struct Floor
{
    wxTTSPulseOutput output;
    std::vector<short> samples; // onset removed, shorter than the output's queue limit
    unsigned generation = 0;
    bool active = false;

    // lead: the quiet kept before the first sound, in ms. False when nothing
    // could be rendered or no stream opened.
    bool Prepare(int lead)
    {
        wxTTSEspeakLibHandler renderer;
        if (!renderer.Init())
            return false;
        const wxString wav = wxFileName::CreateTempFileName(wxT("vorna-floor"));
        wxFile(wav + wxT(".txt"), wxFile::write).Write(wxT("Selecting Speech is on, toggle."));
        renderer.SpeakFile(wav + wxT(".txt"), wxTTS_SPEAK_SYNC, wav);
        const std::vector<short> rendered = vo::test::ReadWav(wav);
        wxRemoveFile(wav);
        wxRemoveFile(wav + wxT(".txt"));
        const int rate = wxTTSEspeakSynthesizer::Get()->GetSampleRate();
        wxTTSOnsetTrimmer trimmer(wxTTSOnsetTrimmer::DefaultThreshold, size_t(rate * lead / 1000));
        size_t count = 0;
        const short* played = trimmer.Pass(rendered.data(), rendered.size(), count);
        const size_t most = size_t(rate) * (wxTTSPulseOutput::QueueLimitMs - 20) / 1000;
        samples.assign(played, played + std::min(count, most));
        return !samples.empty() && output.Open(rate, wxT("Vorna bench floor"));
    }
    void Play()
    {
        output.Begin(++generation);
        output.Write(generation, samples.data(), samples.size());
        output.End(generation);
    }
};
// Without a lead, and with the built-in engine's.
Floor g_floors[2];

// Plays the active floor the moment a move arrives, or stops it at the stop
// key.
void PlayFloors(int key)
{
    for (Floor& floor : g_floors)
        if (floor.active)
        {
            if (key == WXK_DOWN || key == WXK_UP)
                floor.Play();
            else
                floor.output.Stop();
        }
}

KeyArrival* g_keys = nullptr;

bool Press(int key, int modifiers, Clock::time_point& arrived)
{
    return g_keys->Press(key, modifiers, arrived);
}

// An engine as the user chooses it, on both channels.
struct Setup
{
    std::string name;
    wxString engine;
    bool trimOnset;
    int floor = -1; // the floor played, or -1: the engine speaks
};

bool Select(VoSpeech& speech, const Setup& setup)
{
    // The floor plays alone: the program's speech is off meanwhile.
    for (int i = 0; i < 2; ++i)
    {
        g_floors[i].output.Stop();
        g_floors[i].active = setup.floor == i;
    }
    speech.GetPolicy().EnableSpeech(setup.floor < 0);
    bool ok = true;
    for (int channel : {0, 1})
    {
        wxTextToSpeech& tts = speech.GetTextToSpeech(channel, false);
        // Choosing another engine leaves the old one speaking.
        for (size_t i = 0; i < tts.GetHandlerCount(); ++i)
            tts.GetHandler(i)->Stop();
        if (wxTTSHandler* builtIn = tts.FindHandler(wxTTSEspeakLibHandler::EngineName))
            builtIn->SetProperty(wxTTSEspeakLibHandler::TrimOnsetProperty, setup.trimOnset);
        if (wxTTSHandler* spd = tts.FindHandler(wxTTSSpeechDispatcherHandler::EngineName))
            spd->SetProperty(wxT("Output module"), wxT("espeak-ng"));
        ok = tts.SetEngine(setup.engine) && ok;
    }
    return ok;
}

void BM_KeyToSound(benchmark::State& state)
{
    SinkRecorder recorder;
    if (!StartRecording(recorder, state))
        return;
    Timeline timeline(recorder);
    VoViewManager& viewManager = wxGetApp().GetViewManager();
    VoSpeech& speech = viewManager.GetSpeech();

    std::vector<Setup> setups = {{"program", wxT("eSpeak"), true},
                                 {"builtin", wxTTSEspeakLibHandler::EngineName, true},
                                 {"untrimmed", wxTTSEspeakLibHandler::EngineName, false},
                                 {"speechd", wxTTSSpeechDispatcherHandler::EngineName, true}};
    if (g_floors[0].Prepare(0) && g_floors[1].Prepare(wxTTSOnsetTrimmer::LeadMs))
    {
        setups.push_back({"floor", wxTTSEspeakLibHandler::EngineName, true, 0});
        setups.push_back({"floorlead", wxTTSEspeakLibHandler::EngineName, true, 1});
    }
    else
        std::fprintf(stderr, "floor left out: no rendering or no stream\n");
    for (auto it = setups.begin(); it != setups.end();)
    {
        if (Select(speech, *it))
            ++it;
        else
        {
            std::fprintf(stderr, "%s left out: its engine does not start\n", it->name.c_str());
            it = setups.erase(it);
        }
    }

    bool down = false; // the first move is Down, from the first item
    const auto arrow = [&] { return (down = !down) ? WXK_DOWN : WXK_UP; };
    std::map<std::string, std::vector<double>> first, silent, cut, next;
    int lost = 0, unheard = 0;
    for (auto _ : state)
    {
        for (int round = 0, rounds = Rounds(); round < rounds; ++round)
        {
            for (const Setup& s : setups)
            {
                Select(speech, s);
                viewManager.StopSpeaking();
                Pump(250);
                timeline.Update();
                Clock::time_point key;

                // From silence.
                const int lostBefore = lost;
                const double heard =
                    KeyToFirstSound(*g_keys, recorder, timeline, arrow(), 2000, &lost, &unheard);
                if (lost > lostBefore)
                    continue;
                if (heard >= 0)
                    first[s.name].push_back(heard);

                // The stop key while it speaks.
                Pump(150);
                if (Press('G', wxMOD_CONTROL, key))
                {
                    Pump(150);
                    timeline.Update();
                    const size_t tail = SoundEndAfter(recorder, timeline.SampleAt(key));
                    silent[s.name].push_back(tail == 0 ? 0.0
                                                       : std::max(0.0, Ms(timeline.TimeOf(tail) - key)));
                }
                else
                    ++lost;

                // A move while it speaks: the old item is cut, the new one
                // spoken.
                Pump(200);
                if (!Press(arrow(), wxMOD_NONE, key))
                {
                    ++lost;
                    continue;
                }
                WaitForSoundAfter(recorder, timeline.SampleAt(key), 2000);
                Pump(150);
                timeline.Update();
                if (Press(arrow(), wxMOD_NONE, key))
                {
                    Pump(200);
                    timeline.Update();
                    size_t gap = 0;
                    const size_t sound = FirstSoundAfterGap(recorder, timeline.SampleAt(key), &gap);
                    if (sound)
                    {
                        cut[s.name].push_back(std::max(0.0, Ms(timeline.TimeOf(gap) - key)));
                        next[s.name].push_back(Ms(timeline.TimeOf(sound) - key));
                    }
                }
                else
                    ++lost;
            }
        }
    }
    Select(speech, setups.front());
    viewManager.StopSpeaking();
    if (lost || unheard)
        std::fprintf(stderr, "%d key presses did not arrive, %d were not heard within 2 s\n", lost, unheard);
    for (const Setup& s : setups)
    {
        state.counters[s.name + "_first_ms"] = Median(first[s.name]);
        state.counters[s.name + "_silent_ms"] = Median(silent[s.name]);
        state.counters[s.name + "_cut_ms"] = Median(cut[s.name]);
        state.counters[s.name + "_new_ms"] = Median(next[s.name]);
        std::fprintf(stderr,
                     "%-9s key event -> first sound %.1f ms (n=%zu), -> silent after the stop key %.1f ms "
                     "(n=%zu); a move while speaking: old sound ends %.1f ms, new sound %.1f ms (n=%zu)\n",
                     s.name.c_str(), Median(first[s.name]), first[s.name].size(), Median(silent[s.name]),
                     silent[s.name].size(), Median(cut[s.name]), Median(next[s.name]), next[s.name].size());
        // The spread of the two figures the engines are held to.
        const auto range = [](std::vector<double> v)
        {
            std::sort(v.begin(), v.end());
            return v.empty() ? std::string("-")
                             : std::to_string(v.front()).substr(0, 5) + " to " +
                                   std::to_string(v.back()).substr(0, 5);
        };
        std::fprintf(stderr, "%-9s   first sound %s ms, new sound while speaking %s ms\n", s.name.c_str(),
                     range(first[s.name]).c_str(), range(next[s.name]).c_str());
    }
}

// Down or Up in the main menu after 1 s, 10 s and 60 s of silence, with the
// built-in engine, to the first sound of the item spoken: the stream it
// plays on rests while nothing plays and must not make the next words late.
// The silences take turns within each round; VO_BENCH_SILENCE_ROUNDS
// overrides the 3 rounds.
void BM_KeyToSoundAfterSilence(benchmark::State& state)
{
    SinkRecorder recorder;
    if (!StartRecording(recorder, state))
        return;
    Timeline timeline(recorder);
    VoViewManager& viewManager = wxGetApp().GetViewManager();
    if (!Select(viewManager.GetSpeech(), {"builtin", wxTTSEspeakLibHandler::EngineName, true}))
    {
        state.SkipWithError("the built-in engine does not start");
        return;
    }
    const char* env = std::getenv("VO_BENCH_SILENCE_ROUNDS");
    const int rounds = env && std::atoi(env) > 0 ? std::atoi(env) : 3;
    bool down = false;
    std::map<int, std::vector<double>> first;
    int lost = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < rounds; ++round)
        {
            std::vector<int> silences = {1, 10, 60};
            std::rotate(silences.begin(), silences.begin() + round % 3, silences.end());
            for (int silence : silences)
            {
                viewManager.StopSpeaking();
                Pump(silence * 1000);
                const double heard = KeyToFirstSound(*g_keys, recorder, timeline,
                                                     (down = !down) ? WXK_DOWN : WXK_UP, 2000, &lost, &lost);
                if (heard >= 0)
                    first[silence].push_back(heard);
                Pump(300);
            }
        }
    }
    viewManager.StopSpeaking();
    if (lost)
        std::fprintf(stderr, "%d key presses did not arrive or were not heard within 2 s\n", lost);
    for (auto& [silence, values] : first)
    {
        std::sort(values.begin(), values.end());
        state.counters["after_" + std::to_string(silence) + "s_ms"] = Median(values);
        std::fprintf(stderr,
                     "builtin   after %2d s of silence: key event -> first sound median %.2f ms, min %.2f, "
                     "max %.2f (n=%zu)\n",
                     silence, Median(values), values.front(), values.back(), values.size());
    }
}

} // namespace

int main(int argc, char** argv)
{
    PrivateSoundServer server;
    if (!server.Start())
        return 2;
    const wxString speechd = vo::test::TestSpeechDispatcher();
    if (!speechd.empty())
        setenv("SPEECHD_ADDRESS", speechd.utf8_str(), 1);
    char tmpl[] = "/tmp/vorna-keysoundbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    const std::string home = tmpl;
    setenv("HOME", home.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);

    // First, so that the benchmark's options are not taken for the
    // program's.
    benchmark::Initialize(&argc, argv);
    VoSampleApp* app = new VoSampleApp;
    wxGUIEventLoop* outer = nullptr;
    g_frame = vo::bench::StartSample(app, argc, argv, wxT("espeak-ng"), outer);
    if (!g_frame)
        return 2;
    const Clock::time_point shown = Clock::now();
    while (!g_frame->IsActive() && Clock::now() - shown < std::chrono::seconds(3))
        Pump(5);
    g_frame->GetContainerCtrl()->GetMenuListCtrl()->SetFocus();
    KeyArrival keys;
    keys.onArrival = PlayFloors;
    g_keys = &keys;
    Pump(1000); // the start-up speech

    benchmark::RegisterBenchmark("KeyToSound", BM_KeyToSound)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KeyToSoundAfterSilence", BM_KeyToSoundAfterSilence)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    g_frame->Close(true);
    Pump(300);
    app->OnExit();
    wxEventLoopBase::SetActive(nullptr);
    delete outer;
    wxEntryCleanup();
    wxFileName::Rmdir(wxString::FromUTF8(home), wxPATH_RMDIR_RECURSIVE);
    return 0;
}

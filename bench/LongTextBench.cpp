// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in engine speaking a very long text (1 MB, as a long menu label
// or a pasted document would be) on a private PulseAudio null sink: the
// program's resident memory while it plays (it must stay flat: synthesis
// runs hundreds of times faster than playback and waits for it), and how
// soon Stop silences it, set against a text of 2,400 characters. Starts the
// private sound server itself unless PULSE_SERVER is set. Needs the toolkit:
// run under xvfb-run -a. VO_BENCH_SECONDS overrides the 60 s of playback,
// VO_BENCH_ROUNDS the 8 stops per text.
#include "support/SinkRecorder.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTextToSpeech.h"

#include "BenchSound.h"
#include "BenchToolkit.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace vo::bench;
using vo::test::SinkRecorder;

namespace
{

int FromEnv(const char* name, int otherwise)
{
    const char* env = std::getenv(name);
    return env && std::atoi(env) > 0 ? std::atoi(env) : otherwise;
}

double ResidentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Pump(int ms)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
    {
        if (wxTheApp)
            wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

wxString TextOf(size_t length)
{
    const wxString sentence = wxT("This is one more sentence of a very long text, spoken without end. ");
    wxString text;
    text.reserve(length + sentence.length());
    while (text.length() < length)
        text += sentence;
    return text;
}

void BM_LongText(benchmark::State& state)
{
    wxTextToSpeech tts;
    auto* engine = new wxTTSEspeakLibHandler;
    tts.AddHandler(engine);
    if (!tts.SetEngine(wxTTSEspeakLibHandler::EngineName))
    {
        state.SkipWithError("the built-in engine does not start");
        return;
    }
    const wxString huge = TextOf(1000000), shorter = TextOf(2400);
    const int seconds = FromEnv("VO_BENCH_SECONDS", 60), rounds = FromEnv("VO_BENCH_ROUNDS", 8);

    for (auto _ : state)
    {
        // Memory while the long text plays, once a second.
        const double before = ResidentMb();
        tts.Speak(huge, wxTTS_SPEAK_ASYNC);
        std::vector<double> resident;
        for (int s = 0; s < seconds; ++s)
        {
            Pump(1000);
            resident.push_back(ResidentMb());
        }
        const bool stillSpeaking = tts.IsSpeaking();
        tts.Stop();
        const double at3 = resident.size() > 2 ? resident[2] : resident.back();
        const double last = resident.back();
        const double peak = *std::max_element(resident.begin(), resident.end());
        state.counters["rss_before_mb"] = before;
        state.counters["rss_3s_mb"] = at3;
        state.counters["rss_end_mb"] = last;
        state.counters["rss_peak_mb"] = peak;
        std::fprintf(stderr,
                     "1 MB text playing %d s%s: resident %.1f MB before, %.1f MB at 3 s, %.1f MB at the end "
                     "(peak %.1f MB, %+.2f MB/s after 3 s)\n",
                     seconds, stillSpeaking ? "" : " (it ended early)", before, at3, last, peak,
                     seconds > 3 ? (last - at3) / (seconds - 3) : 0.0);

        // Stop while each text is heard, to silence on the sink.
        SinkRecorder recorder;
        if (!StartRecording(recorder, state))
            return;
        Timeline timeline(recorder);
        for (const auto& [name, text] :
             {std::make_pair("1 MB", &huge), std::make_pair("2,400 characters", &shorter)})
        {
            std::vector<double> silent, call;
            int heard = 0;
            for (int r = 0; r < rounds; ++r)
            {
                Pump(100);
                timeline.Update();
                const Clock::time_point asked = Clock::now();
                tts.Speak(*text, wxTTS_SPEAK_ASYNC);
                if (WaitForSoundAfter(recorder, timeline.SampleAt(asked), 3000))
                    ++heard;
                Pump(400);
                const Clock::time_point stopped = Clock::now();
                tts.Stop();
                call.push_back(Ms(Clock::now() - stopped));
                Pump(300);
                timeline.Update();
                const size_t tail = SoundEndAfter(recorder, timeline.SampleAt(stopped));
                silent.push_back(tail == 0 ? 0.0 : std::max(0.0, Ms(timeline.TimeOf(tail) - stopped)));
            }
            state.counters[std::string(name == std::string("1 MB") ? "huge" : "short") + "_silent_ms"] =
                Median(silent);
            std::fprintf(
                stderr, "%-16s stop -> silent %.1f ms (max %.1f), stop call %.3f ms (heard %d of %d)\n", name,
                Median(silent), *std::max_element(silent.begin(), silent.end()), Median(call), heard, rounds);
        }
    }
}
BENCHMARK(BM_LongText)->Iterations(1)->Unit(benchmark::kMillisecond);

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

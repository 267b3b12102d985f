// SPDX-License-Identifier: GPL-3.0-or-later
// Latency of speaking through the eSpeak handler against starting the same
// program directly: from Speak to the engine process starting (the fake
// engine records its start time), and from SpeakFile to the first byte of the
// WAV file with the real espeak-ng. Needs the toolkit: run under xvfb-run.
// The variants run interleaved in random order over several repetitions, so
// that a drift of the machine during the run weighs on all of them alike;
// the ratios printed at the end come from handler and direct runs made in
// pairs, back to back, so that they hold from one run to the next.
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"

#include "BenchToolkit.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

const char* const kText = "The quick brown fox jumps over the lazy dog.";

std::string g_dir;
std::map<std::string, std::vector<double>> g_samples; // benchmark name -> latencies in ms

long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Pump()
{
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    wxMilliSleep(1);
}

template <typename Cond> bool PumpUntil(Cond cond, int timeoutMs = 5000)
{
    const long long end = NowNs() + timeoutMs * 1000000LL;
    while (!cond())
    {
        if (NowNs() > end)
            return false;
        Pump();
    }
    return true;
}

// Start time of the last record the fake engine appended to its log.
long long LastFakeStart(const std::string& log)
{
    std::ifstream in(log);
    std::string word;
    long long start = 0;
    while (in >> word)
    {
        if (word == "BEGIN")
        {
            long pid;
            in >> pid >> start;
        }
    }
    return start;
}

size_t FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

double WaitFirstByteMs(const std::string& wav, long long t0)
{
    while (FileSize(wav) == 0)
    {
        if (NowNs() - t0 > 5000000000LL)
            return -1;
    }
    return (NowNs() - t0) / 1e6;
}

pid_t Spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

struct Engine
{
    explicit Engine(const wxString& program, bool withTransformer)
    {
        handler = new wxTTSEspeakHandler;
        tts.AddHandler(handler);
        tts.SetEngine("eSpeak");
        tts.SetProgramLocation(program);
        if (withTransformer)
            tts.SetTransformer(&transformer);
    }
    wxTTSTransformer transformer;
    wxTextToSpeech tts;
    wxTTSEspeakHandler* handler;
};

void Record(benchmark::State& state, const std::string& name, double ms)
{
    state.SetIterationTime(ms / 1000.0);
    g_samples[name].push_back(ms);
}

// One utterance each way, in ms from the call to the program's start.
double SpeakToFakeStart(Engine& e, const std::string& log)
{
    const long long t0 = NowNs();
    e.tts.Speak(kText, wxTTS_SPEAK_ASYNC);
    PumpUntil([&] { return !e.tts.IsSpeaking(); });
    return (LastFakeStart(log) - t0) / 1e6;
}

double DirectToFakeStart(const std::string& log)
{
    const long long t0 = NowNs();
    pid_t pid = Spawn(
        {VO_FAKE_ENGINE_PATH, "-v", "en-gb-x-rp", "-s", "170", "-a", "100", "-p", "50", "-m", "--", kText});
    int status;
    waitpid(pid, &status, 0);
    return (LastFakeStart(log) - t0) / 1e6;
}

void BM_SpeakToFakeStart(benchmark::State& state)
{
    const std::string log = g_dir + "/fake.log";
    setenv("VO_FAKE_ENGINE_LOG", log.c_str(), 1);
    Engine e(VO_FAKE_ENGINE_PATH, true);
    for (auto _ : state)
        Record(state, "speak-fake", SpeakToFakeStart(e, log));
    unsetenv("VO_FAKE_ENGINE_LOG");
}

void BM_DirectToFakeStart(benchmark::State& state)
{
    const std::string log = g_dir + "/fake-direct.log";
    setenv("VO_FAKE_ENGINE_LOG", log.c_str(), 1);
    for (auto _ : state)
        Record(state, "direct-fake", DirectToFakeStart(log));
    unsetenv("VO_FAKE_ENGINE_LOG");
}

// Both ways back to back, in alternating order, for the ratio: the machine
// is then in the same state for the two of each pair, so that the ratio
// holds however the load on the machine changes during the run. Reports
// the handler's time.
void BM_SpeakOverDirectFakeStart(benchmark::State& state)
{
    const std::string log = g_dir + "/fake-pair.log";
    setenv("VO_FAKE_ENGINE_LOG", log.c_str(), 1);
    Engine e(VO_FAKE_ENGINE_PATH, true);
    bool handlerFirst = true;
    for (auto _ : state)
    {
        double speak, direct;
        if (handlerFirst)
        {
            speak = SpeakToFakeStart(e, log);
            direct = DirectToFakeStart(log);
        }
        else
        {
            direct = DirectToFakeStart(log);
            speak = SpeakToFakeStart(e, log);
        }
        handlerFirst = !handlerFirst;
        Record(state, "pair-speak-fake", speak);
        if (direct > 0)
            g_samples["ratio-fake"].push_back(speak / direct);
    }
    unsetenv("VO_FAKE_ENGINE_LOG");
}

// The toolkit's own start of a child, with redirected output as the handler
// does it, to tell the handler's cost from the toolkit's.
void BM_WxExecuteToFakeStart(benchmark::State& state)
{
    const std::string log = g_dir + "/fake-wx.log";
    setenv("VO_FAKE_ENGINE_LOG", log.c_str(), 1);
    const wxString program = VO_FAKE_ENGINE_PATH;
    const wxString text = kText;
    for (auto _ : state)
    {
        bool ended = false;
        wxProcess* process = new wxProcess;
        if (state.range(0))
            process->Redirect();
        process->Bind(wxEVT_END_PROCESS, [&](wxProcessEvent&) { ended = true; });
        const wchar_t* argv[] = {program.wc_str(), L"-m", L"--", text.wc_str(), nullptr};
        const long long t0 = NowNs();
        wxExecute(argv, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, process);
        PumpUntil([&] { return ended; });
        delete process;
        Record(state, "wx-fake", (LastFakeStart(log) - t0) / 1e6);
    }
    unsetenv("VO_FAKE_ENGINE_LOG");
}

double SpeakFileToFirstWavByte(Engine& e)
{
    const std::string input = g_dir + "/input.txt";
    const std::string wav = g_dir + "/handler.wav";
    std::remove(wav.c_str());
    const long long t0 = NowNs();
    e.tts.SpeakFile(wxString::FromUTF8(input), wxTTS_SPEAK_ASYNC, wxString::FromUTF8(wav));
    const double ms = WaitFirstByteMs(wav, t0);
    PumpUntil([&] { return !e.tts.IsSpeaking(); });
    return ms;
}

double DirectEspeakToFirstWavByte()
{
    const std::string input = g_dir + "/input.txt";
    const std::string wav = g_dir + "/direct.wav";
    std::remove(wav.c_str());
    const long long t0 = NowNs();
    pid_t pid = Spawn(
        {"espeak", "-v", "en-gb-x-rp", "-s", "170", "-a", "100", "-p", "50", "-m", "-w", wav, "-f", input});
    const double ms = WaitFirstByteMs(wav, t0);
    int status;
    waitpid(pid, &status, 0);
    return ms;
}

void BM_SpeakFileToFirstWavByte(benchmark::State& state)
{
    const bool withTransformer = state.range(0) != 0;
    Engine e("espeak", withTransformer);
    for (auto _ : state)
        Record(state, withTransformer ? "speakfile-espeak" : "speakfile-espeak-raw",
               SpeakFileToFirstWavByte(e));
}

void BM_DirectEspeakToFirstWavByte(benchmark::State& state)
{
    for (auto _ : state)
        Record(state, "direct-espeak", DirectEspeakToFirstWavByte());
}

// As BM_SpeakOverDirectFakeStart, with the real program writing a WAV file.
void BM_SpeakFileOverDirectEspeak(benchmark::State& state)
{
    const bool withTransformer = state.range(0) != 0;
    Engine e("espeak", withTransformer);
    bool handlerFirst = true;
    for (auto _ : state)
    {
        double speak, direct;
        if (handlerFirst)
        {
            speak = SpeakFileToFirstWavByte(e);
            direct = DirectEspeakToFirstWavByte();
        }
        else
        {
            direct = DirectEspeakToFirstWavByte();
            speak = SpeakFileToFirstWavByte(e);
        }
        handlerFirst = !handlerFirst;
        Record(state, withTransformer ? "pair-speakfile-espeak" : "pair-speakfile-espeak-raw", speak);
        if (direct > 0 && speak > 0)
            g_samples[withTransformer ? "ratio-espeak" : "ratio-espeak-raw"].push_back(speak / direct);
    }
}

// The GUI application object: only its traits deliver the ends of child
// processes inside the nested event processing of the handler.
class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

// Per repetition; the medians at the end pool every repetition.
BENCHMARK(BM_SpeakToFakeStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_DirectToFakeStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_WxExecuteToFakeStart)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(BM_SpeakFileToFirstWavByte)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(BM_DirectEspeakToFirstWavByte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_SpeakOverDirectFakeStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_SpeakFileOverDirectEspeak)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/vorna-speakbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    g_dir = tmpl;
    {
        std::ofstream(g_dir + "/input.txt") << kText << "\n";
        // Speaking aloud goes nowhere, quickly.
        std::ofstream(g_dir + "/.asoundrc") << "pcm.!default { type null }\n";
        setenv("HOME", g_dir.c_str(), 1);
    }

    if (!vo::bench::StartToolkit(new BenchApp, argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    wxGUIEventLoop* loop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(loop);

    vo::bench::BenchArgs args = vo::bench::WithDefaultFlags(argc, argv,
                                                            {"--benchmark_enable_random_interleaving=true",
                                                             "--benchmark_repetitions=10",
                                                             "--benchmark_report_aggregates_only=true"});
    benchmark::Initialize(&args.argc, args.argv.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double speakFake = Median(g_samples["speak-fake"]);
    const double directFake = Median(g_samples["direct-fake"]);
    const double wxFake = Median(g_samples["wx-fake"]);
    const double speakEspeak = Median(g_samples["speakfile-espeak"]);
    const double speakEspeakRaw = Median(g_samples["speakfile-espeak-raw"]);
    const double directEspeak = Median(g_samples["direct-espeak"]);
    std::printf("\nMedians over all repetitions (ms):\n");
    std::printf("  Speak -> fake engine start          %.3f   direct spawn -> start %.3f\n", speakFake,
                directFake);
    std::printf("  wxExecute -> fake engine start      %.3f\n", wxFake);
    std::printf("  SpeakFile -> first WAV byte (SSML)  %.3f   direct espeak         %.3f\n", speakEspeak,
                directEspeak);
    std::printf("  SpeakFile -> first WAV byte (raw)   %.3f   direct espeak         %.3f\n", speakEspeakRaw,
                directEspeak);
    // Each ratio is the median of the ratios of pairs run back to back.
    std::printf("Handler over direct start, median of %zu back-to-back pairs each:\n",
                g_samples["ratio-fake"].size());
    std::printf("  Speak -> fake engine start          ratio %.3f\n", Median(g_samples["ratio-fake"]));
    std::printf("  SpeakFile -> first WAV byte (SSML)  ratio %.3f\n", Median(g_samples["ratio-espeak"]));
    std::printf("  SpeakFile -> first WAV byte (raw)   ratio %.3f\n", Median(g_samples["ratio-espeak-raw"]));

    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxEntryCleanup();
    return 0;
}

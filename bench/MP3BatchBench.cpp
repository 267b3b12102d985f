// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of ten text files (100 KB in all) turned into tagged MP3 files by
// wxBatchTextToMP3Encoder, stepped as the sample's dialog steps it, against
// the same work done by hand in one run: espeak -w, then lame, file by file,
// each program waited for before the next starts. Needs the real espeak and
// lame programs and the toolkit: run under xvfb-run. The two ways run back to
// back in alternating order, so the ratio printed at the end (batch over by
// hand, median of the pairs) holds however the load of the machine drifts.
#include "app/SampleMP3Dialog.h"
#include "tts/wxBatchTextToMP3Encoder.h"
#include "tts/wxTTSEspeakHandler.h"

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
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

constexpr int kFiles = 10;
constexpr size_t kBytesPerFile = 10 * 1024;

std::string g_dir;
std::map<std::string, std::vector<double>> g_samples; // name -> seconds, or ratios

double NowS()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Input(int i)
{
    return g_dir + "/in" + std::to_string(i) + ".txt";
}

// Plain English prose, different sentences in each file.
void WriteInputs()
{
    static const char* const words[] = {"the",   "reader", "opens",  "a",      "long",  "letter", "from",
                                        "her",   "friend", "who",    "writes", "about", "rivers", "and",
                                        "quiet", "towns",  "trains", "late",   "at",    "night",  "while",
                                        "rain",  "falls",  "softly", "on",     "roofs", "of",     "old"};
    const size_t count = sizeof words / sizeof *words;
    unsigned seed = 7;
    for (int i = 0; i < kFiles; ++i)
    {
        std::string text;
        while (text.size() < kBytesPerFile)
        {
            std::string sentence;
            const int length = 8 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 10;
            for (int w = 0; w < length; ++w)
            {
                seed = seed * 1103515245u + 12345u;
                sentence += (w ? " " : "") + std::string(words[(seed >> 16) % count]);
            }
            sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
            text += sentence + ". ";
        }
        text.resize(kBytesPerFile);
        std::ofstream(Input(i)) << text << "\n";
    }
}

void Pump()
{
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    wxMilliSleep(1);
}

struct Batch
{
    Batch()
    {
        wxTextToSpeech& tts = batch.GetTextToSpeech();
        tts.AddHandler(new wxTTSEspeakHandler);
        tts.SetEngine("eSpeak");
        tts.SetProgramLocation("espeak");
        wxArrayString inputs, outputs;
        std::vector<wxMP3Tags> tags;
        for (int i = 0; i < kFiles; ++i)
        {
            inputs.Add(wxString::FromUTF8(Input(i)));
            outputs.Add(wxString::FromUTF8(g_dir + "/batch" + std::to_string(i) + ".mp3"));
            wxMP3Tags t;
            t.m_title = "Letters";
            t.m_artist = "Vorna";
            t.m_trackNumber = i + 1;
            t.m_trackCount = kFiles;
            tags.push_back(t);
        }
        batch.SetFiles(inputs, outputs, tags);
    }
    wxBatchTextToMP3Encoder batch;
};

// The whole batch, stepped every StepMs as the sample's dialog does it.
double RunBatch(Batch& b, wxString* commands = nullptr)
{
    b.batch.SetVerbosity(commands ? 2 : 1);
    const double t0 = NowS();
    wxString log;
    bool finished = false;
    bool more = b.batch.Start(wxMP3_BATCH_DELETE_WAV, log);
    if (commands)
        *commands += log;
    double next = NowS() + SampleMP3Dialog::StepMs / 1000.0;
    while (more)
    {
        Pump();
        if (NowS() < next)
            continue;
        next += SampleMP3Dialog::StepMs / 1000.0;
        more = b.batch.ProcessNext(log, finished);
        if (commands)
            *commands += log;
    }
    const double seconds = NowS() - t0;
    if (!finished)
    {
        std::fprintf(stderr, "the batch failed: %s\n", static_cast<const char*>(log.utf8_str()));
        std::exit(1);
    }
    return seconds;
}

bool RunAndWait(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same programs with the same options as the batch runs them.
double RunByHand()
{
    const double t0 = NowS();
    for (int i = 0; i < kFiles; ++i)
    {
        const std::string wav = g_dir + "/hand" + std::to_string(i) + ".wav";
        const std::string mp3 = g_dir + "/hand" + std::to_string(i) + ".mp3";
        const std::string track = std::to_string(i + 1) + "/" + std::to_string(kFiles);
        if (!RunAndWait({"espeak", "-v", "en-gb-x-rp", "-s", "170", "-a", "100", "-p", "50", "-m", "-w", wav,
                         "-f", Input(i)}) ||
            !RunAndWait({"lame", "--quiet", "-b", "128", "--tt", "Letters", "--ta", "Vorna", "--tn", track,
                         wav, mp3}))
        {
            std::fprintf(stderr, "espeak or lame failed by hand\n");
            std::exit(1);
        }
        std::remove(wav.c_str());
    }
    return NowS() - t0;
}

void BM_BatchOverByHand(benchmark::State& state)
{
    Batch b;
    bool batchFirst = true;
    for (auto _ : state)
    {
        double batch, hand;
        if (batchFirst)
        {
            batch = RunBatch(b);
            hand = RunByHand();
        }
        else
        {
            hand = RunByHand();
            batch = RunBatch(b);
        }
        batchFirst = !batchFirst;
        state.SetIterationTime(batch);
        g_samples["batch"].push_back(batch);
        g_samples["hand"].push_back(hand);
        g_samples["ratio"].push_back(batch / hand);
    }
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void PrintSpread(const char* label, std::vector<double> v, const char* unit)
{
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    std::printf("  %-22s median %.3f%s  min %.3f  max %.3f  (%zu)\n", label, v[v.size() / 2], unit, v.front(),
                v.back(), v.size());
}

} // namespace

BENCHMARK(BM_BatchOverByHand)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/vorna-mp3bench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    g_dir = tmpl;
    WriteInputs();
    setenv("HOME", g_dir.c_str(), 1);

    if (!vo::bench::StartToolkit(new BenchApp, argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    wxGUIEventLoop* loop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(loop);

    {
        // What the batch runs, so that the work by hand can be checked to be
        // the same.
        Batch b;
        wxString commands;
        std::printf("One batch, as it runs its programs (%.1f s):\n", RunBatch(b, &commands));
        std::printf("%s\n", static_cast<const char*>(commands.utf8_str()));
    }

    vo::bench::BenchArgs args = vo::bench::WithDefaultFlags(
        argc, argv, {"--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"});
    benchmark::Initialize(&args.argc, args.argv.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nOver all pairs, run back to back:\n");
    PrintSpread("batch (s)", g_samples["batch"], "");
    PrintSpread("by hand (s)", g_samples["hand"], "");
    PrintSpread("batch / by hand", g_samples["ratio"], "");

    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxFileName::Rmdir(wxString::FromUTF8(g_dir), wxPATH_RMDIR_RECURSIVE);
    wxEntryCleanup();
    return 0;
}

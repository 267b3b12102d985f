// SPDX-License-Identifier: GPL-3.0-or-later
// Text preparation speed: pronunciation substitution over 1 MiB of English
// text with 10,000 entries, next to a bare scan of the same text into words
// (the least any whole-word substitution must do), and HTML conversion of
// a 1 MiB page, run interleaved in random order over several repetitions.
// Prints the ratio of substitution to bare scan at the end, from pairs of
// runs made back to back.
#include "BenchToolkit.h"
#include "tts/wxTTSTransformer.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/stream.h>
#include <wx/txtstrm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

const size_t kMiB = 1024 * 1024;

const char* const kCommon[] = {
    "the",   "of",    "and",    "to",    "a",      "in",     "is",       "it",    "you",    "that", "he",
    "was",   "for",   "on",     "are",   "with",   "as",     "I",        "his",   "they",   "be",   "at",
    "one",   "have",  "this",   "from",  "or",     "had",    "by",       "hot",   "word",   "but",  "what",
    "some",  "we",    "can",    "out",   "other",  "were",   "all",      "there", "when",   "up",   "use",
    "your",  "how",   "said",   "an",    "each",   "she",    "which",    "do",    "their",  "time", "if",
    "will",  "way",   "about",  "many",  "then",   "them",   "write",    "would", "like",   "so",   "these",
    "her",   "long",  "make",   "thing", "see",    "him",    "two",      "has",   "look",   "more", "day",
    "could", "go",    "come",   "did",   "number", "sound",  "no",       "most",  "people", "my",   "over",
    "know",  "water", "than",   "call",  "first",  "who",    "may",      "down",  "side",   "been", "now",
    "find",  "menu",  "speech", "GUI",   "dialog", "window", "settings", "don't", "it's",   "Mr.",  "etc."};

// Made-up words, as names and jargon are in real text: "zakuvo", "mireta"...
std::string SyntheticWord(size_t i)
{
    static const char* const syllables[] = {"ka",  "vo", "mi", "re", "ta", "zu", "lo", "ne",
                                            "shi", "ga", "po", "di", "fe", "ru", "xo", "bi"};
    std::string w;
    size_t n = i;
    do
    {
        w += syllables[n % 16];
        n /= 16;
    } while (n);
    w += syllables[(i * 7) % 16];
    return w;
}

struct Fixture
{
    wxString text;
    wxTTSTransformer transformer;
    wxString htmlFile;
    size_t htmlBytes = 0;
    wxString folder;

    Fixture()
    {
        std::mt19937 rng(12345);
        // 10,000 entries, each a made-up word; the text uses those words
        // and others, so about one word in eight is replaced.
        for (size_t i = 0; i < 10000; ++i)
            transformer.AddWord(wxString::FromUTF8(SyntheticWord(i)),
                                wxString::FromUTF8("say " + SyntheticWord(i + 50000)));
        transformer.UpdateIndex();

        std::string s;
        std::uniform_int_distribution<size_t> common(0, WXSIZEOF(kCommon) - 1);
        std::uniform_int_distribution<size_t> synthetic(0, 19999);
        std::uniform_int_distribution<int> pick(0, 99);
        size_t wordsInSentence = 0;
        while (s.size() < kMiB)
        {
            int r = pick(rng);
            std::string w = r < 75 ? kCommon[common(rng)] : SyntheticWord(synthetic(rng));
            if (wordsInSentence == 0 && !w.empty())
                w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
            s += w;
            ++wordsInSentence;
            if (wordsInSentence > 12 && pick(rng) < 15)
            {
                s += pick(rng) < 80 ? ". " : "? ";
                wordsInSentence = 0;
                if (pick(rng) < 20)
                    s += "\n";
            }
            else
                s += pick(rng) < 8 ? ", " : " ";
        }
        s.resize(kMiB);
        text = wxString::FromUTF8(s);

        folder = wxFileName::CreateTempFileName(wxT("transformbench"));
        wxRemoveFile(folder);
        wxFileName::Mkdir(folder, 0700);
        htmlFile = folder + wxT("/page.html");
        std::string html = "<!DOCTYPE html>\n<html><head><title>Bench page</title></head><body>\n";
        int section = 0;
        while (html.size() < kMiB)
        {
            ++section;
            html += "<h2>Section " + std::to_string(section) + "</h2>\n<p class=\"intro\">";
            html += s.substr((section * 997) % (kMiB - 2000), 600);
            html += " &copy; caf&eacute; &amp; <a href=\"https://example.org/x?a=1&amp;b=2\">link</a>.</p>\n";
            html += "<ol>\n<li>First <b>item</b></li>\n<li>Second&nbsp;item</li>\n"
                    "<li>Third<ul><li>nested</li></ul></li>\n</ol>\n<!-- comment <p>x</p> -->\n";
        }
        html += "</body></html>\n";
        std::ofstream(htmlFile.fn_str(), std::ios::binary) << html;
        htmlBytes = html.size();
    }

    ~Fixture()
    {
        wxRemoveFile(htmlFile);
        wxRmdir(folder);
    }
};

Fixture& Data()
{
    static Fixture f;
    return f;
}

// Lower-case form of a word character, 0 for a separator; ASCII answered
// directly, as the substitution itself does.
inline wchar_t LowerWordChar(wchar_t c)
{
    if (unsigned(c) < 128)
    {
        if ((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z'))
            return c;
        if (c >= L'A' && c <= L'Z')
            return wchar_t(c - L'A' + L'a');
        return 0;
    }
    return std::iswalnum(wint_t(c)) ? wchar_t(std::towlower(wint_t(c))) : 0;
}

// The baseline: walk the text and collect each word in lower case, as any
// whole-word, case-insensitive substitution has to.
void ScanWords(const wxString& text, std::wstring& word)
{
    const wchar_t* p = text.wc_str();
    size_t n = text.length();
    size_t words = 0, chars = 0;
    for (size_t i = 0; i < n;)
    {
        wchar_t lower = LowerWordChar(p[i]);
        if (!lower)
        {
            ++i;
            continue;
        }
        word.clear();
        do
        {
            word += lower;
            ++i;
        } while (i < n && (lower = LowerWordChar(p[i])) != 0);
        ++words;
        chars += word.size();
    }
    benchmark::DoNotOptimize(words);
    benchmark::DoNotOptimize(chars);
}

void BM_BareWordScan(benchmark::State& state)
{
    const wxString& text = Data().text;
    std::wstring word;
    for (auto _ : state)
        ScanWords(text, word);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMiB));
}
BENCHMARK(BM_BareWordScan)->Unit(benchmark::kMillisecond);

void BM_TransformText(benchmark::State& state)
{
    Fixture& f = Data();
    wxString out;
    bool replaced = false;
    for (auto _ : state)
    {
        replaced = f.transformer.TransformText(f.text, out, wxTTS_TRANSFORM_SUBSTITUTE);
        benchmark::DoNotOptimize(out);
    }
    if (!replaced)
        state.SkipWithError("no replacement was made");
    state.counters["out_MiB"] = double(out.length()) / double(kMiB);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMiB));
}
BENCHMARK(BM_TransformText)->Unit(benchmark::kMillisecond);

// The ratio of the two above, from runs made in pairs, back to back and in
// alternating order, so that it holds however the load on the machine
// changes during the run. Reports the substitution's time.
std::vector<double> g_ratios;
double g_bestSubstituteMs = 1e300, g_bestScanMs = 1e300;

double TimeMs(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TransformOverBareScan(benchmark::State& state)
{
    Fixture& f = Data();
    wxString out;
    std::wstring word;
    bool substitutionFirst = true;
    for (auto _ : state)
    {
        auto substitute = [&] { f.transformer.TransformText(f.text, out, wxTTS_TRANSFORM_SUBSTITUTE); };
        auto scan = [&] { ScanWords(f.text, word); };
        double substituteMs, scanMs;
        if (substitutionFirst)
        {
            substituteMs = TimeMs(substitute);
            scanMs = TimeMs(scan);
        }
        else
        {
            scanMs = TimeMs(scan);
            substituteMs = TimeMs(substitute);
        }
        substitutionFirst = !substitutionFirst;
        benchmark::DoNotOptimize(out);
        state.SetIterationTime(substituteMs / 1000.0);
        if (scanMs > 0)
            g_ratios.push_back(substituteMs / scanMs);
        g_bestSubstituteMs = std::min(g_bestSubstituteMs, substituteMs);
        g_bestScanMs = std::min(g_bestScanMs, scanMs);
    }
}
BENCHMARK(BM_TransformOverBareScan)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ConvertHtml(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state)
    {
        wxCountingOutputStream sink;
        wxTextOutputStream text(sink, wxEOL_NATIVE, wxConvUTF8);
        if (!f.transformer.ConvertHtml(f.htmlFile, text,
                                       wxTTS_TRANSFORM_HTML_TO_SSML | wxTTS_TRANSFORM_NUMBER_LISTS))
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(sink.GetLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.htmlBytes));
}
BENCHMARK(BM_ConvertHtml)->Unit(benchmark::kMillisecond);

// The whole path an engine's input file takes: substitutions, punctuation
// and wrapping as SSML into a file of its own.
void BM_TransformFileToSsml(benchmark::State& state)
{
    Fixture& f = Data();
    wxString in = f.folder + wxT("/text.txt");
    wxString out = f.folder + wxT("/speechinput");
    {
        wxScopedCharBuffer b = f.text.utf8_str();
        std::ofstream(in.fn_str(), std::ios::binary).write(b.data(), std::streamsize(b.length()));
    }
    for (auto _ : state)
    {
        if (!f.transformer.TransformFile(in, out,
                                         wxTTS_TRANSFORM_SUBSTITUTE | wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION |
                                             wxTTS_TRANSFORM_TEXT_TO_SSML))
            state.SkipWithError("transformation failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMiB));
    wxRemoveFile(in);
    wxRemoveFile(out);
}
BENCHMARK(BM_TransformFileToSsml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    if (!init.IsOk())
        return 1;
    Data(); // build the fixture outside the timings
    vo::bench::BenchArgs args =
        vo::bench::WithDefaultFlags(argc, argv,
                                    {"--benchmark_enable_random_interleaving=true",
                                     "--benchmark_repetitions=9", "--benchmark_report_aggregates_only=true"});
    benchmark::Initialize(&args.argc, args.argv.data());
    if (benchmark::ReportUnrecognizedArguments(args.argc, args.argv.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (!g_ratios.empty())
    {
        std::sort(g_ratios.begin(), g_ratios.end());
        std::printf(
            "TransformText / bare word scan = %.2f (median of %zu back-to-back pairs; target at most 3)\n",
            g_ratios[g_ratios.size() / 2], g_ratios.size());
        // Interference only ever slows a run: the fastest of each shows the
        // work itself.
        std::printf("Fastest runs: TransformText %.3f ms / bare word scan %.3f ms = %.2f\n",
                    g_bestSubstituteMs, g_bestScanMs, g_bestSubstituteMs / g_bestScanMs);
    }
    benchmark::Shutdown();
    return 0;
}

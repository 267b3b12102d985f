// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's playback stream on the test sound server, under the thread use
// the built-in engine gives it: the synthesis thread writes while the GUI
// thread opens the stream again (as it does when the server went away).
#include "support/ChildRun.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSPulseOutput.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

using namespace vo::test;

TEST(PulseOutputAudio, ReopeningWhileTheSynthesisThreadWritesIsSafeAndPlaysOn)
{
    ASSERT_FALSE(TestSoundServer().empty())
        << "run through ctest: the audio tests need the test sound server";
    wxTTSPulseOutput out;
    wxString why;
    ASSERT_TRUE(out.Open(kAudioRate, wxT("vorna-test"), &why)) << why;
    out.Begin(1);

    // 10 ms chunks of a loud square wave, as fast as the stream takes them.
    std::vector<short> chunk(kAudioRate / 100);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = (i / 25) % 2 ? 8000 : -8000;
    std::atomic<bool> done{false};
    std::atomic<unsigned> accepted{0};
    std::thread synthesis(
        [&]
        {
            while (!done)
            {
                if (out.Write(1, chunk.data(), chunk.size()))
                    ++accepted;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            out.End(1);
        });

    for (int i = 0; i < 50; ++i)
    {
        ASSERT_TRUE(out.Open(kAudioRate, wxT("vorna-test"), &why)) << why;
        out.Begin(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The last stream takes the writes and plays them.
    SinkRecorder recorder;
    ASSERT_TRUE(recorder.Start(&why)) << why;
    const unsigned before = accepted;
    EXPECT_TRUE(WaitUntil([&] { return accepted > before + 5; }, 10000));
    EXPECT_TRUE(recorder.WaitForSound(10000)) << "nothing was heard after reopening";
    EXPECT_TRUE(out.IsOpen());
    EXPECT_TRUE(out.IsPlaying());
    done = true;
    synthesis.join();
}

// Synthesis far faster than playback: the writer is held back while the
// queue is full, so what it has handed over stays within the queue's bound
// and the server's buffer ahead of what has been played. A stop frees a
// waiting writer at once, and so does a close.
TEST(PulseOutputAudio, TheWriterWaitsForPlaybackAndAStopOrCloseReleasesIt)
{
    ASSERT_FALSE(TestSoundServer().empty())
        << "run through ctest: the audio tests need the test sound server";
    wxTTSPulseOutput out;
    wxString why;
    ASSERT_TRUE(out.Open(kAudioRate, wxT("vorna-test"), &why)) << why;

    std::vector<short> chunk(kAudioRate / 100);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = (i / 25) % 2 ? 8000 : -8000;
    for (const bool byClose : {false, true})
    {
        SCOPED_TRACE(byClose ? "close" : "stop");
        if (byClose)
        {
            ASSERT_TRUE(out.Open(kAudioRate, wxT("vorna-test"), &why)) << why;
        }
        out.Begin(7);
        std::atomic<size_t> accepted{0};
        std::atomic<bool> refused{false};
        const auto start = std::chrono::steady_clock::now();
        std::thread synthesis(
            [&]
            {
                // An hour of sound, were it all taken.
                for (int i = 0; i < 360000 && !refused; ++i)
                {
                    if (out.Write(7, chunk.data(), chunk.size()))
                        accepted += chunk.size();
                    else
                        refused = true;
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double elapsedMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double aheadMs = 1000.0 * double(accepted.load()) / kAudioRate - elapsedMs;
        EXPECT_LT(aheadMs, wxTTSPulseOutput::QueueLimitMs + wxTTSPulseOutput::TargetLatencyMs + 100)
            << "the writer was not held back";
        EXPECT_GT(accepted.load(), size_t(kAudioRate / 10)) << "the writer was held back from the start";
        EXPECT_FALSE(refused.load());

        const auto released = std::chrono::steady_clock::now();
        if (byClose)
            out.Close();
        else
            out.Stop();
        synthesis.join();
        const double releaseMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - released).count();
        EXPECT_LT(releaseMs, 1000.0);
        EXPECT_TRUE(refused.load());
    }
}

namespace
{

// The corked state of the streams of the client named vorna-test as the
// server tells it: one "yes" or "no" per stream. (Other clients of the test
// server, its speech-dispatcher among them, have streams of their own.)
std::vector<std::string> ServerCorked()
{
    const wxString listing = wxFileName::CreateTempFileName(wxT("vorna-sink-inputs"));
    std::vector<std::string> corked;
    if (RunChild({wxT("pactl"), wxT("list"), wxT("sink-inputs")}, listing, 10000) == 0)
    {
        wxString text;
        wxFFile(listing).ReadAll(&text);
        wxString state;
        for (const wxString& line : wxSplit(text, '\n'))
        {
            const wxString trimmed = wxString(line).Trim(false);
            if (trimmed.StartsWith(wxT("Sink Input #")))
                state.clear();
            else if (trimmed.StartsWith(wxT("Corked: ")))
                state = trimmed.Mid(8);
            else if (trimmed == wxT("application.name = \"vorna-test\"") && !state.empty())
                corked.push_back(state.ToStdString());
        }
    }
    wxRemoveFile(listing);
    return corked;
}

// A short tone, as one utterance: begun, written, ended.
void PlayTone(wxTTSPulseOutput& out, unsigned generation, int ms)
{
    std::vector<short> tone(static_cast<size_t>(kAudioRate) * ms / 1000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 25) % 2 ? 8000 : -8000;
    out.Begin(generation);
    out.Write(generation, tone.data(), tone.size());
    out.End(generation);
}

} // namespace

// While nothing plays the stream is corked, so the server (and a sound card)
// can rest; an utterance uncorks it and is heard. It is corked again a
// little after its sound has ended or it was stopped (the next words soon
// after find it running), and at once while it is paused.
TEST(PulseOutputAudio, TheStreamIsCorkedWhileNothingPlays)
{
    ASSERT_FALSE(TestSoundServer().empty())
        << "run through ctest: the audio tests need the test sound server";
    wxTTSPulseOutput out;
    wxString why;
    ASSERT_TRUE(out.Open(kAudioRate, wxT("vorna-test"), &why)) << why;
    EXPECT_TRUE(out.IsCorked());
    EXPECT_TRUE(WaitUntil([] { return ServerCorked() == std::vector<std::string>{"yes"}; }, 5000))
        << "opened, before anything plays";

    SinkRecorder recorder;
    ASSERT_TRUE(recorder.Start(&why)) << why;
    PlayTone(out, 1, 300);
    EXPECT_FALSE(out.IsCorked());
    EXPECT_TRUE(out.IsPlaying());
    EXPECT_TRUE(recorder.WaitForSound(5000)) << "the utterance was not heard";
    EXPECT_TRUE(WaitUntil([&] { return !out.IsPlaying(); }, 5000));
    EXPECT_FALSE(out.IsCorked()) << "corked at once after the sound";
    EXPECT_TRUE(WaitUntil([&] { return out.IsCorked(); }, wxTTSPulseOutput::IdleCorkMs + 5000));
    EXPECT_TRUE(WaitUntil([] { return ServerCorked() == std::vector<std::string>{"yes"}; }, 5000))
        << "after the sound ended";

    // Stopped while it plays.
    PlayTone(out, 2, 2000);
    EXPECT_TRUE(WaitUntil([] { return ServerCorked() == std::vector<std::string>{"no"}; }, 5000));
    out.Stop();
    EXPECT_FALSE(out.IsPlaying());
    EXPECT_TRUE(WaitUntil([&] { return out.IsCorked(); }, wxTTSPulseOutput::IdleCorkMs + 5000));

    // Paused and resumed: corked while paused, playing on after.
    PlayTone(out, 3, 2000);
    ASSERT_TRUE(out.SetPaused(true));
    EXPECT_TRUE(out.IsCorked());
    EXPECT_TRUE(out.IsPlaying());
    ASSERT_TRUE(out.SetPaused(false));
    EXPECT_FALSE(out.IsCorked());
    const size_t resumedAt = recorder.Count();
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            const std::vector<short> all = recorder.Samples();
            for (size_t i = resumedAt; i < all.size(); ++i)
                if (all[i] > 4000 || all[i] < -4000)
                    return true;
            return false;
        },
        5000))
        << "nothing was heard after resuming";
    // Words soon after the end find the stream running; the wait starts
    // again from their end.
    out.Stop();
    PlayTone(out, 4, 100);
    EXPECT_FALSE(out.IsCorked());
    EXPECT_TRUE(WaitUntil([&] { return !out.IsPlaying(); }, 5000));
    EXPECT_TRUE(WaitUntil([] { return ServerCorked() == std::vector<std::string>{"yes"}; },
                          wxTTSPulseOutput::IdleCorkMs + 5000));
}

// A cut in the middle of loud speech, by a stop or by the next utterance,
// fades out over a few milliseconds: a drop from full level to digital
// silence is heard as a click. It still ends the sound at once.
TEST(PulseOutputAudio, ACutFadesOutWithoutAClickAndSoon)
{
    ASSERT_FALSE(TestSoundServer().empty())
        << "run through ctest: the audio tests need the test sound server";
    wxTTSPulseOutput out;
    wxString why;
    ASSERT_TRUE(out.Open(kAudioRate, wxT("vorna-test"), &why)) << why;
    SinkRecorder recorder;
    ASSERT_TRUE(recorder.Start(&why)) << why;

    // A 441 Hz tone at -6 dBFS: every phase of it gets cut somewhere.
    std::vector<short> chunk(kAudioRate / 100);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<short>(16000 * std::sin(2 * M_PI * 441 * double(i) / kAudioRate));
    constexpr int kLoud = 2064;               // -24 dBFS
    constexpr size_t kMs = kAudioRate / 1000; // samples in 1 ms
    unsigned generation = 10;
    int clicks = 0, cuts = 0;
    std::vector<double> silentMs;
    for (const bool byBegin : {false, true})
        for (int round = 0; round < 8; ++round)
        {
            SCOPED_TRACE(std::string(byBegin ? "next utterance" : "stop") + " round " +
                         std::to_string(round));
            const unsigned g = ++generation;
            out.Begin(g);
            std::thread synthesis(
                [&]
                {
                    for (int i = 0; i < 500 && out.Write(g, chunk.data(), chunk.size()); ++i)
                    {
                    }
                });
            ASSERT_TRUE(recorder.WaitForSound(5000));
            // Some way into the tone, at a different phase each time.
            std::this_thread::sleep_for(std::chrono::microseconds(80000 + 1700 * round));
            const size_t before = recorder.Count();
            const auto cutAt = std::chrono::steady_clock::now();
            if (byBegin)
            {
                out.Begin(++generation);
                out.End(generation);
            }
            else
                out.Stop();
            synthesis.join();
            recorder.RecordFor(150);
            const std::vector<short> all = recorder.Samples();
            // Where digital silence begins for good, and the last loud sample before it.
            size_t silence = all.size();
            while (silence > before && all[silence - 1] == 0)
                --silence;
            ASSERT_LT(silence + 20 * kMs, all.size()) << "the tone did not end";
            size_t loud = silence;
            while (loud > before && std::abs(all[loud - 1]) <= kLoud)
                --loud;
            ASSERT_GT(loud, before) << "the cut came before the recording";
            ++cuts;
            if (silence - loud < kMs)
                ++clicks;
            EXPECT_LE(silence - loud, 3 * kMs) << "the fade drags on";
            // The end of the sound (above -40 dBFS) as it reaches the recorder.
            size_t heard = silence;
            while (heard > loud && std::abs(all[heard - 1]) <= kSoundThreshold)
                --heard;
            silentMs.push_back(
                std::chrono::duration<double, std::milli>(recorder.ArrivalOf(heard) - cutAt).count());
            std::fprintf(stderr, "cut %d: loud to silence %.2f ms, sound ends %.1f ms after the cut\n", cuts,
                         double(silence - loud) / kMs, silentMs.back());
            recorder.RecordFor(50);
        }
    EXPECT_EQ(clicks, 0) << "of " << cuts
                         << " cuts, these dropped from above -24 dBFS to silence within 1 ms";
    // Within 3 ms, as the recorder sees it: it gets the sound in 2 ms blocks.
    std::sort(silentMs.begin(), silentMs.end());
    EXPECT_LT(silentMs[silentMs.size() / 2], 3.0 + 2.0) << "the sound goes on too long after a cut";
}

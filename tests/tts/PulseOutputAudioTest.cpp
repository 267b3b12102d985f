// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's playback stream on the test sound server, under the thread use
// the built-in engine gives it: the synthesis thread writes while the GUI
// thread opens the stream again (as it does when the server went away).
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSPulseOutput.h"

#include <gtest/gtest.h>

#include <atomic>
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

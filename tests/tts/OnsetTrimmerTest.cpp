// SPDX-License-Identifier: GPL-3.0-or-later
// The quiet opening of an utterance is shortened to a short lead, and
// nothing after it is touched: what passes is the rendering from a few
// samples before its first loud one on.
#include "tts/wxTTSOnsetTrimmer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Samples = std::vector<short>;

// What a trimmer lets through of an utterance arriving in these blocks.
Samples Passed(const std::vector<Samples>& blocks, int threshold, size_t lead)
{
    wxTTSOnsetTrimmer trimmer(threshold, lead);
    Samples out;
    for (const Samples& block : blocks)
    {
        size_t count = 0;
        const short* played = trimmer.Pass(block.data(), block.size(), count);
        out.insert(out.end(), played, played + count);
    }
    return out;
}

TEST(OnsetTrimmerTest, ShortensOnlyTheQuietOpening)
{
    struct Case
    {
        const char* what;
        int threshold;
        size_t lead;
        std::vector<Samples> blocks;
        Samples expected;
    };
    const short t = wxTTSOnsetTrimmer::DefaultThreshold;
    const short q = t - 1; // the loudest quiet sample
    const Case cases[] = {
        {"silence, then sound within the first block", t, 0, {{0, 0, 0, 900, 0, -5}}, {900, 0, -5}},
        // Later blocks that open quietly are inside the utterance: a trimmer
        // that started over for each block would cut the pauses of speech.
        {"onset over several blocks, quiet blocks after it kept",
         t,
         0,
         {{0, 0}, {0, q, -q}, {0, 1200, 3}, {0, 0, 0}, {q, 2}},
         {1200, 3, 0, 0, 0, q, 2}},
        {"a sample at the threshold is sound", t, 0, {{q, t, 0}}, {t, 0}},
        {"negative samples count by magnitude", t, 0, {{-q, -t, 1}}, {-t, 1}},
        {"the most negative sample", t, 0, {{0, -32768}}, {-32768}},
        {"loud from the first sample: nothing dropped", t, 2, {{-3000, 0, 0}, {0}}, {-3000, 0, 0, 0}},
        {"an utterance that stays quiet is dropped whole", t, 2, {{0, q}, {-q, 0}}, {}},
        {"empty blocks before the sound", t, 0, {{}, {0}, {}, {700}}, {700}},
        {"threshold 0 drops nothing, not even silence", 0, 2, {{0, 0, 0}, {5}}, {0, 0, 0, 5}},
        // The lead: the very samples just before the sound, in order, also
        // when they came in earlier blocks.
        {"lead within the block", t, 2, {{1, 2, 3, 4, 500}}, {3, 4, 500}},
        {"lead across blocks", t, 3, {{1, 2, 3}, {4}, {}, {5, 600, 0}}, {3, 4, 5, 600, 0}},
        {"lead longer than the onset", t, 5, {{7}, {-7, 800}}, {7, -7, 800}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Passed(c.blocks, c.threshold, c.lead), c.expected) << c.what;
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Drops the quiet samples an utterance opens with. espeak-ng renders about
// 12 ms of silence before the first voiced sound; played as it is, that
// silence is pure waiting for the listener. Only the opening is shortened:
// once one sample reaches the threshold, everything after it passes,
// however quiet, so the speech itself is left exactly as rendered.
//
// A short lead of the quiet samples just before the first sound is kept: a
// stream that starts to play loses its first few samples on the sink's
// monitor (measured at 22,050 Hz: up to 42 when it was corked, up to 39
// when it ran but was idle); kept as silence, that loss takes nothing of
// the speech, so the lead may not be shortened below 2 ms.
#pragma once

#include <cstddef>
#include <vector>

class wxTTSOnsetTrimmer
{
public:
    // Samples of a smaller magnitude count as quiet (about -66 dBFS,
    // inaudible; espeak-ng's opening silence is exact zeros).
    static constexpr int DefaultThreshold = 16;
    // The lead kept before the first sound (a margin over the loss measured).
    static constexpr int LeadMs = 2;

    // threshold 0 trims nothing; lead is in samples.
    wxTTSOnsetTrimmer(int threshold, size_t lead)
        : m_threshold(threshold), m_lead(lead), m_pastOnset(threshold <= 0)
    {
    }

    // The part of the next block of the utterance to play, count samples
    // long: none while the onset lasts, the kept lead and the rest of the
    // block where the sound begins, and then each block as it is. Valid
    // until the next call.
    const short* Pass(const short* samples, size_t count, size_t& playCount);

private:
    int m_threshold;
    size_t m_lead;
    bool m_pastOnset;
    std::vector<short> m_quiet; // the last quiet samples seen, at most m_lead
    std::vector<short> m_start; // what is played of the block where the sound begins
};

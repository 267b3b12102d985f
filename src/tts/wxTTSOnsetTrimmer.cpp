// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSOnsetTrimmer.h"

#include <cstdlib>

const short* wxTTSOnsetTrimmer::Pass(const short* samples, size_t count, size_t& playCount)
{
    if (m_pastOnset)
    {
        playCount = count;
        return samples;
    }
    size_t first = 0;
    // int: the magnitude of -32768 does not fit a short.
    while (first < count && std::abs(static_cast<int>(samples[first])) < m_threshold)
        ++first;

    // Only the last m_lead quiet samples can still be needed.
    m_quiet.insert(m_quiet.end(), samples, samples + first);
    if (m_quiet.size() > m_lead)
        m_quiet.erase(m_quiet.begin(), m_quiet.end() - static_cast<std::ptrdiff_t>(m_lead));
    if (first == count)
    {
        playCount = 0;
        return samples;
    }
    m_pastOnset = true;
    m_start.swap(m_quiet);
    m_start.insert(m_start.end(), samples + first, samples + count);
    m_quiet.clear();
    m_quiet.shrink_to_fit();
    playCount = m_start.size();
    return m_start.data();
}

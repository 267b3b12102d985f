// SPDX-License-Identifier: GPL-3.0-or-later
// Records what the audio tests' private sound server plays: the monitor of
// its null sink "out", at 22,050 Hz mono (the sink's own format, so the
// samples are exactly those played), in 2 ms blocks, on a thread of its own.
// Also the measures the audio tests compare: where sound begins and ends,
// and how alike two recordings are.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct pa_simple;

namespace vo::test
{

constexpr int kAudioRate = 22050;
constexpr size_t kBlock = kAudioRate / 500; // 2 ms
// A block counts as sound when its peak passes this (about -40 dBFS).
constexpr int kSoundThreshold = 300;

class SinkRecorder
{
public:
    SinkRecorder() = default;
    ~SinkRecorder() { Stop(); }
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // False (with the reason) when the test sound server cannot be reached.
    bool Start(wxString* error = nullptr);
    void Stop();

    // Everything recorded so far.
    std::vector<short> Samples() const;
    // What was recorded from the block holding sample from on; that block
    // begins at the returned start.
    std::vector<short> SamplesFrom(size_t from, size_t& start) const;
    // Waits (without pumping events) until the recording holds sound, or
    // until timeoutMs passed; true when it does.
    bool WaitForSound(int timeoutMs) const;
    // Waits until at least ms of audio have been recorded after now.
    void RecordFor(int ms) const;
    size_t Count() const;
    // When the block holding the sample arrived here (the last block's time
    // for indexes past the end).
    std::chrono::steady_clock::time_point ArrivalOf(size_t sample) const;

private:
    void Run(::pa_simple* stream);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<short> m_samples;
    std::vector<std::chrono::steady_clock::time_point> m_arrivals; // one per block
};

// The test server's address from PULSE_SERVER, empty when it is not set.
wxString TestSoundServer();
// The address of the speech-dispatcher started beside it, in the form of
// SPEECHD_ADDRESS; empty without a test sound server.
wxString TestSpeechDispatcher();

// Index of the first and one past the last 2 ms block with sound, in
// samples; first == last when there is none.
struct SoundSpan
{
    size_t first = 0;
    size_t last = 0;
    size_t Length() const { return last - first; }
    bool Empty() const { return last <= first; }
};
SoundSpan FindSound(const std::vector<short>& samples, size_t from = 0);

// Samples of a 16-bit mono WAV file (empty when it cannot be read).
std::vector<short> ReadWav(const wxString& path, int* rate = nullptr);

// Renders text with the espeak-ng program into the WAV file; its samples.
std::vector<short> RenderWithProgram(const wxString& wav, const std::vector<wxString>& options,
                                     const wxString& text);

// Highest normalised correlation of b against a over shifts of b by up to
// maxShift samples either way, over their common part.
double BestCorrelation(const std::vector<short>& a, const std::vector<short>& b, int maxShift);

// Waits, sleeping a millisecond between checks and without running the
// event loop, until cond() holds (an engine playing on a thread of its own
// gets there by itself); false after the time-out.
inline bool WaitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vo::test

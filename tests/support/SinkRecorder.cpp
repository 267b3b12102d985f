// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SinkRecorder.h"

#include "support/ChildRun.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <wx/ffile.h>
#include <wx/utils.h>

#include <algorithm>

#include <chrono>
#include <cmath>

namespace vo::test
{

// Captures the sound server's monitor on a background thread and offers measures for the captured
// samples. Start() opens the stream and hands it to Run(), which appends whole blocks and their
// arrival times under a mutex until Stop() joins the thread. Readers take copies or counts under
// the same mutex, so they can be called while recording goes on. The free functions work on plain
// sample vectors, whether recorded or read from a WAV file.
wxString TestSoundServer()
{
    wxString server;
    wxGetEnv(wxT("PULSE_SERVER"), &server);
    return server;
}

// Derives the socket from the sound server's folder: "unix:/tmp/x/native" becomes
// "unix_socket:/tmp/x/speechd.sock". An address of another form gives an empty string.
wxString TestSpeechDispatcher()
{
    wxString server = TestSoundServer();
    if (!server.StartsWith(wxT("unix:"), &server) || !server.EndsWith(wxT("/native"), &server))
        return wxString();
    return wxT("unix_socket:") + server + wxT("/speechd.sock");
}

bool SinkRecorder::Start(wxString* error)
{
    // Ends an earlier recording first: assigning to a thread that is still joinable would
    // terminate the program.
    Stop();
    pa_sample_spec format;
    format.format = PA_SAMPLE_S16NE;
    format.rate = kAudioRate;
    format.channels = 1;
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    // Asks for fragments of one block, 44 samples or 88 bytes, so that arrival times stay close to
    // the sound; the fields set to -1 are left to the server.
    attr.fragsize = kBlock * sizeof(short);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    int err = 0;
    pa_simple* stream = pa_simple_new(nullptr, "vorna-test-recorder", PA_STREAM_RECORD, "out.monitor",
                                      "monitor", &format, nullptr, &attr, &err);
    if (!stream)
    {
        if (error)
            *error = wxString::FromUTF8(pa_strerror(err));
        return false;
    }
    // Must come before the thread starts, since Stop() left it true and Run() would end at once.
    m_stop = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_samples.clear();
        m_arrivals.clear();
    }
    m_thread = std::thread([this, stream] { Run(stream); });
    // The monitor delivers silence from the start: wait for the first block so
    // the recording covers everything played from now on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Gives up after two seconds, and Start() still returns true then.
    while (Count() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Owns the stream and frees it on leaving. The stop flag is looked at only between blocks, so
// Stop() waits for the read in progress. A read error ends the recording quietly, keeping what was
// captured.
void SinkRecorder::Run(pa_simple* stream)
{
    short block[kBlock];
    while (!m_stop)
    {
        int err = 0;
        if (pa_simple_read(stream, block, sizeof block, &err) < 0)
            break;
        // Taken before the lock, so a reader holding the mutex does not delay the recorded time.
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_samples.insert(m_samples.end(), block, block + kBlock);
        m_arrivals.push_back(now);
    }
    pa_simple_free(stream);
}

void SinkRecorder::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<short> SinkRecorder::Samples() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples;
}

std::vector<short> SinkRecorder::SamplesFrom(size_t from, size_t& start) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Rounds down to a block start, so 100 becomes 88, and limits it to the end, so a position
    // past the recording gives an empty result.
    start = std::min(from - from % kBlock, m_samples.size() - m_samples.size() % kBlock);
    return std::vector<short>(m_samples.begin() + static_cast<long>(start), m_samples.end());
}

size_t SinkRecorder::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples.size();
}

std::chrono::steady_clock::time_point SinkRecorder::ArrivalOf(size_t sample) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_arrivals.empty())
        return std::chrono::steady_clock::now();
    // Samples and arrivals grow together, so sample 100 belongs to entry 100 / 44 = 2.
    return m_arrivals[std::min(sample / kBlock, m_arrivals.size() - 1)];
}

bool SinkRecorder::WaitForSound(int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Starts at the present end: sound recorded before the call does not count.
    size_t checked = Count();
    while (std::chrono::steady_clock::now() < deadline)
    {
        size_t start = 0;
        const std::vector<short> s = SamplesFrom(checked, start);
        if (!FindSound(s).Empty())
            return true;
        // Moves past the blocks just examined, so each is searched once.
        checked = start + s.size() - s.size() % kBlock;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Turns the time into samples, 100 ms being 2205, and waits for that many more. The deadline, five
// seconds beyond ms, ends the wait without a report if the stream stalls.
void SinkRecorder::RecordFor(int ms) const
{
    const size_t target = Count() + static_cast<size_t>(ms) * kAudioRate / 1000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms + 5000);
    while (Count() < target && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// The span runs from the first loud block to the last and includes silence between them: with only
// blocks 3 and 5 loud it is 132 to 264. A peak equal to the threshold counts, and an incomplete
// block at the end is ignored.
SoundSpan FindSound(const std::vector<short>& samples, size_t from)
{
    SoundSpan span;
    bool found = false;
    for (size_t start = from - from % kBlock; start + kBlock <= samples.size(); start += kBlock)
    {
        int peak = 0;
        for (size_t i = start; i < start + kBlock; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        if (peak < kSoundThreshold)
            continue;
        if (!found)
            span.first = start;
        found = true;
        span.last = start + kBlock;
    }
    return span;
}

// Expects the samples to begin right after a 44-byte header, whose bytes 24 to 27 hold the rate,
// lowest byte first. The rate is left untouched when the header cannot be read.
std::vector<short> ReadWav(const wxString& path, int* rate)
{
    std::vector<short> samples;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return samples;
    unsigned char header[44];
    if (file.Read(header, sizeof header) != sizeof header)
        return samples;
    if (rate)
        *rate = header[24] | (header[25] << 8) | (header[26] << 16) | (header[27] << 24);
    unsigned char buf[4096];
    size_t n;
    while ((n = file.Read(buf, sizeof buf)) > 0)
        for (size_t i = 0; i + 1 < n; i += 2)
            samples.push_back(static_cast<short>(buf[i] | (buf[i + 1] << 8)));
    return samples;
}

// Each shift pairs a[i] with b[i + shift] and divides by the energy of the overlapping part alone,
// so loudness does not matter: a copy at half volume still scores about 1. The result stays -1
// when no shift overlaps with sound in both.
double BestCorrelation(const std::vector<short>& a, const std::vector<short>& b, int maxShift)
{
    double best = -1;
    for (int shift = -maxShift; shift <= maxShift; ++shift)
    {
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            const long j = static_cast<long>(i) + shift;
            if (j < 0 || j >= static_cast<long>(b.size()))
                continue;
            ab += double(a[i]) * b[j];
            aa += double(a[i]) * a[i];
            bb += double(b[j]) * b[j];
        }
        if (aa > 0 && bb > 0)
            best = std::max(best, ab / std::sqrt(aa * bb));
    }
    return best;
}

std::vector<short> RenderWithProgram(const wxString& wav, const std::vector<wxString>& options,
                                     const wxString& text)
{
    std::vector<wxString> args = {wxT("espeak-ng")};
    args.insert(args.end(), options.begin(), options.end());
    // The "--" ends the options, so a text that begins with a dash is still spoken as text.
    for (const wxString& a : {wxString(wxT("-w")), wav, wxString(wxT("--")), text})
        args.push_back(a);
    // What the program says goes beside the file, for whoever reads a failure.
    if (RunChild(args, wav + wxT(".log")) != 0)
        return {};
    return ReadWav(wav);
}

} // namespace vo::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSPulseOutput.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <thread>

// Holds the main loop's lock for a scope. With no loop it does nothing, so methods such as Stop
// and IsPlaying can be called on a closed output.
class wxTTSPulseOutput::Lock
{
public:
    explicit Lock(pa_threaded_mainloop* loop) : m_loop(loop)
    {
        if (m_loop)
            pa_threaded_mainloop_lock(m_loop);
    }
    ~Lock()
    {
        if (m_loop)
            pa_threaded_mainloop_unlock(m_loop);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

wxTTSPulseOutput::~wxTTSPulseOutput()
{
    Close();
}

// Called with the loop's lock already held, like the other callbacks, so none of them takes it.
void wxTTSPulseOutput::OnContextState(pa_context* context, void* self)
{
    auto* out = static_cast<wxTTSPulseOutput*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
    {
        out->m_failed = true;
        out->m_playing = false;
    }
    pa_threaded_mainloop_signal(out->m_loop, 0);
}

void wxTTSPulseOutput::OnStreamState(pa_stream* stream, void* self)
{
    auto* out = static_cast<wxTTSPulseOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
    {
        out->m_failed = true;
        out->m_playing = false;
    }
    pa_threaded_mainloop_signal(out->m_loop, 0);
}

void wxTTSPulseOutput::OnWritable(pa_stream*, size_t, void* self)
{
    auto* out = static_cast<wxTTSPulseOutput*>(self);
    out->Feed();
    // A writer waiting for room in the queue.
    pa_threaded_mainloop_signal(out->m_loop, 0);
}

void wxTTSPulseOutput::OnDrained(pa_stream*, int, void* self)
{
    auto* out = static_cast<wxTTSPulseOutput*>(self);
    // Only the drain of the current utterance is ever outstanding: Begin and
    // Stop cancel an older one.
    if (out->m_drain)
    {
        pa_operation_unref(out->m_drain);
        out->m_drain = nullptr;
    }
    out->m_playing = false;
    out->ApplyCork();
}

bool wxTTSPulseOutput::WaitUntilReady(bool (*ready)(wxTTSPulseOutput&), wxString* error)
{
    // The threaded main loop has no timed wait; a server that accepts the
    // connection but never answers must not hang the start-up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(OpenTimeoutMs);
    for (;;)
    {
        {
            // The lock is held only for the check: the loop thread needs it to receive the answer
            // during the sleep.
            Lock lock(m_loop);
            // Tested before ready, which would otherwise be handed a null stream when Open could
            // not create one.
            if (m_failed)
            {
                if (error)
                    *error = wxString::FromUTF8(pa_strerror(pa_context_errno(m_context)));
                return false;
            }
            if (ready(*this))
                return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
        {
            if (error)
                *error = wxT("no answer from the sound server");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool wxTTSPulseOutput::Open(int sampleRate, const wxString& clientName, wxString* error)
{
    Close();
    std::unique_lock<std::mutex> life(m_loopLife);
    m_failed = false;
    m_queueLimit = static_cast<size_t>(sampleRate) * QueueLimitMs / 1000;
    m_sampleRate = sampleRate;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    {
        Lock lock(m_loop);
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), clientName.utf8_str());
        if (m_context)
        {
            pa_context_set_state_callback(m_context, &OnContextState, this);
            // Never start a server of our own: no server means no audio here.
            if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
                m_failed = true;
        }
    }
    if (!m_context || m_failed || pa_threaded_mainloop_start(m_loop) < 0)
    {
        if (error)
            *error = m_context ? wxString::FromUTF8(pa_strerror(pa_context_errno(m_context)))
                               : wxString(wxT("no sound server connection"));
        life.unlock();
        Close();
        return false;
    }
    // From here on the loop only changes under its own lock.
    life.unlock();
    if (!WaitUntilReady(
            [](wxTTSPulseOutput& o) { return pa_context_get_state(o.m_context) == PA_CONTEXT_READY; }, error))
    {
        Close();
        return false;
    }

    {
        Lock lock(m_loop);
        pa_sample_spec format;
        format.format = PA_SAMPLE_S16NE;
        format.rate = static_cast<uint32_t>(sampleRate);
        format.channels = 1;
        m_stream = pa_stream_new(m_context, "speech", &format, nullptr);
        if (!m_stream)
            m_failed = true;
        else
        {
            pa_stream_set_state_callback(m_stream, &OnStreamState, this);
            pa_stream_set_write_callback(m_stream, &OnWritable, this);
            pa_buffer_attr attr;
            attr.maxlength = static_cast<uint32_t>(-1);
            attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(TargetLatencyMs * 1000, &format));
            // Playback starts once this much is there, well before the whole
            // target buffer is full.
            attr.prebuf = static_cast<uint32_t>(pa_usec_to_bytes(StartMs * 1000, &format));
            attr.minreq = static_cast<uint32_t>(-1);
            attr.fragsize = static_cast<uint32_t>(-1);
            // Corked until there is something to play; no timing updates,
            // which nothing here reads and which would wake this process
            // and the server all the time.
            const pa_stream_flags_t flags =
                static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
            if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
                m_failed = true;
        }
    }
    if (!WaitUntilReady(
            [](wxTTSPulseOutput& o) { return pa_stream_get_state(o.m_stream) == PA_STREAM_READY; }, error))
    {
        Close();
        return false;
    }
    return true;
}

void wxTTSPulseOutput::Close()
{
    // A writer waiting for room holds m_loopLife: make it give up first.
    // Only this thread replaces m_loop, so it can be read here unguarded.
    if (m_loop)
    {
        Lock lock(m_loop);
        ++m_generation;
        m_playing = false;
        pa_threaded_mainloop_signal(m_loop, 0);
    }
    std::lock_guard<std::mutex> life(m_loopLife);
    if (!m_loop)
        return;
    pa_threaded_mainloop_stop(m_loop);
    // The loop thread has ended: nothing else touches the objects now.
    CancelCorkTimer();
    if (m_fadeTimer)
    {
        pa_threaded_mainloop_get_api(m_loop)->time_free(m_fadeTimer);
        m_fadeTimer = nullptr;
    }
    if (m_cutTiming)
    {
        pa_operation_cancel(m_cutTiming);
        pa_operation_unref(m_cutTiming);
        m_cutTiming = nullptr;
    }
    m_cutting = false;
    m_fadeEnd = -1;
    m_history.clear();
    if (m_drain)
    {
        pa_operation_cancel(m_drain);
        pa_operation_unref(m_drain);
        m_drain = nullptr;
    }
    if (m_stream)
    {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context)
    {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
    m_queue.clear();
    m_queueStart = 0;
    m_playing = m_ended = m_written = m_paused = false;
    m_corked = true;
}

bool wxTTSPulseOutput::IsOpen() const
{
    Lock lock(m_loop);
    return m_stream && !m_failed;
}

// Without the cancel, OnDrained of an old utterance could still come and end the next one.
void wxTTSPulseOutput::CancelDrain()
{
    if (!m_drain)
        return;
    pa_operation_cancel(m_drain);
    pa_operation_unref(m_drain);
    m_drain = nullptr;
}

void wxTTSPulseOutput::DropQueued()
{
    CancelDrain();
    m_queue.clear();
    m_queueStart = 0;
    // A fade under way covers this cut too.
    if (!m_written || !m_stream || m_failed || m_cutting)
        return;
    // A corked stream is not heard: nothing to fade.
    if (m_corked)
    {
        Flush();
        return;
    }
    // Where playback is, so that the fade continues the sound from there.
    m_cutTiming = pa_stream_update_timing_info(m_stream, &OnCutTiming, this);
    if (m_cutTiming)
        m_cutting = true;
    else
        Flush();
}

void wxTTSPulseOutput::Flush()
{
    if (m_written && m_stream && !m_failed)
    {
        pa_operation* flush = pa_stream_flush(m_stream, nullptr, nullptr);
        if (flush)
            pa_operation_unref(flush);
    }
    m_written = false;
    m_history.clear();
}

void wxTTSPulseOutput::OnCutTiming(pa_stream*, int success, void* self)
{
    auto* out = static_cast<wxTTSPulseOutput*>(self);
    if (out->m_cutTiming)
    {
        pa_operation_unref(out->m_cutTiming);
        out->m_cutTiming = nullptr;
    }
    if (success && !out->m_failed)
        out->WriteFade();
    else
        out->FinishCut();
}

void wxTTSPulseOutput::WriteFade()
{
    const pa_timing_info* timing = pa_stream_get_timing_info(m_stream);
    if (!timing || timing->read_index_corrupt || timing->write_index_corrupt)
    {
        FinishCut();
        return;
    }
    // The server has taken samples up to the read index; the sink plays
    // them sink_usec later, and can render again from where it is.
    const int64_t end = timing->write_index;
    const int64_t known = end - static_cast<int64_t>(m_history.size() * sizeof(short));
    int64_t at =
        timing->read_index -
        static_cast<int64_t>(pa_usec_to_bytes(timing->sink_usec, pa_stream_get_sample_spec(m_stream)));
    // A little later: the sink goes on playing until the fade reaches it,
    // and it can render again only from where it is then; the fade is
    // heard in full.
    at += static_cast<int64_t>(pa_usec_to_bytes(FadeLagUs, pa_stream_get_sample_spec(m_stream)));
    at = std::max<int64_t>({at, known, 0});
    at -= at % static_cast<int64_t>(sizeof(short));
    if (at >= end)
    {
        FinishCut(); // all played already
        return;
    }
    const size_t fade = static_cast<size_t>(m_sampleRate * FadeMs / 1000);
    const size_t first = static_cast<size_t>(at - known) / sizeof(short);
    // Silence over the rest of what was written, so none of it is heard.
    std::vector<short> samples(std::max(static_cast<size_t>(end - at) / sizeof(short), fade), 0);
    for (size_t i = 0; i < fade && first + i < m_history.size(); ++i)
    {
        // A steep curve: below -24 dB over the last millisecond.
        const double left = 1.0 - double(i + 1) / double(fade);
        samples[i] = static_cast<short>(m_history[first + i] * left * left * left * left);
    }
    if (pa_stream_write(m_stream, samples.data(), samples.size() * sizeof(short), nullptr, at,
                        PA_SEEK_ABSOLUTE) != 0)
    {
        FinishCut();
        return;
    }
    // What the server now holds just before the fade's end, for the speech
    // that follows it.
    m_history.assign(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(fade));
    m_fadeEnd = at + static_cast<int64_t>(fade * sizeof(short));
    Feed();
    if (!m_cutting)
        return;
    // Once the fade has been played the rest is silence, which a flush
    // drops without a sound.
    m_fadeTimer = pa_context_rttime_new(
        m_context, pa_rtclock_now() + static_cast<pa_usec_t>((FadeMs + 2) * PA_USEC_PER_MSEC), &OnFadeDone,
        this);
    if (!m_fadeTimer)
        FinishCut();
}

void wxTTSPulseOutput::OnFadeDone(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                                  void* self)
{
    auto* out = static_cast<wxTTSPulseOutput*>(self);
    api->time_free(event);
    if (out->m_fadeTimer != event)
        return;
    out->m_fadeTimer = nullptr;
    out->FinishCut();
}

void wxTTSPulseOutput::FinishCut()
{
    m_cutting = false;
    m_fadeEnd = -1;
    if (m_fadeTimer)
    {
        pa_threaded_mainloop_get_api(m_loop)->time_free(m_fadeTimer);
        m_fadeTimer = nullptr;
    }
    Flush();
    // Samples of a new utterance that waited for the fade.
    Feed();
    pa_threaded_mainloop_signal(m_loop, 0);
}

void wxTTSPulseOutput::Begin(unsigned generation)
{
    Lock lock(m_loop);
    DropQueued();
    m_generation = generation;
    m_ended = false;
    m_playing = m_stream && !m_failed;
    m_paused = false;
    ApplyCork();
    if (m_loop)
        pa_threaded_mainloop_signal(m_loop, 0);
}

void wxTTSPulseOutput::Stop()
{
    Lock lock(m_loop);
    DropQueued();
    // Samples still on their way from the synthesis belong to no utterance.
    ++m_generation;
    m_playing = false;
    m_ended = false;
    m_paused = false;
    ApplyCork();
    if (m_loop)
        pa_threaded_mainloop_signal(m_loop, 0);
}

bool wxTTSPulseOutput::Write(unsigned generation, const short* samples, size_t count)
{
    std::lock_guard<std::mutex> life(m_loopLife);
    Lock lock(m_loop);
    if (generation != m_generation || !m_playing || m_failed)
        return false;
    m_queue.insert(m_queue.end(), samples, samples + count);
    Feed();
    // The synthesis waits here for playback; a stop, a new utterance, a
    // failed stream or a close wakes it (each signals the loop).
    while (generation == m_generation && m_playing && !m_failed &&
           (m_paused || m_queue.size() - m_queueStart > m_queueLimit))
        pa_threaded_mainloop_wait(m_loop);
    return generation == m_generation && m_playing && !m_failed;
}

void wxTTSPulseOutput::End(unsigned generation)
{
    std::lock_guard<std::mutex> life(m_loopLife);
    Lock lock(m_loop);
    if (generation != m_generation || !m_playing)
        return;
    m_ended = true;
    // Needed when everything has already been sent: Feed then starts the drain right away.
    Feed();
}

void wxTTSPulseOutput::Feed()
{
    if (!m_stream || m_failed || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    size_t pending = m_queue.size() - m_queueStart;
    // During a fade new speech waits for it, then follows it directly.
    if (m_cutting && (m_fadeEnd < 0 || pending == 0))
        return;
    if (pending > 0)
    {
        // The server counts the silence after a fade as buffered: the
        // first write after one is bounded by the target instead.
        const size_t writable = m_cutting ? pa_usec_to_bytes(TargetLatencyMs * PA_USEC_PER_MSEC,
                                                             pa_stream_get_sample_spec(m_stream))
                                          : pa_stream_writable_size(m_stream);
        if (writable != static_cast<size_t>(-1) && writable >= sizeof(short))
        {
            const size_t samples = std::min(pending, writable / sizeof(short));
            if (pa_stream_write(m_stream, m_queue.data() + m_queueStart, samples * sizeof(short), nullptr,
                                m_cutting ? m_fadeEnd : 0,
                                m_cutting ? PA_SEEK_ABSOLUTE : PA_SEEK_RELATIVE) == 0)
            {
                if (m_cutting)
                {
                    // The fade and the new speech now make the stream.
                    m_cutting = false;
                    m_fadeEnd = -1;
                    if (m_fadeTimer)
                    {
                        pa_threaded_mainloop_get_api(m_loop)->time_free(m_fadeTimer);
                        m_fadeTimer = nullptr;
                    }
                }
                m_written = true;
                const short* sent = m_queue.data() + m_queueStart;
                m_history.insert(m_history.end(), sent, sent + samples);
                // Enough for the server's buffer and the sink's.
                const size_t keep = static_cast<size_t>(m_sampleRate) / 2;
                if (m_history.size() > 2 * keep)
                    m_history.erase(m_history.begin(), m_history.end() - static_cast<std::ptrdiff_t>(keep));
                m_queueStart += samples;
                pending -= samples;
            }
        }
        if (pending == 0)
        {
            m_queue.clear();
            m_queueStart = 0;
        }
        else if (m_queueStart > 1 << 16)
        {
            m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(m_queueStart));
            m_queueStart = 0;
        }
    }
    if (m_ended && pending == 0 && m_playing && !m_drain)
    {
        if (!m_written)
        {
            // Nothing was ever heard of this utterance.
            m_playing = false;
            ApplyCork();
            return;
        }
        m_drain = pa_stream_drain(m_stream, &OnDrained, this);
        if (!m_drain)
            m_playing = false;
    }
}

bool wxTTSPulseOutput::SetPaused(bool paused)
{
    Lock lock(m_loop);
    if (!m_stream || m_failed)
        return false;
    if (paused == m_paused)
        return true;
    m_paused = paused;
    if (!ApplyCork())
    {
        m_paused = !paused;
        return false;
    }
    pa_threaded_mainloop_signal(m_loop, 0);
    return true;
}

bool wxTTSPulseOutput::ApplyCork()
{
    // Paused speech halts where it is. A stream with nothing to play is
    // corked too, so that neither the server nor the sound card keeps
    // running for silence, but only after IdleCorkMs: words that follow
    // soon after (the next key in a menu) find it running.
    if (!m_playing && !m_paused)
    {
        if (!m_corked && !m_corkTimer && m_context && m_stream && !m_failed)
            m_corkTimer = pa_context_rttime_new(m_context, pa_rtclock_now() + IdleCorkMs * PA_USEC_PER_MSEC,
                                                &OnCorkTimer, this);
        return true;
    }
    CancelCorkTimer();
    return SetCorked(m_paused || !m_playing);
}

bool wxTTSPulseOutput::SetCorked(bool cork)
{
    if (cork == m_corked || !m_stream || m_failed)
        return true;
    pa_operation* op = pa_stream_cork(m_stream, cork ? 1 : 0, nullptr, nullptr);
    if (!op)
        return false;
    pa_operation_unref(op);
    m_corked = cork;
    return true;
}

void wxTTSPulseOutput::CancelCorkTimer()
{
    if (!m_corkTimer)
        return;
    pa_threaded_mainloop_get_api(m_loop)->time_free(m_corkTimer);
    m_corkTimer = nullptr;
}

void wxTTSPulseOutput::OnCorkTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                                   void* self)
{
    auto* out = static_cast<wxTTSPulseOutput*>(self);
    api->time_free(event);
    if (out->m_corkTimer != event)
        return;
    out->m_corkTimer = nullptr;
    if (!out->m_playing)
        out->SetCorked(true);
}

bool wxTTSPulseOutput::IsCorked() const
{
    Lock lock(m_loop);
    return m_corked;
}

bool wxTTSPulseOutput::IsPaused() const
{
    Lock lock(m_loop);
    return m_paused;
}

bool wxTTSPulseOutput::IsPlaying() const
{
    Lock lock(m_loop);
    return m_playing;
}

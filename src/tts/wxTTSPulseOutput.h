// SPDX-License-Identifier: GPL-3.0-or-later
// One persistent low-latency playback stream on the sound server (PulseAudio
// or PipeWire's pulse server), fed with 16-bit mono samples one utterance at a
// time. Samples written for an utterance that has since been replaced or
// stopped are dropped, so a stop is heard at once: the queued samples are
// thrown away, and what the server has yet to play is overwritten by a short
// fade of it followed by silence (a drop straight to silence clicks).
//
// Thread use: Open, Close, Begin, Stop, SetPaused and the getters come from
// the GUI thread, Write and End from the synthesis thread; the stream's own
// callbacks run on its main loop thread. All state is guarded by the main
// loop's lock, which no caller holds for longer than a copy into the queue.
// The main loop itself is replaced by Open and freed by Close while the
// synthesis thread may still be writing the utterance it was given: that
// swap is guarded by a lock of its own.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct pa_context;
struct pa_mainloop_api;
struct pa_time_event;
struct timeval;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

class wxTTSPulseOutput
{
public:
    // The buffer the stream asks the server for: small, so that old speech
    // ends soon after a stop, yet enough to ride out this process being
    // late to refill it on a loaded machine (20 ms left gaps here).
    static constexpr int TargetLatencyMs = 40;
    // What must be buffered before playback starts: new speech is heard
    // this soon after its first samples.
    static constexpr int StartMs = 10;
    // How long a stream with nothing to play stays running before it is
    // corked: the next words of someone moving through a menu come sooner.
    static constexpr int IdleCorkMs = 2000;
    // Longest wait for the server while opening.
    static constexpr int OpenTimeoutMs = 2000;
    // The most sound queued here beyond the server's buffer: synthesis runs
    // hundreds of times faster than playback, so without a bound a long text
    // fills memory with hours of samples (and a stop has them all to free).
    static constexpr int QueueLimitMs = 6 * TargetLatencyMs;
    // How long a cut takes to fade speech out: long enough not to click,
    // short enough that old speech is silent about as soon as without it.
    static constexpr double FadeMs = 3;
    static constexpr unsigned FadeLagUs = 1000;

    wxTTSPulseOutput() = default;
    ~wxTTSPulseOutput();

    wxTTSPulseOutput(const wxTTSPulseOutput&) = delete;
    wxTTSPulseOutput& operator=(const wxTTSPulseOutput&) = delete;

    // Connects to the server (never starting one) and opens the stream;
    // false, with the reason in error, when there is no server to play on.
    bool Open(int sampleRate, const wxString& clientName, wxString* error = nullptr);
    void Close();
    // Open and not failed since (a server that went away fails the stream).
    bool IsOpen() const;

    // Starts the utterance numbered generation: whatever an earlier one left
    // queued or in the server's buffer is dropped, and a paused stream plays
    // again.
    void Begin(unsigned generation);
    // Drops everything of the current utterance and forgets it.
    void Stop();
    // Synthesis thread: queues samples of the utterance, waiting while the
    // queue holds more than QueueLimitMs (and while the stream is paused);
    // false when it is no longer the current one (the caller stops
    // synthesising it).
    bool Write(unsigned generation, const short* samples, size_t count);
    // Synthesis thread: the utterance has no more samples; it ends once they
    // have been played.
    void End(unsigned generation);

    // Corks or uncorks the stream: speech halts where it is and goes on from
    // there.
    bool SetPaused(bool paused);
    bool IsPaused() const;
    // From Begin until the utterance's last sample has been played (or it was
    // stopped, or the stream failed).
    bool IsPlaying() const;
    // The stream is corked: paused, or with nothing to play for IdleCorkMs.
    bool IsCorked() const;

private:
    class Lock;

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWritable(pa_stream* stream, size_t bytes, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);

    bool WaitUntilReady(bool (*ready)(wxTTSPulseOutput&), wxString* error);
    // With the lock held: hands queued samples to the server as far as it
    // takes them, and asks for the end of the utterance once all are written.
    void Feed();
    void DropQueued();
    void Flush();
    // With the lock held: overwrites what the server has yet to play with a
    // fade of it; from the timing the server reports.
    static void OnCutTiming(pa_stream* stream, int success, void* self);
    void WriteFade();
    static void OnFadeDone(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                           void* self);
    void FinishCut();
    void CancelDrain();
    // With the lock held: corks the stream while it is paused, and
    // IdleCorkMs after it has had nothing more to play; uncorks it for an
    // utterance. False when the request failed.
    bool ApplyCork();
    bool SetCorked(bool cork);
    void CancelCorkTimer();
    static void OnCorkTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                            void* self);

    // Held by Open and Close while they create or free the main loop, and by
    // Write and End around their use of it.
    std::mutex m_loopLife;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    pa_operation* m_drain = nullptr;
    pa_time_event* m_corkTimer = nullptr; // corks an idle stream when it fires
    pa_operation* m_cutTiming = nullptr;  // asks where playback is, for a fade
    pa_time_event* m_fadeTimer = nullptr; // fires once a fade has been played
    bool m_cutting = false;               // a fade is on its way: new samples wait for it
    int64_t m_fadeEnd = -1;               // where the fade ends in the stream, once written
    std::vector<short> m_history;         // the last samples handed to the server, for a fade
    int m_sampleRate = 0;

    std::vector<short> m_queue; // samples not yet taken by the server
    size_t m_queueStart = 0;
    unsigned m_generation = 0;
    bool m_playing = false;
    bool m_ended = false;   // the synthesis of the current utterance is complete
    bool m_written = false; // samples of some utterance went to the server since the last flush
    bool m_paused = false;
    bool m_failed = false;
    bool m_corked = true;    // the stream starts corked
    size_t m_queueLimit = 0; // in samples
};

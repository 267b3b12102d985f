// SPDX-License-Identifier: GPL-3.0-or-later
// The espeak-ng library inside the program. The library has one synthesizer
// per process, so every handler shares this one object, and every library
// call runs on its thread: the GUI thread only queues work and never waits
// for synthesis. It is started on first use and lives as long as the
// process: the library cannot be shut down and started again reliably (its
// termination can wait forever on its own internal thread).
#pragma once

#include <wx/arrstr.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class wxTTSEspeakSynthesizer
{
public:
    // One utterance to synthesise. Its samples go to sink as they come; the
    // synthesis is abandoned as soon as *current no longer equals generation
    // or the sink returns false. done is told whether it ran to the end.
    struct Request
    {
        std::shared_ptr<std::atomic<unsigned>> current;
        unsigned generation = 0;
        std::string text;  // UTF-8
        std::string voice; // voice name with variant suffix
        int rate = 175;
        int volume = 100;
        int pitch = 50;
        // Marks spoken by name: none, all, or the listed ones.
        bool punctuateAll = false;
        std::wstring punctuationList;
        int capitals = 0; // espeak-ng's capitals setting
        bool ssml = true;
        bool endPause = true;
        std::function<bool(const short* samples, size_t count)> sink;
        std::function<void(bool completed)> done;
    };

    // The shared synthesizer, started on first use; null when the library
    // cannot be initialised (its data missing).
    static wxTTSEspeakSynthesizer* Get();

    int GetSampleRate() const { return m_sampleRate; }

    // Queues a request; returns at once.
    void Post(Request request);

    // Loads the voice (name with variant suffix) ahead of the first request
    // that uses it, which then starts without that wait; returns at once.
    void Prepare(const std::string& voice);

    // The voices the library knows, by the name of their voice file (what
    // the eSpeak program lists too), without the MBROLA voices. Waits for
    // the synthesis thread, which answers between two utterances.
    wxArrayString ListVoices();

    // The library's sample callback (synthesis thread): passes the samples
    // of the utterance being synthesised on; nonzero stops its synthesis.
    static int OnSamples(short* samples, int count);

private:
    wxTTSEspeakSynthesizer() = default;
    ~wxTTSEspeakSynthesizer() = default;

    bool Start();
    void Run();
    // Queues a job for the synthesis thread; returns at once.
    void Enqueue(std::function<void()> job);
    // Runs a job on the synthesis thread and waits for it.
    void Call(const std::function<void()>& job);
    void Synthesise(Request& request);
    // Synthesis thread: tells the library the voice unless it has it.
    void SelectVoice(const std::string& voice);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    int m_sampleRate = 0;

    // Synthesis thread only: what the library was last told, so that an
    // unchanged voice is not loaded again for each utterance.
    std::string m_voice;
    bool m_voiceValid = false;
    Request* m_current = nullptr;
    bool m_aborted = false;

    static wxTTSEspeakSynthesizer* sm_running; // the synthesizer inside a synthesis
    static std::mutex sm_instanceMutex;
    static wxTTSEspeakSynthesizer* sm_instance;
    static bool sm_failed;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Hearing the engines from a benchmark: the tests' private sound server
// started for the run, and the null sink's recording read as a timeline of
// the steady clock, so that a moment in the program can be set against the
// moment a sample sounded.
#pragma once

#include "support/SinkRecorder.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vo::bench
{

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The tests' private sound server (and its speech-dispatcher) for the
// benchmark's lifetime, unless PULSE_SERVER already names one.
class PrivateSoundServer
{
public:
    // False when it was needed and did not start.
    bool Start()
    {
        if (std::getenv("PULSE_SERVER"))
            return true;
        char tmpl[] = "/tmp/vorna-bench-sound-XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        m_dir = tmpl;
        if (std::system(Command("start").c_str()) != 0)
            return false;
        setenv("PULSE_SERVER", ("unix:" + m_dir + "/native").c_str(), 1);
        return true;
    }
    ~PrivateSoundServer()
    {
        if (m_dir.empty())
            return;
        std::system(Command("stop").c_str());
        wxFileName::Rmdir(wxString::FromUTF8(m_dir), wxPATH_RMDIR_RECURSIVE);
    }

private:
    std::string Command(const char* what) const
    {
        return std::string("sh '") + VO_SOURCE_DIR + "/scripts/pulse-test-server.sh' " + what + " '" + m_dir +
               "' >/dev/null";
    }

    std::string m_dir;
};

// The sink's timeline against the steady clock: the earliest arrival of
// each block less its place in the recording. Blocks arrive in bursts, the
// least delayed one tells when samples are played.
class Timeline
{
public:
    explicit Timeline(const vo::test::SinkRecorder& recorder) : m_recorder(recorder) {}

    void Update()
    {
        using vo::test::kAudioRate;
        using vo::test::kBlock;
        const size_t blocks = m_recorder.Count() / kBlock;
        for (; m_seen < blocks; ++m_seen)
        {
            const Clock::time_point start =
                m_recorder.ArrivalOf(m_seen * kBlock) -
                std::chrono::microseconds(static_cast<long long>((m_seen + 1) * kBlock) * 1000000 /
                                          kAudioRate);
            if (m_seen == 0 || start < m_start)
                m_start = start;
        }
    }
    Clock::time_point TimeOf(size_t sample) const
    {
        return m_start +
               std::chrono::microseconds(static_cast<long long>(sample) * 1000000 / vo::test::kAudioRate);
    }
    size_t SampleAt(Clock::time_point t) const
    {
        const long long us = std::chrono::duration_cast<std::chrono::microseconds>(t - m_start).count();
        return us <= 0 ? 0 : static_cast<size_t>(us * vo::test::kAudioRate / 1000000);
    }

private:
    const vo::test::SinkRecorder& m_recorder;
    size_t m_seen = 0;
    Clock::time_point m_start;
};

// Starts recording the sink; without a sound server the benchmark is
// skipped with the reason, and false.
inline bool StartRecording(vo::test::SinkRecorder& recorder, benchmark::State& state)
{
    wxString why;
    if (recorder.Start(&why))
        return true;
    state.SkipWithError(("no sound server: " + why).utf8_str().data());
    return false;
}

inline bool Loud(short sample)
{
    return std::abs(int(sample)) >= vo::test::kSoundThreshold;
}

// Waits, dispatching events, until the recording holds sound after sample
// from; its first loud sample, or 0 after the time-out. Sample by sample, as
// the figures are a few ms and a 2 ms block would round them.
inline size_t WaitForSoundAfter(vo::test::SinkRecorder& recorder, size_t from, int timeoutMs)
{
    // Looks once more after the time-out: an event may have held the loop
    // past it while the sound came.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        size_t start = 0;
        const std::vector<short> samples = recorder.SamplesFrom(from, start);
        for (size_t i = from > start ? from - start : 0; i < samples.size(); ++i)
            if (Loud(samples[i]))
                return start + i;
        if (Clock::now() >= end)
            return 0;
        if (wxTheApp)
            wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// Where old speech was cut and the new utterance began, after sample from:
// the first quiet stretch of at least a millisecond (gapStart), and the first
// sound after it, whose sample is returned (0 when there is none). Blocks of
// 2 ms would miss the cut of an engine whose new speech follows the old one
// within a block. Speech has quiet stretches of its own: an engine whose old
// speech runs on after the key is measured at the first of them, too early.
inline size_t FirstSoundAfterGap(const vo::test::SinkRecorder& recorder, size_t from,
                                 size_t* gapStart = nullptr)
{
    const size_t minGap = vo::test::kAudioRate / 1000;
    size_t start = 0;
    const std::vector<short> samples = recorder.SamplesFrom(from, start);
    size_t quiet = 0;
    for (size_t i = from > start ? from - start : 0; i < samples.size(); ++i)
    {
        if (!Loud(samples[i]))
            ++quiet;
        else if (quiet >= minGap)
        {
            if (gapStart)
                *gapStart = start + i - quiet;
            return start + i;
        }
        else
            quiet = 0;
    }
    return 0;
}

// One past the last loud sample after sample from, or 0 when there is none.
inline size_t SoundEndAfter(const vo::test::SinkRecorder& recorder, size_t from)
{
    size_t start = 0;
    const std::vector<short> samples = recorder.SamplesFrom(from, start);
    for (size_t i = samples.size(); i > (from > start ? from - start : 0); --i)
        if (Loud(samples[i - 1]))
            return start + i;
    return 0;
}

// Dispatches the events of whichever loop runs (a modal menu's inside it)
// for ms milliseconds.
inline void Pump(int ms)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Presses keys and notes when each one's first event reached the program
// (before any window sees it), not when the simulator was called: it pauses
// after each key, which no user waits for. Filters events while it lives.
class KeyArrival : public wxEventFilter
{
public:
    KeyArrival() { wxEvtHandler::AddFilter(this); }
    ~KeyArrival() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (m_awaited && (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) &&
            static_cast<wxKeyEvent&>(event).GetKeyCode() == m_awaited)
        {
            m_arrived = Clock::now();
            if (onArrival)
                onArrival(m_awaited);
            m_awaited = 0;
        }
        return Event_Skip;
    }

    // Presses the key; when its event arrived, or false when it did not
    // within 2 s.
    bool Press(int key, int modifiers, Clock::time_point& arrived)
    {
        m_awaited = key;
        m_sim.Char(key, modifiers);
        const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
        while (m_awaited && Clock::now() < end)
            Pump(1);
        arrived = m_arrived;
        return m_awaited == 0;
    }

    // Called with the key code the moment an awaited key arrives.
    std::function<void(int)> onArrival;

private:
    wxUIActionSimulator m_sim;
    int m_awaited = 0;
    Clock::time_point m_arrived;
};

// Waits, dispatching events, until nothing was loud for quietMs; false
// when sound still played after timeoutMs.
inline bool WaitForQuiet(const vo::test::SinkRecorder& recorder, Timeline& timeline, int quietMs,
                         int timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        timeline.Update();
        if (SoundEndAfter(recorder, timeline.SampleAt(Clock::now() - std::chrono::milliseconds(quietMs))) ==
            0)
            return true;
        if (Clock::now() >= end)
            return false;
        Pump(5);
    }
}

// Presses the key in silence and waits, dispatching events, for what it
// brings: the ms from its arrival to the first sound, or -1 when it did not
// arrive (*lost) or nothing was heard within timeoutMs (*unheard); the
// arrival in *arrivedAt.
inline double KeyToFirstSound(KeyArrival& keys, vo::test::SinkRecorder& recorder, Timeline& timeline, int key,
                              int timeoutMs, int* lost = nullptr, int* unheard = nullptr,
                              Clock::time_point* arrivedAt = nullptr)
{
    timeline.Update();
    Clock::time_point arrived;
    const bool pressed = keys.Press(key, wxMOD_NONE, arrived);
    if (arrivedAt)
        *arrivedAt = arrived;
    if (!pressed)
    {
        if (lost)
            ++*lost;
        return -1;
    }
    const size_t heard = WaitForSoundAfter(recorder, timeline.SampleAt(arrived), timeoutMs);
    timeline.Update();
    if (!heard)
    {
        if (unheard)
            ++*unheard;
        return -1;
    }
    return Ms(timeline.TimeOf(heard) - arrived);
}

} // namespace vo::bench

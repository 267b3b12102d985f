// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the fake engine's log from a benchmark, and running the toolkit's
// event loop until something holds, without disturbing what is measured.
#pragma once

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vo::bench
{

inline long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Complete runs in the fake engine's log and the start time of the last.
// The log is read again only when it has grown.
class FakeEngineLog
{
public:
    explicit FakeEngineLog(std::string path) : m_path(std::move(path)) {}

    size_t Runs(long long* lastStart)
    {
        struct stat st;
        const size_t size = stat(m_path.c_str(), &st) == 0 ? size_t(st.st_size) : 0;
        if (size != m_size)
            Read(size);
        if (lastStart)
            *lastStart = m_lastStart;
        return m_runs;
    }

private:
    void Read(size_t size)
    {
        std::ifstream in(m_path);
        std::string word;
        size_t runs = 0;
        long long start = 0;
        while (in >> word)
        {
            if (word == "BEGIN")
            {
                long pid;
                in >> pid >> start;
                ++runs;
            }
            else if (word == "ARG" || word == "STDIN")
            {
                // The bytes of a field may hold "BEGIN" themselves.
                size_t length = 0;
                in >> length;
                in.get();
                in.ignore(length);
            }
            else if (word == "END")
            {
                // A record still being written is read next time.
                m_runs = runs;
                m_lastStart = start;
                m_size = size;
            }
        }
    }

    std::string m_path;
    size_t m_size = size_t(-1);
    size_t m_runs = 0;
    long long m_lastStart = 0;
};

// Runs the event loop until cond() holds (checked every millisecond) or the
// time-out passes.
template <typename Cond> bool RunLoopUntil(Cond cond, int timeoutMs)
{
    wxGUIEventLoop loop;
    bool met = false;
    const long long end = NowNs() + timeoutMs * 1000000LL;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER,
              [&](wxTimerEvent&)
              {
                  if ((met = cond()) || NowNs() > end)
                      loop.Exit();
              });
    poll.Start(1);
    loop.Run();
    return met;
}

inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

} // namespace vo::bench

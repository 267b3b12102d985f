// SPDX-License-Identifier: GPL-3.0-or-later
// Tells what a program said from its own record in this process: the speech
// object's count of utterances handed to an engine and its queue. Only the
// text of an utterance known to have gone out is read from the fake engine's
// log, whose records each come from a separate process and may arrive late
// on a loaded machine.
//
// Header only: the test programs that use it link the speech library, the
// support library does not.
#pragma once

#include "speech/VoSpeech.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <string>
#include <vector>

namespace vo::test
{

class UtteranceWatch
{
public:
    // Rounds of events and idle processing with nothing queued, nothing
    // pending and no new utterance, after which the program counts as quiet.
    static constexpr int kQuietRounds = 5;

    // What was sent before now is not this watch's concern.
    UtteranceWatch(VoSpeech& speech, FakeEngine& engine) : m_speech(speech), m_engine(engine) { Forget(); }

    // Utterances sent since the last Take (or Forget).
    size_t Unread() const { return m_speech.GetUtteranceCount(VoCHANNEL_ALL) - m_sent; }

    // Pumps until the program is quiet: no speech queued or held in a batch,
    // no event pending, and the count of utterances unchanged for a few
    // rounds. Counted in rounds of the program's own event handling, not in
    // time, so a slow machine only makes it slower.
    bool Settle(int timeoutMs = 10000)
    {
        size_t last = m_speech.GetUtteranceCount(VoCHANNEL_ALL);
        int quiet = 0;
        return PumpUntil(
            [&]
            {
                const size_t now = m_speech.GetUtteranceCount(VoCHANNEL_ALL);
                const bool idle =
                    m_speech.GetQueueLength(VoCHANNEL_ALL) == 0 && !m_speech.IsBatching(VoCHANNEL_MAIN) &&
                    !m_speech.IsBatching(VoCHANNEL_CONTENT) && !(wxTheApp && wxTheApp->HasPendingEvents());
                if (now != last || !idle)
                {
                    last = now;
                    quiet = 0;
                    return false;
                }
                return ++quiet >= kQuietRounds;
            },
            timeoutMs);
    }

    // Waits until at least atLeast utterances have gone out since the last
    // Take and the program is quiet, then returns the texts the engine was
    // started with for them, in order (the last argument of each run).
    std::vector<std::string> Take(size_t atLeast = 1, int timeoutMs = 10000)
    {
        EXPECT_TRUE(PumpUntil([&] { return Unread() >= atLeast; }, timeoutMs))
            << "nothing was spoken: " << Unread() << " utterance(s) of " << atLeast;
        EXPECT_TRUE(Settle(timeoutMs)) << "speech did not come to rest";
        const size_t sent = Unread();
        m_sent += sent;
        m_lastSent = sent;

        // The engine's records of them, which may come after the count.
        EXPECT_TRUE(m_engine.WaitForRuns(m_runs + sent, timeoutMs))
            << sent << " utterance(s) sent, " << m_engine.RunCount() - m_runs << " engine run(s) recorded";
        const std::vector<FakeEngineRun> runs = m_engine.Runs();
        std::vector<std::string> texts;
        for (size_t i = m_runs; i < runs.size(); ++i)
            texts.push_back(runs[i].args.empty() ? std::string() : runs[i].args.back());
        m_runs = runs.size();
        return texts;
    }

    // The one utterance that must have gone out since the last Take.
    std::string TakeOne(int timeoutMs = 10000)
    {
        const std::vector<std::string> texts = Take(1, timeoutMs);
        EXPECT_EQ(m_lastSent, 1u) << "one utterance expected";
        EXPECT_EQ(texts.size(), 1u) << "one engine run expected";
        return texts.empty() ? std::string() : texts.back();
    }

    // True when the program, once quiet, has sent nothing since the last
    // Take; what it did send is taken, so one fault is reported once.
    bool Silent(int timeoutMs = 10000)
    {
        EXPECT_TRUE(Settle(timeoutMs)) << "speech did not come to rest";
        if (Unread() == 0)
            return true;
        Take(0, timeoutMs);
        return false;
    }

    // Takes nothing and starts counting from here (after a start-up, say).
    void Forget()
    {
        m_sent = m_speech.GetUtteranceCount(VoCHANNEL_ALL);
        m_runs = m_engine.RunCount();
        m_lastSent = 0;
    }

    // Utterances sent in the last Take, and engine runs read so far.
    size_t LastSent() const { return m_lastSent; }
    size_t RunsRead() const { return m_runs; }

private:
    VoSpeech& m_speech;
    FakeEngine& m_engine;
    size_t m_sent = 0;
    size_t m_runs = 0;
    size_t m_lastSent = 0;
};

} // namespace vo::test

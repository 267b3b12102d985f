// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per account: what a later start that finds the lock held
// waits for. The holder is a child process driven through a pipe; the nudge
// itself and the window coming to the front are checked on the real
// program in the sample's tests.
#include "application/VoSingleInstance.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/stopwatch.h>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

// A child holding the lock in folder: 'a' answers a nudge, 'q' ends it.
class Holder
{
public:
    explicit Holder(const wxString& folder)
    {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            VoSingleInstance holder;
            const char ready = holder.Claim(folder) ? 'y' : 'n';
            if (write(fromChild[1], &ready, 1) != 1)
                _exit(1);
            char command = 0;
            while (read(toChild[0], &command, 1) == 1 && command == 'a')
                holder.AnswerNudge();
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_commands = toChild[1];
        char ready = 0;
        m_holds = read(fromChild[0], &ready, 1) == 1 && ready == 'y';
        close(fromChild[0]);
    }
    ~Holder() { End(); }

    bool Holds() const { return m_holds; }
    void Answer() { Send('a'); }
    void End()
    {
        if (m_pid <= 0)
            return;
        Send('q');
        close(m_commands);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    void Send(char c)
    {
        if (write(m_commands, &c, 1) != 1)
            ADD_FAILURE() << "the holder is gone";
    }

    pid_t m_pid = 0;
    int m_commands = -1;
    bool m_holds = false;
};

TEST(SingleInstance, ALaterStartTellsAnAnswerFromNoneAndTakesOverWhenTheHolderEnds)
{
    const wxString folder = vo::test::TestHome() + "/instance";
    Holder holder(folder);
    ASSERT_TRUE(holder.Holds());
    VoSingleInstance later;
    ASSERT_FALSE(later.Claim(folder));
    EXPECT_GT(later.GetOtherPid(), 0);

    // A holder that neither answers nor ends: no answer, after the wait.
    wxStopWatch watch;
    EXPECT_EQ(later.WaitForAnswer(300), VoSingleInstance::NO_ANSWER);
    EXPECT_GE(watch.Time(), 300);

    holder.Answer();
    EXPECT_EQ(later.WaitForAnswer(5000), VoSingleInstance::ANSWERED);

    // The holder has ended (a copy that is ending does not answer): the
    // later start takes the lock and runs. Its nudge clears the earlier
    // answer, though it no longer reaches anybody.
    holder.End();
    EXPECT_FALSE(later.NudgeOther());
    EXPECT_EQ(later.WaitForAnswer(5000), VoSingleInstance::TAKEN_OVER);
    Holder another(folder);
    EXPECT_FALSE(another.Holds()) << "the later start does not hold the lock";
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy of a program per account: two would speak over each other
// and the last to close would overwrite the other's settings. The first
// start holds a lock file in the user data folder; a later start finds it,
// nudges the holder (SIGUSR1 to the process the lock file names, which the
// holder answers by bringing its window to the front and saying so in a
// file beside the lock) and ends. A holder that no longer has a window (it
// is ending) does not answer: the later start waits for the lock to come
// free and then runs itself, so the user is never left with nothing.
#pragma once

#include <wx/string.h>

#include <memory>

class wxSingleInstanceChecker;

class VoSingleInstance
{
public:
    VoSingleInstance();
    ~VoSingleInstance();

    VoSingleInstance(const VoSingleInstance&) = delete;
    VoSingleInstance& operator=(const VoSingleInstance&) = delete;

    // Takes the lock in folder (made if missing); false when another
    // running instance holds it. Without a usable lock folder this one
    // runs alone rather than not at all.
    bool Claim(const wxString& folder);
    // Asks the instance holding the lock to come to the front; false when
    // it could not be reached.
    bool NudgeOther() const;
    // The holder's side: its window is in front again.
    void AnswerNudge() const;

    // What a later start learnt while it waited after its nudge.
    enum WaitResult
    {
        ANSWERED,   // the holder's window is in front
        TAKEN_OVER, // the holder ended; this instance now holds the lock
        NO_ANSWER
    };
    // After NudgeOther: waits at most timeoutMs for the answer or for the
    // lock to come free (then taking it).
    WaitResult WaitForAnswer(int timeoutMs);
    // The process named in the lock file, or 0.
    long GetOtherPid() const;
    // Gives up the lock, so that a next start runs; the destructor does it too.
    void Release();

    // The signal a later start sends the holder (SIGUSR1); VoSessionSignals
    // delivers it to the program.
    static const int NudgeSignal;

private:
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    wxString m_folder;
    wxString m_lockFile;
    wxString m_answerFile;
};

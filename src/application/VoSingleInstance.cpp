// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/VoSingleInstance.h"

#include "tts/wxTTSTextFile.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdlib>
#include <signal.h>
#include <unistd.h>

// Decides which copy of the program runs, by a lock file and an answer file in one folder. A later
// start whose Claim fails calls NudgeOther and then WaitForAnswer; the holder replies with
// AnswerNudge. Both files carry the holder's process id, and comparing the two tells the waiting
// side that the answer came from the process it nudged.
const int VoSingleInstance::NudgeSignal = SIGUSR1;

namespace
{

const char* const kLockName = "instance.lock";
const char* const kAnswerName = "instance.answer";

long ReadPid(const wxString& file)
{
    std::string bytes;
    if (file.empty() || !wxTTSReadFileBytes(file, bytes))
        return 0;
    // Parsing stops at the line end, so "4711\n" gives 4711; text without a number gives 0, like a
    // missing file.
    return std::strtol(bytes.c_str(), nullptr, 10);
}

} // namespace

VoSingleInstance::VoSingleInstance() = default;

VoSingleInstance::~VoSingleInstance() = default;

bool VoSingleInstance::Claim(const wxString& folder)
{
    // Lets go of an earlier claim first, so WaitForAnswer can call this again and again.
    Release();
    wxLogNull quiet;
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    m_folder = folder;
    m_lockFile = folder + wxFileName::GetPathSeparator() + kLockName;
    m_answerFile = folder + wxFileName::GetPathSeparator() + kAnswerName;
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    if (!m_checker->Create(kLockName, folder))
    {
        m_checker.reset();
        return true;
    }
    if (!m_checker->IsAnotherRunning())
        return true;
    // Only the checker goes; the paths stay, as GetOtherPid and NudgeOther need them after a
    // failed claim.
    m_checker.reset();
    return false;
}

long VoSingleInstance::GetOtherPid() const
{
    // The checker keeps the holder's process id in the lock file.
    const long pid = ReadPid(m_lockFile);
    // kill treats 0 and negative numbers as process groups, so these must never reach it, nor may
    // process 1 or this process.
    return pid > 1 && pid != static_cast<long>(getpid()) ? pid : 0;
}

bool VoSingleInstance::NudgeOther() const
{
    const long pid = GetOtherPid();
    if (!pid)
        return false;
    // An answer left from an earlier nudge must not be taken for this one's.
    if (!m_answerFile.empty())
        unlink(m_answerFile.utf8_str());
    // True means the signal was sent, not that the holder acted on it.
    return kill(static_cast<pid_t>(pid), NudgeSignal) == 0;
}

void VoSingleInstance::AnswerNudge() const
{
    if (m_answerFile.empty())
        return;
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    wxTTSWriteFileAtomically(m_answerFile, pid, wxS(".answer"), false, false);
}

VoSingleInstance::WaitResult VoSingleInstance::WaitForAnswer(int timeoutMs)
{
    // Read once before the loop, since Claim below may change the lock file. If it is 0, only the
    // lock or the time limit ends the wait.
    const long other = GetOtherPid();
    const wxString folder = m_folder;
    wxStopWatch watch;
    for (;;)
    {
        if (other && ReadPid(m_answerFile) == other)
            return ANSWERED;
        if (Claim(folder))
            return TAKEN_OVER;
        // Tested last, so even a timeout of 0 looks for the answer and tries the lock once.
        if (watch.Time() >= timeoutMs)
            return NO_ANSWER;
        wxMilliSleep(20);
    }
}

void VoSingleInstance::Release()
{
    m_checker.reset();
}

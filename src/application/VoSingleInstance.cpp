// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/VoSingleInstance.h"

#include "tts/wxTTSTextFile.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/snglinst.h>

#include <cstdlib>
#include <signal.h>
#include <unistd.h>

const int VoSingleInstance::NudgeSignal = SIGUSR1;

namespace
{

const char* const kLockName = "instance.lock";

} // namespace

VoSingleInstance::VoSingleInstance() = default;

VoSingleInstance::~VoSingleInstance() = default;

bool VoSingleInstance::Claim(const wxString& folder)
{
    Release();
    wxLogNull quiet;
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    m_lockFile = folder + wxFileName::GetPathSeparator() + kLockName;
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    if (!m_checker->Create(kLockName, folder))
    {
        m_checker.reset();
        return true;
    }
    if (!m_checker->IsAnotherRunning())
        return true;
    m_checker.reset();
    return false;
}

bool VoSingleInstance::NudgeOther() const
{
    // The checker keeps the holder's process id in the lock file.
    std::string bytes;
    if (m_lockFile.empty() || !wxTTSReadFileBytes(m_lockFile, bytes))
        return false;
    const long pid = std::strtol(bytes.c_str(), nullptr, 10);
    if (pid <= 1 || pid == static_cast<long>(getpid()))
        return false;
    return kill(static_cast<pid_t>(pid), NudgeSignal) == 0;
}

void VoSingleInstance::Release()
{
    m_checker.reset();
}

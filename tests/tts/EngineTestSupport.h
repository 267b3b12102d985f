// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the engine tests: the fixture engine scripts, an environment
// variable set for one test, and a log target that keeps what is logged.
#pragma once

#include "support/TestSupport.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace vo::test::engine
{

// A script of tests/fixtures as the build copied it.
inline wxString FixtureScript(const char* name)
{
    return wxString::FromUTF8(VO_TEST_BINARY_DIR "/fixtures/") + name;
}

// Sets an environment variable and puts back what it was.
class ScopedEnv
{
public:
    ScopedEnv(const wxString& name, const wxString& value) : m_name(name)
    {
        m_had = wxGetEnv(name, &m_old);
        wxSetEnv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            wxSetEnv(m_name, m_old);
        else
            wxUnsetEnv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    wxString m_name, m_old;
    bool m_had;
};

// A folder of the test's own that holds links named as given to a program;
// the program search path of the test can then be that folder alone.
inline wxString MakeProgramFolder(const wxString& folderName, std::initializer_list<const char*> names,
                                  const wxString& target)
{
    const wxString folder = TestHome() + "/" + folderName;
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    for (const char* name : names)
    {
        const wxString link = folder + "/" + name;
        wxRemoveFile(link);
        if (symlink(target.fn_str(), link.fn_str()) != 0)
            return wxString();
    }
    return folder;
}

// Keeps every message logged while it is the active target.
class RecordingLog : public wxLog
{
public:
    RecordingLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~RecordingLog() override { wxLog::SetActiveTarget(m_previous); }

    wxArrayString m_messages;

protected:
    void DoLogRecord(wxLogLevel WXUNUSED(level), const wxString& msg,
                     const wxLogRecordInfo& WXUNUSED(info)) override
    {
        m_messages.Add(msg);
    }

private:
    wxLog* m_previous;
};

} // namespace vo::test::engine

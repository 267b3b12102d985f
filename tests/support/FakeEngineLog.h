// SPDX-License-Identifier: GPL-3.0-or-later
// Controls tests/fixtures/FakeEngine through its environment and reads back
// the records it and the swift stand-in leave: the exact argv, standard
// input (or input file) and start time of each run.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

namespace vo::test {

struct FakeEngineRun
{
    long pid = 0;
    long long startNs = 0;            // wall clock, ns since the epoch
    std::vector<std::string> args;    // argv[0] first, bytes as received
    bool hasStdin = false;
    std::string stdinText;
    bool hasInputFile = false;        // the swift stand-in read its -f input
    std::string inputFileText;
};

class FakeEngine
{
public:
    // Sets VO_FAKE_ENGINE_LOG to a fresh file in the test's HOME and clears
    // every behaviour variable; the destructor clears them again.
    FakeEngine();
    ~FakeEngine();
    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

    static wxString Path();           // the fixture program
    // The stand-in for Cepstral's swift, which leaves the same records; its
    // folder holds it alone, named swift.
    static wxString SwiftPath();
    wxString LogPath() const { return m_log; }

    void SetSleepMs(int ms);
    void SetExitStatus(int status);
    void SetStderr(const wxString& lines);
    void SetStdout(const wxString& lines);
    void SetReadStdin(bool read);
    void SetWriteWav(bool write);

    std::vector<FakeEngineRun> Runs() const;  // every run so far, in order
    size_t RunCount() const { return Runs().size(); }
    // Pumps the event loop until at least n runs are recorded.
    bool WaitForRuns(size_t n, int timeoutMs = 5000) const;
    void Clear();                     // forget the runs recorded so far

private:
    wxString m_log;
};

// Arguments after argv[0] as UTF-8 strings, for compact comparisons.
std::vector<std::string> ArgsWithoutProgram(const FakeEngineRun& run);

} // namespace vo::test

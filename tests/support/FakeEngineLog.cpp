// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vo::test {
namespace {
// Steers the fixture programs through environment variables, which child processes inherit, and
// parses the log they leave into one FakeEngineRun per record. The constructor picks a new log
// name and unsets the behaviour variables, the setters then change them, and Runs() reads the log
// back. The environment belongs to the whole process, so two live FakeEngine objects share these
// settings, and destroying either one clears them for both.
const char* const kBehaviourVars[] = {"VO_FAKE_ENGINE_STDIN", "VO_FAKE_ENGINE_STDERR", "VO_FAKE_ENGINE_STDOUT",
                                      "VO_FAKE_ENGINE_SLEEP_MS", "VO_FAKE_ENGINE_EXIT", "VO_FAKE_ENGINE_WAV"};
int g_counter = 0;

// Reads one field laid out as tag, byte count, one space, the bytes and a newline: "ARG 2 -m"
// gives "-m". The count lets a value hold spaces and newlines. A wrong tag, a short value or a
// missing final newline gives false.
bool ReadField(std::istream& in, const std::string& tag, std::string& value)
{
    std::string got;
    size_t len = 0;
    if (!(in >> got) || got != tag || !(in >> len))
        return false;
    in.get(); // the single space before the bytes
    value.resize(len);
    in.read(value.data(), static_cast<std::streamsize>(len));
    in.get(); // newline
    return static_cast<bool>(in);
}
} // namespace

FakeEngine::FakeEngine()
{
    // The counter keeps the logs apart when one test creates several engines under the same home.
    m_log = TestHome() + wxString::Format("/fake-engine-%d.log", ++g_counter);
    Clear();
    wxSetEnv("VO_FAKE_ENGINE_LOG", m_log);
    for (const char* v : kBehaviourVars)
        wxUnsetEnv(v);
}

FakeEngine::~FakeEngine()
{
    wxUnsetEnv("VO_FAKE_ENGINE_LOG");
    for (const char* v : kBehaviourVars)
        wxUnsetEnv(v);
}

wxString FakeEngine::Path()
{
    return wxString::FromUTF8(VO_FAKE_ENGINE_PATH);
}

wxString FakeEngine::SwiftPath()
{
    return wxString::FromUTF8(VO_FAKE_SWIFT_PATH);
}

void FakeEngine::SetSleepMs(int ms) { wxSetEnv("VO_FAKE_ENGINE_SLEEP_MS", wxString::Format("%d", ms)); }
void FakeEngine::SetExitStatus(int status) { wxSetEnv("VO_FAKE_ENGINE_EXIT", wxString::Format("%d", status)); }
void FakeEngine::SetStderr(const wxString& lines) { wxSetEnv("VO_FAKE_ENGINE_STDERR", lines); }
void FakeEngine::SetStdout(const wxString& lines) { wxSetEnv("VO_FAKE_ENGINE_STDOUT", lines); }
void FakeEngine::SetReadStdin(bool read) { read ? wxSetEnv("VO_FAKE_ENGINE_STDIN", "1") : wxUnsetEnv("VO_FAKE_ENGINE_STDIN"); }
void FakeEngine::SetWriteWav(bool write) { write ? wxSetEnv("VO_FAKE_ENGINE_WAV", "1") : wxUnsetEnv("VO_FAKE_ENGINE_WAV"); }

// Parses the whole log afresh on each call and stops at the first incomplete record, returning
// those before it.
std::vector<FakeEngineRun> FakeEngine::Runs() const
{
    std::vector<FakeEngineRun> runs;
    std::ifstream in(m_log.utf8_string(), std::ios::binary);
    std::string word;
    while (in >> word)
    {
        if (word != "BEGIN")
            break;
        FakeEngineRun run;
        int argc = 0;
        in >> run.pid >> run.startNs >> argc;
        bool ok = true;
        for (int i = 0; i < argc && ok; ++i)
        {
            std::string arg;
            ok = ReadField(in, "ARG", arg);
            run.args.push_back(arg);
        }
        if (!ok)
            break;
        // STDIN and FILE are optional, so the tag is read ahead and the stream then moved back,
        // because ReadField reads the tag itself.
        std::streampos pos = in.tellg();
        std::string next;
        in >> next;
        if (next == "STDIN")
        {
            in.seekg(pos);
            run.hasStdin = ReadField(in, "STDIN", run.stdinText);
            pos = in.tellg();
            in >> next;
        }
        if (next == "FILE")
        {
            in.seekg(pos);
            run.hasInputFile = ReadField(in, "FILE", run.inputFileText);
            in >> next;
        }
        // A field that failed leaves next at its own tag, so a cut-off record is rejected here
        // too.
        if (next != "END")
            break; // a record still being written
        runs.push_back(std::move(run));
    }
    return runs;
}

bool FakeEngine::WaitForRuns(size_t n, int timeoutMs) const
{
    return PumpUntil([&] { return Runs().size() >= n; }, timeoutMs);
}

void FakeEngine::Clear()
{
    if (wxFileExists(m_log))
        wxRemoveFile(m_log);
}

std::vector<std::string> ArgsWithoutProgram(const FakeEngineRun& run)
{
    if (run.args.empty())
        return {};
    return std::vector<std::string>(run.args.begin() + 1, run.args.end());
}

} // namespace vo::test

#include "tts/wxTTSExternalCommandHandler.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/tokenzr.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <unistd.h>

#include <vector>

wxIMPLEMENT_ABSTRACT_CLASS(wxTTSExternalCommandHandlerProcess, wxProcess);
wxIMPLEMENT_ABSTRACT_CLASS(wxTTSExternalCommandHandler, wxTTSHandler);

namespace
{

// Restores the logging switch that was in force when it was created.
class LogStateRestorer
{
public:
    explicit LogStateRestorer(bool enable) : m_wasEnabled(wxLog::EnableLogging(enable)) {}
    ~LogStateRestorer() { wxLog::EnableLogging(m_wasEnabled); }

private:
    bool m_wasEnabled;
};

// The program leads its own process group, so wrappers that do not exec
// the engine go too. The pid itself is killed as well, in case the child
// has not made its group yet.
void KillProgram(long pid)
{
    if (pid <= 0)
        return;
    wxLogNull noLog;
    wxKill(pid, wxSIGKILL, nullptr, wxKILL_CHILDREN);
    wxKill(pid, wxSIGKILL);
}

bool IsExecutableFile(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    return access(path.fn_str(), X_OK) == 0;
}

} // namespace

// ---------------------------------------------------------------------------

wxTTSCommand& wxTTSCommand::Add(const wxString& arg)
{
    m_args.Add(arg);
    AppendDisplay(arg);
    return *this;
}

wxTTSCommand& wxTTSCommand::AddQuoted(const wxString& arg)
{
    m_args.Add(arg);
    AppendDisplay(wxT("\"") + arg + wxT("\""));
    return *this;
}

void wxTTSCommand::AppendDisplay(const wxString& shown)
{
    if (!m_display.empty())
        m_display += wxT(' ');
    m_display += shown;
}

// ---------------------------------------------------------------------------

wxTTSExternalCommandHandlerProcess::wxTTSExternalCommandHandlerProcess(wxTTSExternalCommandHandler* handler,
                                                                       const wxString& command)
    : wxProcess(handler, 1), m_command(command), m_handler(handler)
{
    Redirect();
}

bool wxTTSExternalCommandHandlerProcess::HasInput()
{
    if (!m_handler)
        return false;

    bool hasInput = false;
    wxString line;
    if (IsInputAvailable() && ReadLine(*GetInputStream(), line))
    {
        m_handler->OnOutputLine(line);
        hasInput = true;
    }
    if (IsErrorAvailable() && ReadLine(*GetErrorStream(), line))
    {
        wxString trimmed = line;
        trimmed.Trim(true);
        if (!trimmed.empty())
        {
            line = wxT("*** ") + line;
            line.Replace(wxT("\n"), wxT("\n*** "));
        }
        m_handler->OnOutputLine(line);
        return true;
    }
    return hasInput;
}

bool wxTTSExternalCommandHandlerProcess::ReadLine(wxInputStream& stream, wxString& line)
{
    wxTextInputStream text(stream, wxT(" \t"), wxConvAuto());
    line = text.ReadLine();
    // A pipe at its end reports itself readable once more: that is no line.
    return !(line.empty() && stream.Eof());
}

void wxTTSExternalCommandHandlerProcess::OnTerminate(int pid, int status)
{
    if (m_handler)
    {
        // The handler may stop existing while its output is delivered only
        // through DetachFromHandler, which clears m_handler first.
        while (m_handler && HasInput())
        {
        }
        if (m_handler)
            m_handler->ProcessEnded(this);
    }
    // The base sends the process-end event and, as nobody handles it,
    // deletes this object: touch no member afterwards.
    LogStateRestorer quiet(false);
    wxProcess::OnTerminate(pid, status);
}

void wxTTSExternalCommandHandlerProcess::DetachFromHandler()
{
    m_handler = nullptr;
    Detach();
}

// ---------------------------------------------------------------------------

wxTTSExternalCommandHandler::wxTTSExternalCommandHandler(const wxString& name, const wxString& displayName)
    : wxTTSHandler(name, displayName)
{
}

wxTTSExternalCommandHandler::~wxTTSExternalCommandHandler()
{
    KillAndDetach();
}

bool wxTTSExternalCommandHandler::Uninit()
{
    KillAndDetach();
    return true;
}

void wxTTSExternalCommandHandler::KillAndDetach()
{
    if (!m_process)
        return;
    KillProgram(m_pid);
    m_process->DetachFromHandler();
    m_process = nullptr;
}

void wxTTSExternalCommandHandler::ProcessEnded(wxTTSExternalCommandHandlerProcess* process)
{
    if (m_process == process)
        m_process = nullptr;
}

bool wxTTSExternalCommandHandler::Stop()
{
    if (!IsSpeaking())
        return true;
    if (m_pid == 0)
        return true;

    KillProgram(m_pid);

    // Wait for the end notification, but not for ever: a process that
    // refuses to go is let go of so the handler is usable again.
    wxStopWatch watch;
    while (IsSpeaking() && watch.Time() < MaxWaitMs)
    {
        wxMilliSleep(10);
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_UNKNOWN);
    }
    if (IsSpeaking())
    {
        m_process->DetachFromHandler();
        m_process = nullptr;
    }
    return true;
}

bool wxTTSExternalCommandHandler::CanSpeakConcurrently(const wxString& WXUNUSED(voice1),
                                                       const wxString& WXUNUSED(voice2)) const
{
    return true;
}

bool wxTTSExternalCommandHandler::ProcessInput()
{
    if (m_process && m_process->HasInput())
    {
        while (m_process && m_process->HasInput())
        {
        }
    }
    return true;
}

void wxTTSExternalCommandHandler::OnOutputLine(const wxString& line)
{
    m_outputLines.Add(line);
    if (m_outputLines.size() > MaxOutputLines)
        m_outputLines.RemoveAt(0, m_outputLines.size() - MaxOutputLines);
}

wxString wxTTSExternalCommandHandler::FindProgram(const wxString& location)
{
    if (location.empty())
        return wxString();
    if (location.Find(wxT('/')) != wxNOT_FOUND)
        return IsExecutableFile(location) ? location : wxString();

    wxString path;
    if (!wxGetEnv(wxT("PATH"), &path))
        return wxString();
    wxStringTokenizer dirs(path, wxT(":"), wxTOKEN_RET_EMPTY_ALL);
    while (dirs.HasMoreTokens())
    {
        wxString dir = dirs.GetNextToken();
        if (dir.empty())
            dir = wxT(".");
        const wxString candidate = wxTTSAppendPath(dir, location);
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return wxString();
}

bool wxTTSExternalCommandHandler::Launch(const wxTTSCommand& command, int options)
{
    m_lastCommand = command.GetDisplay();

    // The toolkit "starts" a program that does not exist and reports its
    // end later, so look for it first.
    if (command.IsEmpty() || FindProgram(command.GetArgs()[0]).empty())
    {
        m_pid = 0;
        return false;
    }

    // Each argument goes to the program exactly as built: no shell and no
    // splitting of one command string.
    const wxArrayString& args = command.GetArgs();
    std::vector<const wchar_t*> argv;
    argv.reserve(args.size() + 1);
    for (const wxString& arg : args)
        argv.push_back(arg.wc_str());
    argv.push_back(nullptr);

    if (options & wxTTS_SPEAK_SYNC)
    {
        // The program was found, so -1 here is its exit status 255 rather
        // than a failure to start.
        wxExecute(argv.data(), wxEXEC_BLOCK | wxEXEC_MAKE_GROUP_LEADER);
        return true;
    }

    m_process = new wxTTSExternalCommandHandlerProcess(this, m_lastCommand);
    m_pid = wxExecute(argv.data(), wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, m_process);
    if (m_pid == 0)
    {
        delete m_process;
        m_process = nullptr;
        m_pid = 0;
        return false;
    }

    if (options & wxTTS_SPEAK_SYNC_YIELD)
    {
        wxWindowDisabler disableInput;
        wxStopWatch watch;
        while (m_process && watch.Time() < MaxWaitMs)
        {
            if (wxTheApp)
                wxTheApp->Yield(true);
            if (m_process)
                wxMilliSleep(5);
        }
    }
    return true;
}

#include "support/TestSupport.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/tokenzr.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace vo::test {

namespace
{
std::vector<const wxClassInfo*>& AllowedDialogClasses()
{
    static std::vector<const wxClassInfo*> classes;
    return classes;
}
} // namespace

AllowRealModalDialogs::AllowRealModalDialogs(const wxClassInfo* dialogClass) : m_class(dialogClass)
{
    AllowedDialogClasses().push_back(dialogClass);
}

AllowRealModalDialogs::~AllowRealModalDialogs()
{
    std::vector<const wxClassInfo*>& classes = AllowedDialogClasses();
    auto it = std::find(classes.begin(), classes.end(), m_class);
    if (it != classes.end())
        classes.erase(it);
}

bool AllowRealModalDialogs::Allows(const wxObject* dialog)
{
    for (const wxClassInfo* info : AllowedDialogClasses())
        if (dialog && dialog->IsKindOf(info))
            return true;
    return false;
}

void PumpOnce()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop)
        return;
    int guard = 0;
    while (loop->Pending() && guard++ < 1000)
        loop->Dispatch();
    if (wxTheApp)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
    if (!loop->Pending())
        loop->DispatchTimeout(2);
}

bool PumpUntil(const std::function<bool()>& cond, int timeoutMs)
{
    wxStopWatch watch;
    while (!cond())
    {
        if (watch.Time() > timeoutMs)
            return cond();
        PumpOnce();
    }
    return true;
}

void PumpFor(int ms)
{
    wxStopWatch watch;
    while (watch.Time() < ms)
        PumpOnce();
}

bool RaiseAndWaitActive(wxTopLevelWindow* win, int timeoutMs)
{
    if (!win->IsShown())
        win->Show();
    win->Raise();
    return PumpUntil([win] { return win->IsActive(); }, timeoutMs);
}

bool HasFocusWithin(const wxWindow* win)
{
    for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == win)
            return true;
    return false;
}

KeyEventCounter::KeyEventCounter()
{
    wxEvtHandler::AddFilter(this);
}

KeyEventCounter::~KeyEventCounter()
{
    wxEvtHandler::RemoveFilter(this);
}

int KeyEventCounter::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_KEY_UP)
        ++m_keyUps;
    return Event_Skip;
}

bool KeyEventCounter::Char(wxUIActionSimulator& sim, int key, int modifiers, int timeoutMs)
{
    // One release for the key and one for each modifier held with it.
    size_t releases = 1;
    for (int mod : {wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT, wxMOD_META})
        if (modifiers & mod)
            ++releases;
    const size_t target = m_keyUps + releases;
    sim.Char(key, modifiers);
    return PumpUntil([&] { return m_keyUps >= target; }, timeoutMs);
}

bool HaveEspeak()
{
    wxString path;
    if (!wxGetEnv("PATH", &path))
        return false;
    wxStringTokenizer dirs(path, ":");
    while (dirs.HasMoreTokens())
    {
        const wxString dir = dirs.GetNextToken();
        if (!dir.empty() && wxFileName::IsFileExecutable(dir + "/espeak"))
            return true;
    }
    return false;
}

bool EspeakRequired()
{
    wxString value;
    return wxGetEnv("VORNA_REQUIRE_ESPEAK", &value) && value == "1";
}

} // namespace vo::test

#include "support/TestSupport.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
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

} // namespace vo::test

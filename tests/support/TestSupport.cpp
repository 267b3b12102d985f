// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/tokenzr.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace vo::test
{

namespace
{
// One entry per live AllowRealModalDialogs, duplicates included. The function-local static is
// built on first use, so an instance may register at any time without depending on static
// initialization order.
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
    // Removes a single match: with two live instances for the same class, the class stays allowed
    // until both are gone.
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

// Registered after the test main's hook, so asked before it.
class ModalDriver::Hook : public wxModalDialogHook
{
public:
    Hook(const wxClassInfo* dialogClass, std::function<void(wxDialog*)> drive)
        : m_class(dialogClass), m_drive(std::move(drive))
    {
        Register();
    }
    ~Hook() override
    {
        *m_alive = false;
        Unregister();
    }

    int m_count = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        // wxID_NONE lets the dialog run normally; any other value would become ShowModal's result
        // without the dialog being shown.
        if (!dialog->IsKindOf(m_class))
            return wxID_NONE;
        // Counted on entry, so Count() already includes a dialog whose drive is still queued.
        ++m_count;
        // Shared so that a drive queued for a dialog that outlives this hook
        // is dropped instead of running.
        std::shared_ptr<bool> alive = m_alive;
        wxTheApp->CallAfter(
            [this, alive, dialog]
            {
                // The flag must be tested before m_drive is touched, because this dangles once the
                // hook is destroyed.
                if (*alive)
                    m_drive(dialog);
            });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    const wxClassInfo* m_class;
    std::function<void(wxDialog*)> m_drive;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// m_allow is declared before m_hook, so the class is allowed before the hook starts watching and
// stays allowed until the hook is gone.
ModalDriver::ModalDriver(const wxClassInfo* dialogClass, std::function<void(wxDialog*)> drive)
    : m_allow(dialogClass), m_hook(std::make_unique<Hook>(dialogClass, std::move(drive)))
{
}

// Defined here because unique_ptr needs the complete Hook type to delete it.
ModalDriver::~ModalDriver() = default;

int ModalDriver::Count() const
{
    return m_hook->m_count;
}

void PumpOnce()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop)
        return;
    // Caps one round at 1000 dispatches, so handlers that keep posting events cannot hold the
    // caller past its own time check.
    int guard = 0;
    while (loop->Pending() && guard++ < 1000)
        loop->Dispatch();
    if (wxTheApp)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
    // The short wait keeps callers that loop on this from spinning at full speed.
    if (!loop->Pending())
        loop->DispatchTimeout(2);
}

bool PumpUntil(const std::function<bool()>& cond, int timeoutMs)
{
    wxStopWatch watch;
    while (!cond())
    {
        // The condition gets one last look, since the final round may have met it just as time ran
        // out.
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
    // A null focus or a null win gives false. The walk goes on past top-level windows, so focus in
    // a dialog whose parent is win counts too.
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
    // Event_Skip passes the event on to its normal handlers; the filter only observes.
    return Event_Skip;
}

bool KeyEventCounter::Char(wxUIActionSimulator& sim, int key, int modifiers, int timeoutMs)
{
    // One release for the key and one for each modifier held with it.
    size_t releases = 1;
    for (int mod : {wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT, wxMOD_META})
        if (modifiers & mod)
            ++releases;
    // Fixed before the keys are sent, so no release is missed. With 4 releases counted,
    // Ctrl+Shift+A waits for 4 + 3 = 7.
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
        // An empty PATH entry, as in "/bin::/usr/bin", would otherwise test "/espeak" in the root
        // folder.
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

std::string ReadFileBytes(const wxString& path)
{
    wxFFile f(path, "rb");
    std::string bytes;
    if (!f.IsOpened())
        return bytes;
    char buf[65536];
    size_t n;
    // Zero ends the loop at end of file or on a failed read, which leaves the bytes read so far.
    // Appending by length keeps embedded zero bytes.
    while ((n = f.Read(buf, sizeof buf)) > 0)
        bytes.append(buf, n);
    return bytes;
}

} // namespace vo::test

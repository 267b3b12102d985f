// Shared helpers for Vorna's tests: pumping the toolkit's event loop until
// something holds, a HOME of the test's own, and the fake speech engine.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

class wxApp;
class wxClassInfo;
class wxObject;
class wxTopLevelWindow;
class wxWindow;

namespace vo::test {

// Dispatches pending events, idle handlers and, when nothing is pending,
// waits a couple of milliseconds for timers and child-process ends.
void PumpOnce();

// Pumps until cond() holds; false when timeoutMs passed first.
bool PumpUntil(const std::function<bool()>& cond, int timeoutMs = 5000);

// Pumps for the given time whatever happens (to show that nothing arrives).
void PumpFor(int ms);

// The current test's own HOME folder (fresh and empty when the test starts).
wxString TestHome();

// Drops the cached default configuration object so the next access reads
// the store of the current HOME again.
void ResetConfig();

// Raises a frame or dialog and waits until it is the active window, so that
// simulated keys reach it (there is no window manager under Xvfb).
bool RaiseAndWaitActive(wxTopLevelWindow* win, int timeoutMs = 3000);

// True when the focus is on win or on one of its descendants.
bool HasFocusWithin(const wxWindow* win);

// While one of these lives, modal dialogs of the class given (or derived
// from it) run for real instead of failing the test, so that a key test can
// drive them with real key presses.
class AllowRealModalDialogs
{
public:
    explicit AllowRealModalDialogs(const wxClassInfo* dialogClass);
    ~AllowRealModalDialogs();
    AllowRealModalDialogs(const AllowRealModalDialogs&) = delete;
    AllowRealModalDialogs& operator=(const AllowRealModalDialogs&) = delete;

    // True when a live instance allows dialogs of this object's class.
    static bool Allows(const wxObject* dialog);

private:
    const wxClassInfo* m_class;
};

// Application object the test main installs; a test executable may define
// its own (a strong definition overrides this weak default).
wxApp* CreateTestApp();

} // namespace vo::test

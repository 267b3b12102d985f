// SPDX-License-Identifier: GPL-3.0-or-later
// Shared helpers for Vorna's tests: pumping the toolkit's event loop until
// something holds, a HOME of the test's own, and the fake speech engine.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxApp;
class wxClassInfo;
class wxDialog;
class wxObject;
class wxTopLevelWindow;
class wxUIActionSimulator;
class wxWindow;

namespace vo::test
{

// Dispatches pending events, idle handlers and, when nothing is pending,
// waits a couple of milliseconds for timers and child-process ends.
void PumpOnce();

// Pumps until cond() holds; false when timeoutMs passed first.
bool PumpUntil(const std::function<bool()>& cond, int timeoutMs = 5000);

// Pumps for the given time whatever happens (to show that nothing arrives).
void PumpFor(int ms);

// The current test's own HOME folder (fresh and empty when the test starts).
wxString TestHome();

// The bytes of a file; empty when it cannot be read.
std::string ReadFileBytes(const wxString& path);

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

// Counts the key releases the application receives while it exists, so that
// a test knows a simulated key has been handled instead of waiting a while.
class KeyEventCounter : public wxEventFilter
{
public:
    KeyEventCounter();
    ~KeyEventCounter() override;
    KeyEventCounter(const KeyEventCounter&) = delete;
    KeyEventCounter& operator=(const KeyEventCounter&) = delete;

    int FilterEvent(wxEvent& event) override;
    size_t KeyUps() const { return m_keyUps; }

    // Presses and releases key (with modifiers) and pumps until the last of
    // its releases has been handled; false when that did not happen in time.
    bool Char(wxUIActionSimulator& sim, int key, int modifiers = wxMOD_NONE, int timeoutMs = 5000);

private:
    size_t m_keyUps = 0;
};

// True when the real espeak program is on the search path.
bool HaveEspeak();
// True when the test command demands the real engine (VORNA_REQUIRE_ESPEAK=1):
// a test that needs it then fails without it instead of skipping itself.
bool EspeakRequired();

// Runs modal dialogs of the class given for real and drives each one: once
// the dialog's own loop runs, drive is called with it (queued, so inside that
// loop) to send it key presses, and must end it.
class ModalDriver
{
public:
    ModalDriver(const wxClassInfo* dialogClass, std::function<void(wxDialog*)> drive);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // How many dialogs were driven so far.
    int Count() const;

private:
    class Hook;
    AllowRealModalDialogs m_allow;
    std::unique_ptr<Hook> m_hook;
};

// Application object the test main installs; a test executable may define
// its own (a strong definition overrides this weak default).
wxApp* CreateTestApp();

} // namespace vo::test

// Ends the current test where espeak is missing: skipped, or failed when
// the test command demands the real engine.
#define VO_SKIP_OR_FAIL_WITHOUT_ESPEAK()                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        if (!::vo::test::HaveEspeak())                                                                       \
        {                                                                                                    \
            if (::vo::test::EspeakRequired())                                                                \
                FAIL() << "espeak is not installed, and VORNA_REQUIRE_ESPEAK=1 demands the real engine";     \
            GTEST_SKIP() << "espeak is not installed";                                                       \
        }                                                                                                    \
    } while (false)

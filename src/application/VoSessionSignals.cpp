// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/VoSessionSignals.h"

#include "application/VoSingleInstance.h"

#include <wx/app.h>

#include <X11/Xlib.h>

#include <csignal>
#include <unistd.h>

namespace
{

std::function<void()> g_onEndRequest;
std::function<void()> g_onNudge;
std::function<void()> g_onDisplayLost;
XIOErrorHandler g_previousIOErrorHandler = nullptr;
bool g_installed = false;

// Called by the toolkit from its event loop, not inside the signal.
void OnEndSignal(int)
{
    if (g_onEndRequest)
        g_onEndRequest();
}

void OnNudgeSignal(int)
{
    if (g_onNudge)
        g_onNudge();
}

// The X library ends the process when this returns, and so does the
// toolkit's own handler, which is kept for its message.
int OnIOError(Display* display)
{
    static bool running = false;
    if (!running && g_onDisplayLost)
    {
        running = true;
        g_onDisplayLost();
    }
    if (g_previousIOErrorHandler)
        return g_previousIOErrorHandler(display);
    _exit(1);
}

} // namespace

void VoSessionSignals::Install(std::function<void()> onEndRequest, std::function<void()> onNudge,
                               std::function<void()> onDisplayLost)
{
    g_onEndRequest = std::move(onEndRequest);
    g_onNudge = std::move(onNudge);
    g_onDisplayLost = std::move(onDisplayLost);
    if (g_installed || !wxTheApp)
        return;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        wxTheApp->SetSignalHandler(sig, OnEndSignal);
    wxTheApp->SetSignalHandler(VoSingleInstance::NudgeSignal, OnNudgeSignal);
    g_previousIOErrorHandler = XSetIOErrorHandler(OnIOError);
    g_installed = true;
}

void VoSessionSignals::Uninstall()
{
    g_onEndRequest = nullptr;
    g_onNudge = nullptr;
    g_onDisplayLost = nullptr;
    if (!g_installed || !wxTheApp)
        return;
    for (int sig : {SIGTERM, SIGHUP, SIGINT, VoSingleInstance::NudgeSignal})
        wxTheApp->SetSignalHandler(sig, SIG_DFL);
    // A nudge's default action ends the process: one that arrives while
    // this instance ends (saving, its last words) must not cut that short.
    std::signal(VoSingleInstance::NudgeSignal, SIG_IGN);
    XSetIOErrorHandler(g_previousIOErrorHandler);
    g_previousIOErrorHandler = nullptr;
    g_installed = false;
}

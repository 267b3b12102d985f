// SPDX-License-Identifier: GPL-3.0-or-later
// How the system asks a program to go: SIGTERM, SIGHUP (log-out)
// and SIGINT, and the loss of the X connection. Without handlers the first
// three end the process on the spot, and the toolkit ends it with status 1
// on the last, both without saving the settings and with the speech engine
// left speaking. Also carries the nudge a second start sends.
#pragma once

#include <functional>

class VoSessionSignals
{
public:
    // The handlers run from the event loop (signals) or from inside the
    // X library just before the process exits (lost display; no window may
    // be touched then).
    static void Install(std::function<void()> onEndRequest, std::function<void()> onNudge,
                        std::function<void()> onDisplayLost);
    // Back to the defaults (tests start and end the application many times),
    // except that a nudge is ignored from now on.
    static void Uninstall();
};

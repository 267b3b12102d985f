// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a screen reader runs in the session, as the accessibility bus
// tells every program: the property ScreenReaderEnabled of org.a11y.Status
// on org.a11y.Bus (/org/a11y/bus), read when the watch starts and followed
// through the bus's change signals while the program runs (no polling). A
// session without a bus, or without the accessibility bus service, has no
// screen reader. Nothing is started on the bus's behalf.
// GUI thread: the change arrives through GLib's main context, which the
// toolkit's event loop runs, and the listener is called there.
#pragma once

#include <functional>
#include <memory>

class VoScreenReaderWatch
{
public:
    using Listener = std::function<void(bool running)>;

    VoScreenReaderWatch();
    ~VoScreenReaderWatch();
    VoScreenReaderWatch(const VoScreenReaderWatch&) = delete;
    VoScreenReaderWatch& operator=(const VoScreenReaderWatch&) = delete;

    // Connects to the session bus and reads the property (waiting at most
    // the given time for the answer). False when there is no session bus to
    // watch; the watch then says no screen reader runs.
    bool Start(int timeoutMs = 1000);
    void Stop();
    bool IsWatching() const;

    bool IsScreenReaderRunning() const { return m_running; }
    // Called on each change, not for the value read by Start.
    void SetListener(Listener listener) { m_listener = std::move(listener); }

private:
    struct Bus;
    void Update(bool running);

    std::unique_ptr<Bus> m_bus;
    bool m_running = false;
    Listener m_listener;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// A session bus of the test's own with the system's accessibility bus
// launcher on it, and what a screen reader does there when it starts and
// ends: for the tests of a program living beside a screen reader.
#pragma once

#include "ChildProgram.h"
#include "tts/EngineTestSupport.h"

#include <gio/gio.h>

#include <wx/filename.h>

#include <fstream>
#include <memory>

namespace vo::test
{

const char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";

// Whether the session bus and the accessibility bus launcher are installed.
inline bool HaveAccessibilityBus()
{
    return wxFileExists(kLauncher) && wxFileExists("/usr/bin/dbus-daemon");
}

// The processes a process started, from /proc.
inline std::vector<pid_t> Children(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; in >> child;)
        children.push_back(child);
    return children;
}

// A private session bus (DBUS_SESSION_BUS_ADDRESS points at it while the
// object lives) and, on demand, the accessibility bus launcher on it.
class PrivateSession
{
public:
    PrivateSession()
        : m_socket(ShortFolder() + "/bus"), m_address("unix:path=" + m_socket.utf8_string()),
          m_env("DBUS_SESSION_BUS_ADDRESS", wxString::FromUTF8(m_address))
    {
        m_daemon.Start(
            {"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + m_address}, {},
            (TestHome() + "/session-bus.log").utf8_string());
        // A socket, which wxFileExists does not count as a file.
        m_ready = PumpUntil([&] { return access(m_socket.utf8_str(), F_OK) == 0; }, 5000);
    }
    ~PrivateSession()
    {
        StopLauncher();
        m_daemon.Signal(SIGTERM);
        m_daemon.Wait(5000);
        wxRemoveFile(m_socket);
        wxRmdir(wxFileName(m_socket).GetPath());
    }

    bool Ready() const { return m_ready; }

    bool StartLauncher()
    {
        m_launcher = std::make_unique<ChildProgram>();
        if (!m_launcher->Start({kLauncher, "--launch-immediately"}, {},
                               (TestHome() + "/launcher.log").utf8_string()))
            return false;
        return PumpUntil([&] { return NameOwned(); }, 5000);
    }
    // The launcher leaves its accessibility bus running: both go.
    void StopLauncher()
    {
        if (!m_launcher)
            return;
        for (pid_t child : Children(m_launcher->Pid()))
            kill(child, SIGTERM);
        m_launcher.reset();
    }

    // What a screen reader does on the bus when it starts and ends.
    bool SetScreenReader(bool on)
    {
        GVariant* reply =
            Call("org.freedesktop.DBus.Properties", "Set",
                 g_variant_new("(ssv)", "org.a11y.Status", "ScreenReaderEnabled", g_variant_new_boolean(on)));
        if (reply)
            g_variant_unref(reply);
        return reply != nullptr;
    }

    // Whether the bus says a screen reader runs (a real one sets it).
    bool IsScreenReaderOn()
    {
        GVariant* reply = Call("org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", "org.a11y.Status", "ScreenReaderEnabled"));
        bool on = false;
        if (reply)
        {
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            on = value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
            if (value)
                g_variant_unref(value);
            g_variant_unref(reply);
        }
        return on;
    }

private:
    // A socket's path must be short (108 bytes); the test's home may not be.
    static wxString ShortFolder()
    {
        char folder[] = "/tmp/vo-bus-XXXXXX";
        return mkdtemp(folder) ? wxString(folder) : TestHome();
    }

    bool NameOwned()
    {
        GVariant* reply = Call("org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", "org.a11y.Bus"),
                               "org.freedesktop.DBus", "/org/freedesktop/DBus");
        bool owned = false;
        if (reply)
        {
            gboolean has = FALSE;
            g_variant_get(reply, "(b)", &has);
            owned = has;
            g_variant_unref(reply);
        }
        return owned;
    }

    GVariant* Call(const char* interface, const char* method, GVariant* args,
                   const char* dest = "org.a11y.Bus", const char* path = "/org/a11y/bus")
    {
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            m_address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!connection)
        {
            g_variant_unref(g_variant_ref_sink(args));
            return nullptr;
        }
        GVariant* reply =
            g_dbus_connection_call_sync(connection, dest, path, interface, method, args, nullptr,
                                        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
        return reply;
    }

    wxString m_socket;
    std::string m_address;
    engine::ScopedEnv m_env;
    ChildProgram m_daemon;
    std::unique_ptr<ChildProgram> m_launcher;
    bool m_ready = false;
};

} // namespace vo::test

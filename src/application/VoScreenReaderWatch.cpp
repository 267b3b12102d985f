// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/VoScreenReaderWatch.h"

#include <gio/gio.h>

#include <cstdlib>
#include <string>

namespace
{

// Keeps a connection of its own to the session bus and turns one boolean property there into calls
// of a listener. Start connects, subscribes to changes, reads the value once while blocking, then
// watches the service's name. Later values arrive in the static callbacks of Bus, which hand them
// to Update; it drops repeats and tells the listener. The callbacks carry a raw pointer to Bus, so
// Stop cancels and unsubscribes before it frees that object.
const char kService[] = "org.a11y.Bus";
const char kPath[] = "/org/a11y/bus";
const char kInterface[] = "org.a11y.Status";
const char kProperty[] = "ScreenReaderEnabled";

// The session bus's address, without GLib's fallback of launching a bus
// for a session that has none.
std::string SessionBusAddress()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A variable that is set but empty counts as unset, and the runtime folder is tried next.
    if (address && *address)
        return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
    {
        // With XDG_RUNTIME_DIR=/run/user/1000 the result is "unix:path=/run/user/1000/bus", but
        // only if that socket exists.
        const std::string socket = std::string(runtime) + "/bus";
        if (g_file_test(socket.c_str(), G_FILE_TEST_EXISTS))
            return "unix:path=" + socket;
    }
    return std::string();
}

// The boolean inside a Get reply "(v)", or false.
bool ReplyValue(GVariant* reply)
{
    bool value = false;
    if (reply)
    {
        GVariant* inner = nullptr;
        // The "v" format hands out a new reference, hence the unref below. The type is tested
        // before reading, because a variant may hold any type; a null reply from a failed call
        // stays false.
        g_variant_get(reply, "(v)", &inner);
        if (inner && g_variant_is_of_type(inner, G_VARIANT_TYPE_BOOLEAN))
            value = g_variant_get_boolean(inner);
        if (inner)
            g_variant_unref(inner);
    }
    return value;
}

} // namespace

struct VoScreenReaderWatch::Bus
{
    // Not owned: the watch owns this Bus and stops it in its destructor, so the pointer holds as
    // long as callbacks can run.
    VoScreenReaderWatch* owner = nullptr;
    GDBusConnection* connection = nullptr;
    GCancellable* cancellable = nullptr;
    // For this and the next id, 0 means that nothing is registered, which Stop checks.
    guint signal = 0;
    guint watch = 0;

    // The new variant has a floating reference that the D-Bus call consumes. So each call needs a
    // fresh one, and nobody unrefs it.
    GVariant* GetArguments() const { return g_variant_new("(ss)", kInterface, kProperty); }

    // Asks again; the answer comes through the main context.
    void Refresh()
    {
        // The cancellable lets Stop void a pending answer, and the expected type "(v)" turns a
        // reply of another shape into an error.
        g_dbus_connection_call(connection, kService, kPath, "org.freedesktop.DBus.Properties", "Get",
                               GetArguments(), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                               cancellable, &Bus::OnReply, this);
    }

    static void OnReply(GObject* source, GAsyncResult* result, gpointer data)
    {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        // Cancelled: the watch has stopped and data may be gone.
        const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        // Only after this test may data be used. Any other error leaves the reply null, which
        // ReplyValue reads as false.
        if (!cancelled)
            static_cast<Bus*>(data)->owner->Update(ReplyValue(reply));
        if (reply)
            g_variant_unref(reply);
        if (error)
            g_error_free(error);
    }

    static void OnPropertiesChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                    GVariant* parameters, gpointer data)
    {
        Bus* bus = static_cast<Bus*>(data);
        const gchar* interface = nullptr;
        GVariant* changed = nullptr;
        GVariant* invalidated = nullptr;
        // "&s" borrows the string from parameters, while each "@" gives a new reference; so
        // changed and invalidated are released below and interface is not.
        g_variant_get(parameters, "(&s@a{sv}@as)", &interface, &changed, &invalidated);
        if (g_strcmp0(interface, kInterface) == 0)
        {
            // Must be a gboolean: the lookup writes a whole int for "b", which would overrun a
            // bool.
            gboolean value = FALSE;
            if (g_variant_lookup(changed, kProperty, "b", &value))
                bus->owner->Update(value);
            else
            {
                // The invalidated list names properties without their values, so a match has to
                // ask again. The array is ours to free, its strings are not.
                const gchar** names = g_variant_get_strv(invalidated, nullptr);
                for (const gchar** name = names; name && *name; ++name)
                    if (g_strcmp0(*name, kProperty) == 0)
                        bus->Refresh();
                g_free(names);
            }
        }
        g_variant_unref(changed);
        g_variant_unref(invalidated);
    }

    // The accessibility bus may start after the program (a screen reader
    // started later starts it) and may go away with the last of them.
    static void OnAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data)
    {
        // This also comes when the service already runs as the watch begins, so the value is then
        // read a second time; Update ignores it if nothing changed.
        static_cast<Bus*>(data)->Refresh();
    }
    static void OnVanished(GDBusConnection*, const gchar*, gpointer data)
    {
        Bus* bus = static_cast<Bus*>(data);
        if (bus->connection)
            bus->owner->Update(false);
    }
};

VoScreenReaderWatch::VoScreenReaderWatch() = default;

VoScreenReaderWatch::~VoScreenReaderWatch()
{
    // Stop doesn't go through Update, so the listener isn't called during destruction.
    Stop();
}

bool VoScreenReaderWatch::Start(int timeoutMs)
{
    Stop();
    // Stop leaves the last value standing; without this line a failed Start would go on reporting
    // it.
    m_running = false;
    const std::string address = SessionBusAddress();
    if (address.empty())
        return false;

    GError* error = nullptr;
    // A private connection instead of GLib's shared one, so that Stop may close it without cutting
    // off other users in the process.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection)
    {
        g_error_free(error);
        return false;
    }
    // Ours alone: the program goes on if the session's bus goes away.
    g_dbus_connection_set_exit_on_close(connection, FALSE);

    m_bus = std::make_unique<Bus>();
    m_bus->owner = this;
    m_bus->connection = connection;
    m_bus->cancellable = g_cancellable_new();
    // Subscribed before the read below, so a change that falls between the two is not lost. Its
    // callback runs later, from the main context.
    m_bus->signal = g_dbus_connection_signal_subscribe(
        connection, kService, "org.freedesktop.DBus.Properties", "PropertiesChanged", kPath, kInterface,
        G_DBUS_SIGNAL_FLAGS_NONE, &Bus::OnPropertiesChanged, m_bus.get(), nullptr);

    GVariant* reply = g_dbus_connection_call_sync(
        connection, kService, kPath, "org.freedesktop.DBus.Properties", "Get", m_bus->GetArguments(),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, nullptr);
    // Set directly rather than through Update, which would call the listener. A timeout or an
    // absent service gives a null reply and so false.
    m_running = ReplyValue(reply);
    if (reply)
        g_variant_unref(reply);

    m_bus->watch = g_bus_watch_name_on_connection(connection, kService, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                  &Bus::OnAppeared, &Bus::OnVanished, m_bus.get(), nullptr);
    return true;
}

void VoScreenReaderWatch::Stop()
{
    if (!m_bus)
        return;
    // Comes first, so that a Get still under way ends as cancelled and OnReply leaves the Bus
    // alone. The connection is needed for the unsubscribing and is closed after it.
    g_cancellable_cancel(m_bus->cancellable);
    if (m_bus->watch)
        g_bus_unwatch_name(m_bus->watch);
    if (m_bus->signal)
        g_dbus_connection_signal_unsubscribe(m_bus->connection, m_bus->signal);
    g_dbus_connection_close_sync(m_bus->connection, nullptr, nullptr);
    g_object_unref(m_bus->connection);
    g_object_unref(m_bus->cancellable);
    m_bus.reset();
}

bool VoScreenReaderWatch::IsWatching() const
{
    return m_bus != nullptr;
}

void VoScreenReaderWatch::Update(bool running)
{
    if (running == m_running)
        return;
    // Stored before the call, so a listener that asks IsScreenReaderRunning gets the new value.
    m_running = running;
    if (m_listener)
        m_listener(running);
}

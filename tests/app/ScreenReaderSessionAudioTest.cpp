// SPDX-License-Identifier: GPL-3.0-or-later
// The sample in a real session beside the screen reader Orca: a session bus
// and an accessibility bus of the test's own, Orca and the sample on an X
// server of their own, both speaking through one speech-dispatcher on the
// test sound server. One voice at a time; the spoken menu's item reaches
// Orca's braille after each move; and the user's choice decides who speaks
// the menu items and a dialog's focused button, never both.
#include "ChildProgram.h"
#include "PrivateSession.h"
#include "support/OwnSpeechDispatcher.h"
#include "support/SinkRecorder.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <thread>

using namespace vo::test;

namespace
{

const char kOrca[] = "/usr/bin/orca";

// How often Orca's debug file holds a line with both parts.
size_t CountLines(const std::string& text, const std::string& kind, const std::string& part)
{
    size_t n = 0;
    size_t at = 0;
    while ((at = text.find(kind, at)) != std::string::npos)
    {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        n += line.find(part) != std::string::npos ? 1 : 0;
        at += kind.size();
    }
    return n;
}

// What the speech-dispatcher's log tells: each message with the name of
// the client that sent it, and whether its output module ever began a
// message before it had ended the one before.
struct ServerLog
{
    struct Message
    {
        std::string client;
        std::string text;
    };
    std::vector<Message> messages;
    int begins = 0;
    bool overlapped = false;

    explicit ServerLog(const std::string& log)
    {
        std::map<std::string, std::string> clients;
        const std::string name = ":DATA:|SET SELF CLIENT_NAME \"";
        for (size_t at = log.find(name); at != std::string::npos; at = log.find(name, at + 1))
        {
            const size_t from = at + name.size();
            const size_t to = log.find('"', from);
            if (to != std::string::npos)
                clients[FdBefore(log, at)] = log.substr(from, to - from);
        }
        const std::string queued = "Queueing message |";
        for (size_t at = log.find(queued); at != std::string::npos; at = log.find(queued, at + 1))
        {
            const size_t from = at + queued.size();
            const size_t to = log.find("| with priority", from);
            if (to == std::string::npos)
                break;
            // The client whose data the server read last.
            const size_t data = log.rfind(":DATA:|", at);
            messages.push_back({data == std::string::npos ? std::string() : clients[FdBefore(log, data)],
                                log.substr(from, to - from)});
        }
        const std::string event = "Event from output module while speaking: |";
        bool speaking = false;
        for (size_t at = log.find(event); at != std::string::npos; at = log.find(event, at + 1))
        {
            const std::string code = log.substr(at + event.size(), 3);
            if (code == "701")
            {
                ++begins;
                overlapped = overlapped || speaking;
                speaking = true;
            }
            else if (code == "702" || code == "703")
                speaking = false;
        }
    }

    // Every message, one a line, for the messages of failures.
    std::string Listing() const
    {
        std::string text;
        for (const Message& m : messages)
            text += m.client + ": " + m.text + "\n";
        return text;
    }

    // Messages of the client (any other client than the program's for an
    // empty name) that hold the part, from the message numbered from on.
    // The connection number written just before at.
    static std::string FdBefore(const std::string& log, size_t at)
    {
        size_t digits = at;
        while (digits > 0 && isdigit(static_cast<unsigned char>(log[digits - 1])))
            --digits;
        return log.substr(digits, at - digits);
    }

    size_t Count(const std::string& client, const std::string& part, size_t from = 0) const
    {
        size_t n = 0;
        for (size_t i = from; i < messages.size(); ++i)
        {
            const Message& m = messages[i];
            n += (client.empty() ? m.client.find("Vorna") == std::string::npos
                                 : m.client.find(client) != std::string::npos) &&
                         m.text.find(part) != std::string::npos
                     ? 1
                     : 0;
        }
        return n;
    }
};

// The sample's own sound streams that play on the test sound server (it
// must have none: its speech goes through the shared service).
int OwnStreams()
{
    const wxString listing = TestHome() + wxT("/sink-inputs.txt");
    ChildProgram pactl;
    if (!pactl.Start({"/usr/bin/pactl", "list", "sink-inputs"}, {}, listing.utf8_string()) ||
        pactl.Wait(10000) != 0)
        return -1;
    // One block per stream; a corked one plays nothing.
    const std::string text = ReadFileBytes(listing);
    int count = 0;
    for (size_t at = text.find("Sink Input #"); at != std::string::npos;)
    {
        const size_t next = text.find("Sink Input #", at + 1);
        const std::string block = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (block.find("application.name = \"Vorna speech\"") != std::string::npos &&
            block.find("Corked: no") != std::string::npos)
            ++count;
        at = next;
    }
    return count;
}

// Orca's debug file as it is written. Orca buffers a plain file and writes
// it out in large blocks, long after the event; a terminal it writes line
// by line. So the file is a pseudo-terminal, drained on a thread of its own
// (a full one would stop Orca).
class DebugTerminal
{
public:
    DebugTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_path = ptsname(m_master);
        // Raw: the lines arrive as written.
        const int slave = open(m_path.c_str(), O_RDWR | O_NOCTTY);
        termios mode;
        if (slave >= 0 && tcgetattr(slave, &mode) == 0)
        {
            cfmakeraw(&mode);
            tcsetattr(slave, TCSANOW, &mode);
        }
        // Kept open here too, so that the master never reads an end while
        // Orca has not opened it yet.
        m_slave = slave;
        m_thread = std::thread([this] { Drain(); });
    }
    ~DebugTerminal()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_slave >= 0)
            close(m_slave);
        if (m_master >= 0)
            close(m_master);
    }
    const std::string& Path() const { return m_path; }
    std::string Text() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    void Drain()
    {
        char buffer[65536];
        while (!m_stop)
        {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0)
                continue;
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n > 0)
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_text.append(buffer, static_cast<size_t>(n));
            }
        }
    }

    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::string m_text;
};

class ScreenReaderSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxFileExists(kOrca) || !HaveAccessibilityBus())
            GTEST_SKIP() << "Orca or the accessibility bus (at-spi2-core, dbus) is not installed";
        ASSERT_FALSE(TestSoundServer().empty())
            << "run through ctest: the audio tests need the test sound server";
        ASSERT_FALSE(m_display.Name().empty());
        ASSERT_TRUE(m_session.Ready());
        ASSERT_TRUE(m_session.StartLauncher());
        ASSERT_TRUE(m_speechd.IsReady());
        // The toolkit's bridge puts a socket there, whose name must be short.
        char runtime[] = "/tmp/vo-run-XXXXXX";
        ASSERT_TRUE(mkdtemp(runtime));
        m_runtime = runtime;
        ASSERT_FALSE(m_debug.Path().empty());
        // As the desktop starts a screen reader: it tells the bus first
        // (Orca does not, and ends when the setting goes off), then starts
        // it. Orca shares the test's home, where the bus keeps the setting.
        ASSERT_TRUE(m_session.SetScreenReader(true));
        ASSERT_TRUE(WaitFor([&] { return m_session.IsScreenReaderOn(); }));
        ASSERT_TRUE(m_orca.Start({kOrca, "--replace", "--debug-file=" + m_debug.Path()},
                                 Env(TestHome().utf8_string()),
                                 (TestHome() + wxT("/orca.log")).utf8_string()));
        // Orca says when it listens.
        ASSERT_TRUE(WaitFor([&] { return CountLines(Debug(), "ORCA:", "Starting registry") > 0; }))
            << ReadFileBytes(TestHome() + wxT("/orca.log"));
    }

    void TearDown() override
    {
        StopSample();
        if (m_orca.Pid() > 0)
        {
            m_orca.Signal(SIGTERM);
            if (m_orca.Wait(5000) == -1)
                m_orca.Signal(SIGKILL);
        }
        if (!m_runtime.empty())
            wxFileName::Rmdir(wxString::FromUTF8(m_runtime), wxPATH_RMDIR_RECURSIVE);
    }

    // The environment of Orca and the sample: the test's display and
    // speech service, and the toolkit's accessibility bridge on.
    std::map<std::string, std::string> Env(const std::string& home) const
    {
        return {{"DISPLAY", m_display.Name()},
                {"HOME", home},
                {"XDG_CONFIG_HOME", home + "/.config"},
                {"XDG_DATA_HOME", home + "/.local/share"},
                {"XDG_RUNTIME_DIR", m_runtime},
                {"SPEECHD_ADDRESS", m_speechd.GetAddress().utf8_string()},
                {"NO_AT_BRIDGE", ""},
                {"GTK_MODULES", ""}};
    }

    // Starts the sample with the choice of who speaks the controls.
    void StartSample(bool screenReaderSpeaks)
    {
        const std::string home =
            (TestHome() + (screenReaderSpeaks ? wxT("/reader") : wxT("/program"))).utf8_string();
        wxFileName::Mkdir(wxString::FromUTF8(home + "/.config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteBytes(home + "/.config/Vorna Simple Sample.conf",
                   std::string("[SpeechPolicy]\nScreenReaderSpeaksControls=") +
                       (screenReaderSpeaks ? "1" : "0") + "\n");
        ASSERT_TRUE(m_sample.Start({VO_SAMPLE_PATH}, Env(home), home + "/sample.log"));
    }

    void StopSample()
    {
        if (m_sample.Pid() <= 0)
            return;
        m_sample.Signal(SIGTERM);
        if (m_sample.Wait(10000) == -1)
            m_sample.Signal(SIGKILL);
    }

    std::string Debug() const { return m_debug.Text(); }
    // Orca's speech and braille so far, for the messages of failures.
    std::string Presented() const
    {
        std::string lines;
        const std::string debug = Debug();
        for (size_t at = 0, end; at < debug.size(); at = end + 1)
        {
            end = debug.find('\n', at);
            if (end == std::string::npos)
                end = debug.size();
            const std::string line = debug.substr(at, end - at);
            if (line.find("SPEECH OUTPUT:") != std::string::npos ||
                line.find("BRAILLE LINE:") != std::string::npos)
                lines += line + "\n";
        }
        return lines;
    }
    ServerLog Server() const { return ServerLog(FileBytes(m_speechd.GetLogPath().utf8_string())); }
    void Key(const std::string& key) const { XDoTool(m_display.Name(), "key " + key); }
    static bool WaitFor(const std::function<bool()>& cond) { return PumpUntil(cond, 20000); }

    // Braille lines of Orca that show the menu item.
    size_t Brailled(const std::string& item) const
    {
        return CountLines(Debug(), "BRAILLE LINE:", item + " list item");
    }
    // What Orca said of the item.
    size_t SpokenByOrca(const std::string& item) const
    {
        return CountLines(Debug(), "SPEECH OUTPUT:", "'" + item + ".'");
    }

    // What Orca spoke of a line of its review starting with text (a spoken
    // move ends in a full stop instead).
    size_t Reviewed(const std::string& text) const
    {
        return CountLines(Debug(), "SPEECH OUTPUT: '" + text, "") -
               CountLines(Debug(), "SPEECH OUTPUT: '" + text + ".'", "");
    }

    // Five moves in the home menu; after each Orca's braille shows the item,
    // and Orca or the program, as chosen, speaks it.
    void WalkTheMenu(bool screenReaderSpeaks)
    {
        const struct
        {
            const char* key;
            const char* item;
        } moves[] = {{"Down", "Dialog tests"},
                     {"Down", "Speech Settings"},
                     {"Up", "Dialog tests"},
                     {"Up", "Menu item tests"},
                     {"Down", "Dialog tests"}};
        for (const auto& move : moves)
        {
            SCOPED_TRACE(std::string(move.key) + " to " + move.item);
            const size_t brailled = Brailled(move.item);
            const size_t orcaSaid = SpokenByOrca(move.item);
            const size_t programSaid = Server().Count("Vorna", move.item);
            Key(move.key);
            EXPECT_TRUE(WaitFor([&] { return Brailled(move.item) > brailled; })) << "no braille of the item";
            if (screenReaderSpeaks)
                EXPECT_TRUE(WaitFor([&] { return SpokenByOrca(move.item) > orcaSaid; }));
            else
                EXPECT_TRUE(WaitFor([&] { return Server().Count("Vorna", move.item) > programSaid; }));
            EXPECT_EQ(OwnStreams(), 0);
        }
    }

    // Opens the message box of the dialog tests and tabs to its Cancel
    // button; the number of messages the service had before the Tab.
    size_t FocusTheCancelButton()
    {
        const size_t before = CountLines(Debug(), "BRAILLE LINE:", "Testing Message Dialog frame");
        m_dialogFrom = Server().messages.size();
        for (const char* key : {"Return", "Down", "Down", "Return"})
            Key(key);
        EXPECT_TRUE(WaitFor(
            [&] { return CountLines(Debug(), "BRAILLE LINE:", "Testing Message Dialog frame") > before; }));
        // What the program says as the dialog opens goes first.
        EXPECT_TRUE(WaitFor([&] { return Server().Count("Vorna", "Information", m_dialogFrom) > 0; }));
        const size_t messages = Server().messages.size();
        m_dialogBraille = CountLines(Debug(), "BRAILLE LINE:", "Testing Message Dialog frame");
        Key("Tab");
        return messages;
    }

    PrivateDisplay m_display;
    PrivateSession m_session;
    OwnSpeechDispatcher m_speechd{5};
    ChildProgram m_orca;
    ChildProgram m_sample;
    DebugTerminal m_debug;
    std::string m_runtime;
    size_t m_dialogFrom = 0;
    size_t m_dialogBraille = 0;
};

} // namespace

TEST_F(ScreenReaderSession, OneVoiceAtATimeAndTheMenuInBrailleWhoeverSpeaks)
{
    // The default: the screen reader speaks the menu items and controls.
    StartSample(true);
    ASSERT_TRUE(
        WaitFor([&] { return Brailled("Menu item tests") > 0 && SpokenByOrca("Menu item tests") > 0; }))
        << Presented() << FileBytes((TestHome() + wxT("/reader/sample.log")).utf8_string());
    // Both spoke at start-up, through the one service (Orca the first item,
    // above; whether it also names the frame first depends on how soon the
    // list takes the focus, so that is not asked).
    EXPECT_TRUE(WaitFor([&] { return Server().Count("Vorna", "Welcome") > 0; }));
    EXPECT_EQ(OwnStreams(), 0);
    WalkTheMenu(true);
    EXPECT_EQ(Server().Count("Vorna", "Selecting"), 0u) << "the program spoke a menu item too";
    // Orca's review of the screen starts at the current item: the line it
    // speaks is the item's text, not the menu bar's.
    const size_t reviewed = Reviewed("Dialog tests");
    const size_t menuBar = CountLines(Debug(), "SPEECH OUTPUT:", "'File View Tests");
    Key("KP_Up");
    EXPECT_TRUE(WaitFor([&] { return Reviewed("Dialog tests") > reviewed; })) << Presented();
    EXPECT_EQ(CountLines(Debug(), "SPEECH OUTPUT:", "'File View Tests"), menuBar) << Presented();

    size_t tab = FocusTheCancelButton();
    EXPECT_TRUE(WaitFor([&] { return CountLines(Debug(), "SPEECH OUTPUT:", "Cancel push button") > 0; }));
    EXPECT_EQ(Server().Count("Vorna", "Cancel", tab), 0u) << "the program spoke the button too\n"
                                                          << Server().Listing();
    StopSample();

    // The program's choice: it speaks them, Orca only brailles the menu.
    const size_t orcaCancel = CountLines(Debug(), "SPEECH OUTPUT:", "Cancel push button");
    const size_t orcaItems = SpokenByOrca("Dialog tests") + SpokenByOrca("Menu item tests");
    const size_t welcomes = Server().Count("Vorna", "Welcome");
    const size_t firstItemShown = Brailled("Menu item tests");
    StartSample(false);
    ASSERT_TRUE(WaitFor([&] { return Server().Count("Vorna", "Welcome") > welcomes; }));
    // The welcome comes while the window is still being built: the keys
    // wait until the list has the focus.
    ASSERT_TRUE(WaitFor([&] { return Brailled("Menu item tests") > firstItemShown; })) << Presented();
    WalkTheMenu(false);
    tab = FocusTheCancelButton();
    EXPECT_TRUE(WaitFor([&] { return Server().Count("Vorna", "Cancel", tab) > 0; })) << Server().Listing();
    // Orca has taken in the new focus (and shows the muted button as
    // nothing).
    EXPECT_TRUE(WaitFor(
        [&]
        { return CountLines(Debug(), "BRAILLE LINE:", "Testing Message Dialog frame") > m_dialogBraille; }))
        << Presented();
    EXPECT_EQ(CountLines(Debug(), "SPEECH OUTPUT:", "Cancel push button"), orcaCancel)
        << "Orca spoke the button the program speaks";
    EXPECT_EQ(SpokenByOrca("Dialog tests") + SpokenByOrca("Menu item tests"), orcaItems)
        << "Orca spoke a menu item the program speaks";

    const ServerLog server = Server();
    EXPECT_FALSE(server.overlapped) << "the service played two messages at once";
    EXPECT_GT(server.begins, 10);
    EXPECT_EQ(OwnStreams(), 0);
}

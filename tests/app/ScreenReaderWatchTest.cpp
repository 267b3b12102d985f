// SPDX-License-Identifier: GPL-3.0-or-later
// The screen reader watch on a session bus of the test's own, with the
// system's accessibility bus launcher on it: what a screen reader sets when
// it starts and clears when it ends is seen at start and while running, and
// a session without either has no screen reader.
#include "application/VoScreenReaderWatch.h"

#include "PrivateSession.h"

#include <gtest/gtest.h>

using namespace vo::test;
using vo::test::engine::ScopedEnv;

namespace
{

class ScreenReaderWatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveAccessibilityBus())
            GTEST_SKIP() << "at-spi2-core or dbus is not installed";
    }
};

} // namespace

// No bus in the environment and none at the usual place: nothing to watch,
// no screen reader, and no bus started for it.
TEST_F(ScreenReaderWatchTest, ASessionWithoutABusHasNoScreenReader)
{
    const wxString runtime = TestHome() + "/runtime";
    ASSERT_TRUE(wxFileName::Mkdir(runtime, 0700, wxPATH_MKDIR_FULL));
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", wxString());
    wxUnsetEnv("DBUS_SESSION_BUS_ADDRESS");
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime);
    VoScreenReaderWatch watch;
    EXPECT_FALSE(watch.Start());
    EXPECT_FALSE(watch.IsWatching());
    EXPECT_FALSE(watch.IsScreenReaderRunning());

    // A bus, but no accessibility bus on it.
    PrivateSession session;
    ASSERT_TRUE(session.Ready());
    EXPECT_TRUE(watch.Start());
    EXPECT_TRUE(watch.IsWatching());
    EXPECT_FALSE(watch.IsScreenReaderRunning());
}

// A screen reader already running is seen at start; one that starts or
// ends while the program runs is told once per change; the accessibility
// bus going away ends it, and one started later is followed.
TEST_F(ScreenReaderWatchTest, FollowsTheScreenReaderAsItComesAndGoes)
{
    PrivateSession session;
    ASSERT_TRUE(session.Ready());
    ASSERT_TRUE(session.StartLauncher());
    ASSERT_TRUE(session.SetScreenReader(true));

    VoScreenReaderWatch watch;
    std::vector<bool> told;
    watch.SetListener([&](bool running) { told.push_back(running); });
    ASSERT_TRUE(watch.Start());
    EXPECT_TRUE(watch.IsScreenReaderRunning());

    ASSERT_TRUE(session.SetScreenReader(false));
    ASSERT_TRUE(PumpUntil([&] { return !watch.IsScreenReaderRunning(); }));
    ASSERT_TRUE(session.SetScreenReader(true));
    ASSERT_TRUE(PumpUntil([&] { return watch.IsScreenReaderRunning(); }));
    ASSERT_TRUE(session.SetScreenReader(true)); // no change, nothing told
    session.StopLauncher();
    ASSERT_TRUE(PumpUntil([&] { return !watch.IsScreenReaderRunning(); }));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(told, (std::vector<bool>{false, true, false}));

    // The bus launcher started after the program, as a screen reader
    // started later starts it.
    told.clear();
    ASSERT_TRUE(session.StartLauncher());
    ASSERT_TRUE(session.SetScreenReader(true));
    ASSERT_TRUE(PumpUntil([&] { return watch.IsScreenReaderRunning(); }));
    EXPECT_EQ(told, (std::vector<bool>{true}));

    // Stopped, the watch tells nothing more.
    watch.Stop();
    EXPECT_FALSE(watch.IsWatching());
    ASSERT_TRUE(session.SetScreenReader(false));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(told, (std::vector<bool>{true}));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A stored window geometry can never leave the program unusable: too small,
// zero, larger than the screen or off every screen, the window opens on the
// screen at a size where the menu list shows its rows, a Down is spoken,
// and the corrected geometry is what gets saved.
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "application/VoSettingsStore.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenuListCtrl.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"
#include "tts/wxTTSTransformer.h"

#include "AppStateGuard.h"
#include "SampleSpeechSetup.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

namespace
{

// Starts and stops the sample application once per case inside one process, each time with a
// different bad rectangle in its settings file. A round writes the file, runs OnInit, checks the
// frame, the list and the speech for one key press, then closes the frame, runs OnExit and reads
// the file back. The application object, the settings file and the engine log are shared by the
// rounds, so each round resets what it depends on.
class AppGeometryKeysTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(vo::test::UseFixtureEngine(app.GetViewManager().GetSpeech())); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    AppStateGuard m_savedState;
    VoSampleApp& app = wxGetApp();
    vo::test::FakeEngine m_engine;
    wxUIActionSimulator m_sim;
};

TEST_F(AppGeometryKeysTest, StoredGeometryIsBroughtBackToAUsableWindow)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // The first three cases are too small in height or in both directions, the fourth is too
    // large, and the last two are about position.
    const struct
    {
        const char* name;
        wxRect stored;
    } cases[] = {
        {"300 pixels high", wxRect(10, 10, 800, 300)},
        {"tiny", wxRect(10, 10, 120, 80)},
        {"zero by zero", wxRect(0, 0, 0, 0)},
        {"larger than the screen", wxRect(-1, -1, 9000, 7000)},
        {"off every screen", wxRect(6000, 5000, 800, 500)},
        {"off to the top left", wxRect(-4000, -3000, 640, 480)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString file = VoSettingsStore::GetDefaultPath();
        {
            VoSettingsStore store(file);
            store.Load();
            store.GetConfig().Write("WindowSize/X", c.stored.x);
            store.GetConfig().Write("WindowSize/Y", c.stored.y);
            store.GetConfig().Write("WindowSize/Width", c.stored.width);
            store.GetConfig().Write("WindowSize/Height", c.stored.height);
            ASSERT_TRUE(store.Save());
        }
        // Emptied so that the wait for one run below counts only this start's speech.
        m_engine.Clear();
        // The application object outlives a round, so the last case's rectangle could otherwise
        // carry over.
        app.m_frameRect = wxRect(-1, -1, 800, 500);
        app.GetViewManager().GetSpeech().GetPolicy().EnableSpeech(false);
        ASSERT_TRUE(app.OnInit());
        SampleMainFrame* frame = VoSampleApp::GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(vo::test::RaiseAndWaitActive(frame));
        ASSERT_TRUE(m_engine.WaitForRuns(1)) << "no welcome";

        // Kept as a copy, because the frame is gone by the time the saved values are compared.
        const wxRect rect = frame->GetRect();
        EXPECT_GE(rect.width, VoSampleApp::kMinFrameSize.x);
        EXPECT_GE(rect.height, VoSampleApp::kMinFrameSize.y);
        EXPECT_TRUE(screen.Contains(rect))
            << "at " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;

        // The list shows at least four rows, and the arrow keys speak.
        VoMenuListCtrl* list = frame->GetContainerCtrl()->GetMenuListCtrl();
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(0, row));
        // With rows 20 pixels high, the client area must be at least 80.
        EXPECT_GE(list->GetClientSize().y, 4 * row.height);
        // Lets late start-up speech arrive before the count is taken, so it is not mistaken for
        // the answer to the key.
        vo::test::PumpFor(300);
        const size_t before = m_engine.RunCount();
        m_sim.Char(WXK_DOWN);
        ASSERT_TRUE(m_engine.WaitForRuns(before + 1));
        EXPECT_EQ(m_engine.Runs().back().args.back(), "\nSelecting 2, Dialog tests.\n");

        frame->Close();
        // Close destroys the frame later, from the event loop, so events are pumped until no
        // top-level window is left.
        ASSERT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.OnExit();

        // What is saved opens usable again.
        VoSettingsStore store(file);
        ASSERT_EQ(store.Load(), VoSettingsStore::LOAD_OK);
        // A missing key reads as 0, and a width or height of 0 cannot equal the frame's.
        const wxRect saved(store.GetConfig().ReadLong("WindowSize/X", 0),
                           store.GetConfig().ReadLong("WindowSize/Y", 0),
                           store.GetConfig().ReadLong("WindowSize/Width", 0),
                           store.GetConfig().ReadLong("WindowSize/Height", 0));
        EXPECT_EQ(saved, rect);
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Real self-voiced dialogs driven by key presses: a view manager of the
// test's own with speech on and the fake engine on both channels, the
// framework's help provider installed, and a way to run a dialog modally
// while a driver presses keys inside it.
#pragma once

#include "dialogs/VoHelpProvider.h"
#include "dialogs/VoHtmlToolTip.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"

#include "support/DialogDriver.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"
#include "support/UtteranceWatch.h"
#include "voicing/VoicingFixtures.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vo::test
{

class VoicedDialogFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<VoViewManager>();
        VoSpeech& speech = m_manager->GetSpeech();
        speech.GetPolicy().EnableSpeech(true);
        speech.GetPolicy().SetVerbosity(3);
        for (int channel : {0, 1})
        {
            wxTTSHandler* espeak = speech.GetTextToSpeech(channel, false).FindHandler("eSpeak");
            ASSERT_NE(espeak, nullptr);
            espeak->SetProgramLocation(FakeEngine::Path());
        }
        AddStockSpeechShortcuts(m_shortcuts);
        m_manager->SetShortcutManager(&m_shortcuts);
        // No container to flush at idle time: flush once the event that
        // queued speech has been handled, as the container would.
        speech.SetQueuedCallback(
            [this]
            {
                if (m_flushPending)
                    return;
                m_flushPending = true;
                wxTheApp->CallAfter(
                    [this]
                    {
                        m_flushPending = false;
                        if (m_manager)
                            m_manager->GetSpeech().Flush();
                    });
            });
        m_provider = new VoHelpProvider(&speech);
        m_oldProvider = wxHelpProvider::Set(m_provider);
        m_said = std::make_unique<UtteranceWatch>(speech, m_engine);
    }

    void TearDown() override
    {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); });
        PumpFor(20);
        delete wxHelpProvider::Set(m_oldProvider);
        m_said.reset();
        m_manager.reset();
    }

    VoSpeech& Speech() { return m_manager->GetSpeech(); }

    // Shows the dialog modally with the driver running inside it.
    int RunModal(wxDialog& dialog, const std::function<void()>& driver)
    {
        DialogDriver drive(dialog.GetClassInfo(), [&](wxDialog&) { driver(); });
        return dialog.ShowModal();
    }

    // Utterances since the last take (at least atLeast of them).
    std::vector<std::string> Said(size_t atLeast = 1) { return m_said->Take(atLeast); }

    // A key that must say exactly one thing.
    std::string Say(int keyCode, int modifiers = wxMOD_NONE)
    {
        EXPECT_EQ(m_said->Unread(), 0u) << "an utterance came late, before key " << keyCode;
        EXPECT_TRUE(m_keys.Char(m_sim, keyCode, modifiers)) << "key " << keyCode << " did not arrive";
        return m_said->TakeOne();
    }

    // A key that must say nothing.
    bool SaysNothing(int keyCode, int modifiers = wxMOD_NONE)
    {
        EXPECT_TRUE(m_keys.Char(m_sim, keyCode, modifiers)) << "key " << keyCode << " did not arrive";
        return m_said->Silent();
    }

    // A key that closes the dialog: its release may never be delivered.
    void CloseWith(int keyCode, int modifiers = wxMOD_NONE)
    {
        EXPECT_EQ(m_said->Unread(), 0u) << "an utterance came late, before key " << keyCode;
        m_sim.Char(keyCode, modifiers);
    }

    // Puts the focus on a window and forgets what that said.
    void FocusOn(wxWindow* window)
    {
        window->SetFocus();
        EXPECT_TRUE(PumpUntil([window] { return HasFocusWithin(window); }));
        m_said->Take(0);
    }

    std::unique_ptr<VoViewManager> m_manager;
    wxShortcutManager m_shortcuts;
    FakeEngine m_engine;
    std::unique_ptr<UtteranceWatch> m_said;
    KeyEventCounter m_keys;
    wxUIActionSimulator m_sim;
    VoHelpProvider* m_provider = nullptr;
    wxHelpProvider* m_oldProvider = nullptr;
    bool m_flushPending = false;
};

} // namespace vo::test

// SPDX-License-Identifier: GPL-3.0-or-later
// Speech queued while an event is handled is spoken as soon as the event
// loop is back, without waiting for the toolkit's idle events, and still as
// one utterance with everything that belongs with it.
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"
#include "support/UtteranceWatch.h"
#include "tts/wxTTSHandler.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <memory>

using namespace vo::test;

namespace
{

class ContainerIdleUpdateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<VoViewManager>();
        VoSpeech& speech = m_manager->GetSpeech();
        for (int channel : {0, 1})
        {
            wxTTSHandler* espeak = speech.GetTextToSpeech(channel, false).FindHandler(wxT("eSpeak"));
            ASSERT_NE(espeak, nullptr);
            espeak->SetProgramLocation(FakeEngine::Path());
            ASSERT_TRUE(speech.GetTextToSpeech(channel, false).SetEngine(wxT("eSpeak")));
        }
        speech.GetPolicy().EnableSpeech(true);
        m_said = std::make_unique<UtteranceWatch>(speech, m_engine);

        m_frame = new wxFrame(nullptr, wxID_ANY, "container", wxDefaultPosition, wxSize(600, 400));
        m_container = new VoContainerCtrl(m_frame, wxID_ANY);
        VoStandardMenuController* controller = new VoStandardMenuController;
        controller->SetMenuListCtrl(m_container->GetMenuListCtrl());
        controller->SetViewManager(m_manager.get());
        m_manager->SetMenuController(controller);
        m_manager->SetContainerCtrl(m_container);
        m_container->SetMenuController(controller);
        m_container->Bind(wxEVT_IDLE,
                          [this](wxIdleEvent& event)
                          {
                              ++m_containerIdleEvents;
                              event.Skip();
                          });
        m_frame->Show();
        PumpFor(50);

        // From here on the container gets no idle events at all: whatever is
        // spoken came by the other road.
        wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
        m_containerIdleEvents = 0;
    }

    void TearDown() override
    {
        wxIdleEvent::SetMode(wxIDLE_PROCESS_ALL);
        m_container->SetMenuController(nullptr);
        m_frame->Destroy();
        PumpFor(10);
        m_said.reset();
        m_manager.reset();
    }

    // The texts the engine was started with, once speech has been quiet.
    std::vector<std::string> Utterances() { return m_said->Take(); }

    FakeEngine m_engine;
    std::unique_ptr<VoViewManager> m_manager;
    std::unique_ptr<UtteranceWatch> m_said;
    wxFrame* m_frame = nullptr;
    VoContainerCtrl* m_container = nullptr;
    int m_containerIdleEvents = 0;
};

TEST_F(ContainerIdleUpdateTest, SpeechQueuedTogetherIsSpokenTogetherWithoutIdleEvents)
{
    m_manager->GetSpeech().Say(wxT("One."));
    m_manager->GetSpeech().Say(wxT("Two."));
    EXPECT_EQ(Utterances(), (std::vector<std::string>{"\nOne.\nTwo."}));
    EXPECT_EQ(m_containerIdleEvents, 0);
    EXPECT_EQ(m_manager->GetSpeech().GetQueueLength(VoCHANNEL_ALL), 0u);
}

// An event posted by the handler that queued speech may queue more of it;
// both are spoken as one utterance, as when idle time does the flushing.
TEST_F(ContainerIdleUpdateTest, SpeechWaitsForEventsPostedWithIt)
{
    wxTheApp->CallAfter([this] { m_manager->GetSpeech().Say(wxT("Two.")); });
    m_manager->GetSpeech().Say(wxT("One."));
    EXPECT_EQ(Utterances(), (std::vector<std::string>{"\nOne.\nTwo."}));
}

// A container that is gone is not woken by speech queued afterwards.
TEST_F(ContainerIdleUpdateTest, DestroyedContainerIsForgotten)
{
    m_container->SetMenuController(nullptr);
    m_frame->Destroy();
    PumpUntil([this] { return m_manager->GetContainerCtrl() == nullptr; });
    EXPECT_EQ(m_manager->GetContainerCtrl(), nullptr);
    m_manager->GetSpeech().Say(wxT("Nobody flushes this."));
    PumpFor(100);
    EXPECT_EQ(m_manager->GetSpeech().GetUtteranceCount(), 0u);
    EXPECT_EQ(m_manager->GetSpeech().GetQueueLength(VoCHANNEL_ALL), 1u) << "still waiting";
    m_frame = new wxFrame(nullptr, wxID_ANY, "placeholder");
    m_container = new VoContainerCtrl(m_frame, wxID_ANY);
}

} // namespace

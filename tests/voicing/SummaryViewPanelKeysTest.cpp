// SPDX-License-Identifier: GPL-3.0-or-later
// The summary view's reading buttons pressed with real keys on a fixed text:
// what the content voice is asked to say for each, where the caret goes, and
// how the stop and pause buttons follow the content channel.
#include "voicing/VoSummaryViewPanel.h"
#include "voicing/VoTextCtrl.h"

#include "VoicingFixtures.h"
#include "speech/SpeechFixtures.h"
#include "support/UtteranceWatch.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>

namespace
{

using namespace vo::test;

// Presses the summary panel's buttons with real keys and checks what two recording engines, one
// for each voice, are asked to say, stop, pause and resume. SetUp installs the recorders, puts an
// utterance watch over the speech, fills the panel with this text and waits until the frame is
// active. Press then focuses a button, lets its sentence finish, clears both recorders, sends a
// space and returns the content voice's words. Tests also set the recorders' speaking flags, which
// decide whether Stop and Pause are enabled.
const char* const kText = "First sentence. Second one here. Third and last.";

class SummaryViewPanelKeysTest : public VoicingFixture
{
protected:
    void SetUp() override
    {
        VoicingFixture::SetUp();
        // Both voices are recorders: what each is asked to say, and the
        // content voice's speaking and paused states, are the test's to read
        // and set.
        for (int channel : {VoCHANNEL_MAIN, VoCHANNEL_CONTENT})
        {
            wxTextToSpeech& tts = Speech().GetTextToSpeech(channel, false);
            RecordingHandler* recorder = new RecordingHandler("Recorder");
            tts.AddHandler(recorder);
            // The name must be the one the recorder was created with. A failure ends SetUp, and
            // gtest then skips the test body, so no test runs with a null recorder.
            ASSERT_TRUE(tts.SetEngine("Recorder"));
            (channel == VoCHANNEL_MAIN ? m_main : m_content) = recorder;
        }
        m_said = std::make_unique<UtteranceWatch>(Speech(), m_engine);

        m_frame = new wxFrame(nullptr, wxID_ANY, "Summary", wxDefaultPosition, wxSize(600, 400));
        m_panel = new VoSummaryViewPanel(m_frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
        m_panel->GetTextCtrl()->SetValue(kText);
        m_frame->Show();
        // Simulated keys go to whatever window has the focus, so no key may be sent before this
        // frame is active.
        ASSERT_TRUE(RaiseAndWaitActive(m_frame));
        // Showing and activating the frame may itself be spoken; waiting here keeps those words
        // out of the first check.
        EXPECT_TRUE(m_said->Settle());
    }
    void TearDown() override
    {
        // The watch was built on the speech object, so it goes before the base fixture. Resetting
        // is harmless if SetUp failed before creating it.
        m_said.reset();
        VoicingFixture::TearDown();
    }

    // Gives null if the panel has no window with this id or the window is not a wxButton.
    wxButton* Button(int id) { return wxDynamicCast(m_panel->FindWindow(id), wxButton); }

    // Focuses the button (its sentence goes to the main voice) and presses
    // it with the space bar; returns what the content voice was asked to say.
    std::vector<std::string> Press(int id)
    {
        wxButton* button = Button(id);
        button->SetFocus();
        // The focus may arrive only after events are pumped; a space sent sooner could go to
        // another window.
        EXPECT_TRUE(PumpUntil([button] { return HasFocusWithin(button); }));
        EXPECT_TRUE(m_said->Settle());
        // Clearing after the focus sentence has settled leaves just the words caused by the space.
        // The main recorder is cleared too, so a test can check its words after Press returns.
        m_main->m_spoken.clear();
        m_content->m_spoken.clear();
        EXPECT_TRUE(m_keys.Char(m_sim, WXK_SPACE));
        EXPECT_TRUE(m_said->Settle());
        return m_content->m_spoken;
    }

    bool Enabled(int id)
    {
        // wx normally sends update events in idle time. Asking for them here brings the buttons up
        // to date with the recorder before the state is read, and the recurse flag reaches the
        // panel's children.
        m_panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return Button(id)->IsEnabled();
    }

    long Caret() { return m_panel->GetTextCtrl()->GetInsertionPoint(); }

    RecordingHandler* m_main = nullptr;
    RecordingHandler* m_content = nullptr;
    std::unique_ptr<UtteranceWatch> m_said;
    KeyEventCounter m_keys;
    wxUIActionSimulator m_sim;
    wxFrame* m_frame = nullptr;
    VoSummaryViewPanel* m_panel = nullptr;
};

TEST_F(SummaryViewPanelKeysTest, SpeakAllAndFromTheCaretReadOnTheContentVoice)
{
    // Position 16 is the S of "Second": "First sentence." takes 15 characters and a space follows.
    // Speak All ignores the caret, and speaking from the cursor starts there.
    m_panel->GetTextCtrl()->SetInsertionPoint(16);
    EXPECT_EQ(Press(VoSummaryViewPanel::ID_SPEAK_ALL),
              std::vector<std::string>{"\nFirst sentence. Second one here. Third and last."});
    EXPECT_EQ(Caret(), 16) << "reading all leaves the caret";
    EXPECT_EQ(m_main->m_spoken, std::vector<std::string>{"\npressed button Speak All"}) << "the main voice";
    EXPECT_EQ(Press(VoSummaryViewPanel::ID_SPEAK_FROM_CURSOR),
              std::vector<std::string>{"\nSecond one here. Third and last."});
    EXPECT_EQ(Caret(), 16);

    // An empty text says nothing and does not stop what is being said.
    m_panel->GetTextCtrl()->SetValue("");
    m_content->m_speaking = true;
    const int stops = m_content->m_stops;
    EXPECT_EQ(Press(VoSummaryViewPanel::ID_SPEAK_ALL), std::vector<std::string>());
    EXPECT_EQ(m_content->m_stops, stops);
}

TEST_F(SummaryViewPanelKeysTest, SentenceButtonsWalkThroughTheTextMovingTheCaret)
{
    // The sentences start at 0, 16 and 33, so two presses reach the last one. The third press says
    // nothing and leaves the caret at 33.
    m_panel->GetTextCtrl()->SetInsertionPoint(0);
    EXPECT_EQ(Press(VoSummaryViewPanel::ID_NEXT_SENTENCE), std::vector<std::string>{"\nSecond one here."});
    EXPECT_EQ(Caret(), 16);
    EXPECT_EQ(Press(VoSummaryViewPanel::ID_NEXT_SENTENCE), std::vector<std::string>{"\nThird and last."});
    EXPECT_EQ(Caret(), 33);
    EXPECT_EQ(Press(VoSummaryViewPanel::ID_NEXT_SENTENCE), std::vector<std::string>())
        << "no sentence after the last";
    EXPECT_EQ(Caret(), 33);
    // Position 20 is inside the second sentence, which starts at 16. The previous sentence is
    // still the first one, not the start of the current one.
    m_panel->GetTextCtrl()->SetInsertionPoint(20);
    EXPECT_EQ(Press(VoSummaryViewPanel::ID_PREVIOUS_SENTENCE), std::vector<std::string>{"\nFirst sentence."});
    EXPECT_EQ(Caret(), 0);
}

TEST_F(SummaryViewPanelKeysTest, TheSentenceButtonsAreSpokenByTheirNames)
{
    wxButton* previous = Button(VoSummaryViewPanel::ID_PREVIOUS_SENTENCE);
    previous->SetFocus();
    EXPECT_TRUE(PumpUntil([previous] { return HasFocusWithin(previous); }));
    EXPECT_TRUE(m_said->Settle());
    // Drops the words for the Previous button, so that only what the Tab key causes is compared.
    m_main->m_spoken.clear();
    EXPECT_TRUE(m_keys.Char(m_sim, WXK_TAB));
    EXPECT_TRUE(m_said->Settle());
    EXPECT_EQ(m_main->m_spoken, std::vector<std::string>{"\nbutton. Next sentence.\n"});
}

TEST_F(SummaryViewPanelKeysTest, StopAndPauseFollowTheContentVoice)
{
    using P = VoSummaryViewPanel;
    EXPECT_FALSE(Enabled(P::ID_STOP)) << "nothing is being said";
    EXPECT_FALSE(Enabled(P::ID_PAUSE));
    EXPECT_EQ(Button(P::ID_PAUSE)->GetLabel(), "Paus&e");

    // Makes the recorder count as speaking once it has been given something to say; otherwise Stop
    // and Pause would have nothing to follow.
    m_content->m_speakingAfterSpeak = true;
    Press(P::ID_SPEAK_ALL);
    EXPECT_TRUE(Enabled(P::ID_STOP));
    EXPECT_TRUE(Enabled(P::ID_PAUSE));

    // One button does both jobs: this press pauses and changes the label to "R&esume", and the
    // next press resumes and restores "Paus&e".
    Press(P::ID_PAUSE);
    EXPECT_EQ(m_content->m_pauses, 1);
    EXPECT_TRUE(Enabled(P::ID_PAUSE));
    EXPECT_EQ(Button(P::ID_PAUSE)->GetLabel(), "R&esume");
    EXPECT_TRUE(Enabled(P::ID_STOP)) << "paused counts as speaking";

    Press(P::ID_PAUSE);
    EXPECT_EQ(m_content->m_resumes, 1);
    EXPECT_EQ(Button(P::ID_PAUSE)->GetLabel(), "Paus&e");

    // Earlier speech may already have stopped either voice, so the counts are compared with these
    // starting values. The content voice must gain exactly one stop.
    const int stops = m_content->m_stops;
    const int mainStops = m_main->m_stops;
    Press(P::ID_STOP);
    EXPECT_EQ(m_content->m_stops, stops + 1);
    EXPECT_EQ(m_main->m_stops, mainStops) << "only the content voice stops";
    EXPECT_FALSE(Enabled(P::ID_STOP));
    EXPECT_FALSE(Enabled(P::ID_PAUSE));
}

TEST_F(SummaryViewPanelKeysTest, WithOneVoiceTheButtonsActOnTheMainVoice)
{
    using P = VoSummaryViewPanel;
    Speech().GetPolicy().EnableMultipleVoices(false);
    m_main->m_speakingAfterSpeak = true;
    // With one voice the content recorder gets nothing, so Press returns an empty list and the
    // sentence is found in the main recorder.
    EXPECT_EQ(Press(P::ID_NEXT_SENTENCE), std::vector<std::string>());
    EXPECT_EQ(m_main->m_spoken, std::vector<std::string>{"\nSecond one here."});
    // Press is not used for Stop: the focus sentence now goes to the same voice, so the speaking
    // state has to be set after that sentence settles and before the key.
    wxButton* stop = Button(P::ID_STOP);
    stop->SetFocus();
    EXPECT_TRUE(PumpUntil([stop] { return HasFocusWithin(stop); }));
    EXPECT_TRUE(m_said->Settle());
    m_main->m_speaking = true;
    // Turned off so that the Stop button's own words do not set the recorder speaking again, which
    // would keep Stop enabled at the end.
    m_main->m_speakingAfterSpeak = false;
    EXPECT_TRUE(Enabled(P::ID_STOP));
    const int stops = m_main->m_stops;
    EXPECT_TRUE(m_keys.Char(m_sim, WXK_SPACE));
    EXPECT_TRUE(m_said->Settle());
    // Checks for more stops, not exactly one, because the button's own speech shares this voice
    // and may stop it too.
    EXPECT_GT(m_main->m_stops, stops);
    EXPECT_FALSE(Enabled(P::ID_STOP));
}

} // namespace

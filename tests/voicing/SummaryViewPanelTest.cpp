// SPDX-License-Identifier: GPL-3.0-or-later
// The summary panel's reading buttons: what they read, where the caret goes,
// and how the stop and pause buttons follow the content channel.
#include "voicing/VoStandardAdapters.h"
#include "voicing/VoSummaryViewPanel.h"
#include "voicing/VoTextCtrlAdapter.h"

#include "VoicingFixtures.h"
#include "speech/SpeechFixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>

namespace
{

using namespace vo::test;

// Checks the summary panel by sending button events straight to its buttons, without real keys or
// focus, and reading back what was said. Press builds the click, and Said turns the recorded
// events into plain texts, so each comparison covers the words since the last reading. The tests
// cover the sentence walk with its caret positions, which owner records which adapter, and how
// Stop and Pause follow the channel that carries content. For the last of these, recorders replace
// the engines and their speaking state is set by hand.
class SummaryViewPanelTest : public VoicingFixture
{
protected:
    void SetUp() override
    {
        VoicingFixture::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Summary", wxDefaultPosition, wxSize(600, 400));
        m_panel = new VoSummaryViewPanel(m_frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
        m_frame->Show();
    }

    // Gives null for an unknown id or a window that is not a wxButton.
    wxButton* Button(int id) { return wxDynamicCast(m_panel->FindWindow(id), wxButton); }
    void Press(int id)
    {
        // A command event that the button's handlers do not consume climbs to its parents, so
        // handlers on the panel are reached as with a real click. No focus moves, so no focus
        // sentence mixes with the words being checked.
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(Button(id));
        Button(id)->GetEventHandler()->ProcessEvent(click);
    }
    // The texts of the events said by the last press.
    std::vector<std::string> Said()
    {
        std::vector<std::string> texts;
        for (const SpokenEvent& e : TakeEvents())
            texts.push_back(e.text);
        return texts;
    }
    bool Enabled(int id)
    {
        // Press runs no event loop, so the idle-time update events that set the buttons' state
        // would not have come yet; they are requested here for the panel and its children.
        m_panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return Button(id)->IsEnabled();
    }

    wxFrame* m_frame = nullptr;
    VoSummaryViewPanel* m_panel = nullptr;
};

TEST_F(SummaryViewPanelTest, SentenceButtonsWalkThroughTheText)
{
    RecordEvents();
    // One channel: the reading purges the button's own words.
    Speech().GetPolicy().EnableMultipleVoices(false);
    // The sentences start at 0, 5 and 10, since "One." and "Two!" take four characters each and a
    // space follows. These are the caret positions expected below.
    m_panel->GetTextCtrl()->SetValue("One. Two! Three?");
    m_panel->GetTextCtrl()->SetInsertionPoint(0);
    // Throws away anything said while the text and caret were being set, so the first Said holds
    // just the first press.
    TakeEvents();
    Press(VoSummaryViewPanel::ID_NEXT_SENTENCE);
    EXPECT_EQ(Said(), std::vector<std::string>{"Two!"});
    EXPECT_EQ(m_panel->GetTextCtrl()->GetInsertionPoint(), 5);
    Press(VoSummaryViewPanel::ID_NEXT_SENTENCE);
    EXPECT_EQ(Said(), std::vector<std::string>{"Three?"});
    EXPECT_EQ(m_panel->GetTextCtrl()->GetInsertionPoint(), 10);
    // With no sentence left there is no reading to purge the button's own words, so they are what
    // is heard, and the caret stays at 10.
    Press(VoSummaryViewPanel::ID_NEXT_SENTENCE);
    EXPECT_EQ(Said(), std::vector<std::string>{"pressed button Next sentence"}) << "no sentence after";
    EXPECT_EQ(m_panel->GetTextCtrl()->GetInsertionPoint(), 10);
    // Position 6 is inside "Two!", which starts at 5; the previous sentence is "One.", and the
    // caret goes to its start.
    m_panel->GetTextCtrl()->SetInsertionPoint(6);
    Press(VoSummaryViewPanel::ID_PREVIOUS_SENTENCE);
    EXPECT_EQ(Said(), std::vector<std::string>{"One."});
    EXPECT_EQ(m_panel->GetTextCtrl()->GetInsertionPoint(), 0);
    // The caret is put on the T of "Two!", so reading from the cursor takes in the last two
    // sentences, while Speak All still starts at the beginning.
    m_panel->GetTextCtrl()->SetInsertionPoint(5);
    Press(VoSummaryViewPanel::ID_SPEAK_FROM_CURSOR);
    EXPECT_EQ(Said(), std::vector<std::string>{"Two! Three?"});
    Press(VoSummaryViewPanel::ID_SPEAK_ALL);
    EXPECT_EQ(Said(), std::vector<std::string>{"One. Two! Three?"});

    // The sentence buttons are named by their adapters, not their labels.
    FindAdapter(Button(VoSummaryViewPanel::ID_NEXT_SENTENCE))->DescribeContext(true, true);
    EXPECT_EQ(Said(), std::vector<std::string>{"button. Next sentence.\n"});
    FindAdapter(Button(VoSummaryViewPanel::ID_PREVIOUS_SENTENCE))->DescribeContext(true, true);
    EXPECT_EQ(Said(), std::vector<std::string>{"button. Previous sentence.\n"});
}

TEST_F(SummaryViewPanelTest, TheOwnersKeepTheirAdaptersApart)
{
    // These are the windows adapted by the panel's own self-voicing object. A window can have an
    // adapter and still be absent here, because another owner attached it.
    const VoAdaptedWindows& records = m_panel->GetSelfVoicing().GetAdaptedWindows();
    auto recorded = [&records](wxWindow* window)
    {
        for (const VoAdaptedWindow& r : records)
            if (r.window == window)
                return true;
        return false;
    };
    EXPECT_TRUE(recorded(m_panel));
    EXPECT_TRUE(recorded(Button(VoSummaryViewPanel::ID_SPEAK_ALL)));
    EXPECT_TRUE(recorded(Button(VoSummaryViewPanel::ID_PAUSE)));
    EXPECT_FALSE(recorded(Button(VoSummaryViewPanel::ID_NEXT_SENTENCE)));
    EXPECT_FALSE(recorded(m_panel->GetTextCtrl()));
    // The text control brings its own adapter: the general lookup must find that same object, not
    // a second one attached by the panel.
    EXPECT_EQ(FindAdapter(m_panel->GetTextCtrl()), m_panel->GetTextCtrl()->GetAdapter());
    // Destroyed with every adapter on: each owner removes its own first (the
    // toolkit would assert, the sanitizer would see leaks).
    m_frame->Destroy();
    // Destroy only schedules the deletion of a top-level window, so events are pumped until it is
    // really gone and the adapters' removal has run within the test.
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
}

TEST_F(SummaryViewPanelTest, StopAndPauseFollowTheContentChannel)
{
    // Index 0 is the main channel's recorder and index 1 the content channel's, which the choice
    // inside the loop relies on.
    RecordingHandler* recorders[2];
    InstallRecorders(Speech(), recorders);
    for (bool multipleVoices : {true, false})
    {
        SCOPED_TRACE(multipleVoices ? "multiple voices" : "one voice");
        Speech().GetPolicy().EnableMultipleVoices(multipleVoices);
        // Content goes to the main channel while multiple voices are off.
        RecordingHandler& content = *recorders[multipleVoices ? 1 : 0];
        // Zeroed in each round so that the stop counts below can be compared with plain 0 and 1.
        content.m_stops = 0;
        EXPECT_FALSE(Enabled(VoSummaryViewPanel::ID_STOP));
        EXPECT_FALSE(Enabled(VoSummaryViewPanel::ID_PAUSE));
        EXPECT_EQ(Button(VoSummaryViewPanel::ID_PAUSE)->GetLabel(), "Paus&e");

        // An empty text is not read and does not stop what is being said.
        content.m_speaking = content.m_speakingAfterSpeak = true;
        m_panel->GetTextCtrl()->SetValue("");
        Press(VoSummaryViewPanel::ID_SPEAK_ALL);
        // Pending speech is pushed through first, so that a stop caused by the press would already
        // be counted.
        Speech().Flush();
        EXPECT_EQ(content.m_stops, 0);

        EXPECT_TRUE(Enabled(VoSummaryViewPanel::ID_STOP));
        EXPECT_TRUE(Enabled(VoSummaryViewPanel::ID_PAUSE));
        Press(VoSummaryViewPanel::ID_PAUSE);
        EXPECT_TRUE(content.m_paused);
        EXPECT_TRUE(Enabled(VoSummaryViewPanel::ID_PAUSE));
        EXPECT_EQ(Button(VoSummaryViewPanel::ID_PAUSE)->GetLabel(), "R&esume");
        EXPECT_TRUE(Enabled(VoSummaryViewPanel::ID_STOP));
        Press(VoSummaryViewPanel::ID_PAUSE);
        EXPECT_FALSE(content.m_paused);
        // Cleared before Stop is pressed: with one voice the button's own words go to this same
        // recorder and could set it speaking again, leaving Stop enabled.
        content.m_speakingAfterSpeak = false;
        Press(VoSummaryViewPanel::ID_STOP);
        EXPECT_EQ(content.m_stops, 1);
        EXPECT_FALSE(Enabled(VoSummaryViewPanel::ID_STOP));
    }
}

} // namespace

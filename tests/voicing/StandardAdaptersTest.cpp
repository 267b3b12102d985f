// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the stock control adapters at their edges, and the change
// handlers' id check.
#include "voicing/VoAdapter.h"
#include "voicing/VoSelfVoicing.h"
#include "voicing/VoStandardAdapters.h"

#include "VoicingFixtures.h"
#include "speech/SpeechFixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

namespace
{

using namespace vo::test;

// Pins the exact words the stock control adapters give for wx controls, along with the
// announcements of their change handlers, key names, channel resolution and skipping. Where a
// control is needed, a test creates it on the shared frame and passes it to Adapt, then either
// reads text straight from the adapter or sends an event and collects the result with TakeEvents.
// SetUp turns event recording on before the frame exists. TearDown unadapts from the frame before
// the base fixture goes down, so a test has no adapters of its own to remove.
class StandardAdaptersTest : public VoicingFixture
{
protected:
    void SetUp() override
    {
        VoicingFixture::SetUp();
        RecordEvents();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Adapters", wxDefaultPosition, wxSize(500, 400));
        m_frame->Show();
    }
    // Looks the adapter up through FindAdapter after adapting, so a control that got none fails
    // here. EXPECT_NE does not end the test, so a null result would still reach the caller.
    VoAdapter* Adapt(wxWindow* window)
    {
        m_voicing.AdaptWindow(window, false);
        VoAdapter* adapter = FindAdapter(window);
        EXPECT_NE(adapter, nullptr);
        return adapter;
    }
    void TearDown() override
    {
        // This has to precede the base TearDown, while the frame and the speech set up by the base
        // fixture are still in place. m_voicing is a member and outlives both steps.
        m_voicing.UnadaptWindow(m_frame, true);
        VoicingFixture::TearDown();
    }

    wxFrame* m_frame = nullptr;
    VoSelfVoicing m_voicing;
};

TEST_F(StandardAdaptersTest, ListBoxSelectionsInBrief)
{
    // The label is created just before the single-selection list and opens that list's text,
    // without its ampersand. The second list follows another list, not a label, and its text
    // starts with no name.
    new wxStaticText(m_frame, wxID_STATIC, "&Fruit");
    const wxString fruit[] = {"Apple", "Pear", "Plum"};
    wxListBox* single = new wxListBox(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, fruit);
    wxListBox* multiple =
        new wxListBox(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, fruit, wxLB_MULTIPLE);
    wxListBox* empty = new wxListBox(m_frame, wxID_ANY);
    single->SetSelection(0);
    multiple->SetSelection(1);
    EXPECT_EQ(Adapt(single)->GetStateText(true), "Fruit There are 3 items. Selection is 1: Apple.");
    // Pear is selected here, yet the brief text of a multiple-selection list gives only the item
    // count.
    EXPECT_EQ(Adapt(multiple)->GetStateText(true), "There are 3 items.");
    EXPECT_EQ(Adapt(empty)->GetContentText(true), "There are no items.");
    empty->Append("One");
    // The list is not adapted a second time: the existing adapter must report the item added
    // since. One item takes the singular "is" and "item".
    EXPECT_EQ(FindAdapter(empty)->GetContentText(true), "There is 1 item.");
    empty->Enable(false);
    EXPECT_EQ(FindAdapter(empty)->GetStateText(true), "There is 1 item. not available.");
}

TEST_F(StandardAdaptersTest, CheckBoxStatesAndTheHiddenLabel)
{
    wxStaticText* hidden = new wxStaticText(m_frame, wxID_STATIC, "Hidden");
    // The undetermined value set below needs wxCHK_3STATE; wx asserts when a two-state box is
    // given it.
    wxCheckBox* box = new wxCheckBox(m_frame, wxID_ANY, "&Tri", wxDefaultPosition, wxDefaultSize,
                                     wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
    hidden->Hide();
    VoAdapter* adapter = Adapt(box);
    EXPECT_EQ(adapter->GetNameFromLabel(), "") << "a hidden label names nothing";
    box->Set3StateValue(wxCHK_CHECKED);
    EXPECT_EQ(adapter->GetStateText(true), "Tri.\n enabled");
    box->Set3StateValue(wxCHK_UNDETERMINED);
    EXPECT_EQ(adapter->GetStateText(true), "Tri.\n undetermined state");
    // Two kinds of "off" meet in the next text: "disabled" is the unchecked value, while "not
    // available" comes from disabling the window itself.
    box->Set3StateValue(wxCHK_UNCHECKED);
    box->Enable(false);
    EXPECT_EQ(adapter->GetStateText(true), "Tri.\n disabled.\n not available.");
}

TEST_F(StandardAdaptersTest, HtmlPagesAreCutAfterAThousandCharactersInBrief)
{
    wxHtmlWindow* html = new wxHtmlWindow(m_frame, wxID_ANY);
    VoAdapter* adapter = Adapt(html);
    // Exactly 1000 characters are at the limit and come back whole, with no note. At 1001 the
    // brief text keeps the first 1000 and adds the note, while the full text returns all 1001.
    html->SetPage(wxString(wxT('a'), 1000));
    EXPECT_EQ(adapter->GetContentText(true), std::string(1000, 'a'));
    html->SetPage(wxString(wxT('a'), 1001));
    EXPECT_EQ(adapter->GetContentText(true), std::string(1000, 'a') + ". (remaining text omitted)");
    EXPECT_EQ(adapter->GetContentText(false), std::string(1001, 'a'));
}

TEST_F(StandardAdaptersTest, ChangeEventsOfOtherWindowsAreNotAnnounced)
{
    wxButton* button = new wxButton(m_frame, wxID_ANY, "&Go");
    Adapt(button);
    // The event goes through the button's own handlers but carries the id one above the button's.
    // The id has to decide, not the window whose handlers see the event.
    wxCommandEvent other(wxEVT_BUTTON, button->GetId() + 1);
    button->GetEventHandler()->ProcessEvent(other);
    EXPECT_TRUE(TakeEvents().empty());
    wxCommandEvent own(wxEVT_BUTTON, button->GetId());
    own.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(own);
    const std::vector<SpokenEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "pressed button Go");
    EXPECT_EQ(events[0].flags, VoSPEECH_PURGE);
    EXPECT_EQ(events[0].level, 2);
}

// The toolkit sends a combo box's selection before its value change; each
// purges the other, so only the value is heard.
TEST_F(StandardAdaptersTest, AComboBoxSelectionIsHeardAsItsNewValue)
{
    const wxString sizes[] = {"Small", "Large"};
    wxComboBox* combo = new wxComboBox(m_frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 2, sizes);
    Adapt(combo);
    // SetSelection sends no command event, so both events are sent by hand below. The text event
    // carries no string, so the control must already hold "Large" by then.
    combo->SetSelection(1);
    wxCommandEvent selected(wxEVT_COMBOBOX, combo->GetId());
    selected.SetInt(1);
    combo->GetEventHandler()->ProcessEvent(selected);
    wxCommandEvent text(wxEVT_TEXT, combo->GetId());
    combo->GetEventHandler()->ProcessEvent(text);
    const std::vector<SpokenEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "changed value Large");
}

TEST_F(StandardAdaptersTest, KeyNames)
{
    const std::pair<int, const char*> names[] = {
        {127, "delete"}, {WXK_BACK, "back"},     {' ', "space"},
        {376, "leftt"},  {WXK_F1, "function 1"}, {WXK_F15, "function 15"},
        {'.', "stop"},   {'/', "forward slash"}, {'a', "a"},
        {'Z', "Z"},      {163, "pound"},
    };
    // GetKeyName is static, so no control or adapter is created. Letters come back as themselves
    // with their case kept, as 'a' and 'Z' show, and a failure prints the code concerned.
    for (const auto& [code, name] : names)
        EXPECT_EQ(VoAdapter::GetKeyName(code), name) << code;
}

TEST_F(StandardAdaptersTest, ChannelsResolveToMainOrContent)
{
    wxButton* button = new wxButton(m_frame, wxID_ANY, "B");
    VoAdapter* adapter = Adapt(button);
    EXPECT_EQ(adapter->ResolveChannel(VoCHANNEL_DEFAULT), 0);
    adapter->SetChannel(1);
    // VoCHANNEL_DEFAULT follows the adapter's own channel: 0 before SetChannel(1), 1 after it.
    EXPECT_EQ(adapter->ResolveChannel(VoCHANNEL_DEFAULT), 1);
    // An explicit 0 wins over the adapter's channel 1. VoCHANNEL_ALL and the out-of-range 7 also
    // resolve to 0, not to the adapter's channel.
    EXPECT_EQ(adapter->ResolveChannel(0), 0);
    EXPECT_EQ(adapter->ResolveChannel(VoCHANNEL_ALL), 0);
    EXPECT_EQ(adapter->ResolveChannel(7), 0);
    adapter->Say("content", 0, 1);
    const std::vector<SpokenEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].flags, VoSPEECH_CONTENT);
}

// Skipping asks the engine for the skip capability the facade knows (no
// engine reports the code one above it).
TEST_F(StandardAdaptersTest, SkipCommandsUseTheEnginesSkipCapability)
{
    // Claims the skip capability and no other, and keeps each count it is given. The sign shows
    // the direction: 1 is forward, -1 is back.
    class SkippingRecorder : public RecordingHandler
    {
    public:
        bool HasCapability(int capability) const override { return capability == wxTTS_CAP_SKIP; }
        bool Skip(int count) override
        {
            m_skips.push_back(count);
            return true;
        }
        std::vector<int> m_skips;
    };
    SkippingRecorder* recorder = new SkippingRecorder;
    ASSERT_TRUE(Speech().GetTextToSpeech(VoCHANNEL_MAIN, false).AddHandler(recorder));
    wxTTSSpeechSettings& settings = Speech().GetSpeechSettings(VoCHANNEL_MAIN, false);
    // The engine is chosen by name in the main channel's settings, so that the skips below reach
    // this recorder.
    settings.m_engine = wxT("Recorder");
    settings.Apply();

    VoAdapter* adapter = Adapt(new wxButton(m_frame, wxID_ANY, "B"));
    recorder->m_speaking = true;
    EXPECT_TRUE(adapter->SkipForward(VoCHANNEL_DEFAULT));
    EXPECT_TRUE(adapter->SkipBack(VoCHANNEL_DEFAULT));
    // While paused the command still returns true, but no count reaches the engine, so the list
    // stays at 1 and -1.
    recorder->m_paused = true;
    EXPECT_TRUE(adapter->SkipForward(VoCHANNEL_DEFAULT));
    EXPECT_EQ(recorder->m_skips, (std::vector<int>{1, -1})) << "no skip while paused";
}

} // namespace

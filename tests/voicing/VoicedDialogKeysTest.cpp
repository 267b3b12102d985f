// SPDX-License-Identifier: GPL-3.0-or-later
// A self-voiced dialog holding one control of every adapted kind, driven by
// real key presses: what the engine is asked to say on focus, on each change,
// for each describe command, for typed characters and for text reading.
#include "voicing/VoAdapter.h"
#include "voicing/VoSelfVoicing.h"

#include "AllControlsDialog.h"
#include "VoicingFixtures.h"
#include "speech/SpeechFixtures.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace
{

using namespace vo::test;

// Sends simulated keys to an open dialog and compares the last argument of each fake engine run,
// so the whole path from key to engine is under test. The helpers share the base fixture's count
// of runs already seen: every call of Utterances() uses up what was said so far, and an utterance
// left unread would be charged to the next key.
class VoicedDialogKeysTest : public VoicingFixture
{
protected:
    AllControlsDialog* Open()
    {
        m_dialog = new AllControlsDialog;
        m_dialog->Show();
        // Simulated keys go to whichever window is active, so no key may be sent before the dialog
        // is.
        EXPECT_TRUE(RaiseAndWaitActive(m_dialog));
        return m_dialog;
    }

    // Puts the focus on a control and forgets what that said.
    void FocusOn(wxWindow* window)
    {
        window->SetFocus();
        // Asks for focus within the window, since in a composite control a child may hold it.
        EXPECT_TRUE(PumpUntil([window] { return HasFocusWithin(window); }));
        // Waits for at least one utterance, so the focus change has to cause speech; the opening
        // announcement goes too if nobody has read it yet.
        Utterances();
    }

    // One key press and the one utterance it must cause.
    std::string Say(int keyCode, int modifiers = wxMOD_NONE)
    {
        m_sim.Char(keyCode, modifiers);
        // Returns only after a further quiet spell, so a second utterance that follows the first
        // closely is counted and fails the check.
        const std::vector<std::string> texts = Utterances();
        EXPECT_EQ(texts.size(), 1u) << "one utterance per key press";
        return texts.empty() ? std::string() : texts.back();
    }

    // A key press after which the engine is not started.
    void SaysNothing(int keyCode, int modifiers = wxMOD_NONE)
    {
        m_sim.Char(keyCode, modifiers);
        // Silence has no event to wait for, so time must pass instead; Utterances(0) then skips
        // its wait for a run and only collects.
        PumpFor(250);
        EXPECT_EQ(Utterances(0), std::vector<std::string>()) << "key " << keyCode;
    }

    AllControlsDialog* m_dialog = nullptr;
    wxUIActionSimulator m_sim;
};

TEST_F(VoicedDialogKeysTest, TabThroughEveryControlSaysItsKindNameAndState)
{
    Open();
    const std::vector<std::string> opening = Utterances();
    ASSERT_FALSE(opening.empty());
    // rfind() with position 0 tests for a prefix: more may follow the title in the same utterance.
    EXPECT_EQ(opening.front().rfind("\nshowing dialog Voiced controls\n", 0), 0u) << opening.front();

    m_dialog->name->SetFocus();
    EXPECT_EQ(Utterances(), std::vector<std::string>{"\ntext. Name.\n Ann Lee.\n"});

    // An empty entry: the focus sits where the toolkit reports no control
    // (the combo box's button and the choice, see the README).
    const char* const expected[] = {
        "\npassword text. Password.\n There are 6 characters.\n",
        "\ncheckbox. Enable logging.\n enabled.\n",
        "\ncheckbox. Mixed.\n undetermined state.\n",
        "\ntoggle button. Bold.\n disabled.\n",
        "\nradio button. Red enabled.\n",
        "\nlist box. Colours: There are 4 items. Selection is 2: Green.\n",
        "\ncheck list box. Extras: There are 2 items. Selection is 1: Cheese.\n",
        "\nlist control. Fruit: There are 3 items. Selection is 2: Pear.\n",
        "\ntree control. Places: There are 2 top-level items. Selection is Work.\n",
        "\ncombobox. Size: There are 2 items. The current value is Large.\n",
        "",
        "",
        "\nspin control. Count.\n A value between 0 and 10. The current value is 3.\n",
        "\nslider. Volume.\n A value between 0 and 100. The current value is 50.\n",
        "\ntab control. The current tab is 1, General.\n",
        "\ncheckbox. Wrap lines.\n disabled.\n",
        "\nweb address. The web address is https://example.org/.\n",
        "\nsearch control. Find: The search string is .\n",
        "\nmulti-line text. Notes.\n First line.\nSecond line.\n",
        "\nHTML window. Page: Hello there.\n",
        "\nbutton. Save.\n",
        "\ntext. Name.\n Ann Lee.\n",
    };
    for (const char* sentence : expected)
    {
        SCOPED_TRACE(sentence);
        // Even a silent stop needs its key press, or the rows after it would be one step behind.
        if (*sentence)
            EXPECT_EQ(Say(WXK_TAB), sentence);
        else
            SaysNothing(WXK_TAB);
    }
}

// Tab into a list box with nothing selected: the toolkit selects the first
// row as the focus arrives, which is no change the user made; the focus
// sentence says the list, and the change text comes only with a move.
TEST_F(VoicedDialogKeysTest, TabIntoAListWithoutSelectionSaysTheListNotAChange)
{
    Open();
    m_dialog->colours->SetSelection(wxNOT_FOUND);
    // The radio button is the stop just before the list, so the next Tab lands there.
    FocusOn(m_dialog->red);
    // Say() allows one utterance only, which is what rules out a separate "selected item 1".
    EXPECT_EQ(Say(WXK_TAB), "\nlist box. Colours: There are 4 items. Selection is 1: Red.\n");
    // The first real move goes from row 1, selected on arrival, to row 2.
    EXPECT_EQ(Say(WXK_DOWN), "\nselected item 2");
}

// The starting values are those spoken in the tab test: Down in the colours goes from 2 to 3, Up
// in the spin control from 3 to 4, Right on the slider from 50 to 51. A change says the new value
// briefly, without the control's full description.
TEST_F(VoicedDialogKeysTest, EachChangeIsAnnounced)
{
    Open();
    FocusOn(m_dialog->logging);
    EXPECT_EQ(Say(WXK_SPACE), "\npressed checkbox. Enable logging.\n disabled");
    FocusOn(m_dialog->bold);
    EXPECT_EQ(Say(WXK_SPACE), "\npressed toggle button. Bold.\n enabled");
    FocusOn(m_dialog->colours);
    EXPECT_EQ(Say(WXK_DOWN), "\nselected item 3");
    FocusOn(m_dialog->fruit);
    EXPECT_EQ(Say(WXK_DOWN), "\nselected item 3");
    FocusOn(m_dialog->places);
    EXPECT_EQ(Say(WXK_UP), "\nselected item Home.");
    FocusOn(m_dialog->count);
    EXPECT_EQ(Say(WXK_UP), "\nupdated spin value to 4.");
    FocusOn(m_dialog->volume);
    EXPECT_EQ(Say(WXK_RIGHT), "\nupdated slider value to 51.");
    FocusOn(m_dialog->book);
    EXPECT_EQ(Say(WXK_RIGHT), "\nchanged page to Advanced.");
    FocusOn(m_dialog->size);
    // The letter has to land behind "Large" to make "Larger".
    m_dialog->size->SetInsertionPointEnd();
    EXPECT_EQ(Say('r'), "\nchanged value Larger");
    FocusOn(m_dialog->search);
    EXPECT_EQ(Say(WXK_RETURN), "\nactivating search string empty.");
    FocusOn(m_dialog->link);
    EXPECT_EQ(Say(WXK_RETURN), "\nactivating web address https://example.org/.");
    FocusOn(m_dialog->save);
    EXPECT_EQ(Say(WXK_SPACE), "\npressed button Save");
    FocusOn(m_dialog->red);
    // The comma operator sends the key first and then collects. Say() does not fit, because more
    // than one utterance is accepted here and only the last one is compared.
    const std::vector<std::string> radio = (m_sim.Char(WXK_DOWN), Utterances());
    ASSERT_FALSE(radio.empty());
    EXPECT_EQ(radio.back(), "\npressed radio button. Blue enabled");
    EXPECT_TRUE(m_dialog->blue->GetValue());
}

TEST_F(VoicedDialogKeysTest, DescribeCommandsSpeakTheControlInFullAndTheWindowBriefly)
{
    Open();
    FocusOn(m_dialog->colours);
    // An item's state follows its name: "Selected." after "2. Green;" belongs to Green, not to
    // Blue, which comes next. The check list box and the tree are worded the same way.
    EXPECT_EQ(
        Say(WXK_F2),
        "\nlist box. Colours: There are 4 items. 1. Red;\n 2. Green;\n Selected. 3. Blue;\n 4. Black.\n");
    FocusOn(m_dialog->extras);
    EXPECT_EQ(Say(WXK_F2), "\ncheck list box. Extras: There are 2 items. 1. Cheese;\n Not checked. Selected. "
                           "2. Olives;\n Checked.\n");
    FocusOn(m_dialog->places);
    EXPECT_EQ(Say(WXK_F2), "\ntree control. Places: There are 2 top-level items. Top level items are: Home "
                           "Work Selected.\n");
    FocusOn(m_dialog->book);
    EXPECT_EQ(Say(WXK_F2), "\ntab control. These are the tabs: General.\n Advanced.\n The current tab is 1, "
                           "General.\n");
    FocusOn(m_dialog->logging);
    EXPECT_EQ(Say(WXK_F2), "\ncheckbox. Enable logging.\n enabled.\n");

    // Text controls describe the caret's place instead.
    FocusOn(m_dialog->notes);
    m_dialog->notes->SetInsertionPoint(15);
    EXPECT_EQ(Say(WXK_F2), "\nLine 2, position 4. Current word is: Second.\n");
    FocusOn(m_dialog->name);
    m_dialog->name->SetInsertionPoint(4);
    EXPECT_EQ(Say(WXK_F2), "\nPosition 5. Text is Ann Lee.\n Current word is: Lee.\n");

    // The whole dialog from any control: kinds and brief states, no help.
    m_dialog->save->SetHelpText("Saves everything.");
    FocusOn(m_dialog->save);
    const std::string window = Say(WXK_F2, wxMOD_SHIFT);
    // Only the beginning is fixed; the searches below pick out what must or must not occur in the
    // rest.
    EXPECT_EQ(window.rfind("\n dialog.\n Voiced controls.\n text.\n Name.\n Ann Lee.\n", 0), 0u) << window;
    EXPECT_NE(window.find(" button.\n Save.\n"), std::string::npos) << window;
    EXPECT_EQ(window.find("static text"), std::string::npos) << "labels are passed over";
    EXPECT_EQ(window.find("panel"), std::string::npos) << "panels are passed over";
    EXPECT_EQ(window.find("Advanced"), std::string::npos) << "brief: no list of tabs";
    // The password field holds this word, and describing the whole window must not give it away.
    EXPECT_EQ(window.find("secret"), std::string::npos);
}

TEST_F(VoicedDialogKeysTest, TypedCharactersAreEchoedOnlyAtHighVerbosity)
{
    Open();
    FocusOn(m_dialog->name);
    m_dialog->name->SetInsertionPointEnd();
    // The fixture starts at verbosity 3, where typing is not echoed unless an echo mode is chosen.
    SaysNothing('a');
    EXPECT_EQ(m_dialog->name->GetValue(), "Ann Leea") << "the control still gets the key";

    Speech().GetPolicy().SetVerbosity(5);
    EXPECT_EQ(Say('b'), "\nb");
    EXPECT_EQ(Say(WXK_SPACE), "\nspace");
    // Punctuation and blanks are spoken by name, since the bare character might not be heard.
    EXPECT_EQ(Say('.'), "\nstop");
    EXPECT_EQ(m_dialog->name->GetValue(), "Ann Leeab .");
}

TEST_F(VoicedDialogKeysTest, TypingEchoSaysCharactersWordsBothOrNothingWhateverTheVerbosity)
{
    // What each key of "ab c" makes the engine say, per mode; a word and the
    // separator that ends it are one utterance.
    using Said = std::vector<std::vector<std::string>>;
    // One row per mode, with one list per key; an empty list means the engine must not run at all.
    // In word mode the final "c" stays unsaid because nothing has ended that word yet.
    const struct
    {
        int echo;
        Said said;
    } cases[] = {
        {VoTYPING_ECHO_CHARACTERS, {{"\na"}, {"\nb"}, {"\nspace"}, {"\nc"}}},
        {VoTYPING_ECHO_WORDS, {{}, {}, {"\nab"}, {}}},
        {VoTYPING_ECHO_BOTH, {{"\na"}, {"\nb"}, {"\nspace\nab"}, {"\nc"}}},
        {VoTYPING_ECHO_OFF, {{}, {}, {}, {}}},
    };
    Open();
    FocusOn(m_dialog->name);
    for (const auto& c : cases)
    {
        // Every mode starts from an empty field. The "c" left unfinished by the mode before must
        // not join the next word either: "ab" is expected, not "cab".
        m_dialog->name->Clear();
        // A chosen mode takes precedence over verbosity: characters are spoken at 3 here, where
        // the default mode kept silent in the test above.
        Speech().GetPolicy().m_typingEcho = c.echo;
        // Off must stay off at the top verbosity too.
        Speech().GetPolicy().SetVerbosity(c.echo == VoTYPING_ECHO_OFF ? 5 : 3);
        const int keys[] = {'a', 'b', WXK_SPACE, 'c'};
        for (size_t k = 0; k < 4; ++k)
        {
            m_sim.Char(keys[k]);
            // With nothing expected, Utterances(0) does not wait for a run, so late speech gets
            // its time here.
            if (c.said[k].empty())
                PumpFor(250);
            // Compares the whole list, so a word and its separator sent as two utterances would
            // fail as well.
            EXPECT_EQ(Utterances(c.said[k].size()), c.said[k]) << "mode " << c.echo << ", key " << k;
        }
        EXPECT_EQ(m_dialog->name->GetValue(), "ab c");
    }
}

TEST_F(VoicedDialogKeysTest, APasswordFieldNeverSpeaksItsContent)
{
    Open();
    // Clears the opening announcement. FocusOn() is not used below because it would discard the
    // very sentence under test.
    Utterances();
    // The level at which typed characters are echoed in an ordinary field, so the silence after
    // the "x" comes from the field and not from the policy.
    Speech().GetPolicy().SetVerbosity(5);
    m_dialog->password->SetFocus();
    EXPECT_EQ(Utterances(),
              std::vector<std::string>{"\npassword text. Password.\n There are 6 characters.\n"});
    m_dialog->password->SetInsertionPointEnd();
    SaysNothing('x');
    EXPECT_EQ(m_dialog->password->GetValue(), "secretx");
    // An ordinary text field answers this key with the caret's place and its text; here it is the
    // kind, the name and a count, now 7.
    EXPECT_EQ(Say(WXK_F2), "\npassword text. Password.\n There are 7 characters.\n");
    // The keys for read all, current word, next sentence and read from here: each is a command
    // that would speak in an ordinary text field.
    SaysNothing(WXK_HOME, wxMOD_CONTROL | wxMOD_ALT);
    SaysNothing('1', wxMOD_CONTROL);
    SaysNothing(WXK_RIGHT, wxMOD_CONTROL | wxMOD_SHIFT);
    SaysNothing(WXK_END, wxMOD_ALT);
}

// The steps build on each other, since each reading starts where the last one left the caret: 0,
// then 12 for the second sentence, 6 for the word "line.", 0 for the first paragraph and 12 again
// for the second.
TEST_F(VoicedDialogKeysTest, ReadingKeysReadTheTextOnTheContentChannel)
{
    Open();
    FocusOn(m_dialog->notes);
    m_dialog->notes->SetInsertionPoint(0);
    EXPECT_EQ(Say('2', wxMOD_CONTROL), "\nFirst line.");
    EXPECT_EQ(Say(WXK_RIGHT, wxMOD_CONTROL | wxMOD_SHIFT), "\nSecond line.");
    EXPECT_EQ(m_dialog->notes->GetInsertionPoint(), 12) << "the caret walks with the reading";
    // There is no sentence after the last one, so the command is silent and the caret stays put.
    SaysNothing(WXK_RIGHT, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(m_dialog->notes->GetInsertionPoint(), 12);
    EXPECT_EQ(Say(WXK_LEFT, wxMOD_CONTROL), "\nline.");
    // The caret is now at 6, on the word just spoken, so reading the current word repeats it.
    EXPECT_EQ(Say('1', wxMOD_CONTROL), "\nline.");
    EXPECT_EQ(Say(WXK_UP, wxMOD_CONTROL), "\nFirst line.");
    EXPECT_EQ(m_dialog->notes->GetInsertionPoint(), 0);
    EXPECT_EQ(Say(WXK_DOWN, wxMOD_CONTROL), "\nSecond line.");
    EXPECT_EQ(Say(WXK_END, wxMOD_ALT), "\nSecond line.");
    // Reads everything although the caret is in the second line.
    EXPECT_EQ(Say(WXK_HOME, wxMOD_CONTROL | wxMOD_ALT), "\nFirst line.\nSecond line.");
    EXPECT_EQ(m_dialog->notes->GetValue(), "First line.\nSecond line.") << "no key reached the text";
}

TEST_F(VoicedDialogKeysTest, SpeechCanBePausedResumedAndStoppedFromTheDialog)
{
    // An engine that can pause (the command-line engines cannot).
    RecordingHandler* recorders[2];
    InstallRecorders(Speech(), recorders);
    // Speech has to be still going on when the pause and stop keys arrive, or there would be
    // nothing for them to act on.
    recorders[0]->m_speakingAfterSpeak = true;
    Open();
    // FocusOn() and Say() count runs of the fake engine, while this test looks at the recorders,
    // so the waiting is done by hand.
    m_dialog->save->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return HasFocusWithin(m_dialog->save); }));
    PumpFor(100);
    // Focusing the button and describing it give the same sentence; without clearing, the one from
    // the focus could pass for the answer to F2.
    recorders[0]->m_spoken.clear();
    m_sim.Char(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return !recorders[0]->m_spoken.empty(); }));
    EXPECT_EQ(recorders[0]->m_spoken.back(), "\nbutton. Save.\n");

    m_sim.Char('k', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return recorders[0]->m_paused; }));
    // The same key resumes, so the first press must have taken effect before the second is sent.
    m_sim.Char('k', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return !recorders[0]->m_paused; }));
    // Exact counts show that each press acted once and that the second did not pause again.
    EXPECT_EQ(recorders[0]->m_pauses, 1);
    EXPECT_EQ(recorders[0]->m_resumes, 1);
    m_sim.Char('g', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return !recorders[0]->m_speaking; }));
    EXPECT_EQ(recorders[0]->m_stops, 1);
}

} // namespace

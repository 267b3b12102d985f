// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut input dialog shown for real and driven by key presses: what
// is heard after each key, the clashes, how the dialog ends, and the repeat
// after a silence.
#include "items/VoShortcutInputDialog.h"
#include "settings/wxShortcutCtrl.h"
#include "speech/SpeechFixtures.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Shows the real shortcut dialog in its modal loop, sends it simulated key presses and compares
// what is spoken, the clash text and the shortcut returned. ShowDialog runs a test's script inside
// that loop and keeps the result in m_result. Within the script Press sends a key and Heard waits
// for the next utterance, with m_seen counting those already consumed. Opening the dialog speaks
// the prompt, so a script calls Heard first; otherwise its later comparisons would be one
// utterance behind.
const char kPrompt[] = "Press keys one at a time.\nShortcut for Stop speaking:";
// The prompt as it is expected in speech: the line break inside kPrompt has become a space.
const char kPromptSpoken[] = "Press keys one at a time. Shortcut for Stop speaking:";

class ShortcutInputDialogKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager.Add(wxShortcutItem(11, "Go up", "General", "Up", wxACCEL_CTRL, 'U'));
        // Index 1 in the table, which ShowDialog and the tests rely on as the command being
        // edited. A plain G lets the tests see modifiers being added to it.
        m_manager.Add(wxShortcutItem(12, "Stop speaking", "General", "Stop", 0, 'G'));
        // This item and the next share Control + Shift + F5, so one combination clashes with two
        // commands and the message has to name both.
        m_manager.Add(wxShortcutItem(13, "Read all", "Text", "All", wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5));
        m_manager.Add(
            wxShortcutItem(14, "Read from here", "Text", "Here", wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5));
        VoSpeech& speech = m_speech.Speech();
        speech.GetPolicy().SetVerbosity(3);
        // No container flushes this speech object: flush soon after each
        // queued event, as the running program does.
        speech.SetQueuedCallback([&speech] { wxTheApp->CallAfter([&speech] { speech.Flush(); }); });
    }

    // Shows the dialog for "Stop speaking" and runs script inside its loop.
    int ShowDialog(const std::function<void(VoShortcutInputDialog*)>& script)
    {
        VoShortcutInputDialog dialog(nullptr, kPrompt, "Enter Shortcut", *m_manager.GetItem(1));
        // The table and the speech object are set before ShowModal, because the opening
        // announcement already goes through this speech object.
        dialog.SetShortcutManager(&m_manager);
        dialog.SetSpeech(&m_speech.Speech());
        // Lets ClashText and PressToEnd reach the dialog, which lives on this function's stack.
        // The pointer is cleared once the loop has ended, so both helpers work only inside a
        // script.
        m_dialog = &dialog;
        vo::test::ModalDriver driver(
            wxCLASSINFO(VoShortcutInputDialog),
            [&](wxDialog*)
            {
                // Simulated keys go to whichever window has the focus. The script therefore waits
                // until the dialog is active and the focus is in the shortcut field.
                EXPECT_TRUE(vo::test::RaiseAndWaitActive(&dialog));
                EXPECT_TRUE(
                    vo::test::PumpUntil([&] { return vo::test::HasFocusWithin(dialog.GetShortcutCtrl()); }));
                script(&dialog);
            });
        const int result = dialog.ShowModal();
        // If the driver had not found the dialog, the script's expectations would not have run and
        // the test could pass without checking them.
        EXPECT_EQ(driver.Count(), 1);
        m_result = dialog.GetShortcut();
        m_dialog = nullptr;
        return result;
    }

    // Everything said from now on until the next utterance arrives.
    std::string Heard()
    {
        // The record grows for the whole test, so an utterance is new when the record is longer
        // than m_seen. After three seconds without one the test fails, and the empty string
        // returned below avoids reading past the end.
        EXPECT_TRUE(vo::test::PumpUntil([&] { return Spoken().size() > m_seen; }, 3000)) << "nothing heard";
        return Spoken().size() > m_seen ? Spoken()[m_seen++] : std::string();
    }
    // Suits only keys that are announced, since it consumes one utterance. For a silent key such
    // as Tab it would wait out the time limit and fail.
    std::string Press(int keyCode)
    {
        m_sim.Char(keyCode);
        return Heard();
    }
    // Presses a key that must end the dialog.
    void PressToEnd(int keyCode)
    {
        // The dialog object outlives its loop in ShowDialog, so asking IsShown after it has closed
        // is still valid.
        VoShortcutInputDialog* dialog = m_dialog;
        m_sim.Char(keyCode);
        EXPECT_TRUE(vo::test::PumpUntil([dialog] { return !dialog->IsShown(); }, 3000));
    }
    const std::vector<std::string>& Spoken() const { return m_speech.Spoken(0); }
    std::string ClashText() const { return std::string(m_dialog->GetClashCtrl()->GetValue().utf8_str()); }

    wxShortcutManager m_manager;
    vo::test::RecordedSpeech m_speech;
    wxUIActionSimulator m_sim;
    VoShortcutInputDialog* m_dialog = nullptr;
    wxShortcutItem m_result;
    // Number of utterances already consumed, and so the index of the next one in Spoken().
    size_t m_seen = 0;
};

// Names the clashing commands in table order. The same text is expected in the clash field and,
// after the key's announcement, in speech.
const std::string kClash = "The following shortcuts clash:\n\n"
                           "Read all.\n"
                           "Read from here.\n"
                           "\nPlease choose another shortcut.\n";

TEST_F(ShortcutInputDialogKeysTest, ControlShiftF5KeyByKeyIsHeardWithItsClashesAndReturnConfirms)
{
    const int result = ShowDialog(
        [&](VoShortcutInputDialog* dialog)
        {
            // The prompt and the command's own combination, which clashes
            // with nothing.
            EXPECT_EQ(Heard(), std::string("\n") + kPromptSpoken + "\nG.\n");
            EXPECT_EQ(ClashText(), "");
            EXPECT_EQ(dialog->GetShortcutCtrl()->GetValue(), "G");

            // Modifiers and the key are kept apart: Control and Shift are added to G, then F5
            // replaces G and leaves both modifiers in place.
            EXPECT_EQ(Press(WXK_CONTROL), "\nControl + G.\n");
            EXPECT_EQ(Press(WXK_SHIFT), "\nControl + Shift + G.\n");
            EXPECT_EQ(Press(WXK_F5), "\nControl + Shift + F5.\n\n" + kClash);
            EXPECT_EQ(ClashText(), kClash);
            // Pressing a modifier again takes it away. Control + F5 belongs to no command in the
            // table, so the clash text empties as well.
            EXPECT_EQ(Press(WXK_SHIFT), "\nControl + F5.\n") << "no clash any more";
            EXPECT_EQ(ClashText(), "");
            EXPECT_EQ(Press(WXK_SHIFT), "\nControl + Shift + F5.\n\n" + kClash);
            PressToEnd(WXK_RETURN);
        });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(m_result.m_flags, wxACCEL_CTRL | wxACCEL_SHIFT) << "a clashing shortcut is accepted";
    EXPECT_EQ(m_result.m_keyCode, WXK_F5);
    // Only the combination has changed; the command's identifier and name come back as they were
    // given.
    EXPECT_EQ(m_result.m_id, 12);
    EXPECT_EQ(m_result.m_name, "Stop speaking");
}

TEST_F(ShortcutInputDialogKeysTest, EscapeCancelsAndKeepsTheShortcutGiven)
{
    const int result = ShowDialog(
        [&](VoShortcutInputDialog*)
        {
            Heard();
            EXPECT_EQ(Press(WXK_CONTROL), "\nControl + G.\n");
            // The lower-case letter is shown as U and compared as such, so it clashes with the
            // Control + U of "Go up".
            EXPECT_EQ(Press('u'),
                      "\nControl + U.\n\n"
                      "The following shortcuts clash:\n\nGo up.\n\nPlease choose another shortcut.\n");
            PressToEnd(WXK_ESCAPE);
        });
    EXPECT_EQ(result, wxID_CANCEL);
    // Control + U was on show when Escape came, yet the shortcut returned is still the table's
    // plain G.
    EXPECT_EQ(m_result, *m_manager.GetItem(1));
    EXPECT_EQ(m_result.m_flags, 0);
    EXPECT_EQ(m_result.m_keyCode, 'G');
    EXPECT_EQ(Spoken().size(), m_seen) << "Escape is not announced as a key";
}

TEST_F(ShortcutInputDialogKeysTest, TabLeavesTheFieldWithoutChangingTheShortcut)
{
    const int result = ShowDialog(
        [&](VoShortcutInputDialog* dialog)
        {
            Heard();
            // Sent without Press because no utterance is expected; the script waits for the focus
            // to move instead.
            m_sim.Char(WXK_TAB);
            EXPECT_TRUE(
                vo::test::PumpUntil([&] { return !vo::test::HasFocusWithin(dialog->GetShortcutCtrl()); }));
            EXPECT_EQ(dialog->GetShortcutCtrl()->GetValue(), "G");
            EXPECT_EQ(dialog->GetShortcutCtrl()->m_shortcut.m_keyCode, 'G');
            PressToEnd(WXK_ESCAPE);
        });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(ShortcutInputDialogKeysTest, KeysTheMenusNeedAreRefusedWithTheReasonAndTheOldShortcutStays)
{
    // Each key, with no modifier, would take the key from every menu and
    // dialog; the dialog says so as the key is pressed and again on Return,
    // and stays open.
    const struct
    {
        int keyCode;
        const char* spoken;
    } cases[] = {
        {WXK_DOWN, "DOWN"}, {WXK_HOME, "HOME"}, {WXK_PAGEDOWN, "PGDN"}, {WXK_SPACE, "SPACE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.spoken);
        // Skips whatever the previous dialog left unread, so that the first Heard below gets this
        // dialog's prompt.
        m_seen = Spoken().size();
        const std::string reason =
            std::string(c.spoken) + " cannot be a shortcut: menus and dialogs need it. Add Control or Alt.\n";
        const int result = ShowDialog(
            [&](VoShortcutInputDialog* dialog)
            {
                Heard();
                EXPECT_EQ(Press(c.keyCode), std::string("\n") + c.spoken + ".\n\n" + reason);
                EXPECT_EQ(ClashText(), reason);
                // Return repeats the reason and names the shortcut still in force, which is G and
                // not the key just refused.
                EXPECT_EQ(Press(WXK_RETURN), "\n" + reason + "\nThe shortcut stays G.\n");
                // Gives a delayed close time to happen before the dialog is checked to be still
                // open.
                vo::test::PumpFor(100);
                EXPECT_TRUE(dialog->IsShown()) << "the refused shortcut closed the dialog";
                PressToEnd(WXK_ESCAPE);
            });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(m_result, *m_manager.GetItem(1));
    }

    // With Control the same key is a shortcut like any other, and the
    // keypad's Enter confirms it.
    m_seen = Spoken().size();
    const int result = ShowDialog(
        [&](VoShortcutInputDialog*)
        {
            Heard();
            Press(WXK_DOWN);
            // The refused key stays in the field, so adding Control to it makes a valid
            // combination and clears the reason.
            EXPECT_EQ(Press(WXK_CONTROL), "\nControl + DOWN.\n");
            EXPECT_EQ(ClashText(), "");
            PressToEnd(WXK_NUMPAD_ENTER);
        });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(m_result.m_flags, wxACCEL_CTRL);
    EXPECT_EQ(m_result.m_keyCode, WXK_DOWN);
}

TEST_F(ShortcutInputDialogKeysTest, KeypadEnterConfirmsAsReturnDoes)
{
    const int result = ShowDialog(
        [&](VoShortcutInputDialog*)
        {
            Heard();
            // A function key replaces G and is accepted without a modifier, unlike the keys
            // refused in the test above.
            EXPECT_EQ(Press(WXK_F6), "\nF6.\n");
            PressToEnd(WXK_NUMPAD_ENTER);
        });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(m_result.m_keyCode, WXK_F6);
    EXPECT_EQ(m_result.m_flags, 0);
}

TEST_F(ShortcutInputDialogKeysTest, EightSecondsOfSilenceRepeatTheShortcutButSpeechKeepsItQuiet)
{
    // The dialog's clock in seconds. The lambda given to SetClock reads this variable by
    // reference, so changing it moves the time.
    long now = 1000;
    const int result = ShowDialog(
        [&](VoShortcutInputDialog* dialog)
        {
            Heard();
            // The test moves the clock and sends the ticks itself.
            dialog->GetRepeatTimer().Stop();
            dialog->SetClock([&now] { return now; });
            // Spoken at 1000, which is where the eight seconds of silence are counted from.
            EXPECT_EQ(Press(WXK_F5), "\nF5.\n");
            auto tick = [&](long at)
            {
                // The clock moves before the event is sent, since the handler reads it. The short
                // pump afterwards lets a queued repeat be flushed and recorded.
                now = at;
                wxTimerEvent event(dialog->GetRepeatTimer());
                dialog->GetEventHandler()->ProcessEvent(event);
                vo::test::PumpFor(20);
            };
            for (long t = 1001; t <= 1007; ++t)
                tick(t);
            EXPECT_EQ(Spoken().size(), m_seen) << "seven seconds are not yet a silence";
            // 1008 - 1000 = 8 seconds, the first tick at which the shortcut is repeated.
            tick(1008);
            EXPECT_EQ(Heard(), "\nF5.\n");

            // While the engine keeps speaking, the silence never starts.
            m_speech.Recorder(0).m_speaking = true;
            for (long t = 1009; t <= 1030; ++t)
                tick(t);
            EXPECT_EQ(Spoken().size(), m_seen);
            m_speech.Recorder(0).m_speaking = false;
            // The last tick that found the engine speaking was at 1030, so this is 7 seconds of
            // silence and the tick at 1039 is 9. Counted from the repeat at 1008, it would already
            // have been 29.
            tick(1037);
            EXPECT_EQ(Spoken().size(), m_seen) << "counted from the end of the speech";
            tick(1039);
            EXPECT_EQ(Heard(), "\nF5.\n");
            PressToEnd(WXK_ESCAPE);
        });
    EXPECT_EQ(result, wxID_CANCEL);
}

} // namespace

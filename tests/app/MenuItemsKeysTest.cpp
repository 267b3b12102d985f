// SPDX-License-Identifier: GPL-3.0-or-later
// The sample's "Menu item tests" driven with real key presses: the modal
// choice walk, cancelling and going home while a modal menu is up, and the
// choice, text, toggle and range items, down to the exact text the speech
// engine is started with.
#include "SampleKeysFixture.h"
#include "dialogs/VoMessageDialog.h"

#include <wx/msgdlg.h>
#include <wx/testing.h>

using namespace vo::test;

namespace
{

using MenuItemsKeysTest = SampleKeysTest;

// Follows two modal menus in a row, the choice and then its alert. Checks that belong between two
// key presses are wrapped in steps of the script, while those after Run() see the final state.
TEST_F(MenuItemsKeysTest, ModalChoiceWalkAnnouncesTheChoiceAndTheAlertAndComesBack)
{
    StartInItemTests();
    // The count includes the Cancel row, so three choices give four items. The first row is
    // selected because the application's string, "Another choice." with its full stop, matches no
    // label.
    Press(WXK_RETURN, "\nMenu Choice;\n There are 4 items: \n"
                      " Item 1, This is the first choice (selected).\n"
                      " Item 2, Another choice.\n"
                      " Item 3, And a third choice.\n"
                      " Item 4, Cancel.\n");
    Do(
        [this]
        {
            EXPECT_EQ(Depth(), 1);
            EXPECT_EQ(m_frame->GetContainerCtrl()->GetTitleCtrl()->GetValue(), "Choice");
        });
    Press(WXK_DOWN, "\nSelecting 2, Another choice.\n");
    // The choice is said as it ends its menu, before the alert comes up.
    Press(WXK_RETURN, Lines{"\nActivating 2, Another choice.\n",
                            "\nMenu Result;\n There is 1 item: \n Item 1, We found TWO (selected).\n"});
    Do(
        [this]
        {
            EXPECT_EQ(Depth(), 1) << "the choice menu has ended, the alert runs";
            // Throws away what has been heard so far, so that the emptiness check in the next step
            // concerns Ctrl+H alone.
            TakeUtterances();
            m_sim.Char('h', wxMOD_CONTROL);
        });
    // Going home does nothing while a modal menu is up, and neither does
    // closing the frame, which says why.
    m_script.Then([this] { return Quiet(); },
                  [this]
                  {
                      EXPECT_TRUE(TakeUtterances().empty()) << "Ctrl+H said something";
                      EXPECT_EQ(Title(), "Result");
                      EXPECT_EQ(Depth(), 1);
                      // An unforced Close() can be vetoed. The expectation answers the explaining
                      // message box with OK, so no real dialog waits for a user, and the frame
                      // must still be shown with the alert on top.
                      wxTEST_DIALOG(m_frame->Close(), wxExpectDismissableModal<VoMessageDialog>(wxID_OK));
                      EXPECT_TRUE(m_frame->IsShown());
                      EXPECT_EQ(Title(), "Result");
                  });
    // One Return is enough to get back to the item tests: the choice menu had already ended when
    // the alert came up, so nothing else is left to close.
    Press(WXK_RETURN,
          Lines{"\nActivating 1, We found TWO.\n",
                "\nBack to menu Menu item tests;\n The selection is 1, Test modal choice menu.\n"});
    Run();
    EXPECT_EQ(Current(), ItemTests());
    // The selection counts from zero, so 0 here is the "1" in the spoken text.
    EXPECT_EQ(ItemTests()->GetSelection(), 0);
    EXPECT_EQ(m_frame->GetContainerCtrl()->GetTitleCtrl()->GetValue(), "Menu item tests");
}

TEST_F(MenuItemsKeysTest, EscapeCancelsAModalMenuAtItsTop)
{
    StartInItemTests();
    Press(WXK_DOWN, "\nSelecting 2, choice, Test the choice menu item: This is the first choice.\n");
    Press(WXK_RETURN, "\nMenu Choice;\n There are 4 items: \n"
                      " Item 1, This is the first choice (selected).\n"
                      " Item 2, Another choice.\n"
                      " Item 3, And a third choice.\n"
                      " Item 4, Cancel.\n");
    // Moves to another row without activating it, so the test can tell a mere selection from a
    // choice.
    Press(WXK_DOWN, "\nSelecting 2, Another choice.\n");
    Press(WXK_ESCAPE, "\nBack to menu Menu item tests;\n"
                      " The selection is 2, choice, Test the choice menu item: This is the first choice.\n");
    Run();
    // The full stop is the proof. Picking the second row would have stored "Another choice"
    // without one, so the old string with its stop shows that Escape stored nothing.
    EXPECT_EQ(app.m_stringValue, "Another choice.") << "unchanged";
    EXPECT_EQ(Current(), ItemTests());
}

TEST_F(MenuItemsKeysTest, ChoiceItemTakesThePickedValue)
{
    StartInItemTests();
    Press(WXK_DOWN, "\nSelecting 2, choice, Test the choice menu item: This is the first choice.\n");
    Press(WXK_RETURN, "\nMenu Choice;\n There are 4 items: \n"
                      " Item 1, This is the first choice (selected).\n"
                      " Item 2, Another choice.\n"
                      " Item 3, And a third choice.\n"
                      " Item 4, Cancel.\n");
    Press(WXK_DOWN, "\nSelecting 2, Another choice.\n");
    // The full stop at the end of the spoken lines is added by the speech. The label, and so the
    // stored value, has none, as the checks after Run() show.
    Press(WXK_RETURN, Lines{"\nActivating 2, Another choice.\n",
                            "\nBack to menu Menu item tests;\n"
                            " The selection is 2, choice, Test the choice menu item: Another choice.\n"});
    Run();
    EXPECT_EQ(app.m_stringValue, "Another choice");
    // Row 1 is the second item. The text in the list control must have been refreshed too, not
    // just the variable and the speech.
    EXPECT_EQ(m_frame->GetContainerCtrl()->GetMenuListCtrl()->GetItemText(1),
              "Test the choice menu item: Another choice");
}

TEST_F(MenuItemsKeysTest, TextItemOpensAVoicedDialogAndTakesTheConfirmedText)
{
    // This test drives the real text dialog with key presses, so the permission must be in force
    // before the script starts and last until Run() returns. Hence it is a local object declared
    // first.
    vo::test::AllowRealModalDialogs realDialogs(wxCLASSINFO(VoTextInputDialog));
    StartInItemTests();
    Press(WXK_DOWN, "\nSelecting 2, choice, Test the choice menu item: This is the first choice.\n");
    Press(WXK_DOWN, "\nSelecting 3, folder selector, Test the folder menu item: none.\n");
    Press(WXK_DOWN, "\nSelecting 4, file selector, Test the file menu item: none.\n");
    // A menu line gets a full stop only if it lacks one: "none" is spoken as "none." but "Another
    // choice." stays as it is. The dialog adds its own without looking, which gives the two stops
    // in "Another choice.." below.
    Press(WXK_DOWN, "\nSelecting 5, text, Test the text menu item: Another choice.\n");
    // The key is sent without an expected text, because the activation line is checked together
    // with the dialog's speech in the next step.
    Do([this] { m_sim.Char(WXK_RETURN); });
    // The activation, then the prompt, then the value with ".\n".
    AnswerDialog("\nActivating 5, text, Test the text menu item: Another choice.\n",
                 "\nThis is just a test. Please enter a string.\nAnother choice..\n"
                 "Selected: typing replaces it.\n",
                 "Fresh words");
    // No key is pressed here; closing the dialog is what causes this speech.
    Hear("\nBack to menu Menu item tests;\n The selection is 5, text, Test the text menu item: Fresh words.\n");
    Run();
    EXPECT_EQ(app.m_stringValue, "Fresh words");
    EXPECT_EQ(m_frame->GetContainerCtrl()->GetMenuListCtrl()->GetItemText(4),
              "Test the text menu item: Fresh words");
    EXPECT_EQ(Current(), ItemTests());
}

// The field opens with its value selected, so what is typed replaces it;
// closing is heard: the new value on Return, "Cancelled." on Escape.
TEST_F(MenuItemsKeysTest, TypingReplacesTheOldTextAndClosingTheDialogIsHeard)
{
    vo::test::AllowRealModalDialogs realDialogs(wxCLASSINFO(VoTextInputDialog));
    StartInItemTests();
    // These moves pass no expected text, since another test checks what they say. Three of them
    // and the next one lead from item 1 to item 5.
    for (int i = 0; i < 3; ++i)
        Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 5, text, Test the text menu item: Another choice.\n");
    Do([this] { m_sim.Char(WXK_RETURN); });
    TypeOverDialog("\nAnother choice..\nSelected: typing replaces it.\n", "hello", WXK_RETURN);
    Hear("\nBack to menu Menu item tests;\n The selection is 5, text, Test the text menu item: hello.\n");
    Do([this] { m_sim.Char(WXK_RETURN); });
    // The second visit starts from the value confirmed in the first, and "hello" has no stop of
    // its own, so only one is spoken. Escape must then discard "lost".
    TypeOverDialog("\nhello.\nSelected: typing replaces it.\n", "lost", WXK_ESCAPE);
    // The cancellation and the return to the menu are expected as one utterance, not as two lines
    // in turn.
    Hear("\nCancelled.\n\nBack to menu Menu item tests;\n"
         " The selection is 5, text, Test the text menu item: hello.\n");
    Run();
    EXPECT_EQ(app.m_stringValue, "hello");
}

TEST_F(MenuItemsKeysTest, ANumberTypedInTheRangeFieldReplacesTheOldOne)
{
    vo::test::AllowRealModalDialogs realDialogs(wxCLASSINFO(VoTextInputDialog));
    // Set before the menu is entered, so that the labels are built from it.
    app.m_rangeValue = 5;
    StartInItemTests();
    for (int i = 0; i < 6; ++i)
        Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 8, range, Test the range menu item (is 5).\n");
    Press(WXK_RETURN);
    // The submenu opens on its first row, so two moves down reach "Enter number".
    Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 3, Enter number (5).\n");
    Do([this] { m_sim.Char(WXK_RETURN); });
    // With the old value selected, typing 7 over 5 gives 7. If the digit were appended, the field
    // would hold 75, which is beyond the upper limit of 50, and the range alert would come up in
    // place of the submenu.
    TypeOverDialog("\n5.\nSelected: typing replaces it.\n", "7", WXK_RETURN);
    Run();
    EXPECT_EQ(app.m_rangeValue, 7) << "not 75 and no range alert";
    EXPECT_EQ(Title(), "Range");
}

TEST_F(MenuItemsKeysTest, MultilineTextItemTakesLineBreaksFromEnter)
{
    vo::test::AllowRealModalDialogs realDialogs(wxCLASSINFO(VoTextInputDialog));
    StartInItemTests();
    for (int i = 0; i < 4; ++i)
        Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 6, text, Test the multiline text menu item: Another choice.\n");
    Do([this] { m_sim.Char(WXK_RETURN); });
    // Raising the dialog and typing are separate steps, because simulated keys go to whichever
    // window has the focus. The next step waits until the dialog is really active.
    m_script.Then([this] { return ShownDialog() != nullptr && Quiet(); }, [this] { ShownDialog()->Raise(); });
    m_script.Then([this] { return ShownDialog() && ShownDialog()->IsActive(); },
                  [this]
                  {
                      VoTextCtrl* field = ShownDialog()->GetTextCtrl();
                      EXPECT_TRUE(field->IsMultiLine());
                      EXPECT_GE(field->GetSize().y, 180);
                      field->SetFocus();
                      // Moving to the end also clears the selection. Otherwise Enter would replace
                      // the old text and the first line would be lost.
                      field->SetInsertionPointEnd();
                      m_sim.Char(WXK_RETURN);
                      m_sim.Text("two");
                  });
    // Enter made a line break: the dialog is still up. Then OK confirms.
    m_script.Then([this]
                  { return ShownDialog() && ShownDialog()->GetTextCtrl()->GetValue().EndsWith("two"); },
                  [this]
                  {
                      // The step before waits for "two" because simulated keys arrive through the
                      // event queue. By now Enter has added one line break: "Another choice.", the
                      // break, then "two".
                      EXPECT_EQ(ShownDialog()->GetTextCtrl()->GetValue(), "Another choice.\ntwo");
                      wxWindow* ok = ShownDialog()->FindWindow(wxID_OK);
                      ASSERT_NE(ok, nullptr);
                      // Return can't confirm here since the field takes it as text, so a button
                      // event is sent straight to OK.
                      wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                      click.SetEventObject(ok);
                      ok->GetEventHandler()->ProcessEvent(click);
                  });
    // The frame is raised only once the dialog is gone, so the two don't compete for the
    // activation.
    m_script.Then([this] { return ShownDialog() == nullptr; }, [this] { m_frame->Raise(); });
    Run();
    EXPECT_EQ(app.m_stringValue, "Another choice.\ntwo");
}

TEST_F(MenuItemsKeysTest, ToggleIsSpokenOnceWithItsNewState)
{
    StartInItemTests();
    for (int i = 0; i < 5; ++i)
        Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 7, toggle, Test the toggle menu item (is on).\n");
    // The value flips before the row is spoken, so the activation line already says "off" and no
    // second line follows to correct it.
    Press(WXK_RETURN, "\nActivating 7, toggle, Test the toggle menu item (is off).\n");
    Run();
    EXPECT_FALSE(app.m_toggleValue);
    EXPECT_EQ(m_frame->GetContainerCtrl()->GetMenuListCtrl()->GetItemText(6),
              "Test the toggle menu item (is off)");
}

TEST_F(MenuItemsKeysTest, RangeSubmenuFollowsTheValueAndRefusesNumbersOutsideTheRange)
{
    vo::test::AllowRealModalDialogs realDialogs(wxCLASSINFO(VoTextInputDialog));
    // Starts at the upper limit, so the first Increase has nowhere to go.
    app.m_rangeValue = 50;
    StartInItemTests();
    for (int i = 0; i < 6; ++i)
        Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 8, range, Test the range menu item (is 50).\n");
    Press(WXK_RETURN, "\nMenu Range;\n There are 4 items: \n"
                      " Item 1, Decrease (50) (selected).\n"
                      " Item 2, Increase (50).\n"
                      " Item 3, Enter number (50).\n"
                      " Item 4, Go Up.\n");
    Press(WXK_DOWN, "\nSelecting 2, Increase (50).\n");
    // At 50 the value stays put and the row is spoken unchanged, with no alert.
    Press(WXK_RETURN, "\nActivating 2, Increase (50).\n");
    Press(WXK_UP, "\nSelecting 1, Decrease (50).\n");
    // Spoken after the change, hence 49 and not 50. The next two moves show that the other rows
    // have followed the new value.
    Press(WXK_RETURN, "\nActivating 1, Decrease (49).\n");
    Press(WXK_DOWN, "\nSelecting 2, Increase (49).\n");
    Press(WXK_DOWN, "\nSelecting 3, Enter number (49).\n");
    Do([this] { m_sim.Char(WXK_RETURN); });
    // The text typed is 51, the first number above the range, which tests the limit itself.
    AnswerDialog("\nActivating 3, Enter number (49).\n",
                 "\nPlease enter a value between 1 and 50.\n49.\nSelected: typing replaces it.\n", "51");
    m_script.Then([this] { return Title() == "Incorrect range value" && Quiet(); },
                  [this]
                  {
                      // Before the alert only the voiced field may have spoken, when the
                      // test gave it the focus.
                      const std::vector<std::string> texts = TakeUtterances();
                      // Must hold before back() is used on the next line.
                      ASSERT_FALSE(texts.empty());
                      EXPECT_EQ(texts.back(), "\nMenu Incorrect range value;\n There is 1 item: \n"
                                              " Item 1, Incorrect range value (selected).\n");
                      // The last text is the alert and has been checked already. The bound is
                      // written as i + 1 so that a single text gives no pass through the loop.
                      for (size_t i = 0; i + 1 < texts.size(); ++i)
                          EXPECT_EQ(texts[i], "\ntext. Please enter a value between 1 and 50.\n 49.\n");
                      // The refused number appears in the alert's description, while its spoken
                      // text gives only the title.
                      EXPECT_EQ(Current()->GetDescription(),
                                "Sorry, 51 was not within 1 and 50. Select this item to continue.");
                      // The alert is the one modal menu running; the Range submenu beneath it adds
                      // nothing to the depth.
                      EXPECT_EQ(Depth(), 1);
                  });
    // Dismissing the alert returns to the row that opened the dialog, which still shows 49 because
    // the refused number was never stored.
    Press(WXK_RETURN, Lines{"\nActivating 1, Incorrect range value.\n",
                            "\nBack to menu Range;\n The selection is 3, Enter number (49).\n"});
    Run();
    EXPECT_EQ(app.m_rangeValue, 49);
    EXPECT_EQ(Title(), "Range");
}

} // namespace

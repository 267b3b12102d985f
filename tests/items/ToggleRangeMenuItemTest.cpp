// SPDX-License-Identifier: GPL-3.0-or-later
// Toggle and range items: states and labels, what reaches the variable, the
// events they send, the range submenu at its bounds and the number dialog
// with its out-of-range alert.
#include "ItemTestSupport.h"
#include "items/VoRangeMenuItem.h"
#include "items/VoTextInputDialog.h"
#include "items/VoToggleMenuItem.h"
#include "voicing/VoTextCtrl.h"

#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/xrc/xmlres.h>

using namespace vo::test;

namespace
{

// Types text into the number dialog and confirms it; notes whether it was
// voiced.
class TypeNumber : public wxExpectModalBase<VoTextInputDialog, TypeNumber>
{
public:
    // The text is typed in every case; only voiced and prompt may be left null.
    TypeNumber(const char* text, bool* voiced = nullptr, std::string* prompt = nullptr)
        : m_text(text), m_voiced(voiced), m_prompt(prompt)
    {
    }

protected:
    int OnInvoked(VoTextInputDialog* dialog) const override
    {
        if (m_voiced)
            *m_voiced = dialog->GetSpeech() != nullptr;
        // Read before the typing below, so the last part of the prompt is the number the dialog
        // offered, not the one entered.
        if (m_prompt)
            *m_prompt =
                (dialog->GetTitle() + "|" + dialog->GetMessageText()->GetLabel() + "|" + dialog->GetValue())
                    .utf8_string();
        dialog->GetTextCtrl()->ChangeValue(wxString::FromUTF8(m_text));
        dialog->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    const char* m_text;
    bool* m_voiced;
    std::string* m_prompt;
};

class ToggleRangeTest : public ItemTest
{
protected:
    // Gives the labels in menu order, including the closing "Go Up" entry, so one comparison
    // checks content, order and count.
    std::vector<std::string> Labels(const VoMenu* menu)
    {
        std::vector<std::string> labels;
        for (size_t i = 0; i < menu->GetItemCount(); ++i)
            labels.push_back(menu->GetItem(i)->GetLabel().utf8_string());
        return labels;
    }
    // Enters the range item; its submenu.
    VoMenu* EnterRange(VoRangeMenuItem* item)
    {
        // The submenu comes into being on entering, so it is fetched after the activation. Each
        // visit gets its own, so a pointer from an earlier visit should not be used for a later
        // one.
        m_controller->ActivateItem(item);
        EXPECT_EQ(m_controller->GetCurrentMenu(), item->GetSubMenu());
        return item->GetSubMenu();
    }
};

TEST_F(ToggleRangeTest, ToggleFlipsWritesSendsAndIsAnnouncedOnceWithItsNewLabel)
{
    bool state = false;
    // The off label comes first, then the on label; the last argument is the starting state. It is
    // on here while the variable is off, so the label has to change when the item is shown.
    VoToggleMenuItem* toggle = new VoToggleMenuItem(wxS("Speech (is off)"), wxS("Speech (is on)"),
                                                    wxS("Switches speech."), wxS("SPEECH"), true);
    EXPECT_EQ(toggle->GetLabel(), "Speech (is on)");
    EXPECT_EQ(toggle->GetKind(), "toggle");
    toggle->SetValidator(new VoToggleValidator(&state));
    ShowWith(toggle);
    EXPECT_EQ(toggle->GetLabel(), "Speech (is off)") << "the variable wins before display";
    EventRecorder events(m_home, {wxEVT_CHECKBOX});

    m_controller->ActivateItem(toggle);
    EXPECT_TRUE(state);
    EXPECT_EQ(toggle->GetLabel(), "Speech (is on)");
    // List rows count from 0 and spoken positions from 1, so row 5 is the item announced as 6.
    EXPECT_EQ(m_window.m_list->GetItemText(5), "Speech (is on)") << "the row is redrawn";
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"\nActivating 6, toggle, Speech (is on).\n"}));
    ASSERT_EQ(events.m_events.size(), 1u);
    EXPECT_EQ(events.m_events[0].id, XRCID("SPEECH"));
    // The event's integer is the state after the flip: 1 for on, 0 for off.
    EXPECT_EQ(events.m_events[0].integer, 1);
    EXPECT_EQ(events.m_events[0].object, toggle);

    m_controller->ActivateItem(toggle);
    EXPECT_FALSE(state);
    ASSERT_EQ(events.m_events.size(), 2u);
    EXPECT_EQ(events.m_events[1].integer, 0);

    // A variable changed elsewhere shows at the next update.
    state = true;
    // Assigning the variable changes nothing on screen by itself; the update pulls it through the
    // validator and redraws the row.
    m_controller->UpdateMenuItems(m_home);
    EXPECT_EQ(m_window.m_list->GetItemText(5), "Speech (is on)");

    std::unique_ptr<VoMenuItem> copy(toggle->Clone());
    ASSERT_TRUE(copy->IsKindOf(wxCLASSINFO(VoToggleMenuItem)));
    EXPECT_EQ(static_cast<VoToggleMenuItem*>(copy.get())->GetOnLabel(), "Speech (is on)");
}

TEST_F(ToggleRangeTest, RangeTemplatesAndValidator)
{
    // The item is built with 4 but the variable holds 3, so the 3 in the label and description
    // shows that the variable replaces the starting value.
    int value = 3;
    std::unique_ptr<VoRangeMenuItem> item(
        new VoRangeMenuItem(wxS("Speed (is %VALUE%)"), wxS("From %MINVALUE% to %MAXVALUE%, now %VALUE%."),
                            wxS("SPEED"), 1, 10, 4));
    item->SetValidator(new VoRangeValidator(&value));
    item->GetActivator()->BeforeDisplay(nullptr, item.get());
    EXPECT_EQ(item->GetLabel(), "Speed (is 3)");
    EXPECT_EQ(item->GetDescription(), "From 1 to 10, now 3.");
    // 99 lies above the maximum of 10. The transfer does not clamp it, so the bounds restrict what
    // the submenu enters, not what the variable may already hold.
    value = 99;
    item->TransferDataToMenu(false);
    EXPECT_EQ(item->GetValue(), 99) << "shown as it is";
    item->SetValue(7);
    EXPECT_EQ(value, 7) << "written at once";
    EXPECT_EQ(item->GetKind(), "range");
    EXPECT_TRUE(item->IsDynamic());
    std::unique_ptr<VoMenuItem> copy(item->Clone());
    ASSERT_TRUE(copy->IsKindOf(wxCLASSINFO(VoRangeMenuItem)));
    EXPECT_EQ(static_cast<VoRangeMenuItem*>(copy.get())->GetMax(), 10);
}

TEST_F(ToggleRangeTest, RangeSubmenuStepsWithinTheBoundsOnly)
{
    // Starting at the maximum puts the first INCREMENT on the upper edge without any stepping.
    int value = 10;
    VoRangeMenuItem* item =
        new VoRangeMenuItem(wxS("Range (is %VALUE%)"), wxS("A range."), wxS("RANGE"), 1, 10, 10);
    item->SetValidator(new VoRangeValidator(&value));
    ShowWith(item);
    EventRecorder events(m_home, {wxEVT_SPINCTRL});

    VoMenu* sub = EnterRange(item);
    ASSERT_NE(sub, nullptr);
    // The title is the label template without its "(is %VALUE%)" part, so it stays the same while
    // the value changes.
    EXPECT_EQ(sub->GetLabel(), "Range");
    EXPECT_EQ(sub->GetDescription(), "Increase or decrease the value, or enter a value between 1 and 10.");
    // All three entries repeat the current value, so one step has to refresh each of them, not
    // just the one chosen.
    EXPECT_EQ(Labels(sub),
              (std::vector<std::string>{"Decrease (10)", "Increase (10)", "Enter number (10)", "Go Up"}));
    EXPECT_EQ(sub->GetItem(2)->GetDescription(),
              "Enter a number between 1 and 10. The current value  is 10.");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sub->GetItem(i)->GetStyle(), VoMENUITEM_BOLD);

    Choose(wxS("INCREMENT"));
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(events.m_events.empty()) << "nothing past the maximum";

    Choose(wxS("DECREMENT"));
    EXPECT_EQ(value, 9);
    EXPECT_EQ(Labels(sub),
              (std::vector<std::string>{"Decrease (9)", "Increase (9)", "Enter number (9)", "Go Up"}));
    // Checks the displayed row as well as the item's label: Increase must be redrawn although
    // Decrease was chosen.
    EXPECT_EQ(m_window.m_list->GetItemText(1), "Increase (9)");
    ASSERT_EQ(events.m_events.size(), 1u);
    // The event carries the id and object of the range item, not of the DECREMENT entry that was
    // activated, so a handler needs to know only the range item.
    EXPECT_EQ(events.m_events[0].id, XRCID("RANGE"));
    EXPECT_EQ(events.m_events[0].integer, 9);
    EXPECT_EQ(events.m_events[0].object, item);

    // Going up shows the new value; entering again builds a fresh submenu,
    // whose entries follow the variable.
    m_controller->GoUp();
    EXPECT_EQ(item->GetLabel(), "Range (is 9)");
    VoMenu* again = EnterRange(item);
    EXPECT_NE(again, nullptr);
    // Set directly, past the item, so the new submenu learns of it only through the update. 1 is
    // the minimum, so the DECREMENT that follows must leave it alone.
    value = 1;
    m_controller->UpdateMenuItems(again);
    EXPECT_EQ(again->GetItem(0)->GetLabel(), "Decrease (1)");
    Choose(wxS("DECREMENT"));
    EXPECT_EQ(value, 1) << "nothing below the minimum";
}

TEST_F(ToggleRangeTest, EnteredNumbersOutsideTheRangeAreAnsweredWithAnAlert)
{
    int value = 5;
    VoRangeMenuItem* item =
        new VoRangeMenuItem(wxS("Range (is %VALUE%)"), wxS("A range."), wxS("RANGE"), 1, 10, 5);
    item->SetValidator(new VoRangeValidator(&value));
    ShowWith(item);
    EventRecorder events(m_home, {wxEVT_SPINCTRL});
    VoMenu* sub = EnterRange(item);
    m_window.m_list->SelectMenuItem(sub->GetItem(2));

    // The steps share one item, so value and events carry over. The entry is first compared as
    // text with the offered number: "5" is dropped, while "05" is read as 5 and sends an event
    // though the value stays. "abc" reads as 0, below the minimum of 1, and so brings the alert.
    // After "  +8x" the value is 8, and the rejected "-3" leaves both 8 and the total of 2.
    const struct
    {
        const char* typed;
        const char* alert; // null: no alert
        int value;
        size_t events;
    } steps[] = {
        {"12", "Sorry, 12 was not within 1 and 10. Select this item to continue.", 5, 0},
        {"abc", "Sorry, 0 was not within 1 and 10. Select this item to continue.", 5, 0},
        {"5", nullptr, 5, 0},     // the same text: nothing happens
        {"05", nullptr, 5, 1},    // another text for the same number
        {"  +8x", nullptr, 8, 2}, // leading blanks, sign and digits count
        {"-3", "Sorry, -3 was not within 1 and 10. Select this item to continue.", 8, 2},
    };
    for (const auto& step : steps)
    {
        // The placeholder differs from every expected alert text, so an alert that fails to appear
        // shows up in the comparison below.
        std::string alertText = "none";
        std::vector<std::string> alertIds;
        // Registered before the activation because the alert opens and closes within that call. It
        // is set up only where an alert is expected, and it writes to locals of this pass, which
        // outlive the call.
        if (step.alert)
            Inside(
                [&]
                {
                    VoMenu* menu = m_controller->GetCurrentMenu();
                    alertText = (menu->GetLabel() + "|" + menu->GetDescription()).utf8_string();
                    for (size_t i = 0; i < menu->GetItemCount(); ++i)
                        alertIds.push_back(
                            (menu->GetItem(i)->GetId() + "=" + menu->GetItem(i)->GetLabel()).utf8_string());
                    // Picks the alert's only entry, which closes it and lets the activation
                    // finish.
                    Choose(wxS("MAINITEM"));
                });
        bool voiced = false;
        std::string prompt;
        // Read ahead of the activation, which may change it: typing "  +8x" ends at 8, but the
        // dialog opened with 5.
        const std::string before = std::to_string(item->GetValue());
        wxTEST_DIALOG(m_controller->ActivateItem(sub->GetItem(2)), TypeNumber(step.typed, &voiced, &prompt));
        EXPECT_TRUE(voiced) << "the number dialog is voiced";
        EXPECT_EQ(prompt, "Numeric Input|Please enter a value between 1 and 10.|" + before);
        if (step.alert)
        {
            EXPECT_EQ(alertText, std::string("Incorrect range value|") + step.alert);
            EXPECT_EQ(alertIds, (std::vector<std::string>{"MAINITEM=Incorrect range value"}));
        }
        EXPECT_EQ(value, step.value) << step.typed;
        EXPECT_EQ(events.m_events.size(), step.events) << step.typed;
        // Each step must end where it began, in the submenu with no modal level left open, or the
        // next pass would activate its entry from the wrong menu.
        EXPECT_EQ(m_controller->GetCurrentMenu(), sub) << "back in the range submenu";
        EXPECT_EQ(m_viewManager.GetModalDepth(), 0);
    }
}

} // namespace

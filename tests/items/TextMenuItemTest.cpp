// SPDX-License-Identifier: GPL-3.0-or-later
// Text items and the text input dialog without key presses: templates, the
// validator, which confirmed values change the item and send the text event,
// and how the dialog is built and voiced.
#include "ItemTestSupport.h"
#include "items/VoTextInputDialog.h"
#include "items/VoTextMenuItem.h"
#include "voicing/VoTextCtrl.h"

#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/xrc/xmlres.h>

using namespace vo::test;

namespace
{

// Answers the text input dialog: types text (unless null) and presses a
// button; records what the dialog was built with.
class AnswerTextInput : public wxExpectModalBase<VoTextInputDialog, AnswerTextInput>
{
public:
    // A null text leaves the field as the dialog filled it, while an empty string is a real entry
    // that clears it. Both pointers are stored as they are, so what they point to must outlive the
    // dialog call.
    AnswerTextInput(const char* text, int button, std::string* seen = nullptr)
        : m_text(text), m_button(button), m_seen(seen)
    {
    }

protected:
    int OnInvoked(VoTextInputDialog* dialog) const override
    {
        // The snapshot comes before any typing, so its third part is the value the dialog opened
        // with, as in "Enter a string|Please enter a string.|abc|voiced|single".
        if (m_seen)
            *m_seen = (dialog->GetTitle() + "|" + dialog->GetMessageText()->GetLabel() + "|" +
                       dialog->GetValue() + "|" + (dialog->GetSpeech() ? "voiced" : "silent") + "|" +
                       (dialog->GetTextCtrl()->IsMultiLine() ? "multi" : "single"))
                          .utf8_string();
        // ChangeValue sets the text without sending wxEVT_TEXT from the control, so typing here
        // adds no event of its own to those a test counts.
        if (m_text)
            dialog->GetTextCtrl()->ChangeValue(wxString::FromUTF8(m_text));
        // Returning a code ends the dialog without a real button press, so the transfer that OK
        // implies is made by hand. On Cancel it is skipped and the typed text goes no further than
        // the control.
        if (m_button == wxID_OK)
            dialog->TransferDataFromWindow();
        return m_button;
    }

private:
    const char* m_text;
    int m_button;
    std::string* m_seen;
};

class TextItemTest : public ItemTest
{
protected:
    // Returns a raw pointer: the caller wraps it in a unique_ptr or hands it to a menu. The
    // validator is bound to m_value, so that variable decides what is displayed, whatever value
    // was passed in.
    VoTextMenuItem* NewText(const wxString& value, int style = 0)
    {
        VoTextMenuItem* item =
            new VoTextMenuItem(wxS("Test the text menu item: %VALUE%"), wxS("Currently %VALUE%"), wxS("NAME"),
                               wxS("Enter a string"), wxS("Please enter a string."), value, style);
        item->SetValidator(new VoTextValidator(&m_value));
        return item;
    }
    // Every item from NewText is bound to this one variable, so two items in the same test show
    // and change the same text.
    wxString m_value;
};

TEST_F(TextItemTest, LabelShowsTheValueOrNoneAndTheValidatorMovesIt)
{
    m_value = wxS("abc");
    std::unique_ptr<VoTextMenuItem> item(NewText(wxEmptyString));
    // The item was built with an empty value, so "abc" in the label can only have come from
    // m_value through the validator.
    item->GetActivator()->BeforeDisplay(nullptr, item.get());
    EXPECT_EQ(item->GetLabel(), "Test the text menu item: abc");
    EXPECT_EQ(item->GetDescription(), "Currently abc");
    m_value.clear();
    item->GetActivator()->BeforeDisplay(nullptr, item.get());
    EXPECT_EQ(item->GetLabel(), "Test the text menu item: none");
    EXPECT_EQ(item->GetKind(), "text");
    EXPECT_TRUE(item->IsDynamic());

    item->SetValue(wxS("written at once"));
    EXPECT_EQ(m_value, "written at once");

    // Clone returns the base type. The class check is an ASSERT because the static_casts below are
    // valid only if it holds.
    std::unique_ptr<VoMenuItem> copy(item->Clone());
    ASSERT_TRUE(copy->IsKindOf(wxCLASSINFO(VoTextMenuItem)));
    EXPECT_EQ(static_cast<VoTextMenuItem*>(copy.get())->GetCaption(), "Enter a string");
    EXPECT_EQ(static_cast<VoTextMenuItem*>(copy.get())->GetValue(), "written at once");
}

TEST_F(TextItemTest, OnlyAChangedConfirmedValueIsStoredAndSent)
{
    m_value = wxS("abc");
    VoTextMenuItem* item = NewText(m_value);
    ShowWith(item);
    // Attached once the item is shown, so the counts below cover just the activations in the loop.
    EventRecorder events(m_home, {wxEVT_TEXT});

    // The steps run in order on one item and build on each other: value is what m_value holds
    // after the step, and events is the running total, so "new text" makes it 1 and the empty text
    // makes it 2.
    const struct
    {
        const char* typed;
        int button;
        const char* value;
        size_t events;
    } steps[] = {
        {"abc", wxID_OK, "abc", 0},     // unchanged
        {"xyz", wxID_CANCEL, "abc", 0}, // cancelled
        {"new text", wxID_OK, "new text", 1},
        {"", wxID_OK, "", 2}, // emptied: a change like any other
    };
    for (const auto& step : steps)
    {
        wxTEST_DIALOG(m_controller->ActivateItem(item), AnswerTextInput(step.typed, step.button));
        EXPECT_EQ(m_value.utf8_string(), step.value) << step.typed;
        EXPECT_EQ(item->GetValue().utf8_string(), step.value);
        EXPECT_EQ(events.m_events.size(), step.events) << step.typed;
    }
    // Stops the test on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(events.m_events.size(), 2u);
    EXPECT_EQ(events.m_events[0].type, wxEVT_TEXT);
    EXPECT_EQ(events.m_events[0].id, XRCID("NAME"));
    EXPECT_EQ(events.m_events[0].text, "new text");
    EXPECT_EQ(events.m_events[0].object, item);
    EXPECT_EQ(item->GetLabel(), "Test the text menu item: none");
}

TEST_F(TextItemTest, DialogIsBuiltFromTheItemAndVoicedThroughTheViewManager)
{
    std::string single, multi;
    m_value = wxS("abc");
    VoTextMenuItem* item = NewText(m_value);
    VoTextMenuItem* multiItem = NewText(m_value, VoTEXT_MULTILINE);
    ShowWith(item);
    m_home->AddItem(multiItem);
    // A null text with Cancel leaves m_value at "abc", which the second dialog then shows as well.
    wxTEST_DIALOG(m_controller->ActivateItem(item), AnswerTextInput(nullptr, wxID_CANCEL, &single));
    wxTEST_DIALOG(m_controller->ActivateItem(multiItem), AnswerTextInput(nullptr, wxID_CANCEL, &multi));
    EXPECT_EQ(single, "Enter a string|Please enter a string.|abc|voiced|single");
    EXPECT_EQ(multi, "Enter a string|Please enter a string.|abc|voiced|multi");
}

TEST_F(TextItemTest, DialogSaysThePromptThenTheValueWhenItInitialises)
{
    VoTextInputDialog dialog(nullptr, wxS("Type here."), wxS("Caption"), wxS("abc"));
    EXPECT_EQ(dialog.GetName(), "dialog");
    EXPECT_EQ(dialog.GetTextCtrl()->GetName(), "text");
    EXPECT_GE(dialog.GetTextCtrl()->GetSize().x, 280);
    // Speech is set before InitDialog because initialising is what queues the announcement. The
    // dialog passes the same speech object on to its text control.
    dialog.SetSpeech(&m_viewManager.GetSpeech());
    EXPECT_EQ(dialog.GetTextCtrl()->GetSpeech(), &m_viewManager.GetSpeech());
    dialog.InitDialog();
    EXPECT_EQ(dialog.GetTextCtrl()->GetValue(), "abc");
    EXPECT_TRUE(m_recorder->m_spoken.empty()) << "queued, not spoken at once";
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"\nType here.\nabc.\nSelected: typing replaces it.\n"}));
    // Starting from -1 makes a selection that was never reported fail the checks; "abc" has three
    // characters, so a full selection runs from 0 to 3.
    long from = -1, to = -1;
    dialog.GetTextCtrl()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3) << "the whole value is selected, so typing replaces it";

    // At verbosity 1 the two are not said.
    m_viewManager.GetSpeech().GetPolicy().SetVerbosity(1);
    dialog.InitDialog();
    EXPECT_EQ(Spoken().size(), 1u);

    VoTextInputDialog multi(nullptr, wxS("m"), wxS("c"), wxS(""), wxDefaultPosition, wxDefaultSize,
                            VoTEXT_INPUT_MULTILINE_STYLE);
    EXPECT_TRUE(multi.GetTextCtrl()->IsMultiLine());
    EXPECT_GE(multi.GetTextCtrl()->GetSize().y, 180);
}

} // namespace

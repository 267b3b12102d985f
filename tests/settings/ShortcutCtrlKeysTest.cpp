// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut capture field driven by real key presses: modifiers toggle
// one press at a time, other keys replace the key, the text is always the
// spoken form, and Tab, Return and Escape are never taken as the key.
#include "settings/wxShortcutCtrl.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace
{

class ShortcutCtrlKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Shortcut field");
        wxPanel* panel = new wxPanel(m_frame);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        m_ctrl = new wxShortcutCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(280, -1));
        m_next = new wxButton(panel, wxID_ANY, "Next");
        sizer->Add(m_ctrl, 0, wxEXPAND | wxALL, 5);
        sizer->Add(m_next, 0, wxALL, 5);
        panel->SetSizer(sizer);
        // What the owner sees: one text event per handled key.
        panel->Bind(wxEVT_TEXT,
                    [this](wxCommandEvent& event)
                    {
                        m_texts.push_back(std::string(event.GetString().utf8_str()));
                        event.Skip();
                    });
        m_ctrl->UpdateText();
        m_texts.clear();
        ASSERT_TRUE(vo::test::RaiseAndWaitActive(m_frame));
        m_ctrl->SetFocus();
        ASSERT_TRUE(vo::test::PumpUntil([this] { return vo::test::HasFocusWithin(m_ctrl); }));
    }
    void TearDown() override { m_frame->Destroy(); }

    // Presses one key and waits until the field has handled it.
    void Press(int keyCode, size_t textsAfter)
    {
        m_sim.Char(keyCode);
        EXPECT_TRUE(vo::test::PumpUntil([&] { return m_texts.size() >= textsAfter; }, 3000))
            << "no text event after key " << keyCode;
        vo::test::PumpFor(30);
    }

    std::string Text() const { return std::string(m_ctrl->GetValue().utf8_str()); }

    wxFrame* m_frame = nullptr;
    wxShortcutCtrl* m_ctrl = nullptr;
    wxButton* m_next = nullptr;
    std::vector<std::string> m_texts;
    wxUIActionSimulator m_sim;
};

TEST_F(ShortcutCtrlKeysTest, ControlShiftF5KeyByKeyWithTheTextAfterEachKey)
{
    EXPECT_EQ(Text(), "A") << "a fresh field shows the letter A";
    Press(WXK_CONTROL, 1);
    Press(WXK_SHIFT, 2);
    Press(WXK_F5, 3);
    EXPECT_EQ(m_texts,
              (std::vector<std::string>{"Control + A", "Control + Shift + A", "Control + Shift + F5"}));
    EXPECT_EQ(m_ctrl->m_shortcut.m_flags, wxACCEL_CTRL | wxACCEL_SHIFT);
    EXPECT_EQ(m_ctrl->m_shortcut.m_keyCode, WXK_F5);
    EXPECT_TRUE(vo::test::HasFocusWithin(m_ctrl));

    // A second press takes a modifier off again; a letter replaces the key
    // and is not typed into the field.
    Press(WXK_SHIFT, 4);
    Press(WXK_SHIFT, 5);
    Press(WXK_SHIFT, 6);
    Press('u', 7);
    EXPECT_EQ(Text(), "Control + U");
    EXPECT_EQ(m_ctrl->m_shortcut.m_flags, wxACCEL_CTRL);
    EXPECT_EQ(m_ctrl->m_shortcut.m_keyCode, 'U');
    Press(WXK_ALT, 8);
    Press(WXK_CONTROL, 9);
    Press(WXK_CONTROL, 10);
    EXPECT_EQ(Text(), "Alt + Control + U") << "Control twice leaves the modifiers as they were";
}

TEST_F(ShortcutCtrlKeysTest, PunctuationLeavesTheKeyButRewritesTheText)
{
    Press('7', 1);
    EXPECT_EQ(Text(), "7");
    Press(',', 2);
    Press('.', 3);
    EXPECT_EQ(m_texts, (std::vector<std::string>{"7", "7", "7"})) << "rewritten after every key";
    EXPECT_EQ(m_ctrl->m_shortcut.m_keyCode, '7');
    EXPECT_TRUE(vo::test::HasFocusWithin(m_ctrl));
}

TEST_F(ShortcutCtrlKeysTest, TabReturnAndEscapeAreNotTakenAsTheKey)
{
    Press(WXK_CONTROL, 1);
    // Nothing to wait for: Escape and Return must leave no trace at all.
    m_sim.Char(WXK_ESCAPE);
    m_sim.Char(WXK_RETURN);
    vo::test::PumpFor(150);
    EXPECT_EQ(m_texts, (std::vector<std::string>{"Control + A"}));
    EXPECT_EQ(m_ctrl->m_shortcut.m_keyCode, 'A');

    m_sim.Char(WXK_TAB);
    EXPECT_TRUE(vo::test::PumpUntil([this] { return vo::test::HasFocusWithin(m_next); }))
        << "Tab moves the focus on";
    EXPECT_EQ(Text(), "Control + A");
    EXPECT_EQ(m_ctrl->m_shortcut.m_flags, wxACCEL_CTRL);
}

TEST_F(ShortcutCtrlKeysTest, TextEditedOtherwiseSnapsBackToTheShortcut)
{
    Press(WXK_F2, 1);
    m_ctrl->WriteText("xyz");
    vo::test::PumpFor(30);
    EXPECT_EQ(Text(), "F2");

    // F13 cannot be typed here; its key event is handled like any other:
    // not taken, but the text is still rewritten.
    const size_t before = m_texts.size();
    wxKeyEvent f13(wxEVT_KEY_DOWN);
    f13.m_keyCode = WXK_F13;
    f13.SetEventObject(m_ctrl);
    m_ctrl->GetEventHandler()->ProcessEvent(f13);
    EXPECT_EQ(m_ctrl->m_shortcut.m_keyCode, WXK_F2);
    ASSERT_EQ(m_texts.size(), before + 1);
    EXPECT_EQ(m_texts.back(), "F2");
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Real key presses in the menu list inside the container: what the engine
// program (the fake engine standing in for espeak) is started with after
// each key, and where the controller ends up.
#include "menu/MenuControllerTestSupport.h"
#include "menu/VoContainerCtrl.h"
#include "support/FakeEngineLog.h"
#include "support/UtteranceWatch.h"
#include "tts/wxTTSHandler.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

using namespace vo::test;

namespace
{

// Home:  Alpha (counts), Beta (disabled), Gamma (submenu Sub), Delta,
//        Epsilon, Zeta (counts)
// Sub:   One, Two, Three, Four, Five, Six (counts), Go Up
class MenuKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VoSpeech& speech = m_viewManager.GetSpeech();
        for (int channel : {0, 1})
        {
            wxTTSHandler* espeak = speech.GetTextToSpeech(channel, false).FindHandler(wxT("eSpeak"));
            ASSERT_NE(espeak, nullptr);
            espeak->SetProgramLocation(FakeEngine::Path());
            ASSERT_TRUE(speech.GetTextToSpeech(channel, false).SetEngine(wxT("eSpeak")));
        }
        speech.GetPolicy().EnableSpeech(true);
        speech.GetPolicy().SetVerbosity(3);

        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Menu keys"), wxDefaultPosition, wxSize(600, 400));
        m_container = new VoContainerCtrl(m_frame, wxID_ANY);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_container, 1, wxEXPAND);
        m_frame->SetSizer(sizer);

        m_list = m_container->GetMenuListCtrl();
        m_viewManager.SetContainerCtrl(m_container);
        m_viewManager.SetMenuListCtrl(m_list);
        m_viewManager.SetTitleCtrl(m_container->GetTitleCtrl());
        m_viewManager.SetDescriptionCtrl(m_container->GetDescriptionCtrl());
        m_viewManager.SetViewPagerCtrl(m_container->GetViewPagerCtrl());
        m_controller = new RecordingController;
        m_controller->SetMenuListCtrl(m_list);
        m_controller->SetTitleCtrl(m_container->GetTitleCtrl());
        m_list->SetMenuController(m_controller);
        m_container->SetMenuController(m_controller);
        m_viewManager.SetMenuController(m_controller);

        m_home = new VoMenu(wxT("Main"));
        m_alphaActivator = new CallActivator(nullptr);
        m_home->AddItem(new VoMenuItem(wxT("Alpha"), wxT("First."), wxT("ALPHA"), m_alphaActivator));
        VoMenuItem* beta = new VoMenuItem(wxT("Beta"), wxT("Disabled."), wxT("BETA"));
        beta->Enable(false);
        m_home->AddItem(beta);
        m_gamma = new VoMenuItem(wxT("Gamma"), wxT("Opens Sub."), wxT("GAMMA"));
        m_home->AddItem(m_gamma);
        m_home->AddItem(new VoMenuItem(wxT("Delta"), wxEmptyString, wxT("DELTA")));
        m_home->AddItem(new VoMenuItem(wxT("Epsilon"), wxEmptyString, wxT("EPSILON")));
        m_zetaActivator = new CallActivator(nullptr);
        m_home->AddItem(new VoMenuItem(wxT("Zeta"), wxEmptyString, wxT("ZETA"), m_zetaActivator));

        m_sub = new VoMenu(wxT("Sub"));
        for (const wxChar* label : {wxT("One"), wxT("Two"), wxT("Three"), wxT("Four"), wxT("Five")})
            m_sub->AddItem(new VoMenuItem(label, wxEmptyString, label));
        m_sixActivator = new CallActivator(nullptr);
        m_sub->AddItem(new VoMenuItem(wxT("Six"), wxEmptyString, wxT("SIX"), m_sixActivator));
        m_sub->AddItem(new VoGoUpMenuItem);
        m_gamma->SetSubMenu(m_sub);

        m_frame->Show();
        ASSERT_TRUE(RaiseAndWaitActive(m_frame));
        ASSERT_TRUE(m_viewManager.ShowInitialMenu(m_home));
        ASSERT_TRUE(PumpUntil([this] { return HasFocusWithin(m_list); }));
        // The home menu's announcement.
        ASSERT_EQ(Utterances().size(), 1u);
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_said.Silent()) << "an utterance came after the last one the test took";
        m_container->SetMenuController(nullptr);
        m_viewManager.Clear();
        delete m_frame;
    }

    // The texts the engine was started with for the utterances the program
    // sent since the last call, once it is quiet.
    std::vector<std::string> Utterances(size_t atLeast = 1)
    {
        std::vector<std::string> texts = m_said.Take(atLeast);
        m_seen = m_said.RunsRead();
        return texts;
    }

    // Keys go to the active window, whichever that is.
    void EnsureActive()
    {
        if (!m_frame->IsActive())
        {
            EXPECT_TRUE(RaiseAndWaitActive(m_frame));
        }
        if (!HasFocusWithin(m_list))
        {
            m_list->SetFocus();
            EXPECT_TRUE(PumpUntil([this] { return HasFocusWithin(m_list); }));
        }
    }

    // Sends a key once everything before it has been taken, and waits
    // until the program has handled it.
    void SendKey(int key)
    {
        EnsureActive();
        EXPECT_EQ(m_said.Unread(), 0u) << "an utterance came after the last one taken, before key " << key;
        EXPECT_TRUE(m_keys.Char(m_sim, key)) << "key " << key << " did not arrive";
    }

    // One key and the one utterance it causes.
    std::string Press(int key)
    {
        SendKey(key);
        const std::vector<std::string> texts = Utterances();
        EXPECT_EQ(m_said.LastSent(), 1u) << "one utterance per key";
        EXPECT_EQ(texts.size(), 1u) << "one engine run per key";
        return texts.empty() ? std::string() : texts.back();
    }

    // One key after which the program, once quiet, has said nothing.
    bool PressSaysNothing(int key)
    {
        SendKey(key);
        return m_said.Silent();
    }

    // Presses key with idle processing held, and waits until cond holds.
    void PressHeld(int key, const std::function<bool()>& cond)
    {
        SendKey(key);
        EXPECT_TRUE(PumpUntil(cond, 5000)) << "key " << key << " had no effect";
    }

    long SelectedRow() const { return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

    FakeEngine m_engine;
    VoViewManager m_viewManager;
    UtteranceWatch m_said{m_viewManager.GetSpeech(), m_engine};
    KeyEventCounter m_keys;
    wxUIActionSimulator m_sim;
    wxFrame* m_frame = nullptr;
    VoContainerCtrl* m_container = nullptr;
    VoMenuListCtrl* m_list = nullptr;
    RecordingController* m_controller = nullptr;
    VoMenu* m_home = nullptr;
    VoMenu* m_sub = nullptr;
    VoMenuItem* m_gamma = nullptr;
    CallActivator* m_alphaActivator = nullptr;
    CallActivator* m_zetaActivator = nullptr;
    CallActivator* m_sixActivator = nullptr;
    size_t m_seen = 0;
};

} // namespace

TEST_F(MenuKeysTest, DownSpeaksTheNewSelection)
{
    EXPECT_EQ(Press(WXK_DOWN), "\nSelecting 2, Beta.\n");
    EXPECT_EQ(m_home->GetSelection(), 1);
    EXPECT_EQ(m_container->GetDescriptionCtrl()->GetValue(), wxT("Disabled."));
    EXPECT_EQ(Press(WXK_DOWN), "\nSelecting 3, Gamma.\n");
    EXPECT_EQ(Press(WXK_UP), "\nSelecting 2, Beta.\n");
    const SentEvent& last = m_controller->m_sent.back();
    EXPECT_EQ(last.name, "SELECTIONCHANGED");
    EXPECT_EQ(last.flags, VoSPEECH_PURGE);
}

TEST_F(MenuKeysTest, EnterOpensTheSubmenuAndEscapeReturnsToItsRow)
{
    Press(WXK_DOWN);
    Press(WXK_DOWN);
    EXPECT_EQ(Press(WXK_RETURN),
              "\nMenu Sub;\n There are 7 items: \n Item 1, One (selected).\n Item 2, Two.\n"
              " Item 3, Three.\n Item 4, Four.\n Item 5, Five.\n Item 6, Six.\n"
              " Item 7, Go Up.\n");
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_sub);
    EXPECT_EQ(m_container->GetTitleCtrl()->GetValue(), wxT("Sub"));
    EXPECT_TRUE(HasFocusWithin(m_list));

    EXPECT_EQ(Press(WXK_DOWN), "\nSelecting 2, Two.\n");
    EXPECT_EQ(Press(WXK_ESCAPE), "\nUp to menu Main;\n The selection is 3, Gamma.\n");
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(m_controller->m_sent.back().hint, VoNAVIGATION_UP);

    // The submenu kept its own row as well.
    EXPECT_EQ(Press(WXK_RETURN).substr(0, 36), "\nMenu Sub;\n There are 7 items: \n Ite");
    EXPECT_EQ(SelectedRow(), 1);

    // Escape at the home menu does nothing.
    Press(WXK_ESCAPE);
    EXPECT_TRUE(PressSaysNothing(WXK_ESCAPE)) << "nothing to say at the home menu";
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
}

TEST_F(MenuKeysTest, EnterOnAnItemWithAnActivatorRunsItOnce)
{
    EXPECT_EQ(Press(WXK_RETURN), "\nActivating 1, Alpha.\n");
    EXPECT_EQ(m_alphaActivator->m_activations, 1);
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
}

TEST_F(MenuKeysTest, EnterOnADisabledItemIsSilent)
{
    Press(WXK_DOWN);
    const size_t sent = m_controller->m_sent.size();
    EXPECT_TRUE(PressSaysNothing(WXK_RETURN)) << "a disabled item said something";
    EXPECT_EQ(m_controller->m_sent.size(), sent);
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(m_list->GetPendingActivation(), -1);
}

// Keys faster than the loop falls idle: only the last move is spoken.
TEST_F(MenuKeysTest, QuickRepeatedMovesSpeakOnlyTheLast)
{
    m_controller->m_sent.clear();
    m_controller->m_holdIdle = true;
    for (long row = 1; row <= 4; ++row)
        PressHeld(WXK_DOWN, [this, row] { return SelectedRow() == row; });
    EXPECT_EQ(m_controller->Names(), (std::vector<std::string>(4, "SELECTIONCHANGED")));
    m_controller->m_holdIdle = false;
    EXPECT_EQ(Utterances(), (std::vector<std::string>{"\nSelecting 5, Epsilon.\n"}));
}

// Enter on row 6 of the submenu and Escape before idle time: neither row 6
// of the submenu nor row 6 of the home menu, shown by then, is activated.
TEST_F(MenuKeysTest, EnterThenEscapeBeforeIdleActivatesNothing)
{
    Press(WXK_DOWN);
    Press(WXK_DOWN);
    Press(WXK_RETURN);
    for (int i = 0; i < 5; ++i)
        Press(WXK_DOWN);
    ASSERT_EQ(SelectedRow(), 5);

    m_controller->m_holdIdle = true;
    PressHeld(WXK_RETURN, [this] { return m_list->GetPendingActivation() == 5; });
    EXPECT_EQ(m_list->GetPendingActivationMenu(), m_sub);
    PressHeld(WXK_ESCAPE, [this] { return m_controller->GetCurrentMenu() == m_home; });
    m_controller->m_holdIdle = false;

    EXPECT_EQ(Utterances(), (std::vector<std::string>{"\nUp to menu Main;\n The selection is 3, Gamma.\n"}));
    EXPECT_EQ(m_zetaActivator->m_activations, 0) << "row 6 of the home menu was activated";
    EXPECT_EQ(m_sixActivator->m_activations, 0);
    EXPECT_EQ(m_list->GetPendingActivation(), -1);
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
}

// The same Enter given time to reach idle processing activates its own row.
TEST_F(MenuKeysTest, EnterGivenTimeActivatesItsOwnRow)
{
    Press(WXK_DOWN);
    Press(WXK_DOWN);
    Press(WXK_RETURN);
    for (int i = 0; i < 5; ++i)
        Press(WXK_DOWN);
    EXPECT_EQ(Press(WXK_RETURN), "\nActivating 6, Six.\n");
    EXPECT_EQ(m_sixActivator->m_activations, 1);
    EXPECT_EQ(Press(WXK_ESCAPE), "\nUp to menu Main;\n The selection is 3, Gamma.\n");
    EXPECT_EQ(m_zetaActivator->m_activations, 0);
}

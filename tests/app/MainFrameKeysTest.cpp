// The sample program driven with real key presses: what the speech engine
// (the fake engine standing in for espeak) is asked to say, the state of the
// buttons, closing, and the settings kept between runs.
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoPagerCtrl.h"
#include "menu/VoSummaryView.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"
#include "voicing/VoSummaryViewPanel.h"

#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"
#include "support/UtteranceWatch.h"
#include "AppStateGuard.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

wxApp* vo::test::CreateTestApp()
{
    return new VoSampleApp;
}

namespace
{

const std::string kHomeMenuListing = " There are 3 items: \n"
                                     " Item 1, Menu item tests (selected).\n"
                                     " Item 2, Dialog tests.\n"
                                     " Item 3, Exit.\n";

// Answers the refusal message box and records what it said.
class ExpectRefusal : public wxExpectModalBase<wxMessageDialog, ExpectRefusal>
{
public:
    ExpectRefusal(wxString* message, wxString* caption, long* style)
        : m_message(message), m_caption(caption), m_style(style)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_message = dialog->GetMessage();
        *m_caption = dialog->GetCaption();
        *m_style = dialog->GetMessageDialogStyle();
        return wxID_OK;
    }

private:
    wxString* m_message;
    wxString* m_caption;
    long* m_style;
};

class MainFrameKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VoSpeech& speech = app.GetViewManager().GetSpeech();
        // As at construction: silent until the start-up switches speech on.
        speech.GetPolicy().EnableSpeech(false);
        speech.GetPolicy().SetVerbosity(3);
        for (int channel : {0, 1})
        {
            wxTTSHandler* espeak = speech.GetTextToSpeech(channel, false).FindHandler("eSpeak");
            ASSERT_NE(espeak, nullptr);
            espeak->SetProgramLocation(vo::test::FakeEngine::Path());
        }
        app.GetViewManager().GetVisualSettings().SetTextSize(12);
    }
    void TearDown() override
    {
        if (m_frame)
            CloseAndExit();
    }

    SampleMainFrame* Start()
    {
        EXPECT_TRUE(app.OnInit());
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsKindOf(wxCLASSINFO(SampleMainFrame)))
                m_frame = static_cast<SampleMainFrame*>(w);
        EXPECT_NE(m_frame, nullptr);
        if (m_frame)
        {
            EXPECT_TRUE(vo::test::RaiseAndWaitActive(m_frame));
        }
        return m_frame;
    }

    void CloseAndExit()
    {
        while (app.GetViewManager().GetModalDepth() > 0)
            app.GetViewManager().ChangeModalDepth(false);
        // A stray key may have chosen "Exit" already.
        if (wxTopLevelWindows.Find(m_frame))
            m_frame->Close();
        EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.OnExit();
        m_frame = nullptr;
    }

    VoMenuController* Controller() { return app.GetViewManager().GetMenuController(); }

    // The text argument of each engine run for the utterances the program
    // sent since the last call, once it is quiet.
    std::vector<std::string> Utterances(size_t atLeast = 1)
    {
        std::vector<std::string> texts = m_said.Take(atLeast);
        m_seen = m_said.RunsRead();
        return texts;
    }

    // Sends a key once everything before it has been taken, and waits
    // until the program has handled it.
    void SendKey(int keyCode, int modifiers = wxMOD_NONE)
    {
        EXPECT_EQ(m_said.Unread(), 0u)
            << "an utterance came after the last one taken, before key " << keyCode;
        EXPECT_TRUE(m_keys.Char(m_sim, keyCode, modifiers)) << "key " << keyCode << " did not arrive";
    }

    // One key press and the one utterance it must cause.
    std::string Say(int keyCode, int modifiers = wxMOD_NONE)
    {
        SendKey(keyCode, modifiers);
        const std::vector<std::string> texts = Utterances();
        EXPECT_EQ(m_said.LastSent(), 1u) << "one utterance per key press";
        EXPECT_EQ(texts.size(), 1u) << "one engine run per key press";
        return texts.empty() ? std::string() : texts.back();
    }

    // One key press after which the program, once quiet, has said nothing.
    bool SaysNothing(int keyCode, int modifiers = wxMOD_NONE)
    {
        SendKey(keyCode, modifiers);
        return m_said.Silent();
    }

    bool Enabled(const char* command)
    {
        wxWindow* button = m_frame->FindWindow(XRCID(command));
        EXPECT_NE(button, nullptr) << command;
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return button && button->IsEnabled();
    }
    bool ContainerButtonEnabled(int id)
    {
        wxWindow* button = m_frame->FindWindow(id);
        EXPECT_NE(button, nullptr) << id;
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return button && button->IsEnabled();
    }

    AppStateGuard m_savedState;
    VoSampleApp& app = wxGetApp();
    vo::test::FakeEngine m_engine;
    vo::test::UtteranceWatch m_said{app.GetViewManager().GetSpeech(), m_engine};
    vo::test::KeyEventCounter m_keys;
    wxUIActionSimulator m_sim;
    SampleMainFrame* m_frame = nullptr;
    size_t m_seen = 0;
};

TEST_F(MainFrameKeysTest, StartUpSaysTheWelcomeAndTheHomeMenuInOneUtterance)
{
    ASSERT_NE(Start(), nullptr);
    const std::vector<std::string> texts = Utterances();
    EXPECT_EQ(m_said.LastSent(), 1u) << "nothing from the construction, then one utterance";
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "\nWelcome to the Vorna sample!\nHome menu is Main Menu;\n" + kHomeMenuListing);

    // The window as laid out: title, the home menu's rows, the summary page.
    VoContainerCtrl* container = m_frame->GetContainerCtrl();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetTitleCtrl()->GetValue(), "Main Menu");
    VoMenuListCtrl* list = container->GetMenuListCtrl();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0), "Menu item tests");
    EXPECT_EQ(list->GetItemText(2), "Exit");
    EXPECT_TRUE(vo::test::HasFocusWithin(list));
    EXPECT_EQ(container->GetViewPagerCtrl()->GetPageText(container->GetViewPagerCtrl()->GetSelection()),
              "Summary");
    EXPECT_EQ(m_frame->GetMenuBar()->GetMenuCount(), 3u);
    EXPECT_EQ(wxMenuItem::GetLabelText(m_frame->GetMenuBar()->GetLabel(XRCID("GO HOME"))), "Go Home");
    EXPECT_TRUE(m_frame->GetMenuBar()->GetLabel(XRCID("GO HOME")).EndsWith("\tCtrl+H"));
}

TEST_F(MainFrameKeysTest, GoHomeFromTwoLevelsDownShowsTheHomeMenuAndTheSummary)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    // One more level below "Menu item tests" for the walk down.
    VoMenu* tests = Controller()->GetTopMenu()->GetItem(0)->GetSubMenu();
    ASSERT_NE(tests, nullptr);
    VoMenuItem* deeper = new VoMenuItem("Deeper", "A menu below.", "");
    VoMenu* deep = new VoMenu("Deep menu", "");
    deep->AddItem(new VoMenuItem("Bottom", "", ""));
    deeper->SetSubMenu(deep);
    tests->AddItem(deeper);

    Say(WXK_RETURN);
    EXPECT_EQ(Controller()->GetCurrentMenu(), tests);
    Say(WXK_END);
    Say(WXK_RETURN);
    ASSERT_EQ(Controller()->GetCurrentMenu(), deep);

    // Going home puts the summary text back.
    VoPagerCtrl* pager = m_frame->GetContainerCtrl()->GetViewPagerCtrl();
    VoSummaryView* summary = wxDynamicCast(app.GetViewManager().GetCurrentView(), VoSummaryView);
    ASSERT_NE(summary, nullptr);
    summary->SetText("Something else");

    EXPECT_EQ(Say('h', wxMOD_CONTROL), "\nMenu Main Menu;\n" + kHomeMenuListing);
    EXPECT_EQ(Controller()->GetCurrentMenu(), Controller()->GetTopMenu());
    EXPECT_EQ(pager->GetPageText(pager->GetSelection()), "Summary");
    EXPECT_EQ(app.GetViewManager().GetCurrentView(), summary) << "the same view again";
    EXPECT_EQ(summary->GetSummaryPanel()->GetTextCtrl()->GetValue(), app.GetViewManager().GetSummaryText());
    EXPECT_TRUE(vo::test::HasFocusWithin(m_frame->GetContainerCtrl()->GetMenuListCtrl()));
}

TEST_F(MainFrameKeysTest, DescribeKeysSpeakTheContextAndTheItem)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    EXPECT_EQ(Say(WXK_F2), "\nMenu Main Menu;\n" + kHomeMenuListing);
    EXPECT_EQ(Say('i', wxMOD_CONTROL | wxMOD_ALT),
              "\nItem 1, Menu item tests.\n Test a variety of menu item types from here.\n");

    EXPECT_EQ(Say(WXK_DOWN), "\nSelecting 2, Dialog tests.\n");
    EXPECT_EQ(Say(WXK_F2), "\nMenu Main Menu;\n There are 3 items: \n"
                           " Item 1, Menu item tests.\n"
                           " Item 2, Dialog tests (selected).\n"
                           " Item 3, Exit.\n");
}

TEST_F(MainFrameKeysTest, ButtonsFollowWhereTheUserIs)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    EXPECT_FALSE(Enabled("GO UP")) << "at the home menu";
    EXPECT_FALSE(ContainerButtonEnabled(VoContainerCtrl::ID_UP_BUTTON));
    EXPECT_TRUE(Enabled("GO HOME"));
    EXPECT_TRUE(ContainerButtonEnabled(VoContainerCtrl::ID_HOME_BUTTON));
    EXPECT_TRUE(Enabled("DESCRIBECONTEXT"));
    EXPECT_TRUE(Enabled("DESCRIBEITEM"));
    EXPECT_FALSE(Enabled("STOPSPEECH")) << "nothing is being spoken";

    Say(WXK_RETURN);
    EXPECT_TRUE(Enabled("GO UP"));
    EXPECT_TRUE(ContainerButtonEnabled(VoContainerCtrl::ID_UP_BUTTON));

    // While a modal menu runs there is no going home.
    app.GetViewManager().ChangeModalDepth(true);
    EXPECT_FALSE(Enabled("GO HOME"));
    EXPECT_FALSE(ContainerButtonEnabled(VoContainerCtrl::ID_HOME_BUTTON));
    app.GetViewManager().ChangeModalDepth(false);
    EXPECT_TRUE(Enabled("GO HOME"));

    // Speech that lasts enables "Stop Speech"; pressing it ends the speech.
    m_engine.SetSleepMs(3000);
    SendKey(WXK_F2);
    ASSERT_TRUE(m_engine.WaitForRuns(m_seen + 1));
    ASSERT_TRUE(vo::test::PumpUntil([&] { return Enabled("STOPSPEECH"); }));
    wxButton* stop = wxDynamicCast(m_frame->FindWindow(XRCID("STOPSPEECH")), wxButton);
    ASSERT_NE(stop, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, stop->GetId());
    click.SetEventObject(stop);
    stop->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(vo::test::PumpUntil([&] { return !app.GetViewManager().IsSpeaking(); }));
    EXPECT_TRUE(vo::test::PumpUntil([&] { return !Enabled("STOPSPEECH"); }));
}

TEST_F(MainFrameKeysTest, CloseIsRefusedWhileAMenuChoiceIsOpen)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    app.GetViewManager().ChangeModalDepth(true);
    wxString message, caption;
    long style = 0;
    wxTEST_DIALOG(m_frame->Close(), ExpectRefusal(&message, &caption, &style));
    EXPECT_EQ(message, "Sorry, cannot quit because a menu choice needs to be made.");
    EXPECT_EQ(caption, "Message");
    EXPECT_TRUE(style & wxOK);
    EXPECT_FALSE(style & (wxCANCEL | wxYES_NO));
    vo::test::PumpFor(50);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_NE(Controller(), nullptr);
    ASSERT_NE(app.GetViewManager().GetCurrentView(), nullptr) << "the views stay";

    // With the choice made the same close goes through.
    app.GetViewManager().ChangeModalDepth(false);
    m_frame->Close();
    EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
    EXPECT_EQ(app.GetViewManager().GetCurrentView(), nullptr);
    EXPECT_TRUE(app.GetViewManager().GetViews().empty());
    EXPECT_NE(Controller(), nullptr) << "the controller stays until the program exits";
    app.OnExit();
    EXPECT_EQ(Controller(), nullptr);
    m_frame = nullptr;
}

TEST_F(MainFrameKeysTest, ExitItemClosesTheProgram)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    Say(WXK_DOWN);
    Say(WXK_DOWN);
    m_sim.Char(WXK_RETURN);
    EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
    app.OnExit();
    m_frame = nullptr;
}

TEST_F(MainFrameKeysTest, SettingsAreSavedAtCloseAndComeBackAtStart)
{
    ASSERT_NE(Start(), nullptr);
    Utterances();
    VoViewManager& manager = app.GetViewManager();
    manager.GetVisualSettings().SetTextSize(17);
    manager.GetVisualSettings().SetTextColour(wxColour(255, 0, 0));
    manager.GetSpeech().GetSpeechSettings(0, false).m_speed = 71;
    m_frame->SetSize(700, 420);
    ASSERT_TRUE(vo::test::PumpUntil([&] { return m_frame->GetSize() == wxSize(700, 420); }));
    CloseAndExit();

    {
        wxConfig store("Vorna Simple Sample", "Quorvane Software");
        EXPECT_EQ(store.ReadLong("VisualSettings/TextSize", 0), 17);
        EXPECT_EQ(store.Read("VisualSettings/TextColour", ""), "#FF0000");
        EXPECT_EQ(store.ReadLong("SpeechMain/Speed", 0), 71);
        EXPECT_EQ(store.ReadLong("WindowSize/Width", 0), 700);
        EXPECT_EQ(store.ReadLong("WindowSize/Status", -1), 2);
    }

    // A fresh start reads them back.
    manager.GetVisualSettings().SetTextSize(12);
    manager.GetVisualSettings().SetTextColour(wxColour());
    manager.GetSpeech().GetSpeechSettings(0, false).m_speed = 50;
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(manager.GetVisualSettings().GetTextSize(), 17);
    EXPECT_EQ(manager.GetVisualSettings().GetTextColour(), wxColour(255, 0, 0));
    EXPECT_EQ(manager.GetSpeech().GetSpeechSettings(0, false).m_speed, 71);
    EXPECT_EQ(m_frame->GetSize(), wxSize(700, 420));
}

// Without a window manager nothing is ever maximized, so this frame says so
// itself.
class MaximizedFrame : public SampleMainFrame
{
public:
    MaximizedFrame() : SampleMainFrame(nullptr, wxID_ANY, "maximized", wxDefaultPosition, wxSize(500, 300)) {}
    bool IsMaximized() const override { return true; }
};

TEST_F(MainFrameKeysTest, ClosingMaximizedKeepsTheEarlierNormalGeometry)
{
    app.m_frameRect = wxRect(20, 30, 640, 400);
    app.m_frameStatus = 2;
    MaximizedFrame* frame = new MaximizedFrame;
    frame->Show();
    frame->Close();
    EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
    app.OnExit();
    EXPECT_EQ(app.m_frameStatus, 0);
    EXPECT_EQ(app.m_frameRect, wxRect(20, 30, 640, 400));

    app.m_frameRect = wxRect();
    app.m_frameStatus = 2;
    app.LoadSettings();
    EXPECT_EQ(app.m_frameStatus, 0);
    EXPECT_EQ(app.m_frameRect, wxRect(20, 30, 640, 400));
}

} // namespace

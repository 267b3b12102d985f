// SPDX-License-Identifier: GPL-3.0-or-later
// The speech history opened by its key after a walk of the home menu: its
// list holds exactly what the engine was given, one row per utterance with
// time and voice, newest last and selected, and it reads as a list.
#include "dialogs/VoSpeechHistoryDialog.h"

#include "SampleKeysFixture.h"

#include <wx/listbox.h>

namespace
{

using SpeechHistoryKeysTest = vo::test::SampleKeysTest;

// The history collapses line breaks; so does this.
std::string OneLine(const std::string& text)
{
    wxString line = wxString::FromUTF8(text);
    line.Replace(wxT("\n"), wxT(" "));
    while (line.Replace(wxT("  "), wxT(" ")))
        ;
    return line.Trim(true).Trim(false).utf8_string();
}

VoSpeechHistoryDialog* ShownHistory()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (VoSpeechHistoryDialog* dialog = dynamic_cast<VoSpeechHistoryDialog*>(w))
            if (dialog->IsShown())
                return dialog;
    return nullptr;
}

} // namespace

TEST_F(SpeechHistoryKeysTest, ListsWhatWasSaidNewestLast)
{
    vo::test::AllowRealModalDialogs realDialogs(wxCLASSINFO(VoSpeechHistoryDialog));
    app.GetViewManager().GetSpeech().GetHistory().Clear();
    ASSERT_TRUE(app.OnInit());
    m_frame = VoSampleApp::GetMainFrame();
    ASSERT_NE(m_frame, nullptr);
    ASSERT_TRUE(vo::test::RaiseAndWaitActive(m_frame));
    ASSERT_TRUE(m_engine.WaitForRuns(1));
    WaitQuiet();

    Press(WXK_DOWN);
    Press(WXK_DOWN, "\nSelecting 3, Speech Settings.\n");
    Press(WXK_UP);
    std::vector<std::string> said;
    Do(
        [&]
        {
            for (const vo::test::FakeEngineRun& run : m_engine.Runs())
                said.push_back(OneLine(run.args.back()));
            m_seen = m_engine.RunCount();
            m_sim.Char('H', wxMOD_CONTROL | wxMOD_ALT);
        });
    std::vector<std::string> rows;
    std::string opening;
    // There is no window manager: the window is raised to get the focus.
    m_script.Then([] { return ShownHistory() != nullptr; }, [] { ShownHistory()->Raise(); });
    m_script.Then([this] { return ShownHistory()->IsActive() && m_engine.RunCount() > m_seen && Quiet(); },
                  [&]
                  {
                      VoSpeechHistoryDialog* dialog = ShownHistory();
                      for (const wxString& row : dialog->GetRows())
                          rows.push_back(row.utf8_string());
                      EXPECT_EQ(dialog->GetListBox()->GetSelection(), int(rows.size()) - 1);
                      EXPECT_EQ(wxWindow::FindFocus(), dialog->GetListBox());
                      for (const std::string& text : TakeUtterances())
                          opening += text;
                      m_sim.Char(WXK_ESCAPE);
                  });
    m_script.Then([] { return ShownHistory() == nullptr; }, [] {});
    Run();

    ASSERT_EQ(rows.size(), said.size()) << "one row per utterance";
    ASSERT_GE(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        // "HH:MM:SS, main voice: text"
        EXPECT_EQ(rows[i].find(", main voice: "), 8u) << rows[i];
        EXPECT_EQ(rows[i].substr(22), said[i]);
    }
    EXPECT_EQ(rows[rows.size() - 2].substr(22), "Selecting 3, Speech Settings.");
    EXPECT_EQ(rows.back().substr(22), "Selecting 2, Dialog tests.") << "newest last";
    EXPECT_NE(OneLine(opening).find(rows.back()), std::string::npos)
        << "the selected row is read: " << opening;
}

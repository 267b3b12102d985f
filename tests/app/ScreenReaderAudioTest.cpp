// SPDX-License-Identifier: GPL-3.0-or-later
// The sample started while a screen reader runs: it speaks through the
// test's speech-dispatcher (not a sound stream of its own, which would sound
// over the screen reader), says once why and what to do otherwise, goes
// back to its own engine when the screen reader ends, and saves the engine
// the user had.
#include "app/VoSampleApp.h"

#include "AppStateGuard.h"
#include "PrivateSession.h"
#include "speech/VoSpeechEvent.h"
#include "speech/VoSpeechEventHandler.h"
#include "support/ChildRun.h"
#include "support/SinkRecorder.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/frame.h>

using namespace vo::test;

wxApp* vo::test::CreateTestApp()
{
    return new VoSampleApp;
}

namespace
{

// The texts the program says, as they are handed to the speech front end.
class SaidTexts : public VoSpeechEventHandler
{
public:
    bool HandleSpeechEvent(VoSpeech&, VoSpeechEvent& event) override
    {
        if (event.m_eventName == wxT("TEXT"))
            m_texts.push_back(event.m_text);
        return false;
    }
    size_t Count(const wxString& part) const
    {
        size_t n = 0;
        for (const wxString& text : m_texts)
            n += text.Contains(part) ? 1 : 0;
        return n;
    }
    std::vector<wxString> m_texts;
};

// The program's own sound streams on the test sound server.
int OwnStreams()
{
    const wxString listing = TestHome() + wxT("/sink-inputs.txt");
    if (RunChild({wxT("pactl"), wxT("list"), wxT("sink-inputs")}, listing, 10000) != 0)
        return -1;
    const std::string text = ReadFileBytes(listing);
    const std::string name = "application.name = \"Vorna speech\"";
    int count = 0;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size()))
        ++count;
    return count;
}

} // namespace

TEST(ScreenReaderAudio, BesideAScreenReaderTheSampleTakesTurnsWithIt)
{
    if (!HaveAccessibilityBus())
        GTEST_SKIP() << "at-spi2-core or dbus is not installed";
    ASSERT_FALSE(TestSoundServer().empty())
        << "run through ctest: the audio tests need the test sound server";
    engine::ScopedEnv speechd("SPEECHD_ADDRESS", TestSpeechDispatcher());
    PrivateSession session;
    ASSERT_TRUE(session.Ready());
    ASSERT_TRUE(session.StartLauncher());
    ASSERT_TRUE(session.SetScreenReader(true));
    SinkRecorder recorder;
    wxString why;
    ASSERT_TRUE(recorder.Start(&why)) << why;

    AppStateGuard guard;
    VoSampleApp& app = wxGetApp();
    VoSpeech& speech = app.GetViewManager().GetSpeech();
    auto* said = new SaidTexts;
    speech.PushSpeechEventHandler(said);
    ASSERT_TRUE(app.OnInit());
    const wxString service = wxT("Speech Dispatcher");
    EXPECT_EQ(speech.GetTextToSpeech(0, false).GetEngine(), service);
    EXPECT_EQ(speech.GetTextToSpeech(1, false).GetEngine(), service);
    speech.Flush();
    EXPECT_EQ(said->Count(wxT("A screen reader is running")), 1u);
    EXPECT_TRUE(recorder.WaitForSound(10000)) << "nothing was heard through the service";
    EXPECT_EQ(OwnStreams(), 0);

    // The screen reader ends: the program's own engine again, nothing said.
    ASSERT_TRUE(session.SetScreenReader(false));
    EXPECT_TRUE(PumpUntil([&] { return speech.GetTextToSpeech(0, false).GetEngine() != service; }));
    EXPECT_EQ(speech.GetTextToSpeech(0, false).GetEngine(), VoSpeech::GetDefaultEngineName());
    // And starts again: shared again, told no more.
    ASSERT_TRUE(session.SetScreenReader(true));
    EXPECT_TRUE(PumpUntil([&] { return speech.GetTextToSpeech(0, false).GetEngine() == service; }));
    speech.Flush();
    EXPECT_EQ(said->Count(wxT("A screen reader is running")), 1u);

    for (wxWindow* w : wxTopLevelWindows)
        w->Close();
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    app.OnExit();
    wxConfig store("Vorna Simple Sample", "Quorvane Software");
    EXPECT_EQ(store.Read("SpeechMain/Engine", wxString()), VoSpeech::GetDefaultEngineName());
}

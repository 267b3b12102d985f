// SPDX-License-Identifier: GPL-3.0-or-later
// Beside a screen reader the speech front end speaks through the test's
// speech-dispatcher, so that the two queue: only channels still on the
// default engine, not when the user keeps the program's own engine, for the
// session only, and back when the screen reader ends.
#include "speech/VoSpeech.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/utils.h>

using namespace vo::test;

namespace
{

const wxString kService = wxTTSSpeechDispatcherHandler::EngineName;

class SpeechScreenReaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestSoundServer().empty())
            << "run through ctest: the audio tests need the test sound server";
        wxSetEnv(wxT("SPEECHD_ADDRESS"), TestSpeechDispatcher());
    }

    static wxString Engine(VoSpeech& speech, int channel)
    {
        return speech.GetTextToSpeech(channel, false).GetEngine();
    }
    static wxString Saved(VoSpeech& speech, const wxString& key)
    {
        wxFileConfig config;
        speech.SaveSettings(config);
        return config.Read(key);
    }
};

} // namespace

TEST_F(SpeechScreenReaderTest, ChannelsOnTheDefaultEngineShareTheServiceForTheSession)
{
    VoSpeech speech;
    ASSERT_EQ(Engine(speech, 0), VoSpeech::GetDefaultEngineName());
    EXPECT_TRUE(speech.SetScreenReaderRunning(true));
    for (int channel : {0, 1})
    {
        SCOPED_TRACE(channel);
        EXPECT_EQ(Engine(speech, channel), kService);
        EXPECT_TRUE(speech.IsBesideScreenReader(channel));
    }
    // Heard through the service.
    SinkRecorder recorder;
    wxString why;
    ASSERT_TRUE(recorder.Start(&why)) << why;
    speech.GetPolicy().EnableSpeech(true);
    EXPECT_TRUE(speech.DoSay(wxT("Beside the screen reader."), VoCHANNEL_MAIN));
    EXPECT_TRUE(recorder.WaitForSound(10000));
    // Saved, the user's engine: the next start without a screen reader has
    // it again.
    EXPECT_EQ(Saved(speech, wxT("SpeechMain/Engine")), VoSpeech::GetDefaultEngineName());
    EXPECT_FALSE(speech.SetScreenReaderRunning(true)); // nothing more to switch

    EXPECT_FALSE(speech.SetScreenReaderRunning(false));
    for (int channel : {0, 1})
    {
        EXPECT_EQ(Engine(speech, channel), VoSpeech::GetDefaultEngineName());
        EXPECT_FALSE(speech.IsBesideScreenReader(channel));
    }
}

TEST_F(SpeechScreenReaderTest, AnEngineTheUserChoseOrKeepsIsLeftAlone)
{
    VoSpeech speech;
    // The content channel on an engine of the user's choice.
    wxTTSSpeechSettings& content = speech.GetSpeechSettings(1, false);
    content.m_engine = wxT("eSpeak");
    ASSERT_TRUE(content.Apply());
    EXPECT_TRUE(speech.SetScreenReaderRunning(true));
    EXPECT_EQ(Engine(speech, 0), kService);
    EXPECT_EQ(Engine(speech, 1), wxT("eSpeak"));

    // The user chooses another engine while beside the screen reader: kept
    // when the screen reader ends, and saved.
    wxTTSSpeechSettings& main = speech.GetSpeechSettings(0, false);
    main.m_engine = wxT("eSpeak");
    ASSERT_TRUE(main.Apply());
    EXPECT_EQ(Saved(speech, wxT("SpeechMain/Engine")), wxT("eSpeak"));
    speech.SetScreenReaderRunning(false);
    EXPECT_EQ(Engine(speech, 0), wxT("eSpeak"));
    main.m_engine = VoSpeech::GetDefaultEngineName();
    ASSERT_TRUE(main.Apply());

    // Keeping the program's own engine: nothing switches, and switching it
    // on while beside the screen reader goes back to the own engine.
    speech.KeepOwnEngineBesideScreenReader(true);
    EXPECT_FALSE(speech.SetScreenReaderRunning(true));
    EXPECT_EQ(Engine(speech, 0), VoSpeech::GetDefaultEngineName());
    speech.KeepOwnEngineBesideScreenReader(false);
    EXPECT_EQ(Engine(speech, 0), kService);
    speech.KeepOwnEngineBesideScreenReader(true);
    EXPECT_EQ(Engine(speech, 0), VoSpeech::GetDefaultEngineName());
    EXPECT_EQ(Saved(speech, wxT("SpeechPolicy/KeepEngineBesideScreenReader")), wxT("1"));
}

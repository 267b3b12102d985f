// SPDX-License-Identifier: GPL-3.0-or-later
// Beside a screen reader with no speech service to share: the channels keep
// the engine they had, and nothing claims they share.
#include "speech/VoSpeech.h"
#include "support/TestSupport.h"
#include "tts/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace vo::test;
using vo::test::engine::ScopedEnv;

TEST(SpeechScreenReader, WithoutTheServiceTheChannelsKeepTheirEngine)
{
    ScopedEnv address("SPEECHD_ADDRESS", "unix_socket:" + TestHome() + "/no-such-speechd.sock");
    VoSpeech speech;
    const wxString before = speech.GetTextToSpeech(0, false).GetEngine();
    EXPECT_FALSE(speech.SetScreenReaderRunning(true));
    EXPECT_TRUE(speech.IsScreenReaderRunning());
    for (int channel : {0, 1})
    {
        SCOPED_TRACE(channel);
        EXPECT_EQ(speech.GetTextToSpeech(channel, false).GetEngine(), before);
        EXPECT_EQ(speech.GetSpeechSettings(channel, false).m_engine, VoSpeech::GetDefaultEngineName());
        EXPECT_FALSE(speech.IsBesideScreenReader(channel));
    }
}

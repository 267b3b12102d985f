// SPDX-License-Identifier: GPL-3.0-or-later
// One engine handler on a facade of its own, heard on the test sound
// server: the shared set-up of the engines' audio tests.
#pragma once

#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"

#include <gtest/gtest.h>

#include <vector>

namespace vo::test
{

template <class Handler> class EngineAudioTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestSoundServer().empty())
            << "run through ctest: the audio tests need the test sound server";
        m_tts.SetTransformer(&m_transformer);
        m_handler = new Handler;
        ASSERT_TRUE(m_tts.AddHandler(m_handler));
        ASSERT_TRUE(m_tts.SetEngine(Handler::EngineName)) << m_handler->GetInitError();
        wxString why;
        ASSERT_TRUE(m_recorder.Start(&why)) << why;
    }
    void TearDown() override
    {
        m_recorder.Stop();
        m_tts.SetTransformer(nullptr);
    }

    // Speaks, waits until it has been played out and tailMs more; the
    // recording from the request on. With checkSpeaking, the handler must
    // say it speaks as soon as the request is made.
    std::vector<short> Record(const wxString& text, int tailMs, bool checkSpeaking = false)
    {
        const size_t start = m_recorder.Count();
        EXPECT_TRUE(m_handler->Speak(text, wxTTS_SPEAK_ASYNC));
        if (checkSpeaking)
        {
            EXPECT_TRUE(m_handler->IsSpeaking());
        }
        EXPECT_TRUE(WaitUntil([this] { return !m_handler->IsSpeaking(); }, 20000));
        m_recorder.RecordFor(tailMs);
        const std::vector<short> all = m_recorder.Samples();
        return std::vector<short>(all.begin() + static_cast<long>(start), all.end());
    }

    wxTextToSpeech m_tts;
    wxTTSTransformer m_transformer;
    Handler* m_handler = nullptr; // owned by m_tts
    SinkRecorder m_recorder;
};

} // namespace vo::test

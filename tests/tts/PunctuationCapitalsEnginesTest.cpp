// SPDX-License-Identifier: GPL-3.0-or-later
// A punctuation level and a capitals mode given through a channel's settings
// record, engine by engine: what each engine then receives, and whether it
// says it can apply them.
#include "ScriptedSapiPlatform.h"
#include "tts/wxTTSCepstralHandler.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSSapiHandler.h"
#include "tts/wxTTSSpeechSettings.h"
#include "tts/wxTextToSpeech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace vo::test::sapi;

namespace
{

std::vector<std::string> Strings(const wxArrayString& args)
{
    std::vector<std::string> out;
    for (const wxString& a : args)
        out.push_back(std::string(a.utf8_str()));
    return out;
}

} // namespace

// The eSpeak program takes both as options; Cepstral's swift and SAPI have
// neither, so they say so and receive exactly what they would without them.
TEST(PunctuationAndCapitals, EachEngineAppliesWhatItCanAndSaysWhatItCannot)
{
    const wxString text = wxT("Mail A@b.c (now)!");
    auto* espeak = new wxTTSEspeakHandler;
    auto* cepstral = new wxTTSCepstralHandler;
    auto sapiScript = MakeScript();
    auto* sapi = new wxTTSSapiHandler(std::make_unique<ScriptedPlatform>(sapiScript));
    struct Case
    {
        const char* engine;
        bool applies;
        // What the engine receives for the text.
        std::function<std::vector<std::string>()> received;
        // What is added to it at punctuation "all" and capitals "the word".
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"eSpeak",
         true,
         [&] { return Strings(espeak->BuildCommand(text, false, wxEmptyString).GetArgs()); },
         {"--punct", "-k", "2"}},
        {"Cepstral",
         false,
         [&] { return Strings(cepstral->BuildCommand(text, false, wxEmptyString).GetArgs()); },
         {}},
        {"Microsoft SAPI",
         false,
         [&]
         {
             EXPECT_TRUE(sapi->Speak(text, wxTTS_SPEAK_SYNC));
             const SpokenInput* spoken = sapiScript->LastSpoken();
             return spoken ? std::vector<std::string>{wxString(spoken->text).ToStdString(),
                                                      std::to_string(spoken->flags)}
                           : std::vector<std::string>{};
         },
         {}},
    };
    wxTextToSpeech tts;
    tts.AddHandler(espeak);
    tts.AddHandler(cepstral);
    tts.AddHandler(sapi);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.engine);
        wxTTSSpeechSettings settings;
        settings.m_textToSpeech = &tts;
        settings.m_engine = c.engine;
        ASSERT_TRUE(settings.Apply());
        const std::vector<std::string> plain = c.received();
        ASSERT_FALSE(plain.empty());

        settings.m_punctuation = 3;
        settings.m_capitals = 2;
        ASSERT_TRUE(settings.Apply());
        EXPECT_EQ(wxTTSSpeechSettings::CanApplyPunctuation(tts), c.applies);
        EXPECT_EQ(wxTTSSpeechSettings::CanApplyCapitals(tts), c.applies);
        EXPECT_EQ(tts.HasCapability(wxTTS_CAP_PUNCTUATION), c.applies);
        EXPECT_EQ(tts.HasCapability(wxTTS_CAP_CAPITALS), c.applies);

        // The added arguments, each once and in order; the rest as before.
        std::vector<std::string> received = c.received();
        auto from = received.begin();
        for (const std::string& arg : c.added)
        {
            from = std::find(from, received.end(), arg);
            ASSERT_NE(from, received.end()) << arg;
            from = received.erase(from);
        }
        EXPECT_EQ(received, plain);
        EXPECT_EQ(wxTTSSpeechSettings::ApplyPunctuation(tts, 2), c.applies);
    }
}

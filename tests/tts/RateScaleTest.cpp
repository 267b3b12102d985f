// SPDX-License-Identifier: GPL-3.0-or-later
// The speed scale of every engine: what 0, 50 and 100 % are in the engine's
// own units (for the programs: the argument they are given), and what a
// percent stored when 100 % of espeak-ng was 390 words per minute becomes.
#include "tts/wxTTSCepstralHandler.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSSapiHandler.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

// The value after an option in a command ("-s" 235), or "" without it.
std::string OptionValue(const wxTTSCommand& command, const wxString& option)
{
    const wxArrayString& args = command.GetArgs();
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option)
            return std::string(args[i + 1].utf8_str());
    return std::string();
}

std::string CepstralRate(wxTTSCepstralHandler& handler)
{
    // The program is handed the quoted property; quotes are not part of it.
    std::string value = OptionValue(handler.BuildCommand(wxT("hi"), false, wxEmptyString), wxT("-p"));
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    return value;
}

} // namespace

TEST(RateScale, EachEngineFromSlowestToFastestAndWhatAnOldPercentBecomes)
{
    struct Legacy
    {
        int stored, percent, native;
    };
    struct Case
    {
        const char* engine;
        std::unique_ptr<wxTTSHandler> handler;
        int atZero, atHalf, atFull;
        Legacy legacy[4];
    };
    Case cases[] = {
        // espeak-ng: the lower half as it was, the upper half on to 1010;
        // the old 100 % (390) is 60 % now, and 80 % (328) 56 %.
        {"eSpeak",
         std::make_unique<wxTTSEspeakHandler>(),
         80,
         235,
         1010,
         {{0, 0, 80}, {30, 30, 173}, {80, 56, 328}, {100, 60, 390}}},
        {"built in",
         std::make_unique<wxTTSEspeakLibHandler>(),
         80,
         235,
         1010,
         {{0, 0, 80}, {30, 30, 173}, {80, 56, 328}, {100, 60, 390}}},
        // The other engines' scales already end at their fastest rate.
        {"Cepstral",
         std::make_unique<wxTTSCepstralHandler>(),
         80,
         235,
         390,
         {{0, 0, 80}, {30, 30, 173}, {80, 80, 328}, {100, 100, 390}}},
        {"Speech Dispatcher",
         std::make_unique<wxTTSSpeechDispatcherHandler>(),
         -100,
         0,
         100,
         {{0, 0, -100}, {30, 30, -40}, {80, 80, 60}, {100, 100, 100}}},
        {"SAPI",
         std::make_unique<wxTTSSapiHandler>(nullptr),
         -10,
         0,
         10,
         {{0, 0, -10}, {30, 30, -4}, {80, 80, 6}, {100, 100, 10}}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.engine);
        wxTTSHandler& h = *c.handler;
        const int percents[3] = {0, 50, 100};
        const int natives[3] = {c.atZero, c.atHalf, c.atFull};
        for (int i = 0; i < 3; ++i)
        {
            h.SetSpeed(percents[i], wxTTS_UNITS_PERCENT);
            EXPECT_EQ(h.GetSpeed(), natives[i]) << percents[i] << "%";
            EXPECT_EQ(h.GetSpeed(wxTTS_UNITS_PERCENT), percents[i]);
        }
        EXPECT_EQ(h.GetMaxSpeed(), c.atFull);
        for (const Legacy& old : c.legacy)
        {
            EXPECT_EQ(h.PercentFromLegacySpeed(old.stored), old.percent) << "old " << old.stored << "%";
            h.SetSpeed(old.percent, wxTTS_UNITS_PERCENT);
            EXPECT_EQ(h.GetSpeed(), old.native) << "old " << old.stored << "%";
            // Written back in the old key's meaning, it is what was read.
            EXPECT_EQ(h.LegacySpeedPercent(old.percent), old.stored) << "old " << old.stored << "%";
        }
        // Beyond the old scale's top the old key can only say its top.
        EXPECT_EQ(h.LegacySpeedPercent(100), 100);
    }
}

// Every old percent is heard within two of its old steps (6.2 words per
// minute, 7 with the truncation of both scales) on espeak-ng's new scale,
// and exactly where it was a fifth step.
TEST(RateScale, EveryOldEspeakPercentIsHeardAsBefore)
{
    wxTTSEspeakHandler handler;
    for (int old = 0; old <= 100; ++old)
    {
        SCOPED_TRACE(old);
        const int before = wxTTSEspeakHandler::LegacyRateFromPercent(old);
        handler.SetSpeed(handler.PercentFromLegacySpeed(old), wxTTS_UNITS_PERCENT);
        EXPECT_LE(std::abs(handler.GetSpeed() - before), 7);
        if (old <= 50 || old % 5 == 0)
        {
            EXPECT_EQ(handler.GetSpeed(), before);
        }
    }
}

// The program is given the rate of the scale, but for the few rates where
// espeak-ng's speed-up is slower than its plain top: a step up is never
// heard slower.
TEST(RateScale, TheEspeakProgramsArgumentFollowsTheScale)
{
    const struct
    {
        int percent;
        const char* argument;
    } cases[] = {{0, "80"},   {29, "169"}, {50, "235"}, {51, "250"}, {60, "390"},
                 {63, "436"}, {64, "449"}, {65, "449"}, {66, "483"}, {100, "1010"}};
    wxTTSEspeakHandler handler;
    for (const auto& c : cases)
    {
        handler.SetSpeed(c.percent, wxTTS_UNITS_PERCENT);
        EXPECT_EQ(OptionValue(handler.BuildCommand(wxT("hi"), false, wxEmptyString), wxT("-s")), c.argument)
            << c.percent << "%";
    }
    EXPECT_EQ(handler.GetSpeed(), 1010);

    wxTTSCepstralHandler cepstral;
    for (int percent : {0, 50, 100})
    {
        cepstral.SetSpeed(percent, wxTTS_UNITS_PERCENT);
        EXPECT_EQ(CepstralRate(cepstral), "speech/rate=" + std::to_string(cepstral.GetSpeed())) << percent;
    }
    EXPECT_EQ(CepstralRate(cepstral), "speech/rate=390");
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The speech every test of the whole sample program starts from: silent
// until the start-up switches speech on, verbosity 3, and the fixture engine
// standing in for the eSpeak program on both channels.
#pragma once

#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"

#include "support/FakeEngineLog.h"

namespace vo::test
{

// False when a channel has no eSpeak handler to point at the fixture.
inline bool UseFixtureEngine(VoSpeech& speech)
{
    speech.GetPolicy().EnableSpeech(false);
    speech.GetPolicy().SetVerbosity(3);
    for (int channel : {0, 1})
    {
        wxTTSHandler* espeak = speech.GetTextToSpeech(channel, false).FindHandler("eSpeak");
        if (!espeak)
            return false;
        espeak->SetProgramLocation(FakeEngine::Path());
    }
    return true;
}

} // namespace vo::test

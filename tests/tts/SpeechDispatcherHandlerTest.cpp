// SPDX-License-Identifier: GPL-3.0-or-later
// The speech-dispatcher engine where none runs (every test but the audio
// tests): what it offers, and its refusal to start.
#include "support/TestSupport.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

using namespace vo::test;

TEST(SpeechDispatcherHandler, OffersVoicesSpeedVolumeAndPitchOnItsOwnScales)
{
    wxTTSSpeechDispatcherHandler handler;
    EXPECT_EQ(handler.GetName(), wxT("Speech Dispatcher"));
    EXPECT_EQ(handler.GetDisplayName(), wxT("Speech Dispatcher"));
    // The user's own configuration decides unless a voice or module is set.
    EXPECT_TRUE(handler.GetVoice().empty());
    EXPECT_TRUE(handler.HasProperty(wxT("Output module")));
    // One message at a time: both channels on it means multiple voices off.
    EXPECT_FALSE(handler.CanSpeakConcurrently(wxT("a"), wxT("b")));
    // Punctuation (12) but not capitals (13).
    for (int code = 0; code <= 14; ++code)
        EXPECT_EQ(handler.HasCapability(code),
                  code == 3 || code == 4 || code == 5 || (code >= 7 && code <= 9) || code == 12)
            << code;
    // 50 percent is its default, 0: its own default volume of 100 would be
    // twice the loudness of the other engines.
    EXPECT_EQ(handler.GetVolume(), 0);
    EXPECT_EQ(handler.GetVolume(wxTTS_UNITS_PERCENT), 50);
    struct
    {
        int percent, native;
    } const cases[] = {{0, -100}, {50, 0}, {100, 100}, {75, 50}};
    for (const auto& c : cases)
    {
        handler.SetSpeed(c.percent, wxTTS_UNITS_PERCENT);
        handler.SetVolume(c.percent, wxTTS_UNITS_PERCENT);
        handler.SetPitch(c.percent, wxTTS_UNITS_PERCENT);
        EXPECT_EQ(handler.GetSpeed(), c.native);
        EXPECT_EQ(handler.GetVolume(), c.native);
        EXPECT_EQ(handler.GetPitch(), c.native);
    }
}

TEST(SpeechDispatcherHandler, WithoutAServerItDoesNotStartAndSaysWhy)
{
    wxTextToSpeech tts;
    auto* handler = new wxTTSSpeechDispatcherHandler;
    tts.AddHandler(handler);
    EXPECT_FALSE(tts.SetEngine(wxT("Speech Dispatcher")));
    EXPECT_FALSE(handler->GetInitError().empty());
    EXPECT_FALSE(handler->Speak(wxT("Nobody hears this."), wxTTS_SPEAK_ASYNC));
    EXPECT_FALSE(handler->IsSpeaking());
    EXPECT_TRUE(handler->Stop());
    EXPECT_FALSE(handler->Pause());
    EXPECT_TRUE(handler->GetAvailableVoices().empty());
}

TEST(SpeechDispatcherHandler, RefusesToWriteWavFiles)
{
    const wxString input = TestHome() + wxT("/input.txt");
    wxFFile(input, "w").Write(wxT("Some text."));
    wxTTSSpeechDispatcherHandler handler;
    EXPECT_FALSE(handler.SpeakFile(input, wxTTS_SPEAK_SYNC, TestHome() + wxT("/out.wav")));
    EXPECT_FALSE(wxFileExists(TestHome() + wxT("/out.wav")));
}

// What a module that cannot read markup is given instead of it.
TEST(SpeechDispatcherHandler, MarkupBecomesItsWordsForModulesThatCannotReadIt)
{
    EXPECT_TRUE(wxTTSSpeechDispatcherHandler::ModuleReadsMarkup(wxT("espeak-ng")));
    EXPECT_FALSE(wxTTSSpeechDispatcherHandler::ModuleReadsMarkup(wxT("generic")));
    EXPECT_FALSE(wxTTSSpeechDispatcherHandler::ModuleReadsMarkup(wxString()));
    struct
    {
        const char* markup;
        const char* text;
    } const cases[] = {
        {"<speak>Hello <emphasis>there</emphasis>.</speak>", "Hello there."},
        {"<speak>one<break time=\"1s\"/>two</speak>", "one two"},
        {"Fish &amp; chips &lt;3 &#233;t&eacute;", "Fish & chips <3 \xC3\xA9t\xC3\xA9"},
        {"plain words stay as they are", "plain words stay as they are"},
        {"<?xml version=\"1.0\"?><speak><p>First.</p><p>Second.</p></speak>", "First. Second."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxTTSSpeechDispatcherHandler::MarkupToText(wxString::FromUTF8(c.markup)).utf8_string(),
                  c.text)
            << c.markup;
}

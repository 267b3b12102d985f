// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in espeak-ng engine without a sound server (as every test but
// the audio tests runs): what it offers, the text it hands the library, its
// WAV files, and its refusal to start where nothing can be heard.
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSTransformer.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <iterator>
#include <map>

using namespace vo::test;

namespace
{

// A handler on a facade with a transformer that knows one substitution.
class EspeakLibHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_transformer.AddWord(wxT("GUI"), wxT("gooey"));
        m_tts.SetTransformer(&m_transformer);
        m_handler = new wxTTSEspeakLibHandler;
        ASSERT_TRUE(m_tts.AddHandler(m_handler));
    }
    void TearDown() override { m_tts.SetTransformer(nullptr); }

    // A text file of the test home holding text; empty when not written.
    static wxString WriteInput(const wxString& name, const wxString& text)
    {
        const wxString path = TestHome() + wxT("/") + name;
        wxFFile f(path, "w");
        return f.IsOpened() && f.Write(text) ? path : wxString();
    }

    wxTextToSpeech m_tts;
    wxTTSTransformer m_transformer;
    wxTTSEspeakLibHandler* m_handler = nullptr; // owned by m_tts
};

TEST_F(EspeakLibHandlerTest, OffersWhatTheEspeakProgramHandlerOffers)
{
    wxTTSEspeakHandler program;
    EXPECT_EQ(m_handler->GetName(), wxT("espeak-ng (built in)"));
    EXPECT_EQ(m_handler->GetDisplayName(), wxT("espeak-ng (built in)"));
    EXPECT_EQ(m_handler->GetVoice(), program.GetVoice());
    EXPECT_EQ(m_handler->GetDefaultVoice(), program.GetDefaultVoice());
    EXPECT_EQ(m_handler->GetAvailableVoiceVariants(), program.GetAvailableVoiceVariants());
    EXPECT_EQ(m_handler->GetDefaultVoiceVariant(), wxT("None"));
    for (const char* name : {"Speed", "Volume", "Pitch", "Priority"})
        EXPECT_EQ(m_handler->GetPropertyLong(name), program.GetPropertyLong(name)) << name;
    for (const char* name : {"Voice variant", "Input format", "Text encoding"})
        EXPECT_EQ(m_handler->GetPropertyString(name), program.GetPropertyString(name)) << name;
    for (const char* name : {"No pronunciation substitutions", "Simplify punctuation", "No final pause"})
        EXPECT_TRUE(m_handler->HasProperty(name)) << name;
    // Its own: played speech starts at the first voiced sample.
    EXPECT_TRUE(m_handler->GetPropertyBool(wxT("Trim quiet onset")));
    EXPECT_FALSE(program.HasProperty(wxT("Trim quiet onset")));
    // The same ranges, so a percentage means the same on both.
    EXPECT_EQ(m_handler->GetMinSpeed(), program.GetMinSpeed());
    EXPECT_EQ(m_handler->GetMaxSpeed(), program.GetMaxSpeed());
    EXPECT_EQ(m_handler->GetMinVolume(), program.GetMinVolume());
    EXPECT_EQ(m_handler->GetMaxVolume(), program.GetMaxVolume());
    EXPECT_EQ(m_handler->GetMinPitch(), program.GetMinPitch());
    EXPECT_EQ(m_handler->GetMaxPitch(), program.GetMaxPitch());
    // No program or data folder to set; no skipping.
    for (int code = 0; code <= 14; ++code)
        EXPECT_EQ(m_handler->HasCapability(code), (code >= 3 && code <= 9) || code == 12 || code == 13)
            << code;
}

TEST_F(EspeakLibHandlerTest, WithoutASoundServerItDoesNotStartAndSaysWhy)
{
    EXPECT_FALSE(m_tts.SetEngine(wxTTSEspeakLibHandler::EngineName));
    EXPECT_TRUE(m_tts.GetEngine().empty());
    EXPECT_TRUE(m_handler->GetInitError().StartsWith(wxT("no sound server to play on")))
        << m_handler->GetInitError();
    EXPECT_FALSE(m_handler->Speak(wxT("Nobody hears this."), wxTTS_SPEAK_ASYNC));
    EXPECT_FALSE(m_handler->IsSpeaking());
    EXPECT_FALSE(m_handler->Pause());

    // The library itself is there: its voices, by voice file name as the
    // program handler lists them, without the MBROLA ones; also on a
    // handler never selected.
    const wxArrayString voices = wxTTSEspeakLibHandler().GetAvailableVoices();
    EXPECT_EQ(m_handler->GetAvailableVoices(), voices);
    EXPECT_GT(voices.size(), 100u);
    EXPECT_NE(voices.Index(wxT("en-GB-x-rp")), wxNOT_FOUND);
    EXPECT_NE(voices.Index(wxT("de")), wxNOT_FOUND);
    for (const wxString& v : voices)
        EXPECT_FALSE(v.StartsWith(wxT("mb"))) << v;
}

// The library gets what the program gets as its text argument: the same
// substitutions, punctuation simplification and escaping for markup mode.
TEST_F(EspeakLibHandlerTest, TextIsPreparedAsForTheProgram)
{
    struct Case
    {
        const char* format;
        bool noSubstitutions;
        const char* text;
    };
    const Case cases[] = {
        {"Text", false, "The GUI says <Enter> & \"go\"..."},
        {"Text", true, "The GUI stays GUI."},
        {"Text", false, "-f/etc/passwd"},
        {"SSML", false, "<speak>The <emphasis>GUI</emphasis></speak>"},
        {"HTML", false, "<p>GUI &amp; more</p>"},
    };
    wxTTSEspeakHandler* program = new wxTTSEspeakHandler;
    m_tts.AddHandler(program);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        for (wxTTSHandler* h : {static_cast<wxTTSHandler*>(m_handler), static_cast<wxTTSHandler*>(program)})
        {
            h->SetProperty(wxT("Input format"), wxString(c.format));
            h->SetProperty(wxT("No pronunciation substitutions"), c.noSubstitutions);
        }
        wxString text;
        ASSERT_TRUE(m_handler->PrepareText(wxString::FromUTF8(c.text), false, text));
        const wxTTSCommand command = program->BuildCommand(wxString::FromUTF8(c.text), false, wxEmptyString);
        EXPECT_EQ(text, command.GetArgs().Last());
    }
}

// Speaking to a WAV file needs no sound server, and gives the file the
// eSpeak program writes for the same input and settings.
TEST_F(EspeakLibHandlerTest, WavFileIsTheProgramHandlersWavFile)
{
    const wxString input =
        WriteInput(wxT("input.txt"), wxT("The GUI is ready.\nA second line, with <angle> & ampersand.\n"));
    ASSERT_FALSE(input.empty());
    EXPECT_FALSE(m_handler->Init()); // no sound server
    m_handler->SetVoiceVariant(wxT("Male 3"));
    m_handler->SetSpeed(60, wxTTS_UNITS_PERCENT);
    m_handler->SetPitch(30, wxTTS_UNITS_PERCENT);
    const wxString libWav = TestHome() + wxT("/lib.wav");
    ASSERT_TRUE(m_handler->SpeakFile(input, wxTTS_SPEAK_SYNC, libWav));
    EXPECT_FALSE(m_handler->IsSpeaking());

    wxTTSEspeakHandler* program = new wxTTSEspeakHandler;
    m_tts.AddHandler(program);
    program->SetProgramLocation(wxT("espeak-ng"));
    program->SetVoiceVariant(wxT("Male 3"));
    program->SetSpeed(60, wxTTS_UNITS_PERCENT);
    program->SetPitch(30, wxTTS_UNITS_PERCENT);
    const wxString programWav = TestHome() + wxT("/program.wav");
    ASSERT_TRUE(program->SpeakFile(input, wxTTS_SPEAK_SYNC, programWav));

    int libRate = 0, programRate = 0;
    const std::vector<short> lib = ReadWav(libWav, &libRate);
    const std::vector<short> prog = ReadWav(programWav, &programRate);
    ASSERT_GT(prog.size(), size_t(kAudioRate));
    EXPECT_EQ(libRate, programRate);
    EXPECT_NEAR(double(lib.size()), double(prog.size()), 2.0 * kBlock);
    EXPECT_GT(BestCorrelation(lib, prog, 2 * kBlock), 0.99);
}

// The library names more marks at each level: a text full of them takes
// longer to say.
TEST_F(EspeakLibHandlerTest, EachPunctuationLevelSaysMore)
{
    const wxString input =
        WriteInput(wxT("marks.txt"), wxT("Mail a@b.c: it costs $5 (or 50%), see [notes]; yes, really.\n"));
    ASSERT_FALSE(input.empty());
    EXPECT_FALSE(m_handler->Init()); // no sound server
    size_t previous = 0;
    for (long level = 0; level <= 3; ++level)
    {
        SCOPED_TRACE(level);
        m_handler->SetProperty(wxT("Punctuation"), level);
        const wxString wav = TestHome() + wxString::Format(wxT("/level%ld.wav"), level);
        ASSERT_TRUE(m_handler->SpeakFile(input, wxTTS_SPEAK_SYNC, wav));
        int rate = 0;
        const size_t length = ReadWav(wav, &rate).size();
        // At least a fifth of a second more: a mark's name, not noise.
        EXPECT_GT(length, previous + size_t(rate / 5));
        previous = length;
    }
}

// The word before each capital makes a text of capitals longer; the pitch
// rise changes the sound but hardly its length.
TEST_F(EspeakLibHandlerTest, CapitalsAreMarkedAsChosen)
{
    const wxString input = WriteInput(wxT("capitals.txt"), wxT("A B C D E\n"));
    ASSERT_FALSE(input.empty());
    EXPECT_FALSE(m_handler->Init()); // no sound server
    std::vector<short> heard[3];
    for (long mode = 0; mode <= 2; ++mode)
    {
        m_handler->SetProperty(wxT("Capitals"), mode);
        const wxString wav = TestHome() + wxString::Format(wxT("/capitals%ld.wav"), mode);
        ASSERT_TRUE(m_handler->SpeakFile(input, wxTTS_SPEAK_SYNC, wav));
        int rate = 0;
        heard[mode] = ReadWav(wav, &rate);
    }
    ASSERT_FALSE(heard[0].empty());
    EXPECT_GT(heard[2].size(), heard[0].size() + size_t(kAudioRate)) << "the word, five times";
    EXPECT_NEAR(double(heard[1].size()), double(heard[0].size()), 0.2 * double(heard[0].size()));
    EXPECT_NE(heard[1], heard[0]) << "the pitch rise is heard";
}

// A fixed text is said in less time at each step of the scale; 100 % is far
// faster than the old top of 390 words per minute (60 % now), and the step
// into the library's speed-up is not heard slower.
TEST_F(EspeakLibHandlerTest, TheRateScaleShortensTheSpeechUpToTheSpeedUp)
{
    const wxString input = WriteInput(
        wxT("rate.txt"), wxT("The quick brown fox jumps over the lazy dog near the river bank.\n"));
    ASSERT_FALSE(input.empty());
    EXPECT_FALSE(m_handler->Init()); // no sound server
    const int percents[] = {0, 25, 50, 60, 63, 64, 75, 100};
    std::map<int, size_t> length;
    for (int percent : percents)
    {
        m_handler->SetSpeed(percent, wxTTS_UNITS_PERCENT);
        const wxString wav = TestHome() + wxString::Format(wxT("/rate%d.wav"), percent);
        ASSERT_TRUE(m_handler->SpeakFile(input, wxTTS_SPEAK_SYNC, wav));
        int rate = 0;
        length[percent] = ReadWav(wav, &rate).size();
    }
    for (size_t i = 1; i < std::size(percents); ++i)
        EXPECT_LT(length[percents[i]], length[percents[i - 1]]) << percents[i] << "%";
    EXPECT_LT(double(length[100]), 0.5 * double(length[60]));
    EXPECT_LT(double(length[100]), 0.15 * double(length[0]));
}

TEST_F(EspeakLibHandlerTest, AnUnreadableInputFileIsRefused)
{
    EXPECT_FALSE(m_handler->SpeakFile(TestHome() + wxT("/missing.txt"), wxTTS_SPEAK_SYNC,
                                      TestHome() + wxT("/out.wav")));
    EXPECT_FALSE(m_handler->IsSpeaking());
    EXPECT_FALSE(wxFileExists(TestHome() + wxT("/out.wav")));
}

} // namespace

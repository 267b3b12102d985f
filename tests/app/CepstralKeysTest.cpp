// SPDX-License-Identifier: GPL-3.0-or-later
// The sample driven by real key presses with Cepstral as the engine of both
// channels, the swift stand-in first on the program search path: the same
// walk says exactly what it says through the eSpeak program, and every word
// of it goes to swift as SSML.
#include "SampleKeysFixture.h"

#include "tts/EngineTestSupport.h"

#include <wx/filename.h>

#include <algorithm>

using namespace vo::test;

namespace
{

class CepstralKeysTest : public SampleKeysTest
{
protected:
    void SetUp() override
    {
        SampleKeysTest::SetUp();
        VoSpeech& speech = app.GetViewManager().GetSpeech();
        for (int channel : {0, 1})
        {
            m_engineBefore[channel] = speech.GetSpeechSettings(channel, false).m_engine;
            // The stock location: found on the path.
            wxTTSHandler* cepstral = speech.GetTextToSpeech(channel, false).FindHandler("Cepstral");
            ASSERT_TRUE(cepstral);
            cepstral->SetProgramLocation("swift");
            ASSERT_TRUE(UseEngine(channel, "eSpeak"));
        }
    }
    void TearDown() override
    {
        SampleKeysTest::TearDown();
        // The built-in engine, without a sound server, cannot be selected:
        // its record is what matters to the next test.
        for (int channel : {0, 1})
            UseEngine(channel, m_engineBefore[channel]);
    }

    bool UseEngine(int channel, const wxString& engine)
    {
        wxTTSSpeechSettings& settings = app.GetViewManager().GetSpeech().GetSpeechSettings(channel, false);
        settings.m_engine = engine;
        return settings.Apply();
    }

    // What one run was given to say: its text argument, or the input file
    // the swift stand-in read.
    static std::string Said(const FakeEngineRun& run)
    {
        if (run.hasInputFile)
            return run.inputFileText;
        return run.args.empty() ? std::string() : run.args.back();
    }

    // Presses the key once speech is quiet and keeps the last run it caused.
    void Record(int keyCode, std::vector<FakeEngineRun>& heard, int modifiers = wxMOD_NONE)
    {
        m_script.Then([this] { return Quiet(); },
                      [this, keyCode, modifiers]
                      {
                          m_seen = m_engine.RunCount();
                          m_sim.Char(keyCode, modifiers);
                      });
        m_script.Then([this] { return m_engine.RunCount() > m_seen && Quiet(); },
                      [this, &heard]
                      {
                          const std::vector<FakeEngineRun> runs = m_engine.Runs();
                          heard.push_back(runs.back());
                          m_seen = runs.size();
                      });
    }

    // A walk that ends where it began, on the first item of "Menu item
    // tests": moves, the modal choice menu and its alert, a description, up
    // to the home menu and back.
    void Walk(std::vector<FakeEngineRun>& heard)
    {
        for (int key : {WXK_DOWN, WXK_DOWN, WXK_UP, WXK_UP, WXK_RETURN, WXK_DOWN, WXK_UP, WXK_RETURN,
                        WXK_RETURN, WXK_F2, WXK_ESCAPE, WXK_RETURN})
            Record(key, heard);
    }

    wxString m_engineBefore[2];
};

} // namespace

TEST_F(CepstralKeysTest, TheWalkSaysTheSameThroughSwiftAsThroughTheEspeakProgram)
{
    const wxString swiftFolder = wxFileName(FakeEngine::SwiftPath()).GetPath();
    wxString path;
    wxGetEnv("PATH", &path);
    engine::ScopedEnv searchPath("PATH", swiftFolder + ":" + path);

    StartInItemTests();
    std::vector<FakeEngineRun> espeak, swift;
    Walk(espeak);
    Do(
        [this]
        {
            EXPECT_TRUE(UseEngine(0, "Cepstral"));
            EXPECT_TRUE(UseEngine(1, "Cepstral"));
        });
    Walk(swift);
    Run();
    EXPECT_EQ(Current(), ItemTests());

    ASSERT_EQ(espeak.size(), swift.size());
    for (size_t i = 0; i < espeak.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(espeak[i].args[0], FakeEngine::Path().utf8_string());
        EXPECT_EQ(swift[i].args[0], "swift");
        // Each through its own engine's command line.
        const std::vector<std::string> options = ArgsWithoutProgram(swift[i]);
        const std::vector<std::string> markup = {"-m", "ssml"};
        EXPECT_NE(std::search(options.begin(), options.end(), markup.begin(), markup.end()), options.end());
        EXPECT_EQ(Said(swift[i]), Said(espeak[i]));
    }
    ASSERT_FALSE(espeak.empty());
    EXPECT_NE(Said(espeak[4]).find("Menu Choice"), std::string::npos) << Said(espeak[4]);
}

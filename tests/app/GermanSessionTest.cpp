// SPDX-License-Identifier: GPL-3.0-or-later
// The sample in a German session, run as a child program on an X server of
// its own with the fake engine: the texts it speaks come from the German
// catalogue the build compiled, the voice follows the language unless the
// user chose one, and the translated defaults are not stored.
#include "ChildProgram.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{

const char* const kGermanTitle = "Beispiel des Barrierefreiheits-Rahmenwerks";

class GermanSessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_home = vo::test::TestHome().utf8_string();
        m_config = m_home + "/.config/Vorna Simple Sample.conf";
        ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(m_home + "/.config"), 0700, wxPATH_MKDIR_FULL));
    }

    void WriteSettings(const std::string& extraMain)
    {
        const std::string engine = vo::test::FakeEngine::Path().utf8_string();
        vo::test::WriteBytes(m_config, "[SpeechMain]\neSpeakProgramLocation=" + engine + "\n" + extraMain +
                                           "[SpeechContent]\neSpeakProgramLocation=" + engine + "\n");
    }

    bool StartGerman(vo::test::ChildProgram& sample, const std::string& display)
    {
        // Only LANG speaks German: the other variables a session may set
        // are cleared, so that none of the test's own English is in force.
        return sample.Start({VO_SAMPLE_PATH},
                            {{"DISPLAY", display},
                             {"LANG", "de_DE.UTF-8"},
                             {"LANGUAGE", ""},
                             {"LC_ALL", ""},
                             {"LC_MESSAGES", ""}},
                            m_home + "/sample.out");
    }

    // The runs so far whose text holds words.
    bool WaitForSpeech(const std::string& words, vo::test::FakeEngineRun& found, int timeoutMs = 20000)
    {
        return vo::test::WaitForEngineRun(m_engine, words, found, timeoutMs);
    }

    static std::string VoiceOf(const vo::test::FakeEngineRun& run)
    {
        const auto v = std::find(run.args.begin(), run.args.end(), "-v");
        return v != run.args.end() && v + 1 != run.args.end() ? *(v + 1) : std::string();
    }

    static std::string XDoTool(const std::string& display, const std::string& args)
    {
        return vo::test::XDoTool(display, args);
    }

    vo::test::FakeEngine m_engine;
    std::string m_home, m_config;
};

TEST_F(GermanSessionTest, SpeaksGermanWithTheGermanVoice)
{
    WriteSettings("");
    vo::test::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    vo::test::ChildProgram sample;
    ASSERT_TRUE(StartGerman(sample, display.Name()));

    vo::test::FakeEngineRun run;
    ASSERT_TRUE(WaitForSpeech("Willkommen", run)) << vo::test::FileBytes(m_home + "/sample.out");
    EXPECT_EQ(VoiceOf(run), "de");
    EXPECT_EQ(run.args.back(), "\nWillkommen beim Vorna-Beispiel!\n"
                               "Das Startmenü ist Hauptmenü;\n"
                               " Es gibt 6 Einträge: \n"
                               " Eintrag 1, Menüeintragstests (ausgewählt).\n"
                               " Eintrag 2, Dialogtests.\n"
                               " Eintrag 3, Spracheinstellungen.\n"
                               " Eintrag 4, Darstellung.\n"
                               " Eintrag 5, Tastenkürzel.\n"
                               " Eintrag 6, Beenden.\n");

    // Into the menu item tests: one item of each kind, by its German kind.
    // The welcome is heard while the window is still being built.
    const std::string window =
        XDoTool(display.Name(), std::string("search --sync --name '^") + kGermanTitle + "$'");
    ASSERT_FALSE(window.empty()) << "no window titled in German";
    XDoTool(display.Name(), "windowfocus --sync " + window + " key --delay 150 Return");
    ASSERT_TRUE(WaitForSpeech("Menü Menüeintragstests;", run));
    EXPECT_EQ(VoiceOf(run), "de");
    EXPECT_EQ(run.args.back(), "\nMenü Menüeintragstests;\n"
                               " Es gibt 10 Einträge: \n"
                               " Eintrag 1, Modales Auswahlmenü testen (ausgewählt).\n"
                               " Eintrag 2, Auswahl, Den Auswahleintrag testen: Dies ist die erste Wahl.\n"
                               " Eintrag 3, Ordnerauswahl, Den Ordnereintrag testen: keine.\n"
                               " Eintrag 4, Dateiauswahl, Den Dateieintrag testen: keine.\n"
                               " Eintrag 5, Text, Den Texteintrag testen: Eine andere Wahl.\n"
                               " Eintrag 6, Text, Den mehrzeiligen Texteintrag testen: Eine andere Wahl.\n"
                               " Eintrag 7, Schalter, Den Schaltereintrag testen (ist an).\n"
                               " Eintrag 8, Bereich, Den Bereichseintrag testen (ist 5).\n"
                               " Eintrag 9, Deaktivierter Eintrag (deaktiviert).\n"
                               " Eintrag 10, Hinauf.\n");
    XDoTool(display.Name(), "key --delay 150 Down");
    ASSERT_TRUE(WaitForSpeech("Wähle 2,", run));
    EXPECT_EQ(run.args.back(), "\nWähle 2, Auswahl, Den Auswahleintrag testen: Dies ist die erste Wahl.\n");

    sample.Signal(SIGTERM);
    ASSERT_EQ(sample.Wait(), 0);
    // The stock voice and test text follow the language: stored, they
    // would keep German after a change back to English.
    const std::string saved = vo::test::FileBytes(m_config);
    EXPECT_NE(saved.find("[Shortcuts]"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("eSpeakVoice="), std::string::npos) << saved;
    EXPECT_EQ(saved.find("TestText="), std::string::npos) << saved;
    EXPECT_EQ(saved.find("-Description="), std::string::npos) << saved;
}

TEST_F(GermanSessionTest, AStoredVoiceWins)
{
    WriteSettings("eSpeakVoice=en-gb-x-rp\n");
    vo::test::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    vo::test::ChildProgram sample;
    ASSERT_TRUE(StartGerman(sample, display.Name()));
    vo::test::FakeEngineRun run;
    ASSERT_TRUE(WaitForSpeech("Willkommen", run)) << vo::test::FileBytes(m_home + "/sample.out");
    EXPECT_EQ(VoiceOf(run), "en-gb-x-rp");
    sample.Signal(SIGTERM);
    ASSERT_EQ(sample.Wait(), 0);
}

} // namespace

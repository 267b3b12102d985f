// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as the sample program meets it at start and at exit:
// a file it cannot use never opens a box (the toolkit's GUI log target is
// active here, so any complaint through the log would), is said after the
// welcome and left byte for byte as it was; a symbolic link is written
// through; stored texts are not expanded as environment variables.
#include "app/VoSampleApp.h"

#include "AppStateGuard.h"
#include "ChildProgram.h"
#include "SampleSpeechSetup.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"
#include "tts/wxTTSTransformer.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace
{

const std::string kHomeMenu = "Home menu is Main Menu;\n There are 6 items: \n"
                              " Item 1, Menu item tests (selected).\n"
                              " Item 2, Dialog tests.\n"
                              " Item 3, Speech Settings.\n"
                              " Item 4, Visual Settings.\n"
                              " Item 5, Shortcut Settings.\n"
                              " Item 6, Exit.\n";
const std::string kWelcome = "\nWelcome to the Vorna sample!\n";
const std::string kProblem = "The settings could not be read; defaults are in use.\n";

class SettingsFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VoSpeech& speech = app.GetViewManager().GetSpeech();
        // No substitutions an earlier test loaded.
        speech.GetTransformer()->Clear();
        speech.GetTransformer()->UpdateIndex();
        ASSERT_TRUE(vo::test::UseFixtureEngine(speech));
        m_folder = vo::test::TestHome().utf8_string() + "/.config";
        m_file = m_folder + "/Vorna Simple Sample.conf";
        ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(m_folder), 0700, wxPATH_MKDIR_FULL));
        // The target the program has in use: errors become a modal box.
        m_previousLog = wxLog::SetActiveTarget(new wxLogGui);
    }
    void TearDown() override
    {
        // A complaint logged by anyone shows its box now, which fails the test.
        wxLog::FlushActive();
        delete wxLog::SetActiveTarget(m_previousLog);
    }

    // Starts the program, returns the first utterance, and closes it again.
    std::string StartAndExit()
    {
        EXPECT_TRUE(app.OnInit());
        std::string said;
        if (m_engine.WaitForRuns(1))
            said = m_engine.Runs()[0].args.back();
        for (wxWindow* w : wxTopLevelWindows)
            w->Close();
        EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.OnExit();
        return said;
    }

    AppStateGuard m_savedState;
    VoSampleApp& app = wxGetApp();
    vo::test::FakeEngine m_engine;
    wxLog* m_previousLog = nullptr;
    std::string m_folder, m_file;
};

TEST_F(SettingsFileTest, UnusableFileIsSpokenOnceAndLeftAsItWas)
{
    const char binary[] = "[WindowSize]\nWidth=640\n\0\xff\xfe\x01\x02";
    const struct
    {
        const char* name;
        std::string bytes; // empty: the path is a folder
    } cases[] = {
        {"group header cut off", "[WindowSize]\nWidth=640\n[Shortc"},
        {"binary bytes", std::string(binary, sizeof binary - 1)},
        {"duplicate keys", "[WindowSize]\nWidth=640\nWidth=900\n"},
        {"not UTF-8", "[SpeechMain]\nTestText=caf\xe9\n"},
        {"a folder", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        unlink(m_file.c_str());
        if (c.bytes.empty())
            ASSERT_EQ(mkdir(m_file.c_str(), 0700), 0);
        else
            vo::test::WriteBytes(m_file, c.bytes);
        m_engine.Clear();

        testing::internal::CaptureStderr();
        const std::string said = StartAndExit();
        const std::string errors = testing::internal::GetCapturedStderr();

        EXPECT_EQ(said, kWelcome + kProblem + kHomeMenu);
        EXPECT_EQ(app.m_frameRect.GetSize(), wxSize(800, 500)) << "defaults are in use";
        EXPECT_NE(errors.find("the settings could not be read from"), std::string::npos) << errors;
        EXPECT_NE(errors.find("the settings were not saved"), std::string::npos) << errors;
        if (c.bytes.empty())
        {
            EXPECT_TRUE(wxDirExists(wxString::FromUTF8(m_file)));
            rmdir(m_file.c_str());
        }
        else
            EXPECT_EQ(vo::test::FileBytes(m_file), c.bytes);
        app.m_frameRect = wxRect(-1, -1, 800, 500);
    }

    // A file that reads well is not mentioned, and is saved.
    vo::test::WriteBytes(m_file, "[WindowSize]\nWidth=640\nHeight=480\n");
    m_engine.Clear();
    EXPECT_EQ(StartAndExit(), kWelcome + kHomeMenu);
    EXPECT_NE(vo::test::FileBytes(m_file).find("[Shortcuts]"), std::string::npos);
}

TEST_F(SettingsFileTest, SymbolicLinkIsWrittenThrough)
{
    const std::string dotfiles = vo::test::TestHome().utf8_string() + "/dotfiles";
    ASSERT_EQ(mkdir(dotfiles.c_str(), 0700), 0);
    vo::test::WriteBytes(dotfiles + "/vorna.conf", "[WindowSize]\nWidth=860\nHeight=560\n");
    ASSERT_EQ(symlink("../dotfiles/vorna.conf", m_file.c_str()), 0);

    StartAndExit();
    EXPECT_EQ(app.m_frameRect.GetSize(), wxSize(860, 560)) << "read through the link";
    struct stat st;
    ASSERT_EQ(lstat(m_file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
    const std::string target = vo::test::FileBytes(dotfiles + "/vorna.conf");
    EXPECT_NE(target.find("[Shortcuts]"), std::string::npos) << target;
    EXPECT_NE(target.find("Width=860"), std::string::npos);
}

TEST_F(SettingsFileTest, StoredTextsAreNotExpanded)
{
    vo::test::WriteBytes(m_file, "[SpeechMain]\nTestText=$HOME and ${PATH} stay\n");
    wxString& testText = app.GetViewManager().GetSpeech().GetSpeechSettings(VoCHANNEL_MAIN, false).m_testText;
    const wxString before = testText;
    EXPECT_TRUE(app.OnInit());
    EXPECT_EQ(testText, "$HOME and ${PATH} stay");
    for (wxWindow* w : wxTopLevelWindows)
        w->Close();
    EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
    app.OnExit();
    EXPECT_NE(vo::test::FileBytes(m_file).find("\nTestText=$HOME and ${PATH} stay\n"), std::string::npos)
        << vo::test::FileBytes(m_file);
    testText = before;
}

} // namespace

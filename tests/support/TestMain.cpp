// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every Vorna test executable. It starts the toolkit on the X
// display (Xvfb in CI), gives each test a HOME of its own, turns toolkit
// assertions into test failures and ends any modal dialog that no test
// expectation answers, so a stray dialog fails the test instead of hanging it.
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>
#include <string>

namespace vo::test {
namespace {

wxString g_baseDir;
wxString g_home;

void OnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

// Registered first, so expectations installed by wxTEST_DIALOG answer before
// it; whatever reaches it was not expected.
class UnexpectedModalHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (AllowRealModalDialogs::Allows(dialog))
            return wxID_NONE;
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle().utf8_str().data()
                      << "\" (class " << dialog->GetClassInfo()->GetClassName() << ")";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class HomePerTest : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo& info) override
    {
        wxString name = wxString::FromUTF8(info.test_suite_name()) + "." + wxString::FromUTF8(info.name());
        name.Replace("/", "_");
        g_home = g_baseDir + "/" + name;
        wxFileName::Mkdir(g_home, 0700, wxPATH_MKDIR_FULL);
        wxSetEnv("HOME", g_home);
        wxUnsetEnv("XDG_CONFIG_HOME");
        wxUnsetEnv("XDG_DATA_HOME");
        // espeak speaking aloud finds no sound device here: make it silent and quick.
        if (FILE* f = std::fopen((g_home + "/.asoundrc").utf8_str(), "w"))
        {
            std::fputs("pcm.!default { type null }\nctl.!default { type hw card 0 }\n", f);
            std::fclose(f);
        }
        ResetConfig();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        // Windows a test left behind are destroyed before the next one runs.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        for (int i = 0; i < 20 && !wxTopLevelWindows.empty(); ++i)
            PumpOnce();
        ResetConfig();
    }
};

} // namespace

wxString TestHome()
{
    return g_home;
}

void ResetConfig()
{
    delete wxConfigBase::Set(nullptr);
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase::Set(nullptr);
}

} // namespace vo::test

namespace {
class PlainTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

__attribute__((weak)) wxApp* vo::test::CreateTestApp()
{
    return new PlainTestApp;
}

int main(int argc, char** argv)
{
    // gtest takes its own flags out of argv; a restart needs them all.
    std::vector<char*> originalArgv(argv, argv + argc);
    originalArgv.push_back(nullptr);

    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;

    testing::InitGoogleMock(&argc, argv);
    if (listing) // test discovery needs no display
        return RUN_ALL_TESTS();

    setenv("NO_AT_BRIDGE", "1", 1);
    // The tests expect the English texts whatever language the developer's
    // session speaks; a test of another language sets it for its own child
    // program. The toolkit reads each of these variables, so each is made
    // English where it is not.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value && *value && std::strncmp(value, "en", 2) != 0 && std::strncmp(value, "C", 1) != 0 &&
            std::strcmp(value, "POSIX") != 0)
            setenv(name, std::strcmp(name, "LANGUAGE") == 0 ? "en" : "C.UTF-8", 1);
    }
    // No test hears the user's own sound server: the audio tests are given
    // their private one, every other test none at all.
    setenv("PULSE_SERVER", "unix:/nonexistent/vorna-tests-have-no-sound-server", 0);
    setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/vorna-tests-have-no-speech-dispatcher", 0);
    char tmpl[] = "/tmp/vorna-test-XXXXXX";
    const char* base = mkdtemp(tmpl);
    if (!base)
    {
        std::perror("mkdtemp");
        return 2;
    }
    vo::test::g_baseDir = wxString::FromUTF8(base);
    setenv("HOME", base, 1);

    wxApp::SetInstance(vo::test::CreateTestApp());
    if (!wxEntryStart(argc, argv))
    {
        // Under load the X server now and then refuses a connection with
        // EAGAIN and GTK gives up at once. The toolkit cannot be started
        // twice in one process, so start the test program again instead.
        const char* tries = std::getenv("VO_TEST_DISPLAY_RETRIES");
        const int retries = tries ? std::atoi(tries) : 0;
        ::rmdir(base); // still empty
        if (std::getenv("DISPLAY") && retries < 5)
        {
            setenv("VO_TEST_DISPLAY_RETRIES", std::to_string(retries + 1).c_str(), 1);
            usleep(100000 * (retries + 1));
            execv("/proc/self/exe", originalArgv.data());
        }
        std::fprintf(stderr, "cannot start the toolkit: is DISPLAY set (run under xvfb-run -a)?\n");
        return 2;
    }
    wxTheApp->SetAppName("Vorna Simple Sample");
    wxTheApp->SetVendorName("Quorvane Software");
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxSetAssertHandler(vo::test::OnToolkitAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);

    wxGUIEventLoop* loop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(loop);

    vo::test::UnexpectedModalHook modalHook;
    modalHook.Register();
    testing::UnitTest::GetInstance()->listeners().Append(new vo::test::HomePerTest);

    const int result = RUN_ALL_TESTS();

    modalHook.Unregister();
    for (wxWindow* w : wxTopLevelWindows)
        w->Destroy();
    for (int i = 0; i < 20 && !wxTopLevelWindows.empty(); ++i)
        vo::test::PumpOnce();
    vo::test::ResetConfig();
    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxEntryCleanup();
    wxFileName::Rmdir(vo::test::g_baseDir, wxPATH_RMDIR_RECURSIVE);
    return result;
}

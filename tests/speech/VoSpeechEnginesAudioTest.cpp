// SPDX-License-Identifier: GPL-3.0-or-later
// The engines of the speech front end where a sound server runs: a new user
// gets the built-in engine and hears the interface through it; a stored
// choice is kept; speech-dispatcher is chosen like any other engine.
#include "SpeechFixtures.h"
#include "speech/VoSpeech.h"
#include "support/ChildRun.h"
#include "support/SinkRecorder.h"
#include "support/TestSupport.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <signal.h>
#include <stdlib.h>

#include <string>
#include <vector>

using namespace vo::test;

namespace
{

std::unique_ptr<wxConfig> OpenStore()
{
    wxFileName::Mkdir(TestHome() + wxT("/.config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return std::make_unique<wxConfig>(wxT("Vorna Simple Sample"), wxT("Quorvane Software"));
}

// The sound streams this program holds on the test sound server.
int OurStreams()
{
    const wxString listing = TestHome() + wxT("/sink-inputs.txt");
    if (RunChild({wxT("pactl"), wxT("list"), wxT("sink-inputs")}, listing, 10000) != 0)
        return -1;
    const std::string text = ReadFileBytes(listing);
    const std::string name = "application.name = \"Vorna speech\"";
    int count = 0;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size()))
        ++count;
    return count;
}

// A speech-dispatcher of the test's own, playing into the test sound server,
// that the test can kill without taking the shared one away from the other
// audio tests.
class OwnSpeechDispatcher
{
public:
    explicit OwnSpeechDispatcher(const wxString& dir) : m_dir(dir)
    {
        const wxString logs = m_dir + wxT("/logs");
        wxFileName::Mkdir(logs, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString socket = m_dir + wxT("/speechd.sock");
        const wxString pidFile = m_dir + wxT("/speechd.pid");
        // As the shared one is started: a home of its own; the sound server
        // comes with PULSE_SERVER.
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env[wxT("HOME")] = m_dir;
        env.env[wxT("XDG_RUNTIME_DIR")] = m_dir;
        env.env[wxT("XDG_CONFIG_HOME")] = m_dir + wxT("/config");
        const wxChar* argv[] = {wxT("speech-dispatcher"),
                                wxT("-s"),
                                wxT("-t"),
                                wxT("0"),
                                wxT("-c"),
                                wxT("unix_socket"),
                                wxT("-S"),
                                socket.wc_str(),
                                wxT("-P"),
                                pidFile.wc_str(),
                                wxT("-L"),
                                logs.wc_str(),
                                nullptr};
        // Its own process group, so that killing it takes its output
        // modules too.
        m_pid = wxExecute(argv, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, nullptr, &env);
        m_address = wxT("unix_socket:") + socket;
        m_ready = m_pid > 0 && WaitUntil(
                                   [&]
                                   {
                                       wxStructStat st;
                                       return wxStat(socket, &st) == 0 && wxFileName::GetSize(pidFile) > 0;
                                   },
                                   10000);
    }
    ~OwnSpeechDispatcher()
    {
        Kill();
        wxRemoveFile(m_dir);
        wxRmdir(wxFileName(m_dir).GetPath());
    }

    bool IsReady() const { return m_ready; }
    const wxString& GetAddress() const { return m_address; }

    // Kills the server and its modules at once, as a crash would, and
    // leaves a file where its socket folder was, so that it cannot be
    // started there again.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(-static_cast<pid_t>(m_pid), SIGKILL);
        m_pid = 0;
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
        wxFFile(m_dir, "w").Write(wxT("no server here"));
    }

private:
    wxString m_dir, m_address;
    long m_pid = 0;
    bool m_ready = false;
};

class SpeechEnginesAudioTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestSoundServer().empty())
            << "run through ctest: the audio tests need the test sound server";
        wxSetEnv(wxT("SPEECHD_ADDRESS"), TestSpeechDispatcher());
        wxString why;
        ASSERT_TRUE(m_recorder.Start(&why)) << why;
    }

    // Says a sentence on the main channel the way the interface does and
    // waits until it has been heard out.
    bool HearSentence(VoSpeech& speech)
    {
        const size_t start = m_recorder.Count();
        speech.GetPolicy().EnableSpeech(true);
        speech.Say(wxT("Selecting 3, toggle, Speech is on."));
        speech.Flush();
        wxTextToSpeech& tts = speech.GetTextToSpeech(VoCHANNEL_MAIN);
        const bool heard = PumpUntil([&] { return !FindSound(m_recorder.Samples(), start).Empty(); }, 5000);
        PumpUntil([&] { return !tts.IsSpeaking(); }, 10000);
        return heard;
    }

    SinkRecorder m_recorder;
};

TEST_F(SpeechEnginesAudioTest, ANewUserHearsTheBuiltInEngine)
{
    VoSpeech speech;
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(speech.GetTextToSpeech(c, false).GetEngine(), wxTTSEspeakLibHandler::EngineName);
    EXPECT_EQ(OurStreams(), 2) << "one stream per channel";
    EXPECT_TRUE(HearSentence(speech));
}

TEST_F(SpeechEnginesAudioTest, StoredChoicesAreKeptAndHeard)
{
    {
        auto store = OpenStore();
        store->Write(wxT("SpeechMain/Engine"), wxT("Speech Dispatcher"));
        store->Write(wxT("SpeechContent/Engine"), wxT("eSpeak"));
    }
    VoSpeech speech;
    auto store = OpenStore();
    speech.LoadSettings(*store);
    EXPECT_EQ(speech.GetTextToSpeech(0, false).GetEngine(), wxTTSSpeechDispatcherHandler::EngineName);
    EXPECT_EQ(speech.GetTextToSpeech(1, false).GetEngine(), wxT("eSpeak"));
    // The default engine the stored choices replaced keeps no stream open.
    EXPECT_EQ(OurStreams(), 0);
    EXPECT_TRUE(HearSentence(speech));
}

// The server dies while the program runs: the next utterance is heard
// through the default engine, the user is told once, and the choice is kept.
TEST_F(SpeechEnginesAudioTest, ALostSpeechDispatcherGivesWayToTheDefaultEngineOnce)
{
    // A short path: a socket's name holds at most 107 bytes.
    char dir[] = "/tmp/vorna-speechd-XXXXXX";
    ASSERT_TRUE(::mkdtemp(dir));
    OwnSpeechDispatcher server(wxString::FromUTF8(dir) + wxT("/server"));
    ASSERT_TRUE(server.IsReady());
    wxSetEnv(wxT("SPEECHD_ADDRESS"), server.GetAddress());
    {
        auto store = OpenStore();
        store->Write(wxT("SpeechMain/Engine"), wxT("Speech Dispatcher"));
    }
    VoSpeech speech;
    {
        auto store = OpenStore();
        speech.LoadSettings(*store);
    }
    wxTextToSpeech& tts = speech.GetTextToSpeech(VoCHANNEL_MAIN, false);
    ASSERT_EQ(tts.GetEngine(), wxTTSSpeechDispatcherHandler::EngineName);
    ASSERT_TRUE(HearSentence(speech));

    server.Kill();
    LogRecorder log;
    EXPECT_TRUE(HearSentence(speech));
    EXPECT_EQ(tts.GetEngine(), wxTTSEspeakLibHandler::EngineName);
    EXPECT_EQ(speech.GetSpeechSettings(VoCHANNEL_MAIN, false).m_engine,
              wxTTSSpeechDispatcherHandler::EngineName);
    // Later utterances go straight to the engine that works, untold.
    EXPECT_TRUE(HearSentence(speech));
    wxLog::FlushActive();
    std::string logged;
    for (const wxString& message : log.m_messages)
        logged += message.utf8_string() + "\n";
    ASSERT_EQ(log.m_messages.size(), 1u) << logged;
    EXPECT_EQ(log.m_levels[0], wxLOG_Warning);
    EXPECT_EQ(log.m_messages[0].utf8_string(),
              "Speaking through espeak-ng (built in): Speech Dispatcher cannot be used (the connection to "
              "speech-dispatcher was lost).");
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// One flush through the real eSpeak program: the events of the flush become
// one engine process that is given all their lines at once.
#include "speech/VoSpeech.h"
#include "support/TestSupport.h"
#include "tts/wxTTSExternalCommandHandler.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>


using namespace vo::test;

namespace
{

} // namespace

TEST(SpeechEspeak, AFlushOfTwoEventsIsOneEngineProcess)
{
    VO_SKIP_OR_FAIL_WITHOUT_ESPEAK();
    const wxString espeak = wxTTSExternalCommandHandler::FindProgram(wxT("espeak"));
    ASSERT_FALSE(espeak.empty());

    // A wrapper that records each start (its arguments, NUL-separated) and
    // the real program's exit status, one pair of files per process.
    const wxString runs = TestHome() + wxT("/runs");
    ASSERT_TRUE(wxFileName::Mkdir(runs));
    const wxString wrapper = TestHome() + wxT("/espeak-wrapper");
    {
        wxFFile script(wrapper, wxT("w"));
        ASSERT_TRUE(script.IsOpened());
        script.Write(wxString::Format(wxT("#!/bin/sh\n"
                                          "for a in \"$@\"; do printf '%%s\\0' \"$a\"; done > '%s/args-$$'\n"
                                          "'%s' \"$@\"\n"
                                          "echo $? > '%s/status-$$'\n"),
                                      runs, espeak, runs));
    }
    ASSERT_TRUE(
        wxFileName(wrapper).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));

    VoSpeech speech;
    speech.GetPolicy().EnableSpeech(true);
    wxTextToSpeech& tts = speech.GetTextToSpeech(VoCHANNEL_MAIN);
    ASSERT_TRUE(tts.SetEngine(wxT("eSpeak")));
    tts.SetProgramLocation(wrapper);

    speech.Say(wxT("Hello from the first line."));
    speech.Say(wxT("And the second line."));
    speech.Flush();
    EXPECT_EQ(speech.GetUtteranceCount(), 1u) << "one utterance for the whole flush";
    wxArrayString statusFiles;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            statusFiles.clear();
            wxDir::GetAllFiles(runs, &statusFiles, wxT("status-*"));
            return !tts.IsSpeaking() && !statusFiles.empty();
        },
        10000));

    wxArrayString argFiles;
    wxDir::GetAllFiles(runs, &argFiles, wxT("args-*"));
    ASSERT_EQ(argFiles.size(), 1u);
    std::string args = ReadFileBytes(argFiles[0]);
    std::vector<std::string> argv;
    for (size_t start = 0, end; (end = args.find('\0', start)) != std::string::npos; start = end + 1)
        argv.push_back(args.substr(start, end - start));
    ASSERT_GE(argv.size(), 2u);
    EXPECT_EQ(argv.back(), "\nHello from the first line.\nAnd the second line.");
    EXPECT_EQ(argv[argv.size() - 2], "--");
    // The real program accepted the command and spoke it (silently here).
    ASSERT_EQ(statusFiles.size(), 1u);
    EXPECT_EQ(ReadFileBytes(statusFiles[0]), "0\n");
}

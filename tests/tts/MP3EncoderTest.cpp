// SPDX-License-Identifier: GPL-3.0-or-later
// MP3 encoding: the encoder's command line (options, tags, bit rate, extra
// options) as the program receives it, hostile tag texts and file names as
// single arguments, output lines, exit status and Stop; the batch's refusals,
// its steps and exact messages, WAV deletion, failing engines and encoders,
// and Stop in each step; a real batch through espeak-ng and lame.
#include "tts/wxBatchTextToMP3Encoder.h"
#include "tts/wxMP3Encoder.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSTransformer.h"

#include "MP3TestSupport.h"
#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <signal.h>

#include <functional>
#include <string>
#include <vector>

using namespace vo::test;
using namespace vo::test::mp3;

namespace
{

wxString Home(const char* name)
{
    return TestHome() + wxT("/") + wxString::FromUTF8(name);
}

bool Exists(const wxString& path)
{
    return wxFileName::FileExists(path);
}

// Signal 0 delivers nothing and only asks whether the process exists. The check for a positive id
// is needed because kill() takes zero and negative ids as process groups. An ended child that has
// not been reaped still counts as existing, so false also means that it was reaped.
bool Alive(long pid)
{
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) == 0;
}

// Runs one encoding through the fake engine and returns what it was given.
std::vector<std::string> EncodedArgs(wxMP3Encoder& encoder, const wxString& wav, const wxString& mp3,
                                     int options)
{
    FakeEngine engine;
    encoder.SetProgramLocation(FakeEngine::Path());
    EXPECT_TRUE(encoder.Encode(wav, mp3, options));
    // Encode() returns while the program is still running, and events must be handled before the
    // encoder learns that it has ended.
    EXPECT_TRUE(PumpUntil([&] { return !encoder.IsEncoding(); }));
    const std::vector<FakeEngineRun> runs = engine.Runs();
    // An ASSERT cannot be used in a function that returns a value, so the count is only expected
    // here and the empty case is handled below before runs[0] is read.
    EXPECT_EQ(runs.size(), 1u);
    return runs.empty() ? std::vector<std::string>() : ArgsWithoutProgram(runs[0]);
}

// A batch whose speech is the fake engine writing a short WAV file and whose
// encoder is the program given (lame unless a test says otherwise).
class BatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engine.SetWriteWav(true);
        wxTTSEspeakHandler* espeak = new wxTTSEspeakHandler;
        // The handler has to be added before SetEngine() can choose it by its name.
        m_batch.GetTextToSpeech().AddHandler(espeak);
        m_batch.GetTextToSpeech().SetEngine(espeak->GetName());
        espeak->SetProgramLocation(FakeEngine::Path());
        // The sink records each message with its argument. The 7 passed here is the value that
        // should come back with every message, which the test for two files checks.
        m_batch.SetStatusSink([this](const wxString& message, int argument)
                              {
                                  m_statuses.push_back(message);
                                  m_statusArguments.push_back(argument);
                              },
                              7);
    }

    // Writes one small text file per name and hands the batch matching lists of inputs, outputs
    // and tags. The tracks count from 1, so {"one", "two"} gives the tracks 1/2 and 2/2, with the
    // names as titles.
    void SetFiles(std::initializer_list<const char*> names)
    {
        wxArrayString inputs, outputs;
        std::vector<wxMP3Tags> tags;
        int track = 1;
        for (const char* name : names)
        {
            const wxString input = Home(name) + wxT(".txt");
            WriteTextFile(input, "Some text to speak.\n");
            inputs.Add(input);
            // The output name still ends in .txt. The batch replaces the extension itself, so
            // one.txt leads to one.wav and one.mp3.
            outputs.Add(Home(name) + wxT(".txt"));
            wxMP3Tags t;
            t.m_title = wxString::FromUTF8(name);
            t.m_trackNumber = track++;
            t.m_trackCount = static_cast<int>(names.size());
            tags.push_back(t);
        }
        ASSERT_TRUE(m_batch.SetFiles(inputs, outputs, tags));
    }

    static void WriteTextFile(const wxString& path, const char* text)
    {
        // The file is closed when f goes out of scope, so the text is complete on disk before the
        // batch reads it.
        wxFFile f(path, wxT("w"));
        f.Write(wxString::FromUTF8(text));
    }

    // Starts the batch and calls ProcessNext as an owner's timer would until
    // it says the batch is over; false when it did not end in time.
    bool Run(int options, int timeoutMs = 20000)
    {
        wxString text;
        const bool started = m_batch.Start(options, text);
        m_log += text;
        // A refused start counts as a batch that is over, so true does not mean success. Callers
        // tell the outcome from m_statuses and m_finished.
        if (!started)
            return true;
        return PumpUntil(
            [&]
            {
                bool finished = false;
                const bool more = m_batch.ProcessNext(text, finished);
                m_log += text;
                // The local flag starts again as false on each call, so the member keeps a true
                // value once it has been reported.
                m_finished = m_finished || finished;
                return !more;
            },
            timeoutMs);
    }

    // Declared before m_batch, so it is destroyed after the batch that runs its program.
    FakeEngine m_engine;
    wxBatchTextToMP3Encoder m_batch;
    std::vector<wxString> m_statuses;
    std::vector<int> m_statusArguments;
    // Collects the text handed back by Start() and ProcessNext(), both the messages and the output
    // of the programs.
    wxString m_log;
    // Stays false when the batch ends through a failure, which sets that end apart from a complete
    // run.
    bool m_finished = false;
};

} // namespace

// Each row sets up a fresh encoder and compares the whole argument list, so a missing, extra or
// misplaced argument fails. The rows that set no bit rate show the default of 128.
TEST(MP3Encoder, CommandLinesAsTheEncoderReceivesThem)
{
    struct Case
    {
        const char* what;
        std::function<void(wxMP3Encoder&)> setUp;
        int options;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"title and track 3 of 10",
         [](wxMP3Encoder& e)
         {
             // The number and the count are joined into the single value "3/10" after --tn.
             e.GetTags().m_title = wxT("Chapter one");
             e.GetTags().m_trackNumber = 3;
             e.GetTags().m_trackCount = 10;
         },
         wxMP3_ENCODE_TAGS,
         {"-b", "128", "--tt", "Chapter one", "--tn", "3/10", "in.wav", "out.mp3"}},
        {"track 3 with count -1",
         [](wxMP3Encoder& e) { e.GetTags().m_trackNumber = 3; },
         wxMP3_ENCODE_TAGS,
         {"-b", "128", "--tn", "3", "in.wav", "out.mp3"}},
        {"track 3 with count 0",
         [](wxMP3Encoder& e)
         {
             // A count of 0 is treated like a count that was left unset: the number stands alone,
             // as "3" and not "3/0".
             e.GetTags().m_trackNumber = 3;
             e.GetTags().m_trackCount = 0;
         },
         wxMP3_ENCODE_TAGS,
         {"-b", "128", "--tn", "3", "in.wav", "out.mp3"}},
        {"bit rate -1 omits -b", [](wxMP3Encoder& e) { e.SetBitRate(-1); }, 0, {"in.wav", "out.mp3"}},
        {"quiet, bit rate 64", [](wxMP3Encoder& e) { e.SetBitRate(64); }, wxMP3_ENCODE_QUIET,
         {"--quiet", "-b", "64", "in.wav", "out.mp3"}},
        {"all six tags in order",
         [](wxMP3Encoder& e)
         {
             // The tags are assigned in the reverse of the expected order, so the command's order
             // cannot come from the order of assignment. No track number is set, and --tn is
             // absent.
             wxMP3Tags& t = e.GetTags();
             t.m_genre = wxT("Speech");
             t.m_comment = wxT("C");
             t.m_year = wxT("2026");
             t.m_album = wxT("L");
             t.m_artist = wxT("A");
             t.m_title = wxT("T");
         },
         wxMP3_ENCODE_TAGS | wxMP3_ENCODE_QUIET,
         {"--quiet", "-b", "128", "--tt", "T", "--ta", "A", "--tl", "L", "--ty", "2026", "--tc", "C", "--tg",
          "Speech", "in.wav", "out.mp3"}},
        {"tags set but not asked for",
         [](wxMP3Encoder& e)
         {
             // Without wxMP3_ENCODE_TAGS the tags stay in the encoder but do not reach the command
             // line.
             e.GetTags().m_title = wxT("T");
             e.GetTags().m_trackNumber = 1;
         },
         0,
         {"-b", "128", "in.wav", "out.mp3"}},
        {"extra options after the bit rate, before the tags",
         [](wxMP3Encoder& e)
         {
             // The text is split at blanks while quotes hold words together, so 'two words'
             // arrives as one argument without its quotes.
             e.SetExtraOptions(wxT("-m m --resample 16 --tc 'two words'"));
             e.GetTags().m_title = wxT("T");
         },
         wxMP3_ENCODE_TAGS,
         {"-b", "128", "-m", "m", "--resample", "16", "--tc", "two words", "--tt", "T", "in.wav", "out.mp3"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxMP3Encoder encoder;
        c.setUp(encoder);
        EXPECT_EQ(EncodedArgs(encoder, wxT("in.wav"), wxT("out.mp3"), c.options), c.args);
        // The flags given to Encode() can still be read after the run has ended.
        EXPECT_EQ(encoder.GetOptions(), c.options);
    }
}

TEST(MP3Encoder, TheLastCommandShowsValuesInQuotes)
{
    wxMP3Encoder encoder;
    encoder.GetTags().m_title = wxT("A title");
    encoder.GetTags().m_trackNumber = 3;
    encoder.GetTags().m_trackCount = 10;
    // Only the command text matters here, so the returned arguments are dropped.
    EncodedArgs(encoder, wxT("/tmp/in.wav"), wxT("/tmp/out.mp3"), wxMP3_ENCODE_TAGS | wxMP3_ENCODE_QUIET);
    // The program, the tag values and the file names are shown in quotes, even "3/10" which has no
    // blank. The option names and the bit rate are shown bare.
    EXPECT_EQ(encoder.GetLastCommand(), wxT("\"") + FakeEngine::Path() +
                                            wxT("\" --quiet -b 128 --tt \"A title\" --tn \"3/10\" "
                                                "\"/tmp/in.wav\" \"/tmp/out.mp3\""));
    // Without a location the encoder is lame from the search path.
    wxMP3Encoder plain;
    EXPECT_TRUE(plain.BuildCommand(wxT("a.wav"), wxT("a.mp3"), 0).GetArgs()[0] == wxT("lame"));
}

// The values look like options, command substitutions, separators and quotes. Each must arrive
// unchanged as one argument right after its own option, as with "--ty" followed by "--quiet".
TEST(MP3Encoder, HostileTagsAndFileNamesAreSingleArguments)
{
    wxMP3Encoder encoder;
    wxMP3Tags& t = encoder.GetTags();
    t.m_title = wxT("-b 8");
    t.m_artist = wxT("$(touch pwned) `touch pwned2`");
    t.m_album = wxT("say \"hi\" ; rm -rf x");
    t.m_year = wxT("--quiet");
    t.m_comment = wxT("first line\nsecond line");
    t.m_genre = wxT("' \" \\ $HOME");
    // This name is a full path, so it is passed on exactly as given, unlike the relative
    // "-out.mp3" below.
    const wxString wav = Home("it's \"a\" $(x).wav");
    const std::vector<std::string> args = EncodedArgs(encoder, wav, wxT("-out.mp3"), wxMP3_ENCODE_TAGS);
    const std::vector<std::string> expected = {
        "-b", "128", "--tt", "-b 8", "--ta", "$(touch pwned) `touch pwned2`", "--tl", "say \"hi\" ; rm -rf x",
        "--ty", "--quiet", "--tc", "first line\nsecond line", "--tg", "' \" \\ $HOME",
        std::string(wav.utf8_str()),
        // A relative name beginning with "-" would be read as an option.
        "./-out.mp3"};
    EXPECT_EQ(args, expected);
    // Had a shell expanded the artist text, touch would have left this file in the directory the
    // program ran in. Both the working directory and the test home are checked.
    EXPECT_FALSE(Exists(wxT("pwned")));
    EXPECT_FALSE(Exists(Home("pwned")));
}

// The fake engine shows only what was passed. This test shows that the real encoder stores the
// same texts as tags and takes none of them as an option.
TEST(MP3Encoder, HostileTagsReadBackFromARealMp3File)
{
    VO_REQUIRE_PROGRAM("lame");
    VO_REQUIRE_PROGRAM("id3v2");
    const wxString wav = Home("-speech \"one\".wav");
    const wxString mp3 = Home("-speech \"one\".mp3");
    WriteWav(wav, 500);
    wxMP3Encoder encoder;
    encoder.GetTags().m_title = wxT("-b 8 --tt other");
    encoder.GetTags().m_artist = wxT("$(touch pwned) \"quoted\"");
    encoder.GetTags().m_trackNumber = 2;
    encoder.GetTags().m_trackCount = 5;
    ASSERT_TRUE(encoder.Encode(wav, mp3, wxMP3_ENCODE_TAGS | wxMP3_ENCODE_QUIET));
    ASSERT_TRUE(PumpUntil([&] { return !encoder.IsEncoding(); }, 20000));
    EXPECT_EQ(encoder.GetExitStatus(), 0);
    const std::string tags = ReadTags(mp3);
    // The line break at the end of the expected text matters: it proves that the title ends there.
    // Had "-b 8 --tt other" been split, the title would be a different text.
    EXPECT_NE(tags.find("TIT2 (Title/songname/content description): -b 8 --tt other\n"), std::string::npos)
        << tags;
    EXPECT_NE(tags.find("TPE1 (Lead performer(s)/Soloist(s)): $(touch pwned) \"quoted\"\n"), std::string::npos)
        << tags;
    EXPECT_NE(tags.find("TRCK (Track number/Position in set): 2/5\n"), std::string::npos) << tags;
    // The MP3 must decode to as many samples as the WAV holds, so nothing was cut off or added.
    EXPECT_EQ(DecodedSamples(mp3), WavSamples(wav));
    EXPECT_FALSE(Exists(Home("pwned")));
    EXPECT_FALSE(Exists(wxT("pwned")));
}

TEST(MP3Encoder, OutputLinesAreReadAsTheEnginesAreAndTheExitStatusIsKept)
{
    FakeEngine engine;
    // The two streams are told apart in the output lines: text from stdout is kept as it is, while
    // a line from stderr gets "*** " in front.
    engine.SetStdout("progress 1");
    engine.SetStderr("Can't init infile");
    engine.SetExitStatus(3);
    wxMP3Encoder encoder;
    encoder.SetProgramLocation(FakeEngine::Path());
    ASSERT_TRUE(encoder.Encode(wxT("a.wav"), wxT("a.mp3"), 0));
    // These checks come before any events are pumped, while the run still counts as active. The
    // process object is available only during that time and is null once the run is over.
    EXPECT_TRUE(encoder.IsEncoding());
    EXPECT_NE(encoder.GetProcessId(), 0);
    ASSERT_NE(encoder.GetProcess(), nullptr);
    EXPECT_EQ(encoder.GetProcess()->GetEncoder(), &encoder);
    ASSERT_TRUE(PumpUntil([&] { return !encoder.IsEncoding(); }));
    EXPECT_EQ(encoder.GetProcess(), nullptr);
    EXPECT_EQ(encoder.GetExitStatus(), 3);
    ASSERT_EQ(encoder.GetOutputLines().size(), 2u);
    EXPECT_EQ(encoder.GetOutputLines()[0], wxT("progress 1"));
    EXPECT_EQ(encoder.GetOutputLines()[1], wxT("*** Can't init infile"));
    // A program that ends by itself with status 3 has failed but was not stopped, and the encoder
    // keeps the two apart.
    EXPECT_FALSE(encoder.WasStopped());
}

TEST(MP3Encoder, StopKillsTheEncoderAndAMissingProgramDoesNotStart)
{
    FakeEngine engine;
    // The sleep is far longer than the test, so a run that ends early was ended by the encoder and
    // not by itself.
    engine.SetSleepMs(20000);
    wxMP3Encoder encoder;
    encoder.SetProgramLocation(FakeEngine::Path());
    ASSERT_TRUE(encoder.Encode(wxT("a.wav"), wxT("a.mp3"), 0));
    const long first = encoder.GetProcessId();
    // Waits until the program has really started, so that the next Encode() replaces a running
    // process.
    ASSERT_TRUE(engine.WaitForRuns(1));
    // A second run replaces the first, which is stopped.
    ASSERT_TRUE(encoder.Encode(wxT("b.wav"), wxT("b.mp3"), 0));
    // No events are pumped between Encode() and this check, so the first process must be gone by
    // the time the second Encode() returns.
    EXPECT_FALSE(Alive(first));
    const long second = encoder.GetProcessId();
    ASSERT_TRUE(engine.WaitForRuns(2));
    wxStopWatch watch;
    EXPECT_TRUE(encoder.Stop());
    // The limit of 1500 ms lies well below the 20000 ms sleep, so Stop() cannot have waited for
    // the program to finish.
    EXPECT_LT(watch.Time(), 1500);
    EXPECT_FALSE(encoder.IsEncoding());
    EXPECT_TRUE(encoder.WasStopped());
    EXPECT_FALSE(Alive(second));
    EXPECT_TRUE(encoder.Stop()); // idle: nothing to do

    encoder.SetProgramLocation(Home("no-such-encoder"));
    EXPECT_FALSE(encoder.Encode(wxT("a.wav"), wxT("a.mp3"), 0));
    EXPECT_FALSE(encoder.IsEncoding());
    // A program that could not be started leaves -1, not the status of an earlier run.
    EXPECT_EQ(encoder.GetExitStatus(), -1);
}

// Creation by name works only for classes that are registered with the wxWidgets class information
// and have a default constructor. The process class is looked up but not created.
TEST(MP3Encoder, ClassesAreRegisteredAndCreatableByName)
{
    for (const char* name : {"wxMP3Encoder", "wxBatchTextToMP3Encoder"})
    {
        wxObject* object = wxCreateDynamicObject(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->IsKindOf(wxClassInfo::FindClass(wxT("wxEvtHandler"))));
        // An object created by name belongs to the caller.
        delete object;
    }
    const wxClassInfo* process = wxClassInfo::FindClass(wxT("wxMP3EncoderProcess"));
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(process->IsKindOf(wxCLASSINFO(wxProcess)));
}

TEST_F(BatchTest, StartRefusesWithoutFilesOnUnequalListsAndWhileBusy)
{
    EXPECT_FALSE(m_batch.Start(0, m_log)); // no files
    wxArrayString three, two;
    for (const char* n : {"a", "b", "c"})
        three.Add(Home(n));
    two.Add(Home("a"));
    two.Add(Home("b"));
    // SetFiles() accepts lists of unequal length, and it is Start() that refuses them. Here three
    // inputs meet two outputs; below, three files meet two sets of tags.
    EXPECT_TRUE(m_batch.SetFiles(three, two, std::vector<wxMP3Tags>(3)));
    EXPECT_FALSE(m_batch.Start(0, m_log));
    EXPECT_TRUE(m_batch.SetFiles(three, three, std::vector<wxMP3Tags>(2)));
    EXPECT_FALSE(m_batch.Start(0, m_log));
    EXPECT_EQ(m_batch.GetState(), 0);
    EXPECT_FALSE(m_batch.IsBusy());
    // A refused start must not have launched any program.
    EXPECT_EQ(m_engine.RunCount(), 0u);

    // Keeps the first WAV step running, so the batch is still busy when Start() is called again.
    m_engine.SetSleepMs(20000);
    SetFiles({"one"});
    ASSERT_TRUE(m_batch.Start(0, m_log));
    EXPECT_TRUE(m_batch.IsBusy());
    EXPECT_FALSE(m_batch.Start(0, m_log));
    // Ends the sleeping engine, which would otherwise run on for the rest of its 20 seconds.
    m_batch.Stop();
}

TEST_F(BatchTest, TwoFilesWithWavDeletionEndWithTwoTaggedMp3FilesAndNoWav)
{
    VO_REQUIRE_PROGRAM("lame");
    VO_REQUIRE_PROGRAM("id3v2");
    SetFiles({"one", "two"});
    m_batch.SetVerbosity(2);
    ASSERT_TRUE(Run(wxMP3_BATCH_DELETE_WAV));
    // Each file goes through both steps before the next one begins, so the WAV and MP3 messages
    // alternate and the WAV files are not all made first.
    const std::vector<wxString> expected = {"Creating WAV file one.wav (1 of 2)", "Creating MP3 file one.mp3 (1 of 2)",
                                            "Creating WAV file two.wav (2 of 2)", "Creating MP3 file two.mp3 (2 of 2)",
                                            "Finished encoding files."};
    EXPECT_EQ(m_statuses, expected);
    // Two messages for each of the two files and the closing one make five, each with the argument
    // given to SetStatusSink().
    EXPECT_EQ(m_statusArguments, std::vector<int>(5, 7));
    EXPECT_TRUE(m_finished);
    EXPECT_FALSE(m_batch.IsBusy());
    for (const char* name : {"one", "two"})
    {
        EXPECT_TRUE(Exists(Home(name) + ".mp3")) << name;
        EXPECT_FALSE(Exists(Home(name) + ".wav")) << name;
    }
    EXPECT_NE(ReadTags(Home("two.mp3")).find("TRCK (Track number/Position in set): 2/2\n"), std::string::npos);
    // Verbosity 2: each command follows its message.
    EXPECT_NE(m_log.Find(wxT("Creating MP3 file one.mp3 (1 of 2)\n\"lame\" --quiet -b 128 --tt \"one\" --tn \"1/2\" \"") +
                         Home("one.wav") + wxT("\" \"") + Home("one.mp3") + wxT("\"\n")),
              wxNOT_FOUND)
        << m_log;
    EXPECT_NE(m_log.Find(wxT("Creating WAV file two.wav (2 of 2)\n\"") + FakeEngine::Path()), wxNOT_FOUND) << m_log;
    EXPECT_TRUE(m_log.EndsWith(wxT("Finished encoding files.\n")));
}

TEST_F(BatchTest, WithoutDeletionEveryFileIsStillEncodedAndItsWavKept)
{
    VO_REQUIRE_PROGRAM("lame");
    SetFiles({"one", "two"});
    ASSERT_TRUE(Run(0));
    // Two files with two messages each, and the closing message: keeping the WAV files changes
    // nothing in the sequence.
    EXPECT_EQ(m_statuses.size(), 5u);
    EXPECT_EQ(m_log.Find(wxT("\"lame\"")), wxNOT_FOUND); // verbosity 1: no commands
    for (const char* name : {"one", "two"})
    {
        EXPECT_TRUE(Exists(Home(name) + ".mp3")) << name;
        EXPECT_TRUE(Exists(Home(name) + ".wav")) << name;
    }
}

// All the cases share one batch and one directory, so the loop resets both. lame is needed because
// the third program hands over to it for the first file and fails only when its arguments contain
// "two.mp3".
TEST_F(BatchTest, AFailingEncoderStopsTheBatchAndKeepsWhatWasMade)
{
    VO_REQUIRE_PROGRAM("lame");
    struct Case
    {
        const char* what;
        wxString program;
        // Also decides how many messages are expected and whether one.mp3 must exist afterwards.
        size_t madeBefore; // MP3 files finished before the failure
        const char* failed;
        // Null when the program never started and so had nothing to say.
        const char* logLine; // what the encoder said, in the log
    };
    const Case cases[] = {
        {"missing program", Home("no-such-lame"), 0, "one", nullptr},
        {"exits 1", WriteScript("exit-1.sh", "echo 'Can not encode' >&2\nexit 1\n"), 0, "one",
         "*** Can not encode\n"},
        {"fails on the second file",
         WriteScript("second-fails.sh", "case \"$*\" in *two.mp3*) echo \"Can't init outfile\" >&2; exit 1;; "
                                        "esac\nexec lame \"$@\"\n"),
         1, "two", "*** Can't init outfile\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Files left by the case before would otherwise satisfy or spoil the checks on what this
        // case made.
        for (const char* n : {"one.wav", "one.mp3", "two.wav", "two.mp3"})
            wxRemoveFile(Home(n));
        m_statuses.clear();
        m_log.clear();
        m_finished = false;
        SetFiles({"one", "two"});
        m_batch.GetEncoder().SetProgramLocation(c.program);
        // True here says only that the batch ended in time, since a failure also ends it.
        ASSERT_TRUE(Run(wxMP3_BATCH_DELETE_WAV));
        ASSERT_FALSE(m_statuses.empty());
        EXPECT_EQ(m_statuses.back(), wxString::Format("*** Sorry, could not create MP3 file %s.mp3", c.failed));
        // The failed file gives its WAV and MP3 messages and then the error, and each file
        // finished before it adds two more. That makes 3 messages when the first file fails and 5
        // when the second does.
        EXPECT_EQ(m_statuses.size(), 2 + 2 * c.madeBefore + 1);
        EXPECT_FALSE(m_finished);
        EXPECT_FALSE(m_batch.IsBusy());
        EXPECT_EQ(m_batch.GetState(), 0);
        // The failed file's WAV stays (its MP3 does not exist); the one made
        // before is kept, its WAV deleted as asked.
        EXPECT_TRUE(Exists(Home(c.failed) + ".wav"));
        EXPECT_FALSE(Exists(Home(c.failed) + ".mp3"));
        EXPECT_EQ(Exists(Home("one.mp3")), c.madeBefore == 1);
        if (c.logLine)
        {
            // The encoder's own words come last in the log, after the batch's messages.
            EXPECT_TRUE(m_log.EndsWith(wxString::FromUTF8(c.logLine))) << m_log;
        }
        EXPECT_EQ(m_log.Find(wxT("Finished")), wxNOT_FOUND);
    }
}

TEST_F(BatchTest, AnEngineThatWritesNoWavStopsTheBatch)
{
    m_engine.SetWriteWav(false);
    SetFiles({"one", "two"});
    // Were the batch to go on to the MP3 step without a WAV file, this missing program would bring
    // a different message.
    m_batch.GetEncoder().SetProgramLocation(Home("never-run"));
    ASSERT_TRUE(Run(0));
    const std::vector<wxString> expected = {"Creating WAV file one.wav (1 of 2)",
                                            "*** Sorry, could not create WAV file one.wav"};
    EXPECT_EQ(m_statuses, expected);
    EXPECT_FALSE(m_batch.IsBusy());
    // One run means that the second file was not tried after the first had failed.
    EXPECT_EQ(m_engine.RunCount(), 1u);

    // An engine that cannot be started at all.
    m_statuses.clear();
    m_batch.GetTextToSpeech().SetProgramLocation(Home("no-such-speak"));
    wxString path;
    wxGetEnv(wxT("PATH"), &path);
    // With the search path pointing to a directory that holds no programs, an engine cannot be
    // found by its bare name either.
    wxSetEnv(wxT("PATH"), Home("empty-path"));
    const bool ran = Run(0);
    // The path is restored before the assertion, because a failing ASSERT leaves the test at once
    // and later tests would inherit the changed path.
    wxSetEnv(wxT("PATH"), path);
    ASSERT_TRUE(ran);
    EXPECT_EQ(m_statuses, expected);
}

TEST_F(BatchTest, StopDuringTheWavStepEndsAtOnceAndRemovesThePartWritten)
{
    m_engine.SetSleepMs(20000);
    SetFiles({"one", "two"});
    ASSERT_TRUE(m_batch.Start(wxMP3_BATCH_DELETE_WAV, m_log));
    ASSERT_TRUE(m_engine.WaitForRuns(1));
    // The WAV file must exist before Stop() is called, or its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(PumpUntil([&] { return Exists(Home("one.wav")); }));
    const long pid = m_engine.Runs()[0].pid;
    wxStopWatch watch;
    EXPECT_TRUE(m_batch.Stop());
    EXPECT_LT(watch.Time(), 1500);
    EXPECT_FALSE(m_batch.IsBusy());
    EXPECT_FALSE(Alive(pid));
    EXPECT_FALSE(Exists(Home("one.wav")));
    // Starts as true so that the check below shows ProcessNext() setting it to false after a stop.
    bool finished = true;
    EXPECT_FALSE(m_batch.ProcessNext(m_log, finished));
    EXPECT_FALSE(finished);
    EXPECT_EQ(m_engine.RunCount(), 1u);
}

// The script's loop leaves the last argument, the MP3 path, in its variable. Its exec then puts
// sleep in place of the shell, so the encoder's process id is that of the sleeping program and
// stopping it leaves no child behind.
TEST_F(BatchTest, StopDuringTheMp3StepEndsAtOnceKeepsTheWavAndRemovesThePartialMp3)
{
    // Writes part of its output, then takes its time.
    m_batch.GetEncoder().SetProgramLocation(
        WriteScript("slow-lame.sh", "for last; do :; done\nprintf partial > \"$last\"\nexec sleep 30\n"));
    SetFiles({"one", "two"});
    ASSERT_TRUE(m_batch.Start(wxMP3_BATCH_DELETE_WAV, m_log));
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            bool finished;
            m_batch.ProcessNext(m_log, finished);
            // Both conditions are needed: the batch must have reached the encoder, and the script
            // must have written its part of the file. Otherwise there would be no partial MP3 for
            // Stop() to remove.
            return m_batch.GetState() == 3 && Exists(Home("one.mp3"));
        }));
    const long pid = m_batch.GetEncoder().GetProcessId();
    EXPECT_TRUE(Alive(pid));
    wxStopWatch watch;
    EXPECT_TRUE(m_batch.Stop());
    EXPECT_LT(watch.Time(), 1500);
    EXPECT_FALSE(m_batch.IsBusy());
    EXPECT_FALSE(m_batch.GetEncoder().IsEncoding());
    EXPECT_FALSE(Alive(pid));
    // The WAV file stays although deletion was asked for, because its MP3 was never completed.
    EXPECT_TRUE(Exists(Home("one.wav")));
    EXPECT_FALSE(Exists(Home("one.mp3")));
    // Stop() adds no status message of its own, so the last one is still that of the interrupted
    // step.
    EXPECT_EQ(m_statuses.back(), wxT("Creating MP3 file one.mp3 (1 of 2)"));
}

TEST_F(BatchTest, HtmlFilesAreReadAsHtmlAndOtherFilesAsTheOwnerSetThem)
{
    VO_REQUIRE_PROGRAM("lame");
    wxTTSTransformer transformer;
    m_batch.GetTextToSpeech().SetTransformer(&transformer);
    // Both files hold the same text, so a difference in what the engine receives comes from the
    // file name's extension.
    const std::string body = "<html><body><p>Fish &amp; chips</p></body></html>";
    wxArrayString inputs, outputs;
    for (const char* name : {"page.html", "note.txt"})
    {
        inputs.Add(Home(name));
        outputs.Add(Home(name));
        wxFFile(Home(name), wxT("w")).Write(wxString::FromUTF8(body));
    }
    m_batch.SetFiles(inputs, outputs, std::vector<wxMP3Tags>(2));
    // What the engine was given to read for its latest run.
    auto input = [&]
    {
        // Finds the "-f" option among the arguments of the latest run and reads the file named
        // after it. There must already be a run, which is why the callers wait for one first.
        const std::vector<FakeEngineRun> runs = m_engine.Runs();
        const std::vector<std::string>& args = runs.back().args;
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "-f")
                return ReadFileBytes(wxString::FromUTF8(args[i + 1]));
        return std::string();
    };
    ASSERT_TRUE(m_batch.Start(0, m_log));
    ASSERT_TRUE(m_engine.WaitForRuns(1));
    const std::string html = input();
    EXPECT_EQ(html.find("body"), std::string::npos) << html; // neither the tag nor its escaped text
    EXPECT_NE(html.find("Fish"), std::string::npos) << html;
    bool finished = false;
    // The wait ends when the second file's engine starts or when the batch is over. The count
    // checked next tells the two apart.
    ASSERT_TRUE(PumpUntil([&] { return !m_batch.ProcessNext(m_log, finished) || m_engine.RunCount() == 2; }));
    ASSERT_EQ(m_engine.RunCount(), 2u);
    // Plain text is spoken as it is written, markup and all.
    EXPECT_NE(input().find("&lt;body&gt;"), std::string::npos) << input();
    ASSERT_TRUE(PumpUntil([&] { return !m_batch.ProcessNext(m_log, finished); }));
    EXPECT_TRUE(finished);
    // Reading the first file as HTML must leave no trace in the owner's setting.
    EXPECT_EQ(m_batch.GetTextToSpeech().GetPropertyString(wxT("Input format")), wxT("Text"));
    // The transformer is local to this test while the batch belongs to the fixture and outlives
    // it, so the pointer is cleared before the transformer is destroyed.
    m_batch.GetTextToSpeech().SetTransformer(nullptr);
}

TEST(BatchRealSpeech, TwoShortTextsBecomeTaggedMp3FilesAsLongAsTheirWavFiles)
{
    // Skips only where espeak is optional. Where it is required, the test goes on without it and
    // fails.
    if (!HaveEspeak() && !EspeakRequired())
        GTEST_SKIP() << "espeak is not installed";
    VO_REQUIRE_PROGRAM("lame");
    VO_REQUIRE_PROGRAM("id3v2");
    wxBatchTextToMP3Encoder batch;
    wxTTSEspeakHandler* espeak = new wxTTSEspeakHandler;
    batch.GetTextToSpeech().AddHandler(espeak);
    batch.GetTextToSpeech().SetEngine(espeak->GetName());
    wxArrayString inputs, outputs;
    std::vector<wxMP3Tags> tags(2);
    const char* texts[] = {"Hello, this is the first file.", "And this is the second, a little longer one."};
    for (int i = 0; i < 2; ++i)
    {
        const wxString input = Home(i == 0 ? "first.txt" : "second.txt");
        wxFFile(input, wxT("w")).Write(wxString::FromUTF8(texts[i]));
        inputs.Add(input);
        // The outputs go to another directory than the inputs and have a blank in their names, so
        // both must survive in the derived WAV and MP3 paths.
        outputs.Add(Home("out") + wxString::Format(wxT("/track %d.txt"), i + 1));
        tags[i].m_title = wxString::Format(wxT("Part %d"), i + 1);
        tags[i].m_artist = wxT("Vorna");
        tags[i].m_album = wxT("Test album");
        tags[i].m_year = wxT("2026");
        tags[i].m_genre = wxT("Speech");
        tags[i].m_trackNumber = i + 1;
        tags[i].m_trackCount = 2;
    }
    // The directory is made before the batch starts, since the programs write straight into it.
    wxFileName::Mkdir(Home("out"), 0700);
    batch.SetFiles(inputs, outputs, tags);
    wxString log;
    ASSERT_TRUE(batch.Start(0, log));
    bool finished = false;
    ASSERT_TRUE(PumpUntil([&] { return !batch.ProcessNext(log, finished); }, 30000));
    ASSERT_TRUE(finished) << log;
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        // The index counts from 0 while the names count from 1, so file 0 is "track 1". The WAV
        // files are still there to measure because the batch was started without deletion.
        const wxString wav = batch.GetWavFile(i), mp3 = batch.GetMp3File(i);
        EXPECT_EQ(mp3, Home("out") + wxString::Format(wxT("/track %d.mp3"), i + 1));
        const long samples = WavSamples(wav);
        // That is 11025 samples, half a second at 22050 samples a second.
        EXPECT_GT(samples, 22050 / 2); // real speech, not an empty file
        EXPECT_EQ(DecodedSamples(mp3), samples);
        const std::string read = ReadTags(mp3);
        EXPECT_NE(read.find(wxString::Format("TIT2 (Title/songname/content description): Part %d\n", i + 1)
                                .ToStdString()),
                  std::string::npos)
            << read;
        EXPECT_NE(read.find("TPE1 (Lead performer(s)/Soloist(s)): Vorna\n"), std::string::npos) << read;
        EXPECT_NE(read.find("TALB (Album/Movie/Show title): Test album\n"), std::string::npos) << read;
        EXPECT_NE(read.find(wxString::Format("TRCK (Track number/Position in set): %d/2\n", i + 1).ToStdString()),
                  std::string::npos)
            << read;
    }
}

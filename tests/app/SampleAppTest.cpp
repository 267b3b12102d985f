// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VoSampleApp.h"

#include "AppStateGuard.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include "speech/VoSpeech.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSTransformer.h"

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stdpaths.h>
#include <wx/xrc/xmlres.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

// Makes the application object a VoSampleApp, which is what the fixture below takes wxGetApp() to
// return.
wxApp* vo::test::CreateTestApp()
{
    return new VoSampleApp;
}

namespace
{

// Start() picks the main frame out of the open windows by this label, so it has to match the title
// the program sets, letter for letter.
const char* const kTitle = "Accessibility Framework Sample";

// A store as an earlier run left it (the folder exists by then).
wxConfig OpenStore()
{
    // With wxPATH_MKDIR_FULL missing parent folders are made too, and a folder that already exists
    // is no error, so a test can open the store more than once.
    wxFileName::Mkdir(vo::test::TestHome() + "/.config", 0700, wxPATH_MKDIR_FULL);
    // These names decide which file is opened, so they must be the ones the program itself uses.
    // Writes are sure to reach the disk only when the object is destroyed, which is why callers
    // that write keep it in a scope of its own.
    return wxConfig("Vorna Simple Sample", "Quorvane Software");
}

// Each test starts from the state the application object had when
// constructed and leaves it that way.
class SampleAppTest : public testing::Test
{
protected:
    // Runs the program's real start-up and returns its main frame. A failed OnInit is recorded but
    // does not stop the search. The result is null when no window has the title or the one that
    // has it is not a wxFrame, so callers check it with ASSERT_NE before using it.
    wxFrame* Start()
    {
        EXPECT_TRUE(app.OnInit());
        for (wxWindow* w : wxTopLevelWindows)
            if (w->GetLabel() == kTitle)
                return wxDynamicCast(w, wxFrame);
        return nullptr;
    }

    // Closes the frame as the user would and runs the shutdown.
    void CloseAndExit(wxFrame* frame)
    {
        // Closing a frame only queues it for deletion. Events are pumped until the list of
        // top-level windows is empty, so OnExit runs after the frame is really gone. The caller's
        // pointer is dangling from then on.
        frame->Close();
        EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.OnExit();
    }

    // The test framework builds a new fixture for each test, so this guard is made before the test
    // body and destroyed after it, even when an ASSERT leaves the body early.
    AppStateGuard m_savedState;
    VoSampleApp& app = wxGetApp();
};

TEST_F(SampleAppTest, FirstRunWithEmptyStore)
{
    const wxString dataDir = vo::test::TestHome() + "/.Vorna Simple Sample";
    // The folder must be absent here, or finding it after the start would not show that the start
    // made it.
    ASSERT_FALSE(wxDirExists(dataDir));

    wxFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetSize(), wxSize(800, 500));
    EXPECT_FALSE(frame->IsMaximized());
    // With nothing stored the position stays -1, -1, which lets the toolkit place the window; only
    // the size has a default of its own.
    EXPECT_EQ(app.m_frameRect, wxRect(-1, -1, 800, 500));
    // The status is 0 for maximized, 1 for iconized and 2 for normal, as the cases in
    // ClosingKeepsNormalGeometryUnlessNormal show.
    EXPECT_EQ(app.m_frameStatus, 2);

    // the user data folder is made at start-up, private to the user
    ASSERT_TRUE(wxDirExists(dataDir));
    EXPECT_EQ(wxStandardPaths::Get().GetUserDataDir(), dataDir);
    struct stat st = {};
    ASSERT_EQ(stat(dataDir.fn_str(), &st), 0);
    // The mask drops the file type bits, leaving only the permissions: everything for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The expected commands in table order: row i is compared with item i, so a command added or
    // moved in the program needs the same change here. The flags are sums of the wxACCEL_ values
    // Alt 1, Ctrl 2 and Shift 4, so 6 is Ctrl+Shift and 3 is Ctrl+Alt. Key codes are characters
    // or, from 300 up, wxWidgets key constants.
    const struct
    {
        const char* command;
        const char* name;
        const char* category;
        int flags;
        int keyCode;
    } stock[] = {
        {"GO UP", "Go up", "General Shortcuts", 2, 'U'},
        {"GO HOME", "Go home", "General Shortcuts", 2, 'H'},
        {"STOPSPEECH", "Stop speaking", "General Shortcuts", 2, 'G'},
        {"PAUSERESUMESPEECH", "Pause or resume speech", "General Shortcuts", 2, 'K'},
        {"DESCRIBECONTEXT", "Describe context", "General Shortcuts", 0, 341},
        {"DESCRIBECONTAINERWINDOW", "Describe window", "General Shortcuts", 4, 341},
        {"DESCRIBEITEM", "Describe item", "General Shortcuts", 3, 'I'},
        {"READCURRENTWORD", "Read current word", "Text Shortcuts", 2, '1'},
        {"READPREVIOUSWORD", "Read previous word", "Text Shortcuts", 2, 314},
        {"READNEXTWORD", "Read next word", "Text Shortcuts", 2, 316},
        {"READCURRENTSENTENCE", "Read current sentence", "Text Shortcuts", 2, '2'},
        {"READPREVIOUSSENTENCE", "Read previous sentence", "Text Shortcuts", 6, 314},
        {"READNEXTSENTENCE", "Read next sentence", "Text Shortcuts", 6, 316},
        {"READCURRENTPARAGRAPH", "Read current paragraph", "Text Shortcuts", 2, '3'},
        {"READPREVIOUSPARAGRAPH", "Read previous paragraph", "Text Shortcuts", 2, 315},
        {"READNEXTPARAGRAPH", "Read next paragraph", "Text Shortcuts", 2, 317},
        {"READFROMHERE", "Read from here", "Text Shortcuts", 1, 312},
        {"READALL", "Read all", "Text Shortcuts", 3, 313},
        {"SPEECHFASTER", "Speak faster", "Speech Shortcuts", 3, 366},
        {"SPEECHSLOWER", "Speak slower", "Speech Shortcuts", 3, 367},
        {"SPEECHLOUDER", "Speak louder", "Speech Shortcuts", 6, 366},
        {"SPEECHSOFTER", "Speak softer", "Speech Shortcuts", 6, 367},
        {"MOREVERBOSE", "More verbose", "Speech Shortcuts", 5, 366},
        {"LESSVERBOSE", "Less verbose", "Speech Shortcuts", 5, 367},
        {"SPEECHHISTORY", "Speech history", "Speech Shortcuts", 3, 'H'},
    };
    const wxShortcutManager& shortcuts = app.GetShortcutManager();
    // Stops the test on a different count, because the loop dereferences an item for each row.
    ASSERT_EQ(shortcuts.GetCount(), std::size(stock));
    for (size_t i = 0; i < std::size(stock); ++i)
    {
        const wxShortcutItem& item = *shortcuts.GetItem(i);
        SCOPED_TRACE(stock[i].command);
        // XRCID hands out numbers while the program runs and gives the same number for the same
        // string, so ids are compared through the command name and not as fixed figures.
        EXPECT_EQ(item.m_id, XRCID(stock[i].command));
        EXPECT_EQ(item.m_name, stock[i].name);
        EXPECT_EQ(item.m_category, stock[i].category);
        EXPECT_EQ(item.m_flags, stock[i].flags);
        EXPECT_EQ(item.m_keyCode, stock[i].keyCode);
        EXPECT_TRUE(item.m_enabled);
    }
    EXPECT_EQ(shortcuts.GetItem(0)->m_description, "Goes up to the previous menu");
    // Item 16, counted from 0, is READFROMHERE in the table above.
    EXPECT_EQ(shortcuts.GetItem(16)->m_description,
              "Reads the text from the current position in the text control.");
    EXPECT_EQ(shortcuts.GetDefaultCount(), shortcuts.GetCount());

    CloseAndExit(frame);

    // the configuration is a file of its own beside the data folder
    const wxString configFile = vo::test::TestHome() + "/.config/Vorna Simple Sample.conf";
    EXPECT_TRUE(wxFileExists(configFile));
    // Opened only after the shutdown, so that it reads what the program has written by then.
    wxConfig store = OpenStore();
    EXPECT_EQ(store.ReadLong("WindowSize/Width", 0), 800);
    EXPECT_EQ(store.ReadLong("WindowSize/Height", 0), 500);
    // The fallback of -5 is no valid status, so a missing key fails here instead of passing for a
    // stored value. The zeros given as fallbacks for the other keys do the same.
    EXPECT_EQ(store.ReadLong("WindowSize/Status", -5), 2);
    // A shortcut's keys in the store are built from its display name, not its command: "Go up"
    // plus "-KeyCode". Renaming an item would therefore cut it off from what users have saved.
    EXPECT_EQ(store.ReadLong("Shortcuts/Go up-KeyCode", 0), 'U');
}

TEST_F(SampleAppTest, StoredGoUpShortcutReplacesDefault)
{
    {
        // The inner scope destroys the store, and so writes the file, before LoadSettings reads
        // it.
        wxConfig store = OpenStore();
        store.Write("Shortcuts/Go up-KeyCode", static_cast<long>(WXK_F5));
        store.Write("Shortcuts/Go up-Flags", static_cast<long>(wxACCEL_ALT | wxACCEL_SHIFT));
    }
    // The order matters: the stock table is filled first, then the stored keys are laid over it.
    // No frame is needed for this, so Start() is not called.
    app.DefineShortcuts();
    app.LoadSettings();

    const wxShortcutManager& shortcuts = app.GetShortcutManager();
    const wxShortcutItem* goUp = shortcuts.Find(XRCID("GO UP"));
    ASSERT_NE(goUp, nullptr);
    EXPECT_EQ(shortcuts.GetSpokenShortcut(*goUp), "Alt + Shift + F5");
    // The defaults are a list apart from the live one. Loading changes the live item only, so the
    // stock key is still known after the user has replaced it.
    EXPECT_EQ(shortcuts.GetMenuShortcut(*shortcuts.GetDefaultItem(0)), "Ctrl+U");
    // A command with no entry in the store keeps its stock key.
    EXPECT_EQ(shortcuts.GetMenuShortcut(*shortcuts.Find(XRCID("GO HOME"))), "Ctrl+H");
}

TEST_F(SampleAppTest, GeometryAndStatusRoundTrip)
{
    {
        // Each value differs from the first-run default except the status, so the checks after the
        // start can only pass if the store was read.
        wxConfig store = OpenStore();
        store.Write("WindowSize/X", 30);
        store.Write("WindowSize/Y", 40);
        store.Write("WindowSize/Width", 860);
        store.Write("WindowSize/Height", 560);
        store.Write("WindowSize/Status", 2);
    }
    wxFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(app.m_frameRect, wxRect(30, 40, 860, 560));
    EXPECT_EQ(frame->GetSize(), wxSize(860, 560));

    frame->SetSize(920, 560);
    // The toolkit may report the new size only after handling events, and closing before that
    // could save the old one.
    ASSERT_TRUE(vo::test::PumpUntil([&] { return frame->GetSize() == wxSize(920, 560); }));
    // Read now because the frame no longer exists after CloseAndExit. The window's actual place is
    // used, since it need not be the one asked for.
    const wxPoint position = frame->GetPosition();
    CloseAndExit(frame);
    EXPECT_EQ(app.m_frameRect, wxRect(position, wxSize(920, 560)));

    // what was saved comes back on the next start
    app.m_frameRect = wxRect(1, 2, 3, 4);
    // Neither this nor the rectangle above was ever stored, so the values checked next must come
    // from LoadSettings.
    app.m_frameStatus = 7;
    app.LoadSettings();
    EXPECT_EQ(app.m_frameRect, wxRect(position, wxSize(920, 560)));
    EXPECT_EQ(app.m_frameStatus, 2);

    // A second round with another status: 0 is saved, memory is set to 2, and loading has to bring
    // the 0 back.
    app.m_frameStatus = 0;
    app.SaveSettings();
    app.m_frameStatus = 2;
    app.LoadSettings();
    EXPECT_EQ(app.m_frameStatus, 0);
}

// Without a window manager the toolkit never reports a frame maximized or
// iconized, so the state comes from the frame itself here.
class StateFrame : public wxFrame
{
public:
    StateFrame(bool maximized, bool iconized)
        : wxFrame(nullptr, wxID_ANY, "state", wxPoint(10, 20), wxSize(300, 200)), m_maximized(maximized),
          m_iconized(iconized)
    {
    }
    // Both queries are virtual in the toolkit, so StoreFrameGeometry gets these fixed answers even
    // through a plain frame reference.
    bool IsMaximized() const override { return m_maximized; }
    bool IsIconized() const override { return m_iconized; }

private:
    bool m_maximized;
    bool m_iconized;
};

TEST_F(SampleAppTest, ClosingKeepsNormalGeometryUnlessNormal)
{
    // Maximized wins over iconized: the third case has both and still expects 0. Only the normal
    // state may replace the remembered rectangle; otherwise the size of a maximized or iconized
    // window would be restored as the normal one.
    const struct
    {
        bool maximized;
        bool iconized;
        int status;
        bool geometryStored;
    } cases[] = {
        {true, false, 0, false},
        {false, true, 1, false},
        {true, true, 0, false},
        {false, false, 2, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "status " << c.status);
        // Unlike the 300 by 200 of the test frame, so it shows whether the rectangle was replaced.
        // It and the status of -1, which no case expects, are set anew in each round so that no
        // result carries over from the one before.
        const wxRect earlier(5, 6, 810, 510);
        app.m_frameRect = earlier;
        app.m_frameStatus = -1;
        auto* frame = new StateFrame(c.maximized, c.iconized);
        app.StoreFrameGeometry(*frame);
        EXPECT_EQ(app.m_frameStatus, c.status);
        EXPECT_EQ(app.m_frameRect, c.geometryStored ? frame->GetRect() : earlier);
        frame->Destroy();
    }
    // Destroy() may leave the frames waiting for deletion. They are pumped away here so that none
    // is still listed when a later test looks through the top-level windows.
    EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
}

} // namespace

TEST_F(SampleAppTest, LoadsTheUsersPronunciationFileAtStartUp)
{
    const wxString dataDir = vo::test::TestHome() + "/.Vorna Simple Sample";
    // The file has to be in place before the start, so the test makes the folder itself instead of
    // leaving that to the program.
    ASSERT_TRUE(wxFileName::Mkdir(dataDir, 0700, wxPATH_MKDIR_FULL));
    {
        // Leaving this scope closes the file, which puts its text on disk before the program reads
        // it.
        wxFFile file(dataDir + "/pronunciation.txt", "w");
        ASSERT_TRUE(file.IsOpened());
        file.Write(wxString::FromUTF8("Vorna,Vor nah\nGUI,gooey\n"));
    }

    wxFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    wxTTSTransformer* transformer = app.GetViewManager().GetSpeech().GetTransformer();
    ASSERT_NE(transformer, nullptr);
    EXPECT_EQ(transformer->GetCount(), 2u);
    wxString spoken;
    // Two rules are shown at once: "vorna" matches the entry "Vorna", so case is ignored, and the
    // replacement goes in exactly as the file spells it. Words without an entry stay as they are.
    EXPECT_TRUE(transformer->TransformText("Open the vorna gui", spoken, wxTTS_TRANSFORM_SUBSTITUTE));
    EXPECT_EQ(spoken, "Open the Vor nah gooey");
    CloseAndExit(frame);
}

namespace
{

// Every key of the store with its value, as "group/key=value".
std::vector<std::string> StoreContents()
{
    // A newly opened store reads the file, so the result is what was saved and not what some other
    // object still holds in memory.
    wxConfig store("Vorna Simple Sample", "Quorvane Software");
    std::vector<std::string> entries;
    // A std::function, because the lambda has to call itself for the groups below. For the entry
    // eSpeakVoiceVariant in the group /SpeechContent it adds
    // "/SpeechContent/eSpeakVoiceVariant=Croak".
    std::function<void(const wxString&)> walk = [&](const wxString& path)
    {
        store.SetPath(path);
        wxString name;
        long index = 0;
        for (bool more = store.GetFirstEntry(name, index); more; more = store.GetNextEntry(name, index))
            entries.push_back((path + "/" + name + "=" + store.Read(name, wxString())).utf8_string());
        // The group names are collected before any is entered, since the recursive call changes
        // the store's path and would upset an enumeration still under way.
        wxArrayString groups;
        for (bool more = store.GetFirstGroup(name, index); more; more = store.GetNextGroup(name, index))
            groups.Add(name);
        for (const wxString& group : groups)
            walk(path == "/" ? "/" + group : path + "/" + group);
        store.SetPath(path);
    };
    walk("/");
    // Sorted so that two snapshots can be compared whatever order the store lists its keys in.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The speech state a test changes, put back afterwards for the tests that
// follow in this program.
class SpeechStateGuard
{
public:
    // Copies the policy and the settings of both speech channels, 0 and 1. It must be made before
    // the first change, and the speech object must outlive it.
    explicit SpeechStateGuard(VoSpeech& speech) : m_speech(speech), m_policy(speech.GetPolicy())
    {
        for (int c = 0; c < 2; ++c)
            m_settings[c] = speech.GetSpeechSettings(c, false);
    }
    ~SpeechStateGuard()
    {
        m_speech.GetPolicy().m_enableSpeech = m_policy.m_enableSpeech;
        m_speech.GetPolicy().m_enableMultipleVoices = m_policy.m_enableMultipleVoices;
        m_speech.GetPolicy().m_verbosity = m_policy.m_verbosity;
        for (int c = 0; c < 2; ++c)
        {
            // The whole record goes back, including its pointer to the text-to-speech object,
            // which the test below replaces. Apply then passes the values on to the engine, which
            // would otherwise keep the test's.
            m_speech.GetSpeechSettings(c, false) = m_settings[c];
            m_speech.GetSpeechSettings(c, false).Apply();
            wxTTSHandler* espeak = m_speech.GetTextToSpeech(c, false).FindHandler("eSpeak");
            // Voice, variant and locations are not saved by the constructor. They go back to what
            // a newly built handler has, not to what was set before the guard was made.
            wxTTSEspeakHandler fresh;
            espeak->SetVoice(fresh.GetVoice());
            espeak->SetVoiceVariant(fresh.GetVoiceVariant());
            espeak->SetDataLocation(fresh.GetDataLocation());
            espeak->SetProgramLocation(fresh.GetProgramLocation());
        }
    }

private:
    VoSpeech& m_speech;
    VoSpeechPolicy m_policy;
    wxTTSSpeechSettings m_settings[2];
};

} // namespace

TEST_F(SampleAppTest, SpeechSettingsSurviveARestart)
{
    VoSpeech& speech = app.GetViewManager().GetSpeech();
    SpeechStateGuard guard(speech);
    // Each value differs between the two channels, so settings saved or loaded under the wrong
    // channel are noticed.
    const struct
    {
        int speed, volume, pitch;
        const char *voice, *variant, *program, *data, *testText;
    } chosen[2] = {
        {71, 33, 20, "de", "Female 2", "/opt/a/speak", "/opt/a/voices", "Main test."},
        {12, 90, 64, "en-GB-x-rp", "Croak", "/opt/b/speak", "/opt/b/voices", "Content test."},
    };

    wxFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    speech.GetPolicy().m_verbosity = 5;
    speech.GetPolicy().m_enableMultipleVoices = false;
    for (int c = 0; c < 2; ++c)
    {
        wxTTSSpeechSettings& s = speech.GetSpeechSettings(c, false);
        s.m_speed = chosen[c].speed;
        s.m_volume = chosen[c].volume;
        s.m_pitch = chosen[c].pitch;
        s.m_testText = chosen[c].testText;
        s.m_engine = "eSpeak";
        // Filling in the record alone does not reach the engine; Apply does that. Voice, variant
        // and locations are then set on the handler directly.
        ASSERT_TRUE(s.Apply());
        wxTTSHandler* espeak = speech.GetTextToSpeech(c, false).FindHandler("eSpeak");
        espeak->SetVoice(chosen[c].voice);
        espeak->SetVoiceVariant(chosen[c].variant);
        espeak->SetDataLocation(chosen[c].data);
        espeak->SetProgramLocation(chosen[c].program);
    }
    CloseAndExit(frame);
    const std::vector<std::string> saved = StoreContents();
    // Checking one known entry keeps the comparison at the end from passing with two empty
    // snapshots. It also fixes the form of the key: the channel's group, then the engine name
    // joined to the setting.
    EXPECT_NE(std::find(saved.begin(), saved.end(), "/SpeechContent/eSpeakVoiceVariant=Croak"), saved.end());

    // As in a new process: nothing of it left in memory.
    speech.GetPolicy().m_verbosity = 3;
    speech.GetPolicy().m_enableMultipleVoices = true;
    for (int c = 0; c < 2; ++c)
    {
        speech.GetSpeechSettings(c, false) = wxTTSSpeechSettings();
        // The new record does not know its text-to-speech object, so it is connected again before
        // the next start applies the loaded settings.
        speech.GetSpeechSettings(c, false).m_textToSpeech = &speech.GetTextToSpeech(c, false);
        wxTTSHandler* espeak = speech.GetTextToSpeech(c, false).FindHandler("eSpeak");
        // Like the other values here, this is none of the chosen ones, so a setting that is not
        // loaded shows up below.
        espeak->SetVoice("xx");
        espeak->SetVoiceVariant("None");
        espeak->SetDataLocation("");
        espeak->SetProgramLocation("");
    }

    frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(speech.GetPolicy().GetVerbosity(), 5);
    EXPECT_FALSE(speech.GetPolicy().IsMultipleVoicesEnabled());
    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE(c);
        const wxTTSSpeechSettings& s = speech.GetSpeechSettings(c, false);
        EXPECT_EQ(s.m_speed, chosen[c].speed);
        EXPECT_EQ(s.m_volume, chosen[c].volume);
        EXPECT_EQ(s.m_pitch, chosen[c].pitch);
        EXPECT_EQ(s.m_testText, chosen[c].testText);
        EXPECT_EQ(s.m_engine, "eSpeak");
        wxTTSHandler* espeak = speech.GetTextToSpeech(c, false).FindHandler("eSpeak");
        EXPECT_EQ(espeak->GetVoice(), chosen[c].voice);
        EXPECT_EQ(espeak->GetVoiceVariant(), chosen[c].variant);
        EXPECT_EQ(espeak->GetProgramLocation(), chosen[c].program);
        EXPECT_EQ(espeak->GetDataLocation(), chosen[c].data);
        // In force in the engine, not only in the record.
        const int rates[2] = {560, 117}; // words per minute at 71 and 12 %
        // The speed is compared with fixed figures, which also pins down the conversion from
        // percent. The volume is compared through the handler's own conversion over its range.
        EXPECT_EQ(espeak->GetSpeed(), rates[c]);
        EXPECT_EQ(espeak->GetVolume(), wxTTSHandler::PercentToNative(chosen[c].volume, espeak->GetMinVolume(),
                                                                     espeak->GetMaxVolume()));
    }
    CloseAndExit(frame);
    // Loading and saving again with no change must leave the store as it was: no key added, lost
    // or altered.
    EXPECT_EQ(StoreContents(), saved);
}

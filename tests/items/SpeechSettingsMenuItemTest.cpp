// SPDX-License-Identifier: GPL-3.0-or-later
// The speech settings item in the controller's world, speaking through the
// eSpeak handler into the fake engine: the menu it builds, each change heard
// in the next utterance's arguments, a failing engine, the multiple-voices
// alert and the location items.
#include "items/VoSpeechSettingsMenuItem.h"

#include "dialogs/DialogFixtures.h"
#include "items/VoChoiceMenuItem.h"
#include "items/VoFolderMenuItem.h"
#include "menu/MenuControllerTestSupport.h"
#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenu.h"
#include "menu/VoModalMenu.h"
#include "tts/EngineTestSupport.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/timer.h>

using namespace vo::test;

namespace
{

// Runs the speech settings menu in a real controller and reads the effect of a change from the
// arguments that the next utterance gives to a fake speech program. SetUp points eSpeak on both
// channels at that program and at a small voices folder, adds an engine that refuses to start, and
// puts the item into the home menu. Tests call Open, then Activate, Step or Choose, and then
// Utter, which speaks on one channel and returns the run. Modal menus run a nested loop inside
// ActivateItem, so the steps meant for them are queued or polled for beforehand.
class SpeechSettingsItemTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        VoSpeech& speech = Speech();
        const wxString voices = TestHome() + wxT("/voices");
        // The file name and its name line differ in case. The menu shows en-GB-x-rp, while the
        // engine's -v argument is en-gb-x-rp, so the tests expect both spellings.
        WriteTextFile(voices + wxT("/gmw/en-GB-x-rp"), "name en-gb-x-rp\n");
        WriteTextFile(voices + wxT("/de"), "name de\n");
        for (int c = 0; c < 2; ++c)
        {
            wxTextToSpeech& tts = speech.GetTextToSpeech(c, false);
            wxTTSHandler* espeak = tts.FindHandler(wxT("eSpeak"));
            ASSERT_TRUE(espeak);
            // Both locations are set before Apply below, so that eSpeak takes up its work with the
            // fake program and these voices.
            espeak->SetProgramLocation(FakeEngine::Path());
            espeak->SetDataLocation(voices);
            // The last argument makes the engine refuse to start. The pointer is kept so that a
            // test can change this later through m_initResult.
            tts.AddHandler(m_broken[c] = new ScriptedEngine(wxT("Broken"), {5, 8, 9}, false));
            wxTTSSpeechSettings& settings = speech.GetSpeechSettings(c, false);
            settings.m_engine = wxT("eSpeak");
            ASSERT_TRUE(settings.Apply());
        }
        speech.GetPolicy().m_enableMultipleVoices = true;
        // This call can switch the mode off again when the voices cannot sound together, so the
        // assertion after it makes sure the tests start with the mode on.
        speech.ApplyMultipleVoices();
        ASSERT_TRUE(speech.GetPolicy().m_enableMultipleVoices);

        m_poll.Bind(wxEVT_TIMER, &SpeechSettingsItemTest::OnPoll, this);
        m_item = new VoSpeechSettingsMenuItem(m_controller, &speech);
        m_home->AddItem(m_item);
        Start();
    }

    VoSpeech& Speech() { return m_viewManager.GetSpeech(); }

    // Queues step for the event loop. Called just before a modal menu opens, it runs inside that
    // menu's own loop.
    static void Inside(std::function<void()> step) { wxTheApp->CallAfter(std::move(step)); }

    VoMenuItem* Item(const char* id)
    {
        // Searches the current menu only, so the menu that holds the item must be open first. A
        // missing item fails the test and gives null, which Activate passes over.
        VoMenu* menu = m_controller->GetCurrentMenu();
        VoMenuItem* item = menu ? menu->FindItem(wxString::FromUTF8(id)) : nullptr;
        EXPECT_NE(item, nullptr) << id;
        return item;
    }
    void Activate(const char* id)
    {
        if (VoMenuItem* item = Item(id))
            m_controller->ActivateItem(item);
    }
    // Opens the speech settings, then (when given) a channel's submenu.
    void Open(const char* channelItem = nullptr)
    {
        // Activates the item directly, wherever the controller is, and then checks that its menu
        // has really opened before going into a channel.
        m_controller->ActivateItem(m_item);
        ASSERT_EQ(m_controller->GetCurrentMenu()->GetLabel(), wxT("Speech Settings"));
        if (channelItem)
            Activate(channelItem);
    }
    // Chooses a value of a choice item in the modal choice menu it opens.
    void Choose(const char* itemId, const char* valueId)
    {
        // The step runs later, so it takes its own copy of the text. It is queued first because
        // activating the item does not return until the modal choice menu has closed.
        const std::string value = valueId;
        Inside([this, value] { Activate(value.c_str()); });
        Activate(itemId);
    }
    // Runs step once the menu titled title is current (inside the loop of
    // a modal menu that opens later).
    void WhenMenu(const wxString& title, std::function<void()> step)
    {
        // Inside would be too early for a menu that opens after another modal menu: its step would
        // run in the first loop. Polling every 10 ms by title waits for the right one, and a
        // second call replaces the first.
        m_pollTitle = title;
        m_pollStep = std::move(step);
        m_poll.Start(10);
    }
    void OnPoll(wxTimerEvent&)
    {
        VoMenu* menu = m_controller->GetCurrentMenu();
        if (menu && menu->GetLabel() == m_pollTitle)
        {
            // Stopped before the step runs, because the step can open or close menus and a further
            // tick would run it a second time.
            m_poll.Stop();
            m_pollStep();
        }
    }
    // One range step through the item's submenu, then back.
    void Step(const char* rangeId, const char* entry)
    {
        Activate(rangeId);
        Activate(entry);
        // Returns to the menu that holds the range item, so that the caller can look the item up
        // again and read its new label.
        m_controller->GoUp();
    }
    // The engine run of the next utterance on a channel.
    FakeEngineRun Utter(int channel)
    {
        // Earlier runs and speech still waiting are dropped, so that the run waited for below
        // belongs to this utterance.
        m_engine.Clear();
        Speech().ClearQueue(VoCHANNEL_ALL);
        // The flag sends the text to the content channel; without it the main channel speaks.
        Speech().Say(wxT("Next."), channel == 1 ? VoSPEECH_CONTENT : 0);
        Speech().Flush();
        EXPECT_TRUE(m_engine.WaitForRuns(1));
        // Waits for the channel to fall silent, so that the next utterance does not meet one still
        // being spoken.
        PumpUntil([&] { return !Speech().GetTextToSpeech(channel, false).IsSpeaking(); });
        const auto runs = m_engine.Runs();
        // With no run recorded the wait above has already failed the test, and an empty run keeps
        // back() off an empty list.
        return runs.empty() ? FakeEngineRun() : runs.back();
    }

    FakeEngine m_engine;
    wxTimer m_poll;
    wxString m_pollTitle;
    std::function<void()> m_pollStep;
    VoSpeechSettingsMenuItem* m_item = nullptr;
    // One for each channel, with the channel number as index.
    ScriptedEngine* m_broken[2] = {nullptr, nullptr};
};

std::vector<std::string> Labels(const VoMenu* menu)
{
    std::vector<std::string> labels;
    for (size_t i = 0; i < menu->GetItemCount(); ++i)
        labels.push_back(menu->GetItem(i)->GetLabel().utf8_string());
    return labels;
}

} // namespace

TEST_F(SpeechSettingsItemTest, BuildsTheMenuFromTheSpeechObjectsState)
{
    EXPECT_EQ(m_item->GetLabel(), wxT("Speech Settings"));
    EXPECT_TRUE(m_item->IsDynamic());
    Open();
    // The values come from the state left by SetUp: multiple voices are on, and both channels have
    // their own submenu.
    EXPECT_EQ(Labels(m_controller->GetCurrentMenu()),
              (std::vector<std::string>{"Speech is on", "Multiple voices mode is on", "Verbosity: 3",
                                        "Main voice settings", "Content voice settings",
                                        "Typing echo: as the verbosity", "Go Up"}));
    Activate("CONTENTCHANNELITEM");
    EXPECT_EQ(Labels(m_controller->GetCurrentMenu()),
              (std::vector<std::string>{"Speech engine: eSpeak", "Voice: en-GB-x-rp", "Volume: 50%",
                                        "Speed: 50%", "Punctuation: none", "Capital letters: off",
                                        "Program location: " + FakeEngine::Path().utf8_string(),
                                        "Voice data location: " + (TestHome() + wxT("/voices")).utf8_string(),
                                        "Go Up"}));
    auto* engines = VoCastIfKindOf<VoChoiceMenuItem>(Item("SPEECHENGINE_CONTENT"));
    ASSERT_TRUE(engines);
    // The facade's registry, whatever engines it holds.
    const wxArrayString names = Speech().GetTextToSpeech(1, false).GetEngineNames();
    // The sizes are compared with an assertion because the loop below indexes both lists.
    ASSERT_EQ(engines->GetIds().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(engines->GetIds()[i], names[i]);
}

TEST_F(SpeechSettingsItemTest, AFasterSpeedIsHeardOnTheVeryNextUtteranceOfEitherChannel)
{
    const struct
    {
        int channel;
        const char* item;
        const char* range;
    } channels[] = {{0, "MAINCHANNELITEM", "SPEED_MAIN"}, {1, "CONTENTCHANNELITEM", "SPEED_CONTENT"}};
    for (const auto& c : channels)
    {
        SCOPED_TRACE(c.range);
        // Spoken before the change, so that the difference seen below is known to come from the
        // one step.
        EXPECT_EQ(OptionValue(Utter(c.channel), "-s"), "235"); // 50 %: the middle of 80..1010
        Open(c.item);
        Step(c.range, "INCREMENT");
        EXPECT_EQ(Speech().GetSpeechSettings(c.channel, false).m_speed, 51);
        EXPECT_EQ(Item(c.range)->GetLabel(), wxT("Speed: 51%"));
        // 50 % is 235 and 100 % is 1010, so a step above the middle is 775 / 50 = 15.5. 51 % gives
        // 250.5, passed to the engine as 250.
        EXPECT_EQ(OptionValue(Utter(c.channel), "-s"), "250"); // 15.5 a step above the middle
        // The other channel keeps its speed.
        EXPECT_EQ(OptionValue(Utter(1 - c.channel), "-s"), "235");
        // The engine and the stored setting hold the speed separately, so both go back to 50. The
        // next pass expects this channel to speak at 235 again.
        Speech().GetTextToSpeech(c.channel, false).SetSpeed(50, wxTTS_UNITS_PERCENT);
        Speech().GetSpeechSettings(c.channel, false).m_speed = 50;
        // Leaves the channel's menu, so that the next pass opens the settings afresh from the home
        // menu.
        m_controller->GoHome();
    }

    Open("MAINCHANNELITEM");
    Step("VOLUME_MAIN", "DECREMENT");
    // One step down from 50 % is 49 %, and 200 * 0.49 = 98.
    EXPECT_EQ(OptionValue(Utter(0), "-a"), "98"); // 49 % of 0..200
}

TEST_F(SpeechSettingsItemTest, AVoiceChoiceReachesTheEnginesVoiceArgument)
{
    Open("MAINCHANNELITEM");
    Choose("VOICE_MAIN", "de");
    EXPECT_EQ(Item("VOICE_MAIN")->GetLabel(), wxT("Voice: de"));
    EXPECT_EQ(OptionValue(Utter(0), "-v"), "de");
    // The content channel has a voice setting of its own and still speaks with the voice it had.
    EXPECT_EQ(OptionValue(Utter(1), "-v"), "en-gb-x-rp");
}

TEST_F(SpeechSettingsItemTest, VerbosityShapesTheNextSentence)
{
    Open();
    // Looked up while the settings menu is current; the loop comes back to this menu before it
    // selects the item.
    VoMenuItem* toggle = Item("ENABLESPEECH");
    // The cases build on each other: two steps down from 3 give 1, and four steps up from there
    // give 5.
    const struct
    {
        const char* entry;
        int steps;
        int verbosity;
        const char* selecting; // what selecting the first row says afterwards
    } cases[] = {
        {"DECREMENT", 2, 1, ""},
        {"INCREMENT", 4, 5, "\nSelecting 1, toggle, Speech is on.\n Switch speech on and off.\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.verbosity);
        Activate("VERBOSITY");
        // Activating a step leaves the range's submenu open, so it can be repeated before GoUp.
        for (int i = 0; i < c.steps; ++i)
            Activate(c.entry);
        m_controller->GoUp();
        EXPECT_EQ(Speech().GetPolicy().GetVerbosity(), c.verbosity);
        // Changing the verbosity is itself spoken. The records and the queue are emptied so that
        // only the selection below is counted.
        m_recorder->m_spoken.clear();
        m_engine.Clear();
        Speech().ClearQueue(VoCHANNEL_ALL);
        m_controller->SelectItem(toggle);
        Speech().Flush();
        if (*c.selecting)
        {
            ASSERT_TRUE(m_engine.WaitForRuns(1));
            EXPECT_EQ(SpokenText(m_engine.Runs()[0]), c.selecting);
        }
        else
        {
            // Silence gives nothing to wait for, so the loop runs for 100 ms and the engine must
            // not have been started by then.
            PumpFor(100);
            EXPECT_EQ(m_engine.RunCount(), 0u);
        }
        // Lets the sentence end before the next case changes the verbosity and clears the queue.
        PumpUntil([&] { return !Speech().GetTextToSpeech(0, false).IsSpeaking(); });
    }
}

TEST_F(SpeechSettingsItemTest, AnEngineThatFailsToStartLeavesTheEngineItsLabelAndTheSavedKey)
{
    Open("MAINCHANNELITEM");
    Choose("SPEECHENGINE_MAIN", "Broken");
    wxTextToSpeech& tts = Speech().GetTextToSpeech(0, false);
    // The failed choice must leave no trace: the engine in force, the item's selection and label,
    // the stored setting and the saved key all have to say eSpeak.
    EXPECT_EQ(tts.GetEngine(), wxT("eSpeak"));
    auto* choice = VoCastIfKindOf<VoChoiceMenuItem>(Item("SPEECHENGINE_MAIN"));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->GetSelectionId(), wxT("eSpeak"));
    EXPECT_EQ(choice->GetLabel(), wxT("Speech engine: eSpeak"));
    EXPECT_EQ(Speech().GetSpeechSettings(0, false).m_engine, wxT("eSpeak"));
    EXPECT_EQ(OptionValue(Utter(0), "-v"), "en-gb-x-rp") << "still heard through eSpeak";

    wxFileConfig config;
    // The key is written from the channel's setting, so a wrong name kept there would be used at
    // the next start.
    Speech().SaveSettings(config);
    EXPECT_EQ(config.Read(wxT("SpeechMain/Engine")), wxT("eSpeak"));
}

TEST_F(SpeechSettingsItemTest, AnotherEngineAnnouncesItselfOnItsChannelAndRefillsTheVoices)
{
    Open("CONTENTCHANNELITEM");
    RecordingHandler* contentRecorder =
        static_cast<RecordingHandler*>(Speech().GetTextToSpeech(1, false).FindHandler(wxT("Recorder")));
    ASSERT_TRUE(contentRecorder);
    // Emptied so that what is found at the end was said after the engine was chosen.
    contentRecorder->m_spoken.clear();
    Choose("SPEECHENGINE_CONTENT", "Recorder");
    EXPECT_EQ(Speech().GetTextToSpeech(1, false).GetEngine(), wxT("Recorder"));
    EXPECT_EQ(Speech().GetSpeechSettings(1, false).m_engine, wxT("Recorder"));
    EXPECT_EQ(Speech().GetTextToSpeech(0, false).GetEngine(), wxT("eSpeak"));
    Speech().Flush();
    // The announcement is looked for in the new engine's own record, which shows that the new
    // engine spoke it and not the one it replaced.
    ASSERT_FALSE(contentRecorder->m_spoken.empty());
    EXPECT_NE(contentRecorder->m_spoken.back().find("Selected speech engine Recorder"), std::string::npos)
        << contentRecorder->m_spoken.back();

    auto* voices = VoCastIfKindOf<VoChoiceMenuItem>(Item("VOICE_CONTENT"));
    ASSERT_TRUE(voices);
    // The recorder's voices have taken the place of the two eSpeak files, and the label shows a
    // voice from the new list.
    EXPECT_EQ(voices->GetIds().size(), 2u);
    EXPECT_EQ(voices->GetLabel(), wxT("Voice: alpha"));
    // The recorder runs no program and has no voices folder of its own, yet
    // answers every capability: the items stay enabled and show its values.
    m_controller->UpdateMenuItems(m_controller->GetCurrentMenu());
    EXPECT_EQ(Item("COMMAND_LOCATION_CONTENT")->GetLabel(), wxT("Program location: none"));
}

TEST_F(SpeechSettingsItemTest, ATypingEchoChoiceIsKeptInThePolicy)
{
    Open();
    Choose("TYPING_ECHO", "WORDS");
    // Kept in the policy, not in a channel's settings as the engine and the voice are.
    EXPECT_EQ(Speech().GetPolicy().m_typingEcho, VoTYPING_ECHO_WORDS);
    EXPECT_EQ(Item("TYPING_ECHO")->GetLabel(), wxT("Typing echo: words"));
}

// The module choice is there while the engine is a speech service, right
// after the voice, whose list follows the module chosen.
// The level chosen is the channel's setting and reaches its engine at once.
TEST_F(SpeechSettingsItemTest, APunctuationLevelIsKeptAndGivenToTheEngine)
{
    Open("CONTENTCHANNELITEM");
    Choose("PUNCTUATION_CONTENT", "MOST");
    // The levels count from none at 0 through some at 1, so "most" is 2.
    EXPECT_EQ(Speech().GetSpeechSettings(1, false).m_punctuation, 2);
    // Read back from the handler itself: a value that was stored but not passed on would still be
    // missing here.
    EXPECT_EQ(Speech().GetTextToSpeech(1, false).GetCurrentHandler()->GetPropertyLong(wxT("Punctuation")), 2);
    EXPECT_EQ(Item("PUNCTUATION_CONTENT")->GetLabel(), wxT("Punctuation: most"));
    EXPECT_EQ(Speech().GetSpeechSettings(0, false).m_punctuation, 0) << "the other channel keeps its own";

    Choose("CAPITALS_CONTENT", "WORD");
    // Capitals count in the same way from off at 0, so "WORD" is 2.
    EXPECT_EQ(Speech().GetSpeechSettings(1, false).m_capitals, 2);
    EXPECT_EQ(Speech().GetTextToSpeech(1, false).GetCurrentHandler()->GetPropertyLong(wxT("Capitals")), 2);
    EXPECT_EQ(Item("CAPITALS_CONTENT")->GetLabel(), wxT("Capital letters: the word capital"));
}

// An engine that cannot apply a punctuation level or mark capitals: both rows
// are disabled and say so in place of a value it would not heed, whether the
// engine is chosen in the open menu or was in force when it opened.
TEST_F(SpeechSettingsItemTest, RowsTheEngineCannotApplySayItIsNotAvailableForIt)
{
    const struct
    {
        const char* engine;
        bool available;
        const char* punctuation;
        const char* capitals;
    } cases[] = {
        {"Cepstral", false, "Punctuation: not available for Cepstral",
         "Capital letters: not available for Cepstral"},
        {"eSpeak", true, "Punctuation: some", "Capital letters: the word capital"},
    };
    // Stored before any engine is chosen. Cepstral cannot apply these values, yet they must
    // survive it: the eSpeak case afterwards expects "some" and "the word capital" from them.
    Speech().GetSpeechSettings(0, false).m_punctuation = 1;
    Speech().GetSpeechSettings(0, false).m_capitals = 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.engine);
        Open("MAINCHANNELITEM");
        Choose("SPEECHENGINE_MAIN", c.engine);
        ASSERT_EQ(Speech().GetTextToSpeech(0, false).GetEngine(), c.engine);
        // The first pass looks at the menu in which the engine was chosen, the second at one built
        // anew with that engine already in force.
        for (int reopened = 0; reopened < 2; ++reopened)
        {
            EXPECT_EQ(Item("PUNCTUATION_MAIN")->IsEnabled(), c.available);
            EXPECT_EQ(Item("CAPITALS_MAIN")->IsEnabled(), c.available);
            EXPECT_EQ(Item("PUNCTUATION_MAIN")->GetLabel(), c.punctuation);
            EXPECT_EQ(Item("CAPITALS_MAIN")->GetLabel(), c.capitals);
            m_controller->GoHome();
            Open("MAINCHANNELITEM");
        }
        m_controller->GoHome();
    }
}

TEST_F(SpeechSettingsItemTest, AServicesOutputModuleIsChosenAfterItsVoice)
{
    auto* service = new ServiceEngine;
    // Added before the menu is opened, so that the engine choice offers it. Only the main channel
    // gets it.
    Speech().GetTextToSpeech(0, false).AddHandler(service);
    Open("MAINCHANNELITEM");
    // With eSpeak in force there is no module row; choosing the service puts one into the menu
    // that is already open.
    EXPECT_FALSE(m_controller->GetCurrentMenu()->FindItem(wxT("OUTPUTMODULE_MAIN")));

    Choose("SPEECHENGINE_MAIN", "Service");
    ASSERT_EQ(Speech().GetTextToSpeech(0, false).GetEngine(), wxT("Service"));
    EXPECT_FALSE(Item("PUNCTUATION_MAIN")->IsEnabled()) << "the service has no punctuation level here";
    EXPECT_FALSE(Item("CAPITALS_MAIN")->IsEnabled());
    // The positions matter here: the module row has to stand directly after the voice row.
    const std::vector<std::string> labels = Labels(m_controller->GetCurrentMenu());
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[1], "Voice: alpha");
    EXPECT_EQ(labels[2], "Output module: User default");

    // Gives the service a voice that differs from the empty one expected below, so that the reset
    // is visible.
    service->SetVoice(wxT("beta"));
    Choose("OUTPUTMODULE_MAIN", "second-synth");
    EXPECT_EQ(service->GetPropertyString(wxT("Output module")), wxT("second-synth"));
    EXPECT_EQ(Item("OUTPUTMODULE_MAIN")->GetLabel(), wxT("Output module: second-synth"));
    // The old module's voice is not carried over to the new one.
    EXPECT_EQ(service->GetVoice(), wxT(""));
    auto* voices = VoCastIfKindOf<VoChoiceMenuItem>(Item("VOICE_MAIN"));
    ASSERT_TRUE(voices);
    // The choice must hold the voices that the service reports for the new module, not those
    // listed before.
    EXPECT_EQ(voices->GetIds(), service->GetAvailableVoices());

    // Back to the user's own default, whose identifier is empty.
    Choose("OUTPUTMODULE_MAIN", "VALUE0");
    EXPECT_EQ(service->GetPropertyString(wxT("Output module")), wxT(""));
    EXPECT_EQ(Item("OUTPUTMODULE_MAIN")->GetLabel(), wxT("Output module: User default"));

    // Leaving the service takes the module row out of the open menu and enables the rows that the
    // service could not apply.
    Choose("SPEECHENGINE_MAIN", "eSpeak");
    EXPECT_FALSE(m_controller->GetCurrentMenu()->FindItem(wxT("OUTPUTMODULE_MAIN")));
    EXPECT_TRUE(Item("PUNCTUATION_MAIN")->IsEnabled());
    EXPECT_TRUE(Item("CAPITALS_MAIN")->IsEnabled());
    // Eight settings and "Go Up", the same count as in the menu built by the first test.
    EXPECT_EQ(Labels(m_controller->GetCurrentMenu()).size(), 9u);
}

TEST_F(SpeechSettingsItemTest, LocationItemsAreDisabledForEnginesWithoutLocations)
{
    for (int c = 0; c < 2; ++c)
        m_broken[c]->m_initResult = true;
    m_broken[0]->m_capabilities = {5, 8, 9};
    Open("MAINCHANNELITEM");
    Choose("SPEECHENGINE_MAIN", "Broken");
    // Without this check a refused choice would leave eSpeak in force, and the rows below would be
    // judged for the wrong engine.
    ASSERT_EQ(Speech().GetTextToSpeech(0, false).GetEngine(), wxT("Broken"));
    // Brings the enabled state and the paths of the open menu's rows up to date with the new
    // engine.
    m_controller->UpdateMenuItems(m_controller->GetCurrentMenu());
    for (const char* id : {"COMMAND_LOCATION_MAIN", "DATA_LOCATION_MAIN"})
    {
        auto* item = VoCastIfKindOf<VoFolderMenuItem>(Item(id));
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->IsEnabled()) << id;
        EXPECT_EQ(item->GetPath(), wxT("")) << id;
    }
    // The eSpeak program is untouched by showing the empty path.
    EXPECT_EQ(Speech().GetTextToSpeech(0, false).FindHandler(wxT("eSpeak"))->GetProgramLocation(),
              FakeEngine::Path());
}

TEST_F(SpeechSettingsItemTest, VoicesThatCannotSpeakAtOnceSwitchMultipleVoicesOffWithAnAlert)
{
    // Both channels on one engine that cannot mix their voices.
    for (int c = 0; c < 2; ++c)
    {
        auto* recorder =
            static_cast<RecordingHandler*>(Speech().GetTextToSpeech(c, false).FindHandler(wxT("Recorder")));
        // Makes the recorder report that its voices cannot sound at the same time as others.
        recorder->m_concurrent = false;
        Speech().GetTextToSpeech(c, false).SetEngine(wxT("Recorder"));
    }
    // Setting the engines directly does not check the mode, so it is still on until a choice in
    // the menu has it checked.
    ASSERT_TRUE(Speech().GetPolicy().m_enableMultipleVoices);
    Open("MAINCHANNELITEM");

    const wxString title = wxT("Could not enable multiple voices");
    std::vector<std::string> alertLabels;
    // Set up before Choose, because the alert opens while Choose is still running. The title keeps
    // the step from firing in the voice menu that comes first.
    WhenMenu(title,
             [&]
             {
                 // Copied while the alert is current, since it is closed by the next line.
                 alertLabels = Labels(m_controller->GetCurrentMenu());
                 Activate("MAINITEM");
             });
    Choose("VOICE_MAIN", "beta");
    EXPECT_EQ(alertLabels, (std::vector<std::string>{"Sorry, the current voices are incompatible"}));
    EXPECT_FALSE(Speech().GetPolicy().m_enableMultipleVoices);
    // Closing the alert leads back to the menu in which the voice was chosen.
    EXPECT_EQ(m_controller->GetCurrentMenu()->GetLabel(), wxT("Main voice settings"));

    // Switching the mode on again with the same voices gives the same alert.
    m_controller->GoUp();
    // Set by the step itself, so it shows that a second alert really appeared and was answered.
    bool alerted = false;
    WhenMenu(title,
             [&]
             {
                 alerted = true;
                 Activate("MAINITEM");
             });
    // This row opens no choice menu, so the alert is the only modal menu here, and the call
    // returns after it has closed.
    Activate("ENABLE_MULTIPLEVOICES");
    EXPECT_TRUE(alerted);
    EXPECT_FALSE(Speech().GetPolicy().m_enableMultipleVoices);
    // The refused switch has changed the policy; this brings the row's label in line with it.
    m_controller->UpdateMenuItems(m_controller->GetCurrentMenu());
    EXPECT_EQ(Item("ENABLE_MULTIPLEVOICES")->GetLabel(), wxT("Multiple voices mode is off"));
}

TEST_F(SpeechSettingsItemTest, ANewVoicesFolderRefillsTheVoiceChoice)
{
    const wxString other = TestHome() + wxT("/other-voices");
    WriteTextFile(other + wxT("/fr"), "name fr\n");
    // One voice lies in a subfolder, which shows that the folder is searched in depth. The choice
    // lists it as plain "it".
    WriteTextFile(other + wxT("/roa/it"), "name it\n");
    Open("MAINCHANNELITEM");
    auto* data = VoCastIfKindOf<VoFolderMenuItem>(Item("DATA_LOCATION_MAIN"));
    ASSERT_TRUE(data);
    // What the folder item does with the folder chosen in its modal menu.
    data->SetPath(other);
    // Setting the path on the item is enough to hand the folder to the channel's engine; no
    // further call is needed.
    EXPECT_EQ(Speech().GetTextToSpeech(0, false).GetDataLocation(), other);
    auto* voices = VoCastIfKindOf<VoChoiceMenuItem>(Item("VOICE_MAIN"));
    ASSERT_TRUE(voices);
    ASSERT_EQ(voices->GetIds().size(), 2u);
    EXPECT_EQ(voices->GetIds()[0], wxT("fr"));
    EXPECT_EQ(voices->GetIds()[1], wxT("it"));
    m_controller->UpdateMenuItems(m_controller->GetCurrentMenu());
    // The voice chosen so far does not exist in the new folder, so the row shows none until
    // another is picked.
    EXPECT_EQ(voices->GetLabel(), wxT("Voice: none"));
    Choose("VOICE_MAIN", "it");
    EXPECT_EQ(OptionValue(Utter(0), "-v"), "it");
    // The content channel keeps its own folder.
    EXPECT_EQ(Speech().GetTextToSpeech(1, false).GetDataLocation(), TestHome() + wxT("/voices"));
}

// Cepstral chosen where swift cannot be run: told once, the eSpeak program
// speaks for it (the default engine cannot play here), and it stays the
// channel's engine, so that its program and voices folder can be set from
// the same menu; then it speaks with the voice picked there.
TEST_F(SpeechSettingsItemTest, CepstralIsChosenAndSetUpFromTheMenuEvenBeforeSwiftIsFound)
{
    const wxString empty = TestHome() + wxT("/empty");
    ASSERT_TRUE(wxFileName::Mkdir(empty, 0700, wxPATH_MKDIR_FULL));
    // PATH holds nothing but an empty folder, so swift cannot be found by its bare name.
    engine::ScopedEnv path(wxT("PATH"), empty);
    const wxString voices = TestHome() + wxT("/swift-voices");
    // A Cepstral voice is a folder here, not a file. They are made out of order, and the menu is
    // expected to list them sorted.
    for (const wxChar* voice : {wxT("Lawrence"), wxT("Callie")})
        ASSERT_TRUE(wxFileName::Mkdir(voices + wxT("/") + voice, 0700, wxPATH_MKDIR_FULL));

    // Has to exist before the engine is chosen, since the warning counted below is given from then
    // on.
    LogRecorder log;
    Open("MAINCHANNELITEM");
    // Forgets earlier runs, so that the wait below ends with the announcement and not with an
    // older utterance.
    m_engine.Clear();
    Choose("SPEECHENGINE_MAIN", "Cepstral");
    wxTextToSpeech& tts = Speech().GetTextToSpeech(0, false);
    EXPECT_EQ(tts.GetEngine(), wxT("Cepstral"));
    EXPECT_EQ(Speech().GetSpeechSettings(0, false).m_engine, wxT("Cepstral"));
    Speech().Flush();
    ASSERT_TRUE(m_engine.WaitForRuns(1));
    const FakeEngineRun announced = m_engine.Runs().back();
    // The first argument is the program that ran: eSpeak's, although the channel's engine is
    // already Cepstral.
    EXPECT_EQ(announced.args[0], FakeEngine::Path().utf8_string());
    EXPECT_NE(announced.args.back().find("Selected speech engine Cepstral"), std::string::npos)
        << announced.args.back();
    // A second utterance through the substitute. It must not bring a second warning, which the
    // count of 1 below confirms.
    EXPECT_EQ(Utter(0).args[0], FakeEngine::Path().utf8_string());
    // Delivers log messages that are still held back, so that the count is complete.
    wxLog::FlushActive();
    size_t warnings = 0;
    for (size_t i = 0; i < log.m_messages.size(); ++i)
        if (log.m_levels[i] == wxLOG_Warning)
        {
            ++warnings;
            // Only the start is compared; the reason in the brackets is left open.
            EXPECT_TRUE(
                log.m_messages[i].StartsWith(wxT("Speaking through eSpeak: Cepstral cannot be used (")))
                << log.m_messages[i];
        }
    EXPECT_EQ(warnings, 1u);

    auto* program = VoCastIfKindOf<VoFolderMenuItem>(Item("COMMAND_LOCATION_MAIN"));
    auto* data = VoCastIfKindOf<VoFolderMenuItem>(Item("DATA_LOCATION_MAIN"));
    ASSERT_TRUE(program && data);
    m_controller->UpdateMenuItems(m_controller->GetCurrentMenu());
    // Until a path is set the program is the bare name, which is looked for in PATH.
    EXPECT_EQ(program->GetLabel(), wxT("Program location: swift"));
    // The two paths make the engine usable: first the program, then the voices folder, from which
    // the voice choice is filled again.
    program->SetPath(FakeEngine::SwiftPath());
    data->SetPath(voices);
    auto* voiceItem = VoCastIfKindOf<VoChoiceMenuItem>(Item("VOICE_MAIN"));
    ASSERT_TRUE(voiceItem);
    ASSERT_EQ(voiceItem->GetIds().size(), 2u);
    EXPECT_EQ(voiceItem->GetIds()[0], wxT("Callie"));
    EXPECT_EQ(voiceItem->GetIds()[1], wxT("Lawrence"));
    Choose("VOICE_MAIN", "Lawrence");
    const FakeEngineRun run = Utter(0);
    // Now swift itself runs, with the chosen voice behind -n and the text as the last argument.
    // The substitute is no longer used.
    EXPECT_EQ(run.args[0], FakeEngine::SwiftPath().utf8_string());
    EXPECT_EQ(OptionValue(run, "-n"), "Lawrence");
    EXPECT_EQ(run.args.back(), "\nNext.");

    wxFileConfig config;
    Speech().SaveSettings(config);
    EXPECT_EQ(config.Read(wxT("SpeechMain/Engine")), wxT("Cepstral"));
    // The locations and the voice are saved under keys that carry the engine's name, next to the
    // shared key that names the engine.
    EXPECT_EQ(config.Read(wxT("SpeechMain/CepstralProgramLocation")), FakeEngine::SwiftPath());
    EXPECT_EQ(config.Read(wxT("SpeechMain/CepstralDataLocation")), voices);
    EXPECT_EQ(config.Read(wxT("SpeechMain/CepstralVoice")), wxT("Lawrence"));
}

// While a screen reader runs, the menu offers to keep the program's own
// engine instead of taking turns through Speech Dispatcher; otherwise it
// has no such row.
TEST_F(SpeechSettingsItemTest, BesideAScreenReaderTheOwnEngineCanBeKept)
{
    Open();
    EXPECT_EQ(m_controller->GetCurrentMenu()->FindItem(wxT("KEEP_OWNENGINE")), nullptr);
    m_controller->GoUp();

    // Set before the menu is opened, because the row is put in while the menu is being built.
    Speech().SetScreenReaderRunning(true);
    Open();
    VoMenuItem* keep = Item("KEEP_OWNENGINE");
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->GetLabel(), wxT("Beside the screen reader: speaking through Speech Dispatcher"));
    // The row is a switch: this activation keeps the own engine, and the one further down gives it
    // up again.
    Activate("KEEP_OWNENGINE");
    EXPECT_TRUE(Speech().IsOwnEngineKeptBesideScreenReader());
    m_controller->UpdateMenuItems(m_controller->GetCurrentMenu());
    EXPECT_EQ(Item("KEEP_OWNENGINE")->GetLabel(),
              wxT("Beside the screen reader: speaking through the own engine"));
    wxFileConfig config;
    Speech().SaveSettings(config);
    // The default is false, so a key that was not written would fail here.
    EXPECT_TRUE(config.ReadBool(wxT("SpeechPolicy/KeepEngineBesideScreenReader"), false));
    Activate("KEEP_OWNENGINE");
    EXPECT_FALSE(Speech().IsOwnEngineKeptBesideScreenReader());
    // Puts the speech object back into the state it had at the start of the test.
    Speech().SetScreenReaderRunning(false);
}

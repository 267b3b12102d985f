// SPDX-License-Identifier: GPL-3.0-or-later
// The speech settings panel on a real dialog: filling from the engine, the
// transfers, engine changes (a failing one included), enabling by
// capability, both Browse buttons, Test, Reset, the pronunciation editor and
// the web-site link.
#include "dialogs/wxTTSSpeechSettingsPanel.h"

#include "DialogFixtures.h"
#include "FileDialogExpectation.h"
#include "dialogs/wxTTSCustomPronunciationDialog.h"
#include "dialogs/wxTTSSpeechSettingsDialog.h"
#include "tts/wxTTSCepstralHandler.h"
#include "tts/wxTTSExternalCommandHandler.h"
#include "voicing/VoAdapter.h"
#include "voicing/VoVoiceAdaptationHandler.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/hyperlink.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/dir.h>

#include <algorithm>
#include <memory>

#include <dlfcn.h>
#include <sys/stat.h>

using namespace vo::test;

namespace
{

// Records how the editor was opened and closes it.
class ExpectEditorOpened : public wxExpectModalBase<wxTTSCustomPronunciationDialog, ExpectEditorOpened>
{
public:
    // The check runs inside the dialog hook while the click is still being processed, so locals
    // that the caller's lambda captures by reference are alive when it reads or sets them.
    explicit ExpectEditorOpened(std::function<void(wxTTSCustomPronunciationDialog*)> check)
        : m_check(std::move(check))
    {
    }

protected:
    // The hook calls this in place of the modal loop, and the returned ID becomes the result of
    // ShowModal. The editor is therefore built and inspected but never waits for a user.
    int OnInvoked(wxTTSCustomPronunciationDialog* dialog) const override
    {
        m_check(dialog);
        return wxID_OK;
    }

private:
    std::function<void(wxTTSCustomPronunciationDialog*)> m_check;
};

// An eSpeak-style voices folder: files at the top and one level down.
wxString MakeVoicesFolder(const wxString& root)
{
    // These three files are the three voices the tests count; the gmw folder is not listed as one.
    // The file name en-GB-x-rp differs in case from the name inside it, which the tests on
    // selecting the default voice depend on.
    WriteTextFile(root + wxT("/gmw/en-GB-x-rp"), "name en-gb-x-rp\n");
    WriteTextFile(root + wxT("/gmw/en-US"), "name en-us\n");
    WriteTextFile(root + wxT("/de"), "name de\n");
    return root;
}

// Gives each test a facade with three engines and eSpeak in force. Open puts a panel on a dialog
// over that facade, ChooseEngine acts as the user picking another engine, and the tests then
// compare three places that must agree: the controls, the panel's settings record and the engine
// handlers reached through the raw pointers kept here.
class SpeechSettingsPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // eSpeak is added first so that it stands at index 0 of the engine choice and is the one
        // taken when a record names an unknown engine.
        m_espeak = AddFakeEspeak(m_tts);
        m_espeak->SetDataLocation(MakeVoicesFolder(TestHome() + wxT("/voices")));
        // Choosing this engine must fail: the test that picks it expects eSpeak to stay in force.
        // Its name and the final false are what set it apart from the Limited engine below.
        m_failing = new ScriptedEngine(wxT("Broken"), {5, 8, 9}, false);
        m_tts.AddHandler(m_failing);
        // Like SAPI: voices, speed and volume, but no program, folder,
        // variants or pitch.
        m_limited = new ScriptedEngine(wxT("Limited"), {5, 8, 9});
        m_tts.AddHandler(m_limited);
        m_tts.SetTransformer(&m_transformer);
        // A fatal failure in SetUp keeps the test body from running, so no test starts with
        // another engine in force.
        ASSERT_TRUE(m_tts.SetEngine(wxT("eSpeak")));
    }
    // m_transformer is declared after m_tts and so is destroyed before it. Clearing the pointer
    // here keeps the facade from holding a dead transformer while it is itself destroyed.
    void TearDown() override { m_tts.SetTransformer(nullptr); }

    // The panel on a dialog, filled as its owner fills it.
    wxTTSSpeechSettingsPanel* Open(const wxString& engine = wxT("eSpeak"))
    {
        // The order matters: the record carries the facade, UpdateEngineChoice needs that facade
        // to list the engines, and TransferDataToWindow then fills the controls from the engine
        // settled on. A panel given no record ends with an empty choice and failing transfers.
        m_dialog = new wxTTSSpeechSettingsDialog(nullptr, wxID_ANY, wxT("Speech"));
        wxTTSSpeechSettingsPanel* panel = new wxTTSSpeechSettingsPanel(m_dialog);
        m_dialog->SetPanel(panel);
        wxTTSSpeechSettings settings;
        settings.m_engine = engine;
        // Differs from the 50 that Reset sets, so a test can tell the record's speed from the
        // default.
        settings.m_speed = 30;
        settings.m_textToSpeech = &m_tts;
        panel->SetSettings(settings);
        panel->UpdateEngineChoice();
        panel->TransferDataToWindow();
        m_dialog->Show();
        return panel;
    }

    void ChooseEngine(wxTTSSpeechSettingsPanel* panel, const wxString& name)
    {
        // SetStringSelection changes the control without sending an event, so the event a user's
        // pick would cause is built by hand. ProcessEvent runs the handlers before it returns, and
        // callers can check the results at once.
        panel->GetEngineChoice()->SetStringSelection(name);
        wxCommandEvent event(wxEVT_CHOICE, wxTTS_ID_SPEECH_ENGINE);
        event.SetString(name);
        event.SetEventObject(panel->GetEngineChoice());
        panel->GetEngineChoice()->GetEventHandler()->ProcessEvent(event);
    }

    wxTextToSpeech m_tts;
    wxTTSTransformer m_transformer;
    wxTTSEspeakHandler* m_espeak = nullptr;
    ScriptedEngine* m_failing = nullptr;
    ScriptedEngine* m_limited = nullptr;
    wxTTSSpeechSettingsDialog* m_dialog = nullptr;
};

} // namespace

TEST_F(SpeechSettingsPanelTest, ShowsTheEngineAndItsVoicesAsTheEngineListsThem)
{
    wxTTSSpeechSettingsPanel* panel = Open();
    EXPECT_EQ(panel->GetName(), wxT("panel"));
    wxChoice* engines = panel->GetEngineChoice();
    ASSERT_EQ(engines->GetCount(), 3u);
    EXPECT_EQ(engines->GetString(0), wxT("eSpeak"));
    EXPECT_EQ(engines->GetStringSelection(), wxT("eSpeak"));

    wxComboBox* voices = panel->GetVoiceBox();
    ASSERT_EQ(voices->GetCount(), 3u);
    // "de" was written last but is listed first, so the list does not follow the order in which
    // the files were made.
    EXPECT_EQ(voices->GetString(0), wxT("de"));
    // The engine's default is spelt "en-gb-x-rp", its voice file
    // "en-GB-x-rp": the list's spelling is shown and selected.
    EXPECT_EQ(m_espeak->GetVoice(), wxT("en-gb-x-rp"));
    EXPECT_EQ(voices->GetStringSelection(), wxT("en-GB-x-rp"));
    EXPECT_EQ(panel->GetVariantBox()->GetCount(), 13u);
    EXPECT_EQ(panel->GetVariantBox()->GetStringSelection(), wxT("None"));
    EXPECT_EQ(panel->GetProgramText()->GetValue(), FakeEngine::Path());
    EXPECT_EQ(panel->GetDataText()->GetValue(), TestHome() + wxT("/voices"));
    // The speed comes from the record passed in Open, while the voice, program and folder above
    // come from the engine.
    EXPECT_EQ(panel->GetSpeedCtrl()->GetValue(), 30);
    EXPECT_EQ(panel->GetPitchCtrl()->GetMin(), -1);
    EXPECT_EQ(panel->GetTestText()->GetValue(), wxT("Testing text to speech settings."));
    EXPECT_EQ(panel->GetVoiceBox()->GetToolTipText(), wxT("The voice to use."));

    // A voice the list does not hold is shown as it is.
    m_espeak->SetVoice(wxT("xx-private"));
    // Setting the voice on the handler does not go through the panel, so the transfer is repeated
    // to bring the new value into the box.
    panel->TransferDataToWindow();
    EXPECT_EQ(voices->GetValue(), wxT("xx-private"));
    // A combo box can hold text that matches no entry. The text is then kept as its value while
    // the selection is wxNOT_FOUND, so code reading the voice must not rely on the selection
    // alone.
    EXPECT_EQ(voices->GetSelection(), wxNOT_FOUND);
}

TEST_F(SpeechSettingsPanelTest, TransferFromWindowSetsTheEnginesPropertiesAndTestSpeaksWithThem)
{
    FakeEngine engine;
    wxTTSSpeechSettingsPanel* panel = Open();
    panel->GetVoiceBox()->SetStringSelection(wxT("de"));
    panel->GetVariantBox()->SetStringSelection(wxT("Female 2"));
    panel->GetSpeedCtrl()->SetValue(100);
    // Volume 25 reaches the program as "-a 50", twice the panel's figure, because eSpeak's
    // amplitude scale runs to 200 and the panel's to 100.
    panel->GetVolumeCtrl()->SetValue(25);
    // Zero is a real pitch, not a missing one: the run below must still carry "-p 0".
    panel->GetPitchCtrl()->SetValue(0);
    panel->GetPunctuationChoice()->SetSelection(3);
    panel->GetCapitalsChoice()->SetSelection(2);
    panel->GetTestText()->SetValue(wxT("Hear this."));
    // No transfer is called by the test. The Test button has to move the controls into the engine
    // and the record itself before it speaks, which the checks below rely on.
    Click(m_dialog, wxTTS_ID_TEST_SPEECH);

    EXPECT_EQ(m_espeak->GetVoice(), wxT("de"));
    EXPECT_EQ(m_espeak->GetVoiceVariant(), wxT("Female 2"));
    EXPECT_EQ(panel->GetSettings().m_speed, 100);
    EXPECT_EQ(panel->GetSettings().m_testText, wxT("Hear this."));
    // The engine program runs as a separate process, so its log is waited for. The assertion also
    // guards the index 0 on the next line.
    ASSERT_TRUE(engine.WaitForRuns(1));
    const FakeEngineRun run = engine.Runs()[0];
    // Voice and variant travel as one argument: "de" with "Female 2" becomes "de+f2".
    EXPECT_EQ(OptionValue(run, "-v"), "de+f2");
    EXPECT_EQ(OptionValue(run, "-s"), "1010"); // the top of espeak-ng's speed-up
    EXPECT_EQ(OptionValue(run, "-a"), "50");
    EXPECT_EQ(OptionValue(run, "-p"), "0");
    EXPECT_EQ(panel->GetSettings().m_punctuation, 3);
    EXPECT_EQ(OptionValue(run, "-k"), "2");
    // The search is for the bare option, which asks eSpeak to name every mark. A form with a list,
    // "--punct=...", would not match.
    EXPECT_NE(std::find(run.args.begin(), run.args.end(), "--punct"), run.args.end()) << "all marks named";
    EXPECT_EQ(SpokenText(run), "Hear this.");
    // Lets the utterance finish before the local engine log and the fixture's facade go away. The
    // result is ignored because this is only tidying up.
    PumpUntil([&] { return !m_tts.IsSpeaking(); });
}

TEST_F(SpeechSettingsPanelTest, ChangingTheEngineKeepsTheOldEnginesEditsAndShowsTheNewOne)
{
    wxTTSSpeechSettingsPanel* panel = Open();
    panel->GetVoiceBox()->SetStringSelection(wxT("de"));
    ChooseEngine(panel, wxT("Limited"));
    // The edit to "de" was never transferred by the test, so the change of engine has to store the
    // controls in the old engine before it switches. In the other order "de" would go to Limited
    // or be lost.
    EXPECT_EQ(m_espeak->GetVoice(), wxT("de"));
    EXPECT_EQ(m_tts.GetEngine(), wxT("Limited"));
    EXPECT_EQ(panel->GetSettings().m_engine, wxT("Limited"));
    EXPECT_EQ(panel->GetVoiceBox()->GetStringSelection(), wxT("alpha"));
    // The variants must be emptied, not left over from eSpeak, since this engine has none to put
    // in their place.
    EXPECT_EQ(panel->GetVariantBox()->GetCount(), 0u);

    // Enabled by the engine's capabilities.
    const struct
    {
        int id;
        bool enabled;
    } expected[] = {
        {wxTTS_ID_PROGRAM_LOCATION, false},
        {wxTTS_ID_BROWSE_PROGRAM, false},
        {wxTTS_ID_DATA_LOCATION, false},
        {wxTTS_ID_BROWSE_DATA, false},
        {wxTTS_ID_VOICE, true},
        {wxTTS_ID_VOICE_VARIANT, false},
        {wxTTS_ID_SPEED, true},
        {wxTTS_ID_VOLUME, true},
        {wxTTS_ID_PITCH, false},
    };
    for (const auto& e : expected)
        EXPECT_EQ(IsEnabledNow(panel, e.id), e.enabled) << e.id;

    ChooseEngine(panel, wxT("eSpeak"));
    // In between the box showed "alpha", so "de" can only come back from the eSpeak handler, where
    // the first change stored it.
    EXPECT_EQ(panel->GetVoiceBox()->GetStringSelection(), wxT("de"));
    // The enabled column is ignored on this pass: eSpeak supports each of the listed controls, so
    // the ones greyed out for Limited must be enabled again.
    for (const auto& e : expected)
        EXPECT_TRUE(IsEnabledNow(panel, e.id)) << e.id;
}

TEST_F(SpeechSettingsPanelTest, AServicesOutputModuleIsShownAndChosenOnlyForIt)
{
    auto* service = new ServiceEngine;
    // Added before Open, because the engine choice is filled there and an engine registered later
    // would not be in it.
    m_tts.AddHandler(service);
    wxTTSSpeechSettingsPanel* panel = Open();
    wxChoice* modules = panel->GetModuleChoice();
    EXPECT_FALSE(modules->IsShown());

    ChooseEngine(panel, wxT("Service"));
    ASSERT_EQ(m_tts.GetEngine(), wxT("Service"));
    EXPECT_TRUE(modules->IsShown());
    ASSERT_EQ(modules->GetCount(), 3u);
    EXPECT_EQ(modules->GetStringSelection(), wxT("User default"));
    EXPECT_EQ(modules->GetString(2), wxT("second-synth"));

    // Selecting by code sends no event, so one is processed by hand as in ChooseEngine. The
    // handler must store the module in the engine and then refill the voices, since each module
    // brings its own: "gamma" heads the list afterwards.
    modules->SetSelection(2);
    wxCommandEvent event(wxEVT_CHOICE, wxTTS_ID_OUTPUT_MODULE);
    event.SetEventObject(modules);
    modules->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(service->GetPropertyString(wxT("Output module")), wxT("second-synth"));
    EXPECT_EQ(panel->GetVoiceBox()->GetString(0), wxT("gamma"));

    // The next opening shows the module in force.
    ChooseEngine(panel, wxT("eSpeak"));
    EXPECT_FALSE(modules->IsShown());
    // The control is hidden and shown again, not recreated, so the pointer taken at the start
    // stays valid. Its selection must match the engine's stored property and not fall back to
    // "User default".
    ChooseEngine(panel, wxT("Service"));
    EXPECT_EQ(modules->GetStringSelection(), wxT("second-synth"));
}

TEST_F(SpeechSettingsPanelTest, AnEngineThatFailsToStartLeavesTheChoiceAndRecordOnTheEngineInForce)
{
    wxTTSSpeechSettingsPanel* panel = Open();
    // ChooseEngine has already put "Broken" in the control when the handler runs. After the failed
    // start the panel must therefore set the choice back itself, besides leaving the record and
    // the voices alone.
    ChooseEngine(panel, wxT("Broken"));
    EXPECT_EQ(m_tts.GetEngine(), wxT("eSpeak"));
    EXPECT_EQ(panel->GetSettings().m_engine, wxT("eSpeak"));
    EXPECT_EQ(panel->GetEngineChoice()->GetStringSelection(), wxT("eSpeak"));
    EXPECT_EQ(panel->GetVoiceBox()->GetStringSelection(), wxT("en-GB-x-rp"));
}

TEST_F(SpeechSettingsPanelTest, ARecordNamingAnUnknownEngineTakesTheFirstRegistered)
{
    wxTTSSpeechSettingsPanel* panel = Open(wxT("Microsoft SAPI"));
    EXPECT_EQ(panel->GetSettings().m_engine, wxT("eSpeak"));
    EXPECT_EQ(panel->GetEngineChoice()->GetStringSelection(), wxT("eSpeak"));

    // Without a facade the choice is empty and the transfers fail.
    wxTTSSpeechSettingsPanel* bare = new wxTTSSpeechSettingsPanel(m_dialog);
    // This second panel never gets SetSettings, so it has no facade. Each call must cope with
    // that: nothing is listed, both transfers return false and the voice box is disabled.
    bare->UpdateEngineChoice();
    EXPECT_EQ(bare->GetEngineChoice()->GetCount(), 0u);
    EXPECT_FALSE(bare->TransferDataToWindow());
    EXPECT_FALSE(bare->TransferDataFromWindow());
    EXPECT_FALSE(IsEnabledNow(bare, wxTTS_ID_VOICE));
}

TEST_F(SpeechSettingsPanelTest, ResetBringsBackTheDefaultsButKeepsTheLocations)
{
    wxTTSSpeechSettingsPanel* panel = Open();
    // Each setting is moved off its default first, so that a control Reset overlooked would show
    // up in the checks.
    panel->GetVoiceBox()->SetStringSelection(wxT("de"));
    panel->GetVariantBox()->SetStringSelection(wxT("Croak"));
    panel->GetSpeedCtrl()->SetValue(90);
    panel->GetVolumeCtrl()->SetValue(10);
    panel->GetPitchCtrl()->SetValue(-1);
    panel->GetPunctuationChoice()->SetSelection(2);
    panel->GetCapitalsChoice()->SetSelection(3);
    panel->GetProgramText()->SetValue(wxT("/opt/espeak/bin/speak"));
    Click(m_dialog, wxTTS_ID_RESET_SPEECH);

    EXPECT_EQ(panel->GetVoiceBox()->GetStringSelection(), wxT("en-GB-x-rp"));
    EXPECT_EQ(panel->GetVariantBox()->GetStringSelection(), wxT("None"));
    // Reset goes to the default of 50, not back to the 30 the panel was opened with.
    EXPECT_EQ(panel->GetSpeedCtrl()->GetValue(), 50);
    EXPECT_EQ(panel->GetVolumeCtrl()->GetValue(), 50);
    EXPECT_EQ(panel->GetPitchCtrl()->GetValue(), 50);
    EXPECT_EQ(panel->GetPunctuationChoice()->GetSelection(), 0);
    EXPECT_EQ(panel->GetCapitalsChoice()->GetSelection(), 0);
    // The wording differs by one "the" from the text shown on opening, so this check proves that
    // Reset wrote the field.
    EXPECT_EQ(panel->GetTestText()->GetValue(), wxT("Testing the text to speech settings."));
    EXPECT_EQ(panel->GetProgramText()->GetValue(), wxT("/opt/espeak/bin/speak"));
    // The path was only typed into the text field. Reset must carry it into the engine as well as
    // leave it on screen, otherwise refilling the controls from the engine would bring the old
    // path back.
    EXPECT_EQ(m_espeak->GetProgramLocation(), wxT("/opt/espeak/bin/speak"));
    EXPECT_EQ(panel->GetDataText()->GetValue(), TestHome() + wxT("/voices"));
}

TEST_F(SpeechSettingsPanelTest, BrowsingForTheProgramNextToEspeakDataFillsTheVoicesFolderAndList)
{
    const wxString root = TestHome() + wxT("/espeak");
    const wxString program = root + wxT("/bin/speak");
    WriteTextFile(program, "#!/bin/sh\n");
    MakeVoicesFolder(root + wxT("/espeak-data/voices"));
    m_espeak->SetDataLocation(wxEmptyString);
    m_espeak->SetProgramLocation(wxT("/nowhere/speak"));
    // Cleared once more after the program is set, so the folder starts empty whatever setting the
    // program did to it. The empty voice list below depends on this.
    m_espeak->SetDataLocation(wxEmptyString);

    wxTTSSpeechSettingsPanel* panel = Open();
    EXPECT_EQ(panel->GetVoiceBox()->GetCount(), 0u);
    // With no list to match against, the default voice is shown in the engine's own lower-case
    // spelling; once the list is filled, the same voice appears as "en-GB-x-rp".
    EXPECT_EQ(panel->GetVoiceBox()->GetValue(), wxT("en-gb-x-rp"));
    wxString title, wildcard;
    wxTEST_DIALOG(Click(m_dialog, wxTTS_ID_BROWSE_PROGRAM),
                  ExpectPath<wxFileDialog>(program, &title, &wildcard));
    EXPECT_EQ(title, wxT("Choose a command"));
    // Every file: GTK's "*.*" lists only names holding a dot, and engine
    // programs have none (speak, espeak-ng, swift).
    EXPECT_EQ(wildcard, wxT("*"));
    EXPECT_EQ(panel->GetProgramText()->GetValue(), program);
    EXPECT_EQ(m_espeak->GetProgramLocation(), program);
    // The folder is found from the program's place: <root>/bin/speak leads to
    // <root>/espeak-data/voices, beside bin and not inside it.
    EXPECT_EQ(panel->GetDataText()->GetValue(), root + wxT("/espeak-data/voices"));
    EXPECT_EQ(panel->GetVoiceBox()->GetCount(), 3u);
    // The box keeps what it showed, now as the list spells it.
    EXPECT_EQ(panel->GetVoiceBox()->GetStringSelection(), wxT("en-GB-x-rp"));
}

TEST_F(SpeechSettingsPanelTest, BrowsingForTheVoicesFolderSetsItAndRefillsTheVoices)
{
    const wxString other = TestHome() + wxT("/other-voices");
    WriteTextFile(other + wxT("/fr"), "name fr\n");
    wxTTSSpeechSettingsPanel* panel = Open();
    // "de" is not in the folder about to be chosen, which sets up the last check: refilling the
    // list must not wipe or replace the voice in the box.
    panel->GetVoiceBox()->SetStringSelection(wxT("de"));
    wxString title;
    wxTEST_DIALOG(Click(m_dialog, wxTTS_ID_BROWSE_DATA), ExpectPath<wxDirDialog>(other, &title));
    EXPECT_EQ(title, wxT("Select the voice data folder"));
    EXPECT_EQ(panel->GetDataText()->GetValue(), other);
    // Browsing takes effect in the engine at once, without a transfer, because the voice list is
    // read from the engine's folder.
    EXPECT_EQ(m_espeak->GetDataLocation(), other);
    ASSERT_EQ(panel->GetVoiceBox()->GetCount(), 1u);
    EXPECT_EQ(panel->GetVoiceBox()->GetString(0), wxT("fr"));
    EXPECT_EQ(panel->GetVoiceBox()->GetValue(), wxT("de"));
}

// Cepstral is chosen on the panel before its program is set, shows its
// voices folder's voices and no variants, and the test speaks through swift
// with what was chosen.
TEST_F(SpeechSettingsPanelTest, CepstralIsSetUpOnThePanel)
{
    auto* cepstral = new wxTTSCepstralHandler;
    ASSERT_TRUE(m_tts.AddHandler(cepstral));
    const wxString voices = TestHome() + wxT("/swift-voices");
    // Cepstral voices are folders, not files. They are made in reverse alphabetical order, so
    // finding Callie first below shows that the list is sorted. The full flag creates the parent
    // folder on the first pass.
    for (const wxChar* voice : {wxT("Lawrence"), wxT("Callie")})
        ASSERT_TRUE(wxFileName::Mkdir(voices + wxT("/") + voice, 0700, wxPATH_MKDIR_FULL));
    FakeEngine engine;
    wxTTSSpeechSettingsPanel* panel = Open();
    ChooseEngine(panel, wxT("Cepstral"));
    EXPECT_EQ(m_tts.GetEngine(), wxT("Cepstral"));
    EXPECT_EQ(panel->GetSettings().m_engine, wxT("Cepstral"));
    EXPECT_EQ(panel->GetProgramText()->GetValue(), wxT("swift"));
    // No voices folder is set yet, so an empty list is the right result here and choosing the
    // engine must still succeed.
    EXPECT_EQ(panel->GetVoiceBox()->GetCount(), 0u);
    EXPECT_EQ(panel->GetVariantBox()->GetCount(), 0u);
    // No punctuation level and no marking of capitals: the rows say so.
    EXPECT_FALSE(IsEnabledNow(panel, wxTTS_ID_PUNCTUATION));
    EXPECT_FALSE(IsEnabledNow(panel, wxTTS_ID_CAPITALS));
    EXPECT_EQ(panel->GetPunctuationLabel()->GetLabelText(), wxT("Punctuation (not available for Cepstral):"));
    EXPECT_EQ(panel->GetCapitalsLabel()->GetLabelText(),
              wxT("Capital letters (not available for Cepstral):"));

    wxTEST_DIALOG(Click(m_dialog, wxTTS_ID_BROWSE_DATA), ExpectPath<wxDirDialog>(voices));
    ASSERT_EQ(panel->GetVoiceBox()->GetCount(), 2u);
    EXPECT_EQ(panel->GetVoiceBox()->GetString(0), wxT("Callie"));
    EXPECT_EQ(panel->GetVoiceBox()->GetString(1), wxT("Lawrence"));
    panel->GetVoiceBox()->SetStringSelection(wxT("Lawrence"));
    panel->GetProgramText()->SetValue(FakeEngine::SwiftPath());
    panel->GetPitchCtrl()->SetValue(75);
    panel->GetTestText()->SetValue(wxT("Hear this."));
    Click(m_dialog, wxTTS_ID_TEST_SPEECH);

    EXPECT_EQ(cepstral->GetVoice(), wxT("Lawrence"));
    EXPECT_EQ(cepstral->GetDataLocation(), voices);
    ASSERT_TRUE(engine.WaitForRuns(1));
    const FakeEngineRun run = engine.Runs()[0];
    EXPECT_EQ(run.args[0], FakeEngine::SwiftPath().utf8_string());
    EXPECT_EQ(OptionValue(run, "-n"), "Lawrence");
    EXPECT_EQ(run.args.back(), "Hear this.");
    // Pitch 75 is sent as a shift of 1.5, which is 75 / 50. The exact text matters, as the search
    // compares whole arguments.
    EXPECT_NE(std::find(run.args.begin(), run.args.end(), "speech/pitch/shift=1.5"), run.args.end());
    PumpUntil([&] { return !m_tts.IsSpeaking(); });

    ChooseEngine(panel, wxT("eSpeak"));
    // The rows must recover when an engine with these features returns: the controls are enabled
    // and the "not available" note leaves both labels.
    EXPECT_TRUE(IsEnabledNow(panel, wxTTS_ID_PUNCTUATION));
    EXPECT_EQ(panel->GetPunctuationLabel()->GetLabelText(), wxT("Punctuation:"));
    EXPECT_EQ(panel->GetCapitalsLabel()->GetLabelText(), wxT("Capital letters:"));
}

// Self-voicing names a control after the label just before it: each one is
// heard by its own label (the voice box was heard as the variant's).
TEST_F(SpeechSettingsPanelTest, EachControlIsHeardByItsOwnLabel)
{
    wxTTSSpeechSettingsPanel* panel = Open();
    // Hidden labels name nothing.
    ASSERT_TRUE(PumpUntil([&] { return panel->GetTestText()->GetPrevSibling()->IsShownOnScreen(); }));
    const struct
    {
        wxWindow* control;
        const char* name;
    } cases[] = {{panel->GetEngineChoice(), "Speech engine:"}, {panel->GetProgramText(), "Program location:"},
                 {panel->GetDataText(), "Voices folder:"},     {panel->GetVoiceBox(), "Voice:"},
                 {panel->GetVariantBox(), "Voice variant:"},   {panel->GetSpeedCtrl(), "Speed:"},
                 {panel->GetVolumeCtrl(), "Volume:"},          {panel->GetPitchCtrl(), "Pitch:"},
                 {panel->GetTestText(), "Test text:"}};
    const VoStandardControlsVoiceAdaptationHandler controls;
    const VoTextCtrlVoiceAdaptationHandler texts;
    for (const auto& c : cases)
    {
        // Text controls have a handler of their own, so it is asked first and the standard one
        // serves the rest. The adapter is owned here and released at the end of each pass.
        std::unique_ptr<VoAdapter> adapter(texts.CanAdapt(c.control) ? texts.CreateAdapter(c.control)
                                                                     : controls.CreateAdapter(c.control));
        ASSERT_TRUE(adapter) << c.name;
        adapter->SetWindow(c.control);
        EXPECT_EQ(adapter->GetName(), wxString(c.name));
    }
    // Shown side by side, voice first, and reached in that order.
    EXPECT_LT(panel->GetVoiceBox()->GetPosition().x, panel->GetVariantBox()->GetPosition().x);
    EXPECT_EQ(panel->GetVoiceBox()->GetPosition().y, panel->GetVariantBox()->GetPosition().y);
    // Two steps on from the voice box, because the variant's label lies between them in creation
    // order. Creating both boxes after both labels would look the same on screen but give the
    // voice box the wrong name.
    EXPECT_EQ(panel->GetVoiceBox()->GetNextSibling()->GetNextSibling(), panel->GetVariantBox());
}

TEST_F(SpeechSettingsPanelTest, EditCustomPronunciationsOpensTheEditorOnTheFacadesTransformer)
{
    wxTTSSpeechSettingsPanel* panel = Open();
    panel->SetPronunciationFile(TestHome() + wxT("/mine.txt"));
    panel->GetVoiceBox()->SetStringSelection(wxT("de"));
    // Set inside the check, so the test can tell that the checks really ran on an open editor.
    bool opened = false;
    wxTEST_DIALOG(Click(m_dialog, wxTTS_ID_CUSTOM_PRONUNCIATIONS),
                  ExpectEditorOpened(
                      [&](wxTTSCustomPronunciationDialog* editor)
                      {
                          opened = true;
                          EXPECT_EQ(editor->GetId(), 22700);
                          EXPECT_EQ(editor->GetTitle(), wxT("Custom Pronunciations"));
                          // Laid out at least as large as asked for.
                          EXPECT_GE(editor->GetSize().x, 400);
                          EXPECT_GE(editor->GetSize().y, 300);
                          // The parent is the dialog, not the panel whose button was clicked.
                          EXPECT_EQ(editor->GetParent(), m_dialog);
                          EXPECT_EQ(editor->GetTransformer(), &m_transformer);
                          EXPECT_EQ(editor->GetTextToSpeech(), &m_tts);
                          EXPECT_EQ(editor->GetFileName(), TestHome() + wxT("/mine.txt"));
                          // The edits made on the panel are in force first.
                          EXPECT_EQ(m_espeak->GetVoice(), wxT("de"));
                      }));
    EXPECT_TRUE(opened);

    // Without a transformer there is nothing to edit.
    m_tts.SetTransformer(nullptr);
    // No dialog is expected this time, so the click must simply return. An editor opened here
    // would have nothing to close it and would hold the test in its modal loop.
    Click(m_dialog, wxTTS_ID_CUSTOM_PRONUNCIATIONS);
}

// The address comes from the engine's "Web site" property. An "external" prefix is dropped and the
// port and path are kept, while the file and javascript schemes give an empty URL.
TEST_F(SpeechSettingsPanelTest, TheWebSiteLinkTakesOnlyWebAddresses)
{
    const struct
    {
        const char* property;
        const char* url;
    } cases[] = {
        {"https://example.org/espeak", "https://example.org/espeak"},
        {"externalhttp://example.org:8080/e", "http://example.org:8080/e"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    wxTTSSpeechSettingsPanel* panel = Open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.property);
        m_espeak->SetProperty(wxT("Web site"), wxString::FromUTF8(c.property));
        panel->TransferDataToWindow();
        EXPECT_EQ(std::string(panel->GetWebSiteLink()->GetURL().utf8_str()), c.url);
        // An empty expected URL also means a disabled link, so a refused address leaves nothing to
        // click.
        EXPECT_EQ(panel->GetWebSiteLink()->IsEnabled(), *c.url != '\0');
    }
}

TEST(SpeechSettingsPanelEspeak, TestAtAFasterSpeedGivesShorterAudio)
{
    const wxString espeak = wxTTSExternalCommandHandler::FindProgram(wxT("espeak"));
    if (espeak.empty())
        GTEST_SKIP() << "espeak is not installed";

    // The real program, told to write each utterance to a WAV file of its own.
    const wxString out = TestHome() + wxT("/wav");
    ASSERT_TRUE(wxFileName::Mkdir(out));
    const wxString wrapper = TestHome() + wxT("/espeak-to-wav");
    // $$ stands outside the single quotes so that the shell expands it. Being the process number,
    // it gives each run its own file name, and exec lets espeak take over that same process. The
    // panel's own options follow unchanged through "$@".
    WriteTextFile(
        wrapper,
        std::string(
            wxString::Format(wxT("#!/bin/sh\nexec '%s' -w '%s/'$$.wav \"$@\"\n"), espeak, out).utf8_str()));
    // The shell script can be started as a program only once its execute bit is set.
    ASSERT_EQ(chmod(wrapper.fn_str(), 0700), 0);

    wxTextToSpeech tts;
    tts.AddHandler(new wxTTSEspeakHandler);
    ASSERT_TRUE(tts.SetEngine(wxT("eSpeak")));
    tts.SetProgramLocation(wrapper);

    wxTTSSpeechSettingsDialog* dialog = new wxTTSSpeechSettingsDialog(nullptr, wxID_ANY, wxT("Speech"));
    wxTTSSpeechSettingsPanel* panel = new wxTTSSpeechSettingsPanel(dialog);
    wxTTSSpeechSettings settings;
    settings.m_engine = wxT("eSpeak");
    settings.m_textToSpeech = &tts;
    panel->SetSettings(settings);
    panel->UpdateEngineChoice();
    panel->TransferDataToWindow();
    dialog->Show();

    std::vector<wxULongLong> sizes;
    // The slow speed goes first, so sizes[0] belongs to 10 and sizes[1] to 90 in the final
    // comparison.
    for (int speed : {10, 90})
    {
        SCOPED_TRACE(speed);
        panel->GetSpeedCtrl()->SetValue(speed);
        Click(dialog, wxTTS_ID_TEST_SPEECH);
        wxArrayString files;
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                // GetAllFiles appends to the array, so without clearing it each poll would count
                // the same file again and the size would pass 1 for good. Waiting for speech to
                // end as well keeps a half-written file from being measured.
                files.clear();
                wxDir::GetAllFiles(out, &files, wxT("*.wav"));
                return !tts.IsSpeaking() && files.size() == 1;
            },
            10000));
        sizes.push_back(wxFileName::GetSize(files[0]));
        // A plain WAV header takes 44 bytes, so a file of that size or less holds no sound.
        EXPECT_GT(sizes.back(), 44u) << "no audio in " << files[0];
        // The file must go before the next speed is tried, since the wait above accepts exactly
        // one file in the folder.
        wxRemoveFile(files[0]);
    }
    // Both runs speak the same text with the other settings unchanged, so a smaller file means
    // shorter audio.
    EXPECT_LT(sizes[1], sizes[0]);
    dialog->Destroy();
}

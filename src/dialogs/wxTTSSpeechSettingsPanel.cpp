// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/wxTTSSpeechSettingsPanel.h"

#include "dialogs/wxTTSCustomPronunciationDialog.h"
#include "dialogs/wxTTSHtmlWindow.h"
#include "speech/VoSpeechPolicy.h"
#include "tts/wxTTSCapitals.h"
#include "tts/wxTTSHandler.h"
#include "tts/wxTTSPunctuation.h"
#include "tts/wxTextToSpeech.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

// Moves speech settings between the controls, the m_settings copy and the engine behind Facade().
// Validators carry speed, volume, pitch, punctuation, capitals and test text between controls and
// m_settings; the transfer overrides exchange voice, variant and locations with the facade
// directly. Choosing an engine first stores the controls in the old one, then switches and refills
// from the engine in force. Edits thus reach the engine while the panel is open, and RestoreEngine
// puts back only the choice of engine. Update-UI handlers keep the controls in step with what the
// engine can do.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSSpeechSettingsPanel, wxPanel);

namespace
{

// Uses one text for both the tooltip and the context help, so the two cannot differ.
void SetTip(wxWindow* window, const wxString& text)
{
    window->SetToolTip(text);
    window->SetHelpText(text);
}

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_STATIC, text);
}

// Selects the entry spelt like name without regard to case (engines such as
// eSpeak match voice names so, and their lists are the spelling to show);
// false when there is none.
bool SelectIgnoringCase(wxComboBox* box, const wxString& name)
{
    // The first match wins when entries differ only in case.
    for (unsigned int i = 0; i < box->GetCount(); ++i)
    {
        if (box->GetString(i).IsSameAs(name, false))
        {
            box->SetSelection(int(i));
            return true;
        }
    }
    return false;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wxTTSSpeechSettingsPanel, wxPanel)
    EVT_CHOICE(wxTTS_ID_SPEECH_ENGINE, wxTTSSpeechSettingsPanel::OnEngineChoice)
    EVT_CHOICE(wxTTS_ID_OUTPUT_MODULE, wxTTSSpeechSettingsPanel::OnModuleChoice)
    EVT_BUTTON(wxTTS_ID_BROWSE_PROGRAM, wxTTSSpeechSettingsPanel::OnBrowseProgram)
    EVT_BUTTON(wxTTS_ID_BROWSE_DATA, wxTTSSpeechSettingsPanel::OnBrowseData)
    EVT_BUTTON(wxTTS_ID_TEST_SPEECH, wxTTSSpeechSettingsPanel::OnTest)
    EVT_BUTTON(wxTTS_ID_CUSTOM_PRONUNCIATIONS, wxTTSSpeechSettingsPanel::OnCustomPronunciations)
    EVT_BUTTON(wxTTS_ID_RESET_SPEECH, wxTTSSpeechSettingsPanel::OnReset)
    EVT_UPDATE_UI(wxTTS_ID_PROGRAM_LOCATION, wxTTSSpeechSettingsPanel::OnUpdateProgram)
    EVT_UPDATE_UI(wxTTS_ID_BROWSE_PROGRAM, wxTTSSpeechSettingsPanel::OnUpdateProgram)
    EVT_UPDATE_UI(wxTTS_ID_DATA_LOCATION, wxTTSSpeechSettingsPanel::OnUpdateData)
    EVT_UPDATE_UI(wxTTS_ID_BROWSE_DATA, wxTTSSpeechSettingsPanel::OnUpdateData)
    EVT_UPDATE_UI(wxTTS_ID_VOICE, wxTTSSpeechSettingsPanel::OnUpdateVoice)
    EVT_UPDATE_UI(wxTTS_ID_VOICE_VARIANT, wxTTSSpeechSettingsPanel::OnUpdateVariant)
    EVT_UPDATE_UI(wxTTS_ID_SPEED, wxTTSSpeechSettingsPanel::OnUpdateSpeed)
    EVT_UPDATE_UI(wxTTS_ID_VOLUME, wxTTSSpeechSettingsPanel::OnUpdateVolume)
    EVT_UPDATE_UI(wxTTS_ID_PITCH, wxTTSSpeechSettingsPanel::OnUpdatePitch)
    EVT_UPDATE_UI(wxTTS_ID_PUNCTUATION, wxTTSSpeechSettingsPanel::OnUpdatePunctuation)
    EVT_UPDATE_UI(wxTTS_ID_CAPITALS, wxTTSSpeechSettingsPanel::OnUpdateCapitals)
wxEND_EVENT_TABLE()

wxTTSSpeechSettingsPanel::wxTTSSpeechSettingsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                   const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}
// clang-format on

bool wxTTSSpeechSettingsPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                      long style, const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    // The order matters: CreateControls makes the sizer that Fit works on and the choice that
    // UpdateEngineChoice fills.
    CreateControls();
    GetSizer()->Fit(this);
    UpdateEngineChoice();
    return true;
}

// The order of creation is also the default order of the Tab key, so moving a control's
// construction moves its place for keyboard users.
void wxTTSSpeechSettingsPanel::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* engineRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(engineRow, 0, wxEXPAND | wxALL, 5);
    engineRow->Add(Label(this, _("Speech &engine:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_engineChoice = new wxChoice(this, wxTTS_ID_SPEECH_ENGINE);
    SetTip(m_engineChoice, _("The speech engine to use."));
    engineRow->Add(m_engineChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_webSiteLink =
        new wxHyperlinkCtrl(this, wxTTS_ID_ENGINE_WEB_SITE, _("Speech engine web site"), wxEmptyString);
    // Stays disabled until TransferDataToWindow finds a web address for the engine.
    m_webSiteLink->Enable(false);
    engineRow->Add(m_webSiteLink, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* programRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(programRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    programRow->Add(Label(this, _("&Program location:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The two location texts have no validators: their values live in the engine, so the transfer
    // methods read and write them through the facade.
    m_programText =
        new wxTextCtrl(this, wxTTS_ID_PROGRAM_LOCATION, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
    SetTip(m_programText, _("The full executable path for the current speech engine."));
    programRow->Add(m_programText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_browseProgramButton = new wxButton(this, wxTTS_ID_BROWSE_PROGRAM, _("Browse"));
    SetTip(m_browseProgramButton, _("Click to browse for the executable."));
    programRow->Add(m_browseProgramButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* dataRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(dataRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    dataRow->Add(Label(this, _("Voices &folder:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_dataText =
        new wxTextCtrl(this, wxTTS_ID_DATA_LOCATION, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
    SetTip(m_dataText, _("The speech engine voices folder (if applicable)."));
    dataRow->Add(m_dataText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_browseDataButton = new wxButton(this, wxTTS_ID_BROWSE_DATA, _("Browse"));
    SetTip(m_browseDataButton, _("Click to browse for the voices folder."));
    dataRow->Add(m_browseDataButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxFlexGridSizer* voiceGrid = new wxFlexGridSizer(2, 5, 5);
    voiceGrid->AddGrowableCol(0);
    voiceGrid->AddGrowableCol(1);
    top->Add(voiceGrid, 0, wxEXPAND | wxALL, 5);
    // The grid shows both labels above both boxes, but each box is made
    // right after its own label: self-voicing names a control by the label
    // made just before it.
    wxStaticText* voiceLabel = Label(this, _("&Voice:"));
    // The box is editable, so a voice that the engine does not list can still be typed or shown.
    m_voiceBox = new wxComboBox(this, wxTTS_ID_VOICE, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                nullptr, wxCB_DROPDOWN);
    SetTip(m_voiceBox, _("The voice to use."));
    wxStaticText* variantLabel = Label(this, _("V&oice variant:"));
    // Unlike the voice, a variant can only be picked from the list.
    m_variantBox = new wxComboBox(this, wxTTS_ID_VOICE_VARIANT, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, 0, nullptr, wxCB_READONLY);
    SetTip(m_variantBox, _("The voice variant."));
    voiceGrid->Add(voiceLabel, 0, wxLEFT | wxRIGHT, 5);
    voiceGrid->Add(variantLabel, 0, wxLEFT | wxRIGHT, 5);
    voiceGrid->Add(m_voiceBox, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    voiceGrid->Add(m_variantBox, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    m_moduleRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_moduleRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    m_moduleRow->Add(Label(this, _("Output &module:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_moduleChoice = new wxChoice(this, wxTTS_ID_OUTPUT_MODULE);
    SetTip(m_moduleChoice, _("The synthesizer the speech service speaks with."));
    m_moduleRow->Add(m_moduleChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Hidden until UpdateModuleChoice finds an engine that offers modules.
    top->Show(m_moduleRow, false);

    // Each row ties a spin control to the setting it edits and to the member that keeps the
    // control. The validators go on using the addresses in m_settings, which stay valid because
    // SetSettings assigns into that object and does not replace it. Pitch alone may go down to -1.
    const struct
    {
        wxString label;
        wxWindowID id;
        int min;
        int* value;
        wxString tip;
        wxSpinCtrl** ctrl;
    } spins[] = {
        {_("&Speed:"), wxTTS_ID_SPEED, 0, &m_settings.m_speed, _("The voice speed."), &m_speedCtrl},
        {_("Vol&ume:"), wxTTS_ID_VOLUME, 0, &m_settings.m_volume, _("The voice volume."), &m_volumeCtrl},
        {_("&Pitch:"), wxTTS_ID_PITCH, -1, &m_settings.m_pitch, _("The voice pitch."), &m_pitchCtrl},
    };
    // Speed and volume share a row, so that the panel still fits a screen
    // 768 pixels high with the row of the whole speech's settings shown.
    wxBoxSizer* spinRow = nullptr;
    for (const auto& s : spins)
    {
        // Speed finds no row and starts one, volume joins it, and pitch is sent to a new row by
        // the second test.
        if (!spinRow || s.ctrl == &m_pitchCtrl)
        {
            spinRow = new wxBoxSizer(wxHORIZONTAL);
            top->Add(spinRow, 0, wxLEFT | wxRIGHT, 5);
        }
        spinRow->Add(Label(this, s.label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxSpinCtrl* spin = new wxSpinCtrl(this, s.id, wxT("50"), wxDefaultPosition, wxDefaultSize,
                                          wxSP_ARROW_KEYS, s.min, 100, 50);
        // The 50 given above shows only until the validator loads the value from m_settings.
        spin->SetValidator(wxGenericValidator(s.value));
        SetTip(spin, s.tip);
        spinRow->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        spinRow->Add(Label(this, wxT("%")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        *s.ctrl = spin;
    }

    {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        top->Add(row, 0, wxLEFT | wxRIGHT, 5);
        // A labelled choice of the row, transferring its selection to value.
        const auto addChoice = [&](const wxString& label, int id, const wxArrayString& choices, int* value,
                                   const wxString& tip, wxStaticText** labelCtrl)
        {
            *labelCtrl = Label(this, label);
            // The label is also handed back to the caller, because ShowAvailability rewrites it
            // when the engine changes.
            row->Add(*labelCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            wxChoice* choice = new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, choices);
            // For an int the validator transfers the index of the selection. The punctuation and
            // capitals settings are therefore positions in their label lists, and reordering the
            // labels would change what a value means.
            choice->SetValidator(wxGenericValidator(value));
            SetTip(choice, tip);
            row->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            return choice;
        };
        m_punctuationChoice = addChoice(
            _("Pu&nctuation:"), wxTTS_ID_PUNCTUATION, wxTTSPunctuationLabels(), &m_settings.m_punctuation,
            _("Which punctuation marks are spoken by name."), &m_punctuationLabel);
        m_capitalsChoice =
            addChoice(_("C&apital letters:"), wxTTS_ID_CAPITALS, wxTTSCapitalsLabels(),
                      &m_settings.m_capitals, _("How capital letters are marked."), &m_capitalsLabel);
    }

    // The whole speech's settings, hidden unless the owner shows them; one
    // row, as speed and volume share one.
    m_speechWideRows = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_speechWideRows, 0, wxLEFT | wxRIGHT, 5);
    {
        wxSizer* row = m_speechWideRows;
        row->Add(Label(this, _("T&yping echo:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        m_typingEchoChoice =
            new wxChoice(this, wxTTS_ID_TYPING_ECHO, wxDefaultPosition, wxDefaultSize, VoTypingEchoLabels());
        m_typingEchoChoice->SetValidator(wxGenericValidator(&m_typingEcho));
        SetTip(m_typingEchoChoice, _("What is said while you type in a text field."));
        row->Add(m_typingEchoChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    m_keepOwnEngineBox =
        new wxCheckBox(this, wxTTS_ID_KEEP_OWN_ENGINE, _("&Keep the own engine beside a screen reader"));
    m_keepOwnEngineBox->SetValidator(wxGenericValidator(&m_keepOwnEngine));
    SetTip(m_keepOwnEngineBox, _("Checked, this program speaks through its own engine while a screen reader "
                                 "runs, and can sound at the same time as the screen reader; unchecked, it "
                                 "takes turns with the screen reader through Speech Dispatcher."));
    m_speechWideRows->Add(m_keepOwnEngineBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Show(m_speechWideRows, false);

    top->Add(Label(this, _("Test &text:")), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    m_testText = new wxTextCtrl(this, wxTTS_ID_TEST_TEXT, wxEmptyString, wxDefaultPosition, wxSize(-1, 50),
                                wxTE_MULTILINE);
    m_testText->SetValidator(wxGenericValidator(&m_settings.m_testText));
    SetTip(m_testText, _("Type test text here."));
    top->Add(m_testText, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_testButton = new wxButton(this, wxTTS_ID_TEST_SPEECH, _("Test Te&xt to Speech"));
    SetTip(m_testButton, _("Click to test speech settings."));
    buttonRow->Add(m_testButton, 0, wxALL, 5);
    m_pronunciationButton =
        new wxButton(this, wxTTS_ID_CUSTOM_PRONUNCIATIONS, _("Edit &Custom Pronunciations"));
    SetTip(m_pronunciationButton, _("Click to define replacements for difficult words."));
    buttonRow->Add(m_pronunciationButton, 0, wxALL, 5);
    m_resetButton = new wxButton(this, wxTTS_ID_RESET_SPEECH, _("&Reset Speech Settings"));
    SetTip(m_resetButton, _("Click to reset speech settings to the defaults."));
    buttonRow->Add(m_resetButton, 0, wxALL, 5);
}

void wxTTSSpeechSettingsPanel::SetSettings(const wxTTSSpeechSettings& settings)
{
    // The controls are not touched here; TransferDataToWindow shows the new values.
    m_settings = settings;
    // Remembers the engine in force now as the one RestoreEngine returns to, so this has to run
    // before the user can switch engines. Without a facade the name stays empty and RestoreEngine
    // returns false.
    m_openedEngine = Facade() ? Facade()->GetEngine() : wxString();
}

void wxTTSSpeechSettingsPanel::ShowSpeechWideSettings(int typingEcho, bool keepOwnEngine)
{
    m_typingEcho = typingEcho;
    m_keepOwnEngine = keepOwnEngine;
    m_speechWide = true;
    GetSizer()->Show(m_speechWideRows, true);
    // The controls are set directly as well as the members, so the values show without a
    // TransferDataToWindow, which would also read everything back from the engine.
    m_typingEchoChoice->SetSelection(typingEcho);
    m_keepOwnEngineBox->SetValue(keepOwnEngine);
    // The newly shown row needs room, so the panel is fitted a second time after Create.
    GetSizer()->Fit(this);
}

bool wxTTSSpeechSettingsPanel::RestoreEngine()
{
    wxTextToSpeech* tts = Facade();
    if (!tts || m_openedEngine.empty())
        return false;
    // When the engine has not changed, or was already changed back, it counts as restored and
    // SetEngine is not called.
    if (tts->GetEngine() == m_openedEngine)
        return true;
    return tts->SetEngine(m_openedEngine);
}

void wxTTSSpeechSettingsPanel::UpdateEngineChoice()
{
    // While this is set OnEngineChoice returns at once, so filling the list cannot be taken for
    // the user's choice.
    m_updating = true;
    const wxArrayString names = Facade() ? Facade()->GetEngineNames() : wxArrayString();
    m_engineChoice->Set(names);
    // An engine that is not offered gives way to the first name: with A and B in the list and C in
    // the settings, A is selected. An empty list leaves the setting alone. The facade's own engine
    // is not switched here.
    if (!names.empty() && names.Index(m_settings.m_engine) == wxNOT_FOUND)
        m_settings.m_engine = names[0];
    if (!m_settings.m_engine.empty())
        m_engineChoice->SetStringSelection(m_settings.m_engine);
    m_updating = false;
}

bool wxTTSSpeechSettingsPanel::TransferDataToWindow()
{
    if (!wxPanel::TransferDataToWindow())
        return false;
    wxTextToSpeech* tts = Facade();
    // By now the controls with validators are filled; without a facade the engine's lists and
    // locations cannot be, and the transfer reports failure.
    if (!tts)
        return false;

    m_voiceBox->Set(tts->GetAvailableVoices());
    const wxString voice = tts->GetVoice();
    // A voice missing from the list is shown as free text, so that the next TransferDataFromWindow
    // hands it back instead of losing it.
    if (!voice.empty() && !SelectIgnoringCase(m_voiceBox, voice))
        m_voiceBox->SetValue(voice);

    // Cleared first, so that an engine without variants does not show those of the engine before
    // it. TransferDataFromWindow relies on the empty box to leave the variant alone.
    m_variantBox->Clear();
    const wxArrayString variants = tts->GetAvailableVoiceVariants();
    if (!variants.empty())
    {
        m_variantBox->Set(variants);
        m_variantBox->SetStringSelection(tts->GetVoiceVariant());
    }

    m_programText->ChangeValue(tts->GetProgramLocation());
    m_dataText->ChangeValue(tts->GetDataLocation());
    UpdateModuleChoice();

    // Only a web address goes to the link, which opens it in the browser.
    wxString url;
    const bool web =
        wxTTSHtmlWindow::ClassifyLink(tts->GetPropertyString(wxT("Web site")), &url) == wxTTS_LINK_BROWSER;
    // The address is replaced even when there is none to open, so the previous engine's site does
    // not linger in the disabled link.
    m_webSiteLink->SetURL(web ? url : wxString());
    m_webSiteLink->Enable(web);
    return true;
}

bool wxTTSSpeechSettingsPanel::TransferDataFromWindow()
{
    // The validators must run first: the speed, volume, pitch, punctuation and capitals sent to
    // the engine below are read from m_settings, which they fill.
    if (!wxPanel::TransferDataFromWindow())
        return false;
    wxTextToSpeech* tts = Facade();
    if (!tts)
        return false;

    if (m_variantBox->GetSelection() != wxNOT_FOUND)
        tts->SetVoiceVariant(m_variantBox->GetStringSelection());
    tts->SetProgramLocation(m_programText->GetValue());
    tts->SetDataLocation(m_dataText->GetValue());
    tts->SetVoice(m_voiceBox->GetValue());
    // An engine without variants has an empty box, and keeps its setting.
    if (m_variantBox->GetCount() > 0)
        tts->SetVoiceVariant(m_variantBox->GetValue());

    // The spin controls hold percentages, so the unit is passed along with each number.
    tts->SetSpeed(m_settings.m_speed, wxTTS_UNITS_PERCENT);
    tts->SetVolume(m_settings.m_volume, wxTTS_UNITS_PERCENT);
    tts->SetPitch(m_settings.m_pitch, wxTTS_UNITS_PERCENT);
    wxTTSSpeechSettings::ApplyPunctuation(*tts, m_settings.m_punctuation);
    wxTTSSpeechSettings::ApplyCapitals(*tts, m_settings.m_capitals);
    return true;
}

void wxTTSSpeechSettingsPanel::UpdateModuleChoice()
{
    // No facade, or no handler for its engine, is treated as an engine without modules: the choice
    // is emptied and its row hidden.
    wxTTSHandler* handler = Facade() ? Facade()->FindHandler(Facade()->GetEngine()) : nullptr;
    const wxArrayString modules = handler ? handler->GetAvailableModules() : wxArrayString();
    m_moduleIds.clear();
    m_moduleChoice->Clear();
    if (!modules.empty())
    {
        // m_moduleIds runs parallel to the choice. Entry 0 is an empty id shown as the user's
        // default, so with modules a and b the ids are empty, a and b, and picking b gives index
        // 2. Add to both lists together, or OnModuleChoice will set the wrong module.
        m_moduleIds.Add(wxString());
        m_moduleChoice->Append(_("User default"));
        for (const wxString& module : modules)
        {
            m_moduleIds.Add(module);
            m_moduleChoice->Append(module);
        }
        // A module that is set but no longer offered shows as entry 0, the default; the property
        // itself is not changed here.
        const int index = m_moduleIds.Index(handler->GetPropertyString(wxT("Output module")));
        m_moduleChoice->SetSelection(index == wxNOT_FOUND ? 0 : index);
    }
    // The layout is redone only when the row has to appear or disappear, not at each change of
    // engine.
    if (GetSizer()->IsShown(m_moduleRow) != !modules.empty())
    {
        GetSizer()->Show(m_moduleRow, !modules.empty());
        Layout();
    }
}

void wxTTSSpeechSettingsPanel::OnModuleChoice(wxCommandEvent& WXUNUSED(event))
{
    wxTTSHandler* handler = Facade() ? Facade()->FindHandler(Facade()->GetEngine()) : nullptr;
    const int index = m_moduleChoice->GetSelection();
    // Without a selection the index is -1; the upper bound keeps it inside m_moduleIds.
    if (!handler || index < 0 || size_t(index) >= m_moduleIds.size())
        return;
    // The module is set before the voices are read below, so that the list asked for is the new
    // module's.
    handler->SetProperty(wxT("Output module"), m_moduleIds[index]);
    // Each module has voices of its own: the new one starts on its default.
    handler->SetVoice(wxString());
    m_voiceBox->Set(Facade()->GetAvailableVoices());
    // The box is emptied too, or the next TransferDataFromWindow would send the old module's voice
    // to the new one.
    m_voiceBox->SetValue(wxString());
}

void wxTTSSpeechSettingsPanel::RefillVoices()
{
    if (!Facade())
        return;
    // Set replaces the entries, so the name shown is saved first and put back afterwards, selected
    // if the new list has it and as free text if not. The engine's own voice is not touched.
    const wxString shown = m_voiceBox->GetValue();
    m_voiceBox->Set(Facade()->GetAvailableVoices());
    if (!SelectIgnoringCase(m_voiceBox, shown))
        m_voiceBox->SetValue(shown);
}

void wxTTSSpeechSettingsPanel::OnEngineChoice(wxCommandEvent& WXUNUSED(event))
{
    if (m_updating)
        return;
    wxTextToSpeech* tts = Facade();
    // The old engine keeps the edits made for it.
    TransferDataFromWindow();
    if (!tts)
        return;

    // Blocks OnEngineChoice from running again while the selection and the other controls are
    // being changed below.
    m_updating = true;
    const wxString previous = tts->GetEngine();
    const wxString chosen = m_engineChoice->GetStringSelection();
    // The setting follows only a successful switch, so m_engine does not name an engine that
    // failed to start.
    if (!chosen.empty() && tts->SetEngine(chosen))
        m_settings.m_engine = chosen;
    else
    {
        // The facade has told the user; the choice shows the engine in force.
        m_engineChoice->SetStringSelection(previous);
    }
    // Runs after a failed switch as well. Voices, variants, modules and locations are read from
    // the engine in force, while speed, volume and pitch come from m_settings: they carry over on
    // screen and reach a new engine at the next TransferDataFromWindow.
    TransferDataToWindow();
    m_updating = false;
}

void wxTTSSpeechSettingsPanel::OnBrowseProgram(wxCommandEvent& WXUNUSED(event))
{
    wxTextToSpeech* tts = Facade();
    if (!tts)
        return;
    const wxFileName current(m_programText->GetValue());
    // Every file: on GTK "*.*" hides names without a dot, as engine programs are.
    wxFileDialog dialog(this, _("Choose a command"), current.GetPath(), current.GetFullName(), wxT("*"),
                        wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return;

    const wxString path = dialog.GetPath();
    m_programText->ChangeValue(path);
    // Setting the program can move the engine's data location too, so it is read before and after
    // to notice that.
    const wxString dataBefore = tts->GetDataLocation();
    tts->SetProgramLocation(path);
    const wxString dataAfter = tts->GetDataLocation();
    // The folder text and the voices are refreshed only for a location that changed and exists;
    // otherwise the text keeps what the user had there.
    if (dataAfter != dataBefore && wxDirExists(dataAfter))
    {
        m_dataText->ChangeValue(dataAfter);
        RefillVoices();
    }
}

void wxTTSSpeechSettingsPanel::OnBrowseData(wxCommandEvent& WXUNUSED(event))
{
    wxTextToSpeech* tts = Facade();
    if (!tts)
        return;
    wxDirDialog dialog(this, _("Select the voice data folder"), m_dataText->GetValue());
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_dataText->ChangeValue(dialog.GetPath());
    // Set at once and not left to the next transfer, because RefillVoices asks the engine for its
    // voices and needs the new folder in force.
    tts->SetDataLocation(dialog.GetPath());
    RefillVoices();
}

void wxTTSSpeechSettingsPanel::OnTest(wxCommandEvent& WXUNUSED(event))
{
    // The engine gets the values on screen first, so the test is heard with edits that have not
    // been confirmed yet.
    TransferDataFromWindow();
    if (wxTextToSpeech* tts = Facade())
        tts->Speak(m_testText->GetValue(), wxTTS_SPEAK_ASYNC);
}

void wxTTSSpeechSettingsPanel::OnCustomPronunciations(wxCommandEvent& WXUNUSED(event))
{
    wxTextToSpeech* tts = Facade();
    // The dialog edits the facade's transformer in place, so without one there is nothing to open.
    if (!tts || !tts->GetTransformer())
        return;
    // The dialog speaks through this same facade, so the settings shown are applied before it
    // opens.
    TransferDataFromWindow();
    wxTTSCustomPronunciationDialog dialog(tts->GetTransformer(), wxGetTopLevelParent(this),
                                          wxTTS_ID_CUSTOM_PRONUNCIATION_DIALOG, _("Custom Pronunciations"),
                                          wxDefaultPosition, wxSize(400, 300));
    dialog.SetTextToSpeech(tts);
    // With no file set here the dialog keeps its own default.
    if (!m_pronunciationFile.empty())
        dialog.SetFileName(m_pronunciationFile);
    // The result is not needed: edits are already in the transformer, and the dialog does its own
    // saving.
    dialog.ShowModal();
}

void wxTTSSpeechSettingsPanel::OnReset(wxCommandEvent& WXUNUSED(event))
{
    // Keeps the edits that a reset does not cover, such as the program and folder locations: the
    // TransferDataToWindow at the end reads those back from the engine and would overwrite unsaved
    // text.
    TransferDataFromWindow();
    wxTextToSpeech* tts = Facade();
    if (!tts)
        return;
    // Voice and variant are set in the engine itself, because TransferDataToWindow reads them from
    // there and not from m_settings.
    tts->SetVoice(tts->GetDefaultVoice());
    tts->SetVoiceVariant(tts->GetDefaultVoiceVariant());
    m_settings.m_testText = _("Testing the text to speech settings.");
    // These values go to m_settings and the controls only; the engine receives them at the next
    // TransferDataFromWindow.
    m_settings.m_speed = 50;
    m_settings.m_volume = 50;
    m_settings.m_pitch = 50;
    m_settings.m_punctuation = 0;
    m_settings.m_capitals = 0;
    TransferDataToWindow();
}

// Update-UI events come again and again in idle time, so controls follow a change of engine
// without being told, and the work done here must stay small. Without a facade the control is
// disabled.
void wxTTSSpeechSettingsPanel::EnableIfCapable(wxUpdateUIEvent& event, int capability)
{
    event.Enable(Facade() && Facade()->HasCapability(capability));
}

// Serves both the location text and its Browse button, so the two are enabled together.
void wxTTSSpeechSettingsPanel::OnUpdateProgram(wxUpdateUIEvent& event)
{
    EnableIfCapable(event, wxTTS_CAP_PROGRAM_LOCATION);
}

void wxTTSSpeechSettingsPanel::OnUpdateData(wxUpdateUIEvent& event)
{
    EnableIfCapable(event, wxTTS_CAP_DATA_LOCATION);
}

void wxTTSSpeechSettingsPanel::OnUpdateVoice(wxUpdateUIEvent& event)
{
    EnableIfCapable(event, wxTTS_CAP_VOICES);
}

void wxTTSSpeechSettingsPanel::OnUpdateVariant(wxUpdateUIEvent& event)
{
    EnableIfCapable(event, wxTTS_CAP_VOICE_VARIANTS);
}

void wxTTSSpeechSettingsPanel::OnUpdateSpeed(wxUpdateUIEvent& event)
{
    EnableIfCapable(event, wxTTS_CAP_SPEED);
}

void wxTTSSpeechSettingsPanel::OnUpdateVolume(wxUpdateUIEvent& event)
{
    EnableIfCapable(event, wxTTS_CAP_VOLUME);
}

void wxTTSSpeechSettingsPanel::OnUpdatePitch(wxUpdateUIEvent& event)
{
    EnableIfCapable(event, wxTTS_CAP_PITCH);
}

void wxTTSSpeechSettingsPanel::ShowAvailability(wxUpdateUIEvent& event, bool available, wxStaticText* label,
                                                const wxString& text, const wxString& unavailableText)
{
    // The control is enabled or disabled each time, whether or not its label needs a change.
    event.Enable(available);
    const wxTTSHandler* handler = Facade() ? Facade()->GetCurrentHandler() : nullptr;
    // Without an engine there is nothing to name: the row is only disabled.
    const wxString wanted =
        available || !handler ? text : wxString::Format(unavailableText, handler->GetDisplayName());
    // The label is compared first because this runs at each update event, and setting it and
    // laying out every time would be wasteful. GetLabel keeps the "&" of the mnemonic, so the
    // texts can be compared as they are.
    if (label && label->GetLabel() != wanted)
    {
        label->SetLabel(wanted);
        // The text for a missing ability is longer than the plain one, so the row has to be
        // arranged again.
        Layout();
    }
}

void wxTTSSpeechSettingsPanel::OnUpdatePunctuation(wxUpdateUIEvent& event)
{
    ShowAvailability(event, Facade() && wxTTSSpeechSettings::CanApplyPunctuation(*Facade()),
                     m_punctuationLabel, _("Pu&nctuation:"), _("Pu&nctuation (not available for %s):"));
}

void wxTTSSpeechSettingsPanel::OnUpdateCapitals(wxUpdateUIEvent& event)
{
    // This also tells that the facade is not null, which the calls inside the loop depend on.
    const bool available = Facade() && wxTTSSpeechSettings::CanApplyCapitals(*Facade());
    ShowAvailability(event, available, m_capitalsLabel, _("C&apital letters:"),
                     _("C&apital letters (not available for %s):"));
    // A way the engine cannot apply says so in the list.
    if (!m_capitalsChoice)
        return;
    const wxArrayString modes = wxTTSCapitalsLabels();
    // The mode is used as an index into both the labels and the choice, so their order has to
    // match the values of the modes.
    for (int mode = wxTTS_CAPITALS_OFF; mode <= wxTTS_CAPITALS_SOUND; ++mode)
    {
        // When the engine can mark capitals in no way, the entries stay plain, since the row's
        // label already says so. When it can apply some ways, only the others carry the note, and
        // a later engine that can apply them gets the plain text back.
        const wxString wanted = !available || wxTTSSpeechSettings::CanApplyCapitals(*Facade(), mode)
                                    ? modes[mode]
                                    : wxString::Format(_("%s (not available for %s)"), modes[mode],
                                                       Facade()->GetCurrentHandler()->GetDisplayName());
        // Entries are rewritten only when they differ, as this too runs at each update event, and
        // a mode beyond the end of the choice is skipped.
        if (unsigned(mode) < m_capitalsChoice->GetCount() && m_capitalsChoice->GetString(mode) != wanted)
            m_capitalsChoice->SetString(mode, wanted);
    }
}

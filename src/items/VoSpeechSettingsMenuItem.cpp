// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoSpeechSettingsMenuItem.h"

#include "items/VoChoiceMenuItem.h"
#include "items/VoFolderMenuItem.h"
#include "items/VoRangeMenuItem.h"
#include "items/VoToggleMenuItem.h"
#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoModalMenu.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSCapitals.h"
#include "tts/wxTTSHandler.h"
#include "tts/wxTTSPunctuation.h"
#include "tts/wxTTSSpeechSettings.h"
#include "tts/wxTextToSpeech.h"

#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/spinctrl.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

// Builds the speech settings menu and puts the choices made in it into force. The activator makes
// the rows from the state of VoSpeech and remembers the voice and module rows of both channels,
// where 0 is the main and 1 the content channel. Toggles and ranges store their values through
// validators, while choices arrive as events at the menu item, whose handlers tell the channel
// from the event's id. A new engine brings new voices, modules and abilities, so OnEngineChoice
// refreshes those rows. Engine and voice changes end in CheckMultipleVoices, which switches
// simultaneous voices off when they no longer work together.
wxIMPLEMENT_ABSTRACT_CLASS(VoSpeechSettingsMenuItem, VoMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoSpeechSettingsActivator, VoActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoSpeechProgramLocationValidator, VoValidator);
wxIMPLEMENT_DYNAMIC_CLASS(VoSpeechDataLocationValidator, VoValidator);

namespace
{

// Indexed by channel number. Added to a base name they give the row ids the event table listens
// for: VOICE with index 1 becomes VOICE_CONTENT. A changed suffix would leave the handlers
// unreached.
const wxChar* const kSuffixes[2] = {wxT("_MAIN"), wxT("_CONTENT")};

// The punctuation and capitals rows of an engine that cannot apply them are
// disabled and say so in place of their value, which the engine would not
// heed.
void ShowAvailability(VoMenuItem* item, bool available, const wxString& labelTemplate,
                      const wxString& unavailableTemplate, const wxTextToSpeech& tts,
                      VoMenuController* controller)
{
    // Callers pass on the result of a search in the menu, which may have found nothing.
    if (!item)
        return;
    item->Enable(available);
    auto* activator = VoCastIfKindOf<VoAutoUpdateActivator>(item->GetActivator());
    if (!activator)
        return;
    // Without a current handler the engine's plain name has to do for the message.
    const wxTTSHandler* handler = tts.GetCurrentHandler();
    const wxString engine = handler ? handler->GetDisplayName() : tts.GetEngine();
    // Both cases set the template, so a row that was unavailable gets its value back once an
    // engine that can apply it is chosen.
    activator->SetLabelTemplate(available ? labelTemplate : wxString::Format(unavailableTemplate, engine));
    activator->UpdateItem(controller, item);
}

// The available label must be the same text the row is built with in Activate, because it replaces
// that label.
void ShowPunctuationAvailability(VoMenuItem* item, const wxTextToSpeech& tts, VoMenuController* controller)
{
    ShowAvailability(item, wxTTSSpeechSettings::CanApplyPunctuation(tts), _("Punctuation: %VALUE%"),
                     _("Punctuation: not available for %s"), tts, controller);
}

// The ways of marking capitals as the engine hears them: one it cannot apply
// says so in its label and description.
void CapitalsChoices(const wxTextToSpeech& tts, wxArrayString& labels, wxArrayString& ids,
                     wxArrayString& descriptions)
{
    // Fills three parallel arrays in which the position is the capitals mode. The handler takes
    // the event's number as the mode, so labels, ids and descriptions must stay in the order of
    // the wxTTS_CAPITALS constants.
    labels = wxTTSCapitalsLabels();
    ids.Clear();
    descriptions.Clear();
    for (const wxChar* id : {wxT("OFF"), wxT("PITCH"), wxT("WORD"), wxT("SOUND")})
        ids.Add(id);
    descriptions.Add(_("Capital letters sound like the others."));
    descriptions.Add(_("Capital letters are said at a higher pitch."));
    descriptions.Add(_("The word capital is said before a capital letter."));
    descriptions.Add(_("A short sound comes before a capital letter."));
    const wxTTSHandler* handler = tts.GetCurrentHandler();
    // An engine without any way of marking them has the whole row say so.
    if (!handler || !wxTTSSpeechSettings::CanApplyCapitals(tts))
        return;
    // The mode doubles as the array index, so the constants have to start at 0 and run without
    // gaps. An unsupported way is only relabelled, not removed, since removing it would shift the
    // positions of those after it.
    for (int mode = wxTTS_CAPITALS_OFF; mode <= wxTTS_CAPITALS_SOUND; ++mode)
        if (!wxTTSSpeechSettings::CanApplyCapitals(tts, mode))
        {
            labels[mode] =
                wxString::Format(_("%s (not available for %s)"), labels[mode], handler->GetDisplayName());
            descriptions[mode] =
                wxString::Format(_("%s cannot mark capital letters this way: they sound like the others."),
                                 handler->GetDisplayName());
        }
}

// The choices are replaced first, so that the redraw in ShowAvailability works with the labels of
// the present engine. For an item that is no choice item only the availability is shown.
void ShowCapitalsAvailability(VoMenuItem* item, const wxTextToSpeech& tts, VoMenuController* controller)
{
    if (auto* choice = VoCastIfKindOf<VoChoiceMenuItem>(item))
    {
        wxArrayString labels, ids, descriptions;
        CapitalsChoices(tts, labels, ids, descriptions);
        choice->SetChoices(labels, ids, descriptions);
    }
    ShowAvailability(item, wxTTSSpeechSettings::CanApplyCapitals(tts), _("Capital letters: %VALUE%"),
                     _("Capital letters: not available for %s"), tts, controller);
}

// Waits, for three seconds at most, while tts speaks. Events other than the
// user's input and timers go on being handled meanwhile (an engine program's
// end is one); keys and clicks wait for afterwards.
void LetAnnouncementFinish(wxTextToSpeech& tts)
{
    // With no loop running, or from inside another yield, it returns at once: the wait depends on
    // handling events, and yields must not be nested.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop || loop->IsYielding())
        return;
    const wxLongLong deadline = wxGetLocalTimeMillis() + 3000;
    // Paused speech would not end by itself, so it is not waited for. If speech starts at 10000 ms
    // and goes on, the loop gives up at 13000.
    while (tts.IsSpeaking() && !tts.IsPaused() && wxGetLocalTimeMillis() < deadline)
    {
        // Leaving out user input keeps a key press from starting another menu action in the middle
        // of an engine change.
        loop->YieldFor(wxEVT_CATEGORY_ALL & ~(wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_TIMER));
        // A short sleep between rounds keeps the wait from taking up a whole processor core.
        wxMilliSleep(5);
    }
}

// Whatever is not the given main id counts as the content channel, so a handler must pass the main
// id of the very row type it is connected to. In OnVolume, VOLUME_MAIN gives 0 and VOLUME_CONTENT
// gives 1.
int ChannelOf(const wxEvent& event, const char* mainId)
{
    return event.GetId() == wxXmlResource::GetXRCID(mainId) ? 0 : 1;
}

// The voice's place in the engine's list, found without regard to case: an
// engine such as eSpeak matches names so, and its list holds the spelling
// to show. -1 when it is not listed.
int VoiceIndex(const wxArrayString& voices, const wxString& voice)
{
    // No voice name means no selection, without a search.
    if (voice.empty())
        return -1;
    // The second argument turns off case sensitivity: "EN-gb" finds a listed "en-GB" and the row
    // then shows the listed spelling.
    const int index = voices.Index(voice, false);
    return index == wxNOT_FOUND ? -1 : index;
}

// Gives a voice choice the engine's current list and voice.
void RefillVoices(VoChoiceMenuItem* voiceItem, const wxTextToSpeech& tts, VoMenuController* controller)
{
    // There is no voice row before the menu has been built, or when its item is gone.
    if (!voiceItem)
        return;
    const wxArrayString voices = tts.GetAvailableVoices();
    // One array serves as labels, ids and descriptions. The new list must be set before the
    // selection, which is an index into it.
    voiceItem->SetChoices(voices, voices, voices);
    voiceItem->SetSelection(VoiceIndex(voices, tts.GetVoice()));
    // The controller may be null here; the location validators call it that way.
    if (VoActivator* activator = voiceItem->GetActivator())
        activator->UpdateItem(controller, voiceItem);
}

// The choice of the engine's output modules, the first being the user's own
// configured default; null for an engine without modules.
VoChoiceMenuItem* MakeModuleItem(const wxTextToSpeech& tts, const wxString& suffix)
{
    // The caller owns the returned row until it is added to a menu. An engine that has no handler
    // is treated like one without modules.
    const wxTTSHandler* handler = tts.FindHandler(tts.GetEngine());
    const wxArrayString modules = handler ? handler->GetAvailableModules() : wxArrayString();
    if (modules.empty())
        return nullptr;
    wxArrayString labels, ids;
    // Puts the default at index 0 and so shifts the modules by one: with modules a and b, the ids
    // have three entries and b is at index 2.
    labels.Add(_("User default"));
    ids.Add(wxString());
    for (const wxString& module : modules)
    {
        labels.Add(module);
        ids.Add(module);
    }
    // The handler cannot be null here, as the module list would have been empty. A configured
    // module the engine does not list falls back to index 0, the user default.
    const int index = ids.Index(handler->GetPropertyString(wxT("Output module")));
    return new VoChoiceMenuItem(
        _("Output module: %VALUE%"), _("Choose the synthesizer the speech service speaks with."),
        wxT("OUTPUTMODULE") + suffix, labels, ids, labels, index == wxNOT_FOUND ? 0 : index);
}

// Redraws a row whose value was changed behind its activator's back.
void RefreshRow(VoMenuController* controller, VoMenuItem* item)
{
    // The item itself must not be null; only its activator is checked.
    if (VoActivator* activator = item->GetActivator())
        activator->UpdateItem(controller, item);
}

} // namespace

// VoSpeechSettingsMenuItem

// clang-format off
// The range items send plain command events of the spin control's type.
wxBEGIN_EVENT_TABLE(VoSpeechSettingsMenuItem, VoMenuItem)
    EVT_CHOICE(XRCID("SPEECHENGINE_MAIN"), VoSpeechSettingsMenuItem::OnEngineChoice)
    EVT_CHOICE(XRCID("SPEECHENGINE_CONTENT"), VoSpeechSettingsMenuItem::OnEngineChoice)
    EVT_CHOICE(XRCID("VOICE_MAIN"), VoSpeechSettingsMenuItem::OnVoiceChoice)
    EVT_CHOICE(XRCID("VOICE_CONTENT"), VoSpeechSettingsMenuItem::OnVoiceChoice)
    EVT_CHOICE(XRCID("OUTPUTMODULE_MAIN"), VoSpeechSettingsMenuItem::OnModuleChoice)
    EVT_CHOICE(XRCID("OUTPUTMODULE_CONTENT"), VoSpeechSettingsMenuItem::OnModuleChoice)
    EVT_CHOICE(XRCID("PUNCTUATION_MAIN"), VoSpeechSettingsMenuItem::OnPunctuationChoice)
    EVT_CHOICE(XRCID("PUNCTUATION_CONTENT"), VoSpeechSettingsMenuItem::OnPunctuationChoice)
    EVT_CHOICE(XRCID("CAPITALS_MAIN"), VoSpeechSettingsMenuItem::OnCapitalsChoice)
    EVT_CHOICE(XRCID("CAPITALS_CONTENT"), VoSpeechSettingsMenuItem::OnCapitalsChoice)
    EVT_CHOICE(XRCID("TYPING_ECHO"), VoSpeechSettingsMenuItem::OnTypingEchoChoice)
    EVT_COMMAND(XRCID("VOLUME_MAIN"), wxEVT_SPINCTRL, VoSpeechSettingsMenuItem::OnVolume)
    EVT_COMMAND(XRCID("VOLUME_CONTENT"), wxEVT_SPINCTRL, VoSpeechSettingsMenuItem::OnVolume)
    EVT_COMMAND(XRCID("SPEED_MAIN"), wxEVT_SPINCTRL, VoSpeechSettingsMenuItem::OnSpeed)
    EVT_COMMAND(XRCID("SPEED_CONTENT"), wxEVT_SPINCTRL, VoSpeechSettingsMenuItem::OnSpeed)
    EVT_CHECKBOX(XRCID("ENABLE_MULTIPLEVOICES"), VoSpeechSettingsMenuItem::OnMultipleVoices)
    EVT_CHECKBOX(XRCID("KEEP_OWNENGINE"), VoSpeechSettingsMenuItem::OnKeepOwnEngine)
wxEND_EVENT_TABLE()

VoSpeechSettingsMenuItem::VoSpeechSettingsMenuItem(VoMenuController* controller, VoSpeech* speech)
    : VoMenuItem(_("Speech Settings"), _("Lets you change various speech options."), wxEmptyString,
                 new VoSpeechSettingsActivator(speech)),
      m_speech(speech), m_controller(controller)
{
    // The rows depend on the engines in use, so the activator makes them when the item is chosen.
    SetDynamic(true);
}
// clang-format on

VoMenuItem* VoSpeechSettingsMenuItem::Clone() const
{
    // The clone controls the same speech object and the same controller as the original.
    VoSpeechSettingsMenuItem* item = new VoSpeechSettingsMenuItem(m_controller, m_speech);
    item->Copy(*this);
    return item;
}

// Lets the running announcement end, switches the engine, and on success gives it the channel's
// stored settings and records its name. On failure it goes back to the previous engine and
// corrects the row. Either way the dependent rows are then refreshed from the engine in force.
void VoSpeechSettingsMenuItem::OnEngineChoice(wxCommandEvent& event)
{
    if (!m_speech)
        return;
    const int channel = ChannelOf(event, "SPEECHENGINE_MAIN");
    wxTextToSpeech& tts = m_speech->GetTextToSpeech(channel, false);
    wxTTSSpeechSettings& settings = m_speech->GetSpeechSettings(channel, false);

    // Two parallel lists: the event's number is a position in both, as the engine row was filled
    // from them.
    const wxArrayString names = tts.GetEngineNames();
    const wxArrayString displayNames = tts.GetEngineDisplayNames();
    const int index = event.GetInt();
    if (index < 0 || size_t(index) >= names.size())
        return;
    const wxString name = names[index];
    // Falls back to the internal name if the list of display names is shorter.
    const wxString displayName = size_t(index) < displayNames.size() ? displayNames[index] : name;
    if (name.empty())
        return;

    // The choice was just announced ("Activating ..."): it is heard to its
    // end before the engine that says it is replaced or says more.
    LetAnnouncementFinish(tts);
    m_speech->StopSpeech();
    // Must be read before SetEngine, as it is the only record of where to go back to.
    const wxString previous = tts.GetEngine();
    if (tts.SetEngine(name))
    {
        // The new engine speaks at the speed and volume the menu shows.
        tts.SetSpeed(settings.m_speed, wxTTS_UNITS_PERCENT);
        // These values come from the stored settings and not from the old engine, which is how a
        // level the old engine could not apply reaches one that can.
        tts.SetVolume(settings.m_volume, wxTTS_UNITS_PERCENT);
        tts.SetPitch(settings.m_pitch, wxTTS_UNITS_PERCENT);
        wxTTSSpeechSettings::ApplyPunctuation(tts, settings.m_punctuation);
        wxTTSSpeechSettings::ApplyCapitals(tts, settings.m_capitals);
        // Kept: the choice menu's return to this menu purges the queue before
        // the new engine has said a word.
        if (m_controller)
            m_controller->EmitSpeechEvent(wxT("TEXT"),
                                          wxString::Format(_("Selected speech engine %s"), displayName), 0,
                                          VoSPEECH_KEEP | (channel == 1 ? VoSPEECH_CONTENT : 0));
        // Recorded only after the switch has succeeded, so a failed choice does not end up in the
        // settings.
        settings.m_engine = name;
    }
    else
    {
        // A failed attempt is not assumed to have left the old engine in place, so it is set
        // again.
        tts.SetEngine(previous);
        // What is heard is what is shown: the choice goes back to the
        // engine in force.
        if (VoChoiceMenuItem* choice = VoCastIfKindOf<VoChoiceMenuItem>(event.GetEventObject()))
        {
            // Asks the engine object instead of using the previous name, so the row tells the
            // truth even if going back failed too. An engine that is not listed leaves the row
            // without a selection.
            const int inForce = names.Index(tts.GetEngine());
            choice->SetSelection(inForce == wxNOT_FOUND ? -1 : inForce);
            RefreshRow(m_controller, choice);
        }
    }

    if (auto* activator = VoCastIfKindOf<VoSpeechSettingsActivator>(GetActivator()))
    {
        RefillVoices(activator->GetVoiceItem(channel), tts, m_controller);
        // May delete the module row and make another, so a pointer to the old one must not be used
        // after this call.
        activator->UpdateModuleItem(channel);
        // The punctuation and capitals rows are not remembered by the activator. They are found by
        // id in the menu that holds the voice row, and skipped when there is no such menu.
        VoChoiceMenuItem* voiceItem = activator->GetVoiceItem(channel);
        if (VoMenu* menu = voiceItem ? voiceItem->GetParent() : nullptr)
        {
            ShowPunctuationAvailability(menu->FindItem(wxString(wxT("PUNCTUATION")) + kSuffixes[channel]),
                                        tts, m_controller);
            ShowCapitalsAvailability(menu->FindItem(wxString(wxT("CAPITALS")) + kSuffixes[channel]), tts,
                                     m_controller);
        }
    }
    // The new engine may be unable to speak beside that of the other channel.
    CheckMultipleVoices();
}

// The event's number is a position in the row's ids, where 0 stands for the user's default and the
// modules follow. An index outside the list is ignored. The order is fixed: the module is set,
// then the voice is reset, and then the voice row is filled from the result.
void VoSpeechSettingsMenuItem::OnModuleChoice(wxCommandEvent& event)
{
    if (!m_speech)
        return;
    const int channel = ChannelOf(event, "OUTPUTMODULE_MAIN");
    VoChoiceMenuItem* choice = VoCastIfKindOf<VoChoiceMenuItem>(event.GetEventObject());
    const int index = event.GetInt();
    if (!choice || index < 0 || size_t(index) >= choice->GetIds().size())
        return;
    wxTextToSpeech& tts = m_speech->GetTextToSpeech(channel, false);
    wxTTSHandler* handler = tts.FindHandler(tts.GetEngine());
    if (!handler)
        return;
    m_speech->StopSpeech();
    handler->SetProperty(wxT("Output module"), choice->GetIds()[index]);
    // Each module has voices of its own: the new one starts on its default.
    handler->SetVoice(wxString());
    if (auto* activator = VoCastIfKindOf<VoSpeechSettingsActivator>(GetActivator()))
        RefillVoices(activator->GetVoiceItem(channel), tts, m_controller);
}

// The voice rows use the same text as label and id, so the event's string names the voice
// whichever of the two it carries.
void VoSpeechSettingsMenuItem::OnVoiceChoice(wxCommandEvent& event)
{
    if (!m_speech)
        return;
    m_speech->StopSpeech();
    m_speech->GetTextToSpeech(ChannelOf(event, "VOICE_MAIN"), false).SetVoice(event.GetString());
    CheckMultipleVoices();
}

// The event's number is the punctuation level itself, and one outside NONE to ALL is dropped. It
// is stored as well as applied, because OnEngineChoice gives the stored level to the next engine.
void VoSpeechSettingsMenuItem::OnPunctuationChoice(wxCommandEvent& event)
{
    if (!m_speech || event.GetInt() < wxTTS_PUNCTUATION_NONE || event.GetInt() > wxTTS_PUNCTUATION_ALL)
        return;
    const int channel = ChannelOf(event, "PUNCTUATION_MAIN");
    m_speech->GetSpeechSettings(channel, false).m_punctuation = event.GetInt();
    // Heard from the next utterance on: the menu's return says it.
    wxTTSSpeechSettings::ApplyPunctuation(m_speech->GetTextToSpeech(channel, false), event.GetInt());
}

// A mode the present engine cannot apply is stored all the same and takes effect with an engine
// that can.
void VoSpeechSettingsMenuItem::OnCapitalsChoice(wxCommandEvent& event)
{
    if (!m_speech || event.GetInt() < wxTTS_CAPITALS_OFF || event.GetInt() > wxTTS_CAPITALS_SOUND)
        return;
    const int channel = ChannelOf(event, "CAPITALS_MAIN");
    m_speech->GetSpeechSettings(channel, false).m_capitals = event.GetInt();
    wxTTSSpeechSettings::ApplyCapitals(m_speech->GetTextToSpeech(channel, false), event.GetInt());
}

// The choice goes into the policy alone; no engine has to be told.
void VoSpeechSettingsMenuItem::OnTypingEchoChoice(wxCommandEvent& event)
{
    if (m_speech && event.GetInt() >= VoTYPING_ECHO_BY_VERBOSITY && event.GetInt() <= VoTYPING_ECHO_BOTH)
        m_speech->GetPolicy().m_typingEcho = event.GetInt();
}

// Only the engine is set here. The stored volume is written by the row's range validator, which
// points at the same channel's settings. The row runs from 1 to 100, so its number is already a
// percentage.
void VoSpeechSettingsMenuItem::OnVolume(wxCommandEvent& event)
{
    if (m_speech)
        m_speech->GetTextToSpeech(ChannelOf(event, "VOLUME_MAIN"), false)
            .SetVolume(event.GetInt(), wxTTS_UNITS_PERCENT);
}

// Like OnVolume: the engine here, the stored speed through the row's validator.
void VoSpeechSettingsMenuItem::OnSpeed(wxCommandEvent& event)
{
    if (m_speech)
        m_speech->GetTextToSpeech(ChannelOf(event, "SPEED_MAIN"), false)
            .SetSpeed(event.GetInt(), wxTTS_UNITS_PERCENT);
}

// The state is read from the policy, which the toggle's validator writes, and not from the event.
void VoSpeechSettingsMenuItem::OnMultipleVoices(wxCommandEvent& WXUNUSED(event))
{
    CheckMultipleVoices();
}

void VoSpeechSettingsMenuItem::OnKeepOwnEngine(wxCommandEvent& WXUNUSED(event))
{
    // The toggle has stored the choice; this puts it in force.
    if (m_speech)
        m_speech->KeepOwnEngineBesideScreenReader(m_speech->GetPolicy().m_keepOwnEngine);
}

// Keeps the multiple voices flag from staying on with voices that cannot speak together. Called
// after a change of engine or voice and after the toggle itself.
void VoSpeechSettingsMenuItem::CheckMultipleVoices()
{
    if (!m_speech)
        return;
    VoSpeechPolicy& policy = m_speech->GetPolicy();
    if (policy.m_enableMultipleVoices && !m_speech->CanUseMultipleVoices())
    {
        // Cleared before the alert is shown, so whatever runs while the alert is open already
        // finds the mode off.
        policy.m_enableMultipleVoices = false;
        VoModalAlertMenu alert(
            m_controller, this, _("Could not enable multiple voices"),
            _("The selected voices were not compatible for simultaneous speech, so multiple "
              "voices have been disabled."),
            _("Sorry, the current voices are incompatible"), 0, _("OK"), _("Cancel"), _("Yes"), _("No"),
            wxT("OK"));
        alert.ShowModal();
    }
    // Runs whether or not the flag was changed above, so switching the mode off takes effect here
    // as well.
    m_speech->ApplyMultipleVoices();
}

// VoSpeechSettingsActivator

VoActivator* VoSpeechSettingsActivator::Clone() const
{
    // The remembered rows are taken over one by one, so the clone's handlers refresh the same rows
    // as the original's until Activate builds others.
    VoSpeechSettingsActivator* copy = new VoSpeechSettingsActivator(m_speech);
    copy->Copy(*this);
    copy->m_mainVoiceItem = m_mainVoiceItem;
    copy->m_contentVoiceItem = m_contentVoiceItem;
    copy->m_moduleItems[0] = m_moduleItems[0];
    copy->m_moduleItems[1] = m_moduleItems[1];
    return copy;
}

// Any channel other than 1 means the main one. Null for an engine without modules and before the
// menu is built.
VoChoiceMenuItem* VoSpeechSettingsActivator::GetModuleItem(int channel) const
{
    return VoCastIfKindOf<VoChoiceMenuItem>(m_moduleItems[channel == 1 ? 1 : 0].get());
}

// Replaces the module row after an engine change, as the new engine may have other modules or
// none. The voice row gives both the menu and the place. Without it, or without speech, nothing is
// done.
void VoSpeechSettingsActivator::UpdateModuleItem(int channel)
{
    VoChoiceMenuItem* voiceItem = GetVoiceItem(channel);
    VoMenu* menu = voiceItem ? voiceItem->GetParent() : nullptr;
    if (!m_speech || !menu)
        return;
    const int c = channel == 1 ? 1 : 0;
    if (VoMenuItem* old = m_moduleItems[c].get())
    {
        // Taken out of the menu before it is deleted, or the menu would keep a pointer to a row
        // that no longer exists.
        menu->RemoveItem(old);
        delete old;
    }
    // Null when the engine has no modules. The assignment below then also clears the reference to
    // the old row.
    VoChoiceMenuItem* item = MakeModuleItem(m_speech->GetTextToSpeech(c, false), kSuffixes[c]);
    m_moduleItems[c] = item;
    if (!item)
        return;
    // The voice row's parent is this menu, so the search finds it. With the engine row at 0 and
    // the voice at 1, the module row goes in at 2, the same place Activate gives it.
    size_t at = 0;
    while (at < menu->GetItemCount() && menu->GetItem(at) != voiceItem)
        ++at;
    menu->InsertItem(item, at + 1);
}

// Null until Activate has built the rows; callers must check.
VoChoiceMenuItem* VoSpeechSettingsActivator::GetVoiceItem(int channel) const
{
    VoMenuItem* item = channel == 1 ? m_contentVoiceItem.get() : m_mainVoiceItem.get();
    return VoCastIfKindOf<VoChoiceMenuItem>(item);
}

// Builds the whole menu anew from the current policy, settings and engines, and remembers the new
// voice and module rows. Validators are given the addresses of fields in the policy and the
// settings, so the speech object must outlive the menu. Without speech there is no menu.
VoMenu* VoSpeechSettingsActivator::Activate(VoMenuController* WXUNUSED(controller),
                                            VoMenuItem* WXUNUSED(item))
{
    if (!m_speech)
        return nullptr;
    VoSpeechPolicy& policy = m_speech->GetPolicy();

    VoMenu* menu = new VoMenu(_("Speech Settings"), _("Lets you change various speech options."));

    VoToggleMenuItem* speechToggle =
        new VoToggleMenuItem(_("Speech is off"), _("Speech is on"), _("Switch speech on and off."),
                             wxT("ENABLESPEECH"), policy.m_enableSpeech);
    // The validator writes to the policy field itself, so this row needs no handler in the event
    // table.
    speechToggle->SetValidator(new VoToggleValidator(&policy.m_enableSpeech));
    menu->AddItem(speechToggle);

    VoToggleMenuItem* voicesToggle =
        new VoToggleMenuItem(_("Multiple voices mode is off"), _("Multiple voices mode is on"),
                             _("Switch multiple simultaneous voices mode on and off, for voicing content "
                               "without it being interrupted "
                               "by user interface voicing. Not all speech engines support several voices "
                               "playing at the same time. "
                               "However, you can often use different speech engines simultaneously."),
                             wxT("ENABLE_MULTIPLEVOICES"), policy.m_enableMultipleVoices);
    voicesToggle->SetValidator(new VoToggleValidator(&policy.m_enableMultipleVoices));
    menu->AddItem(voicesToggle);

    // Only where it matters: while a screen reader runs.
    if (m_speech->IsScreenReaderRunning())
    {
        VoToggleMenuItem* keepToggle = new VoToggleMenuItem(
            _("Beside the screen reader: speaking through Speech Dispatcher"),
            _("Beside the screen reader: speaking through the own engine"),
            _("Switch between taking turns with the screen reader through Speech Dispatcher and speaking "
              "through this program's own engine, which can sound at the same time as the screen reader."),
            wxT("KEEP_OWNENGINE"), policy.m_keepOwnEngine);
        // The field is stored by the validator, and OnKeepOwnEngine then reads it to put the
        // choice in force.
        keepToggle->SetValidator(new VoToggleValidator(&policy.m_keepOwnEngine));
        menu->AddItem(keepToggle);

        // Read at each move and focus: nothing to put in force.
        VoToggleMenuItem* controlsToggle = new VoToggleMenuItem(
            _("Menu items and dialog controls: spoken by this program"),
            _("Menu items and dialog controls: spoken by the screen reader"),
            _("Switch between this program speaking the menu items and the focused controls of its "
              "dialogs, kept from the screen reader's voice, and leaving them to the screen reader. "
              "The screen reader's braille shows the menu items either way."),
            wxT("SCREENREADER_CONTROLS"), policy.m_screenReaderSpeaksControls);
        controlsToggle->SetValidator(new VoToggleValidator(&policy.m_screenReaderSpeaksControls));
        menu->AddItem(controlsToggle);
    }

    // The range matches the description; the echo texts further down refer to its levels 4 and 5.
    VoRangeMenuItem* verbosity =
        new VoRangeMenuItem(_("Verbosity: %VALUE%"),
                            _("Set the verbosity to a value between 1 (least verbose) and 5 (most verbose)."),
                            wxT("VERBOSITY"), 1, 5, policy.m_verbosity);
    verbosity->SetValidator(new VoRangeValidator(&policy.m_verbosity));
    menu->AddItem(verbosity);

    // The position in this array is the channel number handed to VoSpeech, so the main voice must
    // stay first.
    const struct
    {
        const wxChar* id;
        wxString label;
        wxString description;
    } channels[2] = {
        {wxT("MAINCHANNELITEM"), _("Main voice settings"),
         _("Change settings for the main voice, used for voicing the user interface.")},
        {wxT("CONTENTCHANNELITEM"), _("Content voice settings"),
         _("Change settings for the content voice, used for voicing content such as large amounts of text.")},
    };
    for (int c = 0; c < 2; ++c)
    {
        VoMenuItem* channelItem = new VoMenuItem(channels[c].label, channels[c].description, channels[c].id);
        VoMenu* channelMenu = new VoMenu(channels[c].label, channels[c].description);

        // References, not copies: the validators below keep pointers to this engine object and
        // these settings after the method has returned.
        wxTextToSpeech& tts = m_speech->GetTextToSpeech(c, false);
        wxTTSSpeechSettings& settings = m_speech->GetSpeechSettings(c, false);
        const wxString suffix = kSuffixes[c];

        const wxArrayString engines = tts.GetEngineNames();
        // An engine that is not in the list shows the first entry, whereas an unlisted voice
        // further down leaves its row without a selection.
        const int engineIndex = engines.Index(tts.GetEngine());
        channelMenu->AddItem(new VoChoiceMenuItem(_("Speech engine: %VALUE%"), _("Choose a speech engine."),
                                                  wxT("SPEECHENGINE") + suffix, tts.GetEngineDisplayNames(),
                                                  engines, tts.GetEngineDescriptions(),
                                                  engineIndex == wxNOT_FOUND ? 0 : engineIndex));

        const wxArrayString voices = tts.GetAvailableVoices();
        VoChoiceMenuItem* voiceItem =
            new VoChoiceMenuItem(_("Voice: %VALUE%"), _("Choose a voice."), wxT("VOICE") + suffix, voices,
                                 voices, voices, VoiceIndex(voices, tts.GetVoice()));
        channelMenu->AddItem(voiceItem);
        (c == 0 ? m_mainVoiceItem : m_contentVoiceItem) = voiceItem;

        // Placed straight after the voice row. UpdateModuleItem inserts its replacement at the
        // same place, so the order of the rows survives an engine change.
        VoChoiceMenuItem* moduleItem = MakeModuleItem(tts, suffix);
        m_moduleItems[c] = moduleItem;
        if (moduleItem)
            channelMenu->AddItem(moduleItem);

        // The limits are percentages, as OnVolume passes the number on in percent units. The last
        // percent sign of the label is not part of the placeholder.
        VoRangeMenuItem* volume = new VoRangeMenuItem(
            _("Volume: %VALUE%%"), _("Set the volume to a value between 1 (quiet) and 100 (loud)."),
            wxT("VOLUME") + suffix, 1, 100, settings.m_volume);
        volume->SetValidator(new VoRangeValidator(&settings.m_volume));
        channelMenu->AddItem(volume);

        VoRangeMenuItem* speed = new VoRangeMenuItem(
            _("Speed: %VALUE%%"), _("Set the volume to a value between 1 (slow) and 100 (fast)."),
            wxT("SPEED") + suffix, 1, 100, settings.m_speed);
        speed->SetValidator(new VoRangeValidator(&settings.m_speed));
        channelMenu->AddItem(speed);

        // The ids and descriptions must follow the order of the wxTTS_PUNCTUATION constants,
        // because OnPunctuationChoice uses the chosen position as the level.
        wxArrayString levels = wxTTSPunctuationLabels(), levelIds, levelDescriptions;
        for (const wxChar* id : {wxT("NONE"), wxT("SOME"), wxT("MOST"), wxT("ALL")})
            levelIds.Add(id);
        levelDescriptions.Add(_("No punctuation marks are spoken by name."));
        levelDescriptions.Add(_("Symbols such as the at sign, the hash and the percent sign are spoken."));
        levelDescriptions.Add(_("Also brackets, quotes, dashes, colons and semicolons."));
        levelDescriptions.Add(_("Every punctuation mark, full stops and commas too."));
        // A stored level outside the range is brought to the nearest valid one for display:
        // anything above ALL selects ALL. The stored setting itself is not changed here.
        VoChoiceMenuItem* punctuation = new VoChoiceMenuItem(
            _("Punctuation: %VALUE%"), _("Choose which punctuation marks are spoken by name."),
            wxT("PUNCTUATION") + suffix, levels, levelIds, levelDescriptions,
            std::clamp(settings.m_punctuation, int(wxTTS_PUNCTUATION_NONE), int(wxTTS_PUNCTUATION_ALL)));
        // The row is not in a menu yet, so there is no controller to pass. This replaces the label
        // if the engine cannot apply punctuation.
        ShowPunctuationAvailability(punctuation, tts, nullptr);
        channelMenu->AddItem(punctuation);

        wxArrayString modes, modeIds, modeDescriptions;
        CapitalsChoices(tts, modes, modeIds, modeDescriptions);
        // Clamped like the punctuation level, so the selection is a valid position among the four
        // modes.
        VoChoiceMenuItem* capitals = new VoChoiceMenuItem(
            _("Capital letters: %VALUE%"), _("Choose how capital letters are marked."),
            wxT("CAPITALS") + suffix, modes, modeIds, modeDescriptions,
            std::clamp(settings.m_capitals, int(wxTTS_CAPITALS_OFF), int(wxTTS_CAPITALS_SOUND)));
        ShowCapitalsAvailability(capitals, tts, nullptr);
        channelMenu->AddItem(capitals);

        VoFileMenuItem* program = new VoFileMenuItem(
            _("Program location: %FILE%"), _("Choose a command for the engine, where applicable."),
            wxT("COMMAND_LOCATION") + suffix, tts.GetProgramLocation(), wxT("*"), 0);
        // The validator gets the voice row too, because a new program location can change the
        // voices on offer.
        program->SetValidator(new VoSpeechProgramLocationValidator(&tts, voiceItem));
        channelMenu->AddItem(program);

        VoFolderMenuItem* data = new VoFolderMenuItem(
            _("Voice data location: %FOLDER%"), _("Choose a data location for the engine, where applicable."),
            wxT("DATA_LOCATION") + suffix, tts.GetDataLocation(), wxT("*"), 0);
        data->SetValidator(new VoSpeechDataLocationValidator(&tts, voiceItem));
        channelMenu->AddItem(data);

        channelMenu->AddItem(new VoGoUpMenuItem);
        // The channel's rows are complete before the submenu is attached and the channel joins the
        // main menu.
        channelItem->SetSubMenu(channelMenu);
        menu->AddItem(channelItem);
    }

    // After the voices, so that the voices keep their place in the menu.
    wxArrayString echoes = VoTypingEchoLabels(), echoIds, echoDescriptions;
    // In the order of the VoTYPING_ECHO constants, since OnTypingEchoChoice stores the chosen
    // position directly. Labels and descriptions must keep the same order.
    for (const wxChar* id : {wxT("BY_VERBOSITY"), wxT("OFF"), wxT("CHARACTERS"), wxT("WORDS"), wxT("BOTH")})
        echoIds.Add(id);
    echoDescriptions.Add(_("Typed characters are said at verbosity 4 and 5."));
    echoDescriptions.Add(_("Nothing typed is said."));
    echoDescriptions.Add(_("Each typed character is said."));
    echoDescriptions.Add(_("Each word is said when it is ended by a space or a punctuation mark."));
    echoDescriptions.Add(_("Each typed character is said, and each word when it ends."));
    menu->AddItem(new VoChoiceMenuItem(
        _("Typing echo: %VALUE%"), _("Choose what is said while you type in a text field."),
        wxT("TYPING_ECHO"), echoes, echoIds, echoDescriptions,
        std::clamp(policy.m_typingEcho, int(VoTYPING_ECHO_BY_VERBOSITY), int(VoTYPING_ECHO_BOTH))));

    menu->AddItem(new VoGoUpMenuItem);
    return menu;
}

// Location validators

namespace
{

// Moves one location between an engine and a folder or file item; the item
// is shown empty and disabled for engines without that location.
void LocationToMenu(VoMenuItem* menuItem, wxTextToSpeech* tts, int capability, bool& transferring,
                    wxString (wxTextToSpeech::*get)() const)
{
    // One cast serves both location rows, so a file row has to be a kind of folder row for its
    // path to be set here.
    VoFolderMenuItem* item = VoCastIfKindOf<VoFolderMenuItem>(menuItem);
    // A transfer already under way ends here, which breaks the circle of SetPath calling the
    // validator again.
    if (!item || !tts || transferring)
        return;
    // SetPath writes straight back through this validator; that would only
    // store the engine's own value again.
    transferring = true;
    const bool capable = tts->HasCapability(capability);
    // The location is read through the member pointer only if the engine has the capability.
    item->SetPath(capable ? (tts->*get)() : wxString());
    item->Enable(capable);
    // Must be cleared again, or later edits of the row would be ignored by TransferDataFromMenu.
    transferring = false;
}

} // namespace

// Returns true even when there was nothing to show: a missing row or engine is not treated as an
// error.
bool VoSpeechProgramLocationValidator::TransferDataToMenu()
{
    LocationToMenu(GetMenuItem(), m_textToSpeech, wxTTS_CAP_PROGRAM_LOCATION, m_transferring,
                   &wxTextToSpeech::GetProgramLocation);
    return true;
}

// Stores the row's path in the engine. A disabled row, a transfer from the engine and an unchanged
// path all end early with true, so the voice list is not read again without need.
bool VoSpeechProgramLocationValidator::TransferDataFromMenu()
{
    VoFolderMenuItem* item = VoCastIfKindOf<VoFolderMenuItem>(GetMenuItem());
    if (!item || !m_textToSpeech || m_transferring ||
        !m_textToSpeech->HasCapability(wxTTS_CAP_PROGRAM_LOCATION) ||
        item->GetPath() == m_textToSpeech->GetProgramLocation())
        return true;
    // Set before the voices are refilled, because RefillVoices reads the list from the engine.
    m_textToSpeech->SetProgramLocation(item->GetPath());
    // A program may bring its own voices folder. Without a controller: the
    // row is redrawn when its menu is next updated.
    RefillVoices(VoCastIfKindOf<VoChoiceMenuItem>(m_voiceItem.get()), *m_textToSpeech, nullptr);
    return true;
}

// The clone refers to the same engine and the same voice row; the constructor takes both before
// Copy adds the base part.
VoValidator* VoSpeechProgramLocationValidator::Clone() const
{
    VoSpeechProgramLocationValidator* copy =
        new VoSpeechProgramLocationValidator(m_textToSpeech, m_voiceItem.get());
    copy->Copy(*this);
    return copy;
}

// Works as for the program location, with the data capability and getter. The two validators have
// separate flags, so a transfer in one does not block the other.
bool VoSpeechDataLocationValidator::TransferDataToMenu()
{
    LocationToMenu(GetMenuItem(), m_textToSpeech, wxTTS_CAP_DATA_LOCATION, m_transferring,
                   &wxTextToSpeech::GetDataLocation);
    return true;
}

// The equality check also matters after TransferDataToMenu: a path that came from the engine is
// not sent back to it.
bool VoSpeechDataLocationValidator::TransferDataFromMenu()
{
    VoFolderMenuItem* item = VoCastIfKindOf<VoFolderMenuItem>(GetMenuItem());
    if (!item || !m_textToSpeech || m_transferring ||
        !m_textToSpeech->HasCapability(wxTTS_CAP_DATA_LOCATION) ||
        item->GetPath() == m_textToSpeech->GetDataLocation())
        return true;
    m_textToSpeech->SetDataLocation(item->GetPath());
    // Another data folder may hold other voices. The selection is looked up again by name and
    // becomes empty if the current voice is not among them.
    RefillVoices(VoCastIfKindOf<VoChoiceMenuItem>(m_voiceItem.get()), *m_textToSpeech, nullptr);
    return true;
}

VoValidator* VoSpeechDataLocationValidator::Clone() const
{
    // Shares the engine and the voice row with the original, so a path set through the clone
    // refreshes that same row.
    VoSpeechDataLocationValidator* copy =
        new VoSpeechDataLocationValidator(m_textToSpeech, m_voiceItem.get());
    copy->Copy(*this);
    return copy;
}

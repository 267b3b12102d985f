// SPDX-License-Identifier: GPL-3.0-or-later
// The whole speech configuration in the accessible menu: speech on or off,
// multiple voices, verbosity, and for each speech channel the engine, voice,
// volume, speed and the engine's program and voice data locations. Choosing
// the item builds the menu from the speech object's current state; the item
// reacts to the engine, voice, volume, speed and multiple-voices events of
// that menu so that each change is heard at once.
#pragma once

#include "menu/VoActivator.h"
#include "menu/VoMenuItem.h"
#include "menu/VoValidator.h"

#include <wx/weakref.h>

class VoChoiceMenuItem;
class VoMenuController;
class VoSpeech;
class wxTextToSpeech;

class VoSpeechSettingsMenuItem : public VoMenuItem
{
public:
    VoSpeechSettingsMenuItem(VoMenuController* controller = nullptr, VoSpeech* speech = nullptr);

    VoMenuItem* Clone() const override;

    // Switches multiple voices off, with an alert saying why, when the two
    // channels' voices cannot speak at once; then applies the mode.
    void CheckMultipleVoices();

    VoSpeech* GetSpeech() const { return m_speech; }
    VoMenuController* GetController() const { return m_controller; }

private:
    void OnEngineChoice(wxCommandEvent& event);
    void OnVoiceChoice(wxCommandEvent& event);
    void OnModuleChoice(wxCommandEvent& event);
    // Sets the channel's punctuation level.
    void OnPunctuationChoice(wxCommandEvent& event);
    // Sets how the channel marks capital letters.
    void OnCapitalsChoice(wxCommandEvent& event);
    void OnTypingEchoChoice(wxCommandEvent& event);
    void OnVolume(wxCommandEvent& event);
    void OnSpeed(wxCommandEvent& event);
    void OnMultipleVoices(wxCommandEvent& event);
    void OnKeepOwnEngine(wxCommandEvent& event);

    VoSpeech* m_speech;
    VoMenuController* m_controller;

    wxDECLARE_ABSTRACT_CLASS(VoSpeechSettingsMenuItem);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(VoSpeechSettingsMenuItem);
};

// Builds the speech settings submenu for the speech object it is given (not
// owned): speech on or off, voices, verbosity, each voice's engine.
class VoSpeechSettingsActivator : public VoActivator
{
public:
    explicit VoSpeechSettingsActivator(VoSpeech* speech = nullptr) : m_speech(speech) {}

    VoActivator* Clone() const override;
    // Builds the speech settings menu afresh.
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

    // The voice choice of a channel in the menu built last; null when that
    // menu has gone.
    VoChoiceMenuItem* GetVoiceItem(int channel) const;
    // The output module choice of a channel, there only while the channel's
    // engine is a speech service with modules to choose from.
    VoChoiceMenuItem* GetModuleItem(int channel) const;
    // Puts the module choice after the voice choice, or takes it away, to
    // match the channel's engine now.
    void UpdateModuleItem(int channel);

private:
    VoSpeech* m_speech;
    // Weak: the menu they live in is replaced on every activation.
    wxWeakRef<VoMenuItem> m_mainVoiceItem;
    wxWeakRef<VoMenuItem> m_contentVoiceItem;
    wxWeakRef<VoMenuItem> m_moduleItems[2];

    wxDECLARE_DYNAMIC_CLASS(VoSpeechSettingsActivator);
    wxDECLARE_NO_COPY_CLASS(VoSpeechSettingsActivator);
};

// The engine's program, on a file item: shown and editable only for engines
// that run a program. A new program may bring its own voices folder, so the
// channel's voice choice, when given, is refilled after a change.
class VoSpeechProgramLocationValidator : public VoValidator
{
public:
    explicit VoSpeechProgramLocationValidator(wxTextToSpeech* textToSpeech = nullptr,
                                              VoMenuItem* voiceItem = nullptr)
        : m_textToSpeech(textToSpeech), m_voiceItem(voiceItem)
    {
    }

    bool TransferDataFromMenu() override;
    bool TransferDataToMenu() override;
    VoValidator* Clone() const override;

private:
    wxTextToSpeech* m_textToSpeech;
    wxWeakRef<VoMenuItem> m_voiceItem;
    bool m_transferring = false;

    wxDECLARE_DYNAMIC_CLASS(VoSpeechProgramLocationValidator);
    wxDECLARE_NO_COPY_CLASS(VoSpeechProgramLocationValidator);
};

// The engine's voice data folder, on a folder item: shown and editable only
// for engines that have one. The channel's voice choice, when given, is
// refilled from a new folder.
class VoSpeechDataLocationValidator : public VoValidator
{
public:
    explicit VoSpeechDataLocationValidator(wxTextToSpeech* textToSpeech = nullptr,
                                           VoMenuItem* voiceItem = nullptr)
        : m_textToSpeech(textToSpeech), m_voiceItem(voiceItem)
    {
    }

    bool TransferDataFromMenu() override;
    bool TransferDataToMenu() override;
    VoValidator* Clone() const override;

private:
    wxTextToSpeech* m_textToSpeech;
    wxWeakRef<VoMenuItem> m_voiceItem;
    bool m_transferring = false;

    wxDECLARE_DYNAMIC_CLASS(VoSpeechDataLocationValidator);
    wxDECLARE_NO_COPY_CLASS(VoSpeechDataLocationValidator);
};

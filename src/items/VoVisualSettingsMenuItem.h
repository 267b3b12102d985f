// SPDX-License-Identifier: GPL-3.0-or-later
// The item that lets partially sighted users change the program's look from
// the menus: a submenu with the text size and the text, window and panel
// colours, bound to the view manager's visual settings. Each change is
// applied to the windows at once.
#pragma once

#include "menu/VoActivator.h"
#include "menu/VoMenuItem.h"
#include "menu/VoValidator.h"

class VoSpeech;
class VoVisualSettings;
class VoMenuController;

class VoVisualSettingsMenuItem : public VoMenuItem
{
public:
    VoVisualSettingsMenuItem(VoMenuController* controller = nullptr, VoSpeech* speech = nullptr);

    VoMenuItem* Clone() const override;

    VoSpeech* GetSpeech() const { return m_speech; }
    VoMenuController* GetController() const { return m_controller; }

    // What is said after a colour change (changed: the VoVISUAL_* bit of the
    // colour chosen) when the text colour reads below VoMIN_TEXT_CONTRAST on
    // the window or panel colour it is drawn on; empty when it reads well.
    static wxString GetContrastWarning(const VoVisualSettings& settings, int changed);

protected:
    // A choice of the submenu changed.
    void OnChoice(wxCommandEvent& event);

private:
    VoSpeech* m_speech;
    VoMenuController* m_controller;

    wxDECLARE_CLASS(VoVisualSettingsMenuItem);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(VoVisualSettingsMenuItem);
};

// Builds the visual settings submenu: text size, text, window and panel
// colour, each shown at once on every window.
class VoVisualSettingsActivator : public VoActivator
{
public:
    explicit VoVisualSettingsActivator(VoSpeech* speech = nullptr) : m_speech(speech) {}

    VoActivator* Clone() const override;
    // A new submenu: text size, text, window and panel colour, Go Up.
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

private:
    VoSpeech* m_speech;

    wxDECLARE_DYNAMIC_CLASS(VoVisualSettingsActivator);
    wxDECLARE_NO_COPY_CLASS(VoVisualSettingsActivator);
};

// Binds a choice item of sizes ("SYSTEMDEFAULT", "8" to "19") to the live
// view manager's text size (-1 for the system default).
class VoVisualSettingsTextSizeValidator : public VoValidator
{
public:
    VoVisualSettingsTextSizeValidator() {}

    bool TransferDataFromMenu() override;
    bool TransferDataToMenu() override;
    VoValidator* Clone() const override;

private:
    wxDECLARE_DYNAMIC_CLASS(VoVisualSettingsTextSizeValidator);
    wxDECLARE_NO_COPY_CLASS(VoVisualSettingsTextSizeValidator);
};

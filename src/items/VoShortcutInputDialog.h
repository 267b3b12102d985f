// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog in which the user presses the keys of a new shortcut one at a
// time: a prompt, the capture field, a field listing the commands the
// combination clashes with, and OK and Cancel. Every key is announced with
// its clashes, and after eight seconds of silence the dialog repeats the
// current shortcut. Return or keypad Enter confirms; a key the menus and
// dialogs need is refused.
#pragma once

#include "items/VoTextInputDialog.h"
#include "settings/wxShortcutManager.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>

class wxShortcutCtrl;
class wxStaticText;
class wxTextCtrl;
class VoSpeech;

class VoShortcutInputDialog : public wxDialog
{
public:
    VoShortcutInputDialog();
    VoShortcutInputDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                          const wxShortcutItem& shortcut, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = VoTEXT_INPUT_SINGLELINE_STYLE);
    ~VoShortcutInputDialog() override;

    bool Create(wxWindow* parent, const wxString& message, const wxString& caption,
                const wxShortcutItem& shortcut, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = VoTEXT_INPUT_SINGLELINE_STYLE);

    // The shortcut given; after OK the one the user chose.
    const wxShortcutItem& GetShortcut() const { return m_shortcut; }

    // Either may be null: no clashes are shown without a manager, nothing is
    // said without speech.
    void SetShortcutManager(wxShortcutManager* manager) { m_shortcutManager = manager; }
    wxShortcutManager* GetShortcutManager() const { return m_shortcutManager; }
    void SetSpeech(VoSpeech* speech) { m_speech = speech; }
    VoSpeech* GetSpeech() const { return m_speech; }

    // Puts the current shortcut and its clashes into the clash field and
    // says them (after the prompt when withMessage).
    void Announce(bool withMessage);

    // The time in whole seconds the silence is measured with (the clock by
    // default), so that a test can move it.
    void SetClock(std::function<long()> clock) { m_clock = std::move(clock); }

    wxShortcutCtrl* GetShortcutCtrl() const { return m_shortcutCtrl; }
    wxTextCtrl* GetClashCtrl() const { return m_clashText; }
    wxStaticText* GetMessageCtrl() const { return m_messageText; }
    wxTimer& GetRepeatTimer() { return m_repeatTimer; }

protected:
    void CreateControls(const wxString& message);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnText(wxCommandEvent& event);
    void OnRepeatTimer(wxTimerEvent& event);
    // Refuses a shortcut the menus need (wxIsReservedShortcut), saying why.
    void OnOK(wxCommandEvent& event);

private:
    long Now() const;

    wxStaticText* m_messageText = nullptr;
    wxShortcutCtrl* m_shortcutCtrl = nullptr;
    wxTextCtrl* m_clashText = nullptr;
    wxShortcutItem m_shortcut;
    wxShortcutManager* m_shortcutManager = nullptr;
    VoSpeech* m_speech = nullptr;
    bool m_creating = false;
    wxTimer m_repeatTimer;
    long m_lastSpokenTime = 0;
    std::function<long()> m_clock;

    wxDECLARE_DYNAMIC_CLASS(VoShortcutInputDialog);
    wxDECLARE_NO_COPY_CLASS(VoShortcutInputDialog);
    wxDECLARE_EVENT_TABLE();
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Changing the program's keyboard shortcuts from inside the menu: the
// "Shortcut Settings" item opens one submenu per shortcut category, each
// listing its commands with their shortcuts in spoken form; choosing one
// opens the shortcut input dialog, and a last entry resets the whole table
// after asking. The menu bar labels and the window's accelerator table follow
// every change, so the keys the user hears are the keys that work.
#pragma once

#include "items/VoTextMenuItem.h"
#include "menu/VoActivator.h"
#include "menu/VoMenuItem.h"

class wxMenuBar;
class wxShortcutItem;
class wxShortcutManager;
class wxWindow;
class VoMenuController;
class VoSpeech;

// Actions of a VoShortcutTextActivator.
enum
{
    VoSHORTCUT_EDIT = 1,
    VoSHORTCUT_RESET = 2
};

class VoShortcutsMenuItem : public VoMenuItem
{
public:
    VoShortcutsMenuItem(VoMenuController* controller = nullptr, VoSpeech* speech = nullptr,
                        wxShortcutManager* shortcutManager = nullptr, wxWindow* window = nullptr,
                        wxMenuBar* menuBar = nullptr);

    VoMenuItem* Clone() const override;
    void Copy(const VoShortcutsMenuItem& other);

    // Connected to the command entries of the submenu: a shortcut changed.
    void OnShortcutChanged(wxCommandEvent& event);

    // Writes the table into the menu bar labels and the window's
    // accelerator table (each when set). Without a menu bar of its own the
    // item writes into the window's, when the window is a frame: a frame may
    // get its menu bar after its menu tree is made.
    void ApplyShortcuts();

    // Sets every command entry of the submenu to its shortcut in the table,
    // after the whole table changed.
    void RefreshEntries();

    VoMenuController* GetController() const { return m_controller; }
    VoSpeech* GetSpeech() const { return m_speech; }
    wxShortcutManager* GetShortcutManager() const { return m_shortcutManager; }
    wxWindow* GetWindow() const { return m_window; }
    wxMenuBar* GetMenuBar() const { return m_menuBar; }

private:
    VoMenuController* m_controller = nullptr;
    VoSpeech* m_speech = nullptr;
    wxShortcutManager* m_shortcutManager = nullptr;
    wxWindow* m_window = nullptr;
    wxMenuBar* m_menuBar = nullptr;

    wxDECLARE_ABSTRACT_CLASS(VoShortcutsMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoShortcutsMenuItem);
    wxDECLARE_EVENT_TABLE();
};

// Builds the shortcuts submenu each time the shortcuts item is chosen.
class VoShortcutsActivator : public VoActivator
{
public:
    VoShortcutsActivator(VoSpeech* speech = nullptr, wxShortcutManager* shortcutManager = nullptr)
        : m_speech(speech), m_shortcutManager(shortcutManager)
    {
    }

    VoActivator* Clone() const override;
    // The submenu: one entry per category (sorted), "Reset shortcuts" and
    // "Go Up".
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

    void Copy(const VoShortcutsActivator& other);

private:
    VoSpeech* m_speech;
    wxShortcutManager* m_shortcutManager;

    wxDECLARE_DYNAMIC_CLASS(VoShortcutsActivator);
    wxDECLARE_NO_COPY_CLASS(VoShortcutsActivator);
};

// Edits one shortcut of the table through the shortcut input dialog, or
// resets the whole table.
class VoShortcutTextActivator : public VoTextActivator
{
public:
    VoShortcutTextActivator(int action = VoSHORTCUT_EDIT, const wxString& labelTemplate = wxEmptyString,
                            const wxString& descriptionTemplate = wxEmptyString,
                            wxShortcutManager* shortcutManager = nullptr, VoSpeech* speech = nullptr,
                            wxShortcutItem* shortcut = nullptr);

    VoActivator* Clone() const override;
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

    void Copy(const VoShortcutTextActivator& other);

    int GetAction() const { return m_action; }
    wxShortcutItem* GetShortcut() const { return m_shortcut; }

private:
    // Shows the dialog; true when the user confirmed (changed or not).
    bool Edit(VoMenuItem* item);
    void Reset(VoMenuController* controller, VoMenuItem* item);

    VoSpeech* m_speech;
    wxShortcutManager* m_shortcutManager;
    wxShortcutItem* m_shortcut; // the table's own item; null for the reset entry
    int m_action;

    wxDECLARE_DYNAMIC_CLASS(VoShortcutTextActivator);
    wxDECLARE_NO_COPY_CLASS(VoShortcutTextActivator);
};

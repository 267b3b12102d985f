// SPDX-License-Identifier: GPL-3.0-or-later
// A request to say something: the name of what happened, the menu and item it
// is about, and how it is to be queued. Events are handed to VoSpeech, which
// queues copies of them and lets its speech event handlers put them into
// words at flush time; they never travel through the toolkit's event tables.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

class VoMenu;
class VoMenuItem;

// Queueing flags of a speech event (a bit set).
enum
{
    VoSPEECH_PURGE = 0x1,     // drop the channel's pending events first, except kept ones
    VoSPEECH_PURGE_ALL = 0x2, // drop both channels' pending events first (ignored with PURGE)
    VoSPEECH_KEEP = 0x4,      // survives later purges
    VoSPEECH_NOW = 0x8,       // flush right after queueing
    VoSPEECH_CONTENT = 0x10   // belongs to the content channel
};

// Channel arguments.
enum
{
    VoCHANNEL_MAIN = 0,
    VoCHANNEL_CONTENT = 1,
    VoCHANNEL_DEFAULT = -1, // the main channel
    VoCHANNEL_ALL = -2      // both channels, where an operation accepts it
};

// How the menu an event is about was reached. The menu controller passes
// these with the menus it shows; the standard wording distinguishes up and
// back, and treats home like any other arrival.
enum
{
    VoNAVIGATION_UP = 1,
    VoNAVIGATION_BACK = 2,
    VoNAVIGATION_HOME = 3
};

class VoSpeechEvent : public wxNotifyEvent
{
public:
    VoSpeechEvent();
    // A copy with the eight speech fields of other.
    VoSpeechEvent(const VoSpeechEvent& other);

    // A new event with the eight speech fields of this one.
    wxEvent* Clone() const override;

    // Copies the eight speech fields.
    void Copy(const VoSpeechEvent& other);

    // What happened: "SELECTIONCHANGED", "ACTIVATEITEM", "TEXT" and the other
    // names the handlers word.
    const wxString& GetEventName() const { return m_eventName; }
    // Sets the event name.
    void SetEventName(const wxString& name) { m_eventName = name; }
    // Text to say as it is ("TEXT" events) or to add to the wording.
    const wxString& GetText() const { return m_text; }
    // Sets the text.
    void SetText(const wxString& text) { m_text = text; }
    // The lowest verbosity at which the event is said; 0: always.
    int GetLevel() const { return m_level; }
    // Sets the level.
    void SetLevel(int level) { m_level = level; }
    // The verbosity the event is worded at; -1 until it is queued.
    int GetVerbosity() const { return m_verbosity; }
    // Sets the verbosity.
    void SetVerbosity(int verbosity) { m_verbosity = verbosity; }
    // VoSPEECH_ flags: purging, keeping, flushing at once, content channel.
    int GetFlags() const { return m_flags; }
    // Sets the flags.
    void SetFlags(int flags) { m_flags = flags; }
    // The menu the event is about (not owned), or null.
    VoMenu* GetMenu() const { return m_menu; }
    // Sets the menu.
    void SetMenu(VoMenu* menu) { m_menu = menu; }
    // The item the event is about (not owned), or null.
    VoMenuItem* GetMenuItem() const { return m_menuItem; }
    // Sets the item.
    void SetMenuItem(VoMenuItem* item) { m_menuItem = item; }
    // How the menu was reached, a VoNAVIGATION_ value; 0 for none.
    int GetNavigationHint() const { return m_navigationHint; }
    // Sets the navigation hint.
    void SetNavigationHint(int hint) { m_navigationHint = hint; }

    // The channel the event belongs to before resolution: VoCHANNEL_CONTENT
    // when it carries VoSPEECH_CONTENT, else VoCHANNEL_MAIN.
    int GetChannel() const { return (m_flags & VoSPEECH_CONTENT) ? VoCHANNEL_CONTENT : VoCHANNEL_MAIN; }

    // The fields, public for the handlers that word them: see the accessors
    // above.
    wxString m_eventName;
    // See GetText.
    wxString m_text;
    // See GetLevel.
    int m_level = 0;
    int m_verbosity = -1; // -1: the policy's verbosity when queued
    // See GetFlags.
    int m_flags = 0;
    VoMenu* m_menu = nullptr;         // not owned
    VoMenuItem* m_menuItem = nullptr; // not owned
    // See GetNavigationHint.
    int m_navigationHint = 0;

private:
    wxDECLARE_ABSTRACT_CLASS(VoSpeechEvent);
};

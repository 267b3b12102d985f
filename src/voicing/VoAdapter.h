// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the per-control voicing adapters. An adapter is pushed onto one
// window's event handler chain, so it sees the window's focus, key and change
// events first: it speaks the control on focus, answers the speech commands
// of the shortcut table from key presses, echoes typed characters at high
// verbosity and applies the visual settings. Each kind of control supplies
// its kind word, state and content; this class composes them into sentences.
#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

class wxShortcutManager;
class wxWindow;
class VoSpeech;

// The help tooltip that is up, or null (set by the help provider). A focus
// change closes it.
wxWindow*& VoCurrentHelpToolTip();

class VoAdapter : public wxEvtHandler
{
public:
    // A null speech object means the view manager's; without a view manager
    // the adapter has neither speech nor shortcuts and stays silent.
    explicit VoAdapter(wxWindow* window = nullptr, VoSpeech* speech = nullptr);
    ~VoAdapter() override = default;

    // Description pieces.
    virtual wxString GetKindName() const = 0;
    // The control's name as spoken: the label of the static text just before
    // it, by default.
    virtual wxString GetName() const;
    // The window's help text, spoken when the user asks for more.
    virtual wxString GetHelpText() const;
    // The control's state and name in words ("checked", the value); brief is
    // what the focus says.
    virtual wxString GetStateText(bool brief) const = 0;
    // What the control holds (a list's selection, a value, a page's text),
    // which the kinds read within their state text; brief cuts it short.
    virtual wxString GetContentText(bool brief) const = 0;

    // Visual settings: flags are the VoVISUAL_* bits, 0xFFFF for all.
    virtual bool ApplyVisualSettings(int flags);
    // Lays the window out again after a visual change; false when the kind has
    // nothing to do.
    virtual bool UpdateLayout(int flags);

    // The window this adapter describes (a search field's adapter describes
    // the search control around it).
    virtual wxWindow* GetWindow() const { return m_window; }
    // Whether the control is read out when its window is described.
    virtual bool IsDescribedInWindow() const { return true; }

    // Says the control: its kind word (includeKind), its state and, unless
    // brief, its help text. The focus says it brief.
    virtual bool DescribeContext(bool includeKind, bool brief);
    // Says every shown, adapted control of the window in order ("describe
    // window").
    virtual bool DescribeWindow(bool brief);
    // Adds window's and its children's descriptions to text.
    virtual bool DescribeWindowRecursively(wxWindow* window, bool brief, wxString& text);

    // Speaking: each call queues one "TEXT" speech event; nothing is
    // flushed here.
    virtual bool SayOnChannel(int channel, const wxString& text, int flags, int level);
    // Says text on the adapter's channel with VoSPEECH_ flags, from verbosity
    // level up.
    virtual bool Say(const wxString& text, int flags = 0, int level = 0);
    // Says what the control itself shows changing (a state, a value, a
    // selection, an echoed key), as Say; false and nothing said while the
    // controls are left to a screen reader, which says that itself.
    bool SayChange(const wxString& text, int flags = 0, int level = 0);
    // Does the speech key with that command id (faster, slower, louder,
    // softer, more or less verbose) on the main voice; false for any other
    // id. For windows whose keys do not pass through an adapter.
    static bool DoSpeechKey(VoSpeech& speech, int id);
    // Silences the channel.
    virtual bool StopSpeech(int channel);
    // Pauses or resumes the channel.
    virtual bool PauseOrResumeSpeech(int channel);
    // Skips one unit forward where the engine can.
    virtual bool SkipForward(int channel);
    // Skips one unit back where the engine can.
    virtual bool SkipBack(int channel);
    // Whether the channel's engine speaks.
    virtual bool IsSpeaking(int channel) const;
    // Whether it speaks or is paused.
    virtual bool IsSpeakingOrPaused(int channel) const;
    // Whether it speaks and is not paused.
    virtual bool CanPause(int channel) const;
    // Whether it is paused.
    virtual bool IsPaused(int channel) const;

    // The label of the shown static text just before the window, markers
    // removed; empty otherwise.
    virtual wxString GetNameFromLabel() const;
    // m_name, else the control's own label.
    virtual wxString GetControlLabel() const;
    // The adapter of the focused window, or this one.
    virtual VoAdapter* GetActiveAdapter();
    // Gives the window the visual settings' text size.
    virtual bool ApplyTextSize();
    // Gives the window the visual settings' window and text colours.
    virtual bool ApplyColours();

    // VoCHANNEL_DEFAULT becomes this adapter's channel; anything but 0 and 1
    // then becomes 0.
    int ResolveChannel(int channel) const;

    // The spoken word for a key code, or the character itself.
    static wxString GetKeyName(int keyCode);

    // The window whose handler chain holds this adapter (not owned), or null
    // once it went.
    wxWindow* GetAdaptedWindow() const { return m_window; }
    // Sets the adapted window; the adaptation handler does it.
    void SetWindow(wxWindow* window) { m_window = window; }
    // The speech front end this adapter speaks through (not owned), or null:
    // silent.
    VoSpeech* GetSpeech() const { return m_speech; }
    // Sets the speech front end.
    void SetSpeech(VoSpeech* speech) { m_speech = speech; }
    // The shortcut table whose speech commands the adapter answers (not owned),
    // or null.
    wxShortcutManager* GetShortcutManager() const { return m_shortcutManager; }
    // Sets the shortcut table.
    void SetShortcutManager(wxShortcutManager* manager) { m_shortcutManager = manager; }
    // The adapter's own channel: VoCHANNEL_MAIN or VoCHANNEL_CONTENT.
    int GetChannel() const { return m_channel; }
    // Sets the channel.
    void SetChannel(int channel) { m_channel = channel; }
    // A name set for the control, spoken instead of its label; empty for none.
    const wxString& GetExplicitName() const { return m_name; }
    // Sets that name.
    void SetName(const wxString& name) { m_name = name; }

    // Whether typed characters are echoed (never for a password field).
    virtual bool EchoesKeys() const { return true; }
    // The word that ends at the caret, for echoing words; empty where the
    // window holds no text.
    virtual wxString GetWordBeforeCaret() const { return wxString(); }

    // The window is going: forget it, so nothing is said about it again.
    virtual void Detach() { m_window = nullptr; }

protected:
    // True while this adapter dispatches a command from a key press of its
    // own window. Commands from menus, buttons and accelerators pass by the
    // adapters to the windows' own handlers.
    bool IsOwnCommand() const { return m_dispatching; }

    // Echoes a typed character at verbosity 4 and up.
    void OnChar(wxKeyEvent& event);
    // A key of the shortcut table runs its command on this window.
    void OnKeyDown(wxKeyEvent& event);
    // Says the control briefly as it gets the focus and closes a help tooltip
    // left up.
    void OnSetFocus(wxFocusEvent& event);
    // Applies the visual settings once per window.
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    // Passes idle time on.
    void OnIdle(wxIdleEvent& event);
    // The shortcut commands, from a key press in this window: describe the
    // control in full, describe the outermost adapted window, stop, pause or
    // resume, skip, go home and go up in the menus. This one describes the
    // control.
    void OnDescribeContext(wxCommandEvent& event);
    // Describes the outermost adapted window.
    void OnDescribeContainerWindow(wxCommandEvent& event);
    // Stops speech.
    void OnStopSpeech(wxCommandEvent& event);
    // Pauses or resumes speech.
    void OnPauseResumeSpeech(wxCommandEvent& event);
    // Faster, slower, louder, softer, more or less verbose.
    void OnSpeechKey(wxCommandEvent& event);
    // Skips forward.
    void OnSkipForward(wxCommandEvent& event);
    // Skips back.
    void OnSkipBack(wxCommandEvent& event);
    // Goes to the home menu.
    void OnGoHome(wxCommandEvent& event);
    // Goes up one menu.
    void OnGoUp(wxCommandEvent& event);

    // The window of the expected class, or null: adapters of a mismatched
    // window have empty texts and ignore its events.
    template <class T> T* WindowAs() const
    {
        return m_window && m_window->IsKindOf(wxCLASSINFO(T)) ? static_cast<T*>(m_window) : nullptr;
    }
    // A change event of the adapted window itself (not of a child passing
    // through).
    bool IsOwnEvent(const wxEvent& event) const;

    // See GetAdaptedWindow.
    wxWindow* m_window = nullptr;
    // See GetSpeech.
    VoSpeech* m_speech = nullptr;
    // See GetShortcutManager.
    wxShortcutManager* m_shortcutManager = nullptr;
    // See GetChannel.
    int m_channel = 0;
    // See GetExplicitName.
    wxString m_name;

private:
    bool m_dispatching = false;

    wxDECLARE_ABSTRACT_CLASS(VoAdapter);
    wxDECLARE_NO_COPY_CLASS(VoAdapter);
    wxDECLARE_EVENT_TABLE();
};

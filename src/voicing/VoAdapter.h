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
    virtual wxString GetName() const;
    virtual wxString GetHelpText() const;
    virtual wxString GetStateText(bool brief) const = 0;
    virtual wxString GetContentText(bool brief) const = 0;

    // Visual settings: flags are the VoVISUAL_* bits, 0xFFFF for all.
    virtual bool ApplyVisualSettings(int flags);
    virtual bool UpdateLayout(int flags);

    // The window this adapter describes (a search field's adapter describes
    // the search control around it).
    virtual wxWindow* GetWindow() const { return m_window; }
    virtual bool IsDescribedInWindow() const { return true; }

    virtual bool DescribeContext(bool includeKind, bool brief);
    virtual bool DescribeWindow(bool brief);
    virtual bool DescribeWindowRecursively(wxWindow* window, bool brief, wxString& text);

    // Speaking: each call queues one "TEXT" speech event; nothing is
    // flushed here.
    virtual bool SayOnChannel(int channel, const wxString& text, int flags, int level);
    virtual bool Say(const wxString& text, int flags = 0, int level = 0);
    // Does the speech key with that command id (faster, slower, louder,
    // softer, more or less verbose) on the main voice; false for any other
    // id. For windows whose keys do not pass through an adapter.
    static bool DoSpeechKey(VoSpeech& speech, int id);
    virtual bool StopSpeech(int channel);
    virtual bool PauseOrResumeSpeech(int channel);
    virtual bool SkipForward(int channel);
    virtual bool SkipBack(int channel);
    virtual bool IsSpeaking(int channel) const;
    virtual bool IsSpeakingOrPaused(int channel) const;
    virtual bool CanPause(int channel) const;
    virtual bool IsPaused(int channel) const;

    // The label of the shown static text just before the window, markers
    // removed; empty otherwise.
    virtual wxString GetNameFromLabel() const;
    // m_name, else the control's own label.
    virtual wxString GetControlLabel() const;
    // The adapter of the focused window, or this one.
    virtual VoAdapter* GetActiveAdapter();
    virtual bool ApplyTextSize();
    virtual bool ApplyColours();

    // VoCHANNEL_DEFAULT becomes this adapter's channel; anything but 0 and 1
    // then becomes 0.
    int ResolveChannel(int channel) const;

    // The spoken word for a key code, or the character itself.
    static wxString GetKeyName(int keyCode);

    wxWindow* GetAdaptedWindow() const { return m_window; }
    void SetWindow(wxWindow* window) { m_window = window; }
    VoSpeech* GetSpeech() const { return m_speech; }
    void SetSpeech(VoSpeech* speech) { m_speech = speech; }
    wxShortcutManager* GetShortcutManager() const { return m_shortcutManager; }
    void SetShortcutManager(wxShortcutManager* manager) { m_shortcutManager = manager; }
    int GetChannel() const { return m_channel; }
    void SetChannel(int channel) { m_channel = channel; }
    const wxString& GetExplicitName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }

    // Whether typed characters are echoed (never for a password field).
    virtual bool EchoesKeys() const { return true; }

    // The window is going: forget it, so nothing is said about it again.
    virtual void Detach() { m_window = nullptr; }

protected:
    // True while this adapter dispatches a command from a key press of its
    // own window. Commands from menus, buttons and accelerators pass by the
    // adapters to the windows' own handlers.
    bool IsOwnCommand() const { return m_dispatching; }

    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnDescribeContext(wxCommandEvent& event);
    void OnDescribeContainerWindow(wxCommandEvent& event);
    void OnStopSpeech(wxCommandEvent& event);
    void OnPauseResumeSpeech(wxCommandEvent& event);
    // Faster, slower, louder, softer, more or less verbose.
    void OnSpeechKey(wxCommandEvent& event);
    void OnSkipForward(wxCommandEvent& event);
    void OnSkipBack(wxCommandEvent& event);
    void OnGoHome(wxCommandEvent& event);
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

    wxWindow* m_window = nullptr;
    VoSpeech* m_speech = nullptr;
    wxShortcutManager* m_shortcutManager = nullptr;
    int m_channel = 0;
    wxString m_name;

private:
    bool m_dispatching = false;

    wxDECLARE_ABSTRACT_CLASS(VoAdapter);
    wxDECLARE_NO_COPY_CLASS(VoAdapter);
    wxDECLARE_EVENT_TABLE();
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicing/VoAdapter.h"
#include "voicing/VoAccessibleMute.h"

#include "menu/VoMenuController.h"
#include "menu/VoViewManager.h"
#include "settings/VoVisualSettings.h"
#include "settings/wxShortcutManager.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEventHandler.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/control.h>
#include <wx/menuitem.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <unordered_set>

// Voices one wxWidgets control from its event handler chain. Focus, key and colour events enter
// through the event table; descriptions are composed from the virtual text pieces and leave
// through Say. A key press found in the shortcut table becomes a menu command that is sent through
// the same adapter with m_dispatching set, and the command handlers act only while that flag is
// on, letting other commands pass. Adapters share two process-wide variables: the help tooltip now
// up, and the set of windows already restyled in a running colour pass.
wxIMPLEMENT_ABSTRACT_CLASS(VoAdapter, wxEvtHandler);

// clang-format off
wxBEGIN_EVENT_TABLE(VoAdapter, wxEvtHandler)
    EVT_CHAR(VoAdapter::OnChar)
    EVT_KEY_DOWN(VoAdapter::OnKeyDown)
    EVT_SET_FOCUS(VoAdapter::OnSetFocus)
    EVT_SYS_COLOUR_CHANGED(VoAdapter::OnSysColourChanged)
    EVT_IDLE(VoAdapter::OnIdle)
    EVT_MENU(XRCID("DESCRIBECONTEXT"), VoAdapter::OnDescribeContext)
    EVT_MENU(XRCID("DESCRIBECONTAINERWINDOW"), VoAdapter::OnDescribeContainerWindow)
    EVT_MENU(XRCID("STOPSPEECH"), VoAdapter::OnStopSpeech)
    EVT_MENU(XRCID("PAUSERESUMESPEECH"), VoAdapter::OnPauseResumeSpeech)
    EVT_MENU(XRCID("SPEECHFASTER"), VoAdapter::OnSpeechKey)
    EVT_MENU(XRCID("SPEECHSLOWER"), VoAdapter::OnSpeechKey)
    EVT_MENU(XRCID("SPEECHLOUDER"), VoAdapter::OnSpeechKey)
    EVT_MENU(XRCID("SPEECHSOFTER"), VoAdapter::OnSpeechKey)
    EVT_MENU(XRCID("MOREVERBOSE"), VoAdapter::OnSpeechKey)
    EVT_MENU(XRCID("LESSVERBOSE"), VoAdapter::OnSpeechKey)
    EVT_MENU(XRCID("SKIPFORWARD"), VoAdapter::OnSkipForward)
    EVT_MENU(XRCID("SKIPBACK"), VoAdapter::OnSkipBack)
    EVT_MENU(XRCID("GO HOME"), VoAdapter::OnGoHome)
    EVT_MENU(XRCID("GO UP"), VoAdapter::OnGoUp)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{

    void TerminateText(wxString & text)
    {
        // A piece that was empty leaves a trailing space, which would end up
        // before the full stop.
        text.Trim(true);
        VoStandardSpeechEventHandler::Terminate(text, wxT("."));
    }

    // The windows already restyled by the colour change in progress. The
    // toolkit forwards the change to the children by itself as well; a window
    // that had it from its adapter's forward takes no second copy.
    std::unordered_set<const wxWindow*>* g_restyled = nullptr;

} // namespace

wxWindow*& VoCurrentHelpToolTip()
{
    // Handing out a reference to one static slot lets the code that shows a tooltip and the focus
    // handler that closes it work on the same pointer.
    static wxWindow* current = nullptr;
    return current;
}

// A speech object passed in is kept, but the shortcut table is taken from the view manager either
// way. An adapter built while there is no manager does not look again later: SetSpeech and
// SetShortcutManager must then fill the gaps.
VoAdapter::VoAdapter(wxWindow* window, VoSpeech* speech) : m_window(window), m_speech(speech)
{
    if (VoViewManager* manager = VoViewManager::Get())
    {
        if (!m_speech)
            m_speech = &manager->GetSpeech();
        m_shortcutManager = manager->GetShortcutManager();
    }
}

// Description pieces

wxString VoAdapter::GetName() const
{
    return GetNameFromLabel();
}

wxString VoAdapter::GetHelpText() const
{
    if (!m_window)
        return wxEmptyString;
    // No mouse position is involved, so the default position asks for the help of the window as a
    // whole.
    return m_window->GetHelpTextAtPoint(wxDefaultPosition, wxHelpEvent::Origin_Unknown);
}

bool VoAdapter::UpdateLayout(int)
{
    return false;
}

// Builds one text in the order kind, state, help and says it in a single call at level 1. Brief
// leaves out the help and is also passed on to GetStateText, so the state itself may be shorter.
// The result is true even when nothing was said.
bool VoAdapter::DescribeContext(bool includeKind, bool brief)
{
    wxString text;
    if (includeKind)
        text << GetKindName() << wxT(".");
    text << wxT(" ") << GetStateText(brief);
    if (!brief)
    {
        const wxString help = GetHelpText();
        if (!help.empty())
        {
            // The state ends its sentence before the help begins.
            TerminateText(text);
            text << wxT(" ") << help;
            TerminateText(text);
        }
    }
    TerminateText(text);
    if (!text.empty())
        Say(text, VoSPEECH_PURGE, 1);
    return true;
}

// Gathers the whole window into one text before speaking, so the purge flag applies once to the
// complete description and not to each control in turn.
bool VoAdapter::DescribeWindow(bool brief)
{
    wxString text;
    DescribeWindowRecursively(GetWindow(), brief, text);
    if (!text.empty())
        Say(text, VoSPEECH_PURGE, 1);
    return true;
}

// Walks the window tree depth first, a parent before its children, appending to text. For each
// described control the order is kind, help, state, unlike DescribeContext, which puts the state
// before the help. A window without an adapter adds nothing itself, but its children are still
// visited.
bool VoAdapter::DescribeWindowRecursively(wxWindow* window, bool brief, wxString& text)
{
    if (!window)
        return false;
    VoAdapter* adapter = FindAdapter(window);
    // The last condition leaves out an adapter that describes a window other than the one it sits
    // on, so that its text is not read at the inner window's place in the tree.
    if (window->IsShownOnScreen() && adapter && adapter->IsDescribedInWindow() &&
        adapter->GetWindow() == adapter->m_window)
    {
        const wxString kind = adapter->GetKindName();
        if (!kind.empty())
        {
            text << wxT(" ") << kind;
            TerminateText(text);
        }
        if (!brief)
        {
            const wxString help = adapter->GetHelpText();
            if (!help.empty())
            {
                text << wxT(" ") << help;
                TerminateText(text);
            }
        }
        const wxString state = adapter->GetStateText(brief);
        if (!state.empty())
        {
            text << wxT(" ") << state;
            TerminateText(text);
        }
    }
    // A hidden window cuts off its whole branch. Only the window's own flag is tested here; the
    // adapter test above also requires the ancestors to be shown.
    if (window->IsShown())
    {
        for (wxWindow* child : window->GetChildren())
            DescribeWindowRecursively(child, brief, text);
    }
    return true;
}

// Speaking

bool VoAdapter::Say(const wxString& text, int flags, int level)
{
    if (!m_speech)
        return false;
    // The adapter's own channel decides: when it resolves to content the flag is added, and for
    // main the caller's flags go through as they are.
    if (ResolveChannel(VoCHANNEL_DEFAULT) == VoCHANNEL_CONTENT)
        flags |= VoSPEECH_CONTENT;
    return m_speech->Say(text, flags, level);
}

bool VoAdapter::SayChange(const wxString& text, int flags, int level)
{
    if (m_speech && m_speech->AreControlsLeftToScreenReader())
        return false;
    return Say(text, flags, level);
}

bool VoAdapter::SayOnChannel(int channel, const wxString& text, int flags, int level)
{
    if (ResolveChannel(channel) == VoCHANNEL_CONTENT)
        flags |= VoSPEECH_CONTENT;
    return Say(text, flags, level);
}

// VoCHANNEL_ALL is tested before anything is resolved, since ResolveChannel would reduce it to the
// main channel. The default is not resolved to m_channel either: it goes to the front end's own
// StopSpeech. PauseOrResumeSpeech chooses in the same way.
bool VoAdapter::StopSpeech(int channel)
{
    if (!m_speech)
        return false;
    if (channel == VoCHANNEL_ALL)
    {
        m_speech->StopChannel(VoCHANNEL_MAIN);
        m_speech->StopChannel(VoCHANNEL_CONTENT);
    }
    else if (channel == VoCHANNEL_DEFAULT)
        m_speech->StopSpeech();
    else
        m_speech->StopChannel(ResolveChannel(channel));
    return true;
}

bool VoAdapter::PauseOrResumeSpeech(int channel)
{
    if (!m_speech)
        return false;
    if (channel == VoCHANNEL_ALL)
    {
        m_speech->PauseOrResumeChannel(VoCHANNEL_MAIN);
        m_speech->PauseOrResumeChannel(VoCHANNEL_CONTENT);
    }
    else if (channel == VoCHANNEL_DEFAULT)
        m_speech->PauseOrResume();
    else
        m_speech->PauseOrResumeChannel(ResolveChannel(channel));
    return true;
}

// Works on a single channel: the default means the adapter's own, and VoCHANNEL_ALL ends up as
// main. True means that there was a speech object, not that the engine skipped.
bool VoAdapter::SkipForward(int channel)
{
    if (!m_speech)
        return false;
    // The facade's own skip test (the capability engines report).
    wxTextToSpeech& tts = m_speech->GetTextToSpeech(ResolveChannel(channel), true);
    if (tts.CanPause() && tts.CanSkip())
        tts.Skip(1);
    return true;
}

bool VoAdapter::SkipBack(int channel)
{
    if (!m_speech)
        return false;
    wxTextToSpeech& tts = m_speech->GetTextToSpeech(ResolveChannel(channel), true);
    // Skipping back needs the same two abilities as skipping forward; an engine lacking either is
    // left alone without an error.
    if (tts.CanPause() && tts.CanSkip())
        tts.Skip(-1);
    return true;
}

bool VoAdapter::IsSpeaking(int channel) const
{
    return m_speech && m_speech->GetTextToSpeech(ResolveChannel(channel), true).IsSpeaking();
}

bool VoAdapter::IsSpeakingOrPaused(int channel) const
{
    if (!m_speech)
        return false;
    const wxTextToSpeech& tts = m_speech->GetTextToSpeech(ResolveChannel(channel), true);
    return tts.IsSpeaking() || tts.IsPaused();
}

// Tests the pause separately, so an engine that reports speaking while it is paused does not count
// as one that can be paused.
bool VoAdapter::CanPause(int channel) const
{
    return IsSpeaking(channel) && !IsPaused(channel);
}

bool VoAdapter::IsPaused(int channel) const
{
    return m_speech && m_speech->GetTextToSpeech(ResolveChannel(channel), true).IsPaused();
}

// The default is replaced first and the range checked afterwards, so a stray value in m_channel,
// which SetChannel does not check, also falls back to main. With m_channel at VoCHANNEL_CONTENT,
// the default gives content, while an explicit VoCHANNEL_MAIN stays main.
int VoAdapter::ResolveChannel(int channel) const
{
    if (channel == VoCHANNEL_DEFAULT)
        channel = m_channel;
    return channel == VoCHANNEL_MAIN || channel == VoCHANNEL_CONTENT ? channel : VoCHANNEL_MAIN;
}

// Names

wxString VoAdapter::GetNameFromLabel() const
{
    // Siblings exist only under a parent, so a window without one has no label to look for.
    if (!m_window || !m_window->GetParent())
        return wxEmptyString;
    wxWindow* previous = m_window->GetPrevSibling();
    // Only the sibling directly before the window counts, and a hidden label is not used. A label
    // of "&Name:" is returned as "Name:".
    if (previous && previous->IsKindOf(wxCLASSINFO(wxStaticText)) && previous->IsShownOnScreen())
        return wxStripMenuCodes(previous->GetLabel(), wxStrip_All);
    return wxEmptyString;
}

// The name set by SetName wins. Then comes the described window and last the adapted one, which
// matters when a subclass's GetWindow returns null or something that is not a wxControl.
wxString VoAdapter::GetControlLabel() const
{
    if (!m_name.empty())
        return m_name;
    wxWindow* window = GetWindow();
    if (window && window->IsKindOf(wxCLASSINFO(wxControl)))
        return window->GetLabel();
    if (m_window && m_window->IsKindOf(wxCLASSINFO(wxControl)))
        return m_window->GetLabel();
    return wxEmptyString;
}

// Lets a command act on the control that has the focus even if another adapter received it.
// Falling back to this adapter means that callers need no null check.
VoAdapter* VoAdapter::GetActiveAdapter()
{
    wxWindow* focus = wxWindow::FindFocus();
    VoAdapter* adapter = focus ? FindAdapter(focus) : nullptr;
    return adapter ? adapter : this;
}

// Visual settings

bool VoAdapter::ApplyVisualSettings(int flags)
{
    // Having no window counts as done, not as a failure.
    if (!GetWindow())
        return true;
    if (flags & VoVISUAL_TEXT_SIZE)
        ApplyTextSize();
    // A change to one colour applies the window and text colours together; ApplyColours skips
    // those that already match.
    if (flags & (VoVISUAL_TEXT_COLOUR | VoVISUAL_WINDOW_COLOUR | VoVISUAL_PANEL_COLOUR))
        ApplyColours();
    return true;
}

bool VoAdapter::ApplyTextSize()
{
    VoViewManager* manager = VoViewManager::Get();
    wxWindow* window = GetWindow();
    if (!manager || !window)
        return false;
    // This is a working copy: the new point size reaches the window only through SetFont below.
    wxFont font = window->GetFont();
    if (!font.IsOk())
        return false;
    // Most windows have the size already (inherited from a parent restyled
    // first); setting a font costs a text measurement, so only a change is
    // made.
    const int size = manager->GetVisualSettings().GetTextSize();
    if (font.GetPointSize() == size)
        return true;
    font.SetPointSize(size);
    window->SetFont(font);
    return true;
}

bool VoAdapter::ApplyColours()
{
    VoViewManager* manager = VoViewManager::Get();
    wxWindow* window = GetWindow();
    if (!manager || !window)
        return false;
    const VoVisualSettings& settings = manager->GetVisualSettings();
    const wxColour background = settings.GetWindowColour();
    const wxColour foreground = settings.GetTextColour();
    // Each colour is compared first, so a window that already has it is not set again.
    if (window->GetBackgroundColour() != background)
        window->SetBackgroundColour(background);
    if (window->GetForegroundColour() != foreground)
        window->SetForegroundColour(foreground);
    return true;
}

// Compares identifiers and not window pointers, and is false once the window has been detached.
bool VoAdapter::IsOwnEvent(const wxEvent& event) const
{
    return m_window && event.GetId() == m_window->GetId();
}

// Events

void VoAdapter::OnChar(wxKeyEvent& event)
{
    // Skipped before anything else, so the character reaches the control whether or not it is
    // echoed.
    event.Skip();
    if (!EchoesKeys() || !m_speech)
        return;
    const int code = event.GetKeyCode();
    // The by-verbosity setting passes level 4 and leaves the decision to the speech policy, while
    // the explicit character settings use the default level 0. SayChange keeps both quiet when the
    // controls are left to a screen reader.
    const int echo = m_speech->GetPolicy().m_typingEcho;
    if (echo == VoTYPING_ECHO_BY_VERBOSITY)
        SayChange(GetKeyName(code), 0, 4);
    else if (echo == VoTYPING_ECHO_CHARACTERS || echo == VoTYPING_ECHO_BOTH)
        SayChange(GetKeyName(code));
    // The key has not reached the control yet: a separator ends the word
    // before the caret.
    const bool separator = code == WXK_SPACE || code == WXK_RETURN || code == WXK_TAB ||
                           (code > 32 && code < 127 && wxIspunct(code));
    // Typing "cat" and then a space with the setting for both says "space" first and the word
    // "cat" second. The range 33 to 126 in the separator test keeps special key codes and
    // characters outside ASCII away from wxIspunct; space, return and tab are named one by one
    // because they lie below it.
    if ((echo == VoTYPING_ECHO_WORDS || echo == VoTYPING_ECHO_BOTH) && separator)
    {
        const wxString word = GetWordBeforeCaret();
        if (!word.empty())
            SayChange(word);
    }
}

void VoAdapter::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // A modifier pressed alone is never looked up; it counts only as a flag of the key pressed
    // with it.
    if (!m_shortcutManager || !m_window || code == WXK_SHIFT || code == WXK_ALT || code == WXK_CONTROL)
    {
        event.Skip();
        return;
    }
    wxShortcutItem key;
    key.m_keyCode = code;
    // Packs the modifiers into bits to match the table's form: Ctrl+Shift gives 0x2 | 0x4 = 0x6,
    // and no modifier gives 0.
    key.m_flags =
        (event.AltDown() ? 0x1 : 0) | (event.ControlDown() ? 0x2 : 0) | (event.ShiftDown() ? 0x4 : 0);
    const wxShortcutItemArray matches = m_shortcutManager->FindClashes(key);
    // Points into matches, so that array has to live until the command has been sent.
    const wxShortcutItem* command = nullptr;
    // A disabled shortcut is not a shortcut.
    for (const wxShortcutItem& item : matches)
        if (item.IsEnabled())
        {
            command = &item;
            break;
        }
    if (!command)
    {
        // GTK raises no help event for F1: ask for the focused window's
        // help here, as other toolkits do.
        if (code == WXK_F1 && key.m_flags == 0)
        {
            wxHelpEvent help(wxEVT_HELP, m_window->GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
            help.SetEventObject(m_window);
            // The key is used up only if some handler took the help event; otherwise it goes on to
            // the control like any other key.
            if (m_window->GetEventHandler()->ProcessEvent(help))
                return;
        }
        event.Skip();
        return;
    }
    wxCommandEvent commandEvent(wxEVT_MENU, command->GetId());
    commandEvent.SetEventObject(m_window);
    // The flag is on only while the command is being processed. Should the command travel up to a
    // parent window, the adapter there has its own flag, still off, and lets it pass, so one key
    // press is not answered twice.
    m_dispatching = true;
    const bool processed = ProcessEvent(commandEvent);
    m_dispatching = false;
    // A command that nobody handled gives the key back to the control.
    if (!processed)
        event.Skip();
}

void VoAdapter::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    // Help shown for the control left behind goes with the focus.
    wxWindow*& tooltip = VoCurrentHelpToolTip();
    if (tooltip)
    {
        wxWindow* old = tooltip;
        // The shared slot is emptied before Destroy, so nothing that runs during the destruction
        // can find the dying window in it.
        tooltip = nullptr;
        old->Destroy();
    }
    // Beside a screen reader one of the two speaks the control, as the
    // user chose.
    if (m_speech && m_speech->IsScreenReaderRunning() && m_window)
    {
        const bool programSpeaks = m_speech->AreControlsKeptFromScreenReader();
        // Three cases: the program speaks, and the control is muted; the screen reader speaks but
        // the control is still muted from before, and it is given back; or it was never muted, and
        // its accessible object is left untouched.
        if (programSpeaks || VoAccessibleMute::IsMuted(m_window))
            VoAccessibleMute::Apply(m_window, programSpeaks);
        if (m_speech->AreControlsLeftToScreenReader())
            return;
    }
    // Kind and brief state only; the help text waits for the describe command.
    DescribeContext(true, true);
}

void VoAdapter::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    if (!m_window || (g_restyled && g_restyled->count(m_window)))
        return; // the toolkit's second copy: consumed here

    std::unordered_set<const wxWindow*> restyled;
    // Only the outermost call provides the set; calls reached through its children find the
    // pointer set and add to the same one. From frame to panel to button, the frame's call owns
    // the set and the other two join it.
    const bool outermost = !g_restyled;
    if (outermost)
        g_restyled = &restyled;
    // Entered before any work is done, so a copy of the event arriving during the pass already
    // finds the window listed.
    g_restyled->insert(m_window);

    // The event's identifier carries the VoVISUAL_* bits. A change from the toolkit has identifier
    // 0 and so becomes 0xFFFF, everything; a text size change alone arrives with just that bit and
    // is handed down unchanged.
    const int flags = event.GetId() ? event.GetId() : 0xFFFF;
    ApplyVisualSettings(flags);
    for (wxWindow* child : m_window->GetChildren())
    {
        // Dialogs and frames owned by this window are not part of its surface and are left out of
        // this pass.
        if (child->IsTopLevel())
            continue;
        wxSysColourChangedEvent forward;
        forward.SetEventObject(child);
        forward.SetId(flags);
        child->GetEventHandler()->ProcessEvent(forward);
    }
    // The window's own handlers see the change too, while the pass is on.
    if (wxEvtHandler* next = GetNextHandler())
        next->ProcessEventLocally(event);
    // Runs after the children were restyled, so a layout can measure them with their new fonts.
    UpdateLayout(flags);
    m_window->Refresh(true);

    // The set is a local of this call, so the shared pointer must be cleared before it goes; inner
    // calls leave it for the outermost one.
    if (outermost)
        g_restyled = nullptr;
}

void VoAdapter::OnIdle(wxIdleEvent& event)
{
    event.Skip();
}

void VoAdapter::OnDescribeContext(wxCommandEvent& event)
{
    // The check used by the command handlers: a command that did not come from this adapter's own
    // key press is skipped, so the windows' handlers can have it.
    if (!IsOwnCommand())
    {
        event.Skip();
        return;
    }
    // Includes the kind and, not being brief, the help text that the focus leaves out.
    GetActiveAdapter()->DescribeContext(true, false);
}

void VoAdapter::OnDescribeContainerWindow(wxCommandEvent& event)
{
    if (!IsOwnCommand())
    {
        event.Skip();
        return;
    }
    // Each suitable adapter met on the way up replaces the one before, so the last one found is
    // the outermost. Without one, this adapter describes its own window.
    VoAdapter* outermost = this;
    for (wxWindow* window = GetWindow(); window; window = window->GetParent())
    {
        VoAdapter* adapter = FindAdapter(window);
        // An adapter that stands for a different window than its own is passed over as a starting
        // point.
        if (adapter && adapter->m_window == adapter->GetWindow())
            outermost = adapter;
        // Tested after the adapter check, so the top-level window itself can be chosen, but the
        // climb does not go on from a dialog to the frame that owns it.
        if (window->IsTopLevel())
            break;
    }
    outermost->DescribeWindow(true);
}

void VoAdapter::OnStopSpeech(wxCommandEvent& event)
{
    if (!IsOwnCommand())
    {
        event.Skip();
        return;
    }
    GetActiveAdapter()->StopSpeech(VoCHANNEL_DEFAULT);
}

void VoAdapter::OnPauseResumeSpeech(wxCommandEvent& event)
{
    if (!IsOwnCommand())
    {
        event.Skip();
        return;
    }
    GetActiveAdapter()->PauseOrResumeSpeech(VoCHANNEL_DEFAULT);
}

void VoAdapter::OnSpeechKey(wxCommandEvent& event)
{
    // The order matters: the speech pointer is tested before it is dereferenced, and no step is
    // made for a command from elsewhere. A false result from DoSpeechKey also passes the event on.
    if (!IsOwnCommand() || !m_speech || !DoSpeechKey(*m_speech, event.GetId()))
        event.Skip();
}

// Each pair of commands shares one step and differs only in sign: slower asks for -5, louder for
// 5, more verbose for 1. The result of the step is returned as it is.
bool VoAdapter::DoSpeechKey(VoSpeech& speech, int id)
{
    // Steps small enough to find a rate, large enough to cross the range
    // in a few presses.
    const int kPercentStep = 5;
    if (id == XRCID("SPEECHFASTER") || id == XRCID("SPEECHSLOWER"))
        return speech.StepMainSpeed(id == XRCID("SPEECHFASTER") ? kPercentStep : -kPercentStep);
    if (id == XRCID("SPEECHLOUDER") || id == XRCID("SPEECHSOFTER"))
        return speech.StepMainVolume(id == XRCID("SPEECHLOUDER") ? kPercentStep : -kPercentStep);
    if (id == XRCID("MOREVERBOSE") || id == XRCID("LESSVERBOSE"))
        return speech.StepVerbosity(id == XRCID("MOREVERBOSE") ? 1 : -1);
    return false;
}

void VoAdapter::OnSkipForward(wxCommandEvent& event)
{
    if (!IsOwnCommand())
    {
        event.Skip();
        return;
    }
    GetActiveAdapter()->SkipForward(VoCHANNEL_DEFAULT);
}

void VoAdapter::OnSkipBack(wxCommandEvent& event)
{
    if (!IsOwnCommand())
    {
        event.Skip();
        return;
    }
    GetActiveAdapter()->SkipBack(VoCHANNEL_DEFAULT);
}

void VoAdapter::OnGoHome(wxCommandEvent& event)
{
    VoViewManager* manager = VoViewManager::Get();
    VoMenuController* controller = manager ? manager->GetMenuController() : nullptr;
    // Without a view manager or a menu controller there is nowhere to go, so the command is left
    // to other handlers.
    if (!IsOwnCommand() || !controller)
    {
        event.Skip();
        return;
    }
    controller->GoHome();
}

void VoAdapter::OnGoUp(wxCommandEvent& event)
{
    VoViewManager* manager = VoViewManager::Get();
    VoMenuController* controller = manager ? manager->GetMenuController() : nullptr;
    if (!IsOwnCommand() || !controller)
    {
        event.Skip();
        return;
    }
    controller->GoUp();
}

// Key names

wxString VoAdapter::GetKeyName(int keyCode)
{
    struct KeyWord
    {
        int code;
        const char* word;
    };
    // Holds untranslated words: the macro only marks them for the catalogue, and the translation
    // is looked up at each call, in the language then in use. Main and keypad versions of a key
    // have separate codes but share a word, as 366 and 380 do for "page up".
    static const KeyWord table[] = {
        {127, wxTRANSLATE_IN_CONTEXT("key", "delete")},
        {8, wxTRANSLATE_IN_CONTEXT("key", "back")},
        {322, wxTRANSLATE_IN_CONTEXT("key", "insert")},
        {13, wxTRANSLATE_IN_CONTEXT("key", "return")},
        {366, wxTRANSLATE_IN_CONTEXT("key", "page up")},
        {367, wxTRANSLATE_IN_CONTEXT("key", "page down")},
        {314, wxTRANSLATE_IN_CONTEXT("key", "left")},
        {316, wxTRANSLATE_IN_CONTEXT("key", "right")},
        {315, wxTRANSLATE_IN_CONTEXT("key", "up")},
        {317, wxTRANSLATE_IN_CONTEXT("key", "down")},
        {313, wxTRANSLATE_IN_CONTEXT("key", "home")},
        {312, wxTRANSLATE_IN_CONTEXT("key", "end")},
        {32, wxTRANSLATE_IN_CONTEXT("key", "space")},
        {9, wxTRANSLATE_IN_CONTEXT("key", "tab")},
        {27, wxTRANSLATE_IN_CONTEXT("key", "escape")},
        {303, wxTRANSLATE_IN_CONTEXT("key", "cancel")},
        {305, wxTRANSLATE_IN_CONTEXT("key", "clear")},
        {309, wxTRANSLATE_IN_CONTEXT("key", "menu")},
        {310, wxTRANSLATE_IN_CONTEXT("key", "pause")},
        {311, wxTRANSLATE_IN_CONTEXT("key", "capital")},
        {318, wxTRANSLATE_IN_CONTEXT("key", "select")},
        {319, wxTRANSLATE_IN_CONTEXT("key", "print")},
        {320, wxTRANSLATE_IN_CONTEXT("key", "execute")},
        {321, wxTRANSLATE_IN_CONTEXT("key", "snapshot")},
        {323, wxTRANSLATE_IN_CONTEXT("key", "help")},
        {335, wxTRANSLATE_IN_CONTEXT("key", "add")},
        {336, wxTRANSLATE_IN_CONTEXT("key", "separator")},
        {337, wxTRANSLATE_IN_CONTEXT("key", "subtract")},
        {338, wxTRANSLATE_IN_CONTEXT("key", "decimal")},
        {339, wxTRANSLATE_IN_CONTEXT("key", "divide")},
        {364, wxTRANSLATE_IN_CONTEXT("key", "num lock")},
        {365, wxTRANSLATE_IN_CONTEXT("key", "scroll lock")},
        {368, wxTRANSLATE_IN_CONTEXT("key", "space")},
        {369, wxTRANSLATE_IN_CONTEXT("key", "tab")},
        {370, wxTRANSLATE_IN_CONTEXT("key", "return")},
        {375, wxTRANSLATE_IN_CONTEXT("key", "home")},
        {376, wxTRANSLATE_IN_CONTEXT("key", "leftt")},
        {377, wxTRANSLATE_IN_CONTEXT("key", "up")},
        {378, wxTRANSLATE_IN_CONTEXT("key", "right")},
        {379, wxTRANSLATE_IN_CONTEXT("key", "down")},
        {380, wxTRANSLATE_IN_CONTEXT("key", "page up")},
        {381, wxTRANSLATE_IN_CONTEXT("key", "page down")},
        {382, wxTRANSLATE_IN_CONTEXT("key", "end")},
        {383, wxTRANSLATE_IN_CONTEXT("key", "begin")},
        {384, wxTRANSLATE_IN_CONTEXT("key", "insert")},
        {385, wxTRANSLATE_IN_CONTEXT("key", "delete")},
        {386, wxTRANSLATE_IN_CONTEXT("key", "equals")},
        {387, wxTRANSLATE_IN_CONTEXT("key", "multiply")},
        {388, wxTRANSLATE_IN_CONTEXT("key", "add")},
        {389, wxTRANSLATE_IN_CONTEXT("key", "separator")},
        {390, wxTRANSLATE_IN_CONTEXT("key", "subtract")},
        {391, wxTRANSLATE_IN_CONTEXT("key", "decimal")},
        {392, wxTRANSLATE_IN_CONTEXT("key", "divide")},
        {393, wxTRANSLATE_IN_CONTEXT("key", "left")},
        {394, wxTRANSLATE_IN_CONTEXT("key", "right")},
        {395, wxTRANSLATE_IN_CONTEXT("key", "menu")},
        {396, wxTRANSLATE_IN_CONTEXT("key", "command")},
        {124, wxTRANSLATE_IN_CONTEXT("key", "pipe")},
        {92, wxTRANSLATE_IN_CONTEXT("key", "backslash")},
        {96, wxTRANSLATE_IN_CONTEXT("key", "backquote")},
        {33, wxTRANSLATE_IN_CONTEXT("key", "exclamation")},
        {34, wxTRANSLATE_IN_CONTEXT("key", "double quotes")},
        {163, wxTRANSLATE_IN_CONTEXT("key", "pound")},
        {36, wxTRANSLATE_IN_CONTEXT("key", "dollar")},
        {37, wxTRANSLATE_IN_CONTEXT("key", "percent")},
        {94, wxTRANSLATE_IN_CONTEXT("key", "circumflex")},
        {38, wxTRANSLATE_IN_CONTEXT("key", "ampersand")},
        {42, wxTRANSLATE_IN_CONTEXT("key", "asterisk")},
        {40, wxTRANSLATE_IN_CONTEXT("key", "open parenthesis")},
        {41, wxTRANSLATE_IN_CONTEXT("key", "close parenthesis")},
        {95, wxTRANSLATE_IN_CONTEXT("key", "underscore")},
        {45, wxTRANSLATE_IN_CONTEXT("key", "hyphen")},
        {43, wxTRANSLATE_IN_CONTEXT("key", "plus")},
        {61, wxTRANSLATE_IN_CONTEXT("key", "equals")},
        {123, wxTRANSLATE_IN_CONTEXT("key", "open curly bracket")},
        {125, wxTRANSLATE_IN_CONTEXT("key", "close curly bracket")},
        {91, wxTRANSLATE_IN_CONTEXT("key", "open square bracket")},
        {93, wxTRANSLATE_IN_CONTEXT("key", "close square bracket")},
        {64, wxTRANSLATE_IN_CONTEXT("key", "at")},
        {39, wxTRANSLATE_IN_CONTEXT("key", "single quote")},
        {126, wxTRANSLATE_IN_CONTEXT("key", "tilde")},
        {35, wxTRANSLATE_IN_CONTEXT("key", "hash")},
        {44, wxTRANSLATE_IN_CONTEXT("key", "comma")},
        {46, wxTRANSLATE_IN_CONTEXT("key", "stop")},
        {60, wxTRANSLATE_IN_CONTEXT("key", "less than")},
        {62, wxTRANSLATE_IN_CONTEXT("key", "more than")},
        {63, wxTRANSLATE_IN_CONTEXT("key", "question mark")},
        {47, wxTRANSLATE_IN_CONTEXT("key", "forward slash")},
    };
    // Searched from the top, and the first entry with the code wins. The table comes before the
    // other rules, so a listed character such as 44 is spoken as "comma" and not returned as the
    // sign itself.
    for (const KeyWord& entry : table)
        if (entry.code == keyCode)
            return wxGetTranslation(wxString::FromUTF8(entry.word), wxString(), wxT("key"));
    // Function keys are numbered from their distance to F1: WXK_F3 - WXK_F1 + 1 = 3 gives
    // "function 3".
    if (keyCode >= WXK_F1 && keyCode <= WXK_F15)
        return wxString::Format(wxGETTEXT_IN_CONTEXT("key", "function %d"), keyCode - WXK_F1 + 1);
    // Zero and negative codes stand for no character and give an empty text.
    if (keyCode <= 0)
        return wxEmptyString;
    // Letters and digits have no entry and come back as themselves: 97 gives "a".
    return wxString(wxUniChar(keyCode));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The speech front end: two speech channels (the main voice of the user
// interface and a content voice for longer text), each with its own engine
// facade and queue of pending speech events, the verbosity policy, the chain
// of handlers that put events into words, and the pronunciation transformer
// both facades share.
#pragma once

#include "speech/VoSpeechEvent.h"
#include "speech/VoSpeechEventHandler.h"
#include "speech/VoSpeechHistory.h"
#include "speech/VoSpeechPolicy.h"
#include "tts/wxTTSSpeechSettings.h"
#include "tts/wxTextToSpeech.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class wxConfigBase;
class wxTTSHandler;
class wxTTSTransformer;

// One channel: its facade (owning the channel's engine handlers), the
// settings applied to it, and the speech collected while it is batching.
class VoSpeechChannel
{
public:
    VoSpeechChannel() = default;
    VoSpeechChannel(const VoSpeechChannel&) = delete;
    VoSpeechChannel& operator=(const VoSpeechChannel&) = delete;

    // The channel's engine facade.
    wxTextToSpeech m_textToSpeech;
    // Engine, voice, speed and the rest the user chose for the channel.
    wxTTSSpeechSettings m_settings;
    // What DoSay collected during the current batch.
    wxString m_heldText;
    // Open BeginBatch calls.
    int m_batchDepth = 0;
    // Open Hold calls.
    int m_holdDepth = 0;
    // Events waiting for the next flush (owned).
    std::deque<std::unique_ptr<VoSpeechEvent>> m_queue;
    // Utterances handed to the engine so far.
    size_t m_utterancesSent = 0;
    // The engine that last spoke for the channel's engine while that one
    // could not run its program (one of the facade's own handlers); null
    // when none did.
    wxTTSHandler* m_standIn = nullptr;
    // The engine the channel had before a screen reader made it speak
    // through the shared speech service; empty when it was not switched.
    wxString m_engineBesideScreenReader;
    // The rest of a long utterance, asked for piece by piece as each piece
    // has been said (see VoSpeech::ContinueWith); empty when none.
    std::function<wxString()> m_continuation;
    // Given during the current batch, for the utterance the batch ends in.
    std::function<wxString()> m_pendingContinuation;
    // The engine has been seen speaking the current piece.
    bool m_continuationHeard = false;
    // Watch rounds since the current piece went out; an engine never seen
    // speaking it has lost it, and the rest is dropped.
    int m_continuationRounds = 0;
};

class VoSpeech : public wxEvtHandler
{
public:
    // Both channels on the platform's default engine, the standard wording
    // handler and an empty pronunciation list. Speech is off (see
    // VoSpeechPolicy).
    VoSpeech();
    // Drops what is queued and stops what is still being said.
    ~VoSpeech() override;

    VoSpeech(const VoSpeech&) = delete;
    VoSpeech& operator=(const VoSpeech&) = delete;

    // Channels.

    // VoCHANNEL_DEFAULT is the main channel, and so is the content channel
    // while multiple voices are off; other values come back unchanged.
    int ResolveChannel(int channel) const;
    // 1 selects the content channel, anything else the main channel; with
    // resolve, the channel is resolved first.
    wxTextToSpeech& GetTextToSpeech(int channel, bool resolve = true);
    // The same, read only.
    const wxTextToSpeech& GetTextToSpeech(int channel, bool resolve = true) const;
    // The settings record of a channel, selected the same way.
    wxTTSSpeechSettings& GetSpeechSettings(int channel, bool resolve = true);
    // The same, read only.
    const wxTTSSpeechSettings& GetSpeechSettings(int channel, bool resolve = true) const;

    // Speech on or off, multiple voices, verbosity.
    VoSpeechPolicy& GetPolicy() { return m_policy; }
    // The same, read only.
    const VoSpeechPolicy& GetPolicy() const { return m_policy; }

    // Speaking.

    // Queues a copy of the event; the caller keeps its event. True.
    bool EmitSpeech(const VoSpeechEvent& event);
    // Emits a "TEXT" event. True.
    bool Say(const wxString& text, int flags = 0, int level = 0);
    // Speaks everything pending, one utterance per channel.
    void Flush();
    // Called each time an event is left in a queue for a later Flush, so
    // that the owner can flush soon rather than whenever the toolkit next
    // falls idle.
    void SetQueuedCallback(std::function<void()> callback) { m_queuedCallback = std::move(callback); }
    // Drops every pending event of the channel (or both, VoCHANNEL_ALL).
    void ClearQueue(int channel);
    // Drops the pending events of the channel (or both) that are not kept.
    void PurgeQueue(int channel);
    // Number of pending events of the channel (resolved; VoCHANNEL_ALL: both).
    size_t GetQueueLength(int channel) const;
    // Utterances handed to the channel's engine so far, spoken or not
    // (resolved; VoCHANNEL_ALL: both): how a caller in this process tells
    // that speech went out, without watching the engine.
    size_t GetUtteranceCount(int channel = VoCHANNEL_ALL) const;
    // The utterances handed to the engines, as the channels put them
    // together (the pronunciation list is not applied), newest last.
    const VoSpeechHistory& GetHistory() const { return m_history; }
    // The history, for a caller that clears it.
    VoSpeechHistory& GetHistory() { return m_history; }

    // Starts collecting what DoSay gets into one utterance, until the matching
    // EndBatch; batches nest.
    void BeginBatch(int channel);
    // Speaks the held text when the outermost batch ends; false, speaking
    // nothing, without a batch to end.
    bool EndBatch(int channel);
    // Whether a batch is open on the channel.
    bool IsBatching(int channel) const;

    // While a channel is held its queue is not flushed: events wait there,
    // purging one another as usual, until the last Release. A window that is
    // opening holds its speech until its first control has the focus.
    void Hold(int channel);
    // False when the channel was not held.
    bool Release(int channel);
    // Whether the channel is held.
    bool IsHeld(int channel) const;

    // Finished text for a channel: held while it is batching, else spoken
    // at once (asynchronously). An empty text is not spoken.
    bool DoSay(const wxString& text, int channel);
    // The next utterance of the channel (the one its current batch ends in)
    // goes on with what next returns, called once that utterance has been
    // said and again after each piece, until it returns an empty text. Any
    // other utterance on the channel, or stopping it, drops the rest: a long
    // listing is heard from its first words without being put together
    // whole first.
    void ContinueWith(int channel, std::function<wxString()> next);

    // Offers the event to the handlers in chain order; true when one of
    // them dealt with it.
    virtual bool DispatchSpeechEvent(VoSpeechEvent& event);

    // The handler goes first in the chain; this object owns it.
    void PushSpeechEventHandler(VoSpeechEventHandler* handler);
    // Removes and deletes the first handler (nothing without one); during a
    // dispatch the deletion waits until the dispatch returns.
    void PopSpeechEventHandler();
    // The handler that sees events first (owned), or null.
    VoSpeechEventHandler* GetFirstSpeechEventHandler() const { return m_firstHandler; }

    // Takes ownership and gives the transformer to both channels' facades;
    // the previous one is deleted.
    void SetTransformer(wxTTSTransformer* transformer);
    // The pronunciation transformer both channels use (owned).
    wxTTSTransformer* GetTransformer() const { return m_transformer; }

    // Controlling speech.

    // Silences the channel at once if it speaks or is paused. True.
    virtual bool StopChannel(int channel);
    // Stops the main channel when it speaks or is paused, else the content
    // channel. True.
    virtual bool StopSpeech();
    // Pauses the channel while it speaks, resumes it while paused; false when
    // it is silent.
    virtual bool PauseOrResumeChannel(int channel);
    // The same for the main channel if it speaks or is paused, else for the
    // content channel; false when both are silent.
    virtual bool PauseOrResume();

    // The speech keys: each moves one setting of the main voice a step up
    // (delta > 0) or down, within the range the settings menu offers,
    // applies it at once and says the new value, in the voice it gives. At
    // either end the value stays and is said again. True.
    // This one: the speed in percent.
    bool StepMainSpeed(int delta);
    // As StepMainSpeed, for the volume in percent.
    bool StepMainVolume(int delta);
    // As StepMainSpeed, for the verbosity (1 to 5, both channels).
    bool StepVerbosity(int delta);

    // Engines and settings.

    // Registers the stock engine handlers on both channels and selects the
    // default engine. True.
    virtual bool InitEngines();
    // Keys relative to the configuration's current path. True.
    // A voice that is its engine's stock voice is not stored, so that it
    // follows the interface language; a voice the user chose is.
    virtual bool LoadSettings(wxConfigBase& config);
    // Writes the verbosity, multiple voices and each channel's settings under
    // the same keys. True.
    virtual bool SaveSettings(wxConfigBase& config);
    // Sets the language of the user interface (a code such as "de") and
    // gives every engine whose voice is still its stock voice the stock
    // voice of that language. Called before LoadSettings, whose stored
    // choices win.
    void SetInterfaceLanguage(const wxString& language);
    // False when both channels use the same engine and it cannot speak their
    // two voices at once.
    virtual bool CanUseMultipleVoices() const;
    // Switches multiple voices off when the engines cannot honour them, then
    // sets both facades' priorities to match.
    void ApplyMultipleVoices();

    // Beside a screen reader, channels still on the default engine speak
    // through the shared speech service, so that the program's speech and
    // the screen reader's queue behind each other instead of sounding at
    // once; unless the user keeps the program's own engine. For this session
    // only: the settings saved keep the engine the user had. Where the
    // service cannot be reached the channel keeps its engine. True when a
    // channel was switched to the service by this call.
    bool SetScreenReaderRunning(bool running);
    // As last set by SetScreenReaderRunning.
    bool IsScreenReaderRunning() const { return m_screenReaderRunning; }
    // Whether a channel speaks through the service because of a screen
    // reader.
    bool IsBesideScreenReader(int channel) const;
    // The user's choice to speak through the program's own engine beside a
    // screen reader anyway (saved); put in force at once.
    void KeepOwnEngineBesideScreenReader(bool keep);
    // See KeepOwnEngineBesideScreenReader.
    bool IsOwnEngineKeptBesideScreenReader() const { return m_policy.m_keepOwnEngine; }
    // The user's choice (saved) of who speaks the menu items and the
    // focused controls of self-voiced windows while a screen reader runs:
    // the screen reader (true), which reads them from the accessibility
    // bus, or this program, which then keeps them from the screen reader's
    // voice. Never both.
    void LeaveControlsToScreenReader(bool leave) { m_policy.m_screenReaderSpeaksControls = leave; }
    // Whether the screen reader speaks them now: one runs, the choice is
    // its, and the toolkit's accessibility bridge is on (NO_AT_BRIDGE=1
    // hides the program from the bus).
    bool AreControlsLeftToScreenReader() const;
    // Whether the program must keep its own controls from the screen
    // reader's voice now: one runs, can read the program, and the choice is
    // the program's.
    bool AreControlsKeptFromScreenReader() const;

    // The engine both channels start with on this platform.
    static wxString GetDefaultEngineName();
    // The engine that speaks instead of this one where it cannot play (no
    // sound server); empty for engines that have none.
    static wxString GetFallbackEngineName(const wxString& engine);

protected:
    // The channel record: VoCHANNEL_CONTENT selects the content channel,
    // anything else the main one.
    VoSpeechChannel& Channel(int channel, bool resolve = true);
    // The same, read only.
    const VoSpeechChannel& Channel(int channel, bool resolve = true) const;

    // One channel's keys under the group name ("SpeechMain", "SpeechContent").
    void LoadChannelSettings(wxConfigBase& config, VoSpeechChannel& channel, const wxString& group);
    // Writes one channel's keys under the group name.
    void SaveChannelSettings(wxConfigBase& config, const VoSpeechChannel& channel,
                             const wxString& group) const;
    // Dispatches the channel's queue as one batch unless the channel is held.
    void FlushChannel(int channel);
    // Applies the channel's settings; when the chosen engine cannot start
    // and has a fallback, the fallback speaks (told once in the log) while
    // the record keeps the choice. With lostEngine, the walk starts from
    // that engine, which stopped working during the session: told as a
    // warning, since the voice the user hears changes.
    bool ApplyChannelSettings(VoSpeechChannel& channel, const wxString& lostEngine = wxString());
    // Hands the text to the channel's engine, counted and kept in the
    // history; an engine that has lost its server gives way to its
    // fallback, which speaks the text instead.
    bool SpeakOnChannel(VoSpeechChannel& channel, const wxString& text);
    // For an engine that starts but cannot speak (its program is missing):
    // the first of its fallbacks that starts speaks the text, told once as
    // a warning, while the engine stays the channel's, so that its settings
    // can still be changed (its program's location, say).
    bool SpeakThroughStandIn(VoSpeechChannel& channel, const wxString& text);
    // Whether the channel's engine, or the one speaking for it, speaks or is
    // paused.
    static bool IsChannelSpeaking(const VoSpeechChannel& channel);
    // Stops both of them.
    static void StopChannelSpeech(VoSpeechChannel& channel);

    // Main, then content.
    VoSpeechChannel m_channels[2];
    // Owned.
    wxTTSTransformer* m_transformer = nullptr;
    // What the user wants to hear.
    VoSpeechPolicy m_policy;
    // Head of the handler chain (owned).
    VoSpeechEventHandler* m_firstHandler = nullptr;
    // See SetQueuedCallback.
    std::function<void()> m_queuedCallback;
    // Dispatches under way.
    int m_dispatchDepth = 0;
    // Popped while a dispatch was under way; deleted when it returns.
    std::vector<std::unique_ptr<VoSpeechEventHandler>> m_poppedHandlers;
    std::set<wxString> m_toldFallbacks; // engines whose fallback was logged
    VoSpeechHistory m_history;          // what the channels handed to their engines
    // See SetScreenReaderRunning.
    bool m_screenReaderRunning = false;

    // Switches the channels to the service, or back, as the screen reader
    // and the user's setting say.
    bool ApplyScreenReader();

private:
    // Watches the channels with a continuation; runs only while one has.
    void OnContinuationTimer(wxTimerEvent& event);
    wxTimer m_continuationTimer;

    wxDECLARE_ABSTRACT_CLASS(VoSpeech);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/VoSpeech.h"

#include "tts/wxTTSCepstralHandler.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSEspeakLibHandler.h"
#include "tts/wxTTSHandler.h"
#include "tts/wxTTSLanguage.h"
#include "tts/wxTTSSapiHandler.h"
#include "tts/wxTTSSpeechDispatcherHandler.h"
#include "tts/wxTTSTransformer.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

wxIMPLEMENT_ABSTRACT_CLASS(VoSpeech, wxEvtHandler);

namespace
{

const wxChar* const kGroupNames[2] = {wxT("SpeechMain"), wxT("SpeechContent")};
const wxChar* const kVerbosityKey = wxT("SpeechPolicy/Verbosity");
const wxChar* const kMultipleVoicesKey = wxT("SpeechPolicy/MultipleVoices");
const wxChar* const kTypingEchoKey = wxT("SpeechPolicy/TypingEcho");
const wxChar* const kKeepEngineKey = wxT("SpeechPolicy/KeepEngineBesideScreenReader");
const wxChar* const kControlsKey = wxT("SpeechPolicy/ScreenReaderSpeaksControls");

int ClampToInt(long value)
{
    return static_cast<int>(std::clamp(value, long(INT_MIN), long(INT_MAX)));
}

bool IsSpeakingOrPaused(const wxTextToSpeech& tts)
{
    return tts.IsSpeaking() || tts.IsPaused();
}

} // namespace

VoSpeech::VoSpeech() : m_continuationTimer(this)
{
    Bind(wxEVT_TIMER, &VoSpeech::OnContinuationTimer, this, m_continuationTimer.GetId());
    SetTransformer(new wxTTSTransformer);
    PushSpeechEventHandler(new VoStandardSpeechEventHandler);
    InitEngines();
}

VoSpeech::~VoSpeech()
{
    m_continuationTimer.Stop();
    ClearQueue(VoCHANNEL_ALL);
    for (VoSpeechChannel& channel : m_channels)
        StopChannelSpeech(channel);
    while (m_firstHandler)
        PopSpeechEventHandler();
    for (VoSpeechChannel& channel : m_channels)
        channel.m_textToSpeech.SetTransformer(nullptr);
    delete m_transformer;
    m_transformer = nullptr;
}

wxString VoSpeech::GetDefaultEngineName()
{
#ifdef __WXMSW__
    return wxTTSSapiHandler::EngineName;
#else
    // The engine a new user on this platform hears soonest after each key;
    // without a sound server it hands over to the eSpeak program.
    return wxTTSEspeakLibHandler::EngineName;
#endif
}

wxString VoSpeech::GetFallbackEngineName(const wxString& engine)
{
    if (engine == wxTTSSpeechDispatcherHandler::EngineName || engine == wxTTSCepstralHandler::EngineName)
        return GetDefaultEngineName();
    if (engine == wxTTSEspeakLibHandler::EngineName)
        return wxT("eSpeak");
    return wxString();
}

bool VoSpeech::ApplyChannelSettings(VoSpeechChannel& ch, const wxString& lostEngine)
{
    wxTTSSpeechSettings& settings = ch.m_settings;
    const bool duringSession = !lostEngine.empty();
    wxString engine = duringSession ? lostEngine : settings.m_engine;
    for (int step = 0; step < 3; ++step)
    {
        const wxString fallback = GetFallbackEngineName(engine);
        wxTTSHandler* chosen = ch.m_textToSpeech.FindHandler(engine);
        // The lost engine has just failed to connect again.
        if (fallback.empty() || !chosen || (!(duringSession && step == 0) && chosen->Init()))
            break;
        // Told once per engine, not once per channel or per settings load.
        if (m_toldFallbacks.insert(engine).second)
        {
            const wxString message = wxString::Format(_("Speaking through %s: %s cannot be used (%s)."),
                                                      fallback, engine, chosen->GetInitError());
            // An engine the user chose (stored in the settings) that cannot
            // speak, at start-up or lost while the program runs, changes the
            // voice the user hears: a warning. The default engine's own
            // fallback is an information, not a fault: verbose, so that it
            // opens no message box while the speech front end is built
            // before the program's own log target.
            if (duringSession || (engine == settings.m_engine && engine != GetDefaultEngineName()))
                wxLogWarning(wxT("%s"), message);
            else
                wxLogVerbose(wxT("%s"), message);
        }
        engine = fallback;
    }
    // The engine given up lets go of its sound stream as the facade
    // switches (at start-up: the default, when a stored choice replaces it).
    if (engine == settings.m_engine)
        return settings.Apply();
    // The record keeps the user's choice, so it is saved and used again
    // where the engine can speak.
    wxTTSSpeechSettings instead = settings;
    instead.m_engine = engine;
    return instead.Apply();
}

bool VoSpeech::SetScreenReaderRunning(bool running)
{
    m_screenReaderRunning = running;
    return ApplyScreenReader();
}

void VoSpeech::KeepOwnEngineBesideScreenReader(bool keep)
{
    m_policy.m_keepOwnEngine = keep;
    ApplyScreenReader();
}

namespace
{
bool ScreenReaderCanReadUs()
{
    // GTK leaves its accessibility bridge out for NO_AT_BRIDGE=1.
    const char* noBridge = getenv("NO_AT_BRIDGE");
    return !(noBridge && strcmp(noBridge, "1") == 0);
}
} // namespace

bool VoSpeech::AreControlsLeftToScreenReader() const
{
    return m_screenReaderRunning && m_policy.m_screenReaderSpeaksControls && ScreenReaderCanReadUs();
}

bool VoSpeech::AreControlsKeptFromScreenReader() const
{
    return m_screenReaderRunning && !m_policy.m_screenReaderSpeaksControls && ScreenReaderCanReadUs();
}

bool VoSpeech::IsBesideScreenReader(int channel) const
{
    return !Channel(channel, false).m_engineBesideScreenReader.empty();
}

bool VoSpeech::ApplyScreenReader()
{
    const wxString service = wxTTSSpeechDispatcherHandler::EngineName;
    const bool share = m_screenReaderRunning && !m_policy.m_keepOwnEngine;
    bool switched = false;
    for (VoSpeechChannel& ch : m_channels)
    {
        wxTTSSpeechSettings& settings = ch.m_settings;
        if (share && ch.m_engineBesideScreenReader.empty())
        {
            // An engine the user chose is left alone.
            if (settings.m_engine != GetDefaultEngineName() || !ch.m_textToSpeech.FindHandler(service))
                continue;
            const wxString own = settings.m_engine;
            settings.m_engine = service;
            wxLogNull noLog;
            if (ApplyChannelSettings(ch) && ch.m_textToSpeech.GetEngine() == service)
            {
                ch.m_engineBesideScreenReader = own;
                switched = true;
                continue;
            }
            settings.m_engine = own;
            ApplyChannelSettings(ch);
        }
        else if (!share && !ch.m_engineBesideScreenReader.empty())
        {
            // Unless the user has chosen another engine since.
            if (settings.m_engine == service)
            {
                settings.m_engine = ch.m_engineBesideScreenReader;
                ApplyChannelSettings(ch);
            }
            ch.m_engineBesideScreenReader.clear();
        }
    }
    ApplyMultipleVoices();
    return switched;
}

bool VoSpeech::SpeakOnChannel(VoSpeechChannel& ch, const wxString& text)
{
    ++ch.m_utterancesSent;
    m_history.Add(&ch == &m_channels[VoCHANNEL_CONTENT] ? VoCHANNEL_CONTENT : VoCHANNEL_MAIN, text,
                  time(nullptr));
    wxTextToSpeech& tts = ch.m_textToSpeech;
    // The new utterance replaces what a stand-in still says, as it would
    // the engine's own.
    if (ch.m_standIn && ch.m_standIn != tts.GetCurrentHandler() && ch.m_standIn->IsSpeaking())
        ch.m_standIn->Stop();
    {
        // Engine errors while an utterance is handed over are not the
        // user's concern; the utterance simply is not heard.
        wxLogNull noLog;
        if (tts.Speak(text, wxTTS_SPEAK_ASYNC))
            return true;
    }
    // An engine with a fallback that fails has usually lost its server: one
    // more attempt finds a server that came back, otherwise the fallback
    // speaks this utterance and the ones after it.
    const wxString engine = tts.GetEngine();
    wxTTSHandler* handler = tts.FindHandler(engine);
    if (!handler || GetFallbackEngineName(engine).empty())
        return false;
    bool started;
    {
        wxLogNull noLog;
        started = handler->Init();
        if (started && tts.Speak(text, wxTTS_SPEAK_ASYNC))
            return true;
    }
    if (started)
        return SpeakThroughStandIn(ch, text);
    ApplyChannelSettings(ch, engine);
    if (tts.GetEngine() == engine)
        return false;
    wxLogNull noLog;
    return tts.Speak(text, wxTTS_SPEAK_ASYNC);
}

bool VoSpeech::SpeakThroughStandIn(VoSpeechChannel& ch, const wxString& text)
{
    wxTextToSpeech& tts = ch.m_textToSpeech;
    wxTTSHandler* handler = tts.GetCurrentHandler();
    const wxString engine = tts.GetEngine();
    wxTTSHandler* standIn = nullptr;
    wxString name = GetFallbackEngineName(engine);
    for (int step = 0; step < 3 && !name.empty() && !standIn; ++step)
    {
        wxTTSHandler* candidate = tts.FindHandler(name);
        wxLogNull noLog;
        if (candidate && candidate != handler && candidate->Init())
            standIn = candidate;
        else
            name = GetFallbackEngineName(name);
    }
    if (!standIn)
        return false;
    if (m_toldFallbacks.insert(engine).second)
        wxLogWarning(_("Speaking through %s: %s cannot be used (%s)."), name, engine,
                     handler ? handler->GetInitError() : wxString());

    // At the speed, volume and pitch the user chose for the channel.
    const wxTTSSpeechSettings& settings = ch.m_settings;
    standIn->SetSpeed(settings.m_speed, wxTTS_UNITS_PERCENT);
    standIn->SetVolume(settings.m_volume, wxTTS_UNITS_PERCENT);
    standIn->SetPitch(settings.m_pitch, wxTTS_UNITS_PERCENT);
    ch.m_standIn = standIn;
    // As the facade would hand it over: a NUL would end the text.
    wxString cleaned = text;
    cleaned.Replace(wxString(wxUniChar(0)), wxT(" "));
    wxLogNull noLog;
    return standIn->Speak(cleaned, wxTTS_SPEAK_ASYNC);
}

bool VoSpeech::IsChannelSpeaking(const VoSpeechChannel& ch)
{
    if (IsSpeakingOrPaused(ch.m_textToSpeech))
        return true;
    return ch.m_standIn && (ch.m_standIn->IsSpeaking() || ch.m_standIn->IsPaused());
}

void VoSpeech::StopChannelSpeech(VoSpeechChannel& ch)
{
    ch.m_continuation = nullptr;
    ch.m_pendingContinuation = nullptr;
    if (IsSpeakingOrPaused(ch.m_textToSpeech))
        ch.m_textToSpeech.Stop();
    if (ch.m_standIn && (ch.m_standIn->IsSpeaking() || ch.m_standIn->IsPaused()))
        ch.m_standIn->Stop();
}

int VoSpeech::ResolveChannel(int channel) const
{
    if (channel == VoCHANNEL_DEFAULT)
        return VoCHANNEL_MAIN;
    if (channel == VoCHANNEL_CONTENT && !m_policy.IsMultipleVoicesEnabled())
        return VoCHANNEL_MAIN;
    return channel;
}

VoSpeechChannel& VoSpeech::Channel(int channel, bool resolve)
{
    if (resolve)
        channel = ResolveChannel(channel);
    return m_channels[channel == VoCHANNEL_CONTENT ? 1 : 0];
}

const VoSpeechChannel& VoSpeech::Channel(int channel, bool resolve) const
{
    if (resolve)
        channel = ResolveChannel(channel);
    return m_channels[channel == VoCHANNEL_CONTENT ? 1 : 0];
}

wxTextToSpeech& VoSpeech::GetTextToSpeech(int channel, bool resolve)
{
    return Channel(channel, resolve).m_textToSpeech;
}

const wxTextToSpeech& VoSpeech::GetTextToSpeech(int channel, bool resolve) const
{
    return Channel(channel, resolve).m_textToSpeech;
}

wxTTSSpeechSettings& VoSpeech::GetSpeechSettings(int channel, bool resolve)
{
    return Channel(channel, resolve).m_settings;
}

const wxTTSSpeechSettings& VoSpeech::GetSpeechSettings(int channel, bool resolve) const
{
    return Channel(channel, resolve).m_settings;
}

// Speaking

bool VoSpeech::EmitSpeech(const VoSpeechEvent& event)
{
    const int channel = ResolveChannel(event.GetChannel());

    std::unique_ptr<VoSpeechEvent> copy(static_cast<VoSpeechEvent*>(event.Clone()));
    // Frozen now: a later change of the policy does not reword queued events.
    if (copy->m_verbosity == -1)
        copy->m_verbosity = m_policy.GetVerbosity();

    if (event.m_flags & VoSPEECH_PURGE)
        PurgeQueue(channel);
    else if (event.m_flags & VoSPEECH_PURGE_ALL)
        PurgeQueue(VoCHANNEL_ALL);

    Channel(channel, false).m_queue.push_back(std::move(copy));

    if (event.m_flags & VoSPEECH_NOW)
        Flush();
    else if (m_queuedCallback)
        m_queuedCallback();
    return true;
}

bool VoSpeech::Say(const wxString& text, int flags, int level)
{
    VoSpeechEvent event;
    event.m_eventName = wxT("TEXT");
    event.m_text = text;
    event.m_flags = flags;
    event.m_level = level;
    event.m_verbosity = -1;
    return EmitSpeech(event);
}

void VoSpeech::Flush()
{
    // While multiple voices are off both passes resolve to the main channel,
    // and the second finds it already empty.
    FlushChannel(ResolveChannel(VoCHANNEL_MAIN));
    FlushChannel(ResolveChannel(VoCHANNEL_CONTENT));
}

void VoSpeech::FlushChannel(int channel)
{
    VoSpeechChannel& ch = Channel(channel, false);
    if (ch.m_queue.empty() || ch.m_holdDepth > 0)
        return;

    BeginBatch(channel);
    // Each event leaves the queue before it is dispatched: handlers may emit
    // further events (appended and dispatched in this same pass), purge or
    // clear the queue, or flush again, without touching the event in hand.
    while (!ch.m_queue.empty())
    {
        std::unique_ptr<VoSpeechEvent> event = std::move(ch.m_queue.front());
        ch.m_queue.pop_front();
        DispatchSpeechEvent(*event);
    }
    EndBatch(channel);
}

void VoSpeech::ClearQueue(int channel)
{
    if (channel == VoCHANNEL_ALL)
    {
        for (VoSpeechChannel& ch : m_channels)
            ch.m_queue.clear();
        return;
    }
    Channel(channel).m_queue.clear();
}

void VoSpeech::PurgeQueue(int channel)
{
    auto purge = [](VoSpeechChannel& ch)
    {
        auto& queue = ch.m_queue;
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [](const std::unique_ptr<VoSpeechEvent>& e)
                                   { return !(e->m_flags & VoSPEECH_KEEP); }),
                    queue.end());
    };
    if (channel == VoCHANNEL_ALL)
    {
        for (VoSpeechChannel& ch : m_channels)
            purge(ch);
        return;
    }
    purge(Channel(channel));
}

size_t VoSpeech::GetQueueLength(int channel) const
{
    if (channel == VoCHANNEL_ALL)
        return m_channels[0].m_queue.size() + m_channels[1].m_queue.size();
    return Channel(channel).m_queue.size();
}

size_t VoSpeech::GetUtteranceCount(int channel) const
{
    if (channel == VoCHANNEL_ALL)
        return m_channels[0].m_utterancesSent + m_channels[1].m_utterancesSent;
    return Channel(channel).m_utterancesSent;
}

void VoSpeech::BeginBatch(int channel)
{
    ++Channel(channel).m_batchDepth;
}

bool VoSpeech::EndBatch(int channel)
{
    const int resolved = ResolveChannel(channel);
    VoSpeechChannel& ch = Channel(resolved, false);
    if (ch.m_batchDepth <= 0)
        return false;
    if (--ch.m_batchDepth == 0)
    {
        wxString text;
        text.swap(ch.m_heldText);
        DoSay(text, resolved);
    }
    return true;
}

void VoSpeech::Hold(int channel)
{
    ++Channel(channel).m_holdDepth;
}

bool VoSpeech::Release(int channel)
{
    VoSpeechChannel& ch = Channel(channel);
    if (ch.m_holdDepth <= 0)
        return false;
    --ch.m_holdDepth;
    return true;
}

bool VoSpeech::IsHeld(int channel) const
{
    return Channel(channel).m_holdDepth > 0;
}

bool VoSpeech::IsBatching(int channel) const
{
    return Channel(channel).m_batchDepth > 0;
}

bool VoSpeech::DoSay(const wxString& text, int channel)
{
    VoSpeechChannel& ch = Channel(channel);
    if (ch.m_batchDepth > 0)
    {
        ch.m_heldText << wxT("\n") << text;
        return true;
    }
    if (text.empty())
    {
        ch.m_pendingContinuation = nullptr;
        return true;
    }
    // A new utterance ends the rest of the last one, unless it is the one
    // the rest belongs to.
    ch.m_continuation = std::move(ch.m_pendingContinuation);
    ch.m_pendingContinuation = nullptr;
    ch.m_continuationHeard = false;
    ch.m_continuationRounds = 0;
    if (ch.m_continuation && !m_continuationTimer.IsRunning())
        m_continuationTimer.Start(20);
    return SpeakOnChannel(ch, text);
}

void VoSpeech::ContinueWith(int channel, std::function<wxString()> next)
{
    Channel(channel).m_pendingContinuation = std::move(next);
}

void VoSpeech::OnContinuationTimer(wxTimerEvent&)
{
    bool waiting = false;
    for (VoSpeechChannel& ch : m_channels)
    {
        if (!ch.m_continuation)
            continue;
        // An engine that reports speaking late must not have its piece
        // replaced before it is heard.
        if (IsChannelSpeaking(ch))
        {
            ch.m_continuationHeard = true;
            waiting = true;
            continue;
        }
        if (!ch.m_continuationHeard)
        {
            if (++ch.m_continuationRounds > 150)
                ch.m_continuation = nullptr;
            else
                waiting = true;
            continue;
        }
        const wxString text = ch.m_continuation();
        if (text.empty())
        {
            ch.m_continuation = nullptr;
            continue;
        }
        ch.m_continuationHeard = false;
        ch.m_continuationRounds = 0;
        SpeakOnChannel(ch, text);
        waiting = true;
    }
    if (!waiting)
        m_continuationTimer.Stop();
}

bool VoSpeech::StepMainSpeed(int delta)
{
    wxTTSSpeechSettings& settings = m_channels[VoCHANNEL_MAIN].m_settings;
    settings.m_speed = std::clamp(settings.m_speed + delta, 1, 100);
    m_channels[VoCHANNEL_MAIN].m_textToSpeech.SetSpeed(settings.m_speed, wxTTS_UNITS_PERCENT);
    // Said at every verbosity: the user asked for exactly this.
    return Say(wxString::Format(_("Speed: %d%%"), settings.m_speed), VoSPEECH_PURGE, 1);
}

bool VoSpeech::StepMainVolume(int delta)
{
    wxTTSSpeechSettings& settings = m_channels[VoCHANNEL_MAIN].m_settings;
    settings.m_volume = std::clamp(settings.m_volume + delta, 1, 100);
    m_channels[VoCHANNEL_MAIN].m_textToSpeech.SetVolume(settings.m_volume, wxTTS_UNITS_PERCENT);
    return Say(wxString::Format(_("Volume: %d%%"), settings.m_volume), VoSPEECH_PURGE, 1);
}

bool VoSpeech::StepVerbosity(int delta)
{
    m_policy.SetVerbosity(std::clamp(m_policy.GetVerbosity() + delta, 1, 5));
    return Say(wxString::Format(_("Verbosity: %d"), m_policy.GetVerbosity()), VoSPEECH_PURGE, 1);
}

bool VoSpeech::DispatchSpeechEvent(VoSpeechEvent& event)
{
    // A handler may pop itself (or the handlers above it) while it handles
    // the event: those popped meanwhile are deleted once no dispatch can
    // still be inside them or about to follow their link.
    ++m_dispatchDepth;
    bool handled = false;
    for (VoSpeechEventHandler* handler = m_firstHandler; handler && !handled; handler = handler->m_next)
        handled = handler->HandleSpeechEvent(*this, event);
    if (--m_dispatchDepth == 0)
    {
        std::vector<std::unique_ptr<VoSpeechEventHandler>> popped;
        popped.swap(m_poppedHandlers);
    }
    return handled;
}

void VoSpeech::PushSpeechEventHandler(VoSpeechEventHandler* handler)
{
    if (!handler)
        return;
    handler->m_next = m_firstHandler;
    m_firstHandler = handler;
}

void VoSpeech::PopSpeechEventHandler()
{
    VoSpeechEventHandler* handler = m_firstHandler;
    if (!handler)
        return;
    m_firstHandler = handler->m_next;
    if (m_dispatchDepth > 0)
    {
        // Keeps its link: a dispatch standing on it goes on down the chain.
        m_poppedHandlers.emplace_back(handler);
        return;
    }
    handler->m_next = nullptr;
    delete handler;
}

void VoSpeech::SetTransformer(wxTTSTransformer* transformer)
{
    if (transformer == m_transformer)
        return;
    delete m_transformer;
    m_transformer = transformer;
    // Both real channels: with multiple voices off the content facade must
    // not be left holding the transformer just deleted.
    for (VoSpeechChannel& ch : m_channels)
        ch.m_textToSpeech.SetTransformer(m_transformer);
}

// Controlling speech

bool VoSpeech::StopChannel(int channel)
{
    StopChannelSpeech(Channel(channel));
    return true;
}

bool VoSpeech::StopSpeech()
{
    VoSpeechChannel& main = Channel(VoCHANNEL_MAIN);
    if (IsChannelSpeaking(main))
    {
        StopChannelSpeech(main);
        return true;
    }
    StopChannelSpeech(Channel(VoCHANNEL_CONTENT));
    return true;
}

bool VoSpeech::PauseOrResumeChannel(int channel)
{
    wxTextToSpeech& tts = GetTextToSpeech(channel);
    if (tts.IsPaused())
        return tts.Resume();
    if (tts.IsSpeaking())
        return tts.Pause();
    return false;
}

bool VoSpeech::PauseOrResume()
{
    wxTextToSpeech* tts = &GetTextToSpeech(VoCHANNEL_MAIN);
    if (!IsSpeakingOrPaused(*tts))
    {
        tts = &GetTextToSpeech(VoCHANNEL_CONTENT);
        if (!IsSpeakingOrPaused(*tts))
            return false;
    }
    return tts->IsPaused() ? tts->Resume() : tts->Pause();
}

// Engines and settings

bool VoSpeech::InitEngines()
{
    // Both real channels, whatever the multiple-voices setting: the content
    // channel must have its engines when the user switches it on later.
    for (VoSpeechChannel& ch : m_channels)
    {
        std::vector<wxTTSHandler*> handlers = {new wxTTSEspeakHandler, new wxTTSCepstralHandler,
                                               new wxTTSEspeakLibHandler, new wxTTSSpeechDispatcherHandler};
#ifdef __WXMSW__
        // The default engine there; elsewhere there is no SAPI to speak with.
        handlers.push_back(new wxTTSSapiHandler);
#endif
        for (wxTTSHandler* handler : handlers)
        {
            // A second call finds the engines already there.
            if (!ch.m_textToSpeech.AddHandler(handler))
                delete handler;
        }
        ch.m_settings.m_engine = GetDefaultEngineName();
        ch.m_settings.m_textToSpeech = &ch.m_textToSpeech;
        ApplyChannelSettings(ch);
    }
    ApplyMultipleVoices();
    return true;
}

bool VoSpeech::CanUseMultipleVoices() const
{
    const wxTextToSpeech& main = m_channels[0].m_textToSpeech;
    const wxTextToSpeech& content = m_channels[1].m_textToSpeech;
    if (main.GetEngine() == content.GetEngine() &&
        !main.CanSpeakConcurrently(main.GetVoice(), content.GetVoice()))
        return false;
    return true;
}

void VoSpeech::ApplyMultipleVoices()
{
    if (m_policy.IsMultipleVoicesEnabled() && !CanUseMultipleVoices())
        m_policy.EnableMultipleVoices(false);
    const long priority = m_policy.IsMultipleVoicesEnabled() ? 2 : 0;
    for (VoSpeechChannel& ch : m_channels)
        ch.m_textToSpeech.SetPriority(priority);
}

void VoSpeech::LoadChannelSettings(wxConfigBase& config, VoSpeechChannel& ch, const wxString& group)
{
    wxTTSSpeechSettings& settings = ch.m_settings;
    const wxTTSSpeechSettings previous = settings;

    // Read as long: a hand-edited value past the int range would trip the
    // toolkit's int reader. The engines clamp what they are given.
    long value = 0;
    // "Rate" is today's speed scale; "Speed" the one of files written before
    // it reached the engines' top speeds, which keeps its meaning.
    long rate = 0, legacySpeed = 0;
    const bool hasRate = config.Read(group + wxT("/Rate"), &rate);
    const bool hasLegacySpeed = config.Read(group + wxT("/Speed"), &legacySpeed);
    if (config.Read(group + wxT("/Volume"), &value))
        settings.m_volume = ClampToInt(value);
    if (config.Read(group + wxT("/Pitch"), &value))
        settings.m_pitch = ClampToInt(value);
    if (config.Read(group + wxT("/Punctuation"), &value) && value >= 0 && value <= 3)
        settings.m_punctuation = int(value);
    if (config.Read(group + wxT("/Capitals"), &value) && value >= 0 && value <= 3)
        settings.m_capitals = int(value);
    wxString text;
    if (config.Read(group + wxT("/Engine"), &text))
        settings.m_engine = text;
    if (config.Read(group + wxT("/TestText"), &text))
        settings.m_testText = text;

    // The old key is converted on the scale of the engine it was meant for.
    // Beside "Rate" it counts only when it no longer says the same: then a
    // version of the program that knows only "Speed" changed it since.
    const wxTTSHandler* scale = ch.m_textToSpeech.FindHandler(settings.m_engine);
    if (!scale)
        scale = ch.m_textToSpeech.GetCurrentHandler();
    const int storedRate = ClampToInt(rate), storedLegacy = ClampToInt(legacySpeed);
    if (hasLegacySpeed && scale && (!hasRate || storedLegacy != scale->LegacySpeedPercent(storedRate)))
        settings.m_speed = scale->PercentFromLegacySpeed(storedLegacy);
    else if (hasRate)
        settings.m_speed = storedRate;
    else if (hasLegacySpeed)
        settings.m_speed = storedLegacy;

    for (size_t i = 0; i < ch.m_textToSpeech.GetHandlerCount(); ++i)
    {
        wxTTSHandler* handler = ch.m_textToSpeech.GetHandler(i);
        const wxString prefix = group + wxT("/") + handler->GetName();
        wxString s;
        if (!(s = config.Read(prefix + wxT("Voice"), wxString())).empty())
            handler->SetVoice(s);
        if (!(s = config.Read(prefix + wxT("VoiceVariant"), wxString())).empty())
            handler->SetVoiceVariant(s);
        if (!(s = config.Read(prefix + wxT("ProgramLocation"), wxString())).empty())
            handler->SetProgramLocation(s);
        if (!(s = config.Read(prefix + wxT("DataLocation"), wxString())).empty())
            handler->SetDataLocation(s);
        // Empty is a choice too: the speech service's own default module.
        if (handler->HasProperty(wxT("Output module")) && config.Read(prefix + wxT("OutputModule"), &s))
            handler->SetProperty(wxT("Output module"), s);
    }

    settings.m_textToSpeech = &ch.m_textToSpeech;
    if (!ApplyChannelSettings(ch))
    {
        // The facade kept its engine, speed, volume and pitch; the record
        // keeps describing them, so that the settings shown and saved are
        // the ones in force.
        settings.m_speed = previous.m_speed;
        settings.m_volume = previous.m_volume;
        settings.m_pitch = previous.m_pitch;
        settings.m_punctuation = previous.m_punctuation;
        settings.m_capitals = previous.m_capitals;
        settings.m_engine = previous.m_engine;
    }
}

void VoSpeech::SetInterfaceLanguage(const wxString& language)
{
    std::vector<wxTTSHandler*> stock;
    for (VoSpeechChannel& ch : m_channels)
        for (size_t i = 0; i < ch.m_textToSpeech.GetHandlerCount(); ++i)
        {
            wxTTSHandler* handler = ch.m_textToSpeech.GetHandler(i);
            if (handler->GetVoice() == handler->GetDefaultVoice())
                stock.push_back(handler);
        }
    wxTTSSetInterfaceLanguage(language);
    for (wxTTSHandler* handler : stock)
        handler->SetVoice(handler->GetDefaultVoice());
    // Records made before the catalogue was loaded hold the English text.
    for (VoSpeechChannel& ch : m_channels)
        if (ch.m_settings.m_testText == wxTTSSpeechSettings::GetStockTestText(false))
            ch.m_settings.m_testText = wxTTSSpeechSettings::GetStockTestText();
}

bool VoSpeech::LoadSettings(wxConfigBase& config)
{
    int verbosity = 0;
    if (config.Read(kVerbosityKey, &verbosity) && verbosity >= 1 && verbosity <= 5)
        m_policy.SetVerbosity(verbosity);
    bool multipleVoices = false;
    if (config.Read(kMultipleVoicesKey, &multipleVoices))
        m_policy.EnableMultipleVoices(multipleVoices);
    config.Read(kKeepEngineKey, &m_policy.m_keepOwnEngine);
    config.Read(kControlsKey, &m_policy.m_screenReaderSpeaksControls);
    int echo = 0;
    if (config.Read(kTypingEchoKey, &echo) && echo >= VoTYPING_ECHO_BY_VERBOSITY &&
        echo <= VoTYPING_ECHO_BOTH)
        m_policy.m_typingEcho = echo;

    // Each group into its own channel, whatever the multiple-voices setting.
    for (int c = 0; c < 2; ++c)
    {
        m_channels[c].m_engineBesideScreenReader.clear();
        LoadChannelSettings(config, m_channels[c], kGroupNames[c]);
    }

    // Calls ApplyMultipleVoices.
    ApplyScreenReader();
    return true;
}

void VoSpeech::SaveChannelSettings(wxConfigBase& config, const VoSpeechChannel& ch,
                                   const wxString& group) const
{
    const wxTTSSpeechSettings& settings = ch.m_settings;
    // The engine the user had, not the one a screen reader made it use.
    const bool besideScreenReader = !ch.m_engineBesideScreenReader.empty() &&
                                    settings.m_engine == wxTTSSpeechDispatcherHandler::EngineName;
    const wxString engine = besideScreenReader ? ch.m_engineBesideScreenReader : settings.m_engine;
    config.Write(group + wxT("/Rate"), settings.m_speed);
    // Also in the old key's meaning, as near as its scale goes, for versions
    // of the program that read only that.
    const wxTTSHandler* scale = ch.m_textToSpeech.FindHandler(engine);
    if (!scale)
        scale = ch.m_textToSpeech.GetCurrentHandler();
    config.Write(group + wxT("/Speed"),
                 scale ? scale->LegacySpeedPercent(settings.m_speed) : settings.m_speed);
    config.Write(group + wxT("/Volume"), settings.m_volume);
    config.Write(group + wxT("/Pitch"), settings.m_pitch);
    config.Write(group + wxT("/Punctuation"), settings.m_punctuation);
    config.Write(group + wxT("/Capitals"), settings.m_capitals);
    config.Write(group + wxT("/Engine"), engine);
    // The stock test text is translated; stored, it would keep one
    // language's text after the user changed language.
    if (settings.m_testText == wxTTSSpeechSettings::GetStockTestText())
        config.DeleteEntry(group + wxT("/TestText"));
    else
        config.Write(group + wxT("/TestText"), settings.m_testText);

    for (size_t i = 0; i < ch.m_textToSpeech.GetHandlerCount(); ++i)
    {
        const wxTTSHandler* handler = ch.m_textToSpeech.GetHandler(i);
        const wxString prefix = group + wxT("/") + handler->GetName();
        if (handler->GetVoice() == handler->GetDefaultVoice())
            config.DeleteEntry(prefix + wxT("Voice"));
        else
            config.Write(prefix + wxT("Voice"), handler->GetVoice());
        config.Write(prefix + wxT("VoiceVariant"), handler->GetVoiceVariant());
        config.Write(prefix + wxT("ProgramLocation"), handler->GetProgramLocation());
        config.Write(prefix + wxT("DataLocation"), handler->GetDataLocation());
        if (handler->HasProperty(wxT("Output module")))
            config.Write(prefix + wxT("OutputModule"), handler->GetPropertyString(wxT("Output module")));
    }
}

bool VoSpeech::SaveSettings(wxConfigBase& config)
{
    config.Write(kVerbosityKey, m_policy.GetVerbosity());
    config.Write(kMultipleVoicesKey, m_policy.IsMultipleVoicesEnabled());
    config.Write(kKeepEngineKey, m_policy.m_keepOwnEngine);
    config.Write(kControlsKey, m_policy.m_screenReaderSpeaksControls);
    config.Write(kTypingEchoKey, m_policy.m_typingEcho);
    // Each channel under its own group: with multiple voices off the main
    // channel's values must not overwrite the content voice's, nor the
    // reverse.
    for (int c = 0; c < 2; ++c)
        SaveChannelSettings(config, m_channels[c], kGroupNames[c]);
    return true;
}

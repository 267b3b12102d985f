// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSSpeechDispatcherHandler.h"
#include "tts/wxTTSLanguage.h"
#include "tts/wxTTSPunctuation.h"

#include "tts/wxTTSSimpleHtmlParser.h"
#include "tts/wxTTSTextFile.h"
#include "tts/wxTTSTransformer.h"

#include <wx/intl.h>

#include <libspeechd.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// LeakSanitizer is told to ignore what libspeechd allocates while it
// connects: a failed autospawn loses the text of its error inside the
// library, out of this program's reach. Ignoring it here needs no symbols
// of the system libraries, which a suppression by function name does.
#if defined(__SANITIZE_ADDRESS__)
#define VO_HAVE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VO_HAVE_LSAN 1
#endif
#endif
#ifdef VO_HAVE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSSpeechDispatcherHandler, wxTTSHandler);

const wxChar* const wxTTSSpeechDispatcherHandler::EngineName = wxT("Speech Dispatcher");

namespace
{

// Runs one connection's library calls in turn on a thread of its own. A
// call that never returns (the server died while the library waited for
// its answer) keeps only this thread: it is then left behind, and the jobs
// own everything they touch.
class Worker
{
public:
    static std::shared_ptr<Worker> Start()
    {
        auto worker = std::make_shared<Worker>();
        std::thread([worker] { worker->Run(); }).detach();
        return worker;
    }

    void Post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

    // The thread ends once the jobs queued so far have run.
    void Quit()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
    }

    // Runs call there and waits at most timeoutMs for its result; false when
    // it did not come in time.
    bool Run(std::function<int()> call, int* result, int timeoutMs)
    {
        struct Slot
        {
            std::mutex mutex;
            std::condition_variable done;
            bool finished = false;
            int value = 0;
        };
        auto slot = std::make_shared<Slot>();
        Post(
            [slot, call = std::move(call)]
            {
                const int value = call();
                std::lock_guard<std::mutex> lock(slot->mutex);
                slot->value = value;
                slot->finished = true;
                slot->done.notify_all();
            });
        std::unique_lock<std::mutex> lock(slot->mutex);
        if (!slot->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return slot->finished; }))
            return false;
        if (result)
            *result = slot->value;
        return true;
    }

private:
    void Run()
    {
        for (;;)
        {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_quit = false;
};

// Connecting waits longer than a command: a server that starts itself
// answers only once it is up.
constexpr int kOpenTimeoutMs = 3000;
// Listing thousands of voices takes the library about a second.
constexpr int kListTimeoutMs = 10000;

} // namespace

// The connection and what its notifications tell, which arrive on the
// library's own thread.
struct wxTTSSpeechDispatcherHandler::State
{
    SPDConnection* connection = nullptr;
    std::shared_ptr<Worker> worker; // runs every call on the connection
    int clientId = -1;
    std::atomic<long> message{-1};   // the id of this program's utterance
    std::atomic<long> lastEnded{-1}; // the highest id told ended or cancelled
    std::atomic<bool> speaking{false};
    std::atomic<bool> paused{false};

    // What the server was last told, so that unchanged settings cost no
    // round trip per utterance.
    wxString module, voice;
    int rate = 0, volume = 0, pitch = 0;
    long punctuation = 0;
    bool applied = false;
    bool ssml = false;
    wxString defaultModule; // the user's configured one, asked on connecting
};

namespace
{

// Notifications name only the client; this maps it to its connection state.
std::mutex g_clientsMutex;
std::map<long, wxTTSSpeechDispatcherHandler::State*> g_clients;

void OnNotification(size_t message, size_t client, SPDNotificationType type)
{
    std::lock_guard<std::mutex> lock(g_clientsMutex);
    auto it = g_clients.find(static_cast<long>(client));
    if (it == g_clients.end())
        return;
    wxTTSSpeechDispatcherHandler::State& state = *it->second;
    const long id = static_cast<long>(message);
    if (type == SPD_EVENT_END || type == SPD_EVENT_CANCEL)
    {
        long last = state.lastEnded.load();
        while (id > last && !state.lastEnded.compare_exchange_weak(last, id))
        {
        }
    }
    if (id != state.message.load())
        return;
    switch (type)
    {
    case SPD_EVENT_END:
    case SPD_EVENT_CANCEL:
        state.speaking = false;
        state.paused = false;
        break;
    default:
        break;
    }
}

// Forgets the connection; with closeIt it is closed on its thread first (a
// close that does not finish in time leaves it there).
void Forget(wxTTSSpeechDispatcherHandler::State& state, bool closeIt)
{
    if (!state.connection)
        return;
    {
        std::lock_guard<std::mutex> lock(g_clientsMutex);
        g_clients.erase(state.clientId);
    }
    if (closeIt)
    {
        SPDConnection* c = state.connection;
        state.worker->Run(
            [c]
            {
                spd_close(c);
                return 0;
            },
            nullptr, wxTTSSpeechDispatcherHandler::CommandTimeoutMs);
    }
    state.worker->Quit();
    state.worker.reset();
    state.connection = nullptr;
    state.clientId = -1;
    state.applied = false;
    state.module.clear();
    state.ssml = false;
    state.defaultModule.clear();
    state.speaking = false;
    state.paused = false;
}

} // namespace

wxTTSSpeechDispatcherHandler::wxTTSSpeechDispatcherHandler()
    : wxTTSHandler(EngineName, _("Speech Dispatcher")), m_state(std::make_shared<State>())
{
    SetProperty(wxT("Voice"), wxString());
    SetProperty(wxT("Output module"), wxString());
    SetProperty(wxT("Speed"), 0L);
    SetProperty(wxT("Volume"), 0L);
    SetProperty(wxT("Pitch"), 0L);
    SetProperty(wxT("Voice variant"), wxT("None"));
    SetProperty(wxT("Input format"), wxT("Text"));
    SetProperty(wxT("No pronunciation substitutions"), false);
    SetProperty(wxT("Simplify punctuation"), false);
    SetProperty(wxT("Text encoding"), wxT("utf-8"));
    SetProperty(wxT("Web site"), wxT("https://freebsoft.org/speechd"));
    SetProperty(wxT("Priority"), 0L);
    // Which marks the server speaks by name (a wxTTS_PUNCTUATION_ level).
    SetProperty(wxT("Punctuation"), long(wxTTS_PUNCTUATION_NONE));
}

wxTTSSpeechDispatcherHandler::~wxTTSSpeechDispatcherHandler()
{
    Uninit();
}

bool wxTTSSpeechDispatcherHandler::Init()
{
    State& state = *m_state;
    if (state.connection)
        return true;
    // Opened, and asked what needs asking once, on the connection's thread.
    struct Opened
    {
        SPDConnection* connection = nullptr;
        int clientId = -1;
        std::string error, defaultModule;
        std::atomic<bool> abandoned{false};
    };
    auto opened = std::make_shared<Opened>();
    auto worker = Worker::Start();
    const bool answered = worker->Run(
        [opened]
        {
            char* error = nullptr;
            // The address the user's set-up gives (SPEECHD_ADDRESS or the
            // default socket); the server starts itself where that is
            // configured.
            SPDConnection* c = nullptr;
            {
#ifdef VO_HAVE_LSAN
                __lsan::ScopedDisabler libraryLeaks;
#endif
                c = spd_open2("Vorna", "speech", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
            }
            if (error)
                opened->error = error;
            std::free(error);
            if (!c)
                return 0;
            c->callback_end = c->callback_cancel = &OnNotification;
            spd_set_notification_on(c, SPD_END);
            spd_set_notification_on(c, SPD_CANCEL);
            // Asked before any module is set: afterwards the server names
            // the one set.
            if (char* name = spd_get_output_module(c))
            {
                opened->defaultModule = name;
                std::free(name);
            }
            opened->clientId = spd_get_client_id(c);
            if (opened->abandoned)
                spd_close(c);
            else
                opened->connection = c;
            return 0;
        },
        nullptr, kOpenTimeoutMs);
    if (!answered || !opened->connection)
    {
        opened->abandoned = true;
        worker->Quit();
        // After a lost connection that is what the user needs to know; the
        // library's own words say only that it cannot connect now.
        if (!m_lost)
        {
            m_initError = !answered               ? wxString(wxT("no answer from speech-dispatcher"))
                          : opened->error.empty() ? wxString(wxT("cannot connect"))
                                                  : wxString::FromUTF8(opened->error);
            m_initError.Trim();
        }
        return false;
    }
    m_lost = false;
    state.connection = opened->connection;
    state.worker = worker;
    state.clientId = opened->clientId;
    state.defaultModule = wxString::FromUTF8(opened->defaultModule);
    {
        std::lock_guard<std::mutex> lock(g_clientsMutex);
        g_clients[state.clientId] = &state;
    }
    m_initError.clear();
    return true;
}

bool wxTTSSpeechDispatcherHandler::Uninit()
{
    Stop();
    Forget(*m_state, true);
    return true;
}

bool wxTTSSpeechDispatcherHandler::IsAlive() const
{
    // A server that is gone leaves its end of the socket hung up: seen at
    // once, where a command would wait for an answer.
    const SPDConnection* c = m_state->connection;
    if (!c)
        return false;
    pollfd fd{};
    fd.fd = c->socket;
    fd.events = POLLRDHUP;
    return ::poll(&fd, 1, 0) >= 0 && !(fd.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

void wxTTSSpeechDispatcherHandler::Lose() const
{
    // The connection and its thread are left as they are (a call may still
    // be inside the library): the next utterance connects again, and the
    // caller may speak through another engine meanwhile.
    Forget(*m_state, false);
    m_held = false;
    // Also found by the const queries (IsSpeaking), which then report it.
    const_cast<wxTTSSpeechDispatcherHandler*>(this)->m_initError =
        _("the connection to speech-dispatcher was lost");
    m_lost = true;
}

bool wxTTSSpeechDispatcherHandler::Call(std::function<int()> call, int* result, int timeoutMs) const
{
    State& state = *m_state;
    if (!state.connection)
        return false;
    if (!IsAlive() || !state.worker->Run(std::move(call), result, timeoutMs))
    {
        Lose();
        return false;
    }
    return true;
}

bool wxTTSSpeechDispatcherHandler::HasCapability(int capability) const
{
    // Voices, speed, volume, pitch and punctuation; no variants, program or
    // data folder, and no marking of capitals (not applied yet).
    return capability == 3 || capability == 4 || capability == 5 || (capability >= 7 && capability <= 9) ||
           capability == wxTTS_CAP_PUNCTUATION;
}

wxArrayString wxTTSSpeechDispatcherHandler::GetAvailableVoices() const
{
    // Listing takes the library about a second (thousands of voices, parsed
    // in quadratic time): once per output module.
    const wxString module = GetOutputModule();
    if (!m_voices.empty() && module == m_voicesModule)
        return m_voices;
    wxArrayString names;
    if (!m_state->connection || !ApplyModule())
        return names;
    auto listed = std::make_shared<std::vector<std::string>>();
    SPDConnection* c = m_state->connection;
    if (!Call(
            [c, listed]
            {
                SPDVoice** voices = spd_list_synthesis_voices(c);
                for (SPDVoice** v = voices; v && *v; ++v)
                    if ((*v)->name)
                        listed->push_back((*v)->name);
                free_spd_voices(voices);
                return 0;
            },
            nullptr, kListTimeoutMs))
        return names;
    for (const std::string& name : *listed)
        names.Add(wxString::FromUTF8(name));
    m_voices = names;
    m_voicesModule = module;
    return names;
}

wxArrayString wxTTSSpeechDispatcherHandler::GetAvailableModules() const
{
    wxArrayString names;
    auto listed = std::make_shared<std::vector<std::string>>();
    SPDConnection* c = m_state->connection;
    if (!Call(
            [c, listed]
            {
                char** modules = spd_list_modules(c);
                for (char** m = modules; m && *m; ++m)
                    listed->push_back(*m);
                free_spd_modules(modules);
                return 0;
            }))
        return names;
    for (const std::string& name : *listed)
        names.Add(wxString::FromUTF8(name));
    return names;
}

bool wxTTSSpeechDispatcherHandler::IsSpeaking() const
{
    if (m_held)
        return true;
    if (!m_state->speaking.load())
        return false;
    // A server that died in the middle of the utterance never tells its end.
    if (!IsAlive())
    {
        Lose();
        return false;
    }
    return true;
}

bool wxTTSSpeechDispatcherHandler::IsPaused() const
{
    return m_held;
}

bool wxTTSSpeechDispatcherHandler::Stop()
{
    State& state = *m_state;
    m_held = false;
    // This program's messages only; other programs keep speaking.
    state.message = -1;
    state.speaking = false;
    state.paused = false;
    if (state.connection)
    {
        SPDConnection* c = state.connection;
        Call([c] { return spd_cancel(c); });
    }
    return true;
}

bool wxTTSSpeechDispatcherHandler::Pause()
{
    if (m_held)
        return true;
    if (!IsSpeaking())
        return false;
    // The server's own pause waits for the end of the sentence, and a
    // client paused there stays paused for every program once its message
    // is cancelled: the utterance is cancelled instead and kept here.
    Stop();
    if (!m_state->connection)
        return false;
    m_held = true;
    return true;
}

bool wxTTSSpeechDispatcherHandler::Resume()
{
    if (!m_held)
        return false;
    m_held = false;
    return DoSpeak(m_heldText, m_heldMarkup,
                   (m_options & ~(wxTTS_SPEAK_SYNC | wxTTS_SPEAK_SYNC_YIELD)) | wxTTS_SPEAK_ASYNC);
}

bool wxTTSSpeechDispatcherHandler::ApplyModule() const
{
    State& state = *m_state;
    // "" is the user's default, named again once another one was set: the
    // server keeps the last one it was told.
    const wxString module = GetOutputModule();
    if (state.applied && module == state.module)
        return true;
    if (!module.empty() && module != state.module)
    {
        SPDConnection* c = state.connection;
        const std::string name(module.utf8_str());
        if (!Call([c, name] { return spd_set_output_module(c, name.c_str()); }))
            return false;
    }
    state.module = module;
    state.applied = false; // a module has voices of its own
    return true;
}

bool wxTTSSpeechDispatcherHandler::ApplySettings()
{
    State& state = *m_state;
    SPDConnection* c = state.connection;
    if (!ApplyModule())
        return false;
    const wxString voice = GetVoice();
    const int rate = GetSpeed(), volume = GetVolume(), pitch = GetPitch();
    if ((!state.applied || voice != state.voice) && !voice.empty())
    {
        const std::string name(voice.utf8_str());
        if (!Call([c, name] { return spd_set_synthesis_voice(c, name.c_str()); }))
            return false;
    }
    else if ((!state.applied || voice != state.voice) && voice.empty())
    {
        // No voice chosen: the server picks one of the interface language.
        const std::string language(wxTTSLanguageTag(wxTTSGetInterfaceLanguage()).utf8_str());
        if (!Call([c, language] { return spd_set_language(c, language.c_str()); }))
            return false;
    }
    state.voice = voice;
    if ((!state.applied || rate != state.rate) && !Call([c, rate] { return spd_set_voice_rate(c, rate); }))
        return false;
    if ((!state.applied || volume != state.volume) &&
        !Call([c, volume] { return spd_set_volume(c, volume); }))
        return false;
    if ((!state.applied || pitch != state.pitch) &&
        !Call([c, pitch] { return spd_set_voice_pitch(c, pitch); }))
        return false;
    // The server's own names for the four levels.
    const long punctuation = GetPropertyLong(wxT("Punctuation"));
    const SPDPunctuation mode = punctuation == wxTTS_PUNCTUATION_ALL    ? SPD_PUNCT_ALL
                                : punctuation == wxTTS_PUNCTUATION_MOST ? SPD_PUNCT_MOST
                                : punctuation == wxTTS_PUNCTUATION_SOME ? SPD_PUNCT_SOME
                                                                        : SPD_PUNCT_NONE;
    if ((!state.applied || punctuation != state.punctuation) &&
        !Call([c, mode] { return spd_set_punctuation(c, mode); }))
        return false;
    state.rate = rate;
    state.volume = volume;
    state.pitch = pitch;
    state.punctuation = punctuation;
    state.applied = true;
    return true;
}

bool wxTTSSpeechDispatcherHandler::ModuleReadsMarkup(const wxString& module)
{
    // The modules whose synthesizer reads the markup it is given; the
    // server hands it to every module, and the others strip it, losing
    // what it said (a pause, a change of voice) and sometimes its text.
    static const wxChar* const readers[] = {wxT("espeak-ng"), wxT("espeak"), wxT("espeak-ng-mbrola")};
    for (const wxChar* reader : readers)
        if (module == reader)
            return true;
    return false;
}

wxString wxTTSSpeechDispatcherHandler::GetOutputModule() const
{
    const wxString module = GetPropertyString(wxT("Output module"));
    return module.empty() ? m_state->defaultModule : module;
}

namespace
{

// References in running text ("&amp;", "&#233;") as their characters; an
// ampersand that starts none stays.
wxString DecodeReferences(const wxString& text)
{
    wxString out;
    size_t at = 0;
    for (;;)
    {
        const size_t amp = text.find(wxT('&'), at);
        if (amp == wxString::npos)
            break;
        const size_t semi = text.find(wxT(';'), amp + 1);
        const wxUint32 ch = semi == wxString::npos || semi - amp > 12
                                ? 0
                                : wxTTSGetHtmlEntityChar(text.Mid(amp + 1, semi - amp - 1));
        out += text.Mid(at, amp - at);
        if (ch)
        {
            out += wxUniChar(ch);
            at = semi + 1;
        }
        else
        {
            out += wxT('&');
            at = amp + 1;
        }
    }
    out += text.Mid(at);
    return out;
}

// Tags that part the words on either side ("one<break/>two" is two words);
// the others (emphasis, prosody, voice) sit inside running text.
bool PartsWords(const wxString& tag)
{
    static const wxChar* const parting[] = {wxT("break"),     wxT("p"),        wxT("s"),     wxT("br"),
                                            wxT("paragraph"), wxT("sentence"), wxT("speak"), wxT("audio")};
    for (const wxChar* name : parting)
        if (tag.IsSameAs(name, false))
            return true;
    return false;
}

} // namespace

wxString wxTTSSpeechDispatcherHandler::MarkupToText(const wxString& markup)
{
    wxTTSSimpleHtmlParser parser;
    parser.ParseString(markup);
    wxString text;
    bool space = false;
    for (const wxTTSSimpleHtmlTag* t = parser.GetFirstToken(); t; t = t->GetNextSibling())
    {
        space = space || t->HasSpaceBefore();
        wxString piece;
        if (t->GetType() == wxTTS_HTML_TEXT)
            piece = DecodeReferences(t->GetText());
        else if (t->GetType() == wxTTS_HTML_ENTITY)
        {
            if (const wxUint32 ch = wxTTSGetHtmlEntityChar(t->GetName()))
                piece = wxUniChar(ch);
        }
        else if (t->GetType() == wxTTS_HTML_OPEN || t->GetType() == wxTTS_HTML_CLOSE)
        {
            wxString name = t->GetName();
            name.Replace(wxT("/"), wxEmptyString);
            space = space || PartsWords(name);
        }
        if (piece.empty())
            continue;
        if (space && !text.empty())
            text += wxT(' ');
        text += piece;
        space = false;
    }
    text.Trim();
    return text;
}

bool wxTTSSpeechDispatcherHandler::PrepareText(const wxString& textOrFile, bool isFile, wxString& text,
                                               bool& markup)
{
    int flags = GetTransformationFlags(wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION);
    const wxString format = GetPropertyString(wxT("Input format"));
    markup = format == wxT("HTML") || format == wxT("SSML") || format == wxT("Native");
    if (format == wxT("HTML"))
        flags |= wxTTS_TRANSFORM_HTML_TO_SSML | wxTTS_TRANSFORM_NUMBER_LISTS;
    else if (markup)
        flags |= wxTTS_TRANSFORM_VERBATIM;

    if (isFile)
    {
        RemoveTemporaryInputFile();
        const wxString input = GetTransformedInputFile(textOrFile, flags);
        if (input.empty() || !wxTTSReadTextFile(input, text))
            return false;
    }
    else
    {
        text = textOrFile;
        if (wxTTSTransformer* transformer = GetTransformer())
            transformer->TransformText(text, text, flags);
    }
    // A module that cannot read markup is given its text, not its tags.
    if (markup && m_state->connection && !ModuleReadsMarkup(GetOutputModule()))
    {
        text = MarkupToText(text);
        markup = false;
    }
    return true;
}

bool wxTTSSpeechDispatcherHandler::Speak(const wxString& text, int options)
{
    return PrepareAndSpeak(text, false, options);
}

bool wxTTSSpeechDispatcherHandler::SpeakFile(const wxString& filename, int options,
                                             const wxString& waveFilename)
{
    return waveFilename.empty() && PrepareAndSpeak(filename, true, options);
}

bool wxTTSSpeechDispatcherHandler::PrepareAndSpeak(const wxString& textOrFile, bool isFile, int options)
{
    // Connected first: the module in force decides how markup goes.
    if (!m_state->connection && !Init())
        return false;
    wxString text;
    bool markup = false;
    return PrepareText(textOrFile, isFile, text, markup) && DoSpeak(text, markup, options);
}

bool wxTTSSpeechDispatcherHandler::DoSpeak(const wxString& text, bool markup, int options)
{
    State& state = *m_state;
    Stop();
    m_options = options;
    m_heldText = text;
    m_heldMarkup = markup;
    // Any call that finds the server gone gives the connection up; the
    // caller may then speak through another engine.
    if (!state.connection || !ApplySettings())
        return false;
    SPDConnection* c = state.connection;
    if (markup != state.ssml)
    {
        if (!Call([c, markup] { return spd_set_data_mode(c, markup ? SPD_DATA_SSML : SPD_DATA_TEXT); }))
            return false;
        state.ssml = markup;
    }

    // Marked speaking before the message exists: its end may be told
    // before spd_say returns.
    state.speaking = true;
    state.paused = false;
    state.message = -2; // no notification matches until the id is known
    // A message, not text: other programs' speech is not cut, and ours is
    // replaced by our own next one (the Stop above).
    const std::string utf8(text.utf8_str());
    int id = -1;
    if (!Call([c, utf8] { return spd_say(c, SPD_MESSAGE, utf8.c_str()); }, &id))
        return false;
    if (id < 0)
    {
        Lose();
        return false;
    }
    state.message = id;
    // Its end may have been told before its id was known here.
    if (state.lastEnded.load() >= id)
        state.speaking = false;

    WaitWhileSpeaking(options);
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSSpeechDispatcherHandler.h"

#include "tts/wxTTSSimpleHtmlParser.h"
#include "tts/wxTTSTextFile.h"
#include "tts/wxTTSTransformer.h"

#include <wx/intl.h>

#include <libspeechd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSSpeechDispatcherHandler, wxTTSHandler);

const wxChar* const wxTTSSpeechDispatcherHandler::EngineName = wxT("Speech Dispatcher");

// The connection and what its notifications tell, which arrive on the
// library's own thread.
struct wxTTSSpeechDispatcherHandler::State
{
    SPDConnection* connection = nullptr;
    int clientId = -1;
    std::atomic<long> message{-1};   // the id of this program's utterance
    std::atomic<long> lastEnded{-1}; // the highest id told ended or cancelled
    std::atomic<bool> speaking{false};
    std::atomic<bool> paused{false};

    // What the server was last told, so that unchanged settings cost no
    // round trip per utterance.
    wxString module, voice;
    int rate = 0, volume = 0, pitch = 0;
    bool applied = false;
    bool ssml = false;
    wxString defaultModule; // the user's configured one, once asked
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
    case SPD_EVENT_PAUSE:
        state.paused = true;
        break;
    case SPD_EVENT_RESUME:
        state.paused = false;
        break;
    default:
        break;
    }
}

void Close(wxTTSSpeechDispatcherHandler::State& state)
{
    if (!state.connection)
        return;
    {
        std::lock_guard<std::mutex> lock(g_clientsMutex);
        g_clients.erase(state.clientId);
    }
    spd_close(state.connection);
    state.connection = nullptr;
    state.clientId = -1;
    state.applied = false;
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
    char* error = nullptr;
    // The address the user's set-up gives (SPEECHD_ADDRESS or the default
    // socket); the server starts itself where that is configured.
    SPDConnection* connection = spd_open2("Vorna", "speech", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!connection)
    {
        // After a lost connection that is what the user needs to know; the
        // library's own words say only that it cannot connect now.
        if (!m_lost)
        {
            m_initError = error ? wxString::FromUTF8(error) : wxString(wxT("cannot connect"));
            m_initError.Trim();
        }
        std::free(error);
        return false;
    }
    std::free(error);
    m_lost = false;
    state.connection = connection;
    state.clientId = spd_get_client_id(connection);
    {
        std::lock_guard<std::mutex> lock(g_clientsMutex);
        g_clients[state.clientId] = &state;
    }
    connection->callback_end = connection->callback_cancel = connection->callback_pause =
        connection->callback_resume = &OnNotification;
    spd_set_notification_on(connection, SPD_END);
    spd_set_notification_on(connection, SPD_CANCEL);
    spd_set_notification_on(connection, SPD_PAUSE);
    spd_set_notification_on(connection, SPD_RESUME);
    m_initError.clear();
    return true;
}

bool wxTTSSpeechDispatcherHandler::Uninit()
{
    Stop();
    Close(*m_state);
    return true;
}

bool wxTTSSpeechDispatcherHandler::HasCapability(int capability) const
{
    // Voices, speed, volume and pitch; no variants, program or data folder.
    return capability == 3 || capability == 4 || capability == 5 || (capability >= 7 && capability <= 9);
}

wxArrayString wxTTSSpeechDispatcherHandler::GetAvailableVoices() const
{
    // Listing takes the library about a second (thousands of voices, parsed
    // in quadratic time): once per output module.
    const wxString module = GetPropertyString(wxT("Output module"));
    if (!m_voices.empty() && module == m_voicesModule)
        return m_voices;
    wxArrayString names;
    if (!m_state->connection)
        return names;
    SPDVoice** voices = spd_list_synthesis_voices(m_state->connection);
    for (SPDVoice** v = voices; v && *v; ++v)
        if ((*v)->name)
            names.Add(wxString::FromUTF8((*v)->name));
    free_spd_voices(voices);
    m_voices = names;
    m_voicesModule = module;
    return names;
}

wxArrayString wxTTSSpeechDispatcherHandler::GetAvailableModules() const
{
    wxArrayString names;
    if (!m_state->connection)
        return names;
    char** modules = spd_list_modules(m_state->connection);
    for (char** m = modules; m && *m; ++m)
        names.Add(wxString::FromUTF8(*m));
    free_spd_modules(modules);
    return names;
}

bool wxTTSSpeechDispatcherHandler::IsSpeaking() const
{
    return m_state->speaking.load();
}

bool wxTTSSpeechDispatcherHandler::IsPaused() const
{
    return m_state->speaking.load() && m_state->paused.load();
}

bool wxTTSSpeechDispatcherHandler::Stop()
{
    State& state = *m_state;
    if (!state.connection)
        return true;
    // This program's messages only; other programs keep speaking.
    state.message = -1;
    state.speaking = false;
    state.paused = false;
    spd_cancel(state.connection);
    return true;
}

bool wxTTSSpeechDispatcherHandler::Pause()
{
    State& state = *m_state;
    if (!state.connection || !state.speaking)
        return false;
    if (spd_pause(state.connection) != 0)
        return false;
    state.paused = true;
    return true;
}

bool wxTTSSpeechDispatcherHandler::Resume()
{
    State& state = *m_state;
    if (!state.connection || !state.paused)
        return false;
    if (spd_resume(state.connection) != 0)
        return false;
    state.paused = false;
    return true;
}

void wxTTSSpeechDispatcherHandler::ApplySettings()
{
    State& state = *m_state;
    SPDConnection* c = state.connection;
    const wxString module = GetPropertyString(wxT("Output module"));
    const wxString voice = GetVoice();
    const int rate = GetSpeed(), volume = GetVolume(), pitch = GetPitch();
    if (!state.applied || module != state.module)
    {
        if (!module.empty())
            spd_set_output_module(c, module.utf8_str());
        state.module = module;
        state.applied = false; // a module has voices of its own
    }
    if (!state.applied || voice != state.voice)
    {
        if (!voice.empty())
            spd_set_synthesis_voice(c, voice.utf8_str());
        state.voice = voice;
    }
    if (!state.applied || rate != state.rate)
        spd_set_voice_rate(c, rate);
    if (!state.applied || volume != state.volume)
        spd_set_volume(c, volume);
    if (!state.applied || pitch != state.pitch)
        spd_set_voice_pitch(c, pitch);
    state.rate = rate;
    state.volume = volume;
    state.pitch = pitch;
    state.applied = true;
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
    if (!module.empty() || !m_state->connection)
        return module;
    // The user's configured default, asked once per connection.
    if (m_state->defaultModule.empty())
    {
        if (char* name = spd_get_output_module(m_state->connection))
        {
            m_state->defaultModule = wxString::FromUTF8(name);
            std::free(name);
        }
    }
    return m_state->defaultModule;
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
    ApplySettings();
    if (markup != state.ssml)
    {
        spd_set_data_mode(state.connection, markup ? SPD_DATA_SSML : SPD_DATA_TEXT);
        state.ssml = markup;
    }

    // Marked speaking before the message exists: its end may be told
    // before spd_say returns.
    state.speaking = true;
    state.paused = false;
    state.message = -2; // no notification matches until the id is known
    // A message, not text: other programs' speech is not cut, and ours is
    // replaced by our own next one (the Stop above).
    const int id = spd_say(state.connection, SPD_MESSAGE, text.utf8_str());
    if (id < 0)
    {
        // The server went away: the next utterance connects again, and the
        // caller may speak through another engine meanwhile.
        Close(state);
        m_initError = _("the connection to speech-dispatcher was lost");
        m_lost = true;
        return false;
    }
    state.message = id;
    // Its end may have been told before its id was known here.
    if (state.lastEnded.load() >= id)
        state.speaking = false;

    WaitWhileSpeaking(options);
    return true;
}

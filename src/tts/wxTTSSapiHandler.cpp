// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSSapiHandler.h"

#include "tts/wxTTSTransformer.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>

// Turns speech requests into calls on a wxTTSSapiPlatform voice and keeps track of what that voice
// is doing. Init has to succeed first: it creates the voice, reads its settings and fills two
// parallel lists of voice names and ids. Speak and SpeakFile both go through DoSpeak, which stops
// earlier speech, applies the settings, prepares the input and hands it over. The end is learnt
// from OnNotify, by matching stream numbers, or from waiting on the voice. WAV output is a
// temporary redirection of the voice, which EndWaveOutput undoes.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSSapiHandler, wxTTSHandler);

const wxChar* const wxTTSSapiHandler::EngineName = wxT("Microsoft SAPI");
const wchar_t* const wxTTSSapiHandler::VoicesCategory =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices";

#ifndef _WIN32
// The Windows implementation defines this where SAPI exists.
std::unique_ptr<wxTTSSapiPlatform> wxTTSCreateSapiPlatform()
{
    return nullptr;
}
#endif

wxTTSSapiHandler::wxTTSSapiHandler() : wxTTSSapiHandler(wxTTSCreateSapiPlatform()) {}

wxTTSSapiHandler::wxTTSSapiHandler(std::unique_ptr<wxTTSSapiPlatform> platform)
    : wxTTSHandler(EngineName, _("Microsoft SAPI")), m_platform(std::move(platform))
{
    GetConcurrencyMarkers();
    SetProperty(wxT("Voice"), wxString());
    SetProperty(wxT("Speed"), 0L);
    SetProperty(wxT("Volume"), 50L);
    SetProperty(wxT("Pitch"), 50L);
    SetProperty(wxT("Voice variant"), wxT("None"));
    SetProperty(wxT("Input format"), wxT("Text"));
    SetProperty(wxT("No pronunciation substitutions"), false);
    SetProperty(wxT("Simplify punctuation"), false);
    SetProperty(wxT("Text encoding"), wxT("utf-8"));
    SetProperty(wxT("Web site"),
                wxT("https://learn.microsoft.com/previous-versions/windows/desktop/ee125663(v=vs.85)"));
    SetProperty(wxT("Priority"), 0L);
}

wxTTSSapiHandler::~wxTTSSapiHandler()
{
    Uninit();
}

const wxArrayString& wxTTSSapiHandler::GetConcurrencyMarkers()
{
    static const wxArrayString markers = []
    {
        wxArrayString list;
        list.Add(wxT("eSpeak"));
        list.Add(wxT("CereVoice"));
        list.Add(wxT("Cepstral"));
        return list;
    }();
    return markers;
}

wxString wxTTSSapiHandler::GetLanguageValueName(unsigned short languageId)
{
    return wxString::Format(wxT("%X"), static_cast<unsigned>(languageId));
}

wxString wxTTSSapiHandler::ReadTokenName(const wxTTSSapiToken& token, const std::wstring& languageValue) const
{
    std::wstring name;
    // The name in the wanted language is tried first, then the token's default value; with neither
    // the result is empty, and Init leaves such a voice off its list.
    if (!token.GetStringValue(languageValue, name) && !token.GetStringValue(std::wstring(), name))
        return wxString();
    return wxString(name);
}

bool wxTTSSapiHandler::Init()
{
    if (m_initialised)
        return true;
    if (!m_platform)
    {
        m_initError = _("SAPI 5 exists only on Windows");
        return false;
    }
    // A thread already in another apartment can still create the objects,
    // but must not end COM it did not start.
    m_comStarted = m_platform->InitializeCom();
    m_voice = m_platform->CreateVoice();
    if (!m_voice)
    {
        // Undoes the start made above, because Uninit returns early while m_initialised is false
        // and would not balance it.
        if (m_comStarted)
            m_platform->UninitializeCom();
        m_comStarted = false;
        m_initError = _("the SAPI 5 voice object cannot be created");
        return false;
    }
    m_initError.clear();

    // The callback holds a bare this, so the voice must not outlive the handler; Uninit, which the
    // destructor also runs, releases it.
    m_voice->SetNotifyCallback([this] { OnNotify(); });
    m_voice->SetInterest(wxTTS_SAPI_ALL_TTS_EVENTS, wxTTS_SAPI_ALL_TTS_EVENTS);
    m_voice->SetAlertBoundary(wxTTSSapiEventId::Phoneme);

    long rate = 0;
    if (m_voice->GetRate(rate))
        SetProperty(wxT("Speed"), rate);
    unsigned short volume = 0;
    if (m_voice->GetVolume(volume))
        SetProperty(wxT("Volume"), long(volume));

    unsigned short language = m_platform->GetUserDefaultUILanguage();
    if (language == 0)
        language = m_platform->GetUserDefaultLanguage();
    const std::wstring languageValue = GetLanguageValueName(language).ToStdWstring();

    m_defaultVoice.clear();
    if (std::unique_ptr<wxTTSSapiToken> token = m_voice->GetVoice())
        m_defaultVoice = ReadTokenName(*token, languageValue);
    // Records what SAPI has selected now, which may differ from the Voice property;
    // ApplyVoiceSettings compares the two to decide whether to switch.
    m_currentVoice = m_defaultVoice;
    // A voice chosen before (stored settings, or a choice made before the
    // engine was given up and taken again) is kept.
    if (GetVoice().empty())
        SetVoice(m_defaultVoice);

    m_voiceNames.clear();
    m_voiceIds.clear();
    std::unique_ptr<wxTTSSapiTokenCategory> category = m_platform->CreateTokenCategory();
    if (category && category->SetId(VoicesCategory))
    {
        if (std::unique_ptr<wxTTSSapiTokenEnum> tokens = category->EnumTokens())
        {
            const unsigned long count = tokens->GetCount();
            for (unsigned long i = 0; i < count; ++i)
            {
                std::unique_ptr<wxTTSSapiToken> token = tokens->Next();
                if (!token)
                    break;
                const wxString name = ReadTokenName(*token, languageValue);
                const wxString id(token->GetId());
                // Both lists grow together or not at all, since ApplyVoiceSettings uses a name's
                // index to fetch its id.
                if (!name.empty() && !id.empty())
                {
                    m_voiceNames.Add(name);
                    m_voiceIds.Add(id);
                }
            }
        }
    }
    m_speaking = false;
    m_pauseCount = 0;
    m_initialised = true;
    return true;
}

bool wxTTSSapiHandler::Uninit()
{
    if (!m_initialised)
        return true;
    // The order matters: Stop still needs the voice and the platform, and the voice has to be
    // released before COM is ended.
    Stop();
    RemoveTemporaryInputFile();
    m_voice.reset();
    if (m_comStarted)
        m_platform->UninitializeCom();
    m_comStarted = false;
    m_initialised = false;
    return true;
}

bool wxTTSSapiHandler::HasCapability(int capability) const
{
    // Not the punctuation level or the marking of capitals: neither SAPI's
    // text nor its XML has them.
    switch (capability)
    {
    case wxTTS_CAP_RESERVED_3:
    case wxTTS_CAP_RESERVED_4:
    case wxTTS_CAP_VOICES:
    case wxTTS_CAP_SPEED:
    case wxTTS_CAP_VOLUME:
    case wxTTS_CAP_SKIP:
        return true;
    default:
        return false;
    }
}

// Refuses a pair only when both names hold the same marker. Names containing "eSpeak" and
// "Cepstral" give indices 0 and 2, so they may overlap; two "eSpeak" names both give 0 and may
// not. A name without a marker gives -1 and is compatible with anything. Where a name holds
// several markers, the last in the list decides.
bool wxTTSSapiHandler::CanSpeakConcurrently(const wxString& voice1, const wxString& voice2) const
{
    const wxArrayString& markers = GetConcurrencyMarkers();
    if ((voice1.empty() && voice2.empty()) || markers.empty())
        return true;
    auto lastMarker = [&markers](const wxString& voice)
    {
        int found = -1;
        for (size_t i = 0; i < markers.size(); ++i)
            if (voice.Contains(markers[i]))
                found = int(i);
        return found;
    };
    const int marker1 = lastMarker(voice1);
    const int marker2 = lastMarker(voice2);
    if (marker1 < 0 || marker2 < 0)
        return true;
    return marker1 != marker2;
}

void wxTTSSapiHandler::OnNotify()
{
    wxTTSSapiEvent event;
    while (m_voice && m_voice->GetEvent(event))
    {
        // If input 4 was purged and input 5 is speaking, a late end of 4 fails this test and the
        // flag stays set. Events of other kinds are just taken off the queue.
        if (event.id == wxTTSSapiEventId::EndInputStream && event.streamNumber == m_stream)
        {
            m_speaking = false;
            // Paused just as the input ended: SAPI counts its pauses and
            // would keep every later utterance silent.
            for (; m_pauseCount > 0; --m_pauseCount)
                m_voice->Resume();
        }
    }
}

bool wxTTSSapiHandler::Speak(const wxString& text, int options)
{
    return DoSpeak(text, false, options, wxEmptyString);
}

bool wxTTSSapiHandler::SpeakFile(const wxString& filename, int options, const wxString& waveFilename)
{
    return DoSpeak(filename, true, options, waveFilename);
}

void wxTTSSapiHandler::ApplyVoiceSettings()
{
    const wxString voice = GetVoice();
    // An empty name keeps whatever voice SAPI has. If the name is unknown or a step below fails,
    // m_currentVoice stays as it was, so the next utterance tries again.
    if (!voice.empty() && voice != m_currentVoice)
    {
        const int index = m_voiceNames.Index(voice);
        if (index != wxNOT_FOUND)
        {
            std::unique_ptr<wxTTSSapiToken> token = m_platform->CreateToken();
            if (token && token->SetId(m_voiceIds[index].ToStdWstring()) && m_voice->SetVoice(*token))
                m_currentVoice = voice;
        }
    }
    // Out-of-range values (a hand-edited setting) would be refused whole.
    m_voice->SetRate(std::clamp(GetPropertyLong(wxT("Speed")), long(GetMinSpeed()), long(GetMaxSpeed())));
    m_voice->SetVolume(static_cast<unsigned short>(
        std::clamp(GetPropertyLong(wxT("Volume")), long(GetMinVolume()), long(GetMaxVolume()))));
    const long priority = GetPropertyLong(wxT("Priority"));
    m_voice->SetPriority(priority == 1   ? wxTTSSapiPriority::Alert
                         : priority == 2 ? wxTTSSapiPriority::Over
                                         : wxTTSSapiPriority::Normal);
}

bool wxTTSSapiHandler::BeginWaveOutput(const wxString& waveFilename)
{
    // Restores the earlier output first; otherwise previous could be the last file stream instead
    // of the output to return to.
    EndWaveOutput();
    std::shared_ptr<wxTTSSapiStream> previous = m_voice->GetOutputStream();
    std::unique_ptr<wxTTSSapiWaveFormat> format = previous ? previous->GetFormat() : nullptr;
    std::shared_ptr<wxTTSSapiFileStream> file = format ? m_platform->CreateFileStream() : nullptr;
    // The file takes the sample format of the current output, so a voice that cannot tell its
    // format cannot be saved. m_wave is filled only after every step has worked, which leaves
    // nothing to undo on failure.
    if (!file || !file->BindToFile(waveFilename.ToStdWstring(), *format) || !m_voice->SetOutput(file, true))
        return false;
    m_wave.fileStream = std::move(file);
    m_wave.previousOutput = std::move(previous);
    m_wave.format = std::move(format);
    m_wave.writing = true;
    return true;
}

void wxTTSSapiHandler::EndWaveOutput() const
{
    if (!m_wave.writing)
        return;
    // The voice lets go of the file stream, which closes the file.
    if (m_voice)
        m_voice->SetOutput(m_wave.previousOutput, true);
    m_wave.fileStream.reset();
    m_wave.previousOutput.reset();
    m_wave.format.reset();
    m_wave.writing = false;
}

// Waits in slices of WaitCheckMs and runs the event loop between them, with input to the windows
// disabled. Code run from that loop may call Stop, DoSpeak or Uninit, so the voice and the
// utterance number are checked again on each pass and once more at the end.
bool wxTTSSapiHandler::YieldUntilDone(unsigned long utterance)
{
    wxWindowDisabler disableInput;
    while (m_voice && m_utterance == utterance && !m_voice->WaitUntilDone(WaitCheckMs))
    {
        if (wxTheApp)
            wxTheApp->Yield(true);
    }
    return m_voice && m_utterance == utterance;
}

bool wxTTSSapiHandler::DoSpeak(const wxString& textOrFile, bool isFile, int options,
                               const wxString& waveFilename)
{
    // A file written to before ends too: the voice would go on writing into
    // it instead of speaking aloud.
    if (m_speaking || IsPaused() || m_wave.writing)
        Stop();
    RemoveTemporaryInputFile();
    m_options = options;
    if (!m_initialised || !m_voice)
        return false;
    // Taken after Stop, which raises the counter as well: a wait holding 7 sees 8 after Stop and 9
    // here, and gives up either way.
    const unsigned long utterance = ++m_utterance;

    int flags = GetTransformationFlags(0);
    unsigned long speakFlags = wxTTS_SAPI_SPEAK_PURGE_BEFORE_SPEAK;
    // A yielding call is asynchronous for SAPI too; only then does Speak return early enough for
    // YieldUntilDone to run the event loop.
    if (options & (wxTTS_SPEAK_ASYNC | wxTTS_SPEAK_SYNC_YIELD))
        speakFlags |= wxTTS_SAPI_SPEAK_ASYNC;

    wxString format = GetPropertyString(wxT("Input format"));
    if (format == wxT("SSML"))
    {
        if (!m_toldSsml)
            wxLogWarning(_("Sorry, SAPI 5 doesn't support SSML."));
        m_toldSsml = true;
        format = wxT("HTML");
    }
    else
        m_toldSsml = false;
    bool plainText = false;
    if (format == wxT("HTML"))
        flags |= wxTTS_TRANSFORM_HTML_TO_SAPI | wxTTS_TRANSFORM_NUMBER_LISTS;
    else if (format == wxT("Native"))
        flags |= wxTTS_TRANSFORM_VERBATIM;
    else
    {
        flags |= wxTTS_TRANSFORM_TEXT_TO_SAPI;
        plainText = true;
    }
    if ((flags & wxTTS_TRANSFORM_VERBATIM) &&
        (isFile ? wxTTSIsXmlFile(textOrFile) : wxTTSIsXmlText(textOrFile)))
        speakFlags |= wxTTS_SAPI_SPEAK_IS_XML;

    ApplyVoiceSettings();

    wxString input;
    if (isFile)
    {
        speakFlags |= wxTTS_SAPI_SPEAK_IS_FILENAME;
        input = GetTransformedInputFile(textOrFile, flags);
        // Leaves before BeginWaveOutput, so the voice's output has not been redirected yet and
        // needs no restoring.
        if (input.empty())
            return false;
        if (!waveFilename.empty() && !BeginWaveOutput(waveFilename))
            wxLogWarning(_("Could not write the speech to \"%s\": it is spoken aloud instead."),
                         waveFilename);
    }
    else
    {
        input = textOrFile;
        if (wxTTSTransformer* transformer = GetTransformer())
        {
            wxString transformed;
            if (transformer->TransformText(textOrFile, transformed, flags))
                input = transformed;
        }
        // Plain text is read as it is: SAPI would otherwise take a text
        // beginning with "<" for markup and drop words ("<Enter> to go on").
        if (plainText)
            speakFlags |= wxTTS_SAPI_SPEAK_IS_NOT_XML;
    }

    const std::wstring wide = input.ToStdWstring();
    unsigned long stream = 0;
    if (!m_voice->Speak(wide.c_str(), speakFlags, stream))
    {
        // Else the next utterance would go into the file.
        EndWaveOutput();
        return false;
    }
    m_stream = stream;
    m_speaking = true;
    if (options & wxTTS_SPEAK_SYNC_YIELD)
    {
        // When another call took over, m_speaking and m_wave may already describe its utterance,
        // so they are left untouched. The result is still true, although this speech was cut
        // short.
        if (!YieldUntilDone(utterance))
            return true; // Stop or another utterance took over
        m_speaking = false;
    }
    // SAPI asked synchronously returns when all is spoken.
    if (!(speakFlags & wxTTS_SAPI_SPEAK_ASYNC))
        m_speaking = false;
    // Unless SAPI still speaks on its own, the file is complete.
    if (!(speakFlags & wxTTS_SAPI_SPEAK_ASYNC) || (options & wxTTS_SPEAK_SYNC_YIELD))
        EndWaveOutput();
    return true;
}

bool wxTTSSapiHandler::IsSpeaking() const
{
    if (!m_wave.writing)
        return m_speaking;
    // Without the async option the file is open only while DoSpeak is still running, for instance
    // when asked from inside its event loop; DoSpeak then closes the file itself.
    if (!(m_options & wxTTS_SPEAK_ASYNC))
        return true;
    // An asynchronous file is polled, which may block for WaitCheckMs. The first check that finds
    // the voice done also closes the file and restores the earlier output.
    if (m_voice && !m_voice->WaitUntilDone(WaitCheckMs))
        return true;
    EndWaveOutput();
    return false;
}

bool wxTTSSapiHandler::Stop()
{
    ++m_utterance;
    // SAPI counts pauses: a voice left paused once would never be heard again.
    while (IsPaused() && Resume())
    {
    }
    bool purged = true;
    if (m_speaking && m_voice)
    {
        // The number of this empty input stays in a local variable. m_stream still names the
        // purged input, so its end event, delivered by the dispatch loop below through OnNotify,
        // can clear m_speaking and finish the loop early.
        unsigned long stream = 0;
        purged = m_voice->Speak(nullptr, wxTTS_SAPI_SPEAK_PURGE_BEFORE_SPEAK, stream);
        m_voice->WaitUntilDone(StopWaitMs);
        // Bounded: other messages posted meanwhile are dispatched too.
        for (int i = 0; m_speaking && i < MaxStopDispatches && m_platform->DispatchPendingNotification(); ++i)
        {
        }
    }
    // Done only after the wait, so that the voice has had up to StopWaitMs to finish with the file
    // before it is taken away.
    EndWaveOutput();
    m_pauseCount = 0;
    m_speaking = false;
    return purged;
}

bool wxTTSSapiHandler::Pause()
{
    if (!m_speaking || !m_voice || !m_voice->Pause())
        return false;
    // Counted only when SAPI accepted the pause, so that Resume and Stop undo as many pauses as
    // were really made.
    ++m_pauseCount;
    return true;
}

bool wxTTSSapiHandler::Resume()
{
    if (!IsPaused() || !m_voice)
        return false;
    m_voice->Resume();
    // Takes back one pause: after two calls of Pause, one Resume leaves the count at 1 and
    // IsPaused true. The count drops whatever the voice answers, which guarantees that the loop in
    // Stop ends.
    --m_pauseCount;
    return true;
}

bool wxTTSSapiHandler::Skip(int count)
{
    if (!m_speaking || !m_voice)
        return false;
    long skipped = 0;
    // The result tells whether the voice accepted the request; how many sentences it really
    // skipped is not passed on.
    return m_voice->Skip(L"Sentence", count, skipped);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTextToSpeech.h"

#include "tts/wxTTSHandler.h"
#include "tts/wxTTSTransformer.h"

#include <wx/file.h>
#include <wx/intl.h>
#include <wx/log.h>

// Keeps a registry of speech engines and passes speech calls and settings to the one that is
// current. Handlers enter through AddHandler, which makes none of them current; SetEngine then
// picks one by name, starts it and lets the previous one go. With no current engine, settings are
// dropped and questions get an empty or false answer, except that ProcessInput gives true. Speak
// also cleans its text before passing it on. The free functions at the end join paths and detect
// XML declarations.
wxIMPLEMENT_DYNAMIC_CLASS(wxTextToSpeech, wxEvtHandler);

wxTextToSpeech::wxTextToSpeech() = default;

// Each handler gets Uninit before the first one is deleted, so none shuts down while another is
// already gone. That includes handlers never started and those SetEngine has already shut down, so
// Uninit must bear being called in either state.
wxTextToSpeech::~wxTextToSpeech()
{
    for (wxTTSHandler* handler : m_handlers)
        handler->Uninit();
    for (wxTTSHandler* handler : m_handlers)
        delete handler;
    m_handlers.clear();
    m_currentHandler = nullptr;
}

// Names are the registry's keys, so a second handler with a name already present is refused and
// stays the caller's to delete.
bool wxTextToSpeech::AddHandler(wxTTSHandler* handler)
{
    if (!handler || FindHandler(handler->GetName()))
        return false;
    m_handlers.push_back(handler);
    handler->SetOwner(this);
    return true;
}

// The match is exact, including case.
wxTTSHandler* wxTextToSpeech::FindHandler(const wxString& name) const
{
    for (wxTTSHandler* handler : m_handlers)
        if (handler->GetName() == name)
            return handler;
    return nullptr;
}

// The index is unsigned, so a negative number passed by a caller turns into a huge one and gives
// null too.
wxTTSHandler* wxTextToSpeech::GetHandler(size_t i) const
{
    return i < m_handlers.size() ? m_handlers[i] : nullptr;
}

// Position i here is the handler that GetHandler(i) returns, so a choice made in a list of these
// names maps straight back.
wxArrayString wxTextToSpeech::GetEngineNames() const
{
    wxArrayString names;
    for (wxTTSHandler* handler : m_handlers)
        names.Add(handler->GetName());
    return names;
}

wxArrayString wxTextToSpeech::GetEngineDisplayNames() const
{
    wxArrayString names;
    for (wxTTSHandler* handler : m_handlers)
        names.Add(handler->GetDisplayName());
    return names;
}

wxArrayString wxTextToSpeech::GetEngineDescriptions() const
{
    wxArrayString descriptions;
    for (wxTTSHandler* handler : m_handlers)
        descriptions.Add(handler->GetDescription());
    return descriptions;
}

// The new engine is started before the old one is touched, so a failed Init leaves the old one
// current and still speaking. No settings are carried over: voice, speed and the rest have to be
// set again on the new handler.
bool wxTextToSpeech::SetEngine(const wxString& name)
{
    wxTTSHandler* handler = FindHandler(name);
    if (!handler)
        return false;
    if (!handler->Init())
    {
        wxLogWarning(_("Sorry, could not initialize %s."), name);
        return false;
    }
    // The engine given up stops (once it is no longer current, nothing
    // could stop what it still says) and lets go of its sound stream or
    // server connection; Init takes them again when it is chosen again.
    wxTTSHandler* old = m_currentHandler;
    m_currentHandler = handler;
    // Choosing the current engine again runs its Init a second time but must skip this block,
    // which would otherwise shut down the engine just started.
    if (old && old != handler)
    {
        // A paused engine may report that it is not speaking, so both states are asked; otherwise
        // its held speech would not be stopped before Uninit.
        if (old->IsSpeaking() || old->IsPaused())
            old->Stop();
        old->Uninit();
    }
    return true;
}

wxString wxTextToSpeech::GetEngine() const
{
    return m_currentHandler ? m_currentHandler->GetName() : wxString();
}

bool wxTextToSpeech::Speak(const wxString& text, int options)
{
    if (!m_currentHandler)
        return false;
    // A NUL character would end the text where the engine receives it (the
    // substitutions are cleaned so in the transformer's index).
    wxString cleaned = text;
    // Each control character becomes one space, so the length and the character positions stay as
    // in the caller's text: "a", NUL, "b" goes out as "a b", still three characters.
    if (wxTTSTransformer::ReplaceControlCharacters(cleaned))
        return m_currentHandler->Speak(cleaned, options);
    return m_currentHandler->Speak(text, options);
}

bool wxTextToSpeech::SpeakFile(const wxString& filename, int options, const wxString& waveFilename)
{
    return m_currentHandler && m_currentHandler->SpeakFile(filename, options, waveFilename);
}

bool wxTextToSpeech::IsSpeaking() const
{
    return m_currentHandler && m_currentHandler->IsSpeaking();
}

bool wxTextToSpeech::CanPause() const
{
    // An engine may go on reporting speech while paused, so the second test is needed to keep the
    // answer false then.
    return IsSpeaking() && !IsPaused();
}

bool wxTextToSpeech::Stop()
{
    return m_currentHandler && m_currentHandler->Stop();
}

bool wxTextToSpeech::Pause()
{
    return m_currentHandler && m_currentHandler->Pause();
}

bool wxTextToSpeech::Resume()
{
    return m_currentHandler && m_currentHandler->Resume();
}

bool wxTextToSpeech::IsPaused() const
{
    return m_currentHandler && m_currentHandler->IsPaused();
}

bool wxTextToSpeech::CanSkip() const
{
    return IsSpeaking() && !IsPaused() && HasCapability(wxTTS_CAP_SKIP);
}

bool wxTextToSpeech::Skip(int count)
{
    return m_currentHandler && m_currentHandler->Skip(count);
}

bool wxTextToSpeech::HasCapability(int capability) const
{
    return m_currentHandler && m_currentHandler->HasCapability(capability);
}

bool wxTextToSpeech::ProcessInput()
{
    // Without an engine there is nothing to read, which counts as success here, unlike in the
    // speech operations.
    return m_currentHandler ? m_currentHandler->ProcessInput() : true;
}

wxString wxTextToSpeech::GetLastCommand() const
{
    return m_currentHandler ? m_currentHandler->GetLastCommand() : wxString();
}

bool wxTextToSpeech::CanSpeakConcurrently(const wxString& voice1, const wxString& voice2) const
{
    return m_currentHandler && m_currentHandler->CanSpeakConcurrently(voice1, voice2);
}

// A value set while no engine is current is not remembered for later, so SetEngine has to succeed
// first.
void wxTextToSpeech::SetProperty(const wxString& name, const wxString& value)
{
    if (m_currentHandler)
        m_currentHandler->SetProperty(name, value);
}

void wxTextToSpeech::SetProperty(const wxString& name, long value)
{
    if (m_currentHandler)
        m_currentHandler->SetProperty(name, value);
}

// C++ prefers turning a pointer into a bool over building a wxString from it, so while this
// overload exists the class needs its own overloads for text literals; without them
// SetProperty(name, "x") would arrive here as true.
void wxTextToSpeech::SetProperty(const wxString& name, bool value)
{
    if (m_currentHandler)
        m_currentHandler->SetProperty(name, value);
}

wxString wxTextToSpeech::GetPropertyString(const wxString& name) const
{
    return m_currentHandler ? m_currentHandler->GetPropertyString(name) : wxString();
}

void wxTextToSpeech::SetPriority(long priority)
{
    SetProperty(wxT("Priority"), priority);
}

void wxTextToSpeech::SetProgramLocation(const wxString& location)
{
    if (m_currentHandler)
        m_currentHandler->SetProgramLocation(location);
}

wxString wxTextToSpeech::GetProgramLocation() const
{
    return m_currentHandler ? m_currentHandler->GetProgramLocation() : wxString();
}

void wxTextToSpeech::SetDataLocation(const wxString& location)
{
    if (m_currentHandler)
        m_currentHandler->SetDataLocation(location);
}

wxString wxTextToSpeech::GetDataLocation() const
{
    return m_currentHandler ? m_currentHandler->GetDataLocation() : wxString();
}

void wxTextToSpeech::SetVoice(const wxString& voice)
{
    if (m_currentHandler)
        m_currentHandler->SetVoice(voice);
}

wxString wxTextToSpeech::GetVoice() const
{
    return m_currentHandler ? m_currentHandler->GetVoice() : wxString();
}

wxString wxTextToSpeech::GetDefaultVoice() const
{
    return m_currentHandler ? m_currentHandler->GetDefaultVoice() : wxString();
}

void wxTextToSpeech::SetVoiceVariant(const wxString& variant)
{
    if (m_currentHandler)
        m_currentHandler->SetVoiceVariant(variant);
}

wxString wxTextToSpeech::GetVoiceVariant() const
{
    return m_currentHandler ? m_currentHandler->GetVoiceVariant() : wxString();
}

wxString wxTextToSpeech::GetDefaultVoiceVariant() const
{
    return m_currentHandler ? m_currentHandler->GetDefaultVoiceVariant() : wxString();
}

wxArrayString wxTextToSpeech::GetAvailableVoices() const
{
    return m_currentHandler ? m_currentHandler->GetAvailableVoices() : wxArrayString();
}

wxArrayString wxTextToSpeech::GetAvailableVoiceVariants() const
{
    return m_currentHandler ? m_currentHandler->GetAvailableVoiceVariants() : wxArrayString();
}

// Value and units go on unchanged; no range is checked at this level.
void wxTextToSpeech::SetSpeed(int value, int units)
{
    if (m_currentHandler)
        m_currentHandler->SetSpeed(value, units);
}

void wxTextToSpeech::SetVolume(int value, int units)
{
    if (m_currentHandler)
        m_currentHandler->SetVolume(value, units);
}

void wxTextToSpeech::SetPitch(int value, int units)
{
    if (m_currentHandler)
        m_currentHandler->SetPitch(value, units);
}

// With the default separator, "/usr" and "lib" give "/usr/lib", and so do "/usr/" and "lib".
// Either slash counts, whatever separator was passed.
wxString wxTTSAppendPath(const wxString& folder, const wxString& name, const wxString& separator)
{
    // Last and the index need a character to look at, hence the empty tests first.
    const bool folderEnds = !folder.empty() && (folder.Last() == wxT('\\') || folder.Last() == wxT('/'));
    const bool nameStarts = !name.empty() && (name[0] == wxT('\\') || name[0] == wxT('/'));
    if (folderEnds || nameStarts)
        return folder + name;
    return folder + separator + name;
}

bool wxTTSIsXmlText(const wxString& text)
{
    return text.Find(wxT("<?xml")) != wxNOT_FOUND;
}

bool wxTTSIsXmlFile(const wxString& filename)
{
    // Silences wxWidgets' own error messages until the function returns; a file that cannot be
    // opened is an ordinary false here.
    wxLogNull noLog;
    wxFile file;
    if (!wxFile::Exists(filename) || !file.Open(filename, wxFile::read))
        return false;
    char buffer[400];
    const ssize_t n = file.Read(buffer, sizeof buffer);
    // Covers an empty file and a read error, whose negative result would become an enormous length
    // in the cast below.
    if (n <= 0)
        return false;
    // The declaration is ASCII, so a byte-wise look is enough whatever the
    // encoding of the rest.
    const std::string head(buffer, static_cast<size_t>(n));
    // The five characters must lie wholly within the bytes read, so in a long file the declaration
    // can start at offset 395 at the latest.
    return head.find("<?xml") != std::string::npos;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the Windows speech interface (SAPI 5, reached through COM) that
// the SAPI engine handler uses, as a small interface of its own: a voice, its
// tokens and their enumeration, a file stream for WAV output, the voice's
// event queue, and COM start and end. The handler depends on nothing else of
// the platform, so its logic builds and is tested everywhere; Windows
// supplies the implementation that calls SAPI itself. Plain C++ without the
// toolkit: the Windows implementation is compiled without it.
// Threading: everything on the thread that started COM (the GUI thread); the
// notification callback runs there too, from the message loop or from
// DispatchPendingNotification.
#pragma once

#include <functional>
#include <memory>
#include <string>

// Speak flags, with SAPI's own values.
enum : unsigned long
{
    wxTTS_SAPI_SPEAK_ASYNC = 0x1,
    wxTTS_SAPI_SPEAK_PURGE_BEFORE_SPEAK = 0x2,
    wxTTS_SAPI_SPEAK_IS_FILENAME = 0x4,
    wxTTS_SAPI_SPEAK_IS_XML = 0x8,
    wxTTS_SAPI_SPEAK_IS_NOT_XML = 0x10
};

// The voice's priority among the voices of the system.
enum class wxTTSSapiPriority
{
    Normal = 0,
    Alert = 1, // interrupts normal voices
    Over = 2   // speaks over the others
};

// The events a voice reports, with SAPI's own numbers.
enum class wxTTSSapiEventId
{
    StartInputStream = 1,
    EndInputStream = 2,
    VoiceChange = 3,
    Bookmark = 4,
    WordBoundary = 5,
    Phoneme = 6,
    SentenceBoundary = 7,
    Viseme = 8,
    AudioLevel = 9,
    Private = 15
};

// Interest masks: one bit per event, bit number = event number.
constexpr unsigned long long wxTTSSapiEventBit(wxTTSSapiEventId id)
{
    return 1ull << static_cast<int>(id);
}
// Every text-to-speech event, numbers 1 to 15.
constexpr unsigned long long wxTTS_SAPI_ALL_TTS_EVENTS = 0xFFFEull;

struct wxTTSSapiEvent
{
    wxTTSSapiEventId id = wxTTSSapiEventId::Private;
    unsigned long streamNumber = 0; // of the Speak call it belongs to
    // Words and sentences: where they are in the input, in characters.
    long position = 0;
    long length = 0;
};

// The sample format of a stream, opaque to the handler.
class wxTTSSapiWaveFormat
{
public:
    virtual ~wxTTSSapiWaveFormat() = default;
};

// An output of a voice: its sound device or a file.
class wxTTSSapiStream
{
public:
    virtual ~wxTTSSapiStream() = default;
    // Null when the stream cannot tell.
    virtual std::unique_ptr<wxTTSSapiWaveFormat> GetFormat() = 0;
};

// A stream that writes a WAV file: a voice's output when speech is saved rather
// than played.
class wxTTSSapiFileStream : public wxTTSSapiStream
{
public:
    // Creates (or replaces) the WAV file in the format given, passing every
    // event on; false when the file cannot be created.
    virtual bool BindToFile(const std::wstring& filename, const wxTTSSapiWaveFormat& format) = 0;
};

// An installed voice as the system describes it.
class wxTTSSapiToken
{
public:
    virtual ~wxTTSSapiToken() = default;
    // Makes this the token of that id; false when there is none.
    virtual bool SetId(const std::wstring& tokenId) = 0;
    // A named string of the token; the empty name reads its default value.
    // False when there is no such value.
    virtual bool GetStringValue(const std::wstring& valueName, std::wstring& value) const = 0;
    virtual std::wstring GetId() const = 0;
};

// The tokens of a category, one after the other.
class wxTTSSapiTokenEnum
{
public:
    virtual ~wxTTSSapiTokenEnum() = default;
    virtual unsigned long GetCount() const = 0;
    // The next token; null after the last.
    virtual std::unique_ptr<wxTTSSapiToken> Next() = 0;
};

// A category of tokens: where the installed voices are listed.
class wxTTSSapiTokenCategory
{
public:
    virtual ~wxTTSSapiTokenCategory() = default;
    virtual bool SetId(const std::wstring& categoryId) = 0;
    // Null when the category cannot be listed.
    virtual std::unique_ptr<wxTTSSapiTokenEnum> EnumTokens() = 0;
};

// One SAPI voice: what it speaks with (token, rate, volume, priority), what it
// speaks, and the events it reports back through its queue.
class wxTTSSapiVoice
{
public:
    virtual ~wxTTSSapiVoice() = default;

    // The callback runs when events are waiting in the queue.
    virtual bool SetNotifyCallback(std::function<void()> callback) = 0;
    // Which events are reported, and which of those are queued for GetEvent.
    virtual bool SetInterest(unsigned long long events, unsigned long long queued) = 0;
    // Where an alert-priority voice may interrupt this one.
    virtual bool SetAlertBoundary(wxTTSSapiEventId boundary) = 0;

    virtual bool GetRate(long& rate) const = 0;               // -10..10
    virtual bool GetVolume(unsigned short& volume) const = 0; // 0..100
    virtual std::unique_ptr<wxTTSSapiToken> GetVoice() const = 0;
    virtual bool SetVoice(const wxTTSSapiToken& token) = 0;
    virtual bool SetRate(long rate) = 0;
    virtual bool SetVolume(unsigned short volume) = 0;
    virtual bool SetPriority(wxTTSSapiPriority priority) = 0;

    // Text, a file name (wxTTS_SAPI_SPEAK_IS_FILENAME) or null (nothing: with
    // wxTTS_SAPI_SPEAK_PURGE_BEFORE_SPEAK it discards what is queued). The
    // stream number tags the events of this input.
    virtual bool Speak(const wchar_t* text, unsigned long flags, unsigned long& streamNumber) = 0;
    virtual bool Pause() = 0; // counted: one Resume per Pause
    virtual bool Resume() = 0;
    // Skips count units ("Sentence"); negative counts go back.
    virtual bool Skip(const std::wstring& unit, long count, long& skipped) = 0;
    // True when everything given has been spoken, waiting at most that long.
    virtual bool WaitUntilDone(unsigned long milliseconds) = 0;
    // The next queued event; false when none is left.
    virtual bool GetEvent(wxTTSSapiEvent& event) = 0;

    // Null when the voice cannot tell.
    virtual std::shared_ptr<wxTTSSapiStream> GetOutputStream() = 0;
    // Null gives the voice back its sound device.
    virtual bool SetOutput(std::shared_ptr<wxTTSSapiStream> stream, bool allowFormatChanges) = 0;
};

// The platform itself: COM for the calling thread and the SAPI objects the
// handler needs. Windows has the implementation that calls SAPI; the tests have
// a scripted one.
class wxTTSSapiPlatform
{
public:
    virtual ~wxTTSSapiPlatform() = default;

    // COM for this thread; each successful start is ended once.
    virtual bool InitializeCom() = 0;
    virtual void UninitializeCom() = 0;

    // Null when the object cannot be created (no SAPI).
    virtual std::unique_ptr<wxTTSSapiVoice> CreateVoice() = 0;
    virtual std::unique_ptr<wxTTSSapiToken> CreateToken() = 0;
    virtual std::unique_ptr<wxTTSSapiTokenCategory> CreateTokenCategory() = 0;
    virtual std::shared_ptr<wxTTSSapiFileStream> CreateFileStream() = 0;

    // Language ids; 0 when the system reports none.
    virtual unsigned short GetUserDefaultUILanguage() const = 0;
    virtual unsigned short GetUserDefaultLanguage() const = 0;

    // Delivers one waiting notification of the voices (their callbacks run);
    // false when none is waiting.
    virtual bool DispatchPendingNotification() = 0;
};

// SAPI 5 of this system; null where there is none (every platform but
// Windows).
std::unique_ptr<wxTTSSapiPlatform> wxTTSCreateSapiPlatform();

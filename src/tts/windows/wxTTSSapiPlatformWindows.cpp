// SPDX-License-Identifier: GPL-3.0-or-later
// SAPI 5 through COM: the Windows implementation of wxTTSSapiPlatform. No
// toolkit here; it needs the system's headers and ole32.
// Threading: the thread that started COM, a single-threaded apartment, whose
// message loop delivers the voice's notifications.
#include "tts/wxTTSSapiPlatform.h"

#include <windows.h>

#include <objbase.h>
#include <sapi.h>

#include <cstring>
#include <utility>
#include <vector>

namespace
{

// The published class and interface ids, so the object needs no id library.
const GUID kClsidSpVoice = {0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
const GUID kIidISpVoice = {0x6C44DF74, 0x72B9, 0x4992, {0xA1, 0xEC, 0xEF, 0x99, 0x6E, 0x04, 0x22, 0xD4}};
const GUID kClsidSpObjectToken = {
    0xEF411752, 0x3736, 0x4CB4, {0x9C, 0x8C, 0x8E, 0xF4, 0xCC, 0xB5, 0x8E, 0xFE}};
const GUID kIidISpObjectToken = {
    0x14056589, 0xE16C, 0x11D2, {0xBB, 0x90, 0x00, 0xC0, 0x4F, 0x8E, 0xE6, 0xC0}};
const GUID kClsidSpObjectTokenCategory = {
    0xA910187F, 0x0C7A, 0x45AC, {0x92, 0xCC, 0x59, 0xED, 0xAF, 0xB7, 0x7B, 0x53}};
const GUID kIidISpObjectTokenCategory = {
    0x2D3D3845, 0x39AF, 0x4850, {0xBB, 0xF9, 0x40, 0xB4, 0x97, 0x80, 0x01, 0x1D}};
const GUID kClsidSpStream = {0x715D9C59, 0x4442, 0x11D2, {0x96, 0x05, 0x00, 0xC0, 0x4F, 0x8E, 0xE6, 0x28}};
const GUID kIidISpStream = {0x12E3CCA9, 0x7518, 0x44C5, {0xA5, 0xE7, 0xBA, 0x5A, 0x79, 0xCB, 0x92, 0x9E}};

// Interest masks must carry SAPI's two check bits, or it refuses them.
const ULONGLONG kFlagCheck = (1ull << SPEI_RESERVED1) | (1ull << SPEI_RESERVED2);

// The handler passes SAPI's own values.
constexpr unsigned long Flag(SPEAKFLAGS flag)
{
    return static_cast<unsigned long>(flag);
}
// Speak passes its flags on unconverted, so a value that differs must stop the build.
static_assert(wxTTS_SAPI_SPEAK_ASYNC == Flag(SPF_ASYNC) &&
                  wxTTS_SAPI_SPEAK_PURGE_BEFORE_SPEAK == Flag(SPF_PURGEBEFORESPEAK) &&
                  wxTTS_SAPI_SPEAK_IS_FILENAME == Flag(SPF_IS_FILENAME) &&
                  wxTTS_SAPI_SPEAK_IS_XML == Flag(SPF_IS_XML) &&
                  wxTTS_SAPI_SPEAK_IS_NOT_XML == Flag(SPF_IS_NOT_XML),
              "speak flags are SAPI's");
// SetAlertBoundary and GetEvent cast between the two enums without a table, which works only while
// the numbers agree.
static_assert(int(wxTTSSapiEventId::EndInputStream) == SPEI_END_INPUT_STREAM &&
                  int(wxTTSSapiEventId::WordBoundary) == SPEI_WORD_BOUNDARY &&
                  int(wxTTSSapiEventId::Phoneme) == SPEI_PHONEME &&
                  int(wxTTSSapiEventId::SentenceBoundary) == SPEI_SENTENCE_BOUNDARY &&
                  int(wxTTSSapiEventId::Private) == SPEI_TTS_PRIVATE,
              "event numbers are SAPI's");
static_assert(int(wxTTSSapiPriority::Alert) == SPVPRI_ALERT && int(wxTTSSapiPriority::Over) == SPVPRI_OVER,
              "priorities are SAPI's");

// One reference to a COM object, released with its owner.
template <class T> class ComRef
{
public:
    ComRef() = default;
    // Takes over a reference the caller already holds and adds none. A caller that keeps its own
    // reference must call AddRef first, as CreateToken does.
    explicit ComRef(T* p) : m_p(p) {}
    ~ComRef() { Reset(); }
    // A copy is an owner of its own, so the copy and the original can go in either order.
    ComRef(const ComRef& other) : m_p(other.m_p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComRef& operator=(const ComRef&) = delete;

    void Reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }
    T* Get() const { return m_p; }
    // For calls that write a new reference into the pointer. The old one is released first, since
    // the callee would simply overwrite it.
    T** Out()
    {
        Reset();
        return &m_p;
    }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// Gives an empty ComRef when the object cannot be made, for example before COM is started, so
// callers test it before use. T must be the interface that interfaceId names: the void** cast
// hides a mismatch from the compiler.
template <class T> ComRef<T> Create(const GUID& classId, const GUID& interfaceId)
{
    ComRef<T> object;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_ALL, interfaceId,
                                reinterpret_cast<void**>(object.Out()))))
        object.Reset();
    return object;
}

// A string SAPI allocated, copied and freed.
std::wstring TakeString(LPWSTR text)
{
    // A null text gives an empty string, and CoTaskMemFree accepts null as well.
    std::wstring copy = text ? std::wstring(text) : std::wstring();
    CoTaskMemFree(text);
    return copy;
}

// A format in SAPI's own terms. Callers see only the base class; BindToFile casts back to this
// one, so a format read from one stream can set up a file.
class WinWaveFormat : public wxTTSSapiWaveFormat
{
public:
    GUID m_formatId = GUID();
    std::vector<unsigned char> m_wave; // a WAVEFORMATEX with its extra bytes

    const WAVEFORMATEX* Wave() const
    {
        // Points into m_wave, so it is valid only while this object lives and the vector is
        // unchanged.
        return m_wave.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_wave.data());
    }
};

// Null for a missing stream or a failed query. A stream that reports an id but no wave data still
// gives an object, whose Wave() is null.
std::unique_ptr<wxTTSSapiWaveFormat> ReadFormat(ISpStreamFormat* stream)
{
    auto format = std::make_unique<WinWaveFormat>();
    WAVEFORMATEX* wave = nullptr;
    if (!stream || FAILED(stream->GetFormat(&format->m_formatId, &wave)))
        return nullptr;
    if (wave)
    {
        // cbSize counts the bytes that follow the fixed 18-byte struct: with cbSize 22 the copy
        // takes 40 bytes, with 0 just the 18. Copying the struct alone would lose the extra data.
        const size_t size = sizeof(WAVEFORMATEX) + wave->cbSize;
        format->m_wave.resize(size);
        std::memcpy(format->m_wave.data(), wave, size);
        CoTaskMemFree(wave);
    }
    return format;
}

// What SetOutput hands to the voice.
class WinOutput
{
public:
    virtual ~WinOutput() = default;
    // WinStream and WinFileStream hold different interfaces; this common base lets SetOutput take
    // either. The pointer is borrowed, with no reference added.
    virtual IUnknown* Unknown() const = 0;
};

class WinStream : public wxTTSSapiStream, public WinOutput
{
public:
    explicit WinStream(ISpStreamFormat* stream) : m_stream(stream) {}
    std::unique_ptr<wxTTSSapiWaveFormat> GetFormat() override { return ReadFormat(m_stream.Get()); }
    IUnknown* Unknown() const override { return m_stream.Get(); }

private:
    ComRef<ISpStreamFormat> m_stream;
};

class WinFileStream : public wxTTSSapiFileStream, public WinOutput
{
public:
    explicit WinFileStream(ComRef<ISpStream> stream) : m_stream(stream) {}
    // Closing explicitly finishes the file even if a voice still holds a reference to the stream.
    ~WinFileStream() override
    {
        if (m_stream)
            m_stream->Close();
    }

    std::unique_ptr<wxTTSSapiWaveFormat> GetFormat() override { return ReadFormat(m_stream.Get()); }
    bool BindToFile(const std::wstring& filename, const wxTTSSapiWaveFormat& format) override
    {
        // Only a format from ReadFormat carries the id and wave data needed here; one from another
        // implementation is refused.
        const auto* wave = dynamic_cast<const WinWaveFormat*>(&format);
        if (!wave)
            return false;
        // SPFM_CREATE_ALWAYS replaces an existing file of that name.
        return SUCCEEDED(m_stream->BindToFile(filename.c_str(), SPFM_CREATE_ALWAYS, &wave->m_formatId,
                                              wave->Wave(), SPFEI_ALL_EVENTS));
    }
    IUnknown* Unknown() const override { return m_stream.Get(); }

private:
    ComRef<ISpStream> m_stream;
};

class WinToken : public wxTTSSapiToken
{
public:
    explicit WinToken(ISpObjectToken* token) : m_token(token) {}

    bool SetId(const std::wstring& tokenId) override
    {
        // FALSE means that an id not found is an error and is not created.
        return m_token && SUCCEEDED(m_token->SetId(nullptr, tokenId.c_str(), FALSE));
    }
    bool GetStringValue(const std::wstring& valueName, std::wstring& value) const override
    {
        LPWSTR text = nullptr;
        // SAPI takes a null name as the token's default value, so an empty name asks for that. On
        // failure value stays as it was.
        if (!m_token ||
            FAILED(m_token->GetStringValue(valueName.empty() ? nullptr : valueName.c_str(), &text)))
            return false;
        value = TakeString(text);
        return true;
    }
    std::wstring GetId() const override
    {
        LPWSTR text = nullptr;
        if (!m_token || FAILED(m_token->GetId(&text)))
            return std::wstring();
        return TakeString(text);
    }
    ISpObjectToken* Get() const { return m_token.Get(); }

private:
    ComRef<ISpObjectToken> m_token;
};

class WinTokenEnum : public wxTTSSapiTokenEnum
{
public:
    explicit WinTokenEnum(IEnumSpObjectTokens* tokens) : m_tokens(tokens) {}

    unsigned long GetCount() const override
    {
        ULONG count = 0;
        if (FAILED(m_tokens->GetCount(&count)))
            return 0;
        return count;
    }
    std::unique_ptr<wxTTSSapiToken> Next() override
    {
        ISpObjectToken* token = nullptr;
        ULONG fetched = 0;
        // The end of the list comes as S_FALSE, which FAILED would let through, hence the test for
        // S_OK. The caller gets null for the end and for an error alike.
        if (m_tokens->Next(1, &token, &fetched) != S_OK || fetched != 1 || !token)
            return nullptr;
        return std::make_unique<WinToken>(token);
    }

private:
    ComRef<IEnumSpObjectTokens> m_tokens;
};

class WinTokenCategory : public wxTTSSapiTokenCategory
{
public:
    explicit WinTokenCategory(ComRef<ISpObjectTokenCategory> category) : m_category(category) {}

    bool SetId(const std::wstring& categoryId) override
    {
        return SUCCEEDED(m_category->SetId(categoryId.c_str(), FALSE));
    }
    std::unique_ptr<wxTTSSapiTokenEnum> EnumTokens() override
    {
        IEnumSpObjectTokens* tokens = nullptr;
        // The two nulls ask for no attributes, so all tokens of the category are listed. SetId
        // must have chosen the category before.
        if (FAILED(m_category->EnumTokens(nullptr, nullptr, &tokens)) || !tokens)
            return nullptr;
        return std::make_unique<WinTokenEnum>(tokens);
    }

private:
    ComRef<ISpObjectTokenCategory> m_category;
};

// Frees what an event's parameter points to, as SAPI hands it over.
void ClearEvent(SPEVENT& event)
{
    // elParamType tells what lParam is: a counted object to release, task memory to free, or a
    // plain number, which must be left alone.
    switch (event.elParamType)
    {
    case SPET_LPARAM_IS_TOKEN:
    case SPET_LPARAM_IS_OBJECT:
        if (event.lParam)
            reinterpret_cast<IUnknown*>(event.lParam)->Release();
        break;
    case SPET_LPARAM_IS_POINTER:
    case SPET_LPARAM_IS_STRING:
        CoTaskMemFree(reinterpret_cast<void*>(event.lParam));
        break;
    default:
        break;
    }
    // With lParam at zero, clearing the same event twice frees nothing twice.
    event.lParam = 0;
}

// Wraps one SAPI voice. Requests go straight to it; news comes back through OnNotify, which only
// says that events are waiting, and GetEvent then fetches them. SAPI holds this object's address,
// so it must stay in place while registered.
class WinVoice : public wxTTSSapiVoice
{
public:
    explicit WinVoice(ComRef<ISpVoice> voice) : m_voice(voice) {}
    ~WinVoice() override
    {
        // No callback may reach this object once it is gone.
        m_voice->SetNotifySink(nullptr);
    }

    bool SetNotifyCallback(std::function<void()> callback) override
    {
        // Stored before registering, so that the first notification already finds it. An empty
        // callback is allowed: OnNotify skips it.
        m_callback = std::move(callback);
        return SUCCEEDED(
            m_voice->SetNotifyCallbackFunction(&WinVoice::OnNotify, 0, reinterpret_cast<LPARAM>(this)));
    }
    bool SetInterest(unsigned long long events, unsigned long long queued) override
    {
        // The first mask picks the events that cause a notification, the second those kept in the
        // queue for GetEvent.
        return SUCCEEDED(m_voice->SetInterest(events | kFlagCheck, queued | kFlagCheck));
    }
    bool SetAlertBoundary(wxTTSSapiEventId boundary) override
    {
        return SUCCEEDED(m_voice->SetAlertBoundary(static_cast<SPEVENTENUM>(boundary)));
    }

    bool GetRate(long& rate) const override
    {
        // A local takes SAPI's answer, so rate changes only on success. GetVolume works the same
        // way.
        LONG value = 0;
        if (FAILED(m_voice->GetRate(&value)))
            return false;
        rate = value;
        return true;
    }
    bool GetVolume(unsigned short& volume) const override
    {
        USHORT value = 0;
        if (FAILED(m_voice->GetVolume(&value)))
            return false;
        volume = value;
        return true;
    }
    std::unique_ptr<wxTTSSapiToken> GetVoice() const override
    {
        ISpObjectToken* token = nullptr;
        if (FAILED(m_voice->GetVoice(&token)) || !token)
            return nullptr;
        // GetVoice returned a counted reference, which the WinToken now owns.
        return std::make_unique<WinToken>(token);
    }
    bool SetVoice(const wxTTSSapiToken& token) override
    {
        // A token of another implementation has no SAPI object inside and is refused.
        const auto* own = dynamic_cast<const WinToken*>(&token);
        return own && own->Get() && SUCCEEDED(m_voice->SetVoice(own->Get()));
    }
    bool SetRate(long rate) override { return SUCCEEDED(m_voice->SetRate(rate)); }
    bool SetVolume(unsigned short volume) override { return SUCCEEDED(m_voice->SetVolume(volume)); }
    bool SetPriority(wxTTSSapiPriority priority) override
    {
        return SUCCEEDED(m_voice->SetPriority(static_cast<SPVPRIORITY>(priority)));
    }

    bool Speak(const wchar_t* text, unsigned long flags, unsigned long& streamNumber) override
    {
        // SAPI puts this number into the events of the utterance, where GetEvent returns it as
        // streamNumber, so events can be matched to their Speak call.
        ULONG stream = 0;
        if (FAILED(m_voice->Speak(text, flags, &stream)))
            return false;
        streamNumber = stream;
        return true;
    }
    bool Pause() override { return SUCCEEDED(m_voice->Pause()); }
    bool Resume() override { return SUCCEEDED(m_voice->Resume()); }
    bool Skip(const std::wstring& unit, long count, long& skipped) override
    {
        ULONG done = 0;
        if (FAILED(m_voice->Skip(unit.c_str(), count, &done)))
            return false;
        skipped = static_cast<long>(done);
        return true;
    }
    bool WaitUntilDone(unsigned long milliseconds) override
    {
        // A timeout is S_FALSE, a success code: SUCCEEDED would report speech as finished while it
        // is still going.
        return m_voice->WaitUntilDone(milliseconds) == S_OK;
    }
    // Takes one event off the queue per call. False means that none is left or the call failed, so
    // calling until false drains the queue.
    bool GetEvent(wxTTSSapiEvent& event) override
    {
        SPEVENT raw;
        std::memset(&raw, 0, sizeof raw);
        ULONG fetched = 0;
        if (FAILED(m_voice->GetEvents(1, &raw, &fetched)) || fetched != 1)
            return false;
        // Removes what an earlier event left in the caller's object, since position and length are
        // filled only for boundaries.
        event = wxTTSSapiEvent();
        event.id = static_cast<wxTTSSapiEventId>(static_cast<int>(raw.eEventId));
        event.streamNumber = raw.ulStreamNum;
        if (event.id == wxTTSSapiEventId::WordBoundary || event.id == wxTTSSapiEventId::SentenceBoundary)
        {
            // SAPI gives a boundary's character offset in lParam and its length in wParam: the
            // second word of "Hello world" has position 6 and length 5.
            event.position = static_cast<long>(raw.lParam);
            event.length = static_cast<long>(raw.wParam);
        }
        // Must follow the reads above, because it sets lParam to zero.
        ClearEvent(raw);
        return true;
    }

    std::shared_ptr<wxTTSSapiStream> GetOutputStream() override
    {
        ISpStreamFormat* stream = nullptr;
        if (FAILED(m_voice->GetOutputStream(&stream)) || !stream)
            return nullptr;
        return std::make_shared<WinStream>(stream);
    }
    bool SetOutput(std::shared_ptr<wxTTSSapiStream> stream, bool allowFormatChanges) override
    {
        // Stays null when no stream is given, which sends the voice to the default audio device.
        IUnknown* output = nullptr;
        if (stream)
        {
            const auto* own = dynamic_cast<const WinOutput*>(stream.get());
            if (!own)
                return false;
            output = own->Unknown();
        }
        // The voice keeps its own reference to the stream.
        return SUCCEEDED(m_voice->SetOutput(output, allowFormatChanges ? TRUE : FALSE));
    }

private:
    // SAPI calls a plain function pointer, so this is static and finds its object through the
    // LPARAM registered in SetNotifyCallback.
    static void __stdcall OnNotify(WPARAM, LPARAM self)
    {
        auto* voice = reinterpret_cast<WinVoice*>(self);
        if (voice && voice->m_callback)
            voice->m_callback();
    }

    ComRef<ISpVoice> m_voice;
    std::function<void()> m_callback;
};

// Creates the COM objects and counts its own COM starts. InitializeCom comes before the Create
// calls, and the objects made must be gone before the last UninitializeCom, since releasing them
// needs COM.
class WinPlatform : public wxTTSSapiPlatform
{
public:
    ~WinPlatform() override
    {
        // Each call lowers the count: after two successful starts COM is ended twice. COM counts
        // per thread, so this must run on the thread that made the starts.
        while (m_comStarts > 0)
            UninitializeCom();
    }

    bool InitializeCom() override
    {
        // S_FALSE: already started on this thread, still to be ended once.
        // A thread in another apartment can still create the objects.
        const HRESULT hr = CoInitialize(nullptr);
        // A failed start is not counted, because CoUninitialize may only be paired with a
        // successful one.
        if (FAILED(hr))
            return false;
        ++m_comStarts;
        return true;
    }
    void UninitializeCom() override
    {
        // A surplus call does nothing; it would otherwise end a start that other code made on this
        // thread.
        if (m_comStarts == 0)
            return;
        --m_comStarts;
        CoUninitialize();
    }

    std::unique_ptr<wxTTSSapiVoice> CreateVoice() override
    {
        ComRef<ISpVoice> voice = Create<ISpVoice>(kClsidSpVoice, kIidISpVoice);
        if (!voice)
            return nullptr;
        return std::make_unique<WinVoice>(voice);
    }
    std::unique_ptr<wxTTSSapiToken> CreateToken() override
    {
        ComRef<ISpObjectToken> token = Create<ISpObjectToken>(kClsidSpObjectToken, kIidISpObjectToken);
        if (!token)
            return nullptr;
        // WinToken takes over a reference without adding one, while the local ComRef releases its
        // own on return. The count goes from 1 to 2 here and back to 1, held by the WinToken.
        token.Get()->AddRef();
        return std::make_unique<WinToken>(token.Get());
    }
    std::unique_ptr<wxTTSSapiTokenCategory> CreateTokenCategory() override
    {
        ComRef<ISpObjectTokenCategory> category =
            Create<ISpObjectTokenCategory>(kClsidSpObjectTokenCategory, kIidISpObjectTokenCategory);
        if (!category)
            return nullptr;
        return std::make_unique<WinTokenCategory>(category);
    }
    std::shared_ptr<wxTTSSapiFileStream> CreateFileStream() override
    {
        ComRef<ISpStream> stream = Create<ISpStream>(kClsidSpStream, kIidISpStream);
        if (!stream)
            return nullptr;
        return std::make_shared<WinFileStream>(stream);
    }

    // Without the leading :: the name would find this member, which would call itself without end.
    unsigned short GetUserDefaultUILanguage() const override { return ::GetUserDefaultUILanguage(); }
    unsigned short GetUserDefaultLanguage() const override { return ::GetUserDefaultLangID(); }

    // Handles at most one message per call; true means that more may be waiting. The null window
    // covers all windows of the thread, so messages other than SAPI's are dispatched too, and
    // Windows counts timers and hotkeys among them.
    bool DispatchPendingNotification() override
    {
        // SAPI posts its notifications to a window of this thread: posted
        // messages only, so no input or painting is handled here.
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
            return false;
        if (message.message == WM_QUIT)
        {
            // The program's own loop must still see it.
            PostQuitMessage(static_cast<int>(message.wParam));
            // False ends a loop that calls until nothing is left; with true it would fetch the
            // same quit message again.
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        return true;
    }

private:
    // Successful CoInitialize calls that this object still has to end.
    int m_comStarts = 0;
};

} // namespace

// COM is not started here: the caller does that with InitializeCom before creating a voice, token,
// category or stream.
std::unique_ptr<wxTTSSapiPlatform> wxTTSCreateSapiPlatform()
{
    return std::make_unique<WinPlatform>();
}

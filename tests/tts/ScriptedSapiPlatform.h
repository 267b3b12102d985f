// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted stand-in for SAPI 5 behind the SAPI handler's platform
// interface: it records every call with its arguments and plays back the
// voice's events (end of an input, words, sentence boundaries) when the test
// says. The test keeps the shared script; the handler owns the platform.
#pragma once

#include "tts/wxTTSSapiPlatform.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vo::test::sapi
{

// Plays the speech engine for the handler's tests without making any sound. One ScriptedSapi holds
// the settings, the call log and the event queue, and every fake platform object shares it through
// a shared_ptr, so it stays valid whichever side is destroyed first. Calls from the handler append
// text to the log and change that state, and Speak queues stream events. Nothing reaches the
// handler by itself: a queued event only raises a notification count, and Deliver or
// DispatchPendingNotification then runs the registered callback, which can fetch events with
// GetEvent.
inline std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

struct InstalledVoice
{
    std::wstring id;
    // Value name ("" the default value, "409" the name in US English) to value.
    std::map<std::wstring, std::wstring> values;
};

// One Speak call that succeeded; a call refused through speakSucceeds appears only in the call
// log.
struct SpokenInput
{
    std::wstring text;
    bool null = false; // Speak(nullptr): a purge
    unsigned long flags = 0;
    unsigned long stream = 0;
    // Copied when Speak runs, so a later SetOutput does not change it.
    std::string output; // where it went: "device" or the bound file
};

class ScriptedSapi
{
public:
    // What the system offers.
    bool comStarts = true;
    bool voiceCreatable = true;
    // What GetRate reports. SetRate only logs its argument and leaves this as it is, and volume
    // works the same way, so a test checks new settings in the call log.
    long rate = 2;
    unsigned short volume = 80;
    std::vector<InstalledVoice> voices;
    // Empty makes GetVoice return null; SetVoice overwrites it.
    std::wstring currentVoiceId;
    unsigned short uiLanguage = 0x409;
    unsigned short userLanguage = 0x409;
    bool formatKnown = true;
    bool bindSucceeds = true;
    bool speakSucceeds = true;
    // How many checks of WaitUntilDone find an asynchronous input still
    // speaking (-1: until FinishStream).
    int busyChecks = -1;
    // Runs at each WaitUntilDone check (a test acting from the event loop).
    std::function<void()> onWait;

    // What happened.
    std::vector<std::string> calls;
    std::vector<SpokenInput> spoken;
    int comDepth = 0;
    // Has no floor, so a Resume without a Pause shows up as -1.
    int pauseDepth = 0;
    std::wstring boundFile;
    bool fileStreamOpen = false; // a file stream exists (the file is held open)
    bool outputIsFile = false;

    // The voice's side.
    std::function<void()> callback;
    // Kept apart from pendingNotifications: GetEvent removes an event without lowering the count.
    // A callback that drains the queue at once is therefore run again for the remaining
    // notifications and finds no events.
    std::deque<wxTTSSapiEvent> events;
    int pendingNotifications = 0;
    // Starts at 1 because 0 in activeStream means that nothing is speaking.
    unsigned long nextStream = 1;
    unsigned long activeStream = 0; // 0 when done
    // Loaded from busyChecks by each asynchronous Speak with text, so changing busyChecks during
    // an input affects only the next one.
    int remainingBusy = 0;

    void Call(const std::string& text) { calls.push_back(text); }
    // Matches the whole entry, arguments included: "Voice.SetRate 2" is found, "Voice.SetRate"
    // alone is not.
    bool Called(const std::string& text) const
    {
        for (const std::string& call : calls)
            if (call == text)
                return true;
        return false;
    }
    // Matches by prefix, so "Voice.Speak" counts texts and purges alike, and "CreateToken" also
    // counts "CreateTokenCategory".
    int CountCalls(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& call : calls)
            n += call.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    // Only stores the event and raises the count. The callback does not run here, so a test can
    // queue several events before the handler sees the first.
    void Queue(wxTTSSapiEventId id, unsigned long stream, long position = 0, long length = 0)
    {
        wxTTSSapiEvent event;
        event.id = id;
        event.streamNumber = stream;
        event.position = position;
        event.length = length;
        events.push_back(event);
        ++pendingNotifications;
    }
    // The input speaking now reaches a word or a sentence.
    void Word(long position, long length)
    {
        Queue(wxTTSSapiEventId::WordBoundary, activeStream, position, length);
    }
    void Sentence(long position, long length)
    {
        Queue(wxTTSSapiEventId::SentenceBoundary, activeStream, position, length);
    }
    // The input speaking now has all been spoken.
    void FinishStream()
    {
        // A second call finds no active stream and adds nothing, so an input reports its end once.
        if (activeStream == 0)
            return;
        // Must come before the reset below, or the end event would carry stream 0 instead of the
        // input's number.
        Queue(wxTTSSapiEventId::EndInputStream, activeStream);
        activeStream = 0;
    }
    // What the message loop does with posted notifications.
    void Deliver()
    {
        // The count is read afresh on each pass, so notifications raised by the callback itself
        // are delivered in the same call.
        while (DeliverOne())
        {
        }
    }
    bool DeliverOne()
    {
        if (pendingNotifications == 0)
            return false;
        // Lowered before the callback runs, so a callback that dispatches notifications itself
        // cannot use this one twice.
        --pendingNotifications;
        // With no callback set the notification is used up, but its event stays in the queue.
        if (callback)
            callback();
        return true;
    }
    // Passes over purges and gives null if no text was spoken. The pointer leads into the vector,
    // so the next successful Speak can invalidate it.
    const SpokenInput* LastSpoken() const
    {
        for (auto it = spoken.rbegin(); it != spoken.rend(); ++it)
            if (!it->null)
                return &*it;
        return nullptr;
    }
};

// Carries a name only, which lets BindToFile log which format it was handed.
class ScriptedFormat : public wxTTSSapiWaveFormat
{
public:
    explicit ScriptedFormat(std::string name) : m_name(std::move(name)) {}
    std::string m_name;
};

class ScriptedDevice : public wxTTSSapiStream
{
public:
    explicit ScriptedDevice(std::shared_ptr<ScriptedSapi> s) : m_s(std::move(s)) {}
    std::unique_ptr<wxTTSSapiWaveFormat> GetFormat() override
    {
        m_s->Call("Device.GetFormat");
        if (!m_s->formatKnown)
            return nullptr;
        return std::make_unique<ScriptedFormat>("22kHz16BitMono");
    }

private:
    std::shared_ptr<ScriptedSapi> m_s;
};

// Its lifetime stands for the open file: the constructor sets fileStreamOpen and the destructor
// clears it, so the flag drops only when the last shared reference is gone.
class ScriptedFileStream : public wxTTSSapiFileStream
{
public:
    explicit ScriptedFileStream(std::shared_ptr<ScriptedSapi> s) : m_s(std::move(s))
    {
        m_s->fileStreamOpen = true;
    }
    ~ScriptedFileStream() override
    {
        m_s->Call("FileStream.Release");
        m_s->fileStreamOpen = false;
    }
    std::unique_ptr<wxTTSSapiWaveFormat> GetFormat() override { return nullptr; }
    bool BindToFile(const std::wstring& filename, const wxTTSSapiWaveFormat& format) override
    {
        // A format that is not a ScriptedFormat is logged as "?" and does not make the bind fail.
        const auto* own = dynamic_cast<const ScriptedFormat*>(&format);
        m_s->Call("FileStream.BindToFile " + Narrow(filename) + " " + (own ? own->m_name : "?"));
        if (!m_s->bindSucceeds)
            return false;
        // Stored only on success; SetOutput reads it later to fill boundFile.
        m_filename = filename;
        return true;
    }
    std::wstring m_filename;

private:
    std::shared_ptr<ScriptedSapi> m_s;
};

// Holds just an id and looks its values up in the script at each call, so changes a test makes to
// the voices take effect at once.
class ScriptedToken : public wxTTSSapiToken
{
public:
    ScriptedToken(std::shared_ptr<ScriptedSapi> s, std::wstring id) : m_s(std::move(s)), m_id(std::move(id))
    {
    }

    // An id that is not installed returns false and leaves the token's former id in place.
    bool SetId(const std::wstring& tokenId) override
    {
        m_s->Call("Token.SetId " + Narrow(tokenId));
        for (const InstalledVoice& v : m_s->voices)
            if (v.id == tokenId)
            {
                m_id = tokenId;
                return true;
            }
        return false;
    }
    // On failure, whether the voice or the value name is missing, the caller's value is left
    // untouched.
    bool GetStringValue(const std::wstring& valueName, std::wstring& value) const override
    {
        m_s->Call("Token.GetStringValue " + Narrow(m_id) + " '" + Narrow(valueName) + "'");
        for (const InstalledVoice& v : m_s->voices)
            if (v.id == m_id)
            {
                auto it = v.values.find(valueName);
                if (it == v.values.end())
                    return false;
                value = it->second;
                return true;
            }
        return false;
    }
    std::wstring GetId() const override { return m_id; }

private:
    std::shared_ptr<ScriptedSapi> m_s;
    std::wstring m_id;
};

class ScriptedTokenEnum : public wxTTSSapiTokenEnum
{
public:
    explicit ScriptedTokenEnum(std::shared_ptr<ScriptedSapi> s) : m_s(std::move(s)) {}
    unsigned long GetCount() const override { return static_cast<unsigned long>(m_s->voices.size()); }
    std::unique_ptr<wxTTSSapiToken> Next() override
    {
        if (m_next >= m_s->voices.size())
            return nullptr;
        // The id is handed over directly, without SetId, so no lookup is logged and a voice with
        // an empty id is enumerated too.
        return std::make_unique<ScriptedToken>(m_s, m_s->voices[m_next++].id);
    }

private:
    std::shared_ptr<ScriptedSapi> m_s;
    size_t m_next = 0;
};

class ScriptedCategory : public wxTTSSapiTokenCategory
{
public:
    explicit ScriptedCategory(std::shared_ptr<ScriptedSapi> s) : m_s(std::move(s)) {}
    // Accepts any id; a wrong one shows only when EnumTokens returns null.
    bool SetId(const std::wstring& categoryId) override
    {
        m_s->Call("Category.SetId " + Narrow(categoryId));
        m_id = categoryId;
        return true;
    }
    std::unique_ptr<wxTTSSapiTokenEnum> EnumTokens() override
    {
        m_s->Call("Category.EnumTokens");
        if (m_id != L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices")
            return nullptr;
        return std::make_unique<ScriptedTokenEnum>(m_s);
    }

private:
    std::shared_ptr<ScriptedSapi> m_s;
    std::wstring m_id;
};

class ScriptedVoice : public wxTTSSapiVoice
{
public:
    explicit ScriptedVoice(std::shared_ptr<ScriptedSapi> s)
        : m_s(std::move(s)), m_device(std::make_shared<ScriptedDevice>(m_s))
    {
    }
    ~ScriptedVoice() override
    {
        m_s->Call("Voice.Release");
        // The script outlives the voice, so a later Deliver would otherwise call into a handler
        // that may already be destroyed.
        m_s->callback = nullptr;
    }

    bool SetNotifyCallback(std::function<void()> callback) override
    {
        m_s->Call("Voice.SetNotifyCallback");
        m_s->callback = std::move(callback);
        return true;
    }
    bool SetInterest(unsigned long long events, unsigned long long queued) override
    {
        std::ostringstream text;
        // Both masks are logged in hexadecimal without a 0x prefix: a mask of 32 reads "20".
        text << std::hex << "Voice.SetInterest " << events << " " << queued;
        m_s->Call(text.str());
        return true;
    }
    bool SetAlertBoundary(wxTTSSapiEventId boundary) override
    {
        m_s->Call("Voice.SetAlertBoundary " + std::to_string(int(boundary)));
        return true;
    }
    bool GetRate(long& rate) const override
    {
        rate = m_s->rate;
        return true;
    }
    bool GetVolume(unsigned short& volume) const override
    {
        volume = m_s->volume;
        return true;
    }
    std::unique_ptr<wxTTSSapiToken> GetVoice() const override
    {
        if (m_s->currentVoiceId.empty())
            return nullptr;
        return std::make_unique<ScriptedToken>(m_s, m_s->currentVoiceId);
    }
    bool SetVoice(const wxTTSSapiToken& token) override
    {
        m_s->Call("Voice.SetVoice " + Narrow(token.GetId()));
        m_s->currentVoiceId = token.GetId();
        return true;
    }
    bool SetRate(long rate) override
    {
        m_s->Call("Voice.SetRate " + std::to_string(rate));
        return true;
    }
    bool SetVolume(unsigned short volume) override
    {
        m_s->Call("Voice.SetVolume " + std::to_string(volume));
        return true;
    }
    bool SetPriority(wxTTSSapiPriority priority) override
    {
        m_s->Call("Voice.SetPriority " + std::to_string(int(priority)));
        return true;
    }

    // Logs first, then purges, numbers the input and queues its events. A refused call stops after
    // the log entry: it purges nothing, uses no stream number and leaves streamNumber unset.
    bool Speak(const wchar_t* text, unsigned long flags, unsigned long& streamNumber) override
    {
        SpokenInput input;
        input.null = text == nullptr;
        input.text = text ? text : L"";
        input.flags = flags;
        input.output = m_s->outputIsFile ? Narrow(m_s->boundFile) : "device";
        m_s->Call(std::string("Voice.Speak ") + (text ? "text" : "null") + " " + std::to_string(flags));
        if (!m_s->speakSucceeds)
            return false;
        // Runs before the new number is given out, so the end event names the old input. With
        // stream 1 speaking, a purge with new text queues the end of 1, then the start of 2.
        if (flags & wxTTS_SAPI_SPEAK_PURGE_BEFORE_SPEAK)
        {
            // What is queued or speaking ends at once, and says so.
            m_s->FinishStream();
            m_s->remainingBusy = 0;
        }
        // A null purge takes a number too: after text on stream 1, a purge is stream 2 and the
        // next text stream 3.
        input.stream = streamNumber = m_s->nextStream++;
        m_s->spoken.push_back(input);
        // A purge without text starts no input, so it queues no start event and leaves nothing
        // active.
        if (!text)
            return true;
        m_s->activeStream = streamNumber;
        m_s->Queue(wxTTSSapiEventId::StartInputStream, streamNumber);
        // A synchronous input has both its start and its end queued before Speak returns, though
        // the callback has yet to run.
        if (!(flags & wxTTS_SAPI_SPEAK_ASYNC))
            m_s->FinishStream(); // returns once all is spoken
        else
            m_s->remainingBusy = m_s->busyChecks;
        return true;
    }
    bool Pause() override
    {
        m_s->Call("Voice.Pause");
        ++m_s->pauseDepth;
        return true;
    }
    bool Resume() override
    {
        m_s->Call("Voice.Resume");
        --m_s->pauseDepth;
        return true;
    }
    bool Skip(const std::wstring& unit, long count, long& skipped) override
    {
        m_s->Call("Voice.Skip " + Narrow(unit) + " " + std::to_string(count));
        if (unit != L"Sentence")
            return false;
        // Reports the full distance as a positive number, so a count of -3 gives 3. Any unit other
        // than "Sentence" fails and leaves skipped unchanged.
        skipped = count < 0 ? -count : count;
        return true;
    }
    // Never really waits; the milliseconds are only logged. With busyChecks at 2, the first two
    // checks return false and the third finishes the stream and returns true.
    bool WaitUntilDone(unsigned long milliseconds) override
    {
        m_s->Call("Voice.WaitUntilDone " + std::to_string(milliseconds));
        // Runs before the state is examined, so a test that calls FinishStream or purges here sees
        // this same check return true.
        if (m_s->onWait)
            m_s->onWait();
        if (m_s->activeStream == 0)
            return true;
        if (m_s->remainingBusy == 0)
        {
            m_s->FinishStream();
            return true;
        }
        // A negative count is not lowered and never reaches 0, so the input stays busy until
        // something finishes the stream.
        if (m_s->remainingBusy > 0)
            --m_s->remainingBusy;
        return false;
    }
    bool GetEvent(wxTTSSapiEvent& event) override
    {
        if (m_s->events.empty())
            return false;
        event = m_s->events.front();
        m_s->events.pop_front();
        return true;
    }
    std::shared_ptr<wxTTSSapiStream> GetOutputStream() override
    {
        m_s->Call("Voice.GetOutputStream");
        // No stored output means the default device, the state at the start and after SetOutput
        // with null or the device.
        return m_output ? m_output : m_device;
    }
    bool SetOutput(std::shared_ptr<wxTTSSapiStream> stream, bool allowFormatChanges) override
    {
        auto* file = dynamic_cast<ScriptedFileStream*>(stream.get());
        std::string what = !stream ? "null" : file ? "file" : stream == m_device ? "device" : "other";
        m_s->Call("Voice.SetOutput " + what + (allowFormatChanges ? " formatChanges" : ""));
        // Replacing the stored stream drops the voice's reference to it. A file stream set here
        // stays open at least until another output is set or the voice is destroyed.
        m_output = stream == m_device ? nullptr : stream;
        m_s->outputIsFile = file != nullptr;
        // The name is copied now, so the stream must be bound before it is set as output for Speak
        // to record the right file.
        m_s->boundFile = file ? file->m_filename : std::wstring();
        return true;
    }

private:
    // Must be declared before m_device, whose initializer in the constructor already uses it.
    std::shared_ptr<ScriptedSapi> m_s;
    std::shared_ptr<ScriptedDevice> m_device;
    std::shared_ptr<wxTTSSapiStream> m_output; // the voice's own reference
};

class ScriptedPlatform : public wxTTSSapiPlatform
{
public:
    explicit ScriptedPlatform(std::shared_ptr<ScriptedSapi> s) : m_s(std::move(s)) {}

    bool InitializeCom() override
    {
        m_s->Call("CoInitialize");
        if (!m_s->comStarts)
            return false;
        ++m_s->comDepth;
        return true;
    }
    void UninitializeCom() override
    {
        m_s->Call("CoUninitialize");
        // Stops at 0, so a surplus call shows only as an extra "CoUninitialize" entry in the log.
        if (m_s->comDepth > 0)
            --m_s->comDepth;
    }
    std::unique_ptr<wxTTSSapiVoice> CreateVoice() override
    {
        m_s->Call("CreateVoice");
        if (!m_s->voiceCreatable)
            return nullptr;
        return std::make_unique<ScriptedVoice>(m_s);
    }
    std::unique_ptr<wxTTSSapiToken> CreateToken() override
    {
        m_s->Call("CreateToken");
        // The token starts with an empty id; SetId is what ties it to an installed voice.
        return std::make_unique<ScriptedToken>(m_s, std::wstring());
    }
    std::unique_ptr<wxTTSSapiTokenCategory> CreateTokenCategory() override
    {
        m_s->Call("CreateTokenCategory");
        return std::make_unique<ScriptedCategory>(m_s);
    }
    std::shared_ptr<wxTTSSapiFileStream> CreateFileStream() override
    {
        m_s->Call("CreateFileStream");
        return std::make_shared<ScriptedFileStream>(m_s);
    }
    unsigned short GetUserDefaultUILanguage() const override { return m_s->uiLanguage; }
    unsigned short GetUserDefaultLanguage() const override { return m_s->userLanguage; }
    // Delivers at most one notification and returns false when none is pending. The call is logged
    // either way, so the log includes the attempt that found nothing.
    bool DispatchPendingNotification() override
    {
        m_s->Call("DispatchPendingNotification");
        return m_s->DeliverOne();
    }

private:
    std::shared_ptr<ScriptedSapi> m_s;
};

// Five installed voices, the second the default: a US English name, a name
// only in the default value, one without any name and one without an id
// (both skipped), and one named in two languages.
inline std::shared_ptr<ScriptedSapi> MakeScript()
{
    auto s = std::make_shared<ScriptedSapi>();
    // Starts with the category id that EnumTokens accepts, followed by the tokens' own subkey.
    const std::wstring base = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\";
    s->voices = {
        {base + L"Anna", {{L"409", L"Microsoft Anna - English (United States)"}, {L"", L"Anna default"}}},
        {base + L"David", {{L"", L"Cepstral David"}}},
        {base + L"Nameless", {}},
        {L"", {{L"409", L"Idless"}, {L"", L"Idless"}}},
        {base + L"Hazel",
         {{L"809", L"Microsoft Hazel - English (Great Britain)"}, {L"409", L"Microsoft Hazel"}}},
    };
    // Must equal an id in the list above, or the token from GetVoice would find no values.
    s->currentVoiceId = base + L"David";
    return s;
}

} // namespace vo::test::sapi

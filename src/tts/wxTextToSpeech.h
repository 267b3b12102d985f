// SPDX-License-Identifier: GPL-3.0-or-later
// The engine-neutral entry point of the speech layer: one facade per speech
// channel, owning its engine handlers and forwarding every operation to the
// current one. Also the option and capability codes every handler shares and
// two small utilities the handlers use.
#pragma once

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class wxTTSHandler;
class wxTTSTransformer;

// Units of the speed, volume and pitch setters.
enum
{
    wxTTS_UNITS_NATIVE = 0,
    wxTTS_UNITS_PERCENT = 1
};

// Speak options (a bit set).
enum
{
    wxTTS_SPEAK_ASYNC = 0x1,
    wxTTS_SPEAK_SYNC = 0x2,
    wxTTS_SPEAK_SYNC_YIELD = 0x4
};

// Capability codes asked with HasCapability. 3, 4 and 10 are answered by the
// stock engines but asked by nobody.
enum
{
    wxTTS_CAP_PROGRAM_LOCATION = 1,
    wxTTS_CAP_DATA_LOCATION = 2,
    wxTTS_CAP_RESERVED_3 = 3,
    wxTTS_CAP_RESERVED_4 = 4,
    wxTTS_CAP_VOICES = 5,
    wxTTS_CAP_VOICE_VARIANTS = 6,
    wxTTS_CAP_PITCH = 7,
    wxTTS_CAP_SPEED = 8,
    wxTTS_CAP_VOLUME = 9,
    wxTTS_CAP_RESERVED_10 = 10,
    wxTTS_CAP_SKIP = 11,
    // Punctuation marks spoken by name at a chosen level (the "Punctuation"
    // property), and capital letters marked (the "Capitals" property).
    wxTTS_CAP_PUNCTUATION = 12,
    wxTTS_CAP_CAPITALS = 13
};

class wxTextToSpeech : public wxEvtHandler
{
public:
    wxTextToSpeech();
    ~wxTextToSpeech() override;

    wxTextToSpeech(const wxTextToSpeech&) = delete;
    wxTextToSpeech& operator=(const wxTextToSpeech&) = delete;

    // Handler registry. AddHandler takes ownership only when it returns true.
    bool AddHandler(wxTTSHandler* handler);
    // The handler of the engine with this name ("eSpeak", "Speech
    // Dispatcher"...), or null; still owned here.
    wxTTSHandler* FindHandler(const wxString& name) const;
    // The i-th handler in the order added, or null past the end.
    wxTTSHandler* GetHandler(size_t i) const;
    // Number of handlers.
    size_t GetHandlerCount() const { return m_handlers.size(); }
    // Every engine's name, in the order added: what SetEngine and the settings
    // file take.
    wxArrayString GetEngineNames() const;
    // Every engine's name as the user hears and reads it, in the same order.
    wxArrayString GetEngineDisplayNames() const;
    // A sentence about each engine, in the same order.
    wxArrayString GetEngineDescriptions() const;

    // Makes the named engine current once it starts (Init); what the old one
    // was saying stops. False, with a warning logged, when it cannot start; the
    // old engine stays current then.
    bool SetEngine(const wxString& name);
    // The current engine's name; empty without one.
    wxString GetEngine() const;
    // The current engine's handler (owned here), or null.
    wxTTSHandler* GetCurrentHandler() const { return m_currentHandler; }

    // The pronunciation transformer the handlers apply (not owned: VoSpeech
    // owns the one both channels share); null for none.
    void SetTransformer(wxTTSTransformer* transformer) { m_transformer = transformer; }
    // The transformer in use, or null.
    wxTTSTransformer* GetTransformer() const { return m_transformer; }

    // Speech operations, forwarded to the current handler.
    virtual bool Speak(const wxString& text, int options = wxTTS_SPEAK_ASYNC);
    // Speaks the text file, or with a wave file name writes the speech there
    // instead of playing it.
    virtual bool SpeakFile(const wxString& filename, int options = wxTTS_SPEAK_ASYNC,
                           const wxString& waveFilename = wxEmptyString);
    // Whether the current engine is speaking; a paused one may not be: ask
    // IsPaused too.
    virtual bool IsSpeaking() const;
    // Whether Pause would do something now: speaking and not paused.
    virtual bool CanPause() const;
    // Silences the engine at once.
    virtual bool Stop();
    // Pauses where the engine is; false when it cannot.
    virtual bool Pause();
    // Goes on from where Pause stopped; false when it cannot.
    virtual bool Resume();
    // Whether the engine is paused.
    virtual bool IsPaused() const;
    // Whether Skip would do something now: speaking, not paused, and the engine
    // can skip.
    virtual bool CanSkip() const;
    // Asks the engine to skip count units of the text; false where it
    // cannot (none of the stock engines can).
    virtual bool Skip(int count);
    // Whether the current engine has this capability (a wxTTS_CAP_ code): a
    // program location, voices, pitch and so on.
    virtual bool HasCapability(int capability) const;

    // Reads what the engine's program has written so far (the external-command
    // engine); the others have nothing to read. True.
    bool ProcessInput();
    // The command line the external-command engine ran last, for the log; empty
    // for the other engines.
    wxString GetLastCommand() const;
    // Whether the engine can speak with both voices at once (one per channel).
    bool CanSpeakConcurrently(const wxString& voice1, const wxString& voice2) const;

    // Sets one of the current engine's properties by name ("Voice",
    // "Speed"...); nothing without an engine.
    void SetProperty(const wxString& name, const wxString& value);
    // The same, for a text literal.
    void SetProperty(const wxString& name, const char* value) { SetProperty(name, wxString(value)); }
    // The same, for a wide text literal.
    void SetProperty(const wxString& name, const wchar_t* value) { SetProperty(name, wxString(value)); }
    // The same, for a number.
    void SetProperty(const wxString& name, long value);
    // The same, for a number.
    void SetProperty(const wxString& name, int value) { SetProperty(name, long(value)); }
    // The same, for a switch.
    void SetProperty(const wxString& name, bool value);
    // A property of the current engine as text; empty when it has none.
    wxString GetPropertyString(const wxString& name) const;
    // The "Priority" property: VoSpeech sets 2 while both channels may speak at
    // once and 0 otherwise.
    void SetPriority(long priority);

    // Where the engine's program is (engines with wxTTS_CAP_PROGRAM_LOCATION).
    void SetProgramLocation(const wxString& location);
    // Where the engine's program is; empty for the engine's own default.
    wxString GetProgramLocation() const;
    // Where the engine's voice data is (engines with wxTTS_CAP_DATA_LOCATION).
    void SetDataLocation(const wxString& location);
    // Where the engine's voice data is; empty for the default.
    wxString GetDataLocation() const;
    // Chooses a voice by name, one of GetAvailableVoices.
    void SetVoice(const wxString& voice);
    // The voice in use.
    wxString GetVoice() const;
    // The voice the engine uses when none was chosen.
    wxString GetDefaultVoice() const;
    // Chooses a variant of the voice, one of GetAvailableVoiceVariants.
    void SetVoiceVariant(const wxString& variant);
    // The variant in use.
    wxString GetVoiceVariant() const;
    // The variant used when none was chosen.
    wxString GetDefaultVoiceVariant() const;
    // The voices the current engine offers; empty without an engine.
    wxArrayString GetAvailableVoices() const;
    // The variants the current engine offers.
    wxArrayString GetAvailableVoiceVariants() const;

    // Speed in the engine's own units, or 0 to 100 with wxTTS_UNITS_PERCENT.
    void SetSpeed(int value, int units = wxTTS_UNITS_NATIVE);
    // Volume, in the same way.
    void SetVolume(int value, int units = wxTTS_UNITS_NATIVE);
    // Pitch, in the same way.
    void SetPitch(int value, int units = wxTTS_UNITS_NATIVE);

private:
    std::vector<wxTTSHandler*> m_handlers;
    wxTTSHandler* m_currentHandler = nullptr;
    wxTTSTransformer* m_transformer = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTextToSpeech);
};

// The folder followed by the name, with the separator between them only when
// neither already supplies one (a trailing or leading backslash or "/").
wxString wxTTSAppendPath(const wxString& folder, const wxString& name, const wxString& separator = wxT("/"));

// True when the text holds an XML declaration.
bool wxTTSIsXmlText(const wxString& text);

// True when the first 400 bytes of the file hold an XML declaration; false
// when the file cannot be opened.
bool wxTTSIsXmlFile(const wxString& filename);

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
    wxTTS_CAP_SKIP = 11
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
    wxTTSHandler* FindHandler(const wxString& name) const;
    wxTTSHandler* GetHandler(size_t i) const;
    size_t GetHandlerCount() const { return m_handlers.size(); }
    wxArrayString GetEngineNames() const;
    wxArrayString GetEngineDisplayNames() const;
    wxArrayString GetEngineDescriptions() const;

    bool SetEngine(const wxString& name);
    wxString GetEngine() const;
    wxTTSHandler* GetCurrentHandler() const { return m_currentHandler; }

    void SetTransformer(wxTTSTransformer* transformer) { m_transformer = transformer; }
    wxTTSTransformer* GetTransformer() const { return m_transformer; }

    // Speech operations, forwarded to the current handler.
    virtual bool Speak(const wxString& text, int options = wxTTS_SPEAK_ASYNC);
    virtual bool SpeakFile(const wxString& filename, int options = wxTTS_SPEAK_ASYNC,
                           const wxString& waveFilename = wxEmptyString);
    virtual bool IsSpeaking() const;
    virtual bool CanPause() const;
    virtual bool Stop();
    virtual bool Pause();
    virtual bool Resume();
    virtual bool IsPaused() const;
    virtual bool CanSkip() const;
    virtual bool Skip(int count);
    virtual bool HasCapability(int capability) const;

    bool ProcessInput();
    wxString GetLastCommand() const;
    bool CanSpeakConcurrently(const wxString& voice1, const wxString& voice2) const;

    // Properties of the current handler.
    void SetProperty(const wxString& name, const wxString& value);
    void SetProperty(const wxString& name, const char* value) { SetProperty(name, wxString(value)); }
    void SetProperty(const wxString& name, const wchar_t* value) { SetProperty(name, wxString(value)); }
    void SetProperty(const wxString& name, long value);
    void SetProperty(const wxString& name, int value) { SetProperty(name, long(value)); }
    void SetProperty(const wxString& name, bool value);
    wxString GetPropertyString(const wxString& name) const;
    void SetPriority(long priority);

    void SetProgramLocation(const wxString& location);
    wxString GetProgramLocation() const;
    void SetDataLocation(const wxString& location);
    wxString GetDataLocation() const;
    void SetVoice(const wxString& voice);
    wxString GetVoice() const;
    wxString GetDefaultVoice() const;
    void SetVoiceVariant(const wxString& variant);
    wxString GetVoiceVariant() const;
    wxString GetDefaultVoiceVariant() const;
    wxArrayString GetAvailableVoices() const;
    wxArrayString GetAvailableVoiceVariants() const;

    void SetSpeed(int value, int units = wxTTS_UNITS_NATIVE);
    void SetVolume(int value, int units = wxTTS_UNITS_NATIVE);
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

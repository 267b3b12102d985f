// Abstract base of every speech engine handler: the common operations, the
// property store that holds all engine settings, percent conversion of speed,
// volume and pitch, and the preparation of transformed input files.
#pragma once

#include "tts/wxTTSProperty.h"
#include "tts/wxTextToSpeech.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <string>

class wxTTSTransformer;

class wxTTSHandler : public wxEvtHandler
{
public:
    wxTTSHandler(const wxString& name = wxEmptyString, const wxString& displayName = wxEmptyString);
    ~wxTTSHandler() override;

    wxTTSHandler(const wxTTSHandler&) = delete;
    wxTTSHandler& operator=(const wxTTSHandler&) = delete;

    virtual bool Init() { return true; }
    virtual bool Uninit() { return true; }

    virtual bool Speak(const wxString& text, int options) = 0;
    // An empty wave file name speaks aloud.
    virtual bool SpeakFile(const wxString& filename, int options, const wxString& waveFilename) = 0;
    virtual bool IsSpeaking() const = 0;
    virtual bool IsPaused() const { return false; }
    virtual bool Stop() = 0;
    // Lets what is being spoken play to its end, for at most maxMs (the
    // last words when the application closes); the caller stops the engine
    // afterwards. The base waits on this thread while the engine says it
    // speaks and is not paused: for engines that play on a thread or server
    // of their own. Returns the pid of a program left speaking, else 0.
    virtual long LetFinish(int maxMs);
    virtual bool Pause() { return false; }
    virtual bool Resume() { return false; }
    virtual bool Skip(int WXUNUSED(count)) { return false; }
    virtual bool IsBusy() const { return false; }
    virtual bool HasCapability(int capability) const = 0;
    virtual bool CanSpeakConcurrently(const wxString& WXUNUSED(voice1),
                                      const wxString& WXUNUSED(voice2)) const
    {
        return true;
    }
    virtual bool ProcessInput() { return true; }
    virtual wxString GetLastCommand() const { return wxEmptyString; }

    // Setters create the property at the end of the store when it is new.
    virtual void SetProperty(const wxVariant& value);
    virtual void SetProperty(const wxString& name, bool value);
    virtual void SetProperty(const wxString& name, long value);
    virtual void SetProperty(const wxString& name, int value);
    virtual void SetProperty(const wxString& name, const wxString& value, const wxArrayString& allowedValues);
    virtual void SetProperty(const wxString& name, const wxString& value);
    virtual void SetProperty(const wxTTSProperty& property);
    // Literals would otherwise pick the bool overload.
    void SetProperty(const wxString& name, const char* value) { SetProperty(name, wxString(value)); }
    void SetProperty(const wxString& name, const wchar_t* value) { SetProperty(name, wxString(value)); }

    // Getters of a missing property return the empty value and create nothing.
    virtual wxTTSProperty GetProperty(size_t i) const;
    virtual wxTTSProperty GetProperty(const wxString& name) const;
    virtual wxVariant GetPropertyVariant(const wxString& name) const;
    virtual wxString GetPropertyString(const wxString& name) const;
    virtual long GetPropertyLong(const wxString& name) const;
    virtual double GetPropertyDouble(const wxString& name) const;
    virtual bool GetPropertyBool(const wxString& name) const;
    virtual bool HasProperty(const wxString& name) const;
    virtual wxArrayString GetPropertyNames() const;
    virtual size_t GetPropertyCount() const;
    virtual wxTTSProperties& GetProperties() { return m_properties; }
    virtual const wxTTSProperties& GetProperties() const { return m_properties; }

    virtual void SetProgramLocation(const wxString& location);
    virtual wxString GetProgramLocation() const;
    virtual void SetDataLocation(const wxString& location);
    virtual wxString GetDataLocation() const;
    virtual void SetVoice(const wxString& voice);
    virtual wxString GetVoice() const;
    virtual wxString GetDefaultVoice() const = 0;
    virtual wxArrayString GetAvailableVoices() const = 0;
    virtual wxArrayString GetAvailableVoiceVariants() const { return wxArrayString(); }
    // The synthesizers a speech service offers, one of which the property
    // "Output module" names; empty for an engine that is a synthesizer.
    virtual wxArrayString GetAvailableModules() const { return wxArrayString(); }
    virtual void SetVoiceVariant(const wxString& variant);
    virtual wxString GetVoiceVariant() const;
    virtual wxString GetDefaultVoiceVariant() const = 0;

    // Percent values map onto min..max of the engine; values are clamped to
    // 0..100 percent and to min..max in native units (but for -1, which
    // leaves the value to the engine).
    virtual void SetSpeed(int value, int units = wxTTS_UNITS_NATIVE);
    virtual int GetSpeed(int units = wxTTS_UNITS_NATIVE) const;
    virtual int GetMinSpeed() const = 0;
    virtual int GetMaxSpeed() const = 0;
    virtual void SetVolume(int value, int units = wxTTS_UNITS_NATIVE);
    virtual int GetVolume(int units = wxTTS_UNITS_NATIVE) const;
    virtual int GetMinVolume() const = 0;
    virtual int GetMaxVolume() const = 0;
    virtual void SetPitch(int value, int units = wxTTS_UNITS_NATIVE);
    virtual int GetPitch(int units = wxTTS_UNITS_NATIVE) const;
    virtual int GetMinPitch() const = 0;
    virtual int GetMaxPitch() const = 0;

    // The base flags plus punctuation simplification and substitutions as the
    // "Simplify punctuation" and "No pronunciation substitutions" properties say.
    virtual int GetTransformationFlags(int baseFlags) const;

    const wxString& GetName() const { return m_name; }
    const wxString& GetDisplayName() const { return m_displayName; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }

    wxTextToSpeech* GetOwner() const { return m_owner; }
    void SetOwner(wxTextToSpeech* owner) { m_owner = owner; }
    wxTTSTransformer* GetTransformer() const;

    // The file to give to the engine: the input itself when there is nothing
    // to do, else a fresh private temporary file holding the transformed
    // input. Empty when the transformation failed.
    wxString GetTransformedInputFile(const wxString& inputFile, int flags);
    // A fresh private temporary input file holding the bytes (it replaces
    // the previous one); empty when it cannot be written.
    wxString WriteTemporaryInputFile(const std::string& bytes);
    // Deletes the temporary input file, if any, and forgets its name.
    void RemoveTemporaryInputFile();
    const wxString& GetTemporaryInputFile() const { return m_tempInputFile; }

    int GetOptions() const { return m_options; }
    void SetOptions(int options) { m_options = options; }

    // Why the engine could not start (or lost its server); empty when it
    // started or has nothing to report.
    const wxString& GetInitError() const { return m_initError; }

    // Percent conversion shared by speed, volume and pitch; the percent is
    // clamped to 0..100 first.
    static int PercentToNative(int percent, int minValue, int maxValue);
    static int NativeToPercent(int value, int minValue, int maxValue);

protected:
    // For engines that play on their own: returns at once for an
    // asynchronous request; else waits while IsSpeaking, for the yielding
    // mode dispatching events but keeping keyboard and mouse input out.
    void WaitWhileSpeaking(int options);

    int m_options = 0;
    wxString m_initError;
    wxString m_tempInputFile;
    wxString m_name;
    wxString m_displayName;
    wxString m_description;
    wxTextToSpeech* m_owner = nullptr;
    wxTTSProperties m_properties;

    wxDECLARE_ABSTRACT_CLASS(wxTTSHandler);
};

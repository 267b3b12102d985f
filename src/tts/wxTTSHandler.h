// SPDX-License-Identifier: GPL-3.0-or-later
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
    // An engine with its name (what the settings file and SetEngine use) and
    // the name the user hears and reads.
    wxTTSHandler(const wxString& name = wxEmptyString, const wxString& displayName = wxEmptyString);
    ~wxTTSHandler() override;

    wxTTSHandler(const wxTTSHandler&) = delete;
    wxTTSHandler& operator=(const wxTTSHandler&) = delete;

    // Starts the engine (opens its library, server connection or stream);
    // false, with GetInitError saying why, when it cannot. The facade calls it
    // before making the engine current.
    virtual bool Init() { return true; }
    // Stops the engine and lets go of what Init took.
    virtual bool Uninit() { return true; }

    // Speaks text (plain, or the markup the transformer made) with wxTTS_SPEAK_
    // options; asynchronous unless the options say otherwise.
    virtual bool Speak(const wxString& text, int options) = 0;
    // An empty wave file name speaks aloud.
    virtual bool SpeakFile(const wxString& filename, int options, const wxString& waveFilename) = 0;
    // Whether the engine is speaking now.
    virtual bool IsSpeaking() const = 0;
    // Whether the engine is paused; engines that cannot pause never are.
    virtual bool IsPaused() const { return false; }
    // Silences the engine at once.
    virtual bool Stop() = 0;
    // Lets what is being spoken play to its end, for at most maxMs (the
    // last words when the application closes); the caller stops the engine
    // afterwards. The base waits on this thread while the engine says it
    // speaks and is not paused: for engines that play on a thread or server
    // of their own. Returns the pid of a program left speaking, else 0.
    virtual long LetFinish(int maxMs);
    virtual bool Pause() { return false; }
    // Goes on after Pause; false for engines that cannot pause.
    virtual bool Resume() { return false; }
    // Skips count units of the text; false for engines that cannot (the stock
    // ones).
    virtual bool Skip(int WXUNUSED(count)) { return false; }
    // Whether the engine cannot take a request now; the stock engines never
    // are.
    virtual bool IsBusy() const { return false; }
    // Whether the engine has the wxTTS_CAP_ capability: what the settings
    // dialogs offer for it.
    virtual bool HasCapability(int capability) const = 0;
    // Whether two channels may speak with these two voices at the same time;
    // true unless the engine says otherwise.
    virtual bool CanSpeakConcurrently(const wxString& WXUNUSED(voice1),
                                      const wxString& WXUNUSED(voice2)) const
    {
        return true;
    }
    // Reads what the engine's program wrote so far (the external-command
    // engine); true.
    virtual bool ProcessInput() { return true; }
    // The command line last run (the external-command engine); empty for the
    // others.
    virtual wxString GetLastCommand() const { return wxEmptyString; }

    // Setters create the property at the end of the store when it is new. This
    // one takes the name and value of a variant.
    virtual void SetProperty(const wxVariant& value);
    // A switch property.
    virtual void SetProperty(const wxString& name, bool value);
    // A number property.
    virtual void SetProperty(const wxString& name, long value);
    // A number property.
    virtual void SetProperty(const wxString& name, int value);
    // A text property that takes one of allowedValues (what a settings dialog
    // offers).
    virtual void SetProperty(const wxString& name, const wxString& value, const wxArrayString& allowedValues);
    // A text property.
    virtual void SetProperty(const wxString& name, const wxString& value);
    // A copy of property, found or created by its name.
    virtual void SetProperty(const wxTTSProperty& property);
    // Literals would otherwise pick the bool overload.
    void SetProperty(const wxString& name, const char* value) { SetProperty(name, wxString(value)); }
    // The same for a wide literal.
    void SetProperty(const wxString& name, const wchar_t* value) { SetProperty(name, wxString(value)); }

    // Getters of a missing property return the empty value and create nothing.
    // The i-th property in store order.
    virtual wxTTSProperty GetProperty(size_t i) const;
    // The property called name.
    virtual wxTTSProperty GetProperty(const wxString& name) const;
    // Its value as a variant.
    virtual wxVariant GetPropertyVariant(const wxString& name) const;
    // Its value as text.
    virtual wxString GetPropertyString(const wxString& name) const;
    // Its value as a number.
    virtual long GetPropertyLong(const wxString& name) const;
    // Its value as a floating-point number.
    virtual double GetPropertyDouble(const wxString& name) const;
    // Its value as a switch.
    virtual bool GetPropertyBool(const wxString& name) const;
    // Whether the store holds a property called name.
    virtual bool HasProperty(const wxString& name) const;
    // Every property's name, in store order.
    virtual wxArrayString GetPropertyNames() const;
    // Number of properties.
    virtual size_t GetPropertyCount() const;
    // The store itself: every engine setting is one of its properties.
    virtual wxTTSProperties& GetProperties() { return m_properties; }
    // The same, read only.
    virtual const wxTTSProperties& GetProperties() const { return m_properties; }

    // The "Program location" property: where the engine's program is.
    virtual void SetProgramLocation(const wxString& location);
    // The "Program location" property.
    virtual wxString GetProgramLocation() const;
    // The "Data location" property: where the engine's voice data is.
    virtual void SetDataLocation(const wxString& location);
    // The "Data location" property.
    virtual wxString GetDataLocation() const;
    // The "Voice" property: one of GetAvailableVoices.
    virtual void SetVoice(const wxString& voice);
    // The "Voice" property.
    virtual wxString GetVoice() const;
    // The voice used when none was chosen.
    virtual wxString GetDefaultVoice() const = 0;
    // The voices the engine offers.
    virtual wxArrayString GetAvailableVoices() const = 0;
    // The variants the engine offers; none by default.
    virtual wxArrayString GetAvailableVoiceVariants() const { return wxArrayString(); }
    // The synthesizers a speech service offers, one of which the property
    // "Output module" names; empty for an engine that is a synthesizer.
    virtual wxArrayString GetAvailableModules() const { return wxArrayString(); }
    // The "Voice variant" property.
    virtual void SetVoiceVariant(const wxString& variant);
    // The "Voice variant" property.
    virtual wxString GetVoiceVariant() const;
    // The variant used when none was chosen.
    virtual wxString GetDefaultVoiceVariant() const = 0;

    // Percent values map onto min..max of the engine (the speed through
    // SpeedFromPercent); values are clamped to 0..100 percent and to min..max
    // in native units (but for -1, which leaves the value to the engine).
    virtual void SetSpeed(int value, int units = wxTTS_UNITS_NATIVE);
    // The speed in native units or as a percent of the engine's range.
    virtual int GetSpeed(int units = wxTTS_UNITS_NATIVE) const;
    // The speed scale: the native speed of a percent (clamped to 0..100) and
    // the percent of a native speed. Evenly over min..max unless an engine
    // says otherwise.
    virtual int SpeedFromPercent(int percent) const;
    virtual int SpeedToPercent(int value) const;
    // The native speed a percent stood for in settings that hold only the
    // old "Speed" key, from before the scale reached the engine's top speed;
    // the same as SpeedFromPercent for engines whose scale stayed as it was.
    virtual int LegacySpeedFromPercent(int percent) const { return SpeedFromPercent(percent); }
    // The percent (0..100) of today's scale that comes nearest to what an
    // old percent meant, and the reverse (an old percent, clamped to what the
    // old scale reached).
    int PercentFromLegacySpeed(int legacyPercent) const;
    int LegacySpeedPercent(int percent) const;
    // The engine's slowest speed, in native units.
    virtual int GetMinSpeed() const = 0;
    // The engine's fastest speed, in native units.
    virtual int GetMaxSpeed() const = 0;
    // The volume, as SetSpeed does it.
    virtual void SetVolume(int value, int units = wxTTS_UNITS_NATIVE);
    // The volume, as GetSpeed gives it.
    virtual int GetVolume(int units = wxTTS_UNITS_NATIVE) const;
    // The engine's lowest volume, in native units.
    virtual int GetMinVolume() const = 0;
    // The engine's highest volume, in native units.
    virtual int GetMaxVolume() const = 0;
    // The pitch, as SetSpeed does it.
    virtual void SetPitch(int value, int units = wxTTS_UNITS_NATIVE);
    // The pitch, as GetSpeed gives it.
    virtual int GetPitch(int units = wxTTS_UNITS_NATIVE) const;
    // The engine's lowest pitch, in native units.
    virtual int GetMinPitch() const = 0;
    // The engine's highest pitch, in native units.
    virtual int GetMaxPitch() const = 0;

    // The base flags plus punctuation simplification and substitutions as the
    // "Simplify punctuation" and "No pronunciation substitutions" properties say.
    virtual int GetTransformationFlags(int baseFlags) const;

    // The engine's name in the settings file ("eSpeak").
    const wxString& GetName() const { return m_name; }
    // The engine's name as the user hears and reads it.
    const wxString& GetDisplayName() const { return m_displayName; }
    // A sentence about the engine, for the settings dialogs.
    const wxString& GetDescription() const { return m_description; }
    // Sets the sentence.
    void SetDescription(const wxString& description) { m_description = description; }

    // The facade holding this handler (which owns it), or null.
    wxTextToSpeech* GetOwner() const { return m_owner; }
    // Sets the facade; wxTextToSpeech::AddHandler does it.
    void SetOwner(wxTextToSpeech* owner) { m_owner = owner; }
    // The owner's pronunciation transformer, or null.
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
    // The temporary input file in use; empty for none.
    const wxString& GetTemporaryInputFile() const { return m_tempInputFile; }

    // Options of the handler's own (a bit set); the framework sets none.
    int GetOptions() const { return m_options; }
    // Sets them.
    void SetOptions(int options) { m_options = options; }

    // Why the engine could not start (or lost its server); empty when it
    // started or has nothing to report.
    const wxString& GetInitError() const { return m_initError; }

    // Percent conversion shared by speed, volume and pitch; the percent is
    // clamped to 0..100 first.
    static int PercentToNative(int percent, int minValue, int maxValue);
    // The reverse: value in min..max as 0..100.
    static int NativeToPercent(int value, int minValue, int maxValue);

protected:
    // For engines that play on their own: returns at once for an
    // asynchronous request; else waits while IsSpeaking, for the yielding
    // mode dispatching events but keeping keyboard and mouse input out.
    void WaitWhileSpeaking(int options);

    // See GetOptions.
    int m_options = 0;
    // See GetInitError.
    wxString m_initError;
    // See GetTemporaryInputFile.
    wxString m_tempInputFile;
    // See GetName.
    wxString m_name;
    // See GetDisplayName.
    wxString m_displayName;
    // See GetDescription.
    wxString m_description;
    // Not owned.
    wxTextToSpeech* m_owner = nullptr;
    // Every engine setting.
    wxTTSProperties m_properties;

    wxDECLARE_ABSTRACT_CLASS(wxTTSHandler);
};

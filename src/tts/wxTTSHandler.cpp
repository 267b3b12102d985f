// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSHandler.h"

#include "tts/wxTTSTextFile.h"
#include "tts/wxTTSTransformer.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <thread>

// Holds what the speech engines have in common: settings kept as named properties, percent scales,
// temporary input files and waiting for speech to end. Speed, volume and pitch are converted or
// clamped on the way in and stored in native units, so a getter converts back only when asked for
// percent. The range and scale methods are virtual, so an engine's own limits shape these results.
// The temporary file helpers share one remembered file name, which later calls and the destructor
// use for cleaning up.
wxIMPLEMENT_ABSTRACT_CLASS(wxTTSHandler, wxEvtHandler);

wxTTSHandler::wxTTSHandler(const wxString& name, const wxString& displayName)
    : m_name(name), m_displayName(displayName)
{
}

wxTTSHandler::~wxTTSHandler()
{
    // A file still remembered here holds text the user had read out and would otherwise stay in
    // the temporary folder.
    RemoveTemporaryInputFile();
    m_properties.Clear();
}

long wxTTSHandler::LetFinish(int maxMs)
{
    // A steady clock keeps the limit right when the system time is changed meanwhile. With maxMs
    // at 0 or below, the loop ends without sleeping.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    // A paused engine would never reach its end, so pausing ends the wait. No events are
    // dispatched here: an engine that notices its end through the event loop would use up the
    // whole of maxMs.
    while (IsSpeaking() && !IsPaused() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
}

void wxTTSHandler::SetProperty(const wxVariant& value)
{
    m_properties.SetProperty(value);
}

void wxTTSHandler::SetProperty(const wxString& name, bool value)
{
    m_properties.SetProperty(name, value);
}

void wxTTSHandler::SetProperty(const wxString& name, long value)
{
    m_properties.SetProperty(name, value);
}

void wxTTSHandler::SetProperty(const wxString& name, int value)
{
    // The cast picks the number overload; an int converts equally well to bool and to long.
    m_properties.SetProperty(name, long(value));
}

void wxTTSHandler::SetProperty(const wxString& name, const wxString& value,
                               const wxArrayString& allowedValues)
{
    m_properties.SetProperty(name, value, allowedValues);
}

void wxTTSHandler::SetProperty(const wxString& name, const wxString& value)
{
    m_properties.SetProperty(name, value);
}

void wxTTSHandler::SetProperty(const wxTTSProperty& property)
{
    m_properties.FindOrCreateProperty(property.GetName())->Copy(property);
}

wxTTSProperty wxTTSHandler::GetProperty(size_t i) const
{
    const wxTTSProperty* property = m_properties.GetProperty(i);
    // The caller gets a copy, so changing it leaves the stored property as it was.
    return property ? *property : wxTTSProperty();
}

wxTTSProperty wxTTSHandler::GetProperty(const wxString& name) const
{
    const wxTTSProperty* property = m_properties.FindProperty(name);
    return property ? *property : wxTTSProperty();
}

wxVariant wxTTSHandler::GetPropertyVariant(const wxString& name) const
{
    return m_properties.GetPropertyVariant(name);
}

wxString wxTTSHandler::GetPropertyString(const wxString& name) const
{
    return m_properties.GetPropertyString(name);
}

long wxTTSHandler::GetPropertyLong(const wxString& name) const
{
    return m_properties.GetPropertyLong(name);
}

double wxTTSHandler::GetPropertyDouble(const wxString& name) const
{
    return m_properties.GetPropertyDouble(name);
}

bool wxTTSHandler::GetPropertyBool(const wxString& name) const
{
    return m_properties.GetPropertyBool(name);
}

bool wxTTSHandler::HasProperty(const wxString& name) const
{
    return m_properties.HasProperty(name);
}

wxArrayString wxTTSHandler::GetPropertyNames() const
{
    return m_properties.GetPropertyNames();
}

size_t wxTTSHandler::GetPropertyCount() const
{
    return m_properties.GetCount();
}

void wxTTSHandler::SetProgramLocation(const wxString& location)
{
    // This and the other named settings go through the virtual SetProperty, so an engine that
    // overrides it sees them too.
    SetProperty(wxT("Program location"), location);
}

wxString wxTTSHandler::GetProgramLocation() const
{
    return GetPropertyString(wxT("Program location"));
}

void wxTTSHandler::SetDataLocation(const wxString& location)
{
    SetProperty(wxT("Data location"), location);
}

wxString wxTTSHandler::GetDataLocation() const
{
    return GetPropertyString(wxT("Data location"));
}

void wxTTSHandler::SetVoice(const wxString& voice)
{
    SetProperty(wxT("Voice"), voice);
}

wxString wxTTSHandler::GetVoice() const
{
    return GetPropertyString(wxT("Voice"));
}

void wxTTSHandler::SetVoiceVariant(const wxString& variant)
{
    SetProperty(wxT("Voice variant"), variant);
}

wxString wxTTSHandler::GetVoiceVariant() const
{
    return GetPropertyString(wxT("Voice variant"));
}

namespace
{

// -1 stays: it leaves the value to the engine.
int ClampToRange(long value, int minValue, int maxValue)
{
    // Tested before clamping, which in a range of 0..100 would turn -1 into 0.
    if (value == -1)
        return -1;
    // std::clamp is undefined when its lower bound exceeds the upper one, so a range given in
    // reverse is turned round first.
    if (minValue > maxValue)
        std::swap(minValue, maxValue);
    return static_cast<int>(std::clamp(value, long(minValue), long(maxValue)));
}

// A stored value as an int, whatever was stored.
int StoredInt(long value)
{
    // Where long has 64 bits, a stored 3000000000 becomes INT_MAX instead of wrapping to another
    // number.
    return static_cast<int>(std::clamp(value, long(INT_MIN), long(INT_MAX)));
}

} // namespace

int wxTTSHandler::PercentToNative(int percent, int minValue, int maxValue)
{
    // Clamped first: a value out of range (a hand-edited setting) would
    // otherwise overflow the conversion back to int.
    percent = std::clamp(percent, 0, 100);
    // With a range of 80..450, 50 percent gives 0.5 * 370 + 80 = 265. Fractions are cut off here
    // and in NativeToPercent, so 33 percent becomes 202 and reads back as 32.
    return static_cast<int>(percent * 0.01 * (maxValue - minValue) + minValue);
}

int wxTTSHandler::NativeToPercent(int value, int minValue, int maxValue)
{
    // Equal bounds would mean dividing by zero below.
    if (maxValue == minValue)
        return 0;
    // Subtracting as doubles avoids int overflow. The result isn't held to 0..100: in a range of
    // 80..450, a stored -1 reads as -21 percent.
    const double percent = (double(value) - minValue) * 100.0 / (double(maxValue) - minValue);
    return static_cast<int>(std::clamp(percent, double(INT_MIN), double(INT_MAX)));
}

void wxTTSHandler::SetSpeed(int value, int units)
{
    // Only native units let -1 through; the base percent scale clamps it to 0 percent.
    value = units == wxTTS_UNITS_PERCENT ? SpeedFromPercent(value)
                                         : ClampToRange(value, GetMinSpeed(), GetMaxSpeed());
    SetProperty(wxT("Speed"), long(value));
}

int wxTTSHandler::GetSpeed(int units) const
{
    const int value = StoredInt(GetPropertyLong(wxT("Speed")));
    if (units == wxTTS_UNITS_PERCENT)
        return SpeedToPercent(value);
    return value;
}

int wxTTSHandler::SpeedFromPercent(int percent) const
{
    // An engine with an uneven scale has to override this and SpeedToPercent together, as SetSpeed
    // uses one and GetSpeed the other.
    return PercentToNative(percent, GetMinSpeed(), GetMaxSpeed());
}

int wxTTSHandler::SpeedToPercent(int value) const
{
    return NativeToPercent(value, GetMinSpeed(), GetMaxSpeed());
}

namespace
{

// The percent whose speed comes nearest to value; of those equally near
// (a coarse native scale), the one nearest to preferred, so that a scale
// that stayed as it was gives every percent back unchanged.
int NearestPercent(int value, int preferred, const std::function<int(int)>& speedOf)
{
    int best = 0;
    long bestDistance = LONG_MAX;
    for (int percent = 0; percent <= 100; ++percent)
    {
        const long distance = std::labs(long(speedOf(percent)) - value);
        // If speeds run 0..10, the percents 50 to 59 all give 5; with value 5 and preferred 55 the
        // result is 55. The strict comparisons let the lower percent win when two are equally near
        // to preferred.
        if (distance < bestDistance ||
            (distance == bestDistance && std::abs(percent - preferred) < std::abs(best - preferred)))
        {
            best = percent;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

int wxTTSHandler::PercentFromLegacySpeed(int legacyPercent) const
{
    // Say today's range is 100..300 and the old scale ended at 200: an old 50 meant 150, which is
    // 25 percent today.
    return NearestPercent(LegacySpeedFromPercent(legacyPercent), legacyPercent,
                          [this](int percent) { return SpeedFromPercent(percent); });
}

int wxTTSHandler::LegacySpeedPercent(int percent) const
{
    // With those same scales, today's 80 percent is 260, beyond the old top of 200, so the nearest
    // old percent is 100.
    return NearestPercent(SpeedFromPercent(percent), percent,
                          [this](int old) { return LegacySpeedFromPercent(old); });
}

void wxTTSHandler::SetVolume(int value, int units)
{
    // Volume and pitch have no overridable scale of their own; their percents are spread evenly
    // over the range.
    value = units == wxTTS_UNITS_PERCENT ? PercentToNative(value, GetMinVolume(), GetMaxVolume())
                                         : ClampToRange(value, GetMinVolume(), GetMaxVolume());
    SetProperty(wxT("Volume"), long(value));
}

int wxTTSHandler::GetVolume(int units) const
{
    const int value = StoredInt(GetPropertyLong(wxT("Volume")));
    if (units == wxTTS_UNITS_PERCENT)
        return NativeToPercent(value, GetMinVolume(), GetMaxVolume());
    return value;
}

void wxTTSHandler::SetPitch(int value, int units)
{
    // In a range of -100..100, 50 percent is 0. A native -1 is stored unchanged there as well, but
    // is the value that leaves the choice to the engine.
    value = units == wxTTS_UNITS_PERCENT ? PercentToNative(value, GetMinPitch(), GetMaxPitch())
                                         : ClampToRange(value, GetMinPitch(), GetMaxPitch());
    SetProperty(wxT("Pitch"), long(value));
}

int wxTTSHandler::GetPitch(int units) const
{
    const int value = StoredInt(GetPropertyLong(wxT("Pitch")));
    if (units == wxTTS_UNITS_PERCENT)
        return NativeToPercent(value, GetMinPitch(), GetMaxPitch());
    return value;
}

int wxTTSHandler::GetTransformationFlags(int baseFlags) const
{
    int flags = baseFlags;
    // Bits are only added, so a flag in baseFlags can't be switched off by a property.
    if (GetPropertyBool(wxT("Simplify punctuation")))
        flags |= wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION;
    // The property is worded as a negative: when it is missing it reads as false, and
    // substitutions are on.
    if (!GetPropertyBool(wxT("No pronunciation substitutions")))
        flags |= wxTTS_TRANSFORM_SUBSTITUTE;
    return flags;
}

wxTTSTransformer* wxTTSHandler::GetTransformer() const
{
    return m_owner ? m_owner->GetTransformer() : nullptr;
}

wxString wxTTSHandler::GetTransformedInputFile(const wxString& inputFile, int flags)
{
    wxTTSTransformer* transformer = GetTransformer();
    // The caller's own path is returned without being remembered, so RemoveTemporaryInputFile
    // can't delete the user's file.
    if (!transformer || flags == 0)
        return inputFile;

    // Created exclusively and readable by the owner only: the file holds
    // what the user is having read out.
    wxString tempName;
    const int fd = wxTTSCreateTempFileBeside(wxTTSAppendPath(wxFileName::GetTempDir(), wxT("input")),
                                             wxT("speechinputfile"), tempName);
    if (fd < 0)
        return wxString();
    ::close(fd);
    // Remembered before the transformation, so that the failure branch can delete the file. The
    // descriptor served only to create it; the transformer is given the name.
    m_tempInputFile = tempName;

    if (!transformer->TransformFile(inputFile, m_tempInputFile, flags))
    {
        // Handing the engine an empty file would speak nothing while
        // reporting success.
        RemoveTemporaryInputFile();
        return wxString();
    }
    return m_tempInputFile;
}

wxString wxTTSHandler::WriteTemporaryInputFile(const std::string& bytes)
{
    // Must come before the new name is stored, or the previous file would stay on disk with
    // nothing pointing to it.
    RemoveTemporaryInputFile();
    wxString tempName;
    const int fd = wxTTSCreateTempFileBeside(wxTTSAppendPath(wxFileName::GetTempDir(), wxT("input")),
                                             wxT("speechinputfile"), tempName);
    if (fd < 0)
        return wxString();
    m_tempInputFile = tempName;
    bool ok = wxTTSWriteAll(fd, bytes.data(), bytes.size());
    // close stands first so that it runs even after a failed write; the other order would skip it
    // and leak the descriptor. Its result counts because a write error may surface only on
    // closing.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
    {
        RemoveTemporaryInputFile();
        return wxString();
    }
    return m_tempInputFile;
}

void wxTTSHandler::RemoveTemporaryInputFile()
{
    if (m_tempInputFile.empty())
        return;
    {
        // Keeps a failed removal from showing a log message; normal logging returns at the end of
        // this block.
        wxLogNull noLog;
        if (wxFileExists(m_tempInputFile))
            wxRemoveFile(m_tempInputFile);
    }
    // Forgotten even when the removal failed, so a later call doesn't try that file again.
    m_tempInputFile.clear();
}

void wxTTSHandler::WaitWhileSpeaking(int options)
{
    // Wins when both option bits are set. The thread is blocked without dispatching events, so
    // IsSpeaking has to turn false without help from the event loop.
    if (options & wxTTS_SPEAK_SYNC)
    {
        while (IsSpeaking())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    else if (options & wxTTS_SPEAK_SYNC_YIELD)
    {
        // Disables the application's windows until this block is left, so the user can't start
        // another action from inside Yield.
        wxWindowDisabler disableInput;
        while (IsSpeaking())
        {
            // The argument true makes a nested Yield return quietly instead of raising an
            // assertion.
            if (wxTheApp)
                wxTheApp->Yield(true);
            // Without this pause the loop would keep a processor core busy for as long as the
            // speech lasts.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSCepstralHandler.h"

#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSTransformer.h"

#include <wx/dir.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <string>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSCepstralHandler, wxTTSExternalCommandHandler);

const wxChar* const wxTTSCepstralHandler::EngineName = wxT("Cepstral");

wxTTSCepstralHandler::wxTTSCepstralHandler() : wxTTSExternalCommandHandler(EngineName, _("Cepstral"))
{
    SetProperty(wxT("Program location"), wxT("swift"));
    SetProperty(wxT("Voice"), wxString());
    SetProperty(wxT("Speed"), 170L);
    SetProperty(wxT("Volume"), 50L);
    SetProperty(wxT("Pitch"), 50L);
    SetProperty(wxT("Voice variant"), wxT("None"));
    SetProperty(wxT("Input format"), wxT("Text"));
    SetProperty(wxT("No pronunciation substitutions"), false);
    SetProperty(wxT("Simplify punctuation"), false);
    SetProperty(wxT("Text encoding"), wxT("utf-8"));
    SetProperty(wxT("Web site"), wxT("https://www.cepstral.com/"));
    SetProperty(wxT("Priority"), 0L);
}

bool wxTTSCepstralHandler::Speak(const wxString& text, int options)
{
    return DoSpeak(text, false, options, wxEmptyString);
}

bool wxTTSCepstralHandler::SpeakFile(const wxString& filename, int options, const wxString& waveFilename)
{
    return DoSpeak(filename, true, options, waveFilename);
}

bool wxTTSCepstralHandler::HasCapability(int capability) const
{
    // No voice variants (6) and no skipping (11). No punctuation level (12)
    // and no marking of capitals (13) either: the SSML it is handed has
    // neither, and the handler gives it no option for them.
    return (capability >= 1 && capability <= 5) || (capability >= 7 && capability <= 10);
}

wxArrayString wxTTSCepstralHandler::GetAvailableVoices() const
{
    wxArrayString names;
    const wxString folder = GetDataLocation();
    if (folder.empty() || !wxDir::Exists(folder))
        return names;

    wxLogNull noLog;
    wxDir dir;
    if (!dir.Open(folder))
        return names;
    // Each installed voice is a folder of its own; files beside them are not
    // voices.
    wxString sub;
    for (bool more = dir.GetFirst(&sub, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&sub))
        names.Add(sub);
    names.Sort();
    return names;
}

wxString wxTTSCepstralHandler::GetDefaultVoice() const
{
    const wxArrayString voices = GetAvailableVoices();
    return voices.empty() ? wxString() : voices[0];
}

wxString wxTTSCepstralHandler::FormatPitchShift(int pitch)
{
    // In the C locale whatever the user's: the program reads a dot.
    return wxString::FromCDouble(pitch * 0.02);
}

wxTTSCommand wxTTSCepstralHandler::BuildCommand(const wxString& textOrFile, bool isFile,
                                                const wxString& waveFilename)
{
    int flags = GetTransformationFlags(wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION);

    // The location as the user gave it: a bare name is looked up on the
    // program search path when it is started.
    wxTTSCommand command(GetProgramLocation());

    const wxString voice = GetVoice();
    if (!voice.empty())
        command.Add(wxT("-n")).Add(voice);

    const int speed = GetSpeed(wxTTS_UNITS_NATIVE);
    if (speed != -1)
        command.Add(wxT("-p")).AddQuoted(wxString::Format(wxT("speech/rate=%d"), speed));
    const int volume = GetVolume(wxTTS_UNITS_NATIVE);
    if (volume != -1)
        command.Add(wxT("-p")).AddQuoted(wxString::Format(wxT("audio/volume=%d"), volume));
    const int pitch = GetPitch(wxTTS_UNITS_NATIVE);
    if (pitch != -1)
        command.Add(wxT("-p")).AddQuoted(wxT("speech/pitch/shift=") + FormatPitchShift(pitch));

    flags |= wxTTSEspeakHandler::GetInputFormatFlags(GetPropertyString(wxT("Input format")));
    command.Add(wxT("-m")).Add(wxT("ssml"));

    if (HasProperty(wxT("Text encoding")))
        command.Add(wxT("-e")).Add(GetPropertyString(wxT("Text encoding")));

    if (isFile)
    {
        if (!waveFilename.empty())
            command.Add(wxT("-o")).AddQuoted(waveFilename);
        const wxString input = GetTransformedInputFile(textOrFile, flags);
        if (input.empty())
            return wxTTSCommand();
        command.Add(wxT("-f")).AddQuoted(input);
        return command;
    }

    const wxString text = wxTTSEspeakHandler::PrepareEngineText(textOrFile, flags, GetTransformer());
    const wxCharBuffer bytes = wxSafeConvertWX2MB(text.wc_str());
    // A text the system cannot pass as one argument (it limits their length),
    // and one the program would read as an option, go in a private input
    // file instead.
    if (bytes.length() > MaxTextArgumentBytes || text.StartsWith(wxT("-")))
    {
        const wxString input = WriteTemporaryInputFile(std::string(bytes.data(), bytes.length()));
        if (input.empty())
            return wxTTSCommand();
        command.Add(wxT("-f")).AddQuoted(input);
    }
    else
        command.AddQuoted(text);
    return command;
}

bool wxTTSCepstralHandler::DoSpeak(const wxString& textOrFile, bool isFile, int options,
                                   const wxString& waveFilename)
{
    if (IsSpeaking())
        Stop();
    RemoveTemporaryInputFile();
    m_options = options;
    m_pid = 0;

    const wxTTSCommand command = BuildCommand(textOrFile, isFile, waveFilename);
    if (command.IsEmpty())
        return false;
    if (!Launch(command, options))
    {
        // What the speech front end tells the user when it speaks through
        // another engine instead.
        m_initError = wxString::Format(_("its program \"%s\" could not be run; install swift or choose "
                                         "its program location in the speech settings"),
                                       GetProgramLocation());
        return false;
    }
    m_initError.clear();
    return true;
}

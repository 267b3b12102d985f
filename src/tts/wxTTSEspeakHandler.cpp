// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSCapitals.h"
#include "tts/wxTTSLanguage.h"
#include "tts/wxTTSPunctuation.h"

#include "tts/wxTTSTransformer.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// Turns text or a file into one eSpeak command line and launches it as a separate process. Speak
// and SpeakFile both lead to DoSpeak, which stops earlier speech, has BuildCommand turn the stored
// properties into options and the input into an argument or file, then launches the result.
// Program lookup, voice folder lookup and the "no program" message share FindEngineProgram, so
// they agree on what can be run. The static members hold the rate scale, variant table and text
// preparation, which the library handler uses too.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSEspeakHandler, wxTTSExternalCommandHandler);

namespace
{

struct VariantSuffix
{
    const wchar_t* variant;
    const wchar_t* suffix;
};

// The table order is the order GetVariantNames returns. "None" has an empty suffix, so
// GetVariantSuffix gives the same result for it as for a name that is not listed here.
const VariantSuffix kVariants[] = {
    {L"None", L""},        {L"Male 1", L"+m1"},   {L"Male 2", L"+m2"},   {L"Male 3", L"+m3"},
    {L"Male 4", L"+m4"},   {L"Male 5", L"+m5"},   {L"Male 6", L"+m6"},   {L"Female 1", L"+f1"},
    {L"Female 2", L"+f2"}, {L"Female 3", L"+f3"}, {L"Female 4", L"+f4"}, {L"Whisper", L"+whisper"},
    {L"Croak", L"+croak"},
};

// DirName makes the last part of the path count as a folder rather than a file name, so GetPath
// keeps it. Dots are resolved on the way: "/usr/bin/.." becomes "/usr".
wxString NormalisedFolder(const wxString& path)
{
    wxFileName name = wxFileName::DirName(path);
    name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                   wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
    return name.GetPath();
}

// espeak-ng keeps its data in espeak-ng-data (on Debian under the multiarch
// library folder), with the language voices in its "lang" folder.
wxString FindEspeakNgVoices(const wxString& programLocation)
{
    // Candidates are added in order of preference, and the loop at the end takes the first that
    // has a "lang" folder. The environment variable therefore wins over folders derived from the
    // program.
    wxArrayString dataFolders;
    wxString env;
    if (wxGetEnv(wxT("ESPEAK_DATA_PATH"), &env) && !env.empty())
        dataFolders.Add(wxTTSAppendPath(env, wxT("espeak-ng-data")));

    wxString program = wxTTSExternalCommandHandler::FindProgram(programLocation);
    if (!program.empty())
    {
        wxFileName resolved(program);
        resolved.MakeAbsolute();
        // The prefix is the parent of the program's folder: /usr/bin/espeak-ng gives /usr, and so
        // /usr/share/espeak-ng-data as one candidate. The path has to be absolute first, or a
        // relative program location would depend on the current folder.
        const wxString prefix = NormalisedFolder(wxTTSAppendPath(resolved.GetPath(), wxT("..")));
        dataFolders.Add(wxTTSAppendPath(prefix, wxT("espeak-ng-data")));
        dataFolders.Add(wxTTSAppendPath(prefix, wxT("share/espeak-ng-data")));
        dataFolders.Add(wxTTSAppendPath(prefix, wxT("lib/espeak-ng-data")));
        const wxString lib = wxTTSAppendPath(prefix, wxT("lib"));
        wxDir libDir;
        if (wxDir::Exists(lib) && libDir.Open(lib))
        {
            wxString sub;
            // One level below lib is enough to reach a multiarch folder such as
            // /usr/lib/x86_64-linux-gnu/espeak-ng-data.
            for (bool more = libDir.GetFirst(&sub, wxEmptyString, wxDIR_DIRS); more;
                 more = libDir.GetNext(&sub))
                dataFolders.Add(wxTTSAppendPath(wxTTSAppendPath(lib, sub), wxT("espeak-ng-data")));
        }
    }
    for (const wxString& data : dataFolders)
    {
        const wxString lang = wxTTSAppendPath(data, wxT("lang"));
        if (wxDir::Exists(lang))
            return NormalisedFolder(lang);
    }
    return wxString();
}

// Where the stored program cannot be found: the command names of the
// classic package and of espeak-ng itself (Debian's espeak-ng package alone
// installs only espeak-ng).
const wxChar* const kFallbackPrograms[] = {wxT("speak"), wxT("espeak-ng"), wxT("espeak")};

// Said once until a program runs again, not on every utterance.
bool s_reportedNoProgram = false;

// Appends bare file names without their folder, and leaves the list as it was when the folder
// cannot be opened.
void CollectFiles(const wxString& folder, wxArrayString& names)
{
    wxDir dir;
    if (!dir.Open(folder))
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.Add(name);
}

} // namespace

wxTTSEspeakHandler::wxTTSEspeakHandler() : wxTTSExternalCommandHandler(wxT("eSpeak"), _("eSpeak"))
{
    // Set before the SetProgramLocation call at the end, which needs a location to derive the
    // voices folder from. That call runs during construction, so it reaches this class's own
    // override even when a derived object is being built.
    SetProperty(wxT("Program location"), wxT("speak"));
    SetCommonProperties(*this);
    SetProperty(wxT("Web site"), wxT("https://github.com/espeak-ng/espeak-ng/releases"));
    SetProperty(wxT("Priority"), 0L);
    SetProperty(wxT("8 bit encoding"), false);
    SetProperty(wxT("Quiet operation"), false);
    SetProperty(wxT("No final pause"), false);

    // Without this a user who never chose a program would see no voices.
    SetProgramLocation(GetProgramLocation());
}

bool wxTTSEspeakHandler::Speak(const wxString& text, int options)
{
    return DoSpeak(text, false, options, wxEmptyString);
}

bool wxTTSEspeakHandler::SpeakFile(const wxString& filename, int options, const wxString& waveFilename)
{
    return DoSpeak(filename, true, options, waveFilename);
}

// The range test depends on the numeric values of the capability constants. The library handler
// starts at 3 instead of 1, having no program or data folder to set.
bool wxTTSEspeakHandler::HasCapability(int capability) const
{
    return (capability >= 1 && capability <= 9) || capability == wxTTS_CAP_PUNCTUATION ||
           capability == wxTTS_CAP_CAPITALS;
}

void wxTTSEspeakHandler::SetCommonProperties(wxTTSHandler& handler)
{
    handler.SetProperty(wxT("Voice"), GetStockVoice());
    handler.SetProperty(wxT("Speed"), 170L);
    handler.SetProperty(wxT("Volume"), 100L);
    handler.SetProperty(wxT("Pitch"), 50L);
    handler.SetProperty(wxT("Voice variant"), wxT("None"));
    handler.SetProperty(wxT("Input format"), wxT("Text"));
    handler.SetProperty(wxT("No pronunciation substitutions"), false);
    handler.SetProperty(wxT("Simplify punctuation"), false);
    handler.SetProperty(wxT("Text encoding"), wxT("utf-8"));
    // Which marks are spoken by name (a wxTTS_PUNCTUATION_ level).
    handler.SetProperty(wxT("Punctuation"), long(wxTTS_PUNCTUATION_NONE));
    // How capital letters are marked (a wxTTS_CAPITALS_ mode).
    handler.SetProperty(wxT("Capitals"), long(wxTTS_CAPITALS_OFF));
}

int wxTTSEspeakHandler::RateFromPercent(int percent)
{
    // Out-of-range percents are pulled to the nearest end, so -5 gives the rate of 0 and 120 that
    // of 100.
    percent = std::clamp(percent, 0, 100);
    // The lower half is computed on the old 80 to 390 scale, where 50 % is 235, so the two halves
    // meet without a jump.
    if (percent <= 50)
        return PercentToNative(percent, MinRate, LegacyTopRate);
    // 15.5 is exact in binary: no rounding error to truncate.
    const double step = (TopRate - MiddleRate) / 50.0;
    // The cast drops the fraction: 75 % is 235 + 25 * 15.5 = 622.5, stored as 622.
    return static_cast<int>(MiddleRate + (percent - 50) * step);
}

int wxTTSEspeakHandler::PercentFromRate(int rate)
{
    if (rate <= MiddleRate)
        return NativeToPercent(rate, MinRate, LegacyTopRate);
    const double step = (TopRate - MiddleRate) / 50.0;
    // Rounding makes up for the fraction RateFromPercent drops: 622 gives 387 / 15.5 = 24.97,
    // which rounds to 25 and so returns 75 %. Truncating here would return 74 %.
    return 50 + static_cast<int>(std::lround((double(rate) - MiddleRate) / step));
}

// Agrees with RateFromPercent up to 50 % and parts from it above: 100 % is 390 here and 1010
// there.
int wxTTSEspeakHandler::LegacyRateFromPercent(int percent)
{
    return PercentToNative(percent, MinRate, LegacyTopRate);
}

int wxTTSEspeakHandler::EngineRate(int rate)
{
    // Applied when a command or request is built, so the stored rate keeps its own percent. For
    // example, 64 % is 452 and 65 % is 467; both are sent as 449, while 66 % is 483 and passes
    // unchanged.
    return rate >= 450 && rate < 480 ? 449 : rate;
}

// Asks for the interface language at each call. The "Voice" property, in contrast, keeps the name
// it was given when SetCommonProperties ran.
wxString wxTTSEspeakHandler::GetStockVoice()
{
    return wxTTSEspeakVoiceForLanguage(wxTTSGetInterfaceLanguage());
}

wxString wxTTSEspeakHandler::GetDefaultVoice() const
{
    return GetStockVoice();
}

wxArrayString wxTTSEspeakHandler::GetVariantNames()
{
    wxArrayString variants;
    for (const VariantSuffix& v : kVariants)
        variants.Add(v.variant);
    return variants;
}

wxArrayString wxTTSEspeakHandler::GetAvailableVoiceVariants() const
{
    return GetVariantNames();
}

wxString wxTTSEspeakHandler::GetVariantSuffix(const wxString& variant)
{
    for (const VariantSuffix& v : kVariants)
        if (variant == v.variant)
            return v.suffix;
    return wxString();
}

wxString wxTTSEspeakHandler::GetEngineVoiceName(const wxString& voice)
{
    // "en-rp" is what older eSpeak called its Received Pronunciation voice
    // and what stored settings may still hold.
    if (voice == wxT("en-rp"))
        return wxT("en-gb-x-rp");
    return voice;
}

// Lists the files of the voices folder and of its direct subfolders in one sorted list. A file
// "de" in a subfolder appears simply as "de", and equal names from two folders are both kept.
wxArrayString wxTTSEspeakHandler::GetAvailableVoices() const
{
    wxArrayString names;
    const wxString folder = GetDataLocation();
    if (folder.empty() || !wxDir::Exists(folder))
        return names;

    // Silences wxWidgets log messages until the function returns, so an unreadable folder just
    // contributes no names.
    wxLogNull noLog;
    CollectFiles(folder, names);

    wxDir dir;
    if (dir.Open(folder))
    {
        wxString sub;
        for (bool more = dir.GetFirst(&sub, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more;
             more = dir.GetNext(&sub))
        {
            if (sub == wxT("!v") || sub == wxT("mb") || sub == wxT("test"))
                continue;
            CollectFiles(wxTTSAppendPath(folder, sub, wxString(wxFileName::GetPathSeparator())), names);
        }
    }
    names.Sort();
    return names;
}

void wxTTSEspeakHandler::SetProgramLocation(const wxString& location)
{
    wxTTSExternalCommandHandler::SetProgramLocation(location);
    // A data location that is already set is kept, so choosing another program later does not
    // replace the voices folder. The base class is called first so that the new location is stored
    // even when this returns early.
    if (location.empty() || !GetDataLocation().empty())
        return;

    wxLogNull noLog;
    const wxString folder = wxFileName(location).GetPath();
    // The classic layout is tried first: /usr/bin/speak leads to /usr/espeak-data/voices.
    const wxString voices = NormalisedFolder(folder + wxT("/../espeak-data/voices"));
    if (wxDir::Exists(voices))
    {
        SetDataLocation(voices);
        return;
    }
    // espeak-ng has no espeak-data; its language voices live elsewhere.
    const wxString lang = FindEspeakNgVoices(FindEngineProgram(location));
    // When nothing is found the data location stays empty, which lets a later call search again.
    if (!lang.empty())
        SetDataLocation(lang);
}

int wxTTSEspeakHandler::GetInputFormatFlags(const wxString& format)
{
    if (format == wxT("HTML"))
        return wxTTS_TRANSFORM_HTML_TO_SSML | wxTTS_TRANSFORM_NUMBER_LISTS;
    if (format == wxT("SSML") || format == wxT("Native"))
        return wxTTS_TRANSFORM_VERBATIM;
    // This flag is also what makes PrepareEngineText escape the text; the HTML, SSML and native
    // cases above keep their tags.
    return wxTTS_TRANSFORM_TEXT_TO_SSML;
}

wxString wxTTSEspeakHandler::PrepareEngineText(const wxString& input, int flags,
                                               wxTTSTransformer* transformer)
{
    wxString text = input;
    // Substitutions work on the raw text. If escaping came first, they could alter the entities it
    // inserts.
    if (transformer)
        transformer->TransformText(text, text, flags);
    const wxCharBuffer local = text.mb_str(wxConvLocal);
    // An empty buffer means the local encoding could not hold the text, or that there was none;
    // either way the text is left alone.
    if (local.length() > 0)
    {
        const wxString back(local.data(), wxConvLocal);
        if (!back.empty())
            text = back;
    }
    // In markup mode plain text must not be read as tags or entities.
    if (flags & wxTTS_TRANSFORM_TEXT_TO_SSML)
        text = wxTTSTransformer::EscapeXmlText(text);
    return text;
}

wxTTSCommand wxTTSEspeakHandler::BuildCommand(const wxString& textOrFile, bool isFile,
                                              const wxString& waveFilename)
{
    // Only part of the flags: those of the input format are joined below, and both must be in
    // place before the input is transformed.
    int flags = GetTransformationFlags(wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION);

    const wxString program = FindEngineProgram(GetProgramLocation());
    // With no program found the stored location is still used, so that the launch fails and
    // DoSpeak can report it.
    wxTTSCommand command(program.empty() ? GetProgramLocation() : program);

    const wxString voice = GetVoice();
    // Voice and variant form one argument: "en-rp" with "Female 2" becomes "en-gb-x-rp+f2".
    // Without a voice the variant is left out too.
    if (!voice.empty())
        command.Add(wxT("-v")).Add(GetEngineVoiceName(voice) + GetVariantSuffix(GetVoiceVariant()));

    const int speed = GetSpeed(wxTTS_UNITS_NATIVE);
    // A value of -1 means not set; the option is then omitted and the program uses its own
    // default. Volume and pitch follow the same rule.
    if (speed != -1)
        command.Add(wxT("-s")).Add(wxString::Format(wxT("%d"), EngineRate(speed)));
    const int volume = GetVolume(wxTTS_UNITS_NATIVE);
    if (volume != -1)
        command.Add(wxT("-a")).Add(wxString::Format(wxT("%d"), volume));
    const int pitch = GetPitch(wxTTS_UNITS_NATIVE);
    if (pitch != -1)
        command.Add(wxT("-p")).Add(wxString::Format(wxT("%d"), pitch));

    // espeak-ng's -b takes the encoding number; a bare -b would swallow the
    // next argument.
    if (GetPropertyBool(wxT("8 bit encoding")))
        command.Add(wxT("-b")).Add(wxT("2"));

    flags |= GetInputFormatFlags(GetPropertyString(wxT("Input format")));
    command.Add(wxT("-m"));

    // One argument: the list is never split or read by a shell.
    const long punctuation = GetPropertyLong(wxT("Punctuation"));
    if (punctuation == wxTTS_PUNCTUATION_ALL)
        command.Add(wxT("--punct"));
    else if (punctuation == wxTTS_PUNCTUATION_SOME || punctuation == wxTTS_PUNCTUATION_MOST)
        command.Add(wxT("--punct=") + wxTTSPunctuationCharacters(int(punctuation)));
    const int capitals = wxTTSEspeakCapitalsValue(GetPropertyLong(wxT("Capitals")));
    if (capitals != 0)
        command.Add(wxT("-k")).Add(wxString::Format(wxT("%d"), capitals));

    if (GetPropertyBool(wxT("Quiet operation")))
        command.Add(wxT("-q"));
    if (GetPropertyBool(wxT("No final pause")))
        command.Add(wxT("-z"));

    if (isFile)
    {
        if (!waveFilename.empty())
            command.Add(wxT("-w")).AddQuoted(waveFilename);
        const wxString input = GetTransformedInputFile(textOrFile, flags);
        // An empty command tells DoSpeak to give up before launching anything.
        if (input.empty())
            return wxTTSCommand();
        command.Add(wxT("-f")).AddQuoted(input);
    }
    else
    {
        const wxString text = PrepareEngineText(textOrFile, flags, GetTransformer());

        // The system limits the length of one argument (128 KiB on Linux):
        // a longer text goes through a private input file instead.
        const wxCharBuffer bytes = wxSafeConvertWX2MB(text.wc_str());
        // Counted in bytes, since one character may take several: 20000 two-byte characters are
        // 40000 bytes and go to a file. Exactly 32768 bytes still pass as an argument.
        if (bytes.length() > MaxTextArgumentBytes)
        {
            const wxString input = WriteTemporaryInputFile(std::string(bytes.data(), bytes.length()));
            if (input.empty())
                return wxTTSCommand();
            command.Add(wxT("-f")).AddQuoted(input);
        }
        else
        {
            // "--" so that text beginning with "-" is spoken, not taken as
            // options.
            command.Add(wxT("--")).AddQuoted(text);
        }
    }
    return command;
}

wxString wxTTSEspeakHandler::FindEngineProgram(const wxString& location)
{
    // Returns the location as it was given, not the path found for it; the fallbacks below return
    // what FindProgram found.
    if (!FindProgram(location).empty())
        return location;
    for (const wxChar* name : kFallbackPrograms)
    {
        const wxString found = FindProgram(name);
        if (!found.empty())
            return found;
    }
    return wxString();
}

void wxTTSEspeakHandler::ReportNoProgram()
{
    // The flag belongs to the process, not to one handler object, so several handlers together
    // report once.
    if (s_reportedNoProgram)
        return;
    s_reportedNoProgram = true;
    const wxString message =
        wxString::Format(_("No speech is possible: the eSpeak program \"%s\" could not be run, and none of "
                           "speak, espeak-ng and espeak was found on the program search path. Install the "
                           "espeak-ng package or choose the program in the speech settings."),
                         GetProgramLocation());
    std::fprintf(stderr, "%s\n", static_cast<const char*>(message.utf8_str()));
    // Said even where the caller has silenced the log for the utterance:
    // otherwise nobody would learn why the program is mute.
    const bool wasEnabled = wxLog::EnableLogging(true);
    // The message is passed as an argument because it contains the program location, where a
    // percent sign would otherwise be read as a format code.
    wxLogWarning(wxT("%s"), message);
    wxLog::EnableLogging(wasEnabled);
}

bool wxTTSEspeakHandler::DoSpeak(const wxString& textOrFile, bool isFile, int options,
                                 const wxString& waveFilename)
{
    if (IsSpeaking())
        Stop();
    // Has to come after Stop, as the running program may still be reading the file, and before
    // BuildCommand, which may write a new one that this would delete.
    RemoveTemporaryInputFile();
    m_options = options;
    m_pid = 0;

    const wxTTSCommand command = BuildCommand(textOrFile, isFile, waveFilename);
    if (command.IsEmpty())
        return false;
    if (!Launch(command, options))
    {
        // Looked up again to tell the causes apart: the message appears only when neither the
        // stored program nor a fallback exists, not when a program was found but failed to launch.
        if (FindEngineProgram(GetProgramLocation()).empty())
            ReportNoProgram();
        return false;
    }
    // A successful launch re-arms the message, so it is given again if the program later
    // disappears.
    s_reportedNoProgram = false;
    return true;
}

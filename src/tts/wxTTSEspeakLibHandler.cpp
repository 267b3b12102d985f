// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSEspeakLibHandler.h"

#include "tts/wxTTSCapitals.h"
#include "tts/wxTTSEspeakHandler.h"
#include "tts/wxTTSEspeakSynthesizer.h"
#include "tts/wxTTSOnsetTrimmer.h"
#include "tts/wxTTSPulseOutput.h"
#include "tts/wxTTSPunctuation.h"
#include "tts/wxTTSTextFile.h"
#include "tts/wxTTSTransformer.h"

#include <wx/intl.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSEspeakLibHandler, wxTTSHandler);

const wxChar* const wxTTSEspeakLibHandler::EngineName = wxT("espeak-ng (built in)");
const wxChar* const wxTTSEspeakLibHandler::TrimOnsetProperty = wxT("Trim quiet onset");

struct wxTTSEspeakLibHandler::State
{
    std::shared_ptr<std::atomic<unsigned>> generation = std::make_shared<std::atomic<unsigned>>(0);
    wxTTSPulseOutput output;
    // Set while a WAV file of the current utterance is being written; the
    // mutex keeps it and the counter in step between the two threads.
    std::mutex fileMutex;
    bool writingFile = false;

    bool IsWritingFile()
    {
        std::lock_guard<std::mutex> lock(fileMutex);
        return writingFile;
    }
};

namespace
{

void PutLE(std::vector<unsigned char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A 16-bit mono PCM WAV file, as the eSpeak program writes with -w.
bool WriteWav(const std::string& path, const std::vector<short>& samples, int rate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    PutLE(header, 36 + dataBytes, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(header, 16, 4);
    PutLE(header, 1, 2); // PCM
    PutLE(header, 1, 2); // mono
    PutLE(header, static_cast<uint32_t>(rate), 4);
    PutLE(header, static_cast<uint32_t>(rate) * 2, 4);
    PutLE(header, 2, 2);
    PutLE(header, 16, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    PutLE(header, dataBytes, 4);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size();
    for (short s : samples)
    {
        const unsigned char le[2] = {
            static_cast<unsigned char>(s & 0xff),
            static_cast<unsigned char>((static_cast<unsigned short>(s) >> 8) & 0xff)};
        ok = ok && std::fwrite(le, 1, 2, f) == 2;
    }
    return std::fclose(f) == 0 && ok;
}

} // namespace

wxTTSEspeakLibHandler::wxTTSEspeakLibHandler()
    : wxTTSHandler(EngineName, _("espeak-ng (built in)")), m_state(std::make_shared<State>())
{
    wxTTSEspeakHandler::SetCommonProperties(*this);
    SetProperty(wxT("Web site"), wxT("https://github.com/espeak-ng/espeak-ng"));
    SetProperty(wxT("Priority"), 0L);
    SetProperty(wxT("No final pause"), false);
    SetProperty(TrimOnsetProperty, true);
}

std::string wxTTSEspeakLibHandler::EngineVoice() const
{
    return std::string((wxTTSEspeakHandler::GetEngineVoiceName(GetVoice()) +
                        wxTTSEspeakHandler::GetVariantSuffix(GetVoiceVariant()))
                           .utf8_str());
}

wxTTSEspeakLibHandler::~wxTTSEspeakLibHandler()
{
    Uninit();
}

bool wxTTSEspeakLibHandler::Init()
{
    if (!m_synth)
    {
        m_synth = wxTTSEspeakSynthesizer::Get();
        if (!m_synth)
        {
            m_initError = wxT("the espeak-ng library could not be initialised");
            return false;
        }
        // Loaded while the program goes on starting, so that the first
        // words do not wait for it.
        m_synth->Prepare(EngineVoice());
    }
    if (!m_state->output.IsOpen())
    {
        wxString why;
        if (!m_state->output.Open(m_synth->GetSampleRate(), wxT("Vorna speech"), &why))
        {
            m_initError = wxString::Format(wxT("no sound server to play on (%s)"), why);
            return false;
        }
    }
    m_initError.clear();
    return true;
}

bool wxTTSEspeakLibHandler::Uninit()
{
    // The stream goes back to the sound server; a request still queued
    // finds it closed and plays nothing. The shared synthesizer stays.
    Stop();
    m_state->output.Close();
    return true;
}

bool wxTTSEspeakLibHandler::HasCapability(int capability) const
{
    // No program and no data folder to set; everything else as the eSpeak
    // program offers.
    return (capability >= 3 && capability <= 9) || capability == wxTTS_CAP_PUNCTUATION ||
           capability == wxTTS_CAP_CAPITALS;
}

int wxTTSEspeakLibHandler::GetMinSpeed() const
{
    return wxTTSEspeakHandler::MinRate;
}

int wxTTSEspeakLibHandler::GetMaxSpeed() const
{
    return wxTTSEspeakHandler::TopRate;
}

int wxTTSEspeakLibHandler::SpeedFromPercent(int percent) const
{
    return wxTTSEspeakHandler::RateFromPercent(percent);
}

int wxTTSEspeakLibHandler::SpeedToPercent(int value) const
{
    return wxTTSEspeakHandler::PercentFromRate(value);
}

int wxTTSEspeakLibHandler::LegacySpeedFromPercent(int percent) const
{
    return wxTTSEspeakHandler::LegacyRateFromPercent(percent);
}

wxString wxTTSEspeakLibHandler::GetDefaultVoice() const
{
    return wxTTSEspeakHandler::GetStockVoice();
}

wxArrayString wxTTSEspeakLibHandler::GetAvailableVoices() const
{
    // Listed also before the engine is selected (the settings show them).
    wxTTSEspeakSynthesizer* synth = m_synth ? m_synth : wxTTSEspeakSynthesizer::Get();
    if (m_voices.empty() && synth)
        m_voices = synth->ListVoices();
    return m_voices;
}

wxArrayString wxTTSEspeakLibHandler::GetAvailableVoiceVariants() const
{
    return wxTTSEspeakHandler::GetVariantNames();
}

bool wxTTSEspeakLibHandler::IsSpeaking() const
{
    return m_state->output.IsPlaying() || m_state->IsWritingFile();
}

bool wxTTSEspeakLibHandler::IsPaused() const
{
    return m_state->output.IsPaused() && m_state->output.IsPlaying();
}

bool wxTTSEspeakLibHandler::Stop()
{
    // The caller's whole cost: a counter, a flush request and a cork. The
    // synthesis thread sees the counter at its next chunk and gives up.
    {
        std::lock_guard<std::mutex> lock(m_state->fileMutex);
        ++*m_state->generation;
        m_state->writingFile = false;
    }
    m_state->output.Stop();
    return true;
}

bool wxTTSEspeakLibHandler::Pause()
{
    if (!m_state->output.IsPlaying())
        return false;
    return m_state->output.SetPaused(true);
}

bool wxTTSEspeakLibHandler::Resume()
{
    if (!m_state->output.IsPaused())
        return false;
    return m_state->output.SetPaused(false);
}

bool wxTTSEspeakLibHandler::Speak(const wxString& text, int options)
{
    return DoSpeak(text, false, options, wxEmptyString);
}

bool wxTTSEspeakLibHandler::SpeakFile(const wxString& filename, int options, const wxString& waveFilename)
{
    return DoSpeak(filename, true, options, waveFilename);
}

bool wxTTSEspeakLibHandler::PrepareText(const wxString& textOrFile, bool isFile, wxString& text)
{
    // Prepared as the program handler prepares it, so both engines are
    // given the same characters.
    const int flags = GetTransformationFlags(wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION) |
                      wxTTSEspeakHandler::GetInputFormatFlags(GetPropertyString(wxT("Input format")));

    if (isFile)
    {
        const wxString input = GetTransformedInputFile(textOrFile, flags);
        return !input.empty() && wxTTSReadTextFile(input, text);
    }
    text = wxTTSEspeakHandler::PrepareEngineText(textOrFile, flags, GetTransformer());
    return true;
}

bool wxTTSEspeakLibHandler::DoSpeak(const wxString& textOrFile, bool isFile, int options,
                                    const wxString& waveFilename)
{
    // Words that cut others follow the fade in a stream that is playing,
    // where no sample is lost: they need no quiet lead.
    const bool followsCut = m_state->output.IsPlaying();
    Stop();
    RemoveTemporaryInputFile();
    m_options = options;

    const bool toFile = isFile && !waveFilename.empty();
    if (!m_synth && !Init())
        return false;
    // A sound server that went away since: try once to reach it again.
    if (!toFile && !m_state->output.IsOpen() && !Init())
        return false;

    wxString text;
    if (!PrepareText(textOrFile, isFile, text))
        return false;

    wxTTSEspeakSynthesizer::Request request;
    request.current = m_state->generation;
    request.generation = ++*m_state->generation;
    request.text = std::string(text.utf8_str());
    request.voice = EngineVoice();
    request.rate = wxTTSEspeakHandler::EngineRate(GetSpeed(wxTTS_UNITS_NATIVE));
    request.volume = GetVolume(wxTTS_UNITS_NATIVE);
    request.pitch = GetPitch(wxTTS_UNITS_NATIVE);
    const long punctuation = GetPropertyLong(wxT("Punctuation"));
    request.punctuateAll = punctuation == wxTTS_PUNCTUATION_ALL;
    if (punctuation == wxTTS_PUNCTUATION_SOME || punctuation == wxTTS_PUNCTUATION_MOST)
        request.punctuationList = wxTTSPunctuationCharacters(int(punctuation)).ToStdWstring();
    request.capitals = wxTTSEspeakCapitalsValue(GetPropertyLong(wxT("Capitals")));
    request.ssml = true;
    request.endPause = !GetPropertyBool(wxT("No final pause"));

    const unsigned generation = request.generation;
    std::shared_ptr<State> state = m_state;
    if (toFile)
    {
        auto samples = std::make_shared<std::vector<short>>();
        const std::string path(waveFilename.utf8_str());
        const int rate = m_synth->GetSampleRate();
        request.sink = [samples](const short* s, size_t n)
        {
            samples->insert(samples->end(), s, s + n);
            return true;
        };
        request.done = [state, samples, path, rate, generation](bool completed)
        {
            if (completed)
                WriteWav(path, *samples, rate);
            std::lock_guard<std::mutex> lock(state->fileMutex);
            if (state->generation->load() == generation)
                state->writingFile = false;
        };
        std::lock_guard<std::mutex> lock(state->fileMutex);
        state->writingFile = true;
    }
    else
    {
        // Played speech only: a WAV file keeps the whole rendering, so that
        // it stays the eSpeak program's file for the same input.
        const bool trim = GetPropertyBool(TrimOnsetProperty);
        wxTTSOnsetTrimmer trimmer(trim ? wxTTSOnsetTrimmer::DefaultThreshold : 0,
                                  followsCut ? 0
                                             : size_t(m_synth->GetSampleRate() * wxTTSOnsetTrimmer::LeadMs / 1000));
        state->output.Begin(generation);
        request.sink = [state, generation, trimmer](const short* s, size_t n) mutable
        {
            size_t count = 0;
            const short* played = trimmer.Pass(s, n, count);
            // A block of pure onset: the synthesis goes on (a stop is seen by
            // the generation check before each block).
            return count == 0 || state->output.Write(generation, played, count);
        };
        request.done = [state, generation](bool) { state->output.End(generation); };
    }
    m_synth->Post(std::move(request));
    WaitWhileSpeaking(options);
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSEspeakSynthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>

wxTTSEspeakSynthesizer* wxTTSEspeakSynthesizer::sm_running = nullptr;
std::mutex wxTTSEspeakSynthesizer::sm_instanceMutex;
wxTTSEspeakSynthesizer* wxTTSEspeakSynthesizer::sm_instance = nullptr;
bool wxTTSEspeakSynthesizer::sm_failed = false;

namespace
{

// The library's callback in synchronous mode runs inside espeak_Synth, on
// the synthesis thread.
int SynthCallback(short* samples, int count, espeak_EVENT*)
{
    return wxTTSEspeakSynthesizer::OnSamples(samples, count);
}

// The library's own callback buffer, in ms: small, so the first samples of an
// utterance reach the sound server early.
const int kChunkMs = 10;

} // namespace

wxTTSEspeakSynthesizer* wxTTSEspeakSynthesizer::Get()
{
    std::lock_guard<std::mutex> lock(sm_instanceMutex);
    if (sm_instance || sm_failed)
        return sm_instance;
    auto* instance = new wxTTSEspeakSynthesizer;
    if (instance->Start())
        sm_instance = instance;
    else
        sm_failed = true; // the thread stays parked; the object is kept with it
    return sm_instance;
}

bool wxTTSEspeakSynthesizer::Start()
{
    m_thread = std::thread([this] { Run(); });
    m_thread.detach();
    Call(
        [this]
        {
            // DONT_EXIT: missing data must fail here, not end the program.
            const int rate =
                espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kChunkMs, nullptr, espeakINITIALIZE_DONT_EXIT);
            m_sampleRate = rate > 0 ? rate : 0;
            if (m_sampleRate)
                espeak_SetSynthCallback(&SynthCallback);
        });
    return m_sampleRate > 0;
}

void wxTTSEspeakSynthesizer::Run()
{
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

void wxTTSEspeakSynthesizer::Call(const std::function<void()>& job)
{
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    Enqueue(
        [&]
        {
            job();
            std::lock_guard<std::mutex> doneLock(doneMutex);
            done = true;
            doneSignal.notify_one();
        });
    std::unique_lock<std::mutex> doneLock(doneMutex);
    doneSignal.wait(doneLock, [&] { return done; });
}

void wxTTSEspeakSynthesizer::Enqueue(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void wxTTSEspeakSynthesizer::Post(Request request)
{
    auto shared = std::make_shared<Request>(std::move(request));
    Enqueue([this, shared] { Synthesise(*shared); });
}

void wxTTSEspeakSynthesizer::Prepare(const std::string& voice)
{
    Enqueue([this, voice] { SelectVoice(voice); });
}

void wxTTSEspeakSynthesizer::SelectVoice(const std::string& voice)
{
    if (!m_voiceValid || voice != m_voice)
    {
        m_voiceValid = espeak_SetVoiceByName(voice.c_str()) == EE_OK;
        m_voice = voice;
    }
}

int wxTTSEspeakSynthesizer::OnSamples(short* samples, int count)
{
    wxTTSEspeakSynthesizer* self = sm_running;
    if (!self || !self->m_current)
        return 1;
    Request& request = *self->m_current;
    if (request.current->load() != request.generation)
    {
        self->m_aborted = true;
        return 1;
    }
    if (samples && count > 0 && request.sink && !request.sink(samples, static_cast<size_t>(count)))
    {
        self->m_aborted = true;
        return 1;
    }
    return 0;
}

void wxTTSEspeakSynthesizer::Synthesise(Request& request)
{
    // Stopped before its turn came: not a sample of it is made.
    if (request.current->load() != request.generation)
    {
        if (request.done)
            request.done(false);
        return;
    }

    SelectVoice(request.voice);
    // Set for every utterance: an abandoned synthesis leaves the library with
    // the parameters it had when it began.
    espeak_SetParameter(espeakRATE, request.rate, 0);
    espeak_SetParameter(espeakVOLUME, request.volume, 0);
    espeak_SetParameter(espeakPITCH, request.pitch, 0);
    espeak_SetParameter(espeakCAPITALS, request.capitals, 0);
    if (request.punctuateAll)
        espeak_SetParameter(espeakPUNCTUATION, espeakPUNCT_ALL, 0);
    else if (!request.punctuationList.empty())
    {
        espeak_SetPunctuationList(request.punctuationList.c_str());
        espeak_SetParameter(espeakPUNCTUATION, espeakPUNCT_SOME, 0);
    }
    else
        espeak_SetParameter(espeakPUNCTUATION, espeakPUNCT_NONE, 0);

    unsigned flags = espeakCHARS_UTF8;
    if (request.ssml)
        flags |= espeakSSML;
    if (request.endPause)
        flags |= espeakENDPAUSE;

    m_current = &request;
    m_aborted = false;
    sm_running = this;
    const espeak_ERROR result = espeak_Synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER,
                                             0, flags, nullptr, nullptr);
    sm_running = nullptr;
    m_current = nullptr;

    const bool completed = result == EE_OK && !m_aborted;
    if (m_aborted)
    {
        // Clears what the library still holds of the abandoned text, which
        // would otherwise open the next utterance. Markup that changes the
        // voice or the language may have left the library in another voice:
        // then it is loaded again with the next utterance. Plain text keeps
        // it, so that the words which cut this one start without that wait.
        espeak_Cancel();
        if (request.ssml && (request.text.find("<voice") != std::string::npos ||
                             request.text.find("xml:lang") != std::string::npos))
            m_voiceValid = false;
    }
    if (request.done)
        request.done(completed);
}

wxArrayString wxTTSEspeakSynthesizer::ListVoices()
{
    wxArrayString names;
    Call(
        [&names]
        {
            const espeak_VOICE** voices = espeak_ListVoices(nullptr);
            for (; voices && *voices; ++voices)
            {
                const char* id = (*voices)->identifier;
                if (!id || std::strncmp(id, "mb/", 3) == 0)
                    continue;
                const char* slash = std::strrchr(id, '/');
                names.Add(wxString::FromUTF8(slash ? slash + 1 : id));
            }
        });
    names.Sort();
    return names;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A view manager of the test's own with its speech on, the stock speech
// commands bound to their default keys, and either the fake engine on both
// channels (what an engine is really asked to say) or a recording speech
// handler (the speech events themselves).
#pragma once

#include "menu/VoViewManager.h"
#include "settings/wxShortcutManager.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEventHandler.h"
#include "tts/wxTTSHandler.h"

#include "support/FakeEngineLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>
#include <vector>

namespace vo::test
{

// The speech commands and their default keys.
inline void AddStockSpeechShortcuts(wxShortcutManager& shortcuts)
{
    const struct
    {
        const char* command;
        int flags;
        int keyCode;
    } rows[] = {
        {"GO UP", wxACCEL_CTRL, 'U'},
        {"GO HOME", wxACCEL_CTRL, 'H'},
        {"STOPSPEECH", wxACCEL_CTRL, 'G'},
        {"PAUSERESUMESPEECH", wxACCEL_CTRL, 'K'},
        {"DESCRIBECONTEXT", wxACCEL_NORMAL, WXK_F2},
        {"DESCRIBECONTAINERWINDOW", wxACCEL_SHIFT, WXK_F2},
        {"DESCRIBEITEM", wxACCEL_CTRL | wxACCEL_ALT, 'I'},
        {"READCURRENTWORD", wxACCEL_CTRL, '1'},
        {"READPREVIOUSWORD", wxACCEL_CTRL, WXK_LEFT},
        {"READNEXTWORD", wxACCEL_CTRL, WXK_RIGHT},
        {"READCURRENTSENTENCE", wxACCEL_CTRL, '2'},
        {"READPREVIOUSSENTENCE", wxACCEL_CTRL | wxACCEL_SHIFT, WXK_LEFT},
        {"READNEXTSENTENCE", wxACCEL_CTRL | wxACCEL_SHIFT, WXK_RIGHT},
        {"READCURRENTPARAGRAPH", wxACCEL_CTRL, '3'},
        {"READPREVIOUSPARAGRAPH", wxACCEL_CTRL, WXK_UP},
        {"READNEXTPARAGRAPH", wxACCEL_CTRL, WXK_DOWN},
        {"READFROMHERE", wxACCEL_ALT, WXK_END},
        {"READALL", wxACCEL_CTRL | wxACCEL_ALT, WXK_HOME},
    };
    for (const auto& row : rows)
        shortcuts.Add(wxShortcutItem(XRCID(row.command), row.command, "General", "", row.flags, row.keyCode));
}

struct SpokenEvent
{
    std::string text;
    int flags;
    int level;
};

// First in the chain: records every event and lets none reach an engine.
class RecordingSpeechHandler : public VoSpeechEventHandler
{
public:
    explicit RecordingSpeechHandler(std::vector<SpokenEvent>* out) : m_out(out) {}
    bool HandleSpeechEvent(VoSpeech& speech, VoSpeechEvent& event) override
    {
        // The policy's filter still applies: what would not be spoken is not
        // recorded.
        if (event.m_level > (event.m_verbosity == -1 ? speech.GetPolicy().GetVerbosity() : event.m_verbosity))
            return true;
        m_out->push_back({event.GetText().utf8_string(), event.GetFlags(), event.GetLevel()});
        return true;
    }

private:
    std::vector<SpokenEvent>* m_out;
};

class VoicingFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<VoViewManager>();
        VoSpeech& speech = m_manager->GetSpeech();
        speech.GetPolicy().EnableSpeech(true);
        speech.GetPolicy().SetVerbosity(3);
        for (int channel : {0, 1})
        {
            wxTTSHandler* espeak = speech.GetTextToSpeech(channel, false).FindHandler("eSpeak");
            ASSERT_NE(espeak, nullptr);
            espeak->SetProgramLocation(FakeEngine::Path());
        }
        AddStockSpeechShortcuts(m_shortcuts);
        m_manager->SetShortcutManager(&m_shortcuts);
        // No container here to flush at idle time: flush once the event
        // that queued speech has been handled, as the container would.
        speech.SetQueuedCallback(
            [this]
            {
                if (!m_flushPending)
                {
                    m_flushPending = true;
                    wxTheApp->CallAfter(
                        [this]
                        {
                            m_flushPending = false;
                            if (m_manager)
                                m_manager->GetSpeech().Flush();
                        });
                }
            });
    }
    void TearDown() override
    {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); });
        PumpFor(20);
        m_manager.reset();
    }

    // Records speech events instead of speaking them.
    void RecordEvents() { Speech().PushSpeechEventHandler(new RecordingSpeechHandler(&m_events)); }
    // The events spoken since the last call, after a flush.
    std::vector<SpokenEvent> TakeEvents()
    {
        Speech().Flush();
        std::vector<SpokenEvent> events;
        events.swap(m_events);
        return events;
    }

    // The engine's text arguments since the last call, once speech has been
    // quiet for a while.
    std::vector<std::string> Utterances(size_t atLeast = 1)
    {
        if (atLeast)
        {
            EXPECT_TRUE(m_engine.WaitForRuns(m_seen + atLeast)) << "nothing was spoken";
        }
        PumpFor(150);
        std::vector<std::string> texts;
        const std::vector<FakeEngineRun> runs = m_engine.Runs();
        for (size_t i = m_seen; i < runs.size(); ++i)
            texts.push_back(runs[i].args.empty() ? std::string() : runs[i].args.back());
        m_seen = runs.size();
        return texts;
    }

    VoSpeech& Speech() { return m_manager->GetSpeech(); }

    std::unique_ptr<VoViewManager> m_manager;
    wxShortcutManager m_shortcuts;
    FakeEngine m_engine;
    std::vector<SpokenEvent> m_events;
    size_t m_seen = 0;
    bool m_flushPending = false;
};

} // namespace vo::test

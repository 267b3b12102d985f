// SPDX-License-Identifier: GPL-3.0-or-later
// The speech history: what both channels handed to their engines, in order,
// one line each, never more than its capacity.
#include "SpeechFixtures.h"

#include "speech/VoSpeechHistory.h"

#include <gtest/gtest.h>

using namespace vo::test;

namespace
{

// Reads the entries from index 0 up, oldest first, and turns each text into UTF-8 so that it can
// be compared with plain string literals.
std::vector<std::string> Texts(const VoSpeechHistory& history)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < history.GetCount(); ++i)
        texts.push_back(history.GetEntry(i).text.utf8_string());
    return texts;
}

} // namespace

TEST(SpeechHistory, KeepsTheNewestUtterancesAsSingleLines)
{
    VoSpeechHistory history;
    // Each run of line breaks, tabs and spaces becomes one space and both ends are trimmed, which
    // keeps every entry on a single line.
    history.Add(VoCHANNEL_MAIN, wxT("\n Menu Main;\n  There are\t2 items. \n"), 100);
    history.Add(VoCHANNEL_MAIN, wxT(" \n\t "), 101);
    history.Add(VoCHANNEL_CONTENT, wxT("Grüße"), 102);
    EXPECT_EQ(Texts(history), (std::vector<std::string>{"Menu Main; There are 2 items.", "Grüße"}))
        << "a blank utterance is not recorded";
    // The blank text took no place, so the third Add is entry 1.
    EXPECT_EQ(history.GetEntry(1).channel, VoCHANNEL_CONTENT);
    EXPECT_EQ(history.GetEntry(1).time, 102);

    for (int i = 0; i < 600; ++i)
        history.Add(VoCHANNEL_MAIN, wxString::Format(wxT("line %d"), i), 200 + i);
    ASSERT_EQ(history.GetCount(), VoSpeechHistory::kCapacity);
    EXPECT_EQ(history.GetEntry(0).text, "line 100") << "the oldest went first";
    EXPECT_EQ(history.GetEntry(history.GetCount() - 1).text, "line 599");
    EXPECT_EQ(history.GetEntry(0).time, 300);

    // The hour shown for time 0 depends on the time zone, so only the end of the row and the place
    // of the first colon, after two characters, are checked.
    const wxString row =
        VoSpeechHistory::FormatEntry(VoSpeechHistory::Entry{0, VoCHANNEL_CONTENT, wxT("Hello")});
    EXPECT_TRUE(row.EndsWith(wxT(", content voice: Hello"))) << row;
    EXPECT_EQ(row.find(wxT(':')), 2u) << "starts with the time: " << row;
}

// What each channel flushed is recorded, as the engine was given it, and
// only what went out: nothing while batching or for an empty flush.
TEST(SpeechHistory, RecordsWhatTheChannelsHandToTheirEngines)
{
    RecordedSpeech rec;
    VoSpeech& speech = rec.Speech();
    speech.Say(wxT("interface"));
    speech.Say(wxT("document"), VoSPEECH_CONTENT);
    EXPECT_EQ(speech.GetHistory().GetCount(), 0u) << "nothing before the flush";
    speech.Flush();
    speech.Say(wxT(""), VoSPEECH_NOW);
    speech.GetPolicy().EnableMultipleVoices(false);
    speech.Say(wxT("more document"), VoSPEECH_CONTENT | VoSPEECH_NOW);
    ASSERT_EQ(Texts(speech.GetHistory()),
              (std::vector<std::string>{"interface", "document", "more document"}));
    EXPECT_EQ(speech.GetHistory().GetEntry(0).channel, VoCHANNEL_MAIN);
    EXPECT_EQ(speech.GetHistory().GetEntry(1).channel, VoCHANNEL_CONTENT);
    EXPECT_EQ(speech.GetHistory().GetEntry(2).channel, VoCHANNEL_MAIN) << "spoken by the main voice";
    const time_t now = time(nullptr);
    EXPECT_LE(now - speech.GetHistory().GetEntry(2).time, 5);
    // The engine's text starts with a line break that the history entry does not have.
    EXPECT_EQ(rec.Spoken(1), (std::vector<std::string>{"\ndocument"}));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The last utterances both speech channels handed to their engines, with
// the time and channel of each, oldest first: for a user who missed what was
// said and for a sighted helper. Bounded, so that a long session or a storm
// of keys costs the same as a short one. Used on the main thread only.
#pragma once

#include <wx/string.h>

#include <ctime>
#include <deque>

class VoSpeechHistory
{
public:
    // One utterance: when it went out, on which channel, and its words.
    struct Entry
    {
        time_t time = 0;
        int channel = 0; // VoCHANNEL_MAIN or VoCHANNEL_CONTENT
        wxString text;
    };

    // How many utterances are kept; the oldest goes first.
    static constexpr size_t kCapacity = 500;

    // Records an utterance as the channel speaks it: line breaks and runs
    // of blanks become single spaces; a blank text is not recorded.
    void Add(int channel, const wxString& text, time_t time);
    size_t GetCount() const { return m_entries.size(); }
    // Oldest first.
    const Entry& GetEntry(size_t index) const { return m_entries[index]; }
    void Clear() { m_entries.clear(); }

    // One entry as the history window lists it and copies it: time,
    // voice, text.
    static wxString FormatEntry(const Entry& entry);

private:
    std::deque<Entry> m_entries;
};

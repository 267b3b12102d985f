// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/VoSpeechHistory.h"

#include "speech/VoSpeechEvent.h"

#include <wx/datetime.h>
#include <wx/intl.h>

// Squeezes each utterance into one line, stores it in a bounded queue, and renders a stored entry
// as a translated line for display.
void VoSpeechHistory::Add(int channel, const wxString& text, time_t time)
{
    // On the wide characters directly: every utterance passes through here.
    const std::wstring& in = text.ToStdWstring();
    std::wstring line;
    line.reserve(in.size());
    bool blank = false;
    for (const wchar_t c : in)
    {
        // A blank is only noted here, and only once the line has text: "  a \n b " becomes "a b",
        // with no space at either end.
        if (c == L' ' || c == L'\n' || c == L'\r' || c == L'\t')
            blank = !line.empty();
        else
        {
            if (blank)
                line += L' ';
            blank = false;
            line += c;
        }
    }
    if (line.empty())
        return;
    if (m_entries.size() >= kCapacity)
        m_entries.pop_front();
    m_entries.push_back(Entry{time, channel, wxString(line)});
}

// Any channel but VoCHANNEL_CONTENT reads as the main voice.
wxString VoSpeechHistory::FormatEntry(const Entry& entry)
{
    const wxString voice = entry.channel == VoCHANNEL_CONTENT ? _("content voice") : _("main voice");
    return wxString::Format(wxT("%s, %s: %s"), wxDateTime(entry.time).FormatISOTime(), voice, entry.text);
}

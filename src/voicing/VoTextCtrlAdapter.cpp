// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicing/VoTextCtrlAdapter.h"

#include "menu/VoViewManager.h"
#include "settings/VoVisualSettings.h"
#include "speech/VoSpeechEvent.h"
#include "speech/VoSpeechEventHandler.h"
#include "voicing/VoStandardAdapters.h"

#include <wx/srchctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

// Finds words, sentences and paragraphs in a text control and speaks them, and describes the
// control and its caret. A menu command reaches OnReadCommand, which picks a reading method;
// ReadUnit then takes the control's value and caret, asks VoTextUnits for a start and a range, and
// hands the text to ReadText. The caret is the only memory between commands. Password fields are
// turned away before their text can be spoken. The search adapter reuses the description by
// supplying another window and text entry.
wxIMPLEMENT_DYNAMIC_CLASS(VoTextCtrlAdapter, VoAdapter);
// Dynamic creation needs a constructor that can be called without arguments, which the default
// parameters provide. An adapter made that way has no text control yet, hence the null tests in
// the methods below.
wxIMPLEMENT_DYNAMIC_CLASS(VoSearchCtrlAdapter, VoTextCtrlAdapter);

// clang-format off
wxBEGIN_EVENT_TABLE(VoTextCtrlAdapter, VoAdapter)
    EVT_MENU(XRCID("READCURRENTWORD"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READNEXTWORD"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READPREVIOUSWORD"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READCURRENTSENTENCE"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READNEXTSENTENCE"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READPREVIOUSSENTENCE"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READCURRENTPARAGRAPH"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READNEXTPARAGRAPH"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READPREVIOUSPARAGRAPH"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READFROMHERE"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("READALL"), VoTextCtrlAdapter::OnReadCommand)
    EVT_MENU(XRCID("DESCRIBECONTEXT"), VoTextCtrlAdapter::OnDescribeTextPosition)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoSearchCtrlAdapter, VoTextCtrlAdapter)
    EVT_TEXT_ENTER(wxID_ANY, VoSearchCtrlAdapter::OnTextEnter)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{

    // The header cannot see these names, so ReadUnit takes the unit as a plain int. Its switch
    // treats anything other than a word or sentence as a paragraph.
    enum
    {
        UNIT_WORD,
        UNIT_SENTENCE,
        UNIT_PARAGRAPH
    };

    // Trailing whitespace goes first, so that the full stop lands directly after the last visible
    // character.
    void Terminate(wxString & text)
    {
        text.Trim(true);
        VoStandardSpeechEventHandler::Terminate(text, wxT("."));
    }

    wxString CharacterCountText(size_t count)
    {
        if (count == 0)
            return _("There are no characters.");
        // The plural form is chosen by the count, and the cast makes the argument match %d, whose
        // type wxString::Format checks.
        return wxString::Format(wxPLURAL("There is %d character.", "There are %d characters.", count),
                                int(count));
    }

} // namespace

// Text units

wxUniChar VoTextUnits::GetCharAt(long pos) const
{
    // The 0 returned here is neither whitespace nor a word character nor a sentence end, so the
    // scans can look one place outside the text without a test of their own.
    if (pos < 0 || pos >= GetLastPosition())
        return wxUniChar(0);
    return m_text[size_t(pos)];
}

bool VoTextUnits::IsWhitespace(wxUniChar c)
{
    return c == wxT(' ') || c == wxT('\n') || c == wxT('\t');
}

// Punctuation belongs to the word it touches: in "Stop, now" the first word is "Stop,".
bool VoTextUnits::IsWordChar(wxUniChar c)
{
    return c != wxUniChar(0) && !IsWhitespace(c);
}

// Judged by the character alone, without a look at what follows, so the point in "3.5" counts as
// an end too.
bool VoTextUnits::IsSentenceEnd(wxUniChar c)
{
    return c == wxT('.') || c == wxT('!') || c == wxT('?');
}

// Stops at the last position at the latest, since the character there reads as 0. Newlines are
// skipped too, so a unit can begin on a later line than the position given.
long VoTextUnits::SkipWhitespace(long pos) const
{
    while (pos <= GetLastPosition() && IsWhitespace(GetCharAt(pos)))
        ++pos;
    return pos;
}

// Gives the start of a word, or -1 when there is none in that direction. The three directions
// treat a caret inside a word differently, as the branches show.
long VoTextUnits::FindWordStart(long pos, int direction) const
{
    const long last = GetLastPosition();
    // The start of the word that ends at or before p (walking back over
    // word characters), or 0.
    auto backToStart = [this](long p)
    {
        while (p >= 0 && IsWordChar(GetCharAt(p)))
            --p;
        return p + 1;
    };
    // On whitespace the word that follows counts as current. In "one two" both caret 3 (the space)
    // and caret 5 (the "w") give 4. After the last word the result is -1.
    if (direction == 0)
    {
        long p = pos;
        while (p < last && !IsWordChar(GetCharAt(p)))
            ++p;
        if (p >= last)
            return -1;
        return backToStart(p - 1);
    }
    // Leaves the word under the caret, then crosses the gap: in "one two" caret 1 runs to 3 and
    // gives 4. From inside the last word there is no next one.
    if (direction > 0)
    {
        long p = pos;
        while (p < last && IsWordChar(GetCharAt(p)))
            ++p;
        while (p < last && !IsWordChar(GetCharAt(p)))
            ++p;
        return p < last ? p : -1;
    }
    // Starting one place back makes a caret inside a word go to that word's own start, and a caret
    // already at a start go to the word before. In "one two" caret 5 gives 4, and caret 4 gives 0.
    long p = pos - 1;
    while (p >= 0 && !IsWordChar(GetCharAt(p)))
        --p;
    if (p < 0)
        return -1;
    return backToStart(p);
}

// A sentence starts after the whitespace that follows an end mark, or at 0. The result can be the
// last position itself, which holds no text; ReadUnit turns that case away.
long VoTextUnits::FindSentenceStart(long pos, int direction) const
{
    const long last = GetLastPosition();
    long start = 0;
    if (direction == 0)
    {
        // An end mark under the caret counts as passed. In "Hi. Yes." caret 5 walks back to the
        // mark at 2 and gives 4, and so does caret 2.
        long p = std::min(pos, last);
        while (p >= 0 && !IsSentenceEnd(GetCharAt(p)))
            --p;
        start = p >= 0 ? SkipWhitespace(p + 1) : 0;
    }
    else if (direction > 0)
    {
        long p = std::max(pos, 0L);
        while (p < last && !IsSentenceEnd(GetCharAt(p)))
            ++p;
        if (p >= last)
            return -1;
        start = SkipWhitespace(p + 1);
    }
    else
    {
        // The first end met going back closes the previous sentence and the second closes the one
        // before it. In "A. B. C." caret 6 meets ends at 4 and 1, and skipping the space at 2
        // gives 3, the "B". With fewer than two ends the start is 0.
        int ends = 0;
        long p = std::min(pos, last);
        for (; p >= 0; --p)
            if (IsSentenceEnd(GetCharAt(p)) && ++ends == 2)
                break;
        start = p >= 0 ? SkipWhitespace(p + 1) : 0;
    }
    return start > last ? -1 : start;
}

// Works like the sentence search with a newline as the boundary, but does not skip whitespace: the
// start is the place right after the newline.
long VoTextUnits::FindParagraphStart(long pos, int direction) const
{
    const long last = GetLastPosition();
    if (direction == 0)
    {
        long p = std::min(pos, last);
        while (p >= 0 && GetCharAt(p) != wxT('\n'))
            --p;
        return p + 1;
    }
    if (direction > 0)
    {
        long p = std::max(pos, 0L);
        while (p < last && GetCharAt(p) != wxT('\n'))
            ++p;
        // A newline that closes the text has no paragraph after it: in "ab\n" the newline is at 2
        // and the length is 3, so the result is -1.
        if (p >= last || p + 1 >= last)
            return -1;
        return p + 1;
    }
    // Two newlines back, for the same reason as two sentence ends: in "a\nb\nc" caret 4 meets
    // those at 3 and 1 and gives 2.
    int breaks = 0;
    long p = std::min(pos, last);
    for (; p >= 0; --p)
        if (GetCharAt(p) == wxT('\n') && ++breaks == 2)
            break;
    return p >= 0 ? p + 1 : 0;
}

// Scans forward from start to the unit's boundary, or to the end of the text if there is none. The
// range is half open, from included and to not. A newline does not end a sentence, so one can run
// over several lines. The outputs are left unset when the result is false.
bool VoTextUnits::GetUnitAt(Unit unit, long start, long& from, long& to, wxString& text) const
{
    const long last = GetLastPosition();
    if (start < 0)
        return false;
    long p = SkipWhitespace(start);
    // A start at the last position still passes and gives an empty text with a true result, so
    // callers have to test the text as well.
    if (p > last)
        return false;
    from = p;
    for (; p < last; ++p)
    {
        const wxUniChar c = GetCharAt(p);
        if (c == wxUniChar(0))
            break;
        if (unit == Unit::Word && IsWhitespace(c))
            break;
        if (unit == Unit::Paragraph && c == wxT('\n'))
            break;
        if (unit == Unit::Sentence && IsSentenceEnd(c))
        {
            // The end mark is spoken with its sentence: "Hi. Yes." read from 0 gives the range 0
            // to 3, "Hi.". Words and paragraphs stop before their boundary instead.
            ++p;
            break;
        }
    }
    to = p;
    text = m_text.Mid(size_t(from), size_t(to - from));
    return true;
}

bool VoTextUnits::GetWordAt(long start, long& from, long& to, wxString& text) const
{
    return GetUnitAt(Unit::Word, start, from, to, text);
}

bool VoTextUnits::GetSentenceAt(long start, long& from, long& to, wxString& text) const
{
    return GetUnitAt(Unit::Sentence, start, from, to, text);
}

bool VoTextUnits::GetParagraphAt(long start, long& from, long& to, wxString& text) const
{
    return GetUnitAt(Unit::Paragraph, start, from, to, text);
}

// Text control adapter

VoTextCtrlAdapter::VoTextCtrlAdapter(wxTextCtrlBase* textCtrl, VoSpeech* speech)
    : VoAdapter(textCtrl, speech), m_textCtrl(textCtrl)
{
}

// DescribeTextPosition goes through this virtual method, so a derived adapter can have another
// entry described.
wxTextEntry* VoTextCtrlAdapter::GetTextEntry() const
{
    return m_textCtrl;
}

// Asks GetWindow rather than the text control, so for a search adapter the style of the search
// control decides. The methods that speak or return the text rely on this test.
bool VoTextCtrlAdapter::IsPassword() const
{
    const wxWindow* window = GetWindow();
    return window && window->HasFlag(wxTE_PASSWORD);
}

bool VoTextCtrlAdapter::IsMultiLine() const
{
    return m_textCtrl && m_textCtrl->IsMultiLine();
}

wxString VoTextCtrlAdapter::GetKindName() const
{
    if (!m_textCtrl)
        return wxEmptyString;
    if (IsPassword())
        return _("password text");
    return IsMultiLine() ? _("multi-line text") : _("text");
}

// For a password the length stands in for the text. Only multi-line text is shortened when brief;
// a single line is given whole.
wxString VoTextCtrlAdapter::GetContentText(bool brief) const
{
    if (!m_textCtrl)
        return wxEmptyString;
    const wxString value = m_textCtrl->GetValue();
    if (IsPassword())
        return CharacterCountText(value.length());
    if (IsMultiLine() && brief)
        return VoCutLongText(value);
    return value;
}

// Puts together the name, the content and then the limits on use, closing each part with a full
// stop before the next so that they are spoken as separate sentences.
wxString VoTextCtrlAdapter::GetStateText(bool brief) const
{
    if (!m_textCtrl)
        return wxEmptyString;
    // A label's own colon gives way to the full stop.
    wxString text = GetName();
    Terminate(text);
    wxString content = GetContentText(brief);
    if (!content.empty())
    {
        Terminate(content);
        if (!text.empty())
            text << wxT(" ");
        text << content;
    }
    if (text.empty())
        text = _("empty");
    if (!m_textCtrl->IsEnabled())
    {
        Terminate(text);
        // The translated phrase may begin with a space of its own; it is trimmed so that exactly
        // one separates the parts.
        text << wxT(" ") << wxString(_(" not available.")).Trim(false);
    }
    if (!m_textCtrl->IsEditable())
    {
        Terminate(text);
        text << wxT(" ") << wxString(_(" read only.")).Trim(false);
    }
    return text;
}

// The flags are bits, and only the aspects named in them are touched. With no window there is
// nothing to apply and the result is true; without a view manager there are no settings to read
// and it is false.
bool VoTextCtrlAdapter::ApplyVisualSettings(int flags)
{
    VoViewManager* manager = VoViewManager::Get();
    wxWindow* window = GetWindow();
    if (!window)
        return true;
    if (!manager)
        return false;
    const VoVisualSettings& settings = manager->GetVisualSettings();
    if (flags & VoVISUAL_TEXT_SIZE)
    {
        ApplyTextSize();
        // A single line needs a height that suits the new font, so this follows ApplyTextSize. A
        // minimum height above 0 wins over the best one: best 28 with minimum 32 gives 32, and an
        // unset minimum of -1 leaves 28. The width is kept.
        if (m_textCtrl && !IsMultiLine())
        {
            int height = window->GetBestSize().y;
            if (window->GetMinSize().y > 0)
                height = window->GetMinSize().y;
            window->SetSize(window->GetSize().x, height);
        }
    }
    if (flags & VoVISUAL_TEXT_COLOUR)
        window->SetForegroundColour(settings.GetTextColour());
    if (flags & VoVISUAL_WINDOW_COLOUR)
        window->SetBackgroundColour(settings.GetWindowColour());
    return true;
}

bool VoTextCtrlAdapter::ReadText(const wxString& text, int level)
{
    // Tested before anything is stopped, so a command with nothing to read does not cut off
    // current speech.
    if (text.empty())
        return false;
    StopSpeech(VoCHANNEL_ALL);
    SayOnChannel(VoCHANNEL_CONTENT, text, VoSPEECH_PURGE, level);
    return true;
}

// Walks back over letters and digits only, a narrower rule than that of VoTextUnits. With the
// caret at the end, "say hello" gives "hello", while "hello," gives an empty string.
wxString VoTextCtrlAdapter::GetWordBeforeCaret() const
{
    if (!m_textCtrl || IsPassword())
        return wxString();
    const long caret = m_textCtrl->GetInsertionPoint();
    const wxString before = m_textCtrl->GetRange(0, caret);
    size_t start = before.length();
    while (start > 0 && wxIsalnum(before[start - 1]))
        --start;
    return before.Mid(start);
}

// All the word, sentence and paragraph commands end here. False means that nothing was read, and
// then neither the caret nor current speech has changed.
bool VoTextCtrlAdapter::ReadUnit(int unit, int direction)
{
    if (!m_textCtrl || IsPassword())
        return false;
    // VoTextUnits keeps a reference to the string, so the value has to be a local that lives as
    // long as units does.
    const wxString value = m_textCtrl->GetValue();
    const VoTextUnits units(value);
    const long caret = m_textCtrl->GetInsertionPoint();
    long start = -1;
    switch (unit)
    {
    case UNIT_WORD:
        start = units.FindWordStart(caret, direction);
        break;
    case UNIT_SENTENCE:
        start = units.FindSentenceStart(caret, direction);
        break;
    default:
        start = units.FindParagraphStart(caret, direction);
        break;
    }
    if (start < 0)
        return false;
    long from = 0, to = 0;
    wxString text;
    const bool found = unit == UNIT_WORD       ? units.GetWordAt(start, from, to, text)
                       : unit == UNIT_SENTENCE ? units.GetSentenceAt(start, from, to, text)
                                               : units.GetParagraphAt(start, from, to, text);
    // With "Hi." and the caret at 0, the next sentence starts at 3, the last position, and its
    // text is empty. Without this test the caret would move there in silence.
    if (!found || text.empty())
        return false;
    // Moved only once there is text to read. The next command searches from here, which is how
    // repeated presses walk through the text; reading the current unit leaves the caret alone.
    if (direction != 0)
        m_textCtrl->SetInsertionPoint(start);
    return ReadText(text, 2);
}

bool VoTextCtrlAdapter::ReadCurrentSentence()
{
    return ReadUnit(UNIT_SENTENCE, 0);
}

bool VoTextCtrlAdapter::ReadNextSentence()
{
    return ReadUnit(UNIT_SENTENCE, 1);
}

bool VoTextCtrlAdapter::ReadPreviousSentence()
{
    return ReadUnit(UNIT_SENTENCE, -1);
}

bool VoTextCtrlAdapter::ReadCurrentParagraph()
{
    return ReadUnit(UNIT_PARAGRAPH, 0);
}

bool VoTextCtrlAdapter::ReadPreviousParagraph()
{
    return ReadUnit(UNIT_PARAGRAPH, -1);
}

bool VoTextCtrlAdapter::ReadNextParagraph()
{
    return ReadUnit(UNIT_PARAGRAPH, 1);
}

bool VoTextCtrlAdapter::ReadCurrentWord()
{
    return ReadUnit(UNIT_WORD, 0);
}

bool VoTextCtrlAdapter::ReadPreviousWord()
{
    return ReadUnit(UNIT_WORD, -1);
}

bool VoTextCtrlAdapter::ReadNextWord()
{
    return ReadUnit(UNIT_WORD, 1);
}

// The caret stays put, so repeating the command reads the same stretch again.
bool VoTextCtrlAdapter::ReadFromHere()
{
    if (!m_textCtrl || IsPassword())
        return false;
    return ReadText(m_textCtrl->GetRange(m_textCtrl->GetInsertionPoint(), m_textCtrl->GetLastPosition()), 2);
}

bool VoTextCtrlAdapter::ReadAll()
{
    if (!m_textCtrl || IsPassword())
        return false;
    return ReadText(m_textCtrl->GetValue(), 2);
}

// Builds one message from the caret position and the word there, and speaks it in place of any
// reading under way.
bool VoTextCtrlAdapter::DescribeTextPosition()
{
    wxTextEntry* entry = GetTextEntry();
    if (!entry)
        return false;
    wxString text;
    if (IsPassword())
    {
        // The kind, the name and the length only.
        text << GetKindName() << wxT(".") << wxT(" ") << GetStateText(true);
        Terminate(text);
        return Say(text, VoSPEECH_PURGE, 1);
    }
    const wxString value = entry->GetValue();
    const long caret = entry->GetInsertionPoint();
    if (IsMultiLine())
    {
        long column = 0, line = 0;
        m_textCtrl->PositionToXY(caret, &column, &line);
        text = wxString::Format(_("Line %d, position %d."), int(line + 1), int(column + 1));
    }
    else
    {
        // The column of a single line is the caret position itself.
        text = wxString::Format(_("Position %d. Text is %s"), int(caret + 1),
                                value.empty() ? _("empty") : value);
        Terminate(text);
    }
    const VoTextUnits units(value);
    long from = 0, to = 0;
    wxString word;
    const long current = units.FindWordStart(caret, 0);
    if (current >= 0)
    {
        if (units.GetWordAt(current, from, to, word) && !word.empty())
            text << wxString::Format(_(" Current word is: %s"), word);
    }
    else
    {
        const long next = units.FindWordStart(caret, 1);
        if (next >= 0 && units.GetWordAt(next, from, to, word) && !word.empty())
            text << wxString::Format(_(" Next word is: %s"), word);
    }
    Terminate(text);
    if (text.empty())
        return false;
    StopSpeech(VoCHANNEL_ALL);
    return SayOnChannel(VoCHANNEL_CONTENT, text, VoSPEECH_PURGE, 1);
}

// A command that is not for this adapter is skipped so that other handlers can take it. One that
// is stays handled here even when there was nothing to read. A new command needs an entry in the
// event table as well as a branch below.
void VoTextCtrlAdapter::OnReadCommand(wxCommandEvent& event)
{
    if (!IsOwnCommand())
    {
        event.Skip();
        return;
    }
    const int id = event.GetId();
    // XRCID looks its number up at run time, so these cannot be case labels of a switch.
    if (id == XRCID("READCURRENTWORD"))
        ReadCurrentWord();
    else if (id == XRCID("READNEXTWORD"))
        ReadNextWord();
    else if (id == XRCID("READPREVIOUSWORD"))
        ReadPreviousWord();
    else if (id == XRCID("READCURRENTSENTENCE"))
        ReadCurrentSentence();
    else if (id == XRCID("READNEXTSENTENCE"))
        ReadNextSentence();
    else if (id == XRCID("READPREVIOUSSENTENCE"))
        ReadPreviousSentence();
    else if (id == XRCID("READCURRENTPARAGRAPH"))
        ReadCurrentParagraph();
    else if (id == XRCID("READNEXTPARAGRAPH"))
        ReadNextParagraph();
    else if (id == XRCID("READPREVIOUSPARAGRAPH"))
        ReadPreviousParagraph();
    else if (id == XRCID("READFROMHERE"))
        ReadFromHere();
    else if (id == XRCID("READALL"))
        ReadAll();
}

void VoTextCtrlAdapter::OnDescribeTextPosition(wxCommandEvent& event)
{
    if (!IsOwnCommand())
    {
        event.Skip();
        return;
    }
    DescribeTextPosition();
}

// Search control adapter

VoSearchCtrlAdapter::VoSearchCtrlAdapter(wxTextCtrlBase* textCtrl, VoSpeech* speech)
    : VoTextCtrlAdapter(textCtrl, speech)
{
}

// The adapter may sit on the search control or on the edit field inside it; in the second case the
// parent is the search control. Any other window gives null, and the methods below then return
// empty results.
wxWindow* VoSearchCtrlAdapter::GetWindow() const
{
    if (!m_window)
        return nullptr;
    if (m_window->IsKindOf(wxCLASSINFO(wxSearchCtrl)))
        return m_window;
    wxWindow* parent = m_window->GetParent();
    return parent && parent->IsKindOf(wxCLASSINFO(wxSearchCtrl)) ? parent : nullptr;
}

wxTextEntry* VoSearchCtrlAdapter::GetTextEntry() const
{
    wxWindow* window = GetWindow();
    // GetWindow has already checked the class, so the static cast holds. It goes by way of
    // wxSearchCtrl because wxWindow and wxTextEntry are unrelated bases.
    return window ? static_cast<wxSearchCtrl*>(window) : nullptr;
}

wxString VoSearchCtrlAdapter::GetKindName() const
{
    return GetWindow() ? _("search control") : wxString();
}

wxString VoSearchCtrlAdapter::GetContentText(bool) const
{
    wxTextEntry* entry = GetTextEntry();
    return entry ? wxString::Format(_("The search string is %s."), entry->GetValue()) : wxString();
}

// Differs from the base version in leaving out the read-only remark and in joining the name to the
// content without a full stop.
wxString VoSearchCtrlAdapter::GetStateText(bool brief) const
{
    wxWindow* window = GetWindow();
    if (!window)
        return wxEmptyString;
    wxString text = GetName();
    const wxString content = GetContentText(brief);
    if (!content.empty())
    {
        if (!text.empty())
            text << wxT(" ");
        text << content;
    }
    if (!window->IsEnabled())
    {
        Terminate(text);
        text << wxT(" ") << _("not available.");
    }
    return text;
}

// The base version fetches its text through GetTextEntry, so here it describes the content of the
// search control.
bool VoSearchCtrlAdapter::DescribeTextPosition()
{
    return VoTextCtrlAdapter::DescribeTextPosition();
}

void VoSearchCtrlAdapter::OnTextEnter(wxCommandEvent& event)
{
    // Skipped before any return, so the program's own handler still gets the Enter key and can run
    // the search whether or not anything is spoken.
    event.Skip();
    wxTextEntry* entry = GetTextEntry();
    if (!entry || !IsOwnEvent(event))
        return;
    const wxString value = entry->GetValue();
    Say(wxString::Format(_("activating search string %s."), value.empty() ? _("empty") : value),
        VoSPEECH_PURGE, 2);
}

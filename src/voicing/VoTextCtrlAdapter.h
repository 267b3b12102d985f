// SPDX-License-Identifier: GPL-3.0-or-later
// Voicing of text controls: the description on focus, and reading by word,
// sentence and paragraph, from the caret or in full, on the content channel.
// The caret is the reading position; only the next and previous commands
// move it. Password fields never give their content away.
#pragma once

#include "voicing/VoAdapter.h"

class wxTextCtrlBase;
class wxTextEntry;

// Unit boundaries in a text, by the rules the reading commands follow.
// Positions run from 0 to the text's length (the last position); -1 means
// none. A direction is 0 for the current unit, 1 for the next, -1 for the
// previous.
class VoTextUnits
{
public:
    explicit VoTextUnits(const wxString& text) : m_text(text) {}

    long GetLastPosition() const { return static_cast<long>(m_text.length()); }
    // The character at pos, or 0 at the last position and outside the text.
    wxUniChar GetCharAt(long pos) const;

    long FindWordStart(long pos, int direction) const;
    long FindSentenceStart(long pos, int direction) const;
    long FindParagraphStart(long pos, int direction) const;

    // The unit read from start (leading whitespace skipped); false when
    // nothing is left. from and to give the range read.
    bool GetWordAt(long start, long& from, long& to, wxString& text) const;
    bool GetSentenceAt(long start, long& from, long& to, wxString& text) const;
    bool GetParagraphAt(long start, long& from, long& to, wxString& text) const;

    static bool IsWhitespace(wxUniChar c);
    static bool IsWordChar(wxUniChar c);
    static bool IsSentenceEnd(wxUniChar c);

private:
    long SkipWhitespace(long pos) const;
    enum class Unit
    {
        Word,
        Sentence,
        Paragraph
    };
    bool GetUnitAt(Unit unit, long start, long& from, long& to, wxString& text) const;

    const wxString& m_text;
};

class VoTextCtrlAdapter : public VoAdapter
{
public:
    explicit VoTextCtrlAdapter(wxTextCtrlBase* textCtrl = nullptr, VoSpeech* speech = nullptr);

    wxString GetKindName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool brief) const override;
    bool ApplyVisualSettings(int flags) override;
    bool EchoesKeys() const override { return !IsPassword(); }
    wxString GetWordBeforeCaret() const override;

    virtual bool ReadCurrentSentence();
    virtual bool ReadNextSentence();
    virtual bool ReadPreviousSentence();
    virtual bool ReadCurrentParagraph();
    virtual bool ReadPreviousParagraph();
    virtual bool ReadNextParagraph();
    virtual bool ReadCurrentWord();
    virtual bool ReadPreviousWord();
    virtual bool ReadNextWord();
    virtual bool ReadNothing() { return false; }
    virtual bool ReadFromHere();
    virtual bool ReadAll();
    virtual bool DescribeTextPosition();

    wxTextCtrlBase* GetTextCtrl() const { return m_textCtrl; }
    void SetTextCtrl(wxTextCtrlBase* textCtrl) { m_textCtrl = textCtrl; }

    // A password field: only its kind, name and length are ever spoken.
    bool IsPassword() const;
    bool IsMultiLine() const;

protected:
    // The text entry that is read and described: the text control, or the
    // search control for a search adapter.
    virtual wxTextEntry* GetTextEntry() const;
    // Speaks the unit found from the caret in the given direction; moves
    // the caret to it for next and previous.
    bool ReadUnit(int unit, int direction);
    // Stops both channels, then queues the text on the content channel.
    bool ReadText(const wxString& text, int level);

    void OnReadCommand(wxCommandEvent& event);
    void OnDescribeTextPosition(wxCommandEvent& event);

    wxTextCtrlBase* m_textCtrl = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoTextCtrlAdapter);
    wxDECLARE_EVENT_TABLE();
};

// A search control, and the edit field inside it where the toolkit has one:
// both describe the search control.
class VoSearchCtrlAdapter : public VoTextCtrlAdapter
{
public:
    explicit VoSearchCtrlAdapter(wxTextCtrlBase* textCtrl = nullptr, VoSpeech* speech = nullptr);

    wxWindow* GetWindow() const override;
    wxString GetKindName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool brief) const override;
    bool DescribeTextPosition() override;

protected:
    wxTextEntry* GetTextEntry() const override;
    void OnTextEnter(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoSearchCtrlAdapter);
    wxDECLARE_EVENT_TABLE();
};

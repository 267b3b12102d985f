// SPDX-License-Identifier: GPL-3.0-or-later
// Turns speech events into words. VoSpeech keeps a chain of these and offers
// each event to them in turn at flush time; the standard handler holds the
// framework's own wording for every event name.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

class VoMenu;
class VoSpeech;
class VoSpeechEvent;

class VoSpeechEventHandler : public wxEvtHandler
{
public:
    VoSpeechEventHandler() = default;
    ~VoSpeechEventHandler() override = default;

    // Composes the event and speaks it through speech (DoSay). True stops
    // the chain: the event has been dealt with.
    virtual bool HandleSpeechEvent(VoSpeech& speech, VoSpeechEvent& event) = 0;

    // The handler after this one in the chain, or null.
    VoSpeechEventHandler* GetNextSpeechHandler() const { return m_next; }
    // Sets the next handler; VoSpeech does it as it pushes and pops handlers.
    void SetNextSpeechHandler(VoSpeechEventHandler* next) { m_next = next; }

    VoSpeechEventHandler* m_next = nullptr; // set by VoSpeech, which owns the chain

private:
    wxDECLARE_ABSTRACT_CLASS(VoSpeechEventHandler);
    wxDECLARE_NO_COPY_CLASS(VoSpeechEventHandler);
};

// The framework's wording. Returns true when it filters an event out (speech
// off, verbosity too low) and false otherwise, also after speaking, so that
// handlers behind it still see the event.
class VoStandardSpeechEventHandler : public VoSpeechEventHandler
{
public:
    VoStandardSpeechEventHandler() = default;

    bool HandleSpeechEvent(VoSpeech& speech, VoSpeechEvent& event) override;

    // The text the event yields at its verbosity, in R; the return value is
    // what HandleSpeechEvent returns. Does not look at the on/off switch or
    // the level, and speaks nothing.
    virtual bool ComposeSpeech(const VoSpeechEvent& event, wxString& text) const;

    // Removes one trailing "!", ",", ".", ":", ";" or "?".
    static void Strip(wxString& text);
    // Nothing for an empty text; otherwise strip, then the terminator and a
    // newline.
    static void Terminate(wxString& text, const wxString& terminator);

    // A longer listing of a menu's items is spoken this many at first: the
    // first words come at once, the rest as each piece has been said.
    static constexpr size_t kFirstListedItems = 200;
    // The size of each later piece.
    static constexpr size_t kListedItemsPerPiece = 1000;

private:
    // While HandleSpeechEvent composes, the most items a listing takes
    // (SIZE_MAX otherwise: ComposeSpeech gives the whole text), and where
    // ComposeSpeech stopped in the menu it listed.
    mutable size_t m_listLimit = size_t(-1);
    mutable size_t m_listedUpTo = 0;
    mutable const VoMenu* m_listedMenu = nullptr;
    // The menu listed was still gathering its entries: only its title was said.
    mutable bool m_countPending = false;

    wxDECLARE_DYNAMIC_CLASS(VoStandardSpeechEventHandler);
};

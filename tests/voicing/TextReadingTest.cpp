// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a text control by word, sentence and paragraph: what is spoken for
// each caret position and command, where the caret goes, and the
// description of the caret's place.
#include "voicing/VoSelfVoicing.h"
#include "voicing/VoTextCtrl.h"
#include "voicing/VoTextCtrlAdapter.h"

#include "VoicingFixtures.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <functional>

namespace
{

using namespace vo::test;

// Holds a shown frame with a label, a multi-line text and a single-line one, and calls the text
// adapters directly instead of sending keys. The recording handler takes the place of an engine,
// so tests see each speech event with its text, flags and level. An event above the policy's
// verbosity, which the base fixture sets to 3, is not recorded and looks the same as silence.
class TextReadingTest : public VoicingFixture
{
protected:
    void SetUp() override
    {
        // Must come first: it creates the view manager whose speech RecordEvents() hooks into.
        VoicingFixture::SetUp();
        RecordEvents();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Reading");
        // Created just before the multi-line text, which takes its spoken name from it: "&Story:"
        // is said as "Story.", without the mnemonic mark and the colon.
        m_label = new wxStaticText(m_frame, wxID_STATIC, "&Story:");
        m_text = new VoTextCtrl(m_frame, wxID_ANY, "", wxDefaultPosition, wxSize(300, 200), wxTE_MULTILINE);
        m_line = new VoTextCtrl(m_frame, wxID_ANY, "");
        m_frame->Show();
    }

    // What one command says (empty for nothing), with its flags checked.
    std::string Spoken(const std::function<bool()>& command)
    {
        // Drops whatever was queued or recorded earlier, so that the events counted below belong
        // to this command alone.
        TakeEvents();
        const bool said = command();
        const std::vector<SpokenEvent> events = TakeEvents();
        // The return value is part of the contract: true exactly when something was spoken.
        EXPECT_EQ(said, !events.empty());
        if (events.empty())
            return std::string();
        EXPECT_EQ(events.size(), 1u);
        // An exact comparison: text that is read out carries the content flag, while the focus
        // description in LongTextIsCutOnFocusButReadInFull has VoSPEECH_PURGE alone.
        EXPECT_EQ(events.back().flags, VoSPEECH_PURGE | VoSPEECH_CONTENT);
        return events.back().text;
    }

    VoTextCtrlAdapter& Reader() { return *m_text->GetAdapter(); }

    // The frame owns the three controls below, and the base TearDown() destroys every top-level
    // window, so nothing here is deleted by hand.
    wxFrame* m_frame = nullptr;
    wxStaticText* m_label = nullptr;
    VoTextCtrl* m_text = nullptr;
    VoTextCtrl* m_line = nullptr;
};

// Three paragraphs; the caret at the start, inside "Four", on the "?" that
// ends a sentence, and at the end.
const char kStory[] = "One two. Three!\nFour five? Six.\nSeven eight.";

struct ReadingCase
{
    // Key into the command map of the test that walks the table; an unknown name makes at() throw
    // and the test fail.
    const char* command;
    long caret;
    const char* spoken; // empty: nothing
    // Differs from caret only for next and previous commands that found a unit; it is then the
    // first character of that unit.
    long caretAfter;
};

// The lines start at 0, 16 and 32. A caret on closing punctuation still belongs to the word but no
// longer to the sentence: at 25, the "?", the current word is "five?" and the current sentence
// "Six.". Previous word from inside a word goes to that word's own start (18 to 16), but previous
// sentence and paragraph go to the unit before (18 to 9 and to 0). At 0 previous word is silent,
// while previous sentence and paragraph repeat the first one.
const ReadingCase kReadingCases[] = {
    {"READCURRENTWORD", 0, "One", 0},
    {"READCURRENTWORD", 18, "Four", 18},
    {"READCURRENTWORD", 25, "five?", 25},
    {"READCURRENTWORD", 44, "", 44},
    {"READNEXTWORD", 0, "two.", 4},
    {"READNEXTWORD", 18, "five?", 21},
    {"READNEXTWORD", 25, "Six.", 27},
    {"READNEXTWORD", 44, "", 44},
    {"READPREVIOUSWORD", 0, "", 0},
    {"READPREVIOUSWORD", 18, "Four", 16},
    {"READPREVIOUSWORD", 25, "five?", 21},
    {"READPREVIOUSWORD", 44, "eight.", 38},
    {"READCURRENTSENTENCE", 0, "One two.", 0},
    {"READCURRENTSENTENCE", 18, "Four five?", 18},
    {"READCURRENTSENTENCE", 25, "Six.", 25},
    {"READCURRENTSENTENCE", 44, "", 44},
    {"READNEXTSENTENCE", 0, "Three!", 9},
    {"READNEXTSENTENCE", 18, "Six.", 27},
    {"READNEXTSENTENCE", 25, "Six.", 27},
    {"READNEXTSENTENCE", 44, "", 44},
    {"READPREVIOUSSENTENCE", 0, "One two.", 0},
    {"READPREVIOUSSENTENCE", 18, "Three!", 9},
    {"READPREVIOUSSENTENCE", 25, "Four five?", 16},
    {"READPREVIOUSSENTENCE", 44, "Seven eight.", 32},
    {"READCURRENTPARAGRAPH", 0, "One two. Three!", 0},
    {"READCURRENTPARAGRAPH", 18, "Four five? Six.", 18},
    {"READCURRENTPARAGRAPH", 25, "Four five? Six.", 25},
    {"READCURRENTPARAGRAPH", 44, "Seven eight.", 44},
    {"READNEXTPARAGRAPH", 0, "Four five? Six.", 16},
    {"READNEXTPARAGRAPH", 18, "Seven eight.", 32},
    {"READNEXTPARAGRAPH", 25, "Seven eight.", 32},
    {"READNEXTPARAGRAPH", 44, "", 44},
    {"READPREVIOUSPARAGRAPH", 0, "One two. Three!", 0},
    {"READPREVIOUSPARAGRAPH", 18, "One two. Three!", 0},
    {"READPREVIOUSPARAGRAPH", 25, "One two. Three!", 0},
    {"READPREVIOUSPARAGRAPH", 44, "Four five? Six.", 16},
    {"READFROMHERE", 0, kStory, 0},
    {"READFROMHERE", 18, "ur five? Six.\nSeven eight.", 18},
    {"READFROMHERE", 25, "? Six.\nSeven eight.", 25},
    {"READFROMHERE", 44, "", 44},
    {"READALL", 25, kStory, 25},
    {"READALL", 44, kStory, 44},
};

TEST_F(TextReadingTest, EachCommandFromEachCaretPosition)
{
    m_text->SetValue(kStory);
    // The carets in the table are offsets into exactly this text; with a line break counted as two
    // characters the last position would be 46 and the rows would point elsewhere.
    ASSERT_EQ(m_text->GetLastPosition(), 44);
    // Each member function pointer is wrapped as a function taking the adapter, so one loop can
    // call them all by name.
    const std::map<std::string, std::function<bool(VoTextCtrlAdapter&)>> commands = {
        {"READCURRENTWORD", &VoTextCtrlAdapter::ReadCurrentWord},
        {"READNEXTWORD", &VoTextCtrlAdapter::ReadNextWord},
        {"READPREVIOUSWORD", &VoTextCtrlAdapter::ReadPreviousWord},
        {"READCURRENTSENTENCE", &VoTextCtrlAdapter::ReadCurrentSentence},
        {"READNEXTSENTENCE", &VoTextCtrlAdapter::ReadNextSentence},
        {"READPREVIOUSSENTENCE", &VoTextCtrlAdapter::ReadPreviousSentence},
        {"READCURRENTPARAGRAPH", &VoTextCtrlAdapter::ReadCurrentParagraph},
        {"READNEXTPARAGRAPH", &VoTextCtrlAdapter::ReadNextParagraph},
        {"READPREVIOUSPARAGRAPH", &VoTextCtrlAdapter::ReadPreviousParagraph},
        {"READFROMHERE", &VoTextCtrlAdapter::ReadFromHere},
        {"READALL", &VoTextCtrlAdapter::ReadAll},
    };
    for (const ReadingCase& c : kReadingCases)
    {
        SCOPED_TRACE(std::string(c.command) + " at " + std::to_string(c.caret));
        // Set anew for every row, because the next and previous commands of earlier rows have
        // moved the caret.
        m_text->SetInsertionPoint(c.caret);
        EXPECT_EQ(Spoken([&] { return commands.at(c.command)(Reader()); }), c.spoken);
        EXPECT_EQ(m_text->GetInsertionPoint(), c.caretAfter);
    }
}

// Carets between units lean forward: on the space of "Hello world" (5) the current word is
// "world", on the "." of "One." (3) the current sentence is "Two!", and on the empty line of
// "a\n\nsecond" (2) the current paragraph is "second". A single line break does not end a
// sentence. Blanks are not trimmed away: from 1 in three spaces, two are spoken.
TEST_F(TextReadingTest, UnitEdgesOfShortTexts)
{
    struct Case
    {
        const char* text;
        long caret;
        std::function<bool(VoTextCtrlAdapter&)> command;
        const char* spoken;
    };
    const Case cases[] = {
        {"One. Two! Three?", 6, &VoTextCtrlAdapter::ReadCurrentSentence, "Two!"},
        {"One. Two! Three?", 6, &VoTextCtrlAdapter::ReadNextSentence, "Three?"},
        {"One. Two! Three?", 1, &VoTextCtrlAdapter::ReadPreviousSentence, "One."},
        {"One. Two! Three?", 3, &VoTextCtrlAdapter::ReadCurrentSentence, "Two!"},
        {"One. Two! Three?", 12, &VoTextCtrlAdapter::ReadNextSentence, ""},
        {"Hello world", 5, &VoTextCtrlAdapter::ReadCurrentWord, "world"},
        {"Hello world", 8, &VoTextCtrlAdapter::ReadPreviousWord, "world"},
        {"Hello world", 6, &VoTextCtrlAdapter::ReadPreviousWord, "Hello"},
        {"a\n\nsecond", 2, &VoTextCtrlAdapter::ReadCurrentParagraph, "second"},
        {"A sentence\nacross lines. Next", 0, &VoTextCtrlAdapter::ReadCurrentSentence,
         "A sentence\nacross lines."},
        {"", 0, &VoTextCtrlAdapter::ReadAll, ""},
        {"", 0, &VoTextCtrlAdapter::ReadCurrentWord, ""},
        {"   ", 1, &VoTextCtrlAdapter::ReadFromHere, "  "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.caret));
        m_text->SetValue(c.text);
        m_text->SetInsertionPoint(c.caret);
        EXPECT_EQ(Spoken([&] { return c.command(Reader()); }), c.spoken);
    }
}

TEST_F(TextReadingTest, DescribingTheCaretsPlace)
{
    // Returns the text of the last event only; unlike Spoken() it checks neither the flags nor the
    // number of events.
    auto describe = [this](VoTextCtrl* ctrl)
    {
        TakeEvents();
        ctrl->GetAdapter()->DescribeTextPosition();
        const std::vector<SpokenEvent> events = TakeEvents();
        return events.empty() ? std::string() : events.back().text;
    };
    m_text->SetValue(kStory);
    m_text->SetInsertionPoint(18);
    EXPECT_EQ(describe(m_text), "Line 2, position 3. Current word is: Four.\n");
    m_text->SetInsertionPoint(44);
    // At the very end there is no current word, and that part is left out rather than spoken
    // empty.
    EXPECT_EQ(describe(m_text), "Line 3, position 13.\n");
    m_line->SetValue("Hello world");
    m_line->SetInsertionPoint(5);
    // A single-line control gives no line number but says its whole text. The caret is on the
    // space, so the current word is the one after it, as for ReadCurrentWord().
    EXPECT_EQ(describe(m_line), "Position 6. Text is Hello world.\n Current word is: world.\n");
    m_line->SetValue("");
    EXPECT_EQ(describe(m_line), "Position 1. Text is empty.\n");
}

TEST_F(TextReadingTest, LongTextIsCutOnFocusButReadInFull)
{
    const wxString text(wxT('x'), 1500);
    m_text->SetValue(text);
    TakeEvents();
    m_text->GetAdapter()->DescribeContext(true, true);
    std::vector<SpokenEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // The first 1000 characters are kept and the omission is said aloud. Note the argument orders:
    // wxString takes the character first, std::string the count.
    EXPECT_EQ(events[0].text,
              "multi-line text. Story.\n " + std::string(1000, 'x') + ". (remaining text omitted).\n");
    EXPECT_EQ(events[0].flags, VoSPEECH_PURGE);
    EXPECT_EQ(events[0].level, 1);
    // The limit is for descriptions only; a reading command gives all 1500 characters.
    EXPECT_EQ(Spoken([&] { return Reader().ReadAll(); }), std::string(1500, 'x'));

    // Exactly 1000 characters are spoken whole.
    m_text->SetValue(wxString(wxT('y'), 1000));
    EXPECT_EQ(m_text->GetAdapter()->GetContentText(true), std::string(1000, 'y'));
}

TEST_F(TextReadingTest, StateOfReadOnlyDisabledAndPasswordFields)
{
    m_line->SetValue("abc");
    m_line->SetEditable(false);
    EXPECT_EQ(m_line->GetAdapter()->GetStateText(true), "abc.\n read only.");
    // Undone before the control is disabled, so that the next text shows the disabled state alone.
    m_line->SetEditable(true);
    m_line->Enable(false);
    EXPECT_EQ(m_line->GetAdapter()->GetStateText(true), "abc.\n not available.");
    m_line->Enable(true);
    m_line->SetValue("");
    EXPECT_EQ(m_line->GetAdapter()->GetStateText(true), "empty");

    VoTextCtrl* password =
        new VoTextCtrl(m_frame, wxID_ANY, "hunter2", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    VoTextCtrlAdapter& adapter = *password->GetAdapter();
    EXPECT_EQ(adapter.GetKindName(), "password text");
    EXPECT_EQ(adapter.GetStateText(false), "There are 7 characters.\n");
    // Reading commands refuse outright and return false, while describing the position still
    // succeeds and has to do so without the content.
    EXPECT_FALSE(adapter.ReadAll());
    EXPECT_FALSE(adapter.ReadFromHere());
    EXPECT_FALSE(adapter.ReadCurrentSentence());
    EXPECT_TRUE(adapter.DescribeTextPosition());
    // Covers everything recorded since the start of the test, not just the position description.
    for (const SpokenEvent& e : TakeEvents())
        EXPECT_EQ(e.text.find("hunter"), std::string::npos) << e.text;
    password->SetValue("x");
    // The count is worded in the singular for one character.
    EXPECT_EQ(adapter.GetContentText(true), "There is 1 character.");
}

TEST_F(TextReadingTest, ATextControlTakesItsAdapterWithItWhenDestroyed)
{
    VoTextCtrl* text = new VoTextCtrl(m_frame, wxID_ANY, "going");
    ASSERT_EQ(FindAdapter(text), text->GetAdapter());
    // The toolkit asserts (a test failure here) on a window destroyed with
    // a handler still pushed; the sanitizer build sees a leaked adapter.
    text->Destroy();
    PumpFor(20);
    // The manager of the frame leaves the control's own adapter alone.
    VoSelfVoicing voicing(m_frame);
    // The manager must neither replace nor wrap an adapter that the control brought along; the
    // same pointer is expected after Adapt() and again after Unadapt().
    ASSERT_TRUE(voicing.Adapt());
    EXPECT_EQ(FindAdapter(m_text), m_text->GetAdapter());
    ASSERT_TRUE(voicing.Unadapt());
    EXPECT_EQ(FindAdapter(m_text), m_text->GetAdapter());
}

} // namespace

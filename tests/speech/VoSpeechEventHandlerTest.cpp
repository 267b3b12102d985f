// SPDX-License-Identifier: GPL-3.0-or-later
// The standard wording of speech events: what is said for each event name at
// each verbosity, after each kind of navigation, for menus of each shape.
#include "SpeechFixtures.h"

#include "menu/VoMenu.h"
#include "menu/VoMenuItem.h"
#include "speech/VoSpeechEventHandler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vo::test;

namespace
{

// Checks the words the standard handler speaks for an event, and when it speaks them. The tests
// build small menus, wrap a menu and one of its items in an event, pass it to the handler with a
// recording speech object, and compare what the main channel's recorder was given. Most cases are
// rows of a table run through one helper. The last tests cover listings spoken in several pieces:
// they need a running event loop, and they play the engine's part by clearing the recorder's
// speaking flag when a piece is meant to have ended.
VoMenuItem* AddItem(VoMenu& menu, const wxString& label, const wxString& kind, const wxString& description,
                    bool enabled = true)
{
    VoMenuItem* item = new VoMenuItem(label, description, label.Upper());
    item->SetKind(kind);
    item->Enable(enabled);
    menu.AddItem(item);
    return item;
}

// The menus the table speaks about.
struct Menus
{
    // The three mixed items differ on purpose: one has a kind, one is disabled with no
    // description, and the labels and descriptions end in different punctuation, which the wording
    // has to replace.
    Menus()
    {
        AddItem(mixed, wxT("Speech is on"), wxT("toggle"), wxT("Switch speech on and off."));
        AddItem(mixed, wxT("Open."), wxT(""), wxT(""), false);
        AddItem(mixed, wxT("Quit?"), wxT(""), wxT("Leave the program!"));
        mixed.SetSelection(0);
        AddItem(one, wxT("Only"), wxT(""), wxT("The only one"));
        one.SetSelection(0);
        AddItem(lost, wxT("First"), wxT(""), wxT(""));
        lost.SetSelection(7); // outside the items: no current item
    }

    // The question mark in the title is part of the test: it must be gone in "Menu Options;".
    VoMenu mixed{wxT("Options?")};
    VoMenu one{wxT("Solo")};
    VoMenu empty{wxT("Empty")};
    VoMenu lost{wxT("Lost")};
};

// The values only pick a menu in MenuOf; NoMenu gives a null pointer, for events that carry no
// menu.
enum Shape
{
    NoMenu,
    Mixed,
    One,
    Empty,
    Lost
};

struct Case
{
    const char* name;
    int verbosity;
    int hint;
    Shape shape;
    // Applied to the mixed menu only; the other menus keep the selection their constructor gave
    // them.
    int selection; // selection of the menu (mixed menu only)
    int item;      // index of the event's item in the menu, -1 for none
    const char* expected;
    // In the tables true goes with silence because the verbosity is too low. False covers spoken
    // events, and also events with nothing to say, such as an unknown name or a missing item.
    bool result; // what HandleSpeechEvent returns
};

// The listing without its opening line, so that Cat can put "Menu", "Up to menu", "Back to menu"
// or "Home menu is" in front. Unlike the short phrases, it marks the selected and the disabled
// item.
const char* const kMixedLong = "There are 3 items: \n"
                               " Item 1, toggle, Speech is on (selected).\n"
                               " Item 2, Open (disabled).\n"
                               " Item 3, Quit.\n";
// The same listing with a description line after each item. The item without a description still
// gets a line, holding only a full stop.
const char* const kMixedLongDescribed = "There are 3 items: \n"
                                        " Item 1, toggle, Speech is on (selected).\n"
                                        " Switch speech on and off.\n"
                                        " Item 2, Open (disabled).\n"
                                        " .\n"
                                        " Item 3, Quit.\n"
                                        " Leave the program.\n";

// An event about an item of a menu, as the controller sends it.
VoSpeechEvent MenuEvent(const char* name, int verbosity, int hint, VoMenu* menu, VoMenuItem* item)
{
    // Fields not set here, such as the text, level and flags, keep the event's defaults; tests
    // that need them set them afterwards.
    VoSpeechEvent event;
    event.m_eventName = name;
    event.m_verbosity = verbosity;
    event.m_navigationHint = hint;
    event.m_menu = menu;
    event.m_menuItem = item;
    return event;
}

std::string Cat(const char* a, const char* b)
{
    return std::string(a) + b;
}

class StandardWording : public ::testing::Test
{
protected:
    // Runs the standard handler on the event and returns what it spoke.
    std::string Speak(VoSpeechEvent& event, bool* result = nullptr)
    {
        // Only the main channel is read, so an event sent to the content channel would look silent
        // here. Clearing first keeps the words of an earlier call out of the result.
        RecordingHandler& main = m_speech.Recorder(0);
        main.m_spoken.clear();
        const bool r = m_handler.HandleSpeechEvent(m_speech.Speech(), event);
        if (result)
            *result = r;
        // Only the first entry is returned, so a second one would go unnoticed without this check.
        EXPECT_LE(main.m_spoken.size(), 1u) << "one DoSay per event";
        return main.m_spoken.empty() ? std::string() : main.m_spoken[0];
    }

    // The pointers lead into the fixture, which googletest builds afresh for each test, but they
    // are shared by all rows of a table within one test.
    VoMenu* MenuOf(Shape shape)
    {
        switch (shape)
        {
        case Mixed:
            return &m_menus.mixed;
        case One:
            return &m_menus.one;
        case Empty:
            return &m_menus.empty;
        case Lost:
            return &m_menus.lost;
        default:
            return nullptr;
        }
    }

    // Recorder 0 stands for the main channel and recorder 1 for the content channel.
    RecordedSpeech m_speech;
    VoStandardSpeechEventHandler m_handler;
    Menus m_menus;
};

} // namespace

TEST_F(StandardWording, ExamplesAreSpokenExactly)
{
    // A toggle in third place, selected at verbosity 3.
    {
        VoMenu menu(wxT("Main"));
        AddItem(menu, wxT("A"), wxT(""), wxT(""));
        AddItem(menu, wxT("B"), wxT(""), wxT(""));
        VoMenuItem* toggle = AddItem(menu, wxT("Speech is on"), wxT("toggle"), wxT("Switch."));
        // The spoken number comes from the item's place in the menu: the third item, index 2, is
        // "3".
        VoSpeechEvent event = MenuEvent("SELECTIONCHANGED", 3, 0, &menu, toggle);
        EXPECT_EQ(Speak(event), "Selecting 3, toggle, Speech is on.\n");
    }
    // Going up at verbosity 2.
    {
        VoMenu menu(wxT("Settings"));
        VoMenuItem* speech = AddItem(menu, wxT("Speech"), wxT(""), wxT("Speech settings."));
        AddItem(menu, wxT("Colours"), wxT(""), wxT(""));
        menu.SetSelection(0);
        // Verbosity 2 gives the short form: the title and the selection, with no count and no
        // list.
        VoSpeechEvent event = MenuEvent("REFRESHMENU", 2, VoNAVIGATION_UP, &menu, speech);
        EXPECT_EQ(Speak(event), "Up to menu Settings;\n The selection is 1, Speech.\n");
    }
    // A menu of two items at verbosity 3.
    {
        VoMenu menu(wxT("Main"));
        VoMenuItem* open = AddItem(menu, wxT("Open"), wxT(""), wxT("Opens a file."));
        AddItem(menu, wxT("Quit"), wxT(""), wxT("Leaves."));
        menu.SetSelection(0);
        // With no navigation hint, verbosity 3 already lists all items, but leaves their
        // descriptions out.
        VoSpeechEvent event = MenuEvent("REFRESHMENU", 3, 0, &menu, open);
        EXPECT_EQ(Speak(event),
                  "Menu Main;\n There are 2 items: \n Item 1, Open (selected).\n Item 2, Quit.\n");
    }
}

TEST_F(StandardWording, EventsByVerbosityHintAndMenuShape)
{
    // The table keeps plain character pointers, so these strings need names and must live until
    // the loop over the table is done.
    const std::string mixedLong3 = Cat("Menu Options;\n ", kMixedLong);
    const std::string mixedLong4 = Cat("Menu Options;\n ", kMixedLongDescribed);
    const std::string upLong4 = Cat("Up to menu Options;\n ", kMixedLongDescribed);
    const std::string backLong5 = Cat("Back to menu Options;\n ", kMixedLongDescribed);
    const std::string homeLong3 = Cat("Home menu is Options;\n ", kMixedLong);

    // Each event has a lowest verbosity, for example 2 for SELECTIONCHANGED and 3 for
    // ACTIVATEITEM; descriptions join in at 4, though ITEMLABELCHANGED has none even at 5. An
    // empty description is voiced as " ." after SELECTIONCHANGED but dropped after ACTIVATEITEM.
    // Menu announcements are short at 2 and long from 4. At 3 the hint decides: up or back gives
    // the short form, none or home the long one. A missing menu is noticed before the verbosity,
    // so REFRESHMENU at 1 without a menu gives false.
    const Case cases[] = {
        // Item events. The item phrase: position, kind, label; the label's
        // own final punctuation gives way to the terminator.
        {"SELECTIONCHANGED", 1, 0, Mixed, 0, 0, "", true},
        {"SELECTIONCHANGED", 2, 0, Mixed, 0, 0, "Selecting 1, toggle, Speech is on.\n", false},
        {"SELECTIONCHANGED", 3, 0, Mixed, 0, 2, "Selecting 3, Quit.\n", false},
        {"SELECTIONCHANGED", 4, 0, Mixed, 0, 0,
         "Selecting 1, toggle, Speech is on.\n Switch speech on and off.\n", false},
        {"SELECTIONCHANGED", 4, 0, Mixed, 0, 1, "Selecting 2, Open.\n .\n", false},
        {"SELECTIONCHANGED", 5, 0, Mixed, 0, 2, "Selecting 3, Quit.\n Leave the program.\n", false},
        {"SELECTIONCHANGED", 3, 0, Mixed, 0, -1, "", false},
        {"ACTIVATEITEM", 2, 0, Mixed, 0, 0, "", true},
        {"ACTIVATEITEM", 3, 0, Mixed, 0, 0, "Activating 1, toggle, Speech is on.\n", false},
        {"ACTIVATEITEM", 4, 0, Mixed, 0, 1, "Activating 2, Open.\n", false},
        {"ACTIVATEITEM", 4, 0, Mixed, 0, 2, "Activating 3, Quit.\n Leave the program.\n", false},
        {"ACTIVATEITEM", 3, 0, Mixed, 0, -1, "", false},
        {"DESCRIBEITEM", 1, 0, Mixed, 0, 2, "", true},
        {"DESCRIBEITEM", 2, 0, Mixed, 0, 2, "Item 3, Quit.\n", false},
        {"DESCRIBEITEM", 4, 0, Mixed, 0, 1, "Item 2, Open.\n .\n", false},
        {"TOGGLESELECTION", 1, 0, Mixed, 0, 0, "", true},
        {"TOGGLESELECTION", 2, 0, Mixed, 0, 0, "Toggled 1, Speech is on.\n", false},
        {"TOGGLESELECTION", 4, 0, Mixed, 0, 0, "Toggled 1, Speech is on.\n Switch speech on and off.\n",
         false},
        {"ITEMLABELCHANGED", 2, 0, Mixed, 0, 0, "", true},
        {"ITEMLABELCHANGED", 3, 0, Mixed, 0, 0, "Item changed: 1, Speech is on.\n", false},
        {"ITEMLABELCHANGED", 5, 0, Mixed, 0, 2, "Item changed: 3, Quit.\n", false},
        {"CHANGEVALUE", 1, 0, Mixed, 0, 0, "", true},
        {"CHANGEVALUE", 2, 0, Mixed, 0, 0, "", false},
        {"CHANGEVALUE", 5, 0, Mixed, 0, 0, "", false},
        // Unknown names, including a case variant of a known one.
        {"BOGUS", 5, 0, Mixed, 0, 0, "", false},
        {"selectionchanged", 5, 0, Mixed, 0, 0, "", false},
        // Menu announcements, short form.
        {"REFRESHMENU", 1, 0, Mixed, 0, 0, "", true},
        {"REFRESHMENU", 1, 0, NoMenu, 0, -1, "", false},
        {"REFRESHMENU", 2, 0, Mixed, 0, 0, "Menu Options;\n The selection is 1, toggle, Speech is on.\n",
         false},
        {"REFRESHMENU", 2, VoNAVIGATION_UP, Mixed, 0, 0,
         "Up to menu Options;\n The selection is 1, toggle, Speech is on.\n", false},
        {"REFRESHMENU", 2, VoNAVIGATION_HOME, Mixed, 2, 2, "Menu Options;\n The selection is 3, Quit.\n",
         false},
        {"REFRESHMENU", 3, VoNAVIGATION_UP, Mixed, 0, 0,
         "Up to menu Options;\n The selection is 1, toggle, Speech is on.\n", false},
        {"REFRESHMENU", 3, VoNAVIGATION_BACK, Mixed, 2, 2,
         "Back to menu Options;\n The selection is 3, Quit.\n", false},
        {"REFRESHMENU", 2, 0, Mixed, 0, -1, "Menu Options;\n The selection is 1, toggle, Speech is on.\n",
         false},
        {"REFRESHMENU", 2, 0, Empty, 0, -1, "Menu Empty;\n", false},
        {"REFRESHMENU", 2, 0, Lost, 0, -1, "Menu Lost;\n", false},
        {"REFRESHMENU", 3, 0, NoMenu, 0, -1, "", false},
        // Long form.
        {"REFRESHMENU", 3, 0, Mixed, 0, 0, mixedLong3.c_str(), false},
        {"REFRESHMENU", 3, VoNAVIGATION_HOME, Mixed, 0, 0, mixedLong3.c_str(), false},
        {"REFRESHMENU", 4, 0, Mixed, 0, 0, mixedLong4.c_str(), false},
        {"REFRESHMENU", 4, VoNAVIGATION_UP, Mixed, 0, 0, upLong4.c_str(), false},
        {"REFRESHMENU", 5, VoNAVIGATION_BACK, Mixed, 0, 0, backLong5.c_str(), false},
        {"REFRESHMENU", 3, 0, Empty, 0, -1, "Menu Empty;\n There are 0 items: \n", false},
        {"REFRESHMENU", 4, 0, Empty, 0, -1, "Menu Empty;\n There are 0 items: \n", false},
        {"REFRESHMENU", 3, 0, One, 0, 0, "Menu Solo;\n There is 1 item: \n Item 1, Only (selected).\n",
         false},
        {"REFRESHMENU", 4, 0, One, 0, 0,
         "Menu Solo;\n There is 1 item: \n Item 1, Only (selected).\n The only one.\n", false},
        {"REFRESHMENU", 3, 0, Lost, 0, -1, "Menu Lost;\n There is 1 item: \n Item 1, First.\n", false},
        {"DESCRIBECONTEXT", 1, 0, Mixed, 0, 0, "", true},
        {"DESCRIBECONTEXT", 2, VoNAVIGATION_BACK, One, 0, 0,
         "Back to menu Solo;\n The selection is 1, Only.\n", false},
        {"DESCRIBECONTEXT", 4, 0, Mixed, 0, 0, mixedLong4.c_str(), false},
        {"INITIALVIEW", 1, 0, Mixed, 0, 0, "", true},
        {"INITIALVIEW", 2, 0, Mixed, 0, 0,
         "Home menu is Options;\n The selection is 1, toggle, Speech is on.\n", false},
        {"INITIALVIEW", 3, VoNAVIGATION_UP, Mixed, 0, 0,
         "Home menu is Options;\n The selection is 1, toggle, Speech is on.\n", false},
        {"INITIALVIEW", 3, 0, Mixed, 0, 0, homeLong3.c_str(), false},
        {"INITIALVIEW", 3, 0, Empty, 0, -1, "Home menu is Empty;\n There are 0 items: \n", false},
        {"INITIALVIEW", 2, 0, NoMenu, 0, -1, "", false},
    };

    // Traced for REFRESHMENU at 3 with the back hint: selection 2 is the third item, and the hint
    // keeps the form short, so the text is "Back to menu Options;" followed by "The selection is
    // 3, Quit."
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " at verbosity " << c.verbosity << ", hint " << c.hint
                                        << ", shape " << c.shape << ", item " << c.item);
        VoMenu* menu = MenuOf(c.shape);
        // The rows share one mixed menu, so its selection is set anew each time. The lost menu
        // must not be touched, since its selection outside the items is what makes it a case.
        if (c.shape == Mixed)
            menu->SetSelection(c.selection);
        // An item of -1 must not reach the cast, where it would become a huge index.
        VoSpeechEvent event = MenuEvent(c.name, c.verbosity, c.hint, menu,
                                        (menu && c.item >= 0) ? menu->GetItem(size_t(c.item)) : nullptr);
        // Starts as the opposite of the expected value, so a result that was not written cannot
        // pass.
        bool result = !c.result;
        EXPECT_EQ(Speak(event, &result), c.expected);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(StandardWording, TextIsSpokenUnchangedFromItsLevelUp)
{
    // A text is spoken once the verbosity reaches its level: "Later" at level 2 is silent at 1 and
    // spoken at 2. Line breaks and outer spaces stay as they are.
    struct
    {
        const char* text;
        int level;
        int verbosity;
        const char* expected;
        bool result;
    } const cases[] = {
        {"Hello world?", 0, 1, "Hello world?", false}, // no strip or terminator for plain text
        {" two\nlines ", 0, 3, " two\nlines ", false},
        {"Later", 2, 1, "", true},
        {"Later", 2, 2, "Later", false},
        {"", 0, 5, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" level " << c.level << " at " << c.verbosity);
        VoSpeechEvent event;
        event.m_eventName = wxT("TEXT");
        event.m_text = wxString::FromUTF8(c.text);
        event.m_level = c.level;
        event.m_verbosity = c.verbosity;
        bool result = !c.result;
        EXPECT_EQ(Speak(event, &result), c.expected);
        EXPECT_EQ(result, c.result);
    }
    // The events carry no content flag, so the second channel must have stayed silent through all
    // the cases.
    EXPECT_TRUE(m_speech.Recorder(1).m_spoken.empty());
}

TEST_F(StandardWording, SpeechOffSaysNothingForAnyEvent)
{
    // With speech off the answer is true even for BOGUS, which gives false when speech is on, so
    // the switch is looked at before the name.
    m_speech.Speech().GetPolicy().EnableSpeech(false);
    for (const char* name : {"TEXT", "SELECTIONCHANGED", "REFRESHMENU", "INITIALVIEW", "BOGUS"})
    {
        SCOPED_TRACE(name);
        VoSpeechEvent event = MenuEvent(name, 5, 0, &m_menus.mixed, m_menus.mixed.GetItem(0));
        // Gives the TEXT event something to say, so that its silence can only come from the
        // switch.
        event.m_text = wxT("Hello");
        bool result = false;
        EXPECT_EQ(Speak(event, &result), "");
        EXPECT_TRUE(result);
    }
}

TEST_F(StandardWording, ContentEventsGoToTheResolvedContentChannel)
{
    VoSpeechEvent event;
    event.m_eventName = wxT("TEXT");
    event.m_text = wxT("content");
    event.m_verbosity = 3;
    event.m_flags = VoSPEECH_CONTENT;
    // The handler is called directly because Speak looks at the main recorder only.
    m_handler.HandleSpeechEvent(m_speech.Speech(), event);
    EXPECT_EQ(m_speech.Spoken(1), std::vector<std::string>{"content"});
    EXPECT_TRUE(m_speech.Spoken(0).empty());

    // With one voice the same event, flag unchanged, now ends up on the main channel.
    m_speech.Speech().GetPolicy().EnableMultipleVoices(false);
    m_handler.HandleSpeechEvent(m_speech.Speech(), event);
    EXPECT_EQ(m_speech.Spoken(0), std::vector<std::string>{"content"});
    // Still the one entry from the first call; the recorders are not cleared in between.
    EXPECT_EQ(m_speech.Spoken(1).size(), 1u);
}

TEST_F(StandardWording, EventWithoutVerbosityUsesThePolicy)
{
    m_speech.Speech().GetPolicy().SetVerbosity(1);
    // A verbosity of -1 means the event sets none, and the policy's value is used.
    VoSpeechEvent event = MenuEvent("SELECTIONCHANGED", -1, 0, &m_menus.mixed, m_menus.mixed.GetItem(2));
    EXPECT_EQ(Speak(event), "");
    m_speech.Speech().GetPolicy().SetVerbosity(2);
    // Set again so that the second run asks the policy even if the first call filled the field in.
    event.m_verbosity = -1;
    EXPECT_EQ(Speak(event), "Selecting 3, Quit.\n");
}

// Strip takes off at most one closing mark, so "a?!" becomes "a?"; spaces and brackets stay.
// Terminate replaces that one mark with its own and adds a line break: "a.." loses one stop, gets
// one back and ends as "a..\n". An empty text stays empty, while a lone "?" turns into ".\n".
TEST(SpeechText, StripAndTerminate)
{
    struct
    {
        const char* in;
        const char* stripped;
        const char* terminated;
    } const cases[] = {
        {"", "", ""},          {"Quit?", "Quit", "Quit.\n"}, {"Wow!", "Wow", "Wow.\n"},
        {"a,", "a", "a.\n"},   {"a:", "a", "a.\n"},          {"a;", "a", "a.\n"},
        {"a.", "a", "a.\n"},   {"a..", "a.", "a..\n"},       {"a?!", "a?", "a?.\n"},
        {"a ", "a ", "a .\n"}, {"a)", "a)", "a).\n"},        {"?", "", ".\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        // Both functions change their argument in place, so each gets its own copy of the input.
        wxString s = c.in;
        VoStandardSpeechEventHandler::Strip(s);
        EXPECT_EQ(s.utf8_string(), c.stripped);
        wxString t = c.in;
        VoStandardSpeechEventHandler::Terminate(t, wxT("."));
        EXPECT_EQ(t.utf8_string(), c.terminated);
    }
}

namespace
{

// Entries "Entry 1", "Entry 2"... of a menu, made only when reached.
class NumberedSource : public VoMenuItemSource
{
public:
    explicit NumberedSource(size_t count) : m_count(count) {}
    size_t GetCount() const override { return m_count; }
    // Labels can be had without this call, which is how a long menu can be listed without making
    // its items.
    VoMenuItem* MakeItem(size_t index) override { return new VoMenuItem(GetLabel(index), "", GetId(index)); }
    // The index counts from 0 and the label from 1, so an entry's label matches its spoken
    // position in a menu that holds nothing else.
    wxString GetLabel(size_t index) override { return wxString::Format("Entry %zu", index + 1); }
    wxString GetId(size_t index) override { return GetLabel(index); }
    int GetStyle(size_t) override { return 0; }

private:
    size_t m_count;
};

// An event loop running for the test's timers.
struct RunningLoop
{
    // Declared before the activator, which points to it: members are destroyed in reverse order,
    // so the loop is deactivated before it goes away.
    wxGUIEventLoop loop;
    wxEventLoopActivator active{&loop};
};

bool StartsWith(const std::string& text, const std::string& start)
{
    // A text shorter than the start compares as unequal, so no length check is needed here.
    return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length has to be checked first: with a shorter text the subtraction would wrap around
    // and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// A long listing starts with its first items at once; each further piece
// follows when the engine has said the one before, and together they are
// the whole listing.
TEST_F(StandardWording, ALongListingIsSpokenInPiecesAsEachIsSaid)
{
    // Later pieces are sent from the event loop, so one has to be active before the event is
    // handled.
    RunningLoop running;
    VoMenu menu(wxT("Long"));
    // Enough for three pieces: items 1 to 200, then 1000 items up to 1200, then the remaining 250.
    menu.AddItems(std::make_unique<NumberedSource>(1450));
    menu.SetSelection(700);
    RecordingHandler& engine = m_speech.Recorder(0);
    // The recorder now reports that it is speaking after each Speak, until the test clears
    // m_speaking to say that the piece has ended.
    engine.m_speakingAfterSpeak = true;
    VoSpeechEvent event = MenuEvent("REFRESHMENU", 3, 0, &menu, nullptr);
    m_handler.HandleSpeechEvent(m_speech.Speech(), event);
    // A reference, so pieces spoken later show up in it.
    const std::vector<std::string>& spoken = engine.m_spoken;
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_TRUE(StartsWith(spoken[0], "Menu Long;\n There are 1450 items: \n Item 1, Entry 1.\n"))
        << spoken[0];
    // The first piece is kept shorter than the later ones and ends on a whole item.
    EXPECT_TRUE(EndsWith(spoken[0], " Item 199, Entry 199.\n Item 200, Entry 200.\n"));
    EXPECT_EQ(menu.PeekItem(0), nullptr) << "listed without making items";

    // Gives a piece sent too early the time to show up.
    PumpFor(60);
    EXPECT_EQ(spoken.size(), 1u) << "nothing while the engine speaks";
    const std::vector<std::pair<std::string, std::string>> pieces = {
        {" Item 201, Entry 201.\n", " Item 1200, Entry 1200.\n"},
        {" Item 1201, Entry 1201.\n", " Item 1450, Entry 1450.\n"}};
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        // The engine is heard speaking each piece before it ends.
        PumpFor(50);
        // The engine falls silent, which is the signal for the next piece.
        engine.m_speaking = false;
        // With the first piece already there, round i waits for entry i + 2 in total.
        ASSERT_TRUE(PumpUntil([&] { return spoken.size() == i + 2; }, 3000)) << "piece " << i + 2;
        EXPECT_TRUE(StartsWith(spoken[i + 1], pieces[i].first)) << spoken[i + 1].substr(0, 60);
        EXPECT_TRUE(EndsWith(spoken[i + 1], pieces[i].second));
    }
    // Selection index 700 is item 701, which falls in the second piece (201 to 1200); the mark
    // must survive the splitting.
    EXPECT_NE(spoken[1].find(" Item 701, Entry 701 (selected).\n"), std::string::npos);
    PumpFor(50);
    engine.m_speaking = false;
    PumpFor(80);
    EXPECT_EQ(spoken.size(), 3u) << "nothing after the last item";

    wxString whole;
    m_handler.ComposeSpeech(event, whole);
    // Joined without anything in between, the pieces must equal the whole text, so no item or line
    // break is lost or doubled at a seam.
    EXPECT_EQ(spoken[0] + spoken[1] + spoken[2], whole.utf8_string()) << "ComposeSpeech still gives it whole";
    // Each piece is a history entry of its own.
    EXPECT_EQ(m_speech.Speech().GetHistory().GetCount(), 3u);
}

TEST_F(StandardWording, TheRestOfAListingIsDroppedByNewWordsAStopOrTheMenusEnd)
{
    // Without a running loop no further piece could come, and the test would pass for the wrong
    // reason.
    RunningLoop running;
    RecordingHandler& engine = m_speech.Recorder(0);
    engine.m_speakingAfterSpeak = true;
    for (const char* how : {"new words", "stop", "menu gone"})
    {
        SCOPED_TRACE(how);
        engine.m_spoken.clear();
        // Held by pointer so that the last case can destroy the menu while part of its listing is
        // still waiting.
        auto menu = std::make_unique<VoMenu>(wxT("Long"));
        // More than the 200 items of the first piece, so there is a rest to drop.
        menu->AddItems(std::make_unique<NumberedSource>(600));
        VoSpeechEvent event = MenuEvent("REFRESHMENU", 3, 0, menu.get(), nullptr);
        m_handler.HandleSpeechEvent(m_speech.Speech(), event);
        ASSERT_EQ(engine.m_spoken.size(), 1u);
        if (std::string(how) == "new words")
            m_speech.Speech().DoSay(wxT("Something else"), VoCHANNEL_MAIN);
        else if (std::string(how) == "stop")
            m_speech.Speech().StopChannel(VoCHANNEL_MAIN);
        else
            menu.reset();
        // Counted after the interruption, because the new words are an entry themselves: 2 in that
        // case, 1 in the others.
        const size_t said = engine.m_spoken.size();
        PumpFor(50);
        // The moment at which a listing still waiting would go on; from here the count must not
        // change.
        engine.m_speaking = false;
        PumpFor(80);
        EXPECT_EQ(engine.m_spoken.size(), said);
    }
}

// A menu still gathering its entries (a large folder being read) is heard
// by its title at once; the count and the items follow.
TEST_F(StandardWording, AMenuStillGatheringItsEntriesIsHeardByItsTitleFirst)
{
    RunningLoop running;
    VoMenu menu(wxT("Folder"));
    menu.AddItem(new VoMenuItem(wxT("Cancel"), wxT(""), wxT("CANCEL")));
    // The test holds the promise, and so decides when the folder counts as read.
    std::promise<std::unique_ptr<VoMenuItemSource>> entries;
    menu.SetPendingItems(entries.get_future());
    RecordingHandler& engine = m_speech.Recorder(0);
    engine.m_speakingAfterSpeak = true;
    VoSpeechEvent event = MenuEvent("REFRESHMENU", 3, 0, &menu, nullptr);
    m_handler.HandleSpeechEvent(m_speech.Speech(), event);
    // No count yet: only Cancel is there, and "1 item" would soon be wrong.
    ASSERT_EQ(engine.m_spoken, std::vector<std::string>{"Menu Folder;\n"});
    // The entries arrive while the title is still being spoken; the rest waits for the engine to
    // finish it.
    entries.set_value(std::make_unique<NumberedSource>(2));
    PumpFor(50);
    engine.m_speaking = false;
    ASSERT_TRUE(PumpUntil([&] { return engine.m_spoken.size() == 2; }, 3000));
    // Cancel and the two entries make three. The positions run on across both, so "Entry 1" is
    // item 2.
    EXPECT_EQ(engine.m_spoken[1],
              " There are 3 items: \n Item 1, Cancel (selected).\n Item 2, Entry 1.\n Item 3, Entry 2.\n");
}

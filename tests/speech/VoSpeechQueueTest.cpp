// SPDX-License-Identifier: GPL-3.0-or-later
// Queueing, purging, flushing and batching of speech events: what reaches
// each channel's engine, and as how many utterances.
#include "SpeechFixtures.h"

#include "menu/VoMenu.h"
#include "menu/VoMenuItem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vo::test;

namespace
{

using Lines = std::vector<std::string>;

// A handler placed in front of the standard one that runs a test's action
// for one event name.
class ActionHandler : public VoSpeechEventHandler
{
public:
    // The name picks the one event the action runs for, and the action's result is returned as the
    // handler's own, so a test decides whether the dispatch stops here.
    ActionHandler(const wxString& name, std::function<bool(VoSpeech&, VoSpeechEvent&)> action)
        : m_name(name), m_action(std::move(action))
    {
    }
    ~ActionHandler() override { ++sm_deleted; }

    bool HandleSpeechEvent(VoSpeech& speech, VoSpeechEvent& event) override
    {
        // Noted before the name is compared, so the list also holds the events this handler lets
        // pass.
        m_seen.push_back(event.m_eventName.utf8_string());
        if (event.m_eventName == m_name)
            return m_action(speech, event);
        // False hands the event on to the next handler in the chain.
        return false;
    }

    std::vector<std::string> m_seen;
    // Shared by all handlers and not reset between tests, so a test that reads it sets it to 0
    // first.
    static int sm_deleted;

private:
    wxString m_name;
    std::function<bool(VoSpeech&, VoSpeechEvent&)> m_action;
};

int ActionHandler::sm_deleted = 0;

// Google Test builds a new fixture for each test, so each starts with its own speech object and
// empty recorders. Recorder 0 stands for the main channel and recorder 1 for content.
class SpeechQueue : public ::testing::Test
{
protected:
    VoSpeech& Speech() { return m_rec.Speech(); }
    const Lines& Main() const { return m_rec.Spoken(0); }
    const Lines& Content() const { return m_rec.Spoken(1); }

    RecordedSpeech m_rec;
};

} // namespace

TEST_F(SpeechQueue, EventsWaitForTheFlushAndBecomeOneUtterance)
{
    Speech().Say(wxT("First"));
    Speech().Say(wxT("Second"));
    EXPECT_TRUE(Main().empty());
    EXPECT_EQ(Speech().GetQueueLength(VoCHANNEL_MAIN), 2u);
    Speech().Flush();
    // Each event's text is put after a line break, the first one too, and the pieces are joined
    // into one string.
    EXPECT_EQ(Main(), Lines{"\nFirst\nSecond"});
    // A single entry here proves a single call to the engine, made with the asynchronous flag.
    EXPECT_EQ(m_rec.Recorder(0).m_options, std::vector<int>{wxTTS_SPEAK_ASYNC});
    EXPECT_EQ(Speech().GetQueueLength(VoCHANNEL_ALL), 0u);
    EXPECT_TRUE(Content().empty());

    // Nothing pending: nothing spoken.
    Speech().Flush();
    EXPECT_EQ(Main().size(), 1u);
}

TEST_F(SpeechQueue, EmptyTextProducesNoSpeech)
{
    Speech().Say(wxT(""));
    Speech().Flush();
    EXPECT_TRUE(Main().empty());
    // The flush must close its batch even when there was nothing to say; otherwise later text
    // would be held back.
    EXPECT_FALSE(Speech().IsBatching(VoCHANNEL_MAIN));
}

// Both channels speak into one record: the main channel's utterance goes
// out first, whichever channel's events were queued first, and each
// utterance handed to an engine is counted on its own channel.
TEST_F(SpeechQueue, FlushSpeaksTheMainChannelFirstAndCountsEachUtterance)
{
    Lines both;
    for (int c : {0, 1})
    {
        // Both recorders append to the same list, which shows the order between the channels;
        // separate lists could not. The tag tells which engine was called.
        m_rec.Recorder(c).m_sharedLog = &both;
        m_rec.Recorder(c).m_tag = c ? "content:" : "main:";
    }
    Speech().Say(wxT("document"), VoSPEECH_CONTENT);
    Speech().Say(wxT("interface"));
    Speech().Say(wxT("more document"), VoSPEECH_CONTENT);
    EXPECT_EQ(Speech().GetUtteranceCount(), 0u) << "nothing goes out before the flush";
    Speech().Flush();
    EXPECT_EQ(both, (Lines{"main:\ninterface", "content:\ndocument\nmore document"}));
    EXPECT_EQ(Speech().GetUtteranceCount(VoCHANNEL_MAIN), 1u);
    EXPECT_EQ(Speech().GetUtteranceCount(VoCHANNEL_CONTENT), 1u);
    EXPECT_EQ(Speech().GetUtteranceCount(VoCHANNEL_ALL), 2u);

    // Nothing to say is not an utterance; one the engine refuses still is.
    Speech().Say(wxT(""));
    Speech().Flush();
    EXPECT_EQ(Speech().GetUtteranceCount(), 2u);
    // The count goes up when an utterance is handed over, whatever the engine answers: content
    // goes from 1 to 2 although this one fails.
    m_rec.Recorder(1).m_speakResult = false;
    Speech().Say(wxT("refused"), VoSPEECH_CONTENT | VoSPEECH_NOW);
    EXPECT_EQ(Speech().GetUtteranceCount(VoCHANNEL_CONTENT), 2u);

    // With multiple voices off, content goes out, and is counted, on the
    // main channel.
    Speech().GetPolicy().EnableMultipleVoices(false);
    Speech().Say(wxT("document"), VoSPEECH_CONTENT | VoSPEECH_NOW);
    Speech().Say(wxT("again"), VoSPEECH_CONTENT | VoSPEECH_NOW);
    EXPECT_EQ(both.back(), "main:\nagain");
    // The two content texts raise the main count from 1 to 3, and asking for the content channel
    // gives that same 3. The content channel's own 2 are not lost: the total is 3 + 2 = 5.
    EXPECT_EQ(Speech().GetUtteranceCount(VoCHANNEL_MAIN), 3u);
    EXPECT_EQ(Speech().GetUtteranceCount(VoCHANNEL_CONTENT), 3u) << "resolves to the main channel";
    EXPECT_EQ(Speech().GetUtteranceCount(VoCHANNEL_ALL), 5u);
}

TEST_F(SpeechQueue, AHeldChannelKeepsItsQueueUntilReleasedAndPurgingStillApplies)
{
    // While a channel is held its events go on being queued and purged, but neither a flush nor an
    // event flagged to be said now gets anything out of it.
    Speech().Hold(VoCHANNEL_MAIN);
    Speech().Say(wxT("showing dialog"), VoSPEECH_PURGE | VoSPEECH_KEEP);
    // A purge runs before its own event is queued. This one spares the dialog text, which is
    // flagged to be kept; the next one drops this button text and adds its own, so the button is
    // spoken once.
    Speech().Say(wxT("button. OK."), VoSPEECH_PURGE);
    Speech().Say(wxT("button. OK."), VoSPEECH_PURGE);
    Speech().Say(wxT("now"), VoSPEECH_NOW);
    Speech().Say(wxT("notes"), VoSPEECH_CONTENT | VoSPEECH_NOW);
    EXPECT_TRUE(Speech().IsHeld(VoCHANNEL_MAIN));
    EXPECT_EQ(Speech().GetUtteranceCount(VoCHANNEL_MAIN), 0u) << "held, even for an event to say now";
    EXPECT_EQ(m_rec.Recorder(1).m_spoken, std::vector<std::string>{"\nnotes"})
        << "the other channel is not held";

    EXPECT_TRUE(Speech().Release(VoCHANNEL_MAIN));
    EXPECT_FALSE(Speech().IsHeld(VoCHANNEL_MAIN));
    EXPECT_FALSE(Speech().Release(VoCHANNEL_MAIN)) << "not held any more";
    Speech().Flush();
    // One string, so all that waited goes out as one utterance, with the text to be said now in
    // its turn at the end.
    EXPECT_EQ(m_rec.Recorder(0).m_spoken, std::vector<std::string>{"\nshowing dialog\nbutton. OK.\nnow"});
}

TEST_F(SpeechQueue, PurgeDropsUnkeptEventsOfItsChannelOnly)
{
    struct
    {
        const char* what;
        // The flags of the fifth and last event, the only thing that differs between the cases.
        // Its purge works on the four events queued before it, and the event itself is always
        // spoken.
        int lastFlags;
        Lines main;
        Lines content;
    } const cases[] = {
        {"no purge", 0, {"\nkept\ndropped\nlast"}, {"\nold content\nkept content"}},
        {"purge", VoSPEECH_PURGE, {"\nkept\nlast"}, {"\nold content\nkept content"}},
        {"purge all", VoSPEECH_PURGE_ALL, {"\nkept\nlast"}, {"\nkept content"}},
        // With both bits only the event's own channel is purged.
        {"purge and purge all",
         VoSPEECH_PURGE | VoSPEECH_PURGE_ALL,
         {"\nkept\nlast"},
         {"\nold content\nkept content"}},
        {"purge on content",
         VoSPEECH_PURGE | VoSPEECH_CONTENT,
         {"\nkept\ndropped"},
         {"\nkept content\nlast"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets its own recorder, so that no utterance or queued event of the case before
        // it shows up in the result.
        RecordedSpeech rec;
        VoSpeech& speech = rec.Speech();
        speech.Say(wxT("kept"), VoSPEECH_KEEP);
        speech.Say(wxT("dropped"));
        speech.Say(wxT("old content"), VoSPEECH_CONTENT);
        speech.Say(wxT("kept content"), VoSPEECH_CONTENT | VoSPEECH_KEEP);
        speech.Say(wxT("last"), c.lastFlags);
        speech.Flush();
        EXPECT_EQ(rec.Spoken(0), c.main);
        EXPECT_EQ(rec.Spoken(1), c.content);
    }
}

TEST_F(SpeechQueue, PurgeAndClearQueueByChannel)
{
    Speech().Say(wxT("a"), VoSPEECH_KEEP);
    Speech().Say(wxT("b"));
    Speech().Say(wxT("c"), VoSPEECH_KEEP);
    Speech().Say(wxT("x"), VoSPEECH_CONTENT);
    // Drops b and leaves a and c, which are flagged to be kept. The content queue is not touched
    // until the purge of all channels removes x.
    Speech().PurgeQueue(VoCHANNEL_MAIN);
    EXPECT_EQ(Speech().GetQueueLength(VoCHANNEL_MAIN), 2u);
    EXPECT_EQ(Speech().GetQueueLength(VoCHANNEL_CONTENT), 1u);
    Speech().PurgeQueue(VoCHANNEL_ALL);
    EXPECT_EQ(Speech().GetQueueLength(VoCHANNEL_CONTENT), 0u);
    Speech().Say(wxT("y"), VoSPEECH_CONTENT);
    // Clearing one channel leaves the other's queue alone: y goes, a and c stay.
    Speech().ClearQueue(VoCHANNEL_CONTENT);
    EXPECT_EQ(Speech().GetQueueLength(VoCHANNEL_MAIN), 2u);
    Speech().Flush();
    EXPECT_EQ(Main(), Lines{"\na\nc"}); // kept ones keep their order
    EXPECT_TRUE(Content().empty());

    Speech().Say(wxT("p"), VoSPEECH_KEEP);
    Speech().Say(wxT("q"), VoSPEECH_CONTENT | VoSPEECH_KEEP);
    // Unlike a purge, clearing also removes the events flagged to be kept, so neither p nor q is
    // spoken and the main recorder still has its one utterance.
    Speech().ClearQueue(VoCHANNEL_ALL);
    Speech().Flush();
    EXPECT_EQ(Main().size(), 1u);
    EXPECT_TRUE(Content().empty());
}

TEST_F(SpeechQueue, ContentEventsUseTheMainChannelWhileMultipleVoicesAreOff)
{
    Speech().GetPolicy().EnableMultipleVoices(false);
    Speech().Say(wxT("interface"));
    Speech().Say(wxT("document"), VoSPEECH_CONTENT);
    // The channel is resolved as early as queueing: both events wait in the main queue, in the
    // order they were said.
    EXPECT_EQ(Speech().GetQueueLength(VoCHANNEL_MAIN), 2u);
    Speech().Flush();
    EXPECT_EQ(Main(), Lines{"\ninterface\ndocument"});
    EXPECT_TRUE(Content().empty());

    // A content event's purge lands on the main queue too.
    Speech().Say(wxT("interface"));
    Speech().Say(wxT("document"), VoSPEECH_CONTENT | VoSPEECH_PURGE);
    Speech().Flush();
    EXPECT_EQ(Main(), (Lines{"\ninterface\ndocument", "\ndocument"}));
    EXPECT_TRUE(Content().empty());
}

TEST_F(SpeechQueue, VerbosityIsFrozenWhenTheEventIsQueued)
{
    VoMenu menu(wxT("Main"));
    VoMenuItem* open = new VoMenuItem(wxT("Open"), wxT("Opens."), wxT("OPEN"));
    menu.AddItem(open);
    VoSpeechEvent event;
    event.m_eventName = wxT("SELECTIONCHANGED");
    event.m_menu = &menu;
    event.m_menuItem = open;

    Speech().GetPolicy().SetVerbosity(4);
    Speech().EmitSpeech(event);
    // A verbosity of -1 means that none was set. The policy's value is filled in on the queued
    // copy only, so the same event can be emitted again and pick up the policy as it is then.
    EXPECT_EQ(event.m_verbosity, -1) << "the caller's event is not changed";
    Speech().GetPolicy().SetVerbosity(1);
    Speech().EmitSpeech(event);
    // Neither queued event uses this 3, since both took their verbosity when they were emitted. It
    // is there to show that a flush does not look at the policy again.
    Speech().GetPolicy().SetVerbosity(3);
    Speech().Flush();
    // The first at 4 (with description), the second at 1 (nothing).
    EXPECT_EQ(Main(), Lines{"\nSelecting 1, Open.\n Opens.\n"});

    // An explicit verbosity wins over the policy.
    Speech().GetPolicy().SetVerbosity(1);
    event.m_eventName = wxT("DESCRIBECONTEXT");
    // The policy is at 1 here, but a value set on the event itself is left alone, so the full
    // description is spoken.
    event.m_verbosity = 5;
    Speech().EmitSpeech(event);
    Speech().Flush();
    ASSERT_EQ(Main().size(), 2u);
    EXPECT_EQ(Main()[1], "\nMenu Main;\n There is 1 item: \n Item 1, Open (selected).\n Opens.\n");

    // The level is compared with the frozen verbosity too.
    Speech().Say(wxT("chatty"), 0, 2);
    Speech().GetPolicy().SetVerbosity(5);
    Speech().Flush();
    EXPECT_EQ(Main().size(), 2u);
}

TEST_F(SpeechQueue, EventsEmittedDuringAFlushAreSpokenInTheSamePass)
{
    auto* handler = new ActionHandler(wxT("CHAIN"),
                                      [](VoSpeech& speech, VoSpeechEvent&)
                                      {
                                          // Goes to the end of the queue being flushed, so it
                                          // comes out after the text that was already waiting, yet
                                          // in the same utterance.
                                          speech.Say(wxT("follow-up"));
                                          speech.Say(wxT("for content"), VoSPEECH_CONTENT);
                                          // The event is handled, so no other handler sees it and
                                          // it adds no text of its own.
                                          return true;
                                      });
    Speech().PushSpeechEventHandler(handler);
    VoSpeechEvent chain;
    chain.m_eventName = wxT("CHAIN");
    Speech().Say(wxT("before"));
    Speech().EmitSpeech(chain);
    Speech().Say(wxT("after"));
    Speech().Flush();
    EXPECT_EQ(Main(), Lines{"\nbefore\nafter\nfollow-up"});
    // The content text was queued in the middle of the main channel's flush and still goes out in
    // the same call, as the content channel is flushed after the main one.
    EXPECT_EQ(Content(), Lines{"\nfor content"});
    EXPECT_EQ(Speech().GetQueueLength(VoCHANNEL_ALL), 0u);
}

TEST_F(SpeechQueue, PurgeOrFlushFromAHandlerDuringAFlushIsSafe)
{
    // A handler that purges the queue being flushed, and one that flushes
    // again from inside the flush.
    Speech().PushSpeechEventHandler(new ActionHandler(wxT("PURGER"),
                                                      [](VoSpeech& speech, VoSpeechEvent&)
                                                      {
                                                          // When this runs, "one" has already been taken from
                                                          // the queue and is out of the purge's reach. Of the
                                                          // two still waiting, "dropped" goes and "kept"
                                                          // stays, and the replacement joins the end.
                                                          speech.Say(wxT("replacement"), VoSPEECH_PURGE);
                                                          return true;
                                                      }));
    Speech().PushSpeechEventHandler(new ActionHandler(wxT("NOW"),
                                                      [](VoSpeech& speech, VoSpeechEvent&)
                                                      {
                                                          // Asks for a flush while one is already running. The
                                                          // text does not jump the queue and does not split
                                                          // the utterance: "three" still comes before it, and
                                                          // all three are spoken as one.
                                                          speech.Say(wxT("urgent"), VoSPEECH_NOW);
                                                          return true;
                                                      }));
    VoSpeechEvent purger, now;
    purger.m_eventName = wxT("PURGER");
    now.m_eventName = wxT("NOW");

    Speech().Say(wxT("one"));
    Speech().EmitSpeech(purger);
    Speech().Say(wxT("dropped"));
    Speech().Say(wxT("kept"), VoSPEECH_KEEP);
    Speech().Flush();
    EXPECT_EQ(Main(), Lines{"\none\nkept\nreplacement"});

    Speech().Say(wxT("two"));
    Speech().EmitSpeech(now);
    Speech().Say(wxT("three"));
    Speech().Flush();
    ASSERT_EQ(Main().size(), 2u);
    EXPECT_EQ(Main()[1], "\ntwo\nthree\nurgent");
    // The flush from inside must leave the batches balanced, or the channel would stay silent from
    // here on.
    EXPECT_FALSE(Speech().IsBatching(VoCHANNEL_MAIN));
}

TEST_F(SpeechQueue, NowFlushesAtOnce)
{
    Speech().Say(wxT("queued"));
    // The flag flushes the whole queue of the channel, so text that was waiting is spoken first,
    // in the same utterance.
    Speech().Say(wxT("urgent"), VoSPEECH_NOW);
    EXPECT_EQ(Main(), Lines{"\nqueued\nurgent"});
    Speech().Say(wxT("content now"), VoSPEECH_CONTENT | VoSPEECH_NOW);
    EXPECT_EQ(Content(), Lines{"\ncontent now"});
}

TEST_F(SpeechQueue, BatchesNestAndEndBatchWithoutBeginSpeaksNothing)
{
    // With no batch open this reports false and changes nothing; the depth must not fall below
    // zero, or the next batch would not open properly.
    EXPECT_FALSE(Speech().EndBatch(VoCHANNEL_MAIN));
    EXPECT_FALSE(Speech().IsBatching(VoCHANNEL_MAIN));
    EXPECT_TRUE(Main().empty());

    Speech().BeginBatch(VoCHANNEL_MAIN);
    // The default channel resolves to the main one, so this is a second level of the same batch
    // and two ends are needed.
    Speech().BeginBatch(VoCHANNEL_DEFAULT);
    EXPECT_TRUE(Speech().IsBatching(VoCHANNEL_MAIN));
    EXPECT_FALSE(Speech().IsBatching(VoCHANNEL_CONTENT));
    EXPECT_TRUE(Speech().DoSay(wxT("a"), VoCHANNEL_MAIN));
    EXPECT_TRUE(Speech().DoSay(wxT(""), VoCHANNEL_MAIN)); // an empty piece still takes its line
    EXPECT_TRUE(Speech().DoSay(wxT("b"), VoCHANNEL_MAIN));
    // Closes only the inner level. It succeeds, but nothing is spoken until the outer one ends.
    EXPECT_TRUE(Speech().EndBatch(VoCHANNEL_MAIN));
    EXPECT_TRUE(Main().empty());
    EXPECT_TRUE(Speech().EndBatch(VoCHANNEL_MAIN));
    // Every piece brings its own line break, the empty one too, hence the two in a row before b.
    EXPECT_EQ(Main(), Lines{"\na\n\nb"});
    EXPECT_FALSE(Speech().EndBatch(VoCHANNEL_MAIN));
    EXPECT_EQ(Main().size(), 1u);

    // Outside a batch: spoken at once, an empty text not at all.
    EXPECT_TRUE(Speech().DoSay(wxT(""), VoCHANNEL_CONTENT));
    EXPECT_TRUE(Content().empty());
    EXPECT_TRUE(Speech().DoSay(wxT("c"), VoCHANNEL_CONTENT));
    // No line break in front: that is added only to pieces collected in a batch.
    EXPECT_EQ(Content(), Lines{"c"});
    // A failing engine's result is passed on.
    m_rec.Recorder(1).m_speakResult = false;
    EXPECT_FALSE(Speech().DoSay(wxT("d"), VoCHANNEL_CONTENT));
}

TEST_F(SpeechQueue, HandlersAreOfferedEventsInChainOrder)
{
    // Handlers deleted in earlier tests have been counted too, so the count starts afresh here.
    ActionHandler::sm_deleted = 0;
    auto* back = new ActionHandler(wxT("STOPHERE"), [](VoSpeech&, VoSpeechEvent&) { return true; });
    auto* front = new ActionHandler(wxT("FRONT"),
                                    [](VoSpeech& speech, VoSpeechEvent&)
                                    {
                                        speech.DoSay(wxT("custom"), VoCHANNEL_MAIN);
                                        return true;
                                    });
    // Each push puts the handler at the head, so the last one pushed is asked first: front, then
    // back, then the standard handler.
    Speech().PushSpeechEventHandler(back);
    Speech().PushSpeechEventHandler(front);
    EXPECT_EQ(Speech().GetFirstSpeechEventHandler(), front);
    EXPECT_EQ(front->m_next, back);

    VoSpeechEvent event;
    event.m_eventName = wxT("FRONT");
    // The event is dispatched directly and does not pass through EmitSpeech, so the test sets the
    // verbosity itself.
    event.m_verbosity = 3;
    EXPECT_TRUE(Speech().DispatchSpeechEvent(event));
    EXPECT_EQ(back->m_seen.size(), 0u);
    event.m_eventName = wxT("STOPHERE");
    EXPECT_TRUE(Speech().DispatchSpeechEvent(event));
    // An unknown name passes every handler, the standard one included.
    event.m_eventName = wxT("UNKNOWN");
    EXPECT_FALSE(Speech().DispatchSpeechEvent(event));
    // The event that front handled is not in the list, and neither is front's text, which went
    // straight to the engine.
    EXPECT_EQ(back->m_seen, (std::vector<std::string>{"STOPHERE", "UNKNOWN"}));
    EXPECT_EQ(Main(), Lines{"custom"});

    // Takes the head off the chain and deletes it, so front must not be used after this line; back
    // is the head again.
    Speech().PopSpeechEventHandler();
    EXPECT_EQ(ActionHandler::sm_deleted, 1);
    EXPECT_EQ(Speech().GetFirstSpeechEventHandler(), back);
    // The standard handler is still at the end of the chain.
    event.m_eventName = wxT("TEXT");
    event.m_text = wxT("standard");
    // The standard handler speaks the text and still returns false, so a false result does not
    // mean that nothing was said.
    EXPECT_FALSE(Speech().DispatchSpeechEvent(event));
    EXPECT_EQ(Main(), (Lines{"custom", "standard"}));
}

TEST_F(SpeechQueue, EventsQueuedWhileSpeechIsOffAreDispatchedSilently)
{
    Speech().GetPolicy().EnableSpeech(false);
    // Its name matches no event in this test, so it only notes what passes by.
    auto* handler = new ActionHandler(wxT("NONE"), [](VoSpeech&, VoSpeechEvent&) { return false; });
    Speech().PushSpeechEventHandler(handler);
    Speech().Say(wxT("quiet"));
    Speech().Flush();
    // Switching speech off silences the engines, not the handlers: the event is still taken from
    // the queue and offered to the chain.
    EXPECT_EQ(handler->m_seen, std::vector<std::string>{"TEXT"});
    EXPECT_EQ(Speech().GetQueueLength(VoCHANNEL_ALL), 0u);
    EXPECT_TRUE(Main().empty());
}

TEST(SpeechChannels, ResolveChannel)
{
    // Nothing is spoken here, so a plain speech object without recorders will do.
    VoSpeech speech;
    struct
    {
        int channel;
        int withVoices;
        int withoutVoices;
    } const cases[] = {
        {VoCHANNEL_MAIN, 0, 0},
        {VoCHANNEL_CONTENT, 1, 0},
        {VoCHANNEL_DEFAULT, 0, 0},
        {VoCHANNEL_ALL, VoCHANNEL_ALL, VoCHANNEL_ALL},
        {7, 7, 7},
    };
    for (const auto& c : cases)
    {
        speech.GetPolicy().EnableMultipleVoices(true);
        EXPECT_EQ(speech.ResolveChannel(c.channel), c.withVoices) << c.channel;
        speech.GetPolicy().EnableMultipleVoices(false);
        EXPECT_EQ(speech.ResolveChannel(c.channel), c.withoutVoices) << c.channel;
    }
    speech.GetPolicy().EnableMultipleVoices(true);
    // The number 7 is not changed by resolving, but a request for its engine falls back to the
    // main one.
    EXPECT_EQ(&speech.GetTextToSpeech(7), &speech.GetTextToSpeech(VoCHANNEL_MAIN));
    EXPECT_NE(&speech.GetTextToSpeech(VoCHANNEL_CONTENT), &speech.GetTextToSpeech(VoCHANNEL_MAIN));
    speech.GetPolicy().EnableMultipleVoices(false);
    EXPECT_EQ(&speech.GetTextToSpeech(VoCHANNEL_CONTENT), &speech.GetTextToSpeech(VoCHANNEL_MAIN));
    // Passing false skips the resolving, which gives access to the content channel's own engine
    // even while it is not in use.
    EXPECT_NE(&speech.GetTextToSpeech(VoCHANNEL_CONTENT, false), &speech.GetTextToSpeech(VoCHANNEL_MAIN));
}

TEST(SpeechEvent, CloneCopiesTheSpeechFields)
{
    VoMenu menu;
    VoMenuItem* item = new VoMenuItem(wxT("L"), wxT("D"), wxT("I"));
    menu.AddItem(item);
    VoSpeechEvent event;
    EXPECT_EQ(event.GetEventType(), wxEVT_NULL);
    EXPECT_EQ(event.GetId(), 0);
    EXPECT_EQ(event.m_verbosity, -1);
    event.m_eventName = wxT("NAME");
    event.m_text = wxT("text");
    event.m_level = 2;
    event.m_verbosity = 4;
    event.m_flags = VoSPEECH_KEEP | VoSPEECH_CONTENT;
    event.m_menu = &menu;
    event.m_menuItem = item;
    event.m_navigationHint = VoNAVIGATION_BACK;
    // Clone returns a new object as a base class pointer, and the caller has to delete it.
    std::unique_ptr<VoSpeechEvent> copy(static_cast<VoSpeechEvent*>(event.Clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_eventName, wxT("NAME"));
    EXPECT_EQ(copy->m_text, wxT("text"));
    EXPECT_EQ(copy->m_level, 2);
    EXPECT_EQ(copy->m_verbosity, 4);
    EXPECT_EQ(copy->m_flags, VoSPEECH_KEEP | VoSPEECH_CONTENT);
    // Only the pointers are copied: the clone refers to the same menu and item, which must
    // therefore still exist when a queued event is handled.
    EXPECT_EQ(copy->m_menu, &menu);
    EXPECT_EQ(copy->m_menuItem, item);
    EXPECT_EQ(copy->m_navigationHint, VoNAVIGATION_BACK);
    // The channel is worked out from the flags, so it needs no field of its own to be copied.
    EXPECT_EQ(copy->GetChannel(), VoCHANNEL_CONTENT);
}

TEST(SpeechClasses, RegisteredByName)
{
    // The toolkit's class registry creates the object from its name, and the caller owns it.
    std::unique_ptr<wxObject> policy(wxCreateDynamicObject(wxT("VoSpeechPolicy")));
    ASSERT_TRUE(policy);
    auto* p = wxDynamicCast(policy.get(), VoSpeechPolicy);
    ASSERT_TRUE(p);
    // A new policy has speech switched off, so it must be enabled before anything can be heard.
    EXPECT_FALSE(p->IsSpeechEnabled());
    EXPECT_TRUE(p->IsMultipleVoicesEnabled());
    EXPECT_EQ(p->GetVerbosity(), 3);
    std::unique_ptr<wxObject> handler(wxCreateDynamicObject(wxT("VoStandardSpeechEventHandler")));
    EXPECT_TRUE(wxDynamicCast(handler.get(), VoSpeechEventHandler));
    // Abstract or not creatable by name, but known to the registry.
    for (const char* name : {"VoSpeechEventHandler", "VoSpeechEvent", "VoSpeech"})
    {
        // FindClass needs only the class information, while creating an object by name also needs
        // a registered constructor; without one the result is null.
        EXPECT_TRUE(wxClassInfo::FindClass(name)) << name;
        EXPECT_FALSE(wxCreateDynamicObject(name)) << name;
    }
}

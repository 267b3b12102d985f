// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuModelFixtures.h"

#include <wx/app.h>
#include <wx/event.h>

#include <deque>
#include <string>
#include <vector>

using namespace vo::test;

namespace
{

// One stop on an event's road: records its name and handles the event only
// when it is the stop the case names.
struct Stop
{
    std::string name;
    std::vector<std::string>* trail;
    // Points at the fixture's string instead of holding a copy, so one assignment there changes
    // which stop handles the event for all of them.
    const std::string* handler;

    // Skip tells wxWidgets to go on looking for a handler. Returning without it ends the search
    // and makes ProcessEvent return true.
    void On(wxEvent& event)
    {
        trail->push_back(name);
        if (name != *handler)
            event.Skip();
    }
};

// Lies above wxID_HIGHEST so that it cannot coincide with a stock command id.
const int kTestCommand = wxID_HIGHEST + 77;

} // namespace

// home -> A -> menuA -> B -> menuB -> C: the event is sent to C.
class EventRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = new VoMenu("home");
        VoMenuItem* a = new VoMenuItem("A", "", "A", new CountedActivator);
        VoMenu* menuA = new VoMenu("menuA");
        VoMenuItem* b = new VoMenuItem("B", "", "B", new CountedActivator);
        VoMenu* menuB = new VoMenu("menuB");
        c = new VoMenuItem("C", "", "C", new CountedActivator);
        // C is placed second in its menu, so the route is not tested on an only child.
        menuB->AddItem(new VoMenuItem("sibling", "", "SIBLING"));
        menuB->AddItem(c);
        b->SetSubMenu(menuB);
        menuA->AddItem(b);
        a->SetSubMenu(menuA);
        home->AddItem(a);

        Watch("C", c);
        Watch("C.act", c->GetActivator());
        Watch("menuB", menuB);
        Watch("B", b);
        Watch("B.act", b->GetActivator());
        Watch("menuA", menuA);
        Watch("A", a);
        Watch("A.act", a->GetActivator());
        Watch("home", home);
        // This stop is remembered because the application outlives the fixture and has to be
        // unbound by hand.
        appStop = Watch("app", wxTheApp);
    }

    // Both bindings on the application must go before the stops are destroyed, or a later event
    // would call into freed memory. Unbind finds a binding by its event type, method and receiver,
    // so it needs the very pointer that Watch bound.
    void TearDown() override
    {
        wxTheApp->Unbind(wxEVT_MENU, &Stop::On, appStop);
        wxTheApp->Unbind(wxEVT_KEY_DOWN, &Stop::On, appStop);
        delete home;
    }

    // The stop is stored first and its address in the deque is bound, not that of a temporary.
    // Both event types share the stop, so commands and keys write to the same trail.
    Stop* Watch(const char* name, wxEvtHandler* where)
    {
        stops.push_back(Stop{name, &trail, &handler});
        where->Bind(wxEVT_MENU, &Stop::On, &stops.back());
        where->Bind(wxEVT_KEY_DOWN, &Stop::On, &stops.back());
        return &stops.back();
    }

    VoMenu* home = nullptr;
    VoMenuItem* c = nullptr;
    std::vector<std::string> trail;
    // While this is empty no stop matches, since every stop has a name, and the event runs its
    // full course unhandled.
    std::string handler;
    std::deque<Stop> stops; // stable addresses: the handlers point at them
    Stop* appStop = nullptr;
};

TEST_F(EventRoutingTest, CommandsClimbTheTreeOtherEventsStopAtTheActivator)
{
    using Trail = std::vector<std::string>;
    // The range ending one short of this list drops "app", which is the trail expected when home
    // handles the command.
    const Trail full = {"C", "C.act", "menuB", "B", "B.act", "menuA", "A", "A.act", "home", "app"};
    struct Case
    {
        bool command;
        std::string handledBy;
        Trail expected;
        bool processed;
    };
    // A command handled by B passes C, C.act and menuB, which skip it, and ends at B, so B's
    // activator is not asked. An unhandled key event leaves only C and C.act in the trail: it
    // reaches neither the parent menu nor the application. The processed flag is true exactly
    // where a stop is named.
    const Case cases[] = {
        {true, "", full, false},
        {true, "app", full, true},
        {true, "home", Trail(full.begin(), full.end() - 1), true},
        {true, "B", {"C", "C.act", "menuB", "B"}, true},
        {true, "menuB", {"C", "C.act", "menuB"}, true},
        {true, "C.act", {"C", "C.act"}, true},
        {true, "C", {"C"}, true},
        {false, "", {"C", "C.act"}, false},
        {false, "C.act", {"C", "C.act"}, true},
        {false, "C", {"C"}, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (k.command ? "command" : "key") << " handled by '" << k.handledBy << "'");
        trail.clear();
        handler = k.handledBy;
        bool processed;
        if (k.command)
        {
            wxCommandEvent event(wxEVT_MENU, kTestCommand);
            processed = c->ProcessEvent(event);
        }
        else
        {
            wxKeyEvent event(wxEVT_KEY_DOWN);
            processed = c->ProcessEvent(event);
        }
        EXPECT_EQ(k.expected, trail);
        EXPECT_EQ(k.processed, processed);
    }
}

TEST_F(EventRoutingTest, ItemWithoutActivatorOrParentStillRoutes)
{
    // The item has neither an activator nor a menu, so both steps of the climb are missing and the
    // command must go straight from the item to the application.
    VoMenuItem loose("Loose", "", "LOOSE");
    Watch("loose", &loose);
    wxCommandEvent event(wxEVT_MENU, kTestCommand);
    loose.ProcessEvent(event);
    EXPECT_EQ((std::vector<std::string>{"loose", "app"}), trail);
}

TEST_F(EventRoutingTest, AsAChainedHandlerOnlyTheItemsOwnTableIsAsked)
{
    // A handler in front of C hands the event on to C alone; the toolkit
    // then offers it to the application itself.
    wxEvtHandler front;
    // The chain is linked in both directions, as wxWidgets expects of stacked handlers. It is
    // undone below before front goes out of scope, because C lives on until TearDown.
    front.SetNextHandler(c);
    c->SetPreviousHandler(&front);
    wxCommandEvent event(wxEVT_MENU, kTestCommand);
    front.ProcessEvent(event);
    c->SetPreviousHandler(nullptr);
    front.SetNextHandler(nullptr);
    // The activator and the parent menus are absent although C has both. Sent directly to C, the
    // same command would make ten stops.
    EXPECT_EQ((std::vector<std::string>{"C", "app"}), trail);
}

namespace
{

// Keeps the details of the latest command and a count of all of them. It does not skip, so a
// command that arrives here counts as handled.
struct Receiver
{
    int count = 0;
    int id = 0;
    wxEventType type = wxEVT_NULL;
    wxObject* object = nullptr;

    void On(wxCommandEvent& event)
    {
        ++count;
        id = event.GetId();
        type = event.GetEventType();
        object = event.GetEventObject();
    }
};

} // namespace

TEST(EventActivatorTest, SendsExactlyOneCommandWithTheItemAsObject)
{
    wxEvtHandler frame;
    Receiver received;
    frame.Bind(wxEVT_MENU, &Receiver::On, &received);

    VoMenu menu("Home");
    VoMenuItem* exitItem =
        new VoMenuItem("Exit", "", "EXIT", new VoEventActivator(nullptr, &frame, wxID_EXIT));
    menu.AddItem(exitItem);
    // The activator was constructed with a null item, so this link was made when the item took it
    // over.
    ASSERT_EQ(exitItem, exitItem->GetActivator()->GetMenuItem());

    EXPECT_EQ(nullptr, exitItem->GetActivator()->Activate(nullptr, exitItem)) << "the menu stays";
    EXPECT_EQ(1, received.count);
    EXPECT_EQ(wxID_EXIT, received.id);
    EXPECT_EQ(wxEVT_MENU, received.type);
    EXPECT_EQ(exitItem, received.object);

    // A cloned item's activator sends to the same handler, about the clone.
    VoMenuItem* copy = exitItem->Clone();
    // The cast gives null for an activator of another class, so this also shows that cloning the
    // item kept the activator's real type.
    VoEventActivator* copied = wxDynamicCast(copy->GetActivator(), VoEventActivator);
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(&frame, copied->GetHandler());
    EXPECT_EQ(wxID_EXIT, copied->GetCommandId());
    EXPECT_EQ(copy, copied->GetMenuItem());
    copied->Activate(nullptr, copy);
    EXPECT_EQ(2, received.count);
    EXPECT_EQ(copy, received.object);
    // The clone was not added to a menu, so the test has to free it itself.
    delete copy;
}

TEST(EventActivatorTest, WithoutHandlerNothingIsSent)
{
    Receiver atApp;
    // Listening at the application catches a command sent there for want of a handler. The
    // receiver is a local, so it is unbound before the test returns.
    wxTheApp->Bind(wxEVT_MENU, &Receiver::On, &atApp);
    VoEventActivator activator;
    EXPECT_EQ(nullptr, activator.GetHandler());
    EXPECT_EQ(-1, activator.GetCommandId());
    VoMenuItem item("Item", "", "ITEM");
    EXPECT_EQ(nullptr, activator.Activate(nullptr, &item));
    wxTheApp->Unbind(wxEVT_MENU, &Receiver::On, &atApp);
    EXPECT_EQ(0, atApp.count);
}

TEST(AutoUpdateActivatorTest, TemplatesExpandWithoutEverClearing)
{
    struct Case
    {
        const char* name;
        const char* labelTemplate;
        const char* descriptionTemplate;
        bool valueKind; // false: a kind whose templates expand to nothing
        const char* variable;
        const char* label;
        const char* description;
    };
    // An empty value and an empty expansion differ. With the variable empty, a ValueItem turns
    // "Value: %VALUE%" into "Value: none", which replaces the label. A plain VoMenuItem expands
    // the same template to nothing, and then "Start" is kept. A template without the exact token
    // is used as it stands.
    const Case cases[] = {
        {"label template", "Value: %VALUE%", "", true, "abc", "Value: abc", "Start description"},
        {"description only keeps label", "", "Shows %VALUE%", true, "abc", "Start", "Shows abc"},
        {"both templates", "Value: %VALUE%", "Shows %VALUE%", true, "x y", "Value: x y", "Shows x y"},
        {"empty value reads none", "Value: %VALUE%", "Shows %VALUE%", true, "", "Value: none", "Shows none"},
        {"no token", "Fixed", "", true, "abc", "Fixed", "Start description"},
        {"empty templates", "", "", true, "abc", "Start", "Start description"},
        {"empty expansion", "Value: %VALUE%", "Shows %VALUE%", false, "abc", "Start", "Start description"},
        {"token is case-sensitive", "Value: %value%", "", true, "abc", "Value: %value%", "Start description"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both entry points must give the same text. Each gets a fresh item, because text left by
        // the first would hide a failure of the second, and a null controller, which must not
        // prevent the update.
        for (bool update : {false, true})
        {
            wxString variable = c.variable;
            VoMenuItem* item = c.valueKind ? new ValueItem : new VoMenuItem;
            item->SetLabel("Start");
            item->SetDescription("Start description");
            item->SetActivator(new ValueActivator(c.labelTemplate, c.descriptionTemplate));
            item->SetValidator(new StringValidator(&variable));

            VoActivator* activator = item->GetActivator();
            EXPECT_TRUE(update ? activator->UpdateItem(nullptr, item)
                               : activator->BeforeDisplay(nullptr, item));
            EXPECT_EQ(c.label, item->GetLabel()) << (update ? "UpdateItem" : "BeforeDisplay");
            EXPECT_EQ(c.description, item->GetDescription()) << (update ? "UpdateItem" : "BeforeDisplay");
            delete item;
        }
    }
}

TEST(AutoUpdateActivatorTest, FollowsTheVariableAndTransfersOnlyThisItem)
{
    wxString variable = "one";
    int subTransfers = 0;
    ValueItem item;
    item.SetActivator(new ValueActivator("Value: %VALUE%", ""));
    item.SetValidator(new StringValidator(&variable));
    VoMenu* sub = new VoMenu;
    VoMenuItem* subItem = new VoMenuItem;
    // This validator counts transfers made on the submenu's item, so a count of zero proves that
    // the update stayed on the outer item.
    subItem->SetValidator(new CountedValidator(&subTransfers));
    sub->AddItem(subItem);
    item.SetSubMenu(sub);

    item.GetActivator()->BeforeDisplay(nullptr, &item);
    EXPECT_EQ("Value: one", item.GetLabel());
    variable = "two";
    item.GetActivator()->UpdateItem(nullptr, &item);
    EXPECT_EQ("Value: two", item.GetLabel());
    EXPECT_EQ(0, subTransfers) << "the update does not recurse into the submenu";

    // The cloned activator expands the clone's value, not the source's.
    VoMenuItem* copy = item.Clone();
    wxString other = "three";
    // The clone reads a different variable, so an activator still tied to the source would show
    // "Value: two" here instead of "Value: three".
    copy->SetValidator(new StringValidator(&other));
    copy->GetActivator()->BeforeDisplay(nullptr, copy);
    EXPECT_EQ("Value: three", copy->GetLabel());
    EXPECT_EQ("Value: two", item.GetLabel());
    delete copy;

    EXPECT_TRUE(item.GetActivator()->BeforeDisplay(nullptr, nullptr)) << "no item: nothing to do";
}

TEST(AutoUpdateActivatorTest, CopyTakesBothTemplates)
{
    ValueActivator source("L %VALUE%", "D %VALUE%");
    VoActivator* copy = source.Clone();
    // The copy comes back as a plain VoActivator pointer, and the cast is needed to read the
    // templates. The test owns the copy and deletes it.
    VoAutoUpdateActivator* autoCopy = wxDynamicCast(copy, VoAutoUpdateActivator);
    ASSERT_NE(nullptr, autoCopy);
    EXPECT_EQ("L %VALUE%", autoCopy->GetLabelTemplate());
    EXPECT_EQ("D %VALUE%", autoCopy->GetDescriptionTemplate());
    delete copy;
}

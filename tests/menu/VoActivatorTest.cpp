#include "MenuModelFixtures.h"

#include <wx/app.h>
#include <wx/event.h>

#include <deque>
#include <string>
#include <vector>

using namespace vo::test;

namespace {

// One stop on an event's road: records its name and handles the event only
// when it is the stop the case names.
struct Stop
{
    std::string name;
    std::vector<std::string>* trail;
    const std::string* handler;

    void On(wxEvent& event)
    {
        trail->push_back(name);
        if (name != *handler)
            event.Skip();
    }
};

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
        appStop = Watch("app", wxTheApp);
    }

    void TearDown() override
    {
        wxTheApp->Unbind(wxEVT_MENU, &Stop::On, appStop);
        wxTheApp->Unbind(wxEVT_KEY_DOWN, &Stop::On, appStop);
        delete home;
    }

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
    std::string handler;
    std::deque<Stop> stops; // stable addresses: the handlers point at them
    Stop* appStop = nullptr;
};

TEST_F(EventRoutingTest, CommandsClimbTheTreeOtherEventsStopAtTheActivator)
{
    using Trail = std::vector<std::string>;
    const Trail full = {"C", "C.act", "menuB", "B", "B.act", "menuA", "A", "A.act", "home", "app"};
    struct Case
    {
        bool command;
        std::string handledBy;
        Trail expected;
        bool processed;
    };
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
        SCOPED_TRACE(testing::Message() << (k.command ? "command" : "key") << " handled by '" << k.handledBy
                                        << "'");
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
    VoMenuItem loose("Loose", "", "LOOSE");
    Watch("loose", &loose);
    wxCommandEvent event(wxEVT_MENU, kTestCommand);
    loose.ProcessEvent(event);
    EXPECT_EQ((std::vector<std::string>{"loose", "app"}), trail);
}

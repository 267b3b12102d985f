// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuModelFixtures.h"

#include "menu/VoMenuController.h"
#include "menu/VoViewManager.h"

#include "support/TestSupport.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <vector>

using namespace vo::test;

namespace
{

// A controller without a display that records what the activators ask of it.
class RecordingController : public VoMenuController
{
public:
    int goUps = 0;
    // Items are kept in call order with repeats, so the size is the running number of redraws
    // requested. The pointers are borrowed from the test and not freed here.
    std::vector<VoMenuItem*> refreshed;

    bool GoUp() override
    {
        ++goUps;
        return true;
    }
    bool RefreshItem(VoMenuItem* item) override
    {
        refreshed.push_back(item);
        return true;
    }
    // The remaining overrides give fixed answers and record nothing, so a call to one of them
    // leaves no trace in the counts.
    bool RefreshMenu(VoMenu*, int) override { return true; }
    bool SetSelectedItem(VoMenuItem*) override { return true; }
    VoMenuItem* GetSelectedItem() override { return nullptr; }
    bool EnterModal() override { return true; }
    bool LeaveModal() override { return true; }
    bool SetTitle(const wxString&) override { return true; }
    bool SetFocusToMenu() override { return true; }
    bool ApplyVisualSettings(int) override { return true; }
};

} // namespace

TEST(ActivatorControllerTest, UpdateAsksForARedrawOnlyWhenSomethingChanged)
{
    struct Step
    {
        const char* variable;
        bool update;      // false: BeforeDisplay
        size_t refreshes; // total so far
        const char* label;
        const char* description;
    };
    struct Case
    {
        const char* name;
        const char* labelTemplate;
        const char* descriptionTemplate;
        std::vector<Step> steps;
    };
    // Refresh counts are totals, so an unchanged number means that the step asked for no redraw.
    // In the label case, BeforeDisplay moves the text from b to c with the total still at 2. The
    // UpdateItem after it finds "Value: c" already in place, so the total stays at 2 again.
    const Case cases[] = {
        {"label",
         "Value: %VALUE%",
         "",
         {{"a", true, 1, "Value: a", "Start description"},
          {"a", true, 1, "Value: a", "Start description"},
          {"b", true, 2, "Value: b", "Start description"},
          {"c", false, 2, "Value: c", "Start description"},
          {"c", true, 2, "Value: c", "Start description"}}},
        {"description only",
         "",
         "About %VALUE%",
         {{"a", true, 1, "Start", "About a"},
          {"a", true, 1, "Start", "About a"},
          {"b", true, 2, "Start", "About b"}}},
        {"expansion equal to the label",
         "Start",
         "Start description",
         {{"a", true, 0, "Start", "Start description"}}},
        {"empty templates", "", "", {{"a", true, 0, "Start", "Start description"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Controller and item are new for each case, so counts start at zero, but they last
        // through its steps because every step depends on the text left by the one before.
        RecordingController controller;
        // Declared ahead of the item because the validator keeps its address, and locals are
        // destroyed in reverse order.
        wxString variable;
        ValueItem item;
        item.SetLabel("Start");
        item.SetDescription("Start description");
        item.SetActivator(new ValueActivator(c.labelTemplate, c.descriptionTemplate));
        item.SetValidator(new StringValidator(&variable));
        int n = 0;
        for (const Step& s : c.steps)
        {
            SCOPED_TRACE(testing::Message() << "step " << n++);
            variable = s.variable;
            VoActivator* activator = item.GetActivator();
            // True is expected even when nothing changed, so the return value does not tell
            // whether a redraw was requested.
            EXPECT_TRUE(s.update ? activator->UpdateItem(&controller, &item)
                                 : activator->BeforeDisplay(&controller, &item));
            EXPECT_EQ(s.refreshes, controller.refreshed.size());
            EXPECT_EQ(s.label, item.GetLabel());
            EXPECT_EQ(s.description, item.GetDescription());
        }
        for (VoMenuItem* refreshed : controller.refreshed)
            EXPECT_EQ(&item, refreshed);
    }
}

TEST(ActivatorControllerTest, UpActivatorGoesUpThroughTheController)
{
    RecordingController controller;
    VoMenu menu;
    // No activator is set here: the item brings its own, which the calls below fetch from it.
    VoGoUpMenuItem* goUp = new VoGoUpMenuItem;
    menu.AddItem(goUp);
    EXPECT_EQ(nullptr, goUp->GetActivator()->Activate(&controller, goUp));
    EXPECT_EQ(1, controller.goUps);
    // With a null controller the activator does nothing and still returns null, so the count stays
    // at 1.
    EXPECT_EQ(nullptr, goUp->GetActivator()->Activate(nullptr, goUp));
    EXPECT_EQ(1, controller.goUps);
}

TEST(ActivatorControllerTest, SelectShowsTheDescriptionWhenThereIsAField)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "select");
    wxTextCtrl* field = new wxTextCtrl(frame, wxID_ANY, "old", wxDefaultPosition, wxDefaultSize,
                                       wxTE_MULTILINE | wxTE_READONLY);
    int updates = 0;
    // Counting text events catches a write that the value alone would hide, such as setting the
    // same text twice.
    field->Bind(wxEVT_TEXT, [&updates](wxCommandEvent&) { ++updates; });
    VoMenuItem item("Item", "What the item does", "ITEM", new CountedActivator);
    VoActivator* activator = item.GetActivator();

    {
        // The inner scope ends the manager and the controller before the frame that holds the
        // field is destroyed.
        VoViewManager viewManager;
        RecordingController controller;

        EXPECT_TRUE(activator->OnSelect(&controller, &item)) << "no view manager";
        EXPECT_EQ("old", field->GetValue());

        controller.SetViewManager(&viewManager);
        EXPECT_TRUE(activator->OnSelect(&controller, &item)) << "no description field";
        EXPECT_EQ("old", field->GetValue());

        viewManager.SetDescriptionCtrl(field);
        // The field is now known to the manager, but without a controller the activator has no way
        // to reach that manager.
        EXPECT_TRUE(activator->OnSelect(nullptr, &item)) << "no controller";
        EXPECT_EQ("old", field->GetValue());
        EXPECT_TRUE(activator->OnSelect(&controller, &item));
        EXPECT_EQ("What the item does", field->GetValue());
        // Of the four OnSelect calls, only the last had both a controller and a field, hence one
        // event.
        EXPECT_EQ(1, updates);
        viewManager.SetDescriptionCtrl(nullptr);
    }
    // A top-level window is deleted later, from the event loop, so one pump lets that happen while
    // the counter bound to the field still exists.
    frame->Destroy();
    PumpOnce();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The self-voicing manager: which adapter each kind of window gets, and that
// removing them leaves every window's handler chain as it was, also with two
// managers on one tree, adapters of other owners and windows that go.
#include "menu/VoContainerCtrl.h"
#include "voicing/VoAdapter.h"
#include "voicing/VoSelfVoicing.h"
#include "voicing/VoStandardAdapters.h"
#include "voicing/VoTextCtrl.h"
#include "voicing/VoTextCtrlAdapter.h"

#include "AllControlsDialog.h"
#include "VoicingFixtures.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <map>

namespace
{

using namespace vo::test;

using Chains = std::map<wxWindow*, std::vector<wxEvtHandler*>>;

// Checks VoSelfVoicing mainly by looking at the event handler chains of whole window trees.
// ChainsOf takes a snapshot through the recursive CollectChains, while AdapterClass and
// AdapterCount tell which adapters sit on the chains. Several tests take a snapshot, call Adapt,
// inspect the result, call Unadapt and expect the first snapshot again. Others send events into a
// handler chain or apply settings, and compare the speech recorded by the fixture or the state of
// the windows. Snapshots hold plain pointers, so they can be compared only while the same windows
// are alive.
void CollectChains(wxWindow* window, Chains& chains)
{
    std::vector<wxEvtHandler*>& chain = chains[window];
    // Starts at the handler pushed last and ends at the window itself, so the vector keeps the
    // order in which handlers see an event.
    for (wxEvtHandler* h = window->GetEventHandler(); h; h = h->GetNextHandler())
        chain.push_back(h);
    for (wxWindow* child : window->GetChildren())
        CollectChains(child, chains);
}

// Comparing two results compares the window pointers and the ordered handlers, so a window added
// or gone and a handler left behind or moved all show up as a difference.
Chains ChainsOf(wxWindow* window)
{
    Chains chains;
    CollectChains(window, chains);
    return chains;
}

// Gives the exact run-time class, not a base class, and an empty string for a window without an
// adapter.
std::string AdapterClass(wxWindow* window)
{
    VoAdapter* adapter = FindAdapter(window);
    return adapter ? wxString(adapter->GetClassInfo()->GetClassName()).utf8_string() : std::string();
}

// Covers the window and all its descendants, and counts handlers rather than windows: two adapters
// on one window give 2.
size_t AdapterCount(wxWindow* window)
{
    size_t count = 0;
    // IsKindOf yields a bool, which adds 0 or 1; classes derived from VoAdapter count as well.
    for (wxEvtHandler* h = window->GetEventHandler(); h; h = h->GetNextHandler())
        count += h->IsKindOf(wxCLASSINFO(VoAdapter));
    for (wxWindow* child : window->GetChildren())
        count += AdapterCount(child);
    return count;
}

using SelfVoicingTest = VoicingFixture;

TEST_F(SelfVoicingTest, EveryKindGetsItsAdapterAndUnadaptRestoresEveryChain)
{
    // Built unvoiced, so the local manager is the only one to push adapters here.
    AllControlsDialog* dialog = new AllControlsDialog(false);
    VoSelfVoicing voicing;
    const Chains before = ChainsOf(dialog);
    ASSERT_TRUE(voicing.Adapt(dialog, 0));
    EXPECT_TRUE(voicing.IsAdapted());

    // The check list shares the plain list box's adapter. The wrap check box sits on a notebook
    // page, which shows that nested windows are reached, and the sibling before the name field is
    // its label.
    const std::pair<wxWindow*, const char*> expected[] = {
        {dialog, "VoDialogAdapter"},
        {dialog->name, "VoTextCtrlAdapter"},
        {dialog->password, "VoTextCtrlAdapter"},
        {dialog->logging, "VoCheckBoxAdapter"},
        {dialog->bold, "VoToggleButtonAdapter"},
        {dialog->red, "VoRadioButtonAdapter"},
        {dialog->colours, "VoListBoxAdapter"},
        {dialog->extras, "VoListBoxAdapter"},
        {dialog->fruit, "VoListCtrlAdapter"},
        {dialog->places, "VoTreeCtrlAdapter"},
        {dialog->size, "VoComboBoxAdapter"},
        {dialog->shape, "VoChoiceAdapter"},
        {dialog->count, "VoSpinCtrlAdapter"},
        {dialog->volume, "VoSliderAdapter"},
        {dialog->book, "VoNotebookAdapter"},
        {dialog->book->GetPage(0), "VoPanelAdapter"},
        {dialog->wrap, "VoCheckBoxAdapter"},
        {dialog->link, "VoHyperlinkCtrlAdapter"},
        {dialog->search, "VoSearchCtrlAdapter"},
        {dialog->notes, "VoTextCtrlAdapter"},
        {dialog->html, "VoHtmlWindowAdapter"},
        {dialog->save, "VoButtonAdapter"},
        {dialog->name->GetPrevSibling(), "VoStaticTextAdapter"},
    };
    for (const auto& [window, adapter] : expected)
        EXPECT_EQ(AdapterClass(window), adapter) << wxString(window->GetClassInfo()->GetClassName());

    // One adapter per window, none twice; a second Adapt adds nothing.
    const size_t adapters = AdapterCount(dialog);
    // One number comes from the chains and the other from the manager's own list, so an adapter
    // pushed twice or a window left off the list would make them differ.
    EXPECT_EQ(adapters, voicing.GetAdaptedWindows().size());
    EXPECT_FALSE(voicing.Adapt(dialog, 0));
    EXPECT_EQ(AdapterCount(dialog), adapters);

    // The result tells whether there was anything to remove: true here, false for the repeated
    // call below.
    EXPECT_TRUE(voicing.Unadapt());
    EXPECT_FALSE(voicing.IsAdapted());
    EXPECT_TRUE(voicing.GetAdaptedWindows().empty());
    EXPECT_EQ(ChainsOf(dialog), before);
    EXPECT_FALSE(voicing.Unadapt()) << "nothing left to remove";
    dialog->Destroy();
}

// Covers two window kinds that the all-controls dialog does not hold, with the root given to the
// constructor instead of to Adapt.
TEST_F(SelfVoicingTest, AStaticBoxAndAFrameGetTheirOwnAdapters)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Frame");
    wxPanel* panel = new wxPanel(frame);
    wxStaticBox* box = new wxStaticBox(panel, wxID_ANY, "&Group");
    VoSelfVoicing voicing(frame);
    ASSERT_TRUE(voicing.Adapt());
    EXPECT_EQ(AdapterClass(frame), "VoFrameAdapter");
    EXPECT_EQ(AdapterClass(panel), "VoPanelAdapter");
    EXPECT_EQ(AdapterClass(box), "VoStaticBoxAdapter");
    // The mnemonic mark is dropped from the name: "&Group" becomes "Group".
    EXPECT_EQ(FindAdapter(box)->GetName(), "Group");
    EXPECT_EQ(FindAdapter(frame)->GetKindName(), "main window");
    frame->Destroy();
}

// Ids repeat (every label here is wxID_STATIC, and the two buttons share
// wxID_OK): Unadapt removes exactly the adapters it pushed.
TEST_F(SelfVoicingTest, AdaptersOfOtherOwnersStayWhateverTheirWindowsIds)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Frame");
    wxPanel* panel = new wxPanel(frame);
    wxButton* own = new wxButton(panel, wxID_OK, "Own");
    wxButton* plain = new wxButton(panel, wxID_OK, "Plain");
    // Lives on the stack and belongs to the test, so the manager must neither remove nor delete
    // it.
    VoButtonAdapter ownAdapter;
    ownAdapter.SetName("Mine");
    AttachAdapter(own, &ownAdapter);
    // This control brings its own adapter, which GetAdapter returns.
    VoTextCtrl* text = new VoTextCtrl(panel, wxID_OK, "typed");

    // Taken after both foreign adapters are in place, so they are part of the state that Unadapt
    // has to leave behind.
    const Chains before = ChainsOf(frame);
    VoSelfVoicing voicing(frame);
    ASSERT_TRUE(voicing.Adapt());
    EXPECT_EQ(FindAdapter(own), &ownAdapter) << "a window with an adapter keeps it";
    EXPECT_EQ(FindAdapter(text), text->GetAdapter());
    EXPECT_EQ(AdapterClass(plain), "VoButtonAdapter");
    ASSERT_TRUE(voicing.Unadapt());
    EXPECT_EQ(ChainsOf(frame), before);
    EXPECT_EQ(FindAdapter(own), &ownAdapter);
    EXPECT_EQ(FindAdapter(text), text->GetAdapter());

    // Must come off the chain before the button is destroyed and before this local object goes out
    // of scope.
    DetachAdapter(own, &ownAdapter);
    frame->Destroy();
    // Destroy only queues a top-level window for deletion. Pumping until the list is empty makes
    // the frame go while the test's locals still exist.
    PumpUntil([] { return wxTopLevelWindows.empty(); });
}

// Ownership goes by who pushed the adapter, not by which tree it is on: each manager may hold a
// different part of the same dialog.
TEST_F(SelfVoicingTest, TwoManagersOnOneTreeEachRemoveOnlyTheirOwn)
{
    AllControlsDialog* dialog = new AllControlsDialog(false);
    const Chains before = ChainsOf(dialog);
    VoSelfVoicing first(dialog);
    VoSelfVoicing second(dialog);
    ASSERT_TRUE(first.Adapt());
    const Chains adapted = ChainsOf(dialog);
    // True does not mean that adapters were added: the list is empty and the chains are unchanged.
    // This differs from a second Adapt on the same manager, which returns false.
    ASSERT_TRUE(second.Adapt()) << "it runs, and finds every window voiced already";
    EXPECT_TRUE(second.GetAdaptedWindows().empty());
    EXPECT_EQ(ChainsOf(dialog), adapted);

    // A panel added later is the second manager's.
    wxPanel* late = new wxPanel(dialog);
    // The panel did not exist when either manager adapted the tree, so it has to be handed over
    // explicitly.
    second.AdaptWindow(late, true);
    EXPECT_EQ(AdapterClass(late), "VoPanelAdapter");
    // Takes the adapter off the save button but leaves the late panel's, since the second manager
    // pushed that one.
    ASSERT_TRUE(first.Unadapt());
    EXPECT_EQ(AdapterClass(late), "VoPanelAdapter");
    EXPECT_EQ(AdapterClass(dialog->save), "");
    ASSERT_TRUE(second.Unadapt());
    // The panel was not in the first snapshot, so it has to go before the comparison. A child
    // window is deleted at once, without pumping.
    late->Destroy();
    EXPECT_EQ(ChainsOf(dialog), before);
    dialog->Destroy();
}

TEST_F(SelfVoicingTest, WindowsDestroyedWhileAdaptedTakeTheirAdaptersWithThem)
{
    RecordEvents();
    // On the heap so that the test can delete it after the windows are gone and still listen for
    // speech afterwards.
    auto* voicing = new VoSelfVoicing;
    {
        AllControlsDialog* dialog = new AllControlsDialog(false);
        ASSERT_TRUE(voicing->Adapt(dialog));
        const size_t adapted = voicing->GetAdaptedWindows().size();
        // A control goes while the dialog stays voiced.
        wxWindow* save = dialog->save;
        // Deletes the button at once; the manager's list must then be shorter by exactly one,
        // without a call to Unadapt.
        save->Destroy();
        PumpFor(20);
        EXPECT_EQ(voicing->GetAdaptedWindows().size(), adapted - 1);
        // Then the whole dialog, under a manager that outlives it.
        dialog->Destroy();
        // The dialog is deleted from the event loop, so the checks below have to wait for it.
        ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    }
    // The manager has noticed by itself that its root is gone, which leaves Unadapt nothing to do.
    EXPECT_FALSE(voicing->IsAdapted());
    EXPECT_TRUE(voicing->GetAdaptedWindows().empty());
    EXPECT_FALSE(voicing->Unadapt());
    // Deleted before the last pump, so that anything still queued at that point would be caught by
    // the check on recorded events.
    delete voicing;
    PumpFor(20);
    EXPECT_TRUE(TakeEvents().empty()) << "nothing is said about windows that are gone";
}

TEST_F(SelfVoicingTest, WithoutAViewManagerTheWindowWorksSilently)
{
    // Dropped before the self-voicing manager is created, so neither speech nor shortcuts can be
    // found from the start.
    m_manager.reset();
    VoSelfVoicing voicing;
    EXPECT_EQ(voicing.GetSpeech(), nullptr);
    EXPECT_EQ(voicing.GetShortcutManager(), nullptr);
    AllControlsDialog* dialog = new AllControlsDialog(false);
    ASSERT_TRUE(voicing.Adapt(dialog));
    VoAdapter* adapter = FindAdapter(dialog->colours);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->GetSpeech(), nullptr);
    EXPECT_FALSE(adapter->Say("anything"));
    // Still returns true, unlike Say, although there is no speech to carry the description.
    EXPECT_TRUE(adapter->DescribeContext(true, false));
    EXPECT_FALSE(adapter->StopSpeech(VoCHANNEL_ALL));
    EXPECT_FALSE(adapter->IsSpeaking(VoCHANNEL_DEFAULT));
    // Key presses reach the control untouched.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F2;
    key.SetEventObject(dialog->colours);
    // Enters at the top of the chain, so the adapter sees the key before the control does, with no
    // shortcut manager to consult.
    dialog->colours->GetEventHandler()->ProcessEvent(key);
    EXPECT_TRUE(voicing.Unadapt());
    dialog->Destroy();
}

// The handlers are shared by the whole process, so this test empties the list and has to fill it
// again before it ends.
TEST_F(SelfVoicingTest, AfterTheModuleExitsNothingIsAdapted)
{
    std::vector<std::string> order;
    for (VoVoiceAdaptationHandler* handler : GetVoiceAdaptationHandlers())
        order.push_back(wxString(handler->GetClassInfo()->GetClassName()).utf8_string());
    // Compares whole vectors, so the order of the handlers is checked as well as their presence.
    EXPECT_EQ(order, (std::vector<std::string>{"VoMenuContainerVoiceAdaptationHandler",
                                               "VoStandardControlsVoiceAdaptationHandler",
                                               "VoTextCtrlVoiceAdaptationHandler"}));
    VoSelfVoicingModule module;
    module.OnExit();
    EXPECT_TRUE(GetVoiceAdaptationHandlers().empty());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Frame");
    new wxButton(frame, wxID_ANY, "B");
    VoSelfVoicing voicing(frame);
    // Succeeds even with no handlers: the manager takes the frame as its root but no window gets
    // an adapter.
    EXPECT_TRUE(voicing.Adapt());
    EXPECT_EQ(AdapterCount(frame), 0u);
    // Restores the handlers for the tests that run later; without it they would find no adapters.
    EXPECT_TRUE(module.OnInit());
    EXPECT_EQ(GetVoiceAdaptationHandlers().size(), 3u);
    frame->Destroy();
}

// A nested tree restyled once per window: the toolkit forwards the change
// to the children too, which would double the work at each level.
TEST_F(SelfVoicingTest, AColourChangeReachesEachWindowOnce)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Frame");
    std::vector<wxPanel*> panels;
    wxWindow* parent = frame;
    // Each panel holds a button and the next panel. If every panel passed the change on twice, the
    // counts would run 1, 2, 4 and so on, up to 2048 for the twelfth.
    for (int depth = 0; depth < 12; ++depth)
    {
        panels.push_back(new wxPanel(parent));
        new wxButton(panels.back(), wxID_ANY, "B");
        parent = panels.back();
    }
    VoSelfVoicing voicing(frame);
    ASSERT_TRUE(voicing.Adapt());
    std::map<wxWindow*, int> seen;
    for (wxPanel* panel : panels)
        panel->Bind(wxEVT_SYS_COLOUR_CHANGED,
                    [&seen, panel](wxSysColourChangedEvent& e)
                    {
                        ++seen[panel];
                        // Lets the event go on to the toolkit's own handler, which does the
                        // forwarding to the children; without it the repeated delivery under test
                        // could not occur.
                        e.Skip();
                    });
    m_manager->GetVisualSettings().SetTextSize(21);
    m_manager->ApplyVisualSettings(frame, VoVISUAL_TEXT_SIZE);
    for (wxPanel* panel : panels)
    {
        // Exactly one: a panel that was missed would read 0 here, as the map creates the entry on
        // access.
        EXPECT_EQ(seen[panel], 1);
        EXPECT_EQ(panel->GetFont().GetPointSize(), 21);
        // The first child is the button, because it is created before the nested panel.
        EXPECT_EQ(panel->GetChildren().front()->GetFont().GetPointSize(), 21);
    }
    frame->Destroy();
}

// The frame's own commands (accelerators, buttons, its key dispatch) pass
// the adapters by: only a choice in the menu bar is announced.
TEST_F(SelfVoicingTest, TheFrameAdapterLeavesTheFramesCommandsToTheFrame)
{
    RecordEvents();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Frame");
    wxMenuBar* bar = new wxMenuBar;
    wxMenu* view = new wxMenu;
    view->Append(XRCID("DESCRIBECONTEXT"), "Describe &Context\tF2");
    view->AppendCheckItem(XRCID("PAUSERESUMESPEECH"), "&Pause");
    bar->Append(view, "&View");
    frame->SetMenuBar(bar);
    wxButton* button = new wxButton(frame, wxID_ANY, "B");
    int handled = 0;
    frame->Bind(
        wxEVT_MENU, [&handled](wxCommandEvent&) { ++handled; }, XRCID("DESCRIBECONTEXT"));
    VoSelfVoicing voicing(frame);
    ASSERT_TRUE(voicing.Adapt());
    // Gives the button the focus, so that its adapter would be the one to speak if the command
    // were passed to the focused control.
    button->SetFocus();

    wxCommandEvent command(wxEVT_MENU, XRCID("DESCRIBECONTEXT"));
    // The event object tells where the command came from. With the frame as source it counts as
    // the frame's own command, and nothing is spoken.
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(TakeEvents().empty()) << "neither the frame adapter nor the focused button spoke";

    // The same command with the menu as source counts as a choice in the menu bar. It is announced
    // and still reaches the frame's handler, so the count goes to 2.
    command.SetEventObject(view);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(handled, 2);
    std::vector<SpokenEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // The mnemonic mark and the key after the tab are left out of the spoken label.
    EXPECT_EQ(events[0].text, "Menu command: Describe Context.");
    EXPECT_EQ(events[0].flags, VoSPEECH_PURGE | VoSPEECH_NOW);

    // A menu opened and highlighted at once is announced with its item; one
    // left open is announced after half a second.
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, view);
    // Nothing is spoken yet; the highlight that follows joins the pending announcement, so one
    // event carries both texts.
    frame->GetEventHandler()->ProcessEvent(open);
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, XRCID("DESCRIBECONTEXT"), view);
    frame->GetEventHandler()->ProcessEvent(highlight);
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "Open menu, View. Menu item: Describe Context. F2.");
    m_shortcuts.FindByName("DESCRIBECONTEXT")->SetKeyCode(0);
    view->Check(XRCID("PAUSERESUMESPEECH"), true);
    wxMenuEvent check(wxEVT_MENU_HIGHLIGHT, XRCID("PAUSERESUMESPEECH"), view);
    frame->GetEventHandler()->ProcessEvent(check);
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // The key spoken is not taken from the label, which has none. The menu is not named again, as
    // its opening was already announced with the previous item.
    EXPECT_EQ(events[0].text, "Menu item: Pause. Control + K. Checked.");

    frame->GetEventHandler()->ProcessEvent(open);
    // Stays well inside the half second, so the opening must still be silent.
    PumpFor(200);
    EXPECT_TRUE(TakeEvents().empty());
    // Looks at the recorded events without taking them, so the TakeEvents below still receives the
    // announcement.
    ASSERT_TRUE(PumpUntil([&] { return !m_events.empty(); }, 2000));
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "Open menu, View.");
    frame->Destroy();
}

TEST_F(SelfVoicingTest, TheMenuContainerIsLeftToTheMenuController)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Frame");
    wxPanel* panel = new wxPanel(frame);
    // The container is passed over while its sibling button is adapted, so the exception applies
    // to this branch and not to the whole panel.
    VoContainerCtrl* container = new VoContainerCtrl(panel);
    wxButton* button = new wxButton(panel, wxID_ANY, "Stop");
    VoSelfVoicing voicing(frame);
    ASSERT_TRUE(voicing.Adapt());
    EXPECT_EQ(AdapterClass(button), "VoButtonAdapter");
    // The count includes descendants, so no window inside the container may have an adapter
    // either.
    EXPECT_EQ(AdapterCount(container), 0u);
    frame->Destroy();
}

TEST_F(SelfVoicingTest, FlagOneInstallsTheShortcutTableAsAccelerators)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Frame");
    new wxButton(frame, wxID_ANY, "B");
    VoSelfVoicing plain(frame);
    // A null window means the frame given to the constructor. With flags 0 the controls are voiced
    // but the frame gets no accelerator table.
    ASSERT_TRUE(plain.Adapt(nullptr, 0));
    EXPECT_FALSE(frame->GetAcceleratorTable()->IsOk());
    // Takes the first manager's adapters off, so the second one starts from an unvoiced frame and
    // the table found below comes from its flag.
    ASSERT_TRUE(plain.Unadapt());
    VoSelfVoicing withKeys(frame);
    ASSERT_TRUE(withKeys.Adapt(nullptr, 0x1));
    EXPECT_TRUE(frame->GetAcceleratorTable()->IsOk());
    frame->Destroy();
}

} // namespace

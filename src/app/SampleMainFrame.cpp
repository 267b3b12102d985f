// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SampleMainFrame.h"

#include "app/SampleDialog.h"
#include "app/SampleMP3Dialog.h"
#include "app/SampleSettingsDialog.h"
#include "app/TestChoiceActivator.h"
#include "app/VoSampleApp.h"
#include "application/VoLoopUnwinder.h"
#include "dialogs/VoMessageDialog.h"
#include "dialogs/VoSpeechHistoryDialog.h"
#include "items/VoChoiceMenuItem.h"
#include "items/VoFolderMenuItem.h"
#include "items/VoRangeMenuItem.h"
#include "items/VoShortcutsMenuItem.h"
#include "items/VoSpeechSettingsMenuItem.h"
#include "items/VoTextMenuItem.h"
#include "items/VoToggleMenuItem.h"
#include "items/VoVisualSettingsMenuItem.h"
#include "menu/VoActivator.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuItem.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "voicing/VoAdapter.h"

#include <wx/button.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>
#include <wx/wrapsizer.h>
#include <wx/xrc/xmlres.h>

#include "app/vo.xpm"

// Builds the main window around a spoken menu and carries out its commands. Create makes the menu
// tree and starts the speech, then makes the window, and CreateControls links the window's
// controls to the view manager and the menu controller before the first menu is shown. The view
// manager belongs to the application and holds the controller, so handlers fetch both when needed
// and the frame keeps neither. Menu bar and buttons share command ids and handlers, and OnCharHook
// turns shortcut keys into the same menu events. Closing passes through OnClose, which can refuse
// it or put it off until nested loops have ended.
wxIMPLEMENT_DYNAMIC_CLASS(SampleMainFrame, wxFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(SampleMainFrame, wxFrame)
    EVT_MENU(XRCID("STOPSPEECH"), SampleMainFrame::OnStopSpeech)
    EVT_BUTTON(XRCID("STOPSPEECH"), SampleMainFrame::OnStopSpeech)
    EVT_UPDATE_UI(XRCID("STOPSPEECH"), SampleMainFrame::OnUpdateStopSpeech)
    EVT_MENU(XRCID("GO HOME"), SampleMainFrame::OnGoHome)
    EVT_BUTTON(XRCID("GO HOME"), SampleMainFrame::OnGoHome)
    EVT_UPDATE_UI(XRCID("GO HOME"), SampleMainFrame::OnUpdateGoHome)
    EVT_MENU(XRCID("GO UP"), SampleMainFrame::OnGoUp)
    EVT_BUTTON(XRCID("GO UP"), SampleMainFrame::OnGoUp)
    EVT_UPDATE_UI(XRCID("GO UP"), SampleMainFrame::OnUpdateGoUp)
    EVT_MENU(XRCID("DESCRIBECONTEXT"), SampleMainFrame::OnDescribeContext)
    EVT_BUTTON(XRCID("DESCRIBECONTEXT"), SampleMainFrame::OnDescribeContext)
    EVT_MENU(XRCID("DESCRIBEITEM"), SampleMainFrame::OnDescribeItem)
    EVT_MENU(XRCID("SPEECHHISTORY"), SampleMainFrame::OnSpeechHistory)
    EVT_BUTTON(XRCID("DESCRIBEITEM"), SampleMainFrame::OnDescribeItem)
    EVT_CHAR_HOOK(SampleMainFrame::OnCharHook)
    EVT_CLOSE(SampleMainFrame::OnClose)
    EVT_MENU(wxID_EXIT, SampleMainFrame::OnExit)
    EVT_MENU(wxID_PREFERENCES, SampleMainFrame::OnPreferences)
    EVT_MENU(SampleMainFrame::ID_TEST_VOICED_DIALOG, SampleMainFrame::OnTestVoicedDialog)
    EVT_MENU(SampleMainFrame::ID_TEST_MESSAGE_DIALOG, SampleMainFrame::OnTestMessageDialog)
    EVT_MENU(SampleMainFrame::ID_TEST_LOG_DIALOG, SampleMainFrame::OnTestLogDialog)
    EVT_MENU(SampleMainFrame::ID_TEST_MP3_ENCODING, SampleMainFrame::OnTestMP3Encoding)
wxEND_EVENT_TABLE()

SampleMainFrame::SampleMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    Create(parent, id, title, pos, size, style);
}
// clang-format on

bool SampleMainFrame::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
{
    // The menu tree and the start-up speech come before any window: they
    // need none, and the first window or menu bar made is the longest single
    // step of a start (the toolkit loads its theme and fonts).
    VoMenu* homeMenu = CreateMenuTree();
    if (!wxFrame::Create(parent, id, title, pos, size, style, wxT("frame")))
        return false;

    // Needs the finished frame, which becomes the parent of the panel and the owner of the menu
    // bar.
    CreateControls(homeMenu);
    SetIcon(GetIconResource(wxT("vo.xpm")));
    Centre(wxBOTH);
    return true;
}

// XRCID turns a name into a number at run time, the same number for the same name. The strings
// here must therefore match those in the event table and in CreateControls letter for letter, or a
// command finds no handler.
wxMenuBar* SampleMainFrame::CreateMenuBar()
{
    wxMenuBar* menuBar = new wxMenuBar;

    wxMenu* fileMenu = new wxMenu;
    // The part of the label after the tab is the accelerator. This is the only one written out
    // here; the shortcut manager sees to the labels at the end of the method.
    fileMenu->Append(wxID_PREFERENCES, _("&Preferences...\tCtrl+T"), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(XRCID("GO UP"), _("Go &Up"), wxEmptyString, wxITEM_NORMAL);
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_EXIT, _("&Exit"), wxEmptyString, wxITEM_NORMAL);
    menuBar->Append(fileMenu, _("&File"));

    wxMenu* viewMenu = new wxMenu;
    // Go Up stands in both the File and the View menu under one id, so one command handler and one
    // update handler serve both entries.
    viewMenu->Append(XRCID("GO UP"), _("Go &Up"), wxEmptyString, wxITEM_NORMAL);
    viewMenu->Append(XRCID("GO HOME"), _("Go &Home"), wxEmptyString, wxITEM_NORMAL);
    viewMenu->AppendSeparator();
    viewMenu->Append(XRCID("STOPSPEECH"), _("&Stop Speech"), wxEmptyString, wxITEM_NORMAL);
    viewMenu->AppendSeparator();
    viewMenu->Append(XRCID("DESCRIBECONTEXT"), _("Describe &Context"), wxEmptyString, wxITEM_NORMAL);
    viewMenu->Append(XRCID("DESCRIBEITEM"), _("Describe I&tem"), wxEmptyString, wxITEM_NORMAL);
    viewMenu->AppendSeparator();
    viewMenu->Append(XRCID("SPEECHHISTORY"), _("Speech &History..."), wxEmptyString, wxITEM_NORMAL);
    menuBar->Append(viewMenu, _("&View"));

    wxMenu* testsMenu = new wxMenu;
    testsMenu->Append(ID_TEST_VOICED_DIALOG, _("Test &Voiced Dialog"), wxEmptyString, wxITEM_NORMAL);
    testsMenu->Append(ID_TEST_MESSAGE_DIALOG, _("Test &Message Dialog"), wxEmptyString, wxITEM_NORMAL);
    testsMenu->Append(ID_TEST_LOG_DIALOG, _("Test &Log Dialog"), wxEmptyString, wxITEM_NORMAL);
    testsMenu->Append(ID_TEST_MP3_ENCODING, _("Test MP3 &encoding"), wxEmptyString, wxITEM_NORMAL);
    menuBar->Append(testsMenu, _("&Tests"));

    // The same table as menu labels and as the frame's own accelerators; the
    // shortcut settings rewrite both after every change.
    wxGetApp().GetShortcutManager().UpdateMenuBar(menuBar);
    return menuBar;
}

// Links the application's shared objects and then builds the tree. The order matters: CreateMenus
// asks the view manager for the controller to hand to the settings items, so SetMenuController has
// to come before it.
VoMenu* SampleMainFrame::CreateMenuTree()
{
    VoSampleApp& app = wxGetApp();
    VoViewManager& viewManager = app.GetViewManager();
    viewManager.SetShortcutManager(&app.GetShortcutManager());
    // No member keeps this pointer; CreateControls gets it back from the view manager.
    VoStandardMenuController* controller = new VoStandardMenuController;
    viewManager.SetMenuController(controller);
    controller->SetViewManager(&viewManager);
    VoMenu* homeMenu = CreateMenus();
    homeMenu->TransferDataToMenu(false);
    // Heard while the window and its controls are still being made.
    app.SpeakStartup(homeMenu);
    return homeMenu;
}

// Makes the window's content, wires it to the view manager and the controller, and shows the first
// menu. It relies on CreateMenuTree having run, and the two ShowInitial calls come after the
// wiring because they need controls to show things in.
void SampleMainFrame::CreateControls(VoMenu* homeMenu)
{
    SetMenuBar(CreateMenuBar());
    VoSampleApp& app = wxGetApp();
    app.GetShortcutManager().SetAcceleratorTable(this);
    // The cast below is unchecked and holds only because CreateMenuTree sets a
    // VoStandardMenuController; another kind of controller there needs a change here as well.
    VoViewManager& viewManager = app.GetViewManager();
    // The controller CreateMenuTree made.
    auto* controller = static_cast<VoStandardMenuController*>(viewManager.GetMenuController());

    // The buttons and the menu container are children of this panel, and wxTAB_TRAVERSAL lets the
    // Tab key move among them.
    wxPanel* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxNO_BORDER | wxTAB_TRAVERSAL, wxT("panel"));
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(panelSizer);

    // At large text sizes the row goes on below rather than past the edge.
    wxWrapSizer* buttonRow = new wxWrapSizer(wxHORIZONTAL);
    // With proportion 0 the button row takes only the height it needs; the container added below
    // with 1 gets the rest.
    panelSizer->Add(buttonRow, 0, wxEXPAND);
    // Each command is a name that has an EVT_BUTTON entry in the event table. A new row needs such
    // an entry too, or its button does nothing.
    const struct
    {
        const char* command;
        wxString label;
    } buttons[] = {
        {"STOPSPEECH", _("Stop Speech")},
        {"GO HOME", _("Go Home")},
        {"GO UP", _("Go Up")},
        {"DESCRIBECONTEXT", _("Describe Context")},
        {"DESCRIBEITEM", _("Describe Item")},
    };
    // The clicks need no binding here: command events travel up from the button through the panel
    // to the frame, whose event table handles them.
    for (const auto& b : buttons)
        buttonRow->Add(new wxButton(panel, XRCID(b.command), b.label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_containerCtrl =
        new VoContainerCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    panelSizer->Add(m_containerCtrl, 1, wxEXPAND);
    // The frame's own sizer, so that the frame knows what its content needs.
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);

    // The view manager is given the container and also four of its parts one by one. They are
    // windows inside this frame, so they last no longer than it does; OnClose calls ClearViews
    // before the frame is destroyed.
    viewManager.SetContainerCtrl(m_containerCtrl);
    viewManager.SetViewPagerCtrl(m_containerCtrl->GetViewPagerCtrl());
    viewManager.SetTitleCtrl(m_containerCtrl->GetTitleCtrl());
    viewManager.SetDescriptionCtrl(m_containerCtrl->GetDescriptionCtrl());
    viewManager.SetMenuListCtrl(m_containerCtrl->GetMenuListCtrl());

    viewManager.SetSummaryText(
        _("Welcome to the Accessibility Framework basic sample!\n\nBrowse the application using the simple "
          "menu interface.\n\nThe idea behind the framework is to provide a consistent UI for the user and "
          "reusable API for the developer."));

    // The link runs both ways: the controller learns its list and title, and the container and the
    // list learn their controller. A replaced controller would have to be set in all these places.
    controller->SetMenuListCtrl(m_containerCtrl->GetMenuListCtrl());
    controller->SetTitleCtrl(m_containerCtrl->GetTitleCtrl());
    m_containerCtrl->SetMenuController(controller);
    m_containerCtrl->GetMenuListCtrl()->SetMenuController(controller);

    // Comes after the controls have been made, since adapting works on the frame with the children
    // it has by then.
    m_selfVoicing.Adapt(this, 0);

    viewManager.ShowInitialMenu(homeMenu);
    viewManager.ShowInitialView();
    // Stored colours and size on every window from the start, not only on
    // the menu's rows.
    viewManager.ApplyVisualSettings(this, VoVISUAL_TEXT_SIZE | VoVISUAL_TEXT_COLOUR | VoVISUAL_WINDOW_COLOUR |
                                              VoVISUAL_PANEL_COLOUR);
}

// Builds the tree with its two test submenus, the settings items and Exit. Each submenu is made
// the same way: an item for the home menu, a menu filled with its own items, then SetSubMenu to
// join them and AddItem to hang the item in the home menu. The value items edit variables of the
// application through validators that are given their addresses, so those variables must exist as
// long as the menu is in use.
VoMenu* SampleMainFrame::CreateMenus()
{
    VoMenu* homeMenu = new VoMenu(_("Main Menu"), _("This is the main menu."));

    {
        VoMenuItem* item = new VoMenuItem(_("Menu item tests"),
                                          _("Test a variety of menu item types from here."), wxEmptyString);
        VoMenu* menu = new VoMenu(_("Menu item tests"), _("Test a variety of menu item types from here."));

        VoSampleApp& app = wxGetApp();
        menu->AddItem(new VoMenuItem(_("Test modal choice menu"), _("Test the modal choice menu"),
                                     wxEmptyString, new TestChoiceActivator));

        {
            // The three arrays run in parallel: entry i of each describes one choice, so a new
            // choice needs an entry in all of them.
            wxArrayString labels, ids, descriptions;
            labels.Add(_("This is the first choice"));
            labels.Add(_("Another choice"));
            labels.Add(_("And a third choice"));
            ids.Add(wxS("ONE"));
            ids.Add(wxS("TWO"));
            ids.Add(wxS("THREE"));
            descriptions.Add(_("Please select this choice if you wish."));
            descriptions.Add(_("The second choice is also up for grabs."));
            descriptions.Add(_("Select the final choice if you feel it is appropriate."));
            app.m_stringValue = _("Another choice.");
            VoChoiceMenuItem* choice =
                new VoChoiceMenuItem(_("Test the choice menu item: %VALUE%"),
                                     _("Test VoChoiceMenuItem. The current value is %VALUE%."), wxEmptyString,
                                     labels, ids, descriptions, 0);
            choice->SetValidator(new VoChoiceValidator(&app.m_stringValue));
            menu->AddItem(choice);
        }

        VoFolderMenuItem* folder =
            new VoFolderMenuItem(_("Test the folder menu item: %FOLDERNAME%"),
                                 _("Test VoFolderMenuItem. The current value is %FOLDER%"), wxEmptyString,
                                 app.m_folderValue, _("*"), 4);
        folder->SetValidator(new VoFolderValidator(&app.m_folderValue));
        menu->AddItem(folder);

        const wxString fileValue = app.m_fileValue;
        VoFileMenuItem* file = new VoFileMenuItem(_("Test the file menu item: %FOLDERNAME%"),
                                                  _("Test VoFileMenuItem. The current value is %FOLDER%"),
                                                  wxEmptyString, fileValue, _("*"), 0);
        // The file item uses the same validator class as the folder item, but on its own variable,
        // m_fileValue, so the two values stay apart.
        file->SetValidator(new VoFolderValidator(&app.m_fileValue));
        menu->AddItem(file);

        // The two rows make items that differ only in their texts and style; 0 is the plain item
        // and VoTEXT_MULTILINE the multiline one.
        const struct
        {
            wxString label;
            wxString description;
            int style;
        } texts[] = {
            {_("Test the text menu item: %VALUE%"),
             _("Test VoTextMenuItem. Please enter a value. Currently, the value is %VALUE%"), 0},
            {_("Test the multiline text menu item: %VALUE%"),
             _("Test VoTextMenuItem in multiline mode. Please enter a value. Currently, the value is "
               "%VALUE%"),
             VoTEXT_MULTILINE},
        };
        for (const auto& row : texts)
        {
            VoTextMenuItem* text = new VoTextMenuItem(
                row.label, row.description, wxEmptyString, _("Enter a string"),
                _("This is just a test. Please enter a string."), app.m_stringValue, row.style);
            // Both text items are bound to m_stringValue, as is the choice item above, so the
            // three work on one value.
            text->SetValidator(new VoTextValidator(&app.m_stringValue));
            menu->AddItem(text);
        }

        // As with the folder, file and text items, the starting value and the validator's address
        // name the same variable. If they differed, the item would start with one value and be
        // bound to another.
        VoToggleMenuItem* toggle = new VoToggleMenuItem(
            _("Test the toggle menu item (is off)"), _("Test the toggle menu item (is on)"),
            _("This is a toggle item, called VoToggleMenuItem."), wxEmptyString, app.m_toggleValue);
        toggle->SetValidator(new VoToggleValidator(&app.m_toggleValue));
        menu->AddItem(toggle);

        // The limits are 1 and 50, and m_rangeValue supplies the starting value.
        VoRangeMenuItem* range = new VoRangeMenuItem(_("Test the range menu item (is %VALUE%)"),
                                                     _("This is a range item, called VoRangeMenuItem."),
                                                     wxEmptyString, 1, 50, app.m_rangeValue);
        range->SetValidator(new VoRangeValidator(&app.m_rangeValue));
        menu->AddItem(range);

        VoMenuItem* disabled =
            new VoMenuItem(_("Disabled item"), _("This is a disabled item"), wxEmptyString);
        // Carries the same kind of activator as the Exit item, with the same wxID_EXIT and this
        // frame, so Enable(false) below is what sets the two apart.
        disabled->SetActivator(new VoEventActivator(disabled, this, wxID_EXIT));
        disabled->Enable(false);
        menu->AddItem(disabled);
        menu->AddItem(new VoGoUpMenuItem);

        item->SetSubMenu(menu);
        homeMenu->AddItem(item);
    }

    {
        VoMenuItem* item =
            new VoMenuItem(_("Dialog tests"), _("Test a variety of dialogs from here."), wxEmptyString);
        VoMenu* menu = new VoMenu(_("Dialog tests"), _("Test a variety of dialogs from here."));

        // The ids are those of the Tests menu, so each row leads to the handler its menu command
        // uses. A new row needs an id with an EVT_MENU entry in the event table.
        const struct
        {
            wxString label;
            wxString description;
            int id;
        } rows[] = {
            {_("Test a self-voiced dialog"), _("Shows how a dialog can be made self-voiced."),
             ID_TEST_VOICED_DIALOG},
            {_("Test a log dialog"), _("Demonstrates the VoLog class."), ID_TEST_LOG_DIALOG},
            {_("Test the message box dialog"), _("Demonstrates the VoMessageDialog class."),
             ID_TEST_MESSAGE_DIALOG},
        };
        for (const auto& row : rows)
        {
            VoMenuItem* test = new VoMenuItem(row.label, row.description, wxEmptyString);
            test->SetActivator(new VoEventActivator(test, this, row.id));
            menu->AddItem(test);
        }
        // Both submenus end with this item; the home menu has none, as there is no menu above it.
        menu->AddItem(new VoGoUpMenuItem);

        item->SetSubMenu(menu);
        homeMenu->AddItem(item);
    }

    VoSampleApp& app = wxGetApp();
    VoViewManager& viewManager = app.GetViewManager();
    // The settings items are given the controller at once, so this must run after CreateMenuTree
    // has set it in the view manager.
    homeMenu->AddItem(
        new VoSpeechSettingsMenuItem(viewManager.GetMenuController(), &viewManager.GetSpeech()));
    homeMenu->AddItem(
        new VoVisualSettingsMenuItem(viewManager.GetMenuController(), &viewManager.GetSpeech()));
    // Also takes the shortcut manager and this frame, since a changed shortcut has to reach the
    // frame's menu bar and accelerators.
    homeMenu->AddItem(new VoShortcutsMenuItem(viewManager.GetMenuController(), &viewManager.GetSpeech(),
                                              &app.GetShortcutManager(), this));

    {
        VoMenuItem* item = new VoMenuItem(_("Exit"), _("Quit the program"), wxEmptyString);
        item->SetStyle(VoMENUITEM_BOLD);
        item->SetActivator(new VoEventActivator(item, this, wxID_EXIT));
        homeMenu->AddItem(item);
    }
    return homeMenu;
}

// Knows one name, for the picture compiled in from vo.xpm. Any other name gives wxNullIcon, and no
// file is looked for on disk.
wxIcon SampleMainFrame::GetIconResource(const wxString& name)
{
    if (name == wxT("vo.xpm"))
        return wxIcon(vo_xpm);
    return wxNullIcon;
}

VoViewManager& SampleMainFrame::GetViewManager() const
{
    return wxGetApp().GetViewManager();
}

// The callers in this class test the result for null before using it.
VoMenuController* SampleMainFrame::GetMenuController() const
{
    return GetViewManager().GetMenuController();
}

void SampleMainFrame::OnStopSpeech(wxCommandEvent&)
{
    // Repeats the test of OnUpdateStopSpeech, because speech may end by itself after the last
    // update event and before the command arrives.
    if (GetViewManager().IsSpeaking())
        GetViewManager().StopSpeaking();
}

// The menu entry and the button have the same id, so this one handler enables or disables both.
void SampleMainFrame::OnUpdateStopSpeech(wxUpdateUIEvent& event)
{
    event.Enable(GetViewManager().IsSpeaking());
}

namespace
{

// The controller if there is one and it can do what can asks, else null.
VoMenuController* ControllerThatCan(VoMenuController* controller, bool (VoMenuController::*can)())
{
    // The check is passed as a pointer to a member function, so a command and its update handler
    // can share it and cannot disagree about when the command is possible. A null controller ends
    // the test before the call.
    return controller && (controller->*can)() ? controller : nullptr;
}

} // namespace

void SampleMainFrame::OnGoHome(wxCommandEvent&)
{
    if (VoMenuController* controller = ControllerThatCan(GetMenuController(), &VoMenuController::CanGoHome))
        controller->GoHome();
}

void SampleMainFrame::OnUpdateGoHome(wxUpdateUIEvent& event)
{
    // A null result disables the command, whether the controller is missing or there is no way
    // home from here.
    event.Enable(ControllerThatCan(GetMenuController(), &VoMenuController::CanGoHome) != nullptr);
}

void SampleMainFrame::OnGoUp(wxCommandEvent&)
{
    if (VoMenuController* controller = ControllerThatCan(GetMenuController(), &VoMenuController::CanGoUp))
        controller->GoUp();
}

void SampleMainFrame::OnUpdateGoUp(wxUpdateUIEvent& event)
{
    event.Enable(ControllerThatCan(GetMenuController(), &VoMenuController::CanGoUp) != nullptr);
}

// Has no update handler, unlike Go Home and Go Up, so the command stays enabled; without a
// controller it simply does nothing.
void SampleMainFrame::OnDescribeContext(wxCommandEvent&)
{
    if (VoMenuController* controller = GetMenuController())
        controller->DescribeContext(3);
}

void SampleMainFrame::OnDescribeItem(wxCommandEvent&)
{
    if (VoMenuController* controller = GetMenuController())
        controller->DescribeCurrentItem(5);
}

void SampleMainFrame::OnExit(wxCommandEvent&)
{
    // Close sends a close event and does not destroy the frame itself, so leaving by this command
    // meets the same checks in OnClose as the window's close box.
    Close();
}

void SampleMainFrame::OnPreferences(wxCommandEvent&)
{
    // Lives on the stack and runs modally, like the sample, history and MP3 dialogs below, so it
    // must be gone before the frame is. OnClose sees to that by ending nested loops first.
    SampleSettingsDialog dialog(this, 10002, _("Preferences"), wxDefaultPosition, wxSize(400, 300),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    dialog.ShowModal();
}

void SampleMainFrame::OnTestVoicedDialog(wxCommandEvent&)
{
    SampleDialog dialog(this, 10001, _("Sample Self Voiced Dialog"), wxDefaultPosition, wxSize(400, 300),
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dialog.ShowModal();
}

void SampleMainFrame::OnSpeechHistory(wxCommandEvent&)
{
    VoSpeechHistoryDialog dialog(this, GetViewManager().GetSpeech());
    dialog.ShowModal();
}

void SampleMainFrame::OnTestMP3Encoding(wxCommandEvent&)
{
    // Passes the address of the application's own record, so MP3 settings accepted in the dialog
    // are still there after it has been destroyed.
    SampleMP3Dialog dialog(this, &wxGetApp().m_mp3Settings);
    dialog.ShowModal();
}

void SampleMainFrame::OnTestMessageDialog(wxCommandEvent&)
{
    // Asks for several kinds of button at once to exercise the box; the answer is not used.
    VoMessageBox(
        _("This is an example of the message dialog, that works in much the same way as the standard "
          "message box."),
        _("Testing Message Dialog"), wxYES | wxNO | wxOK | wxCANCEL | VoMESSAGE_NO_TO_ALL, this);
}

void SampleMainFrame::OnTestLogDialog(wxCommandEvent&)
{
    // Both calls only log. The active log target decides how the errors appear, and two in a row
    // show how it deals with more than one message.
    wxLogError(_("This is a dummy error. Everything has gone horribly wrong."));
    wxLogError(_("And an additional error. Only a small thing has happened this time."));
}

void SampleMainFrame::OnCharHook(wxKeyEvent& event)
{
    // On GTK the focused control sees a key before the menu accelerators do,
    // and the menu list turns Ctrl+I (the character Tab) into moving the
    // focus: Ctrl+Alt+I would leave the menu instead of describing the item.
    // The frame's own shortcuts are matched here first.
    wxMenuBar* menuBar = GetMenuBar();
    // Shortcuts are matched only while the focus is inside this frame. With the focus in another
    // top-level window, or nowhere, the key is passed on unchanged. The cast is needed because
    // wxGetTopLevelParent takes a pointer to a non-const window.
    const wxWindow* focus = wxWindow::FindFocus();
    if (menuBar && focus && wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == this)
    {
        const int modifiers = event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
        const wxShortcutManager& shortcuts = wxGetApp().GetShortcutManager();
        // The first matching item that can be carried out wins. A disabled item, or one with
        // neither a speech action nor an entry in the menu bar, lets the search go on.
        for (size_t i = 0; i < shortcuts.GetCount(); ++i)
        {
            const wxShortcutItem* item = shortcuts.GetItem(i);
            if (!item->IsEnabled() || item->GetKeyCode() != event.GetKeyCode() ||
                item->GetFlags() != modifiers)
                continue;
            // The menu list would take Page Up and Page Down as moves.
            if (VoAdapter::DoSpeechKey(wxGetApp().GetViewManager().GetSpeech(), item->GetId()))
                return;
            if (!menuBar->FindItem(item->GetId()))
                continue;
            // Sent as a menu event, so the key runs the same handler as the menu entry. Nothing
            // here asks whether that entry is enabled, so the tests inside OnGoHome, OnGoUp and
            // OnStopSpeech have to hold for this path. Returning without Skip keeps the focused
            // control from acting on the key as well.
            wxCommandEvent command(wxEVT_MENU, item->GetId());
            command.SetEventObject(this);
            GetEventHandler()->ProcessEvent(command);
            return;
        }
    }
    // Keys that match no shortcut must go on to the focused control, or typing, arrows and Tab
    // would stop working in the whole frame.
    event.Skip();
}

// Has three outcomes, tried in this order: the close is refused while a modal menu choice is open,
// put off while a nested event loop runs, and otherwise carried out. A close that cannot be vetoed
// passes the first test but is still put off by the second.
void SampleMainFrame::OnClose(wxCloseEvent& event)
{
    VoViewManager& viewManager = GetViewManager();
    if (viewManager.GetModalDepth() > 0 && event.CanVeto())
    {
        VoMessageBox(_("Sorry, cannot quit because a menu choice needs to be made."), _("Message"), wxOK,
                     this);
        event.Veto();
        return;
    }
    // A dialog (or a loop inside one) still runs with this window under it:
    // it ends first, and the close is done after, from the main loop.
    if (VoLoopUnwinder::InNestedLoop())
    {
        // Remembered so that the later Close is as binding as this one: a forced close is repeated
        // as forced, and an ordinary one can still be refused.
        const bool force = !event.CanVeto();
        // A close event may be vetoed only when CanVeto allows it. The veto tells the caller that
        // the window is still there.
        if (event.CanVeto())
            event.Veto();
        VoLoopUnwinder& unwinder = wxGetApp().GetLoopUnwinder();
        // An ending already under way closes this window itself.
        if (!unwinder.IsEnding())
        {
            // The frame may be destroyed before the postponed call runs. The weak reference then
            // becomes null and the lambda does nothing, where a captured bare pointer would
            // dangle.
            wxWeakRef<SampleMainFrame> self(this);
            // The Close inside the lambda enters this handler again from the top, this time from
            // the main loop, so an unforced close has its modal depth checked once more.
            unwinder.EndNestedLoopsThen(
                [self, force]
                {
                    if (self)
                        self->Close(force);
                });
        }
        return;
    }

    // Reached only with no nested loop running. The geometry is stored first, while the window is
    // still shown where the user left it.
    wxGetApp().StoreFrameGeometry(*this);
    Hide();
    viewManager.ClearViews();
    // A top-level window is not deleted on the spot but once pending events are done, so returning
    // through this handler is still valid. Without the call the frame would stay hidden but alive.
    Destroy();
}

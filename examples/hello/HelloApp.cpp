// SPDX-License-Identifier: GPL-3.0-or-later
// Hello, Vorna: the smallest program built on the framework. Its window
// holds the framework's menu interface showing one menu of two items: one
// says a greeting, the other opens a small dialog that speaks for itself.
// The speech settings (engine, voices, verbosity) come from the program's
// settings file, read through the framework's settings store, and the
// session's end is handled by the framework's signal handling.
#include <vorna/application/VoSessionSignals.h>
#include <vorna/application/VoSettingsStore.h>
#include <vorna/dialogs/VoOpeningSpeech.h>
#include <vorna/menu/VoActivator.h>
#include <vorna/menu/VoContainerCtrl.h>
#include <vorna/menu/VoMenu.h>
#include <vorna/menu/VoMenuController.h>
#include <vorna/menu/VoMenuItem.h>
#include <vorna/menu/VoMenuListCtrl.h>
#include <vorna/menu/VoViewManager.h>
#include <vorna/speech/VoSpeech.h>
#include <vorna/voicing/VoSelfVoicing.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

namespace
{

enum
{
    ID_SAY_HELLO = wxID_HIGHEST + 1,
    ID_SHOW_DIALOG
};

// A dialog made of stock controls: adapting it once its controls exist is
// all it takes for each control to be spoken as it gets the focus.
class HelloDialog : public wxDialog
{
public:
    explicit HelloDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, _("Hello dialog"))
    {
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, _("Your name:")), 0, wxALL, 5);
        wxTextCtrl* name = new wxTextCtrl(this, wxID_ANY);
        name->SetHelpText(_("Type your name here."));
        sizer->Add(name, 0, wxEXPAND | wxALL, 5);
        sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
        SetSizerAndFit(sizer);
        name->SetFocus();

        m_selfVoicing.Adapt(this, 0);
        // The dialog's announcement and the focused control are heard as one.
        m_opening.Start(this, m_selfVoicing.GetSpeech());
    }

private:
    VoSelfVoicing m_selfVoicing;
    VoOpeningSpeech m_opening;
};

class HelloFrame : public wxFrame
{
public:
    explicit HelloFrame(VoViewManager& viewManager) : wxFrame(nullptr, wxID_ANY, _("Hello, Vorna"))
    {
        // The menu interface: title, menu list, view area and description,
        // with a controller that moves through the menus and speaks.
        VoContainerCtrl* container = new VoContainerCtrl(this, wxID_ANY);
        viewManager.SetContainerCtrl(container);
        viewManager.SetViewPagerCtrl(container->GetViewPagerCtrl());
        viewManager.SetTitleCtrl(container->GetTitleCtrl());
        viewManager.SetDescriptionCtrl(container->GetDescriptionCtrl());
        viewManager.SetMenuListCtrl(container->GetMenuListCtrl());
        viewManager.SetSummaryText(_("Hello, Vorna: a menu you can hear."));

        VoStandardMenuController* controller = new VoStandardMenuController;
        controller->SetMenuListCtrl(container->GetMenuListCtrl());
        controller->SetTitleCtrl(container->GetTitleCtrl());
        viewManager.SetMenuController(controller); // the view manager owns it
        controller->SetViewManager(&viewManager);
        container->SetMenuController(controller);
        container->GetMenuListCtrl()->SetMenuController(controller);

        // Items own their activators, menus their items; the controller
        // owns the menu tree.
        VoMenu* menu = new VoMenu(_("Hello menu"), _("The only menu of this program."));
        VoMenuItem* hello = new VoMenuItem(_("Say hello"), _("Says a greeting."), wxEmptyString);
        hello->SetActivator(new VoEventActivator(hello, this, ID_SAY_HELLO));
        menu->AddItem(hello);
        VoMenuItem* dialog = new VoMenuItem(_("Open the dialog"), _("Opens a dialog that speaks."), wxEmptyString);
        dialog->SetActivator(new VoEventActivator(dialog, this, ID_SHOW_DIALOG));
        menu->AddItem(dialog);
        viewManager.ShowInitialMenu(menu);
        viewManager.ShowInitialView();

        Bind(wxEVT_MENU, [&viewManager](wxCommandEvent&) { viewManager.GetSpeech().Say(_("Hello!")); },
             ID_SAY_HELLO);
        Bind(wxEVT_MENU,
             [this](wxCommandEvent&)
             {
                 HelloDialog hello(this);
                 hello.ShowModal();
             },
             ID_SHOW_DIALOG);
        SetSize(wxSize(600, 400));
    }
};

} // namespace

class HelloApp : public wxApp
{
public:
    bool OnInit() override
    {
        SetAppName(wxS("Vorna Hello"));
        // A log-out, SIGTERM or SIGINT ends the program through its event
        // loop rather than killing it where it stands.
        VoSessionSignals::Install([this] { ExitMainLoop(); }, [] {}, [] {});
        wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
        // Defaults when there is no file yet or it cannot be used.
        VoSettingsStore store(VoSettingsStore::GetDefaultPath());
        store.Load();
        VoSpeech& speech = m_viewManager.GetSpeech();
        speech.LoadSettings(store.GetConfig());

        HelloFrame* frame = new HelloFrame(m_viewManager);
        frame->Show();

        // Speech is off until the program switches it on, so that nothing
        // is said while the window is being built.
        speech.GetPolicy().EnableSpeech(true);
        speech.ClearQueue(VoCHANNEL_MAIN);
        speech.Say(_("Welcome to Hello, Vorna."), VoSPEECH_KEEP);
        m_viewManager.GetMenuController()->EmitSpeechEvent(wxS("INITIALVIEW"), wxEmptyString, 0, 0);
        return true;
    }

    int OnExit() override
    {
        VoSessionSignals::Uninstall();
        // Views, controller and menu tree go while the toolkit is still up.
        m_viewManager.Clear();
        return wxApp::OnExit();
    }

private:
    // Speech, visual settings and the menu tree for the whole run.
    VoViewManager m_viewManager;
};

wxIMPLEMENT_APP(HelloApp);

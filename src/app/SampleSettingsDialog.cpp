// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SampleSettingsDialog.h"

#include "app/VoSampleApp.h"
#include "dialogs/wxTTSSpeechSettingsPanel.h"
#include "speech/VoSpeech.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

// Builds a two-page preferences dialog and settles what happens to the speech channels when it
// closes. Create makes the window, then the buttons and pages, and CreateControls loads each
// channel's settings into a panel of its own. On OK the toolkit calls TransferDataFromWindow,
// which copies the panels back into the channel records, and then EndModal; Cancel goes to
// EndModal without that step. The records held by VoSpeech are the shared state: this code writes
// them only on OK, and the way back from a cancelled dialog relies on that.
wxIMPLEMENT_DYNAMIC_CLASS(SampleSettingsDialog, wxPropertySheetDialog);

SampleSettingsDialog::SampleSettingsDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    // The result of Create is not passed on from here; a caller that must know of a failure uses
    // the default constructor and calls Create itself.
    Create(parent, id, caption, pos, size, style);
}

bool SampleSettingsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                  const wxPoint& pos, const wxSize& size, long style)
{
    // Both styles come before the base Create, which makes the book control from the sheet style.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    SetSheetStyle(wxPROPSHEET_DEFAULT);
    if (!wxPropertySheetDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateButtons(wxOK | wxCANCEL | wxHELP);
    CreateControls();
    // Sizes the dialog to its contents, so it has to follow the buttons and the pages; centring
    // then works with the final size.
    LayoutDialog();
    Centre(wxBOTH);
    return true;
}

namespace
{

wxStaticText* BoldHeading(wxWindow* parent, const wxString& text)
{
    wxStaticText* heading = new wxStaticText(parent, wxID_STATIC, text);
    // Size, family and style follow the system's GUI font, so the heading keeps to the user's font
    // size and stands out by its weight.
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    heading->SetFont(
        wxFont(gui.GetPointSize(), gui.GetFamily(), gui.GetStyle(), wxFONTWEIGHT_BOLD, false, wxEmptyString));
    return heading;
}

} // namespace

void SampleSettingsDialog::CreateControls()
{
    // What F1 says on a control without help of its own.
    SetHelpText(
        _("The program's settings, a page at a time. OK applies them; Cancel leaves them as they were."));
    wxBookCtrlBase* book = GetBookCtrl();

    // The book is the parent, as AddPage requires of a page; the page's controls in turn have the
    // panel as parent.
    m_generalPanel = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxNO_BORDER | wxTAB_TRAVERSAL, wxT("panel"));
    wxBoxSizer* generalSizer = new wxBoxSizer(wxVERTICAL);
    m_generalPanel->SetSizer(generalSizer);
    wxBoxSizer* g = new wxBoxSizer(wxVERTICAL);
    generalSizer->Add(g, 1, wxGROW | wxALL, 5);
    g->Add(BoldHeading(m_generalPanel, _("General settings")), 0, wxALL, 5);
    g->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxCheckBox* toggle = new wxCheckBox(m_generalPanel, 10000, _("Test toggle item"), wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, wxT("check"));
    toggle->SetValue(false);
    toggle->SetHelpText(_("Check this to turn the test toggle item of the menu on."));
    g->Add(toggle, 0, wxALL, 5);
    book->AddPage(m_generalPanel, _("General"), false);

    wxPanel* speechPage = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxNO_BORDER | wxTAB_TRAVERSAL, wxT("panel"));
    wxBoxSizer* speechSizer = new wxBoxSizer(wxVERTICAL);
    speechPage->SetSizer(speechSizer);
    wxBoxSizer* p = new wxBoxSizer(wxVERTICAL);
    speechSizer->Add(p, 1, wxGROW | wxALL, 5);
    p->Add(BoldHeading(speechPage, _("Speech settings")), 0, wxALL, 5);
    p->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxNotebook* channels =
        new wxNotebook(speechPage, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxT("notebook"));
    m_mainChannelPanel = new wxTTSSpeechSettingsPanel(channels, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                      wxNO_BORDER | wxTAB_TRAVERSAL);
    channels->AddPage(m_mainChannelPanel, _("Main Channel"), false);
    m_contentChannelPanel = new wxTTSSpeechSettingsPanel(channels, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                         wxNO_BORDER | wxTAB_TRAVERSAL);
    channels->AddPage(m_contentChannelPanel, _("Content Channel"), false);
    p->Add(channels, 0, wxGROW | wxALL, 5);
    book->AddPage(speechPage, _("Speech"), false);

    // The validator, which the control clones, ties the box to the application's m_toggleValue.
    // That value replaces the false set above when the dialog is initialised, and OK writes the
    // box back to it. The pointer stays good because the application object outlives the dialog.
    toggle->SetValidator(wxGenericValidator(&wxGetApp().m_toggleValue));

    VoSpeech& speech = wxGetApp().GetViewManager().GetSpeech();
    m_mainChannelPanel->SetSettings(speech.GetSpeechSettings(VoCHANNEL_MAIN, false));
    m_mainChannelPanel->UpdateEngineChoice();
    // Typing echo and the choice to keep the own engine belong to the whole speech policy and not
    // to a channel, so only the main panel shows them, and only that panel is asked for them on
    // OK.
    m_mainChannelPanel->ShowSpeechWideSettings(speech.GetPolicy().m_typingEcho,
                                               speech.GetPolicy().m_keepOwnEngine);
    m_contentChannelPanel->SetSettings(speech.GetSpeechSettings(VoCHANNEL_CONTENT, false));
    m_contentChannelPanel->UpdateEngineChoice();

    // Comes last, when the controls of both pages exist; the opening speech then uses the speech
    // object of m_selfVoicing.
    m_selfVoicing.Adapt(this, 0);
    m_opening.Start(this, m_selfVoicing.GetSpeech());
}

// The base call moves the toggle's value through its validator; the channels have no validators
// here and are copied by hand.
bool SampleSettingsDialog::TransferDataFromWindow()
{
    wxPropertySheetDialog::TransferDataFromWindow();
    VoSpeech& speech = wxGetApp().GetViewManager().GetSpeech();
    // A reference, so the assignment below replaces the channel's own record; Apply then puts the
    // new record into force.
    wxTTSSpeechSettings& main = speech.GetSpeechSettings(VoCHANNEL_MAIN, false);
    main = m_mainChannelPanel->GetSettings();
    main.Apply();
    wxTTSSpeechSettings& content = speech.GetSpeechSettings(VoCHANNEL_CONTENT, false);
    content = m_contentChannelPanel->GetSettings();
    content.Apply();
    speech.GetPolicy().m_typingEcho = m_mainChannelPanel->GetTypingEcho();
    // After the channels: it may put the screen reader's service in front
    // of the engine they were just given, or take it away.
    if (m_mainChannelPanel->GetKeepOwnEngine() != speech.GetPolicy().m_keepOwnEngine)
        speech.KeepOwnEngineBesideScreenReader(m_mainChannelPanel->GetKeepOwnEngine());
    return true;
}

// Runs for every modal result, but has work to do only when it is not wxID_OK; after OK the
// records already hold the new settings.
void SampleSettingsDialog::EndModal(int retCode)
{
    if (retCode != wxID_OK)
    {
        // The panels set a chosen engine on the channel's facade at once;
        // the channel's record still names the old one, so the old engine
        // and the record's rates go back on.
        VoSpeech& speech = wxGetApp().GetViewManager().GetSpeech();
        const struct
        {
            wxTTSSpeechSettingsPanel* panel;
            int channel;
        } channels[] = {{m_mainChannelPanel, VoCHANNEL_MAIN}, {m_contentChannelPanel, VoCHANNEL_CONTENT}};
        for (const auto& row : channels)
        {
            // The panel pointers stay null until CreateControls has run.
            if (!row.panel)
                continue;
            const wxTTSSpeechSettings& record = speech.GetSpeechSettings(row.channel, false);
            // Compares the engine now on the facade with the one the panel opened with. Opened
            // with engine A and switched to B, the channel is restored; switched to B and back to
            // A, it is left alone.
            if (row.panel->GetSettings().m_textToSpeech &&
                row.panel->GetSettings().m_textToSpeech->GetEngine() != row.panel->GetOpenedEngine())
            {
                row.panel->RestoreEngine();
                // The record is const here, so a copy is applied. The engine goes back first, so
                // that the record's values land on the old engine and not on the one being
                // dropped.
                wxTTSSpeechSettings restored = record;
                restored.Apply();
            }
        }
    }
    // Last, so that the engines are back before the modal loop ends and the caller of ShowModal
    // goes on.
    wxPropertySheetDialog::EndModal(retCode);
}

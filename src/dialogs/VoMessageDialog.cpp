// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/VoMessageDialog.h"

#include "speech/VoSpeechEvent.h"
#include "voicing/VoAdapter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/textwrapper.h>
#include <wx/valgen.h>

#include <algorithm>

#include "dialogs/exclamation.xpm"
#include "dialogs/info.xpm"
#include "dialogs/question.xpm"

// Builds a message box out of style bits, has it speak its text and buttons, and turns the way it
// was closed into a return code. Create stores the message and style first, because CreateControls
// and MakeAnnouncement read them. Buttons, plain letters and Escape meet in End: Press turns a
// letter, or Escape where Cancel is enabled, into a button event that runs OnAnswer or OnCancel as
// a mouse click would. VoMessageBox wraps this for callers that want a style bit as the answer.
wxIMPLEMENT_DYNAMIC_CLASS(VoMessageDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(VoMessageDialog, wxDialog)
    EVT_BUTTON(wxID_YES, VoMessageDialog::OnAnswer)
    EVT_BUTTON(wxID_YESTOALL, VoMessageDialog::OnAnswer)
    EVT_BUTTON(wxID_NO, VoMessageDialog::OnAnswer)
    EVT_BUTTON(wxID_NOTOALL, VoMessageDialog::OnAnswer)
    EVT_BUTTON(wxID_OK, VoMessageDialog::OnAnswer)
    EVT_BUTTON(wxID_CANCEL, VoMessageDialog::OnCancel)
    EVT_CHAR_HOOK(VoMessageDialog::OnCharHook)
wxEND_EVENT_TABLE()
    // clang-format on

    VoMessageDialog::VoMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                                     long style, const wxPoint& pos)
{
    // Create's result is dropped here, and SetYesLabel and SetNoLabel cannot have been called yet.
    // Code that needs either uses the default constructor and calls Create itself.
    Create(parent, message, caption, style, pos);
}

bool VoMessageDialog::Create(wxWindow* parent, const wxString& message, const wxString& caption, long style,
                             const wxPoint& pos)
{
    m_message = message;
    m_style = style;
    if (!wxDialog::Create(parent, wxID_ANY, caption, pos, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                          wxT("dialog")))
        return false;
    CreateControls();
    return true;
}

namespace
{

// Counts the lines a text wraps to.
class LineCounter : public wxTextWrapper
{
public:
    int m_lines = 0;

protected:
    // The wrapper calls this once for each line it makes; only the number matters, so the text is
    // ignored.
    void OnOutputLine(const wxString&) override { ++m_lines; }
};

// The message field sized to show the whole message at the text size in
// use: about forty characters wide, as high as the lines it wraps to, up to
// half the screen (a longer message scrolls).
void SizeToMessage(wxTextCtrl* text, const wxString& message)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // With characters 8 pixels wide, 40 * 8 = 320 beats the floor of 300; at 6 pixels the floor
    // wins over 240. On a screen 420 wide the limit of 280 wins over both, so the field cannot
    // outgrow a small display.
    const int width = std::min(std::max(300, 40 * text->GetCharWidth()), screen.width * 2 / 3);
    LineCounter counter;
    // Room for the field's margins and a scroll bar.
    counter.Wrap(text, message, width - 4 * text->GetCharWidth());
    const int lines = std::max(counter.m_lines, 2);
    // One line more than the text needs. Five lines of 16 pixels give (5 + 1) * 16 = 96; two lines
    // give 48, which the floor of 80 below raises.
    const int height = std::min((lines + 1) * text->GetCharHeight(), screen.height / 2);
    text->SetMinSize(wxSize(width, std::max(80, height)));
}

} // namespace

void VoMessageDialog::CreateControls()
{
    wxBoxSizer* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);
    wxBoxSizer* body = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(body, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    wxBoxSizer* messageRow = new wxBoxSizer(wxHORIZONTAL);
    body->Add(messageRow, 0, wxEXPAND, 5);

    const bool question = (m_style & wxICON_QUESTION) != 0;
    // Question wins when several icon bits are set. MakeAnnouncement tests the bits in the same
    // order, so the icon shown and the kind spoken agree; change both together.
    const bool error = !question && (m_style & (wxICON_EXCLAMATION | wxICON_HAND));
    const wxString iconName = question ? wxT("question.xpm")
                              : error  ? wxT("exclamation.xpm")
                                       : wxT("info.xpm");
    wxStaticBitmap* icon = new wxStaticBitmap(this, wxID_STATIC, GetBitmapResource(iconName),
                                              wxDefaultPosition, wxSize(32, 32), 0, wxT("staticBitmap"));
    messageRow->Add(icon, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    messageRow->Add(10, 10);
    wxTextCtrl* text = new wxTextCtrl(this, wxID_ANY, m_message, wxDefaultPosition, wxSize(300, 80),
                                      wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, wxT("text"));
    messageRow->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    body->Add(5, 5);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    body->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL, 5);

    if (m_style & VoMESSAGE_DISPLAY_NEXT_TIME)
    {
        // The validator ties the box to m_displayNextTime: the toolkit fills the box from it when
        // the dialog is initialised for showing, and OnAnswer copies the state back. The box is
        // made before the buttons, so it also precedes them in the tab order.
        wxCheckBox* check =
            new wxCheckBox(this, wxID_ANY, _("&Display next time"), wxDefaultPosition, wxDefaultSize, 0,
                           wxGenericValidator(&m_displayNextTime), wxT("check"));
        check->SetHelpText(_("Check this to ask again next time."));
        buttonRow->Add(check, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        buttonRow->AddStretchSpacer();
    }

    const struct
    {
        long flag;
        wxWindowID id;
        wxString label;
        wxString help;
    } buttons[] = {
        {wxYES, wxID_YES, _("&Yes"), _("Click this to answer yes.")},
        {VoMESSAGE_YES_TO_ALL, wxID_YESTOALL, _("Yes to &All"), _("Click this to answer yes to all.")},
        {wxNO, wxID_NO, _("&No"), _("Click this to answer no.")},
        {VoMESSAGE_NO_TO_ALL, wxID_NOTOALL, _("No &to All"), _("Click this to answer no to all.")},
        {wxOK, wxID_OK, _("OK"), _("Click this to answer OK, confirming the operation.")},
        {wxCANCEL, wxID_CANCEL, _("Cancel"), _("Click this to cancel the operation.")},
    };
    // Each bit is tested by itself, so wxYES_NO, which is wxYES | wxNO, makes two buttons. The
    // table's order is their order on screen and in the tab order.
    for (const auto& row : buttons)
    {
        if (!(m_style & row.flag))
            continue;
        wxButton* button = new wxButton(this, row.id, row.label);
        button->SetHelpText(row.help);
        buttonRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }

    // The buttons already exist with their standard labels, so a label set for a button the style
    // left out finds no window and is ignored.
    if (!m_yesLabel.empty())
        if (wxWindow* yes = FindWindow(wxID_YES))
            yes->SetLabel(m_yesLabel);
    if (!m_noLabel.empty())
        if (wxWindow* no = FindWindow(wxID_NO))
            no->SetLabel(m_noLabel);

    // The first of these that exists gets the focus: Yes for wxYES | wxNO | wxCANCEL, and Cancel
    // only when it is the sole button.
    for (wxWindowID id : {wxID_OK, wxID_YES, wxID_NO, wxID_YESTOALL, wxID_NOTOALL, wxID_CANCEL})
        if (wxWindow* button = FindWindow(id))
        {
            button->SetFocus();
            break;
        }

    m_selfVoicing.Adapt(this, 0);
    // The adapters gave the message its font.
    SizeToMessage(text, m_message);
    // The hold has to be on before the announcement is said below, so that the announcement waits
    // for the focus sentence instead of being cut off by it.
    m_opening.Start(this, m_selfVoicing.GetSpeech());

    // Kept even when no adapter is found to say it, so GetAnnouncement works without speech.
    m_announcement = MakeAnnouncement();
    if (VoAdapter* adapter = FindAdapter(this))
        adapter->Say(m_announcement, VoSPEECH_PURGE | VoSPEECH_KEEP, 2);

    // Fits the window to the minimum sizes, so it follows SizeToMessage; centring needs the final
    // size and comes last.
    topSizer->SetSizeHints(this);
    Centre(wxBOTH);
}

// For "Save?" with wxYES_NO | wxICON_QUESTION the result is "Question. Save?", a line break and
// "Press one of Yes, No". A single button gives "Press OK to continue."; with none, the text ends
// after the message.
wxString VoMessageDialog::MakeAnnouncement() const
{
    wxString text;
    if (m_style & wxICON_QUESTION)
        text = _("Question. ");
    else if (m_style & (wxICON_EXCLAMATION | wxICON_HAND))
        text = _("Error. ");
    else
        text = _("Information. ");
    text << m_message << wxT("\n");

    const struct
    {
        long flag;
        wxString name;
    } names[] = {
        {wxYES, _("Yes")},
        {wxNO, _("No")},
        {VoMESSAGE_YES_TO_ALL, _("Yes to all")},
        {VoMESSAGE_NO_TO_ALL, _("No to all")},
        {wxOK, _("OK")},
        {wxCANCEL, _("Cancel")},
    };
    wxArrayString present;
    for (const auto& row : names)
        if (m_style & row.flag)
            present.Add(row.name);
    if (present.size() == 1)
        text << wxString::Format(_("Press %s to continue."), present[0]);
    else if (!present.empty())
    {
        text << _("Press one of");
        for (size_t i = 0; i < present.size(); ++i)
            text << (i == 0 ? wxT(" ") : wxT(", ")) << present[i];
    }
    return text;
}

wxBitmap VoMessageDialog::GetBitmapResource(const wxString& name)
{
    if (name == wxT("info.xpm"))
        return wxBitmap(info_xpm);
    if (name == wxT("question.xpm"))
        return wxBitmap(question_xpm);
    if (name == wxT("exclamation.xpm"))
        return wxBitmap(exclamation_xpm);
    return wxNullBitmap;
}

// The check box is read back before the dialog ends. OnCancel does not do this, so after a cancel
// m_displayNextTime still has the value from before the dialog was shown.
void VoMessageDialog::OnAnswer(wxCommandEvent& event)
{
    TransferDataFromWindow();
    End(event.GetId());
}

void VoMessageDialog::OnCancel(wxCommandEvent&)
{
    End(wxID_CANCEL);
}

void VoMessageDialog::End(int id)
{
    // Also shown without a modal loop, as a plain window.
    if (IsModal())
        EndModal(id);
    else
    {
        // EndModal is only valid inside a modal loop, so here the code is stored for
        // GetReturnCode. The window is hidden, not destroyed; that stays with its owner.
        SetReturnCode(id);
        Hide();
    }
}

// The dialog sees a key here before the focused control does, so letters work even while the
// message field has the focus. Returning without Skip uses the key up.
void VoMessageDialog::OnCharHook(wxKeyEvent& event)
{
    // Escape cancels whatever the buttons are: the toolkit would only
    // close a dialog that has a Cancel or OK button.
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        // Through the Cancel button where there is one, so that its voice
        // says it was pressed as in every other dialog.
        if (!Press(FindWindow(wxID_CANCEL)))
        {
            // Reached when Cancel is absent or disabled: no button can speak, so the word is said
            // here.
            if (VoAdapter* adapter = FindAdapter(this))
                adapter->Say(_("cancelled"), VoSPEECH_PURGE, 2);
            End(wxID_CANCEL);
        }
        return;
    }
    // The announcement names the buttons, so a plain letter chooses one as
    // its Alt form does.
    if (event.GetModifiers() == wxMOD_NONE && Press(FindButtonForLetter(event.GetUnicodeKey())))
        return;
    // Tab, Enter, Alt combinations and letters that match no button go on to their usual handling.
    event.Skip();
}

wxWindow* VoMessageDialog::FindButtonForLetter(wxChar letter) const
{
    if (letter == WXK_NONE || !wxIsalpha(letter))
        return nullptr;
    const wxChar wanted = wxToupper(letter);
    // The marked letter of a label first ("Yes to &All" is A, not Y), then
    // the first letter of a label that marks none ("OK", "Cancel").
    for (const bool marked : {true, false})
        for (wxWindowID id : {wxID_YES, wxID_YESTOALL, wxID_NO, wxID_NOTOALL, wxID_OK, wxID_CANCEL})
        {
            wxWindow* button = FindWindow(id);
            if (!button || !button->IsEnabled())
                continue;
            // Read from the button itself, so a replaced label counts: after SetYesLabel("&Keep"),
            // K answers yes and Y no longer does.
            const wxString label = button->GetLabel();
            const int mark = label.Find(wxT('&'));
            wxChar key = 0;
            // The length test keeps a label that ends in "&" from being read past its end.
            if (marked && mark != wxNOT_FOUND && size_t(mark) + 1 < label.length())
                key = label[mark + 1];
            else if (!marked && mark == wxNOT_FOUND && !label.empty())
                key = label[0];
            if (key && wxToupper(key) == wanted)
                return button;
        }
    return nullptr;
}

bool VoMessageDialog::Press(wxWindow* button)
{
    if (!button || !button->IsEnabled())
        return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    // Handled before this call returns: the event starts at the button and travels up to the
    // dialog's event table. The true below means that the button was clicked, not that a handler
    // took the event.
    button->ProcessWindowEvent(click);
    return true;
}

int VoMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    VoMessageDialog dialog(parent, message, caption, style);
    // ShowModal gives a window id such as wxID_YES, while callers compare with the style bits they
    // passed in, such as wxYES.
    switch (dialog.ShowModal())
    {
    case wxID_OK:
        return wxOK;
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    case wxID_YESTOALL:
        return VoMESSAGE_YES_TO_ALL;
    case wxID_NOTOALL:
        return VoMESSAGE_NO_TO_ALL;
    default:
        return wxCANCEL;
    }
}

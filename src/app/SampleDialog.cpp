// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SampleDialog.h"

#include "menu/VoViewManager.h"
#include "settings/VoVisualSettings.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include "app/clock.xpm"

// Lets the toolkit make the dialog by class name through its default constructor. Such an object
// has no window until Create is called on it.
wxIMPLEMENT_DYNAMIC_CLASS(SampleDialog, wxDialog);

// Builds the dialog in one step. Create's result is dropped here, so a caller that must know of a
// failure has to call Create itself.
SampleDialog::SampleDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool SampleDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    // Sets the extra style to this flag alone, replacing what was there. With it, command events
    // from the controls stop at the dialog instead of climbing on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // The window must exist before CreateControls can give it children. On failure nothing has
    // been built and false goes back to the caller.
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    // Fits the dialog to its contents and makes that its smallest size, so it has to follow
    // CreateControls, which sets the sizer. Centring comes after it, as it depends on the final
    // size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

namespace
{

// No border below: a label stands 5 pixels above its control, the gap coming from the control's
// own wxALL border.
const int kLRT = wxLEFT | wxRIGHT | wxTOP;

// Makes a label that the caller still has to add to a sizer. All labels share wxID_STATIC, so a
// single one cannot be found by its id. Each is created just before the control it names, and that
// order should be kept when controls are added.
wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0,
                            wxT("staticText"));
}

} // namespace

// Builds the notebook's two pages and the button row, then sets the focus, adapts the finished
// window tree, restyles the rich text and starts the opening speech. The last four steps depend on
// that order. Controls are reached by Tab in the order they are created, so moving a block also
// changes the keyboard order.
void SampleDialog::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* s = new wxBoxSizer(wxVERTICAL);
    top->Add(s, 0, wxGROW | wxALL, 5);

    // The pages are children of the notebook and the controls children of their page. The notebook
    // itself joins the sizer only after both pages are filled.
    wxNotebook* notebook =
        new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, wxT("notebook"));

    // Basic controls
    wxPanel* basic = new wxPanel(notebook, ID_BASIC_PAGE, wxDefaultPosition, wxDefaultSize,
                                 wxNO_BORDER | wxTAB_TRAVERSAL, wxT("panel"));
    wxBoxSizer* basicSizer = new wxBoxSizer(wxVERTICAL);
    basic->SetSizer(basicSizer);
    wxBoxSizer* r = new wxBoxSizer(wxHORIZONTAL);
    basicSizer->Add(r, 0, wxGROW | wxRIGHT, 5);

    wxBoxSizer* a = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 gives this column the spare width; the second column, with 0, keeps its own
    // width.
    r->Add(a, 1, wxGROW | wxALL, 5);
    a->Add(Label(basic, _("A &text control:")), 0, kLRT, 5);
    wxTextCtrl* text = new wxTextCtrl(basic, ID_TEXT, _("Piggywiggywiggy"), wxDefaultPosition,
                                      wxSize(140, -1), 0, wxDefaultValidator, wxT("text"));
    // The toolkit hands help text to the global wxHelpProvider and drops it if none is set, so the
    // program must set one before this dialog is created.
    text->SetHelpText(_("The purpose of this control is unclear, but it may possibly be for demo purposes."));
    a->Add(text, 0, wxGROW | wxALL, 5);
    a->Add(Label(basic, _("A &multiline text control:")), 0, kLRT, 5);
    wxTextCtrl* multi =
        new wxTextCtrl(basic, ID_MULTILINE_TEXT, _("Tom, tom, the piper's son, stole a pig and away he ran."),
                       wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE, wxDefaultValidator, wxT("text"));
    multi->SetHelpText(_("Use this to type meaningless ditties."));
    a->Add(multi, 0, wxGROW | wxALL, 5);
    a->Add(Label(basic, _("A &listbox:")), 0, kLRT, 5);
    const wxString listStrings[] = {_("First string"), _("Another string"), _("And a final third string")};
    // The count, 3 here and 4 for the combo box below, must match the array: a larger one reads
    // past its end, a smaller one leaves strings out.
    wxListBox* list = new wxListBox(basic, ID_LISTBOX, wxDefaultPosition, wxSize(-1, 60), 3, listStrings,
                                    wxLB_SINGLE, wxDefaultValidator, wxT("listBox"));
    list->SetHelpText(_("This shows a list of uninteresting strings."));
    a->Add(list, 0, wxGROW | wxALL, 5);
    a->Add(Label(basic, _("A &combobox:")), 0, kLRT, 5);
    const wxString comboStrings[] = {_("First string"), _("Second string"), _("Third string"),
                                     _("Fourth string")};
    wxComboBox* combo =
        new wxComboBox(basic, ID_COMBOBOX, _("Second string"), wxDefaultPosition, wxDefaultSize, 4,
                       comboStrings, wxCB_DROPDOWN, wxDefaultValidator, wxT("comboBox"));
    // Selects by text, so the string has to equal an entry. Both go through the same translation
    // lookup and therefore match in every language.
    combo->SetStringSelection(_("Second string"));
    combo->SetHelpText(_(
        "Test help, to the effect that this combobox can be used to enter a string or select a pre-existing "
        "string."));
    a->Add(combo, 0, wxGROW | wxALL, 5);

    wxBoxSizer* b = new wxBoxSizer(wxVERTICAL);
    r->Add(b, 0, wxGROW | wxALL, 5);
    // Two rows of three, filled row by row: the button, picture and toggle, then the check box,
    // radio button and link. The six controls fill it, so a seventh needs another row.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 3, 0, 0);
    b->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 5);

    wxButton* press = new wxButton(basic, ID_BUTTON, _("Press &Me"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, wxT("button"));
    press->SetHelpText(_("Press this button for unpredictable results."));
    grid->Add(press, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // This button shows a picture and has no label, so the help text is the only description it is
    // given here.
    wxBitmapButton* picture =
        new wxBitmapButton(basic, ID_BITMAP_BUTTON, GetBitmapResource(wxT("clock.xpm")), wxDefaultPosition,
                           wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxT("button"));
    picture->SetHelpText(_("Don't press this, whatever you do."));
    grid->Add(picture, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxToggleButton* toggle = new wxToggleButton(basic, ID_TOGGLE_BUTTON, _("Toggle"), wxDefaultPosition,
                                                wxDefaultSize, 0, wxDefaultValidator, wxT("check"));
    toggle->SetValue(false);
    toggle->SetHelpText(_("Help info for the toggle button."));
    grid->Add(toggle, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxCheckBox* check = new wxCheckBox(basic, ID_CHECKBOX, _("&Binary choice"), wxDefaultPosition,
                                       wxDefaultSize, 0, wxDefaultValidator, wxT("check"));
    check->SetValue(false);
    check->SetHelpText(_("Check this, or not, it's entirely up to you."));
    grid->Add(check, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // wxRB_GROUP starts a new group, and this button is alone in it. No other button here can
    // switch it off.
    wxRadioButton* radio =
        new wxRadioButton(basic, ID_RADIOBUTTON, _("&On or off"), wxDefaultPosition, wxDefaultSize,
                          wxRB_GROUP, wxDefaultValidator, wxT("radioButton"));
    radio->SetValue(false);
    radio->SetHelpText(
        _("This radio button doesn't do a lot of anything, least of all tune to BBC Radio 4."));
    grid->Add(radio, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // An empty target: the control opens its label, a web address.
    wxHyperlinkCtrl* link = new wxHyperlinkCtrl(
        basic, ID_HYPERLINK, wxT("https://www.bbc.co.uk/"), wxEmptyString, wxDefaultPosition, wxDefaultSize,
        wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT | wxNO_BORDER, wxT("hyperlink"));
    link->SetHelpText(_("Click on this to go to a fine British institution on the web."));
    grid->Add(link, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    b->Add(Label(basic, _("A spin control:")), 0, kLRT, 5);
    // The numbers after the style are minimum, maximum and initial value: 0, 100, 0. The slider
    // below takes its value first, then minimum and maximum: 0, 0, 100.
    wxSpinCtrl* spin = new wxSpinCtrl(basic, ID_SPINCTRL, wxT("0"), wxDefaultPosition, wxDefaultSize,
                                      wxSP_ARROW_KEYS, 0, 100, 0, wxT("wxSpinCtrl"));
    spin->SetHelpText(_("More spin than the Labour party. OK, perhaps that's not possible."));
    b->Add(spin, 0, wxALL, 5);
    b->Add(Label(basic, _("A slider:")), 0, kLRT, 5);
    wxSlider* slider = new wxSlider(basic, ID_SLIDER, 0, 0, 100, wxDefaultPosition, wxDefaultSize,
                                    wxSL_HORIZONTAL, wxDefaultValidator, wxT("slider"));
    slider->SetHelpText(_("A slidy thing from Slidy Land."));
    b->Add(slider, 0, wxGROW | wxALL, 5);
    b->Add(Label(basic, _("A search control:")), 0, kLRT, 5);
    wxSearchCtrl* search = new wxSearchCtrl(basic, ID_SEARCHCTRL, wxEmptyString, wxDefaultPosition,
                                            wxDefaultSize, 0, wxDefaultValidator, wxT("searchCtrl"));
    search->SetHelpText(_("Searching in this control will yield untold secrets."));
    b->Add(search, 0, wxGROW | wxALL, 5);

    // False asks for no page change, but a notebook shows the first page it is given, so this one
    // is in front when the dialog opens.
    notebook->AddPage(basic, _("Basic controls"), false);

    // Advanced controls
    wxPanel* advanced = new wxPanel(notebook, ID_ADVANCED_PAGE, wxDefaultPosition, wxDefaultSize,
                                    wxNO_BORDER | wxTAB_TRAVERSAL, wxT("panel"));
    wxBoxSizer* advancedSizer = new wxBoxSizer(wxVERTICAL);
    advanced->SetSizer(advancedSizer);
    wxBoxSizer* columns = new wxBoxSizer(wxHORIZONTAL);
    advancedSizer->Add(columns, 0, wxGROW | wxALL, 5);

    wxBoxSizer* first = new wxBoxSizer(wxVERTICAL);
    columns->Add(first, 0, wxGROW | wxALL, 5);
    first->Add(Label(advanced, _("&HTML window:")), 0, kLRT, 5);
    wxHtmlWindow* html =
        new wxHtmlWindow(advanced, ID_HTMLWINDOW, wxDefaultPosition, wxSize(140, 60),
                         wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL, wxT("htmlWindow"));
    // The markup is part of the translatable string, so a translation has to keep the tags.
    html->SetPage(_("<html>\n<body>\nHello, this is some <b>HTML markup.</b>\n</body>\n</html>"));
    first->Add(html, 0, wxGROW | wxALL, 5);
    first->Add(Label(advanced, _("Directory control:")), 0, wxALL, 5);
    // The filter is a description and a pattern split by "|", and the 0 after it picks the first
    // pair. With style 0 the control shows files as well as folders, but no list of filters.
    wxGenericDirCtrl* dirs =
        new wxGenericDirCtrl(advanced, ID_DIRCTRL, wxEmptyString, wxDefaultPosition, wxSize(100, 100), 0,
                             _("All files (*.*)|*.*"), 0, wxT("treeCtrl"));
    first->Add(dirs, 0, wxGROW | wxALL, 5);

    wxBoxSizer* second = new wxBoxSizer(wxVERTICAL);
    columns->Add(second, 0, wxGROW | wxALL, 5);
    second->Add(Label(advanced, _("A rich text control:")), 0, kLRT, 5);
    // wxWANTS_CHARS sends Tab and Enter to the control itself rather than to dialog navigation.
    // The style of this text is set again at the end, once the adapters have run.
    wxRichTextCtrl* rich =
        new wxRichTextCtrl(advanced, ID_RICHTEXT, _("There's not much rich text here."), wxDefaultPosition,
                           wxSize(140, 60), wxWANTS_CHARS, wxDefaultValidator, wxT("text"));
    second->Add(rich, 0, wxGROW | wxALL, 5);
    second->Add(Label(advanced, _("A tree control:")), 0, kLRT, 5);
    wxTreeCtrl* tree = new wxTreeCtrl(advanced, ID_TREECTRL, wxDefaultPosition, wxSize(100, 100), 0,
                                      wxDefaultValidator, wxT("treeCtrl"));
    second->Add(tree, 0, wxGROW | wxALL, 5);

    notebook->AddPage(advanced, _("Advanced controls"), false);
    s->Add(notebook, 0, wxGROW | wxALL, 5);

    // The buttons are children of the dialog, not of a page, so they stay in view whichever page
    // is shown.
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    s->Add(buttons, 0, wxGROW | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxT("button"));
    ok->SetHelpText(_("You probably know what an OK button does by now."));
    buttons->AddButton(ok);
    wxButton* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxT("button"));
    cancel->SetHelpText(_("Click to stop doing what you thought this dialog was going to do."));
    buttons->AddButton(cancel);
    // AddButton sorts the buttons by their standard ids, and Realize then lays them out in the
    // platform's order. It must follow the last AddButton, or the buttons are not placed.
    buttons->Realize();

    // The text control is on the page that is shown, so it can take the focus. This is done before
    // the opening speech starts.
    text->SetFocus();

    // Runs once all controls exist, and before the rich text below reads the font that adapting
    // gave it.
    m_selfVoicing.Adapt(this, 0);
    // The rich text keeps the style it was written in: it takes the font
    // (and so the text size) the adapters gave the control, and the field
    // colours of the visual settings.
    if (VoViewManager* manager = VoViewManager::Get())
    {
        const VoVisualSettings& visual = manager->GetVisualSettings();
        // Starts from a copy of the current style, so that attributes not set here, such as
        // alignment and spacing, are kept.
        wxRichTextAttr style = rich->GetBasicStyle();
        style.SetFont(rich->GetFont());
        style.SetTextColour(visual.GetTextColour());
        style.SetBackgroundColour(visual.GetWindowColour());
        // Colours the control's empty area; the style's background colour only lies behind the
        // text.
        rich->SetBackgroundColour(visual.GetWindowColour());
        // The basic style serves as the default for the whole buffer, while SetStyle puts the same
        // look on the text already there. Invalidate then has the buffer laid out again with the
        // new font.
        rich->SetBasicStyle(style);
        rich->SetStyle(wxRichTextRange(0, rich->GetLastPosition()), style);
        rich->Invalidate();
    }
    // Comes last, with the focus set and the controls adapted, and speaks through the speech
    // object of this dialog's own self-voicing.
    m_opening.Start(this, m_selfVoicing.GetSpeech());
}

// Finds a picture by its exact name, case included. The image is compiled in from the included
// XPM, so no file is needed at run time. Any other name gives wxNullBitmap, which callers can
// detect with IsOk.
wxBitmap SampleDialog::GetBitmapResource(const wxString& name)
{
    if (name == wxT("clock.xpm"))
        return wxBitmap(clock_xpm);
    return wxNullBitmap;
}

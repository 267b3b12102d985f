// SPDX-License-Identifier: GPL-3.0-or-later
// A self-voiced dialog holding one control of every adapted kind, each named
// by the static text before it.
#pragma once

#include "voicing/VoSelfVoicing.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/srchctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

namespace vo::test
{

// Builds a dialog whose controls start with known values and selections, so that a test can check
// voicing against fixed content. The constructor does the work: it fills a two-column grid row by
// row, with a label or a spacer on the left and the control on the right, then lays the dialog out
// and, if asked, adapts it. Label and Add both place their window through m_grid, so that pointer
// has to be set before either is called. Tests reach the controls through the public pointers; the
// windows themselves belong to the dialog's tree and go with it.
class AllControlsDialog : public wxDialog
{
public:
    // Pass false to get the same controls unvoiced, so that a test can record the handler chains
    // first and then adapt the dialog with a manager of its own.
    explicit AllControlsDialog(bool adapt = true)
        : wxDialog(nullptr, wxID_ANY, "Voiced controls", wxDefaultPosition, wxSize(760, 820),
                   wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL)
    {
        // Two columns with gaps of 4; rows are added as needed. Each row must receive exactly two
        // cells, or every later control slips into the wrong column.
        wxFlexGridSizer* grid = new wxFlexGridSizer(2, 4, 4);
        m_grid = grid;

        Label("&Name:");
        name = Add(new wxTextCtrl(this, wxID_ANY, "Ann Lee"));
        Label("Pass&word:");
        password =
            Add(new wxTextCtrl(this, wxID_ANY, "secret", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD));
        // Fills the label cell: the check box carries its own caption.
        grid->AddSpacer(1);
        logging = Add(new wxCheckBox(this, wxID_ANY, "Enable &logging"));
        logging->SetValue(true);
        grid->AddSpacer(1);
        // The undetermined value set below is valid only with wxCHK_3STATE; the other flag lets
        // the user reach that state too.
        mixed = Add(new wxCheckBox(this, wxID_ANY, "&Mixed", wxDefaultPosition, wxDefaultSize,
                                   wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER));
        mixed->Set3StateValue(wxCHK_UNDETERMINED);
        grid->AddSpacer(1);
        bold = Add(new wxToggleButton(this, wxID_ANY, "&Bold"));
        grid->AddSpacer(1);
        // wxRB_GROUP opens the group. The blue button has no such flag, so it joins this one, and
        // selecting red leaves blue off.
        red = Add(new wxRadioButton(this, wxID_ANY, "&Red", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
        grid->AddSpacer(1);
        blue = Add(new wxRadioButton(this, wxID_ANY, "B&lue"));
        red->SetValue(true);

        const wxString colourNames[] = {"Red", "Green", "Blue", "Black"};
        Label("&Colours:");
        // The 4 is the length of colourNames and has to change with it. Selection index 1 is
        // "Green".
        colours = Add(new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 80), 4, colourNames));
        colours->SetSelection(1);

        const wxString toppings[] = {"Cheese", "Olives"};
        Label("E&xtras:");
        extras = Add(new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 60), 2, toppings));
        // Ticks "Olives" while the selection goes to "Cheese", so the checked row and the selected
        // row differ.
        extras->Check(1);
        // Focus on a list without a selection makes the toolkit select a row.
        extras->SetSelection(0);

        Label("&Fruit:");
        fruit = Add(new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 80),
                                   wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER));
        // A report list needs a column before its items can show, even with the header hidden.
        fruit->InsertColumn(0, "Name");
        fruit->InsertItem(0, "Apple");
        fruit->InsertItem(1, "Pear");
        fruit->InsertItem(2, "Plum");
        // The first argument pair names the new state, the second the bits to change. "Pear" is
        // both selected and focused.
        fruit->SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);

        Label("&Places:");
        // With the root hidden, "Home" and "Work" appear as the top level.
        places = Add(new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 80),
                                    wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE));
        const wxTreeItemId root = places->AddRoot("Places");
        places->AppendItem(root, "Home");
        places->SelectItem(places->AppendItem(root, "Work"));

        const wxString sizes[] = {"Small", "Large"};
        Label("Si&ze:");
        size = Add(new wxComboBox(this, wxID_ANY, "Large", wxDefaultPosition, wxDefaultSize, 2, sizes));
        const wxString shapes[] = {"Circle", "Square"};
        Label("S&hape:");
        shape = Add(new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, shapes));
        shape->SetSelection(0);
        Label("C&ount:");
        count = Add(
            new wxSpinCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 10, 3));
        Label("&Volume:");
        volume = Add(new wxSlider(this, wxID_ANY, 50, 0, 100));

        grid->AddSpacer(1);
        book = Add(new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 60)));
        wxPanel* general = new wxPanel(book);
        // Not passed to Add: its parent is the notebook page, while the grid lays out children of
        // the dialog.
        wrap = new wxCheckBox(general, wxID_ANY, "&Wrap lines");
        book->AddPage(general, "General", true);
        wxPanel* advanced = new wxPanel(book);
        new wxCheckBox(advanced, wxID_ANY, "&Debug");
        book->AddPage(advanced, "Advanced");
        grid->AddSpacer(1);
        link = Add(new wxHyperlinkCtrl(this, wxID_ANY, "Project page", "https://example.org/"));
        Label("Fin&d:");
        search = Add(new wxSearchCtrl(this, wxID_ANY, ""));
        Label("No&tes:");
        notes = Add(new wxTextCtrl(this, wxID_ANY, "First line.\nSecond line.", wxDefaultPosition,
                                   wxSize(-1, 60), wxTE_MULTILINE));
        Label("&Page:");
        html = Add(new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 50)));
        html->SetPage("<p>Hello <b>there</b>.</p>");
        // No browser is started from a test.
        link->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent&) {});
        grid->AddSpacer(1);
        save = Add(new wxButton(this, wxID_ANY, "&Save"));

        wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
        top->Add(grid, 1, wxEXPAND | wxALL, 5);
        SetSizer(top);
        Layout();
        // Comes last so that all the controls exist when the tree is adapted.
        if (adapt)
            m_selfVoicing.Adapt(this, 0);
    }

    // A label comes before its control among the children: it names the
    // control after it.
    void Label(const char* text)
    {
        m_grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL);
    }
    // Hands the control back with its own type, so creating, placing and storing it fit in one
    // statement. The control must already be a child of the dialog.
    template <class T> T* Add(T* control)
    {
        m_grid->Add(control, 0, wxEXPAND);
        return control;
    }

    // Borrowed: the sizer belongs to the dialog once SetSizer has taken the outer one.
    wxFlexGridSizer* m_grid = nullptr;
    // As a member it is destroyed before the wxDialog base, so its destructor runs while the
    // remaining controls still exist.
    VoSelfVoicing m_selfVoicing;
    // The control pointers have no initial value until the constructor body sets them, and they
    // are not cleared when a test destroys a control.
    wxTextCtrl* name;
    wxTextCtrl* password;
    wxCheckBox* logging;
    wxCheckBox* mixed;
    wxToggleButton* bold;
    wxRadioButton* red;
    wxRadioButton* blue;
    wxListBox* colours;
    wxCheckListBox* extras;
    wxListCtrl* fruit;
    wxTreeCtrl* places;
    wxComboBox* size;
    wxChoice* shape;
    wxSpinCtrl* count;
    wxSlider* volume;
    wxNotebook* book;
    wxCheckBox* wrap;
    wxHyperlinkCtrl* link;
    wxSearchCtrl* search;
    wxTextCtrl* notes;
    wxHtmlWindow* html;
    wxButton* save;
};

} // namespace vo::test

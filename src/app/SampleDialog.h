// SPDX-License-Identifier: GPL-3.0-or-later
// The sample's test bench of stock controls: one control of nearly every kind
// the adapters voice, each with a help text, made self-voiced by adapting the
// whole dialog once its controls exist.
#pragma once

#include "dialogs/VoOpeningSpeech.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

class SampleDialog : public wxDialog
{
public:
    enum
    {
        ID_TEXT = 10003,
        ID_MULTILINE_TEXT = 10004,
        ID_LISTBOX = 10005,
        ID_COMBOBOX = 10006,
        ID_BUTTON = 10007,
        ID_BITMAP_BUTTON = 10008,
        ID_CHECKBOX = 10009,
        ID_RADIOBUTTON = 10010,
        ID_SPINCTRL = 10011,
        ID_SLIDER = 10012,
        ID_TOGGLE_BUTTON = 10013,
        ID_HYPERLINK = 10014,
        ID_TREECTRL = 10015,
        ID_HTMLWINDOW = 10016,
        ID_DIRCTRL = 10017,
        ID_NOTEBOOK = 10018,
        ID_BASIC_PAGE = 10019,
        ID_ADVANCED_PAGE = 10020,
        ID_RICHTEXT = 10021,
        ID_SEARCHCTRL = 10022
    };

    SampleDialog() = default;
    SampleDialog(wxWindow* parent, wxWindowID id = 10001,
                 const wxString& caption = _("Sample Self Voiced Dialog"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = 10001,
                const wxString& caption = _("Sample Self Voiced Dialog"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    // "clock.xpm" is compiled into the program; any other name gives the
    // null bitmap.
    static wxBitmap GetBitmapResource(const wxString& name);

    const VoSelfVoicing& GetSelfVoicing() const { return m_selfVoicing; }

private:
    VoSelfVoicing m_selfVoicing;
    VoOpeningSpeech m_opening;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(SampleDialog);
};

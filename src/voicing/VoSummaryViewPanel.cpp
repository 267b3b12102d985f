#include "voicing/VoSummaryViewPanel.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(VoSummaryViewPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(VoSummaryViewPanel, wxPanel)
    EVT_SYS_COLOUR_CHANGED(VoSummaryViewPanel::OnSysColourChanged)
wxEND_EVENT_TABLE()

VoSummaryViewPanel::VoSummaryViewPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
{
    Create(parent, id, pos, size, style);
}
// clang-format on

bool VoSummaryViewPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, wxT("panel")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void VoSummaryViewPanel::CreateControls()
{
    wxBoxSizer* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);

    m_innerSizer = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(m_innerSizer, 1, wxGROW | wxALL, 5);

    m_textCtrl = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    m_innerSizer->Add(m_textCtrl, 1, wxGROW | wxALL, 5);
}

void VoSummaryViewPanel::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    // A new text size needs its room.
    Layout();
    event.Skip();
}

#include "voicing/VoTextCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(VoTextCtrl, wxTextCtrl);

VoTextCtrl::VoTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                       const wxSize& size, long style)
{
    Create(parent, id, value, pos, size, style);
}

bool VoTextCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                        const wxSize& size, long style)
{
    return wxTextCtrl::Create(parent, id, value, pos, size, style, wxDefaultValidator, wxS("text"));
}

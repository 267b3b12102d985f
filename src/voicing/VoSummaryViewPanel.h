// The summary view's window: a read-only text shown beside the menu.
#pragma once

#include <wx/panel.h>

class wxBoxSizer;
class wxTextCtrl;

class VoSummaryViewPanel : public wxPanel
{
public:
    VoSummaryViewPanel() = default;
    VoSummaryViewPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxNO_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxNO_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    // The summary view writes its text here; the panel never changes it.
    wxTextCtrl* GetTextCtrl() const { return m_textCtrl; }

protected:
    void OnSysColourChanged(wxSysColourChangedEvent& event);

private:
    wxBoxSizer* m_innerSizer = nullptr;
    wxTextCtrl* m_textCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(VoSummaryViewPanel);
    wxDECLARE_EVENT_TABLE();
};

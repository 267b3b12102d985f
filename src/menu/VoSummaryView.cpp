// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoSummaryView.h"

#include "menu/VoCastIfKindOf.h"
#include "menu/VoPagerCtrl.h"
#include "menu/VoViewManager.h"
#include "voicing/VoSummaryViewPanel.h"

#include <wx/textctrl.h>

// Shows a text in the view area through a panel that is the pager's page "Summary". Activate makes
// or adopts the panel, stores the document and selects the page. SetText writes into that panel,
// so it has an effect only once CreateWindow has succeeded.
wxIMPLEMENT_DYNAMIC_CLASS(VoSummaryView, VoView);

bool VoSummaryView::Activate(VoViewManager* viewManager, VoDocument* document)
{
    CreateWindow(viewManager);
    SetDocument(document);
    // Without a pager there is no panel to show, yet the activation still succeeds.
    if (GetSummaryPanel())
        ShowWindow(viewManager);
    return true;
}

bool VoSummaryView::Deactivate(VoViewManager*)
{
    return true;
}

bool VoSummaryView::CreateWindow(VoViewManager* viewManager)
{
    if (m_window)
        return true;
    VoPagerCtrl* pager = viewManager ? viewManager->GetViewPagerCtrl() : nullptr;
    if (!pager)
        return false;

    // A page left by an earlier summary view is taken over, so there is
    // never a second "Summary" page.
    VoSummaryViewPanel* panel = VoCastIfKindOf<VoSummaryViewPanel>(pager->GetPageByName(wxT("Summary")));
    // The cast gives null both for a missing page and for one of another class.
    if (!panel)
    {
        panel = new VoSummaryViewPanel(pager, wxID_ANY, wxDefaultPosition, wxSize(400, 300),
                                       wxNO_BORDER | wxTAB_TRAVERSAL);
        // Added unselected; ShowWindow selects it later and gives the focus back.
        pager->AddPage(panel, wxT("Summary"), false, -1);
    }
    m_window = panel;
    return true;
}

bool VoSummaryView::DestroyWindow(VoViewManager*)
{
    return true;
}

VoSummaryViewPanel* VoSummaryView::GetSummaryPanel() const
{
    return VoCastIfKindOf<VoSummaryViewPanel>(m_window);
}

void VoSummaryView::SetText(const wxString& text)
{
    VoSummaryViewPanel* panel = GetSummaryPanel();
    if (panel && panel->GetTextCtrl())
        panel->GetTextCtrl()->SetValue(text);
}

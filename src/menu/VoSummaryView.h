// SPDX-License-Identifier: GPL-3.0-or-later
// The framework's one view: a read-only text on the pager page "Summary".
#pragma once

#include "menu/VoView.h"

class VoSummaryViewPanel;

class VoSummaryView : public VoView
{
public:
    VoSummaryView() = default;

    bool Activate(VoViewManager* viewManager, VoDocument* document) override;
    bool Deactivate(VoViewManager* viewManager) override;
    // Reuses a "Summary" page already in the pager, otherwise adds one.
    bool CreateWindow(VoViewManager* viewManager) override;
    // The panel stays a page and goes with the window hierarchy.
    bool DestroyWindow(VoViewManager* viewManager) override;

    VoSummaryViewPanel* GetSummaryPanel() const;
    void SetText(const wxString& text);

    wxDECLARE_DYNAMIC_CLASS(VoSummaryView);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicing/VoWindowFit.h"

#include "menu/VoCastIfKindOf.h"
#include "menu/VoViewManager.h"
#include "settings/VoVisualSettings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace
{

enum FieldKind
{
    kNotAField = -1,
    kTextField,
    kSpinField,
    kComboField,
    kFieldKinds
};

FieldKind KindOfField(wxWindow* window)
{
    if (const wxTextCtrl* text = VoCastIfKindOf<wxTextCtrl>(window))
        return text->IsMultiLine() ? kNotAField : kTextField;
    if (VoCastIfKindOf<wxSpinCtrl>(window))
        return kSpinField;
    if (VoCastIfKindOf<wxComboBox>(window))
        return kComboField;
    return kNotAField;
}

// GTK measures text fields, spin controls and combo boxes at the theme's
// font whatever font they were given: their text line would be cut at a
// larger size. The room around the line (and a spin control's width) is
// measured once on a fresh field of each kind at the default font; the line
// comes from the field's own font.
struct FieldMeasure
{
    int padding = -1;   // above and below the text line
    int width = 0;      // at the default font
    int charHeight = 1; // of the default font
};

const FieldMeasure& MeasureField(FieldKind kind, wxWindow* parent)
{
    static FieldMeasure measures[kFieldKinds];
    FieldMeasure& measure = measures[kind];
    if (measure.padding >= 0)
        return measure;
    wxWindow* probe = nullptr;
    if (kind == kTextField)
        probe = new wxTextCtrl(parent, wxID_ANY);
    else if (kind == kSpinField)
        probe = new wxSpinCtrl(parent, wxID_ANY);
    else
        probe = new wxComboBox(parent, wxID_ANY);
    probe->Hide();
    probe->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    measure.charHeight = std::max(1, probe->GetCharHeight());
    measure.padding = std::max(0, probe->GetBestSize().y - measure.charHeight);
    measure.width = probe->GetBestSize().x;
    probe->Destroy();
    return measure;
}

void SizeFieldsToTheirFonts(wxWindow* window)
{
    const FieldKind kind = KindOfField(window);
    if (kind != kNotAField && window->GetParent())
    {
        const FieldMeasure& measure = MeasureField(kind, window->GetParent());
        const int charHeight = window->GetCharHeight();
        wxSize minimum = window->GetMinSize();
        // Never less room than half a line: with the desktop's text scaled
        // the fresh field is measured at a font it was not drawn for.
        minimum.y = charHeight + std::max(measure.padding, charHeight / 2);
        // A spin control's buttons grow with the font: room for a few
        // digits and two buttons a line high.
        if (kind == kSpinField)
            minimum.x = std::max({measure.width, measure.width * charHeight / measure.charHeight,
                                  4 * window->GetCharWidth() + 2 * (charHeight + 8)});
        if (minimum != window->GetMinSize())
            window->SetMinSize(minimum);
        return;
    }
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            SizeFieldsToTheirFonts(child);
}

} // namespace

void VoInvalidateBestSizes(wxWindow* window)
{
    if (!window)
        return;
    // GTK measures a text field at the height it was last given: measured
    // again it would only grow. Its font change measures it anew.
    const wxTextCtrl* text = VoCastIfKindOf<wxTextCtrl>(window);
    if (!(text && !text->IsMultiLine()) && !VoCastIfKindOf<wxSpinCtrl>(window) &&
        !VoCastIfKindOf<wxComboBox>(window))
        window->InvalidateBestSize();
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            VoInvalidateBestSizes(child);
}

namespace
{

void Fit(wxTopLevelWindow* top, int followUps);

// Lays out window and every window inside it. A panel whose size stays the
// same gets no size event, and so would keep the places its controls had at
// the old text size.
void LayoutTree(wxWindow* window)
{
    if (window->GetSizer())
        window->Layout();
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            LayoutTree(child);
}

void OnShownFollowUp(wxShowEvent& event);

// GTK gives windows their sizes a moment later, and only then do rows that
// wrap and controls just realised know what they need: measured once more
// when that has happened, a few times at most. A window not shown yet is
// measured once it is.
void FollowUp(wxTopLevelWindow* top, int followUps)
{
    if (followUps <= 0)
        return;
    if (!top->IsShown())
    {
        top->Unbind(wxEVT_SHOW, &OnShownFollowUp);
        top->Bind(wxEVT_SHOW, &OnShownFollowUp);
        return;
    }
    const wxSize before = top->GetSize();
    top->CallAfter(
        [top, followUps, before]
        {
            Fit(top, 0);
            if (top->GetSize() != before)
                FollowUp(top, followUps - 1);
        });
}

void OnShownFollowUp(wxShowEvent& event)
{
    event.Skip();
    wxTopLevelWindow* top = VoCastIfKindOf<wxTopLevelWindow>(event.GetEventObject());
    if (!top || !event.IsShown())
        return;
    top->Unbind(wxEVT_SHOW, &OnShownFollowUp);
    FollowUp(top, 3);
}

void Fit(wxTopLevelWindow* top, int followUps)
{
    FollowUp(top, followUps);
    SizeFieldsToTheirFonts(top);
    VoInvalidateBestSizes(top);
    wxSizer* sizer = top->GetSizer();
    if (!sizer)
    {
        top->Layout();
        return;
    }
    const int found = wxDisplay::GetFromWindow(top);
    const wxRect area = wxDisplay(found == wxNOT_FOUND ? 0u : unsigned(found)).GetClientArea();

    // A row that wraps needs more height once laid out at the width it has:
    // laid out, measured, grown, and once more until nothing changes.
    for (int pass = 0; pass < 3; ++pass)
    {
        LayoutTree(top);
        // The whole need, not capped at the screen as the sizer's own
        // fitting is.
        const wxSize need = top->ClientToWindowSize(sizer->GetMinSize());
        const wxSize fitting(std::min(need.x, area.width), std::min(need.y, area.height));
        wxDialog* dialog = VoCastIfKindOf<wxDialog>(top);
        if (dialog && (need.x > area.width || need.y > area.height))
            dialog->SetLayoutAdaptationMode(wxDIALOG_ADAPTATION_MODE_ENABLED);

        // A minimum set by the program (the main window's) is kept.
        wxSize minimum = top->GetMinSize();
        minimum.IncTo(fitting);
        minimum.DecTo(area.GetSize());
        if (minimum != top->GetMinSize())
            top->SetMinSize(minimum);

        wxSize size = top->GetSize();
        size.IncTo(fitting);
        if (size == top->GetSize())
            break;
        top->SetSize(size);
    }
    wxRect rect = top->GetRect();
    if (top->IsShown() && !area.Contains(rect))
    {
        rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
        rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
        top->Move(rect.GetPosition());
    }
    LayoutTree(top);
}

} // namespace

bool VoFitToContent(wxWindow* window)
{
    wxTopLevelWindow* top = window ? VoCastIfKindOf<wxTopLevelWindow>(wxGetTopLevelParent(window)) : nullptr;
    if (!top)
        return false;
    Fit(top, 3);
    return true;
}

namespace
{

void ApplyTo(wxWindow* window, const VoVisualSettings& settings)
{
    wxFont font = window->GetFont();
    if (font.IsOk() && font.GetPointSize() != settings.GetTextSize())
    {
        font.SetPointSize(settings.GetTextSize());
        window->SetFont(font);
    }
    // The same rules as the adapters: buttons keep their themed faces; what
    // draws its text on a panel takes a colour that reads there.
    wxWindow* parent = window->GetParent();
    if (VoCastIfKindOf<wxButton>(window))
        ;
    else if (VoCastIfKindOf<wxStaticText>(window) || VoCastIfKindOf<wxCheckBox>(window) ||
             VoCastIfKindOf<wxRadioButton>(window) || VoCastIfKindOf<wxStaticBox>(window))
        window->SetForegroundColour(parent ? settings.GetReadableTextColour(parent->GetBackgroundColour())
                                           : settings.GetTextColour());
    else if (VoCastIfKindOf<wxTextCtrl>(window) || VoCastIfKindOf<wxListBox>(window) ||
             VoCastIfKindOf<wxListCtrl>(window))
    {
        window->SetBackgroundColour(settings.GetWindowColour());
        window->SetForegroundColour(settings.GetTextColour());
    }
    else if (window->IsTopLevel() || VoCastIfKindOf<wxPanel>(window))
    {
        if (settings.m_panelColour.IsOk())
            window->SetBackgroundColour(settings.m_panelColour);
        window->SetForegroundColour(settings.GetTextColour());
    }
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            ApplyTo(child, settings);
}

} // namespace

void VoApplyVisualSettingsTo(wxWindow* window, const VoVisualSettings& settings)
{
    if (!window)
        return;
    ApplyTo(window, settings);
    VoFitToContent(window);
}

void VoApplyVisualSettingsTo(wxWindow* window)
{
    if (VoViewManager* manager = VoViewManager::Get())
        VoApplyVisualSettingsTo(window, manager->GetVisualSettings());
}

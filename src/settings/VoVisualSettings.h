// SPDX-License-Identifier: GPL-3.0-or-later
// Appearance choices for partially sighted users: the text size of menus and
// voiced windows and three colours. Unset values fall back to the system's.
#pragma once

#include <wx/colour.h>
#include <wx/object.h>

class wxConfigBase;

// Which settings changed; passed to ApplyVisualSettings and carried as the id
// of the system-colour-changed event that tells windows to restyle.
enum
{
    VoVISUAL_TEXT_SIZE = 0x1,
    VoVISUAL_TEXT_COLOUR = 0x2,
    VoVISUAL_WINDOW_COLOUR = 0x4,
    VoVISUAL_PANEL_COLOUR = 0x8
};

// Contrast of two colours as WCAG 2 measures it, from 1 (the same) to 21
// (black on white): (L1 + 0.05) / (L2 + 0.05) of their relative luminances.
double VoContrastRatio(const wxColour& a, const wxColour& b);

// Text below this contrast with its background is hard to read (WCAG AA for
// body text).
constexpr double VoMIN_TEXT_CONTRAST = 4.5;

class VoVisualSettings : public wxObject
{
public:
    VoVisualSettings() = default;

    // The stored size, or the default GUI font's point size when -1.
    int GetTextSize() const;
    // The stored colour, or the system colour when unset (invalid).
    wxColour GetTextColour() const;
    wxColour GetWindowColour() const;
    wxColour GetPanelColour() const;
    wxColour GetDisabledTextColour() const;
    wxColour GetDisabledBackgroundColour() const;
    // The colour for text drawn straight on background (labels on a panel):
    // the text colour when it reads on that background, otherwise black or
    // white, whichever contrasts more, so that no label vanishes.
    wxColour GetReadableTextColour(const wxColour& background) const;

    void SetTextSize(int size) { m_textSize = size; }
    void SetTextColour(const wxColour& colour) { m_textColour = colour; }
    void SetWindowColour(const wxColour& colour) { m_windowColour = colour; }
    void SetPanelColour(const wxColour& colour) { m_panelColour = colour; }

    // Keys "VisualSettings/TextSize", "/TextColour", "/WindowColour",
    // "/PanelColour"; colours as "#RRGGBB", empty when unset. Missing keys
    // leave the current values.
    bool Load(wxConfigBase& config);
    bool Save(wxConfigBase& config);

    // The stored values, unresolved: validators bind to them, and -1 or an
    // invalid colour means "use the system's".
    wxColour m_disabledTextColour;
    wxColour m_disabledBackgroundColour;
    int m_textSize = -1;
    wxColour m_textColour;
    wxColour m_windowColour;
    wxColour m_panelColour;
};

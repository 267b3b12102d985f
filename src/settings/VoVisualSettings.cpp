// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/VoVisualSettings.h"

#include <wx/config.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace
{

// Turns an sRGB channel (0 to 255) into linear light (0 to 1), because luminance weights apply to
// light and not to stored values. Dark channels take the straight segment: 10 gives 0.039 and is
// divided by 12.92, while 11 gives 0.043 and takes the power curve.
double Linear(unsigned char channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black yields 0 and white yields 1.
double RelativeLuminance(const wxColour& colour)
{
    return 0.2126 * Linear(colour.Red()) + 0.7152 * Linear(colour.Green()) + 0.0722 * Linear(colour.Blue());
}

// Resolved anew on each call, so an unset colour follows a change of the system theme.
wxColour OrSystem(const wxColour& colour, wxSystemColour fallback)
{
    return colour.IsOk() ? colour : wxSystemSettings::GetColour(fallback);
}

// An empty string, which Save writes for an unset colour, counts like a missing key: colour keeps
// its value.
void ReadColour(wxConfigBase& config, const wxString& key, wxColour& colour)
{
    wxString text;
    if (!config.Read(key, &text) || text.empty())
        return;
    // A string the toolkit cannot parse leaves the colour unset, so the
    // system colour is used rather than a half-parsed value.
    wxColour parsed;
    if (!parsed.Set(text))
        parsed = wxColour();
    colour = parsed;
}

wxString ColourText(const wxColour& colour)
{
    return colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX) : wxString();
}

} // namespace

int VoVisualSettings::GetTextSize() const
{
    // Only -1 means unset; other values are returned unchecked.
    if (m_textSize != -1)
        return m_textSize;
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
}

wxColour VoVisualSettings::GetTextColour() const
{
    return OrSystem(m_textColour, wxSYS_COLOUR_WINDOWTEXT);
}

wxColour VoVisualSettings::GetWindowColour() const
{
    return OrSystem(m_windowColour, wxSYS_COLOUR_WINDOW);
}

wxColour VoVisualSettings::GetPanelColour() const
{
    return OrSystem(m_panelColour, wxSYS_COLOUR_BTNFACE);
}

wxColour VoVisualSettings::GetDisabledTextColour() const
{
    return OrSystem(m_disabledTextColour, wxSYS_COLOUR_GRAYTEXT);
}

wxColour VoVisualSettings::GetDisabledBackgroundColour() const
{
    return OrSystem(m_disabledBackgroundColour, wxSYS_COLOUR_WINDOW);
}

bool VoVisualSettings::Load(wxConfigBase& config)
{
    long size = 0;
    if (config.Read("VisualSettings/TextSize", &size))
        m_textSize = static_cast<int>(size);
    ReadColour(config, "VisualSettings/TextColour", m_textColour);
    ReadColour(config, "VisualSettings/WindowColour", m_windowColour);
    ReadColour(config, "VisualSettings/PanelColour", m_panelColour);
    return true;
}

bool VoVisualSettings::Save(wxConfigBase& config)
{
    config.Write("VisualSettings/TextSize", static_cast<long>(m_textSize));
    config.Write("VisualSettings/TextColour", ColourText(m_textColour));
    config.Write("VisualSettings/WindowColour", ColourText(m_windowColour));
    config.Write("VisualSettings/PanelColour", ColourText(m_panelColour));
    return true;
}

double VoContrastRatio(const wxColour& a, const wxColour& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Taking the larger luminance first makes the argument order irrelevant. The 0.05 keeps the
    // divisor above zero for black: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour VoVisualSettings::GetReadableTextColour(const wxColour& background) const
{
    const wxColour text = GetTextColour();
    if (!background.IsOk() || VoContrastRatio(text, background) >= VoMIN_TEXT_CONTRAST)
        return text;
    // The two ratios multiply to 21, so the larger is at least 4.58 and meets the minimum. On
    // #808080 white reaches about 3.95 and black about 5.32, so black is chosen; a tie also goes
    // to black.
    return VoContrastRatio(*wxBLACK, background) >= VoContrastRatio(*wxWHITE, background) ? *wxBLACK : *wxWHITE;
}

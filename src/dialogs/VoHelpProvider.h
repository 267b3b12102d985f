// SPDX-License-Identifier: GPL-3.0-or-later
// The help provider the application installs: it keeps the help texts of
// windows like the toolkit's simple provider, looks a text up on the parent
// windows when a window has none, and shows help by speaking it and showing
// it in a small HTML tooltip just above the window.
#pragma once

#include "dialogs/VoHtmlToolTip.h"

#include <wx/cshelp.h>
#include <wx/object.h>

class VoSpeech;

class VoHelpProvider : public wxSimpleHelpProvider
{
public:
    explicit VoHelpProvider(VoSpeech* speech = nullptr);
    ~VoHelpProvider() override;

    // The text of the window or, failing that, of the nearest parent up to
    // the top-level window that has one. After a mouse request the lookup
    // starts at the window under the point (once).
    wxString GetHelp(const wxWindowBase* window) override;
    bool ShowHelp(wxWindowBase* window) override;

    VoSpeech* GetSpeech() const { return m_speech; }
    void SetSpeech(VoSpeech* speech) { m_speech = speech; }

    // The shown window under a screen point, searching the top-level
    // windows from the newest; null when there is none.
    static wxWindow* FindWindowAtPoint(const wxPoint& point);

private:
    // The base provider's own text of one window (by window, then id).
    wxString GetOwnHelp(const wxWindowBase* window);

    VoSpeech* m_speech = nullptr;
};

// Installs F1 as the help key on every port: the focused window receives a
// help event from the keyboard. Created by the provider.
class VoHelpKeyFilter;

// Registered for completeness; nothing in the framework uses them.
class VoProperty : public wxObject
{
    wxDECLARE_ABSTRACT_CLASS(VoProperty);
};

class VoProperties : public wxObject
{
    wxDECLARE_ABSTRACT_CLASS(VoProperties);
};

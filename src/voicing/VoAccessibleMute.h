// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the native control of a self-voiced window from the screen reader's
// voice while the program speaks it itself: the accessible object of the
// widget holding the focus gets the role "redundant object" and an empty
// name, which the screen reader passes over in silence, and gets its own
// role and name back when the choice goes to the screen reader again.
// GUI thread only, as the toolkit's accessibility is.
#pragma once

class wxWindow;

class VoAccessibleMute
{
public:
    // Mutes (mute) or gives back (!mute) the accessible of the widget of
    // window that holds the focus, or of the window's own widget. Giving
    // back a control never muted does nothing.
    static void Apply(wxWindow* window, bool mute);
    // Whether that accessible is muted now.
    static bool IsMuted(wxWindow* window);
};

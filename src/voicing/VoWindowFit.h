// SPDX-License-Identifier: GPL-3.0-or-later
// Makes a window's layout follow its fonts: after the visual settings change
// the text size, a top-level window grows to what its controls now need,
// within the screen, and a dialog that cannot fit scrolls its content.
// Also gives windows that are not self-voiced the visual settings. GUI
// thread only.
#pragma once

class wxWindow;
class VoVisualSettings;

// Forgets the best sizes measured with the old fonts in window and all of its
// descendants, so that sizers ask again.
void VoInvalidateBestSizes(wxWindow* window);

// Lays out the top-level window of window again at its controls' best sizes:
// its minimum becomes what the sizers need (no larger than the screen's work
// area), it grows to that where it is smaller, and it is moved back onto the
// screen where growing took it past the edge. A dialog too large for the
// screen scrolls its content when it is shown. False when window has no
// top-level parent.
bool VoFitToContent(wxWindow* window);

// Gives window and every descendant the text size and colours (as the
// self-voicing adapters do for voiced windows), then fits the top-level
// window to its content. For dialogs that voice themselves without adapters.
void VoApplyVisualSettingsTo(wxWindow* window, const VoVisualSettings& settings);

// The same with the view manager's settings; nothing without a view manager
// (a dialog used on its own keeps the toolkit's look).
void VoApplyVisualSettingsTo(wxWindow* window);

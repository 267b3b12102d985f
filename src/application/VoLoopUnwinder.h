// SPDX-License-Identifier: GPL-3.0-or-later
// Ending what runs above the main event loop before the windows it uses go:
// modal dialogs (cancelled) and other nested loops (modal menus), innermost
// first, until only the main loop is left; then what was waiting for that
// runs, from the main loop. Closing a main window under a dialog still in
// ShowModal frees the dialog on its own stack; a modal menu left running
// when the window has gone keeps the process alive with nothing to end it.
// Main thread only.
#pragma once

#include <wx/timer.h>

#include <functional>

class VoLoopUnwinder : public wxTimer
{
public:
    VoLoopUnwinder() = default;
    ~VoLoopUnwinder() override;

    // True while a loop other than the main one runs, or a modal dialog
    // shows.
    static bool InNestedLoop();

    // Ends the nested loops and then calls then; at once when there are
    // none. A later call while ending replaces what comes after.
    void EndNestedLoopsThen(std::function<void()> then);
    bool IsEnding() const { return static_cast<bool>(m_then); }
    // Forgets what was to come after (the program is gone by other means).
    void Cancel();

    void Notify() override;

private:
    // One round: true once only the main loop is left.
    static bool EndInnermost();

    std::function<void()> m_then;

    wxDECLARE_NO_COPY_CLASS(VoLoopUnwinder);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/VoLoopUnwinder.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

namespace
{

// How often the next loop is ended; a loop only returns once the handler
// that ended it has, so one round per tick.
const int kTickMs = 10;

// Whether a loop is inside its Run(): the toolkit keeps the question for
// loops themselves; a pointer to the member may be taken through a class
// derived from theirs.
struct LoopPeek : wxEventLoopBase
{
    static bool InsideRun(const wxEventLoopBase* loop) { return (loop->*(&LoopPeek::IsInsideRun))(); }
};

// A loop run above the main one. (A loop that is active without running
// is a base that a host pumps by hand, as a main loop.)
bool IsNested(const wxEventLoopBase* loop)
{
    return loop && LoopPeek::InsideRun(loop) && !(wxTheApp && loop == wxTheApp->GetMainLoop());
}

} // namespace

VoLoopUnwinder::~VoLoopUnwinder()
{
    Stop();
}

bool VoLoopUnwinder::InNestedLoop()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (wxDialog* dialog = dynamic_cast<wxDialog*>(window))
            if (dialog->IsModal())
                return true;
    return IsNested(wxEventLoopBase::GetActive());
}

bool VoLoopUnwinder::EndInnermost()
{
    // Newest first: a dialog opened from another one ends before it.
    bool endedDialog = false;
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious())
        if (wxDialog* dialog = dynamic_cast<wxDialog*>(node->GetData()))
            if (dialog->IsModal())
            {
                dialog->EndModal(wxID_CANCEL);
                endedDialog = true;
            }
    if (endedDialog)
        return false;
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (!IsNested(active))
        return true;
    // A modal menu's loop, or any other: its owner sees it return with no
    // answer, as after a cancel.
    active->Exit();
    return false;
}

void VoLoopUnwinder::EndNestedLoopsThen(std::function<void()> then)
{
    m_then = std::move(then);
    if (!InNestedLoop())
    {
        Notify();
        return;
    }
    EndInnermost();
    if (!IsRunning())
        Start(kTickMs);
}

void VoLoopUnwinder::Cancel()
{
    Stop();
    m_then = nullptr;
}

void VoLoopUnwinder::Notify()
{
    if (!EndInnermost())
        return;
    Stop();
    std::function<void()> then = std::move(m_then);
    m_then = nullptr;
    if (then)
        then();
}

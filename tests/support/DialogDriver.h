// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a real modal dialog from inside its own loop. While one of these
// lives, the next modal dialog of the class (or derived from it) that is
// shown runs for real: once it is up and active the driver runs inside its
// loop (pressing keys), and the dialog is made to end if the driver did not
// end it.
#pragma once

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <functional>
#include <memory>

namespace vo::test
{

class DialogDriver : public wxModalDialogHook
{
public:
    DialogDriver(wxClassInfo* dialogClass, std::function<void(wxDialog&)> driver)
        : m_class(dialogClass), m_driver(std::move(driver)), m_allow(dialogClass)
    {
        Register();
    }
    ~DialogDriver() override
    {
        Unregister();
        EXPECT_TRUE(m_ran) << "no modal " << m_class->GetClassName() << " was driven";
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    bool Ran() const { return m_ran; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (m_fired || !dialog->IsKindOf(m_class))
            return wxID_NONE;
        m_fired = true;
        // Queued now, run by the dialog's own loop.
        wxTheApp->CallAfter(
            [this, dialog]
            {
                EXPECT_TRUE(RaiseAndWaitActive(dialog));
                m_driver(*dialog);
                m_ran = true;
                if (!PumpUntil([dialog] { return !dialog->IsModal(); }, 5000))
                {
                    ADD_FAILURE() << "the driver did not close the dialog";
                    dialog->EndModal(-2);
                }
            });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxClassInfo* m_class;
    std::function<void(wxDialog&)> m_driver;
    AllowRealModalDialogs m_allow;
    bool m_fired = false;
    bool m_ran = false;
};

} // namespace vo::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's world for the item kinds, and a recorder for the command
// events that items send up the menu tree.
#pragma once

#include "menu/MenuControllerTestSupport.h"

#include <wx/app.h>

#include <string>
#include <vector>

namespace vo::test
{

struct CapturedEvent
{
    wxEventType type;
    int id;
    int integer;
    std::string text;
    wxObject* object;
};

// Records the command events that reach a menu (they climb the tree from
// its items) and stops them there.
class EventRecorder
{
public:
    EventRecorder(VoMenu* menu, std::initializer_list<wxEventType> types)
    {
        for (wxEventType type : types)
            menu->Bind(wxEventTypeTag<wxCommandEvent>(type),
                       [this](wxCommandEvent& e)
                       {
                           m_events.push_back(CapturedEvent{e.GetEventType(), e.GetId(), e.GetInt(),
                                                            e.GetString().utf8_string(), e.GetEventObject()});
                       });
    }
    std::vector<CapturedEvent> m_events;
};

class ItemTest : public ControllerTest
{
protected:
    // Runs step inside the next nested loop (a modal menu's or a dialog's).
    static void Inside(std::function<void()> step) { wxTheApp->CallAfter(std::move(step)); }

    // Activates the item of the current menu with this identifier.
    void Choose(const wxString& id)
    {
        VoMenu* menu = m_controller->GetCurrentMenu();
        VoMenuItem* item = menu ? menu->FindItem(id) : nullptr;
        ASSERT_NE(item, nullptr) << id.utf8_string();
        m_controller->ActivateItem(item);
    }

    // Puts item into the home menu, shows the home menu with it selected.
    void ShowWith(VoMenuItem* item)
    {
        m_home->AddItem(item);
        Start();
        m_window.m_list->SelectMenuItem(item);
        Forget();
    }
};

} // namespace vo::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoActivator.h"

#include "menu/VoMenu.h"
#include "menu/VoMenuItem.h"

#include "menu/VoMenuController.h"
#include "menu/VoViewManager.h"

#include <wx/textctrl.h>

// Supplies the default reactions of a menu item and three reusable kinds: one that rebuilds its
// texts from templates, one that sends a menu command and one that leaves the menu. The templated
// kind first pulls the item's data in, then expands both templates and touches the item only where
// the result differs. Controller and display are reached through a few small helpers, which expect
// a controller that is not null, so the callers test for it.
wxIMPLEMENT_ABSTRACT_CLASS(VoActivator, wxEvtHandler);
wxIMPLEMENT_ABSTRACT_CLASS(VoAutoUpdateActivator, VoActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoEventActivator, VoActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoUpActivator, VoActivator);

// The only places where activators reach the controller and the display.
namespace
{

void ShowDescription(VoMenuController* controller, VoMenuItem* item)
{
    VoViewManager* viewManager = controller->GetViewManager();
    if (!viewManager)
        return;
    // Without a description field there is nothing to show, and selecting still succeeds.
    if (wxTextCtrl* descriptionCtrl = viewManager->GetDescriptionCtrl())
        descriptionCtrl->SetValue(item->GetDescription());
}

void RedrawItem(VoMenuController* controller, VoMenuItem* item)
{
    controller->RefreshItem(item);
}

void GoUp(VoMenuController* controller)
{
    controller->GoUp();
}

} // namespace

bool VoActivator::OnGoUp(VoMenuController*, VoMenuItem*)
{
    return false;
}

bool VoActivator::OnSelect(VoMenuController* controller, VoMenuItem* item)
{
    if (controller && item)
        ShowDescription(controller, item);
    return true;
}

bool VoActivator::BeforeDisplay(VoMenuController*, VoMenuItem*)
{
    return false;
}

bool VoActivator::UpdateItem(VoMenuController*, VoMenuItem*)
{
    return false;
}

void VoActivator::Copy(const VoActivator& other)
{
    // The copy points at the same item as the source until it is given another.
    m_menuItem = other.m_menuItem;
}

bool VoAutoUpdateActivator::BeforeDisplay(VoMenuController*, VoMenuItem* item)
{
    // The whole menu is about to be drawn: no row needs a redraw of its own.
    RefreshFromTemplates(item);
    return true;
}

bool VoAutoUpdateActivator::UpdateItem(VoMenuController* controller, VoMenuItem* item)
{
    // Redraws only after a real change, so repeated updates of an unchanged item cost no repaint.
    if (RefreshFromTemplates(item) && controller)
        RedrawItem(controller, item);
    return true;
}

bool VoAutoUpdateActivator::RefreshFromTemplates(VoMenuItem* item)
{
    if (!item)
        return false;

    // Comes before the expansion, which would otherwise show the old value. If the bound string
    // went from "Ann" to "Bob", "Name: %VALUE%" now gives "Name: Bob" and the result is true.
    item->TransferDataToMenu(false);

    const wxString label = CreateLabel(m_labelTemplate, true);
    const wxString description = CreateLabel(m_descriptionTemplate, false);

    // An empty expansion never clears what the item shows.
    bool changed = false;
    if (!label.empty() && label != item->GetLabel())
    {
        item->SetLabel(label);
        changed = true;
    }
    // Checked apart from the label; a new description alone also counts as a change.
    if (!description.empty() && description != item->GetDescription())
    {
        item->SetDescription(description);
        changed = true;
    }
    return changed;
}

void VoAutoUpdateActivator::Copy(const VoAutoUpdateActivator& other)
{
    VoActivator::Copy(other);
    m_labelTemplate = other.m_labelTemplate;
    m_descriptionTemplate = other.m_descriptionTemplate;
}

VoActivator* VoEventActivator::Clone() const
{
    VoEventActivator* activator = new VoEventActivator;
    activator->Copy(*this);
    return activator;
}

VoMenu* VoEventActivator::Activate(VoMenuController*, VoMenuItem* item)
{
    if (!m_eventHandler)
        return nullptr;
    wxCommandEvent event(wxEVT_COMMAND_MENU_SELECTED, m_id);
    event.SetEventObject(item);
    // The handler runs to its end before Activate returns, so it must still exist when the item is
    // chosen. Without a handler, choosing the item does nothing.
    m_eventHandler->ProcessEvent(event);
    return nullptr;
}

void VoEventActivator::Copy(const VoEventActivator& other)
{
    VoActivator::Copy(other);
    // The pointer is shared: a clone sends the same command to the same handler.
    m_eventHandler = other.m_eventHandler;
    m_id = other.m_id;
}

VoActivator* VoUpActivator::Clone() const
{
    VoUpActivator* activator = new VoUpActivator;
    activator->Copy(*this);
    return activator;
}

VoMenu* VoUpActivator::Activate(VoMenuController* controller, VoMenuItem*)
{
    if (controller)
        GoUp(controller);
    return nullptr;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoModalMenu.h"

#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuItem.h"
#include "speech/VoSpeechEvent.h"

#include <wx/evtloop.h>
#include <wx/intl.h>

#include <vector>

// Shows a menu and waits in a nested event loop until one of its items is chosen. ShowModal
// remembers the controller's current menu, shows its own and runs the loop; the chosen item's
// activator calls EndModal with the item's identifier, which ends the loop and becomes ShowModal's
// result. The earlier menu is not brought back by ShowModal but by RestorePreviousMenu, which the
// destructor calls as well. The alert and choice classes only build the menu and hand it to
// SetMenu, which makes it the modal menu's property.
wxIMPLEMENT_ABSTRACT_CLASS(VoModalMenu, wxEvtHandler);
wxIMPLEMENT_ABSTRACT_CLASS(VoModalAlertMenu, VoModalMenu);
wxIMPLEMENT_ABSTRACT_CLASS(VoModalChoiceMenu, VoModalMenu);
wxIMPLEMENT_DYNAMIC_CLASS(VoAlertMenuActivator, VoActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoChoiceMenuActivator, VoActivator);

namespace
{

// True when menu is root or lies below it through owner items.
bool IsInTree(const VoMenu* menu, const VoMenu* root)
{
    // Each turn climbs from a menu to the one holding its owner item: for a submenu of root, the
    // second turn finds root. The depth limit ends the walk even if the owners form a circle, and
    // a null menu gives false.
    for (int depth = 0; menu && depth < 100000; ++depth)
    {
        if (menu == root)
            return true;
        const VoMenuItem* owner = menu->GetParentItem();
        menu = owner ? owner->GetParent() : nullptr;
    }
    return false;
}

} // namespace

VoModalMenu::VoModalMenu(VoMenuController* controller, VoMenuItem* menuItem)
    : m_menuItem(menuItem), m_controller(controller), m_eventLoop(new wxGUIEventLoop), m_exitTimer(this)
{
    // Bound to this timer's identifier, so that events of other timers are not taken for it.
    Bind(wxEVT_TIMER, &VoModalMenu::OnExitTimer, this, m_exitTimer.GetId());
}

VoModalMenu::~VoModalMenu()
{
    // Stopped first, so that no further tick asks for an exit while the object is being taken
    // apart.
    m_exitTimer.Stop();
    if (m_running)
        ExitIfInnermost();
    delete m_eventLoop;
    m_eventLoop = nullptr;

    // Does nothing if the previous menu was already restored. It must come before the menu is
    // deleted, as the controller may still be showing that menu.
    RestorePreviousMenu();
    // The controller must never be left showing a menu that is about to go.
    if (m_controller && m_menu && IsInTree(m_controller->GetCurrentMenu(), m_menu.get()) &&
        m_controller->GetTopMenu() && !IsInTree(m_controller->GetTopMenu(), m_menu.get()))
        m_controller->ShowMenu(m_controller->GetTopMenu(), nullptr, nullptr, VoNAVIGATION_BACK);
    delete m_menu.get();
}

// Setting the same menu again must not delete it, hence the early return. Any other menu replaces
// the old one, which is deleted.
void VoModalMenu::SetMenu(VoMenu* menu)
{
    if (m_menu.get() == menu)
        return;
    delete m_menu.get();
    m_menu = menu;
}

// Gives an empty string at once when already running, or when there is no menu or controller.
// EnterModal is matched by LeaveModal on both ways out after it.
wxString VoModalMenu::ShowModal(VoMenu* startMenu)
{
    if (m_running || !m_menu || !m_controller)
        return wxString();

    m_result.clear();
    m_exitPending = false;
    VoMenu* previous = m_controller->GetCurrentMenu();
    m_previousMenu = previous;
    // The row is kept apart from the menu, so that RestorePreviousMenu can put the user back on
    // it.
    m_previousSelection = previous ? previous->GetSelection() : 0;

    m_menu->SetModal(true);
    m_controller->EnterModal();
    if (!m_controller->ShowMenu(m_menu.get(), nullptr, startMenu, 0))
    {
        // Nothing was shown: nothing to wait for and nothing to restore.
        m_controller->LeaveModal();
        m_previousMenu = nullptr;
        return wxString();
    }

    m_running = true;
    // Blocks here until ExitIfInnermost ends the loop; the user's moves are handled inside this
    // call.
    m_eventLoop->Run();
    m_exitTimer.Stop();
    m_exitPending = false;
    m_running = false;
    m_controller->LeaveModal();
    return m_result;
}

// If another loop runs inside this one, the exit has to wait: the timer tries again every 50 ms. A
// second call meanwhile replaces the result but does not start the timer again.
bool VoModalMenu::EndModal(const wxString& result)
{
    m_result = result;
    if (m_running && !m_exitPending && !ExitIfInnermost())
    {
        m_exitPending = true;
        m_exitTimer.Start(50);
    }
    return true;
}

// wxWidgets allows Exit only on the loop that is currently active, so this refuses while a nested
// dialog or menu runs its own.
bool VoModalMenu::ExitIfInnermost()
{
    if (!m_eventLoop || wxEventLoopBase::GetActive() != m_eventLoop || !m_eventLoop->IsRunning())
        return false;
    m_eventLoop->Exit(0);
    return true;
}

void VoModalMenu::OnExitTimer(wxTimerEvent&)
{
    if (ExitIfInnermost())
        m_exitTimer.Stop();
}

bool VoModalMenu::RestorePreviousMenu()
{
    VoMenu* previous = m_previousMenu.get();
    // Cleared before anything else, so a menu is restored only once however often this is called.
    m_previousMenu = nullptr;
    if (!previous || !m_controller)
        return false;
    // Must precede ShowMenu: the list picks its row from the menu's selection when it lists the
    // items.
    previous->SetSelection(m_previousSelection);
    return m_controller->ShowMenu(previous, previous->GetParentItem(), nullptr, VoNAVIGATION_BACK);
}

VoModalAlertMenu::VoModalAlertMenu(VoMenuController* controller, VoMenuItem* menuItem, const wxString& title,
                                   const wxString& description, const wxString& mainLabel, int flags,
                                   const wxString& okLabel, const wxString& cancelLabel,
                                   const wxString& yesLabel, const wxString& noLabel,
                                   const wxString& defaultId)
    : VoModalMenu(controller, menuItem)
{
    VoMenu* menu = new VoMenu(title, description);
    struct Entry
    {
        wxString label;
        const wxChar* id;
        wxString description;
    };
    std::vector<Entry> entries;
    // The main text is itself the first item, and choosing it ends the menu with MAINITEM. With
    // the yes/no and cancel flags the rows are 0 MAINITEM, 1 YES, 2 NO, 3 CANCEL, so a defaultId
    // of NO selects row 2. Identifiers stay the same whatever the labels say.
    entries.push_back({mainLabel, wxS("MAINITEM"), description});
    if (flags & VoALERT_YES_NO)
    {
        entries.push_back({yesLabel, wxS("YES"), _("Yes")});
        entries.push_back({noLabel, wxS("NO"), _("No")});
    }
    if (flags & VoALERT_OK)
        entries.push_back({okLabel, wxS("OK"), _("Confirm this operation.")});
    if (flags & VoALERT_CANCEL)
        entries.push_back({cancelLabel, wxS("CANCEL"), _("Cancel this operation.")});

    for (size_t i = 0; i < entries.size(); ++i)
    {
        VoMenuItem* item = new VoMenuItem(entries[i].label, entries[i].description, entries[i].id,
                                          new VoAlertMenuActivator(this));
        item->SetStyle(VoMENUITEM_BOLD);
        menu->AddItem(item);
        if (defaultId == entries[i].id)
            menu->SetSelection(static_cast<int>(i));
    }
    SetMenu(menu);
}

VoModalChoiceMenu::VoModalChoiceMenu(VoMenuController* controller, VoMenuItem* menuItem,
                                     const wxString& title, const wxString& description,
                                     const wxArrayString& labels, const wxArrayString& ids,
                                     const wxArrayString& descriptions, const wxString& currentId)
    : VoModalMenu(controller, menuItem)
{
    VoMenu* menu = new VoMenu(title, description);
    // The arrays should match; a shorter one gives empty texts, never a
    // read past its end.
    const size_t count = labels.size();
    for (size_t i = 0; i < count; ++i)
    {
        const wxString id = i < ids.size() ? ids[i] : wxString();
        menu->AddItem(new VoMenuItem(labels[i], i < descriptions.size() ? descriptions[i] : wxString(), id,
                                     new VoChoiceMenuActivator(this)));
        // If several items share the current identifier, the last one is selected. With three
        // labels and two ids, the third item has an empty identifier.
        if (id == currentId)
            menu->SetSelection(static_cast<int>(i));
    }
    VoMenuItem* cancel =
        new VoMenuItem(_("Cancel"), _("Cancel this choice."), wxS("CANCEL"), new VoChoiceMenuActivator(this));
    cancel->SetStyle(VoMENUITEM_BOLD);
    // Added after the loop, so Cancel is the last row and is not compared with currentId.
    menu->AddItem(cancel);
    SetMenu(menu);
}

namespace
{

// Falls back to the activator's own item when none is passed, and to an empty result when there is
// neither. Returns null because a choice here opens no further menu.
VoMenu* EndWithItemId(VoModalMenu* modalMenu, VoMenuItem* item, VoMenuItem* ownItem)
{
    VoMenuItem* chosen = item ? item : ownItem;
    if (modalMenu)
        modalMenu->EndModal(chosen ? chosen->GetId() : wxString());
    return nullptr;
}

} // namespace

// The copy is given the same modal menu, so choosing a cloned item ends that menu too.
VoActivator* VoAlertMenuActivator::Clone() const
{
    VoAlertMenuActivator* copy = new VoAlertMenuActivator(m_modalMenu);
    copy->Copy(*this);
    return copy;
}

VoMenu* VoAlertMenuActivator::Activate(VoMenuController*, VoMenuItem* item)
{
    return EndWithItemId(m_modalMenu, item, GetMenuItem());
}

VoActivator* VoChoiceMenuActivator::Clone() const
{
    VoChoiceMenuActivator* copy = new VoChoiceMenuActivator(m_modalMenu);
    copy->Copy(*this);
    return copy;
}

VoMenu* VoChoiceMenuActivator::Activate(VoMenuController*, VoMenuItem* item)
{
    return EndWithItemId(m_modalMenu, item, GetMenuItem());
}

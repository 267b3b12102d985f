// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoShortcutsMenuItem.h"

#include "items/VoShortcutInputDialog.h"
#include "items/VoTextInputDialog.h"
#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoModalMenu.h"
#include "settings/wxShortcutManager.h"

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <vector>

// Builds the menu for changing keyboard shortcuts and carries a change through to the places that
// show or use it. VoShortcutsActivator makes the category submenus from the shortcut table and
// gives each command an activator that points at the table's own item. After a confirmed change
// that activator writes into the table, updates its row and sends a text event, which the
// shortcuts item answers by rewriting the menu bar and the accelerator table. A reset touches the
// whole table, so it calls ApplyShortcuts and RefreshEntries directly. The table and its items
// must outlive the menus built from them.
wxIMPLEMENT_ABSTRACT_CLASS(VoShortcutsMenuItem, VoMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoShortcutsActivator, VoActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoShortcutTextActivator, VoTextActivator);

// clang-format off
wxBEGIN_EVENT_TABLE(VoShortcutsMenuItem, VoMenuItem)
wxEND_EVENT_TABLE();
// clang-format on

// ---------------------------------------------------------------------------
// VoShortcutsMenuItem

VoShortcutsMenuItem::VoShortcutsMenuItem(VoMenuController* controller, VoSpeech* speech,
                                         wxShortcutManager* shortcutManager, wxWindow* window,
                                         wxMenuBar* menuBar)
    : VoMenuItem(_("Shortcut Settings"), _("Lets you customize your shortcuts."), wxEmptyString,
                 new VoShortcutsActivator(speech, shortcutManager)),
      m_controller(controller), m_speech(speech), m_shortcutManager(shortcutManager), m_window(window),
      m_menuBar(menuBar)
{
    // The submenu is made by the activator, so it shows the table as it stands when the item is
    // chosen.
    SetDynamic(true);
}

// The clone works on the same controller, speech, manager, window and menu bar as the original:
// Copy takes over the pointers, not the objects.
VoMenuItem* VoShortcutsMenuItem::Clone() const
{
    VoShortcutsMenuItem* item = new VoShortcutsMenuItem;
    item->Copy(*this);
    return item;
}

void VoShortcutsMenuItem::Copy(const VoShortcutsMenuItem& other)
{
    VoMenuItem::Copy(other);
    m_controller = other.m_controller;
    m_speech = other.m_speech;
    m_shortcutManager = other.m_shortcutManager;
    m_window = other.m_window;
    m_menuBar = other.m_menuBar;
}

// The event is not examined, because ApplyShortcuts writes the whole table and not just the
// changed command.
void VoShortcutsMenuItem::OnShortcutChanged(wxCommandEvent&)
{
    ApplyShortcuts();
}

void VoShortcutsMenuItem::ApplyShortcuts()
{
    if (!m_shortcutManager)
        return;
    // A menu bar given at construction wins. The frame's is looked up afresh on each call and not
    // stored, so one that was attached or replaced later is found.
    wxMenuBar* menuBar = m_menuBar;
    if (!menuBar)
        if (wxFrame* frame = dynamic_cast<wxFrame*>(m_window))
            menuBar = frame->GetMenuBar();
    if (menuBar)
        m_shortcutManager->UpdateMenuBar(menuBar);
    // Independent of the menu bar: a window that is no frame still gets its accelerators.
    if (m_window)
        m_shortcutManager->SetAcceleratorTable(m_window);
}

// Walks two levels, the categories and then their commands, and changes the rows in place instead
// of building them again. Does nothing while there is no submenu or no manager.
void VoShortcutsMenuItem::RefreshEntries()
{
    VoMenu* menu = GetSubMenu();
    if (!menu || !m_shortcutManager)
        return;
    for (size_t i = 0; i < menu->GetItemCount(); ++i)
    {
        // Rows without a submenu, such as the reset entry, are no categories and are passed over.
        VoMenu* category = menu->GetItem(i)->GetSubMenu();
        if (!category)
            continue;
        for (size_t j = 0; j < category->GetItemCount(); ++j)
        {
            // The Go Up row at the end of a category is not a text item and drops out here.
            VoTextMenuItem* entry = VoCastIfKindOf<VoTextMenuItem>(category->GetItem(j));
            if (!entry)
                continue;
            // Entries are identified by the untranslated command name, which
            // is how the table knows them whatever the language.
            if (const wxShortcutItem* shortcut = m_shortcutManager->FindByName(entry->GetId()))
                entry->SetValue(m_shortcutManager->GetSpokenShortcut(*shortcut));
        }
    }
}

// ---------------------------------------------------------------------------
// VoShortcutsActivator

VoActivator* VoShortcutsActivator::Clone() const
{
    VoShortcutsActivator* activator = new VoShortcutsActivator;
    activator->Copy(*this);
    return activator;
}

// The base part first, then the two pointers, which the copy shares with the original.
void VoShortcutsActivator::Copy(const VoShortcutsActivator& other)
{
    VoActivator::Copy(other);
    m_speech = other.m_speech;
    m_shortcutManager = other.m_shortcutManager;
}

// Makes a new menu from the table in two passes: the first collects the distinct categories, the
// second goes through the table once for each category to pick its commands. Without a manager the
// menu holds just the reset and Go Up rows.
VoMenu* VoShortcutsActivator::Activate(VoMenuController*, VoMenuItem* item)
{
    VoMenu* menu = new VoMenu(_("Shortcut Settings"), _("Lets you customize your shortcuts."));
    // Null when the activator sits on another kind of item. The rows are then still built, but
    // their changes are not connected to ApplyShortcuts.
    VoShortcutsMenuItem* shortcutsItem = VoCastIfKindOf<VoShortcutsMenuItem>(item);

    if (m_shortcutManager)
    {
        std::vector<wxString> categories;
        for (size_t i = 0; i < m_shortcutManager->GetCount(); ++i)
        {
            const wxString& category = m_shortcutManager->GetItem(i)->m_category;
            if (std::find(categories.begin(), categories.end(), category) == categories.end())
                categories.push_back(category);
        }
        // Sorts by character value, so capitals come before small letters: "Zoom" stands ahead of
        // "audio". The commands inside a category are not sorted and keep the order of the table.
        std::sort(categories.begin(), categories.end());

        for (const wxString& category : categories)
        {
            VoMenuItem* categoryItem = new VoMenuItem(category, category, category);
            VoMenu* categoryMenu = new VoMenu(category, category);
            // With a table whose categories run File, Edit, File, this loop runs for Edit and then
            // for File, and the File pass picks up the first and third items.
            for (size_t i = 0; i < m_shortcutManager->GetCount(); ++i)
            {
                wxShortcutItem* shortcut = m_shortcutManager->GetItem(i);
                if (shortcut->m_category != category)
                    continue;
                // Shown and spoken in the user's language; identified by the
                // stored name, which the reset and the events look up.
                const wxString name = wxGetTranslation(shortcut->m_name);
                // The label keeps the placeholder, so a changed shortcut needs a new value on the
                // row and no new label.
                const wxString label = name + wxT(": ") + _("%VALUE%");
                const wxString description = _("Activate to edit this shortcut.");
                const wxString message =
                    _("Press alt, shift, control and alphabetic keys one at a time to change the shortcut. "
                      "Then press Return to confirm or Escape to cancel. Shortcut for ") +
                    name + wxT(":");
                VoTextMenuItem* entry =
                    new VoTextMenuItem(label, description, shortcut->m_name, _("Enter Shortcut"), message,
                                       m_shortcutManager->GetSpokenShortcut(*shortcut), 0);
                // The activator is given the pointer to the table's item and not a copy, because
                // Edit writes the new keys through it.
                entry->SetActivator(new VoShortcutTextActivator(VoSHORTCUT_EDIT, label, description,
                                                                m_shortcutManager, m_speech, shortcut));
                if (shortcutsItem)
                    entry->Bind(wxEVT_TEXT, &VoShortcutsMenuItem::OnShortcutChanged, shortcutsItem,
                                XRCID(shortcut->m_name));
                categoryMenu->AddItem(entry);
            }
            categoryMenu->AddItem(new VoGoUpMenuItem);
            categoryItem->SetSubMenu(categoryMenu);
            menu->AddItem(categoryItem);
        }
    }

    // Stands outside the check for a manager, so the row is there without one too; Reset then
    // returns at once.
    VoMenuItem* reset =
        new VoMenuItem(_("Reset shortcuts"), _("Resets the shortcuts to factory settings."), wxEmptyString);
    reset->SetActivator(new VoShortcutTextActivator(VoSHORTCUT_RESET, wxEmptyString, wxEmptyString,
                                                    m_shortcutManager, m_speech));
    menu->AddItem(reset);
    menu->AddItem(new VoGoUpMenuItem);
    return menu;
}

// ---------------------------------------------------------------------------
// VoShortcutTextActivator

VoShortcutTextActivator::VoShortcutTextActivator(int action, const wxString& labelTemplate,
                                                 const wxString& descriptionTemplate,
                                                 wxShortcutManager* shortcutManager, VoSpeech* speech,
                                                 wxShortcutItem* shortcut)
    : VoTextActivator(labelTemplate, descriptionTemplate), m_speech(speech),
      m_shortcutManager(shortcutManager), m_shortcut(shortcut), m_action(action)
{
}

VoActivator* VoShortcutTextActivator::Clone() const
{
    VoShortcutTextActivator* activator = new VoShortcutTextActivator;
    activator->Copy(*this);
    return activator;
}

void VoShortcutTextActivator::Copy(const VoShortcutTextActivator& other)
{
    VoTextActivator::Copy(other);
    m_speech = other.m_speech;
    m_shortcutManager = other.m_shortcutManager;
    m_shortcut = other.m_shortcut;
    m_action = other.m_action;
}

// Both actions finish their work here and open no submenu, hence the null result. Confirming
// without a change is not reported as a cancel, since Edit returns true for it.
VoMenu* VoShortcutTextActivator::Activate(VoMenuController* controller, VoMenuItem* item)
{
    if (m_action == VoSHORTCUT_EDIT)
    {
        const bool confirmed = Edit(item);
        // The dialog has no parent, so nothing else brings the keyboard back
        // to the menu the user came from.
        if (controller)
        {
            controller->SetFocusToMenu();
            controller->AnnounceReturnFromDialog(!confirmed);
        }
    }
    else if (m_action == VoSHORTCUT_RESET)
        Reset(controller, item);
    return nullptr;
}

// Returns false without showing anything when the row is no text item or the activator has no
// shortcut.
bool VoShortcutTextActivator::Edit(VoMenuItem* item)
{
    VoTextMenuItem* entry = VoCastIfKindOf<VoTextMenuItem>(item);
    if (!entry || !m_shortcut)
        return false;

    // The dialog is given the item by const reference and keeps its own copy, so the table stays
    // as it was until the user has confirmed.
    VoShortcutInputDialog dialog(nullptr, entry->GetMessage(), entry->GetCaption(), *m_shortcut,
                                 wxDefaultPosition, wxDefaultSize, VoTEXT_INPUT_SINGLELINE_STYLE);
    dialog.SetShortcutManager(m_shortcutManager);
    dialog.SetSpeech(m_speech);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Confirmed but equal: there is nothing to write, and no event is sent that would rebuild the
    // accelerators.
    if (dialog.GetShortcut() == *m_shortcut)
        return true;

    // The table must be written first, because both the row's spoken value and the handlers of the
    // event below read the shortcut from it.
    m_shortcut->Copy(dialog.GetShortcut());
    if (m_shortcutManager)
        entry->SetValue(m_shortcutManager->GetSpokenShortcut(*m_shortcut));
    // Reaches OnShortcutChanged of the shortcuts item.
    entry->SendTextEvent();
    return true;
}

// Asks first, restores the defaults on a yes and then brings the menu bar, the accelerators and
// the rows of the submenu into line with the table before telling the user.
void VoShortcutTextActivator::Reset(VoMenuController* controller, VoMenuItem* item)
{
    if (!m_shortcutManager)
        return;

    // Three parallel arrays: index 0 of each describes the one choice on offer.
    wxArrayString labels, ids, descriptions;
    labels.Add(_("Choose this to reset the shortcuts"));
    ids.Add(wxT("RESET"));
    descriptions.Add(_("Select this if you wish to reset the shortcuts to factory settings."));
    wxString answer;
    {
        // The inner block ends the life of the question menu before the table is changed and the
        // closing message is shown.
        VoModalChoiceMenu question(controller, item, _("Reset shortcuts"),
                                   _("Please choose whether you wish to reset the shortcuts."), labels, ids,
                                   descriptions, wxEmptyString);
        answer = question.ShowModal();
    }
    // Any other answer, such as leaving the question without choosing, keeps the table.
    if (answer != wxT("RESET"))
        return;

    // The rows keep their pointers to the table's items across this call, so it relies on those
    // items staying where they are.
    m_shortcutManager->RestoreDefaults();
    // Climbs from the reset row to its menu and on to the item that opened it. If that is no
    // shortcuts item, the table is reset but nothing is refreshed.
    VoMenu* menu = item ? item->GetParent() : nullptr;
    if (VoShortcutsMenuItem* shortcutsItem =
            VoCastIfKindOf<VoShortcutsMenuItem>(menu ? menu->GetParentItem() : nullptr))
    {
        shortcutsItem->ApplyShortcuts();
        shortcutsItem->RefreshEntries();
    }

    VoModalAlertMenu done(controller, item, _("Done!"), _("Shortcuts have been reset."),
                          _("Shortcuts have been reset."), 0, _("OK"), _("Cancel"), _("Yes"), _("No"),
                          wxT("OK"));
    done.ShowModal();
}

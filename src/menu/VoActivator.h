// SPDX-License-Identifier: GPL-3.0-or-later
// What a menu item does when chosen, and the hooks the controller calls on it
// (selected, about to be shown, periodic update, returned to).
#pragma once

#include <wx/event.h>
#include <wx/string.h>

class VoMenu;
class VoMenuItem;
class VoMenuController;

class VoActivator : public wxEvtHandler
{
public:
    // An activator for item (not owned: the item owns its activator).
    explicit VoActivator(VoMenuItem* item = nullptr) : m_menuItem(item) {}
    ~VoActivator() override {}

    // A copy for a copied item.
    virtual VoActivator* Clone() const = 0;
    // The item's action; returns the menu to show next, or null to stay.
    virtual VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) = 0;
    // The user went up into the menu whose owner item is item.
    virtual bool OnGoUp(VoMenuController* controller, VoMenuItem* item);
    // item became the selected row: shows its description.
    virtual bool OnSelect(VoMenuController* controller, VoMenuItem* item);
    // item's menu is about to be shown.
    virtual bool BeforeDisplay(VoMenuController* controller, VoMenuItem* item);
    // Periodic update of the current menu's items.
    virtual bool UpdateItem(VoMenuController* controller, VoMenuItem* item);

    // The item this activator belongs to.
    VoMenuItem* GetMenuItem() const { return m_menuItem; }
    // Sets the item; VoMenuItem::SetActivator does it.
    void SetMenuItem(VoMenuItem* item) { m_menuItem = item; }

    // Takes other's item.
    void Copy(const VoActivator& other);

private:
    VoMenuItem* m_menuItem;

    wxDECLARE_ABSTRACT_CLASS(VoActivator);
    wxDECLARE_NO_COPY_CLASS(VoActivator);
};

// Keeps an item's label and description in step with its value through
// templates that the item kind expands.
class VoAutoUpdateActivator : public VoActivator
{
public:
    // The templates hold the item kind's tokens ("%VALUE%" and the like); an
    // empty template leaves that text alone.
    explicit VoAutoUpdateActivator(const wxString& labelTemplate = wxEmptyString,
                                   const wxString& descriptionTemplate = wxEmptyString)
        : m_labelTemplate(labelTemplate), m_descriptionTemplate(descriptionTemplate)
    {
    }

    // Both refresh the item from its variable and its templates; only
    // UpdateItem asks the controller to redraw a changed row.
    bool BeforeDisplay(VoMenuController* controller, VoMenuItem* item) override;
    bool UpdateItem(VoMenuController* controller, VoMenuItem* item) override;

    // Expands the kind's tokens in a template (isLabel: the label template).
    virtual wxString CreateLabel(const wxString& labelTemplate, bool isLabel) = 0;

    // The template the label is made from.
    const wxString& GetLabelTemplate() const { return m_labelTemplate; }
    // Sets the label's template.
    void SetLabelTemplate(const wxString& labelTemplate) { m_labelTemplate = labelTemplate; }
    // The template the description is made from.
    const wxString& GetDescriptionTemplate() const { return m_descriptionTemplate; }
    // Sets the description's template.
    void SetDescriptionTemplate(const wxString& descriptionTemplate)
    {
        m_descriptionTemplate = descriptionTemplate;
    }

    // Takes other's item and templates.
    void Copy(const VoAutoUpdateActivator& other);

private:
    // True when the label or description changed.
    bool RefreshFromTemplates(VoMenuItem* item);

    wxString m_labelTemplate;
    wxString m_descriptionTemplate;

    wxDECLARE_ABSTRACT_CLASS(VoAutoUpdateActivator);
    wxDECLARE_NO_COPY_CLASS(VoAutoUpdateActivator);
};

// Sends one menu command event with the item as event object to a handler.
class VoEventActivator : public VoActivator
{
public:
    VoEventActivator() {}
    // Choosing item sends a wxEVT_MENU event with id to handler (not owned:
    // usually the frame, which must outlive the menus).
    VoEventActivator(VoMenuItem* item, wxEvtHandler* handler, int id)
        : VoActivator(item), m_eventHandler(handler), m_id(id)
    {
    }

    VoActivator* Clone() const override;
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

    // Where the event goes.
    wxEvtHandler* GetHandler() const { return m_eventHandler; }
    // Sets where the event goes.
    void SetHandler(wxEvtHandler* handler) { m_eventHandler = handler; }
    // The event's id.
    int GetCommandId() const { return m_id; }
    // Sets the event's id.
    void SetCommandId(int id) { m_id = id; }

    // Takes other's item, handler and id.
    void Copy(const VoEventActivator& other);

private:
    wxEvtHandler* m_eventHandler = nullptr;
    int m_id = -1;

    wxDECLARE_DYNAMIC_CLASS(VoEventActivator);
    wxDECLARE_NO_COPY_CLASS(VoEventActivator);
};

// Goes up one menu level.
class VoUpActivator : public VoActivator
{
public:
    VoUpActivator() {}

    VoActivator* Clone() const override;
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

private:
    wxDECLARE_DYNAMIC_CLASS(VoUpActivator);
    wxDECLARE_NO_COPY_CLASS(VoUpActivator);
};

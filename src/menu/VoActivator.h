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
    explicit VoActivator(VoMenuItem* item = nullptr) : m_menuItem(item) {}
    ~VoActivator() override {}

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

    VoMenuItem* GetMenuItem() const { return m_menuItem; }
    void SetMenuItem(VoMenuItem* item) { m_menuItem = item; }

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

    const wxString& GetLabelTemplate() const { return m_labelTemplate; }
    void SetLabelTemplate(const wxString& labelTemplate) { m_labelTemplate = labelTemplate; }
    const wxString& GetDescriptionTemplate() const { return m_descriptionTemplate; }
    void SetDescriptionTemplate(const wxString& descriptionTemplate)
    {
        m_descriptionTemplate = descriptionTemplate;
    }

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
    VoEventActivator(VoMenuItem* item, wxEvtHandler* handler, int id)
        : VoActivator(item), m_eventHandler(handler), m_id(id)
    {
    }

    VoActivator* Clone() const override;
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

    wxEvtHandler* GetHandler() const { return m_eventHandler; }
    void SetHandler(wxEvtHandler* handler) { m_eventHandler = handler; }
    int GetCommandId() const { return m_id; }
    void SetCommandId(int id) { m_id = id; }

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

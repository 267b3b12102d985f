// One entry of a menu: what the user sees and hears (label, kind, description),
// what it does when chosen (activator), which value it shows (validator), and
// the submenu it opens.
#pragma once

#include <wx/event.h>
#include <wx/object.h>
#include <wx/string.h>

class VoMenu;
class VoActivator;
class VoValidator;

// Style bits of a menu item's row. Bold wins when both are set.
enum
{
    VoMENUITEM_BOLD = 0x1,
    VoMENUITEM_ITALIC = 0x2
};

// Application data attached to an item. The item owns it and clones it when
// the item is copied, so derived classes must override Clone.
class VoMenuItemData : public wxObject
{
public:
    VoMenuItemData() {}
    ~VoMenuItemData() override {}

    virtual VoMenuItemData* Clone() const;

private:
    wxDECLARE_DYNAMIC_CLASS(VoMenuItemData);
};

class VoMenuItem : public wxEvtHandler
{
public:
    VoMenuItem();
    VoMenuItem(const wxString& label, const wxString& description, const wxString& id,
               VoActivator* activator = nullptr);
    // Leaves the parent menu, then deletes the submenu, data, activator and
    // validator.
    ~VoMenuItem() override;

    // A new item of the same class, copied from this one and not in any menu.
    virtual VoMenuItem* Clone() const;
    // Validator's variable to this item, then (recurse) the submenu's items.
    virtual bool TransferDataToMenu(bool recurse);
    // This item to the validator's variable, then (recurse) the submenu's items.
    virtual bool TransferDataFromMenu(bool recurse);

    // Offers the event to this item's own table, then its activator; command
    // events then climb to the parent menu and its owner item, up to the
    // application.
    bool ProcessEvent(wxEvent& event) override;

    // Makes this item hold clones of what other holds (nothing where other
    // holds nothing). The parent menu is not copied.
    void Copy(const VoMenuItem& other);

    const wxString& GetLabel() const { return m_label; }
    void SetLabel(const wxString& label) { m_label = label; }
    const wxString& GetKind() const { return m_kind; }
    void SetKind(const wxString& kind) { m_kind = kind; }
    const wxString& GetId() const { return m_id; }
    void SetId(const wxString& id) { m_id = id; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = style; }
    bool IsEnabled() const { return m_enabled; }
    void Enable(bool enable = true) { m_enabled = enable; }
    bool IsDynamic() const { return m_dynamic; }
    void SetDynamic(bool dynamic) { m_dynamic = dynamic; }

    VoMenuItemData* GetData() const { return m_data; }
    // Takes ownership; the previous data is deleted unless it is the same.
    void SetData(VoMenuItemData* data);

    VoMenu* GetParent() const { return m_parent; }
    void SetParent(VoMenu* parent) { m_parent = parent; }

    VoMenu* GetSubMenu() const { return m_subMenu; }
    // Links menu as the submenu (not null: its owner item becomes this item).
    // The previous submenu is unlinked, not deleted.
    void SetSubMenu(VoMenu* menu);

    VoActivator* GetActivator() const { return m_activator; }
    // Takes ownership; the previous activator is deleted unless it is the
    // same. Null clears the slot.
    void SetActivator(VoActivator* activator);
    VoValidator* GetValidator() const { return m_validator; }
    void SetValidator(VoValidator* validator);

    // Index in the parent menu; 0 without a parent.
    int GetPosition() const;

private:
    VoMenu* m_subMenu = nullptr;
    VoMenuItemData* m_data = nullptr;
    wxString m_label;
    wxString m_kind;
    wxString m_id;
    wxString m_description;
    VoMenu* m_parent = nullptr;
    VoActivator* m_activator = nullptr;
    VoValidator* m_validator = nullptr;
    int m_style = 0;
    bool m_enabled = true;
    bool m_dynamic = false;

    wxDECLARE_DYNAMIC_CLASS(VoMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoMenuItem);
};

// The standard "Go Up" entry of a submenu.
class VoGoUpMenuItem : public VoMenuItem
{
public:
    VoGoUpMenuItem();

    VoMenuItem* Clone() const override;

private:
    wxDECLARE_DYNAMIC_CLASS(VoGoUpMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoGoUpMenuItem);
};

// SPDX-License-Identifier: GPL-3.0-or-later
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

    // A copy of the same class.
    virtual VoMenuItemData* Clone() const;

private:
    wxDECLARE_DYNAMIC_CLASS(VoMenuItemData);
};

class VoMenuItem : public wxEvtHandler
{
public:
    VoMenuItem();
    // An item with its label (spoken as the user moves onto it), its
    // description (spoken when asked, shown below the list), the program's
    // identifier for it and what choosing it does (owned; null: nothing, or its
    // submenu).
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

    // The text spoken and shown for the item.
    const wxString& GetLabel() const { return m_label; }
    // Sets the label; the controller's RefreshItem shows the change.
    void SetLabel(const wxString& label) { m_label = label; }
    // A word for the kind of item ("checkbox", "choice"), spoken before the
    // label; empty for a plain item.
    const wxString& GetKind() const { return m_kind; }
    // Sets the kind word.
    void SetKind(const wxString& kind) { m_kind = kind; }
    // The program's identifier for the item (FindItem looks it up); never
    // spoken.
    const wxString& GetId() const { return m_id; }
    // Sets the identifier.
    void SetId(const wxString& id) { m_id = id; }
    // What the item does, spoken when the user asks and shown in the
    // description field.
    const wxString& GetDescription() const { return m_description; }
    // Sets the description.
    void SetDescription(const wxString& description) { m_description = description; }
    // VoMENUITEM_BOLD, VoMENUITEM_ITALIC: how the row is drawn.
    int GetStyle() const { return m_style; }
    // Sets the style flags.
    void SetStyle(int style) { m_style = style; }
    // A disabled item is spoken as such and cannot be chosen.
    bool IsEnabled() const { return m_enabled; }
    // Enables or disables the item.
    void Enable(bool enable = true) { m_enabled = enable; }
    // Whether the item's activator builds a new submenu each time: the old one
    // is dropped when the new one comes.
    bool IsDynamic() const { return m_dynamic; }
    // Makes the item's submenu dynamic or not.
    void SetDynamic(bool dynamic) { m_dynamic = dynamic; }

    // The program's data attached to the item (owned), or null.
    VoMenuItemData* GetData() const { return m_data; }
    // Takes ownership; the previous data is deleted unless it is the same.
    void SetData(VoMenuItemData* data);

    // The menu holding the item (its owner), or null.
    VoMenu* GetParent() const { return m_parent; }
    // Sets the holding menu only; VoMenu::AddItem does it.
    void SetParent(VoMenu* parent) { m_parent = parent; }

    // The submenu choosing the item shows (owned), or null.
    VoMenu* GetSubMenu() const { return m_subMenu; }
    // Links menu as the submenu (not null: its owner item becomes this item).
    // The previous submenu is unlinked, not deleted.
    void SetSubMenu(VoMenu* menu);

    // What choosing the item does (owned), or null.
    VoActivator* GetActivator() const { return m_activator; }
    // Takes ownership; the previous activator is deleted unless it is the
    // same. Null clears the slot.
    void SetActivator(VoActivator* activator);
    // What moves the item's value to and from a variable of the program
    // (owned), or null.
    VoValidator* GetValidator() const { return m_validator; }
    // Takes ownership and binds the validator to this item; the previous one is
    // deleted unless it is the same.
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

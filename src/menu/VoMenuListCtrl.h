// SPDX-License-Identifier: GPL-3.0-or-later
// The list that shows the current menu, one row per item, and turns the
// user's moves in it into calls on the menu controller. A long menu is
// listed virtually: its rows are drawn from the menu as they come into view,
// so that opening it costs the same whatever its length. Activation (Enter,
// double click) is deferred to idle time so that menus are never rebuilt
// inside the list's own notification.
#pragma once

#include <wx/listctrl.h>

#include <memory>
#include <unordered_map>

class wxEventLoopBase;
class VoMenu;
class VoMenuItem;
class VoMenuController;
class VoVisualSettings;
class VoMenuAccessible;

class VoMenuListCtrl : public wxListCtrl
{
public:
    enum
    {
        // Always added to the style given: one column, no header, one row.
        LIST_STYLE = wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL
    };

    VoMenuListCtrl();
    // An empty list in parent (which owns it, as usual).
    VoMenuListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = LIST_STYLE);
    ~VoMenuListCtrl() override;

    // Two-step creation: the same as the constructor above.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = LIST_STYLE);

    // Replaces the rows by the items of menu (none for null), selects the
    // menu's remembered row and forgets any pending activation.
    virtual bool ShowMenuItems(VoMenu* menu);
    // Lists the rows of the menu shown again after entries were added to
    // it, keeping the selected row and a pending activation; the controller
    // hears of no selection change. False without a menu.
    virtual bool RelistMenuItems();
    // Redraws the row of item; false when menu is not the one shown or does
    // not hold item.
    virtual bool UpdateMenuItem(VoMenu* menu, VoMenuItem* item);
    // Fills info with item's label, font and colours for its row.
    virtual bool SetItemAttributes(wxListItem& info, VoMenuItem* item);
    // Selects and focuses the row of item; nothing when the menu shown does
    // not hold it. True.
    virtual bool SelectMenuItem(VoMenuItem* item);
    // The item of the selected row, or null.
    virtual VoMenuItem* GetSelectedMenuItem();
    // Activates the row stored by the last Enter, if it still shows the same
    // menu, the item is enabled and the event loop that was running at the
    // Enter runs again as the innermost one: a modal dialog or menu opened
    // since would otherwise have the activation (say "Exit") run inside its
    // own loop, against windows it still uses; the activation is dropped
    // then. Called at idle time by the controller.
    virtual bool ProcessPendingActivation();
    // List background (window colour, 0x4) and foreground (text colour, 0x2).
    virtual bool ApplyVisualSettings(int flags, const VoVisualSettings& settings);

    // The controller the user's moves go to (not owned), or null.
    VoMenuController* GetMenuController() const { return m_menuController; }
    // Points at the controller; the view manager owns it.
    void SetMenuController(VoMenuController* controller) { m_menuController = controller; }
    // The menu shown (not owned), or null.
    VoMenu* GetMenu() const { return m_menu; }

    // The row waiting for activation (-1 when none) and the menu it was
    // stored in.
    int GetPendingActivation() const { return m_pendingActivation; }
    // The menu the pending row was stored in.
    VoMenu* GetPendingActivationMenu() const { return m_pendingMenu; }

protected:
    // A new selected row goes to the controller's SelectItem.
    void OnItemSelected(wxListEvent& event);
    // Enter or a double click stores the row for activation at idle time.
    void OnItemActivated(wxListEvent& event);
    // Keeps the one column as wide as the list.
    void OnSize(wxSizeEvent& event);

private:
    void Init();
    // Clears every selected row, then selects and focuses index.
    void SelectRow(long index);
    void ClearPendingActivation();
    // The row showing item, or -1.
    long FindRow(VoMenuItem* item) const;
    // Widens the list to its longest row, its window with it as far as the
    // screen allows: a row cut short would hide its value.
    // A long menu is fitted to its longest labels by character count only:
    // measuring every row of a folder of thousands would keep the user
    // waiting for the first words.
    void FitRows();

    // The fonts and colours of the rows, made once per listing rather than
    // once per row.
    struct RowLook
    {
        wxFont base, bold, italic;
        wxColour text, disabledText, disabledBackground, background;
    };
    RowLook MakeRowLook() const;
    static void ApplyRowLook(wxListItem& info, VoMenuItem* item, const RowLook& look);

    VoMenuController* m_menuController = nullptr;
    VoMenu* m_menu = nullptr;
    int m_pendingActivation = -1;
    // The menu shown when the row was stored; a row number alone would
    // activate whatever sits at that row of a menu shown since.
    VoMenu* m_pendingMenu = nullptr;
    // The loop that ran when the row was stored; only compared, never used.
    const wxEventLoopBase* m_pendingLoop = nullptr;
    // Row of each item as shown, so that redrawing one row stays cheap in
    // long menus; checked against the menu before use.
    std::unordered_map<const VoMenuItem*, long> m_rowOfItem;
    // Rows of a virtual listing, drawn from the menu.
    wxString OnGetItemText(long row, long column) const override;
    wxItemAttr* OnGetItemAttr(long row) const override;

    // The minimum width the program gave the list, before FitRows.
    int m_programMinWidth = -2;
    // True while RelistMenuItems selects the row that was selected.
    bool m_relisting = false;
    // The look in use while a whole menu is listed, else null.
    const RowLook* m_listingLook = nullptr;
    // The current item on the accessibility bus, while a screen reader
    // can read the program.
    std::unique_ptr<VoMenuAccessible> m_accessible;
    // The looks of a virtual listing's rows: plain, bold and italic, each
    // enabled and disabled.
    wxItemAttr m_rowAttrs[6];

    wxDECLARE_DYNAMIC_CLASS(VoMenuListCtrl);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(VoMenuListCtrl);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoMenuListCtrl.h"

#include "menu/VoMenu.h"
#include "menu/VoMenuAccessible.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuItem.h"
#include "menu/VoViewManager.h"
#include "settings/VoVisualSettings.h"
#include "voicing/VoWindowFit.h"

#include <wx/evtloop.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <algorithm>
#include <utility>
#include <vector>

// Turns a menu into list rows and the user's moves back into controller calls. ShowMenuItems fills
// the list, inserting real rows for a menu of up to 1000 items and having longer ones drawn from
// the menu through OnGetItemText and OnGetItemAttr. A selection travels through OnItemSelected
// into the menu's own selection and then to the controller's SelectItem. An activation is only
// stored by OnItemActivated and waits for ProcessPendingActivation. The menu can change after it
// was listed, so a row number is checked against its current item count before an item is fetched
// by it.
wxIMPLEMENT_DYNAMIC_CLASS(VoMenuListCtrl, wxListCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(VoMenuListCtrl, wxListCtrl)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, VoMenuListCtrl::OnItemSelected)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, VoMenuListCtrl::OnItemActivated)
    EVT_SIZE(VoMenuListCtrl::OnSize)
wxEND_EVENT_TABLE()

VoMenuListCtrl::VoMenuListCtrl()
{
    Init();
}
// clang-format on

VoMenuListCtrl::VoMenuListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

// Lets go of the accessible object first, while the list and its other members still exist. The
// header only forward-declares that class, so this destructor has to stay where the full type is
// known.
VoMenuListCtrl::~VoMenuListCtrl()
{
    m_accessible.reset();
}

void VoMenuListCtrl::Init()
{
    m_menuController = nullptr;
    m_menu = nullptr;
    ClearPendingActivation();
}

bool VoMenuListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                            long style)
{
    // Report mode is what gives the list its single column; the header and
    // multiple selection would only confuse.
    if (!wxListCtrl::Create(parent, id, pos, size, style | LIST_STYLE, wxDefaultValidator, wxS("listCtrl")))
        return false;
    // Rows need a column to hold their text. OnSize tests for it because a size event can arrive
    // before this point.
    InsertColumn(0, wxS("Title"), wxLIST_FORMAT_LEFT);
    return true;
}

void VoMenuListCtrl::ClearPendingActivation()
{
    m_pendingActivation = -1;
    m_pendingMenu = nullptr;
    m_pendingLoop = nullptr;
}

namespace
{

// Menus longer than this are listed virtually.
const size_t kVirtualRows = 1000;

} // namespace

// A null menu empties the list, takes it out of virtual mode and still counts as success.
bool VoMenuListCtrl::ShowMenuItems(VoMenu* menu)
{
    // A row stored for another menu (or an earlier showing) must not fire.
    ClearPendingActivation();
    DeleteAllItems();
    m_rowOfItem.clear();
    // Set before a row is selected below: OnItemSelected works on m_menu and would ignore the
    // notification if it were null.
    m_menu = menu;
    const size_t count = menu ? menu->GetItemCount() : 0;
    // The list changes its kind only while it is empty.
    const bool virtualRows = count > kVirtualRows;
    // 1000 items still get real rows, 1001 are listed virtually. The style is touched only when
    // the kind really changes.
    if (virtualRows != HasFlag(wxLC_VIRTUAL))
        SetWindowStyleFlag(virtualRows ? GetWindowStyleFlag() | wxLC_VIRTUAL
                                       : GetWindowStyleFlag() & ~long(wxLC_VIRTUAL));
    if (!menu)
        return true;

    const RowLook look = MakeRowLook();
    if (virtualRows)
    {
        // Slots 0 to 2 hold the plain, bold and italic looks of enabled rows, 3 to 5 the same for
        // disabled ones; OnGetItemAttr relies on this layout. For i = 4, i % 3 is 1 and picks
        // bold, and i < 3 is false and picks the disabled colours.
        const wxFont* fonts[3] = {&look.base, &look.bold, &look.italic};
        for (int i = 0; i < 6; ++i)
        {
            const bool enabled = i < 3;
            m_rowAttrs[i] = wxItemAttr(enabled ? look.text : look.disabledText,
                                       enabled ? look.background : look.disabledBackground, *fonts[i % 3]);
        }
        SetItemCount(static_cast<long>(count));
    }
    else
    {
        m_rowOfItem.reserve(count);
        // Lets SetItemAttributes use one look for the whole loop. It points at a local variable,
        // so it must be null again before this method returns, or a later UpdateMenuItem would
        // read a dead object.
        m_listingLook = &look;
        for (size_t i = 0; i < count; ++i)
        {
            VoMenuItem* item = menu->GetItem(i);
            wxListItem info;
            info.SetId(static_cast<long>(i));
            SetItemAttributes(info, item);
            InsertItem(info);
            m_rowOfItem[item] = static_cast<long>(i);
        }
        m_listingLook = nullptr;
    }

    if (count > 0)
    {
        // A remembered row that does not fit falls back to the first one: with 5 items, a
        // selection of -1 or 5 becomes 0.
        int selection = menu->GetSelection();
        if (selection < 0 || static_cast<size_t>(selection) >= count)
            selection = 0;
        // The selection notification writes the row back into the menu.
        SelectRow(selection);
    }
    FitRows();
    return true;
}

bool VoMenuListCtrl::RelistMenuItems()
{
    if (!m_menu)
        return false;
    // ShowMenuItems clears the pending activation, so its three parts are saved here and put back
    // together afterwards.
    const int pending = m_pendingActivation;
    VoMenu* pendingMenu = m_pendingMenu;
    const wxEventLoopBase* pendingLoop = m_pendingLoop;
    // While this is set OnItemSelected returns early, so selecting the row again does not reach
    // the controller.
    m_relisting = true;
    ShowMenuItems(m_menu);
    m_relisting = false;
    m_pendingActivation = pending;
    m_pendingMenu = pendingMenu;
    m_pendingLoop = pendingLoop;
    return true;
}

void VoMenuListCtrl::FitRows()
{
    // -2 means the program's width has not been read yet; -1 would not do, as wxWidgets uses it
    // for "no minimum". It is read once, before the first SetMinSize below, because GetMinSize
    // gives the fitted width after that.
    if (m_programMinWidth == -2)
        m_programMinWidth = GetMinSize().x;
    const long count = GetItemCount();
    std::vector<long> rows;
    const long measured = 256;
    if (count <= measured)
    {
        for (long row = 0; row < count; ++row)
            rows.push_back(row);
    }
    else
    {
        // The menu's own labels are what the rows show, read without
        // making the items of entries not made yet.
        const bool fromMenu = m_menu && m_menu->GetItemCount() == static_cast<size_t>(count);
        std::vector<std::pair<size_t, long>> lengths;
        lengths.reserve(count);
        for (long row = 0; row < count; ++row)
            lengths.emplace_back(fromMenu ? m_menu->GetItemLabelLength(row) : GetItemText(row).length(), row);
        // Brings the 256 longest labels to the front without sorting the rest, which costs less
        // than a full sort. Of 5000 rows, only those 256 are then measured in pixels.
        std::nth_element(lengths.begin(), lengths.begin() + measured, lengths.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (long i = 0; i < measured; ++i)
            rows.push_back(lengths[i].second);
    }
    int widest = 0;
    for (long row : rows)
    {
        // Bold text is wider than plain, so each row is measured in its own font, or in the list's
        // font when it has none.
        wxFont font = GetItemFont(row);
        if (!font.IsOk())
            font = GetFont();
        int width = 0;
        int height = 0;
        GetTextExtent(GetItemText(row), &width, &height, nullptr, nullptr, &font);
        widest = std::max(widest, width);
    }
    // The margins the list draws beside a row's text, its border, and a
    // vertical scroll bar for a long menu.
    const int need = widest + 2 * GetCharWidth() + (GetSize().x - GetClientSize().x) +
                     wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // With a widest label of 300, a character width of 8, a border of 4 and a scroll bar of 16,
    // need is 300 + 16 + 4 + 16 = 336. A program minimum of 400 would win over it, one of 200
    // would not. As the floor is the program's width and not the last fitted one, the list can
    // become narrower again.
    const int width = std::max(m_programMinWidth, need);
    if (width == GetMinSize().x)
        return;
    SetMinSize(wxSize(width, GetMinSize().y));
    VoFitToContent(this);
}

// The map is only a shortcut: its row counts only if the menu still holds the same item there. A
// virtual listing leaves the map empty and asks the menu directly.
long VoMenuListCtrl::FindRow(VoMenuItem* item) const
{
    if (!m_menu || !item)
        return -1;
    if (HasFlag(wxLC_VIRTUAL))
        return m_menu->IndexOf(item);
    auto found = m_rowOfItem.find(item);
    if (found != m_rowOfItem.end() && found->second >= 0 &&
        static_cast<size_t>(found->second) < m_menu->GetItemCount() && m_menu->GetItem(found->second) == item)
        return found->second;
    // The menu changed since it was shown: look the item up.
    return m_menu->IndexOf(item);
}

bool VoMenuListCtrl::UpdateMenuItem(VoMenu* menu, VoMenuItem* item)
{
    if (!menu || menu != m_menu)
        return false;
    // The menu may have gained items since it was listed, so a row found in it can lie beyond the
    // rows of the list.
    const long row = FindRow(item);
    if (row < 0 || row >= GetItemCount())
        return false;
    if (HasFlag(wxLC_VIRTUAL))
    {
        // A virtual row stores nothing to change; redrawing it makes the list ask for its text and
        // look again.
        RefreshItem(row);
        FitRows();
        return true;
    }
    wxListItem info;
    info.SetId(row);
    SetItemAttributes(info, item);
    SetItem(info);
    FitRows();
    return true;
}

// Works without a view manager too, using default settings. The background is the list's own,
// which ApplyVisualSettings sets from the window colour.
VoMenuListCtrl::RowLook VoMenuListCtrl::MakeRowLook() const
{
    VoViewManager* viewManager = VoViewManager::Get();
    const VoVisualSettings defaults;
    const VoVisualSettings& settings = viewManager ? viewManager->GetVisualSettings() : defaults;

    RowLook look;
    look.base = GetFont();
    if (!look.base.IsOk())
        look.base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    look.base.SetPointSize(settings.GetTextSize());
    look.bold = look.base;
    look.bold.SetWeight(wxFONTWEIGHT_BOLD);
    look.italic = look.base;
    look.italic.SetStyle(wxFONTSTYLE_ITALIC);
    look.text = settings.GetTextColour();
    look.disabledText = settings.GetDisabledTextColour();
    look.disabledBackground = settings.GetDisabledBackgroundColour();
    look.background = GetBackgroundColour();
    return look;
}

// The caller must have set the row number in info, since it becomes the row's data. A null item
// gets no text, font or colours.
void VoMenuListCtrl::ApplyRowLook(wxListItem& info, VoMenuItem* item, const RowLook& look)
{
    info.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_DATA);
    // The data is the row index, not a pointer.
    info.SetData(static_cast<long>(info.GetId()));
    if (!item)
        return;
    info.SetText(item->GetLabel());

    if (item->GetStyle() & VoMENUITEM_BOLD)
        info.SetFont(look.bold);
    else if (item->GetStyle() & VoMENUITEM_ITALIC)
        info.SetFont(look.italic);
    else
        info.SetFont(look.base);

    if (item->IsEnabled())
    {
        info.SetTextColour(look.text);
        // A redrawn row keeps the colours it had unless they are replaced:
        // an item enabled again must lose the disabled background.
        info.SetBackgroundColour(look.background);
    }
    else
    {
        info.SetTextColour(look.disabledText);
        info.SetBackgroundColour(look.disabledBackground);
    }
}

bool VoMenuListCtrl::SetItemAttributes(wxListItem& info, VoMenuItem* item)
{
    if (m_listingLook)
        ApplyRowLook(info, item, *m_listingLook);
    else
        ApplyRowLook(info, item, MakeRowLook());
    return true;
}

// The old row is cleared before the new one is selected. The search goes on from the row just
// found, so changing that row's state does not disturb it.
void VoMenuListCtrl::SelectRow(long index)
{
    long row = -1;
    while ((row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
    {
        if (row != index)
            SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
    SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(index);
}

bool VoMenuListCtrl::SelectMenuItem(VoMenuItem* item)
{
    if (!m_menu || !item)
        return true;
    const int row = m_menu->IndexOf(item);
    if (row >= 0 && row < GetItemCount())
        SelectRow(row);
    return true;
}

wxString VoMenuListCtrl::OnGetItemText(long row, long) const
{
    return m_menu ? m_menu->GetItemLabel(static_cast<size_t>(row)) : wxString();
}

wxItemAttr* VoMenuListCtrl::OnGetItemAttr(long row) const
{
    if (!m_menu)
        return nullptr;
    const int style = m_menu->GetItemStyle(static_cast<size_t>(row));
    // A disabled bold row gives 1 + 3 = 4, an enabled italic one 2 + 0 = 2, matching the slots
    // filled by ShowMenuItems.
    const int font = (style & VoMENUITEM_BOLD) ? 1 : (style & VoMENUITEM_ITALIC) ? 2 : 0;
    const int index = font + (m_menu->IsItemEnabled(static_cast<size_t>(row)) ? 0 : 3);
    return const_cast<wxItemAttr*>(&m_rowAttrs[index]);
}

VoMenuItem* VoMenuListCtrl::GetSelectedMenuItem()
{
    if (!m_menu)
        return nullptr;
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || static_cast<size_t>(row) >= m_menu->GetItemCount())
        return nullptr;
    return m_menu->GetItem(static_cast<size_t>(row));
}

// Without a controller or a menu the stored row goes on waiting; a row whose menu, range or loop
// no longer fits is dropped. The result is true in every case.
bool VoMenuListCtrl::ProcessPendingActivation()
{
    if (m_pendingActivation == -1 || !m_menuController || !m_menu)
        return true;
    if (m_pendingMenu != m_menu || static_cast<size_t>(m_pendingActivation) >= m_menu->GetItemCount() ||
        m_pendingLoop != wxEventLoopBase::GetActive())
    {
        ClearPendingActivation();
        return true;
    }
    VoMenuItem* item = m_menu->GetItem(static_cast<size_t>(m_pendingActivation));
    // Cleared first: activating may show menus and run nested loops.
    ClearPendingActivation();
    if (item && item->IsEnabled())
        m_menuController->ActivateItem(item);
    return true;
}

// Changes the list's own font and colours only. Rows carry looks made when they were listed and
// keep them until those are set again.
bool VoMenuListCtrl::ApplyVisualSettings(int flags, const VoVisualSettings& settings)
{
    // The rows are as high as the list's own font: it takes the rows' size.
    if (flags & VoVISUAL_TEXT_SIZE)
    {
        wxFont font = GetFont().IsOk() ? GetFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        if (font.GetPointSize() != settings.GetTextSize())
        {
            font.SetPointSize(settings.GetTextSize());
            SetFont(font);
        }
    }
    if (flags & VoVISUAL_WINDOW_COLOUR)
        SetBackgroundColour(settings.GetWindowColour());
    if (flags & VoVISUAL_TEXT_COLOUR)
        SetForegroundColour(settings.GetTextColour());
    return true;
}

// List events climb from window to parent, so one sent by another window is passed on untouched.
void VoMenuListCtrl::OnItemSelected(wxListEvent& event)
{
    if (event.GetId() != GetId())
    {
        event.Skip();
        return;
    }
    if (!m_menuController || !m_menu || m_relisting)
        return;
    const long row = event.GetIndex();
    if (row < 0 || static_cast<size_t>(row) >= m_menu->GetItemCount())
        return;
    // Stored before the controller is told, so that code run by SelectItem already finds the menu
    // at the new row.
    m_menu->SetSelection(static_cast<int>(row));
    VoMenuAccessible::Follow(m_accessible, this, m_menu->GetItem(static_cast<size_t>(row)));
    m_menuController->SelectItem(m_menu->GetItem(static_cast<size_t>(row)));
}

// Stores the selected row together with its menu and loop, the three things
// ProcessPendingActivation compares. With no row selected it stores -1 and a null menu, which
// means nothing is pending.
void VoMenuListCtrl::OnItemActivated(wxListEvent& event)
{
    if (event.GetId() != GetId())
    {
        event.Skip();
        return;
    }
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    m_pendingActivation = static_cast<int>(row);
    m_pendingMenu = row >= 0 ? m_menu : nullptr;
    m_pendingLoop = wxEventLoopBase::GetActive();
}

void VoMenuListCtrl::OnSize(wxSizeEvent& event)
{
    if (event.GetId() != GetId())
    {
        event.Skip();
        return;
    }
    // A client width of 300 gives a column of 296. The event is skipped afterwards so that the
    // list's own size handling still runs.
    if (GetColumnCount() > 0)
        SetColumnWidth(0, GetClientSize().x - 4);
    event.Skip();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoPagerCtrl.h"

#include "menu/VoCastIfKindOf.h"

#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/settings.h>

#include <algorithm>

// Holds a row of child windows as pages and shows the selected one in the area below an optional
// separator. Windows and names sit in two parallel vectors, so a page has the same index in both,
// and m_selection is that index or wxNOT_FOUND. SetSelection and ChangeSelection both run through
// DoSetSelection, which asks handlers first, swaps the pages in UpdateSelectedPage and then
// reports the change. The vectors hold plain pointers, so a page must leave through RemovePage,
// DeletePage or DeleteAllPages before it is gone.
wxIMPLEMENT_DYNAMIC_CLASS(VoPagerCtrl, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(VoPagerCtrl, wxControl)
    EVT_SIZE(VoPagerCtrl::OnSize)
    EVT_PAINT(VoPagerCtrl::OnPaint)
    EVT_ERASE_BACKGROUND(VoPagerCtrl::OnEraseBackground)
    EVT_HELP(wxID_ANY, VoPagerCtrl::OnHelp)
wxEND_EVENT_TABLE()

VoPagerCtrl::VoPagerCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}
// clang-format on

bool VoPagerCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    return wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, wxT("pagerCtrl"));
}

size_t VoPagerCtrl::GetPageCount() const
{
    return m_pages.size();
}

int VoPagerCtrl::FindPage(const wxString& name) const
{
    // Names may repeat; the lowest index with this name wins.
    for (size_t i = 0; i < m_pageNames.size(); ++i)
        if (m_pageNames[i] == name)
            return int(i);
    return wxNOT_FOUND;
}

int VoPagerCtrl::FindPage(const wxWindow* page) const
{
    // A null window is never a page, as InsertPage refuses it. VoView::ShowWindow relies on this
    // when its window has not been made.
    if (!page)
        return wxNOT_FOUND;
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page)
            return int(i);
    return wxNOT_FOUND;
}

wxWindow* VoPagerCtrl::GetPageByName(const wxString& name) const
{
    int n = FindPage(name);
    return n == wxNOT_FOUND ? nullptr : m_pages[n];
}

int VoPagerCtrl::GetSelection() const
{
    return m_selection;
}

bool VoPagerCtrl::SetPageText(size_t n, const wxString& name)
{
    if (n >= m_pageNames.size())
        return false;
    m_pageNames[n] = name;
    return true;
}

wxString VoPagerCtrl::GetPageText(size_t n) const
{
    return n < m_pageNames.size() ? m_pageNames[n] : wxString();
}

wxRect VoPagerCtrl::GetPageRect() const
{
    // With the separator's height of 2, a client area of 400 x 300 gives a page area of 400 x 298
    // starting at y = 2. A client height of 1 gives 0 rather than -1.
    wxRect rect(wxPoint(0, 0), GetClientSize());
    if (m_showSeparator)
    {
        rect.y += m_separatorHeight;
        rect.height = std::max(0, rect.height - m_separatorHeight);
    }
    return rect;
}

void VoPagerCtrl::SetPageSize(const wxSize& size)
{
    // The reverse of GetPageRect: a page of 400 x 298 with the separator shown needs a client area
    // of 400 x 300.
    SetClientSize(CalcSizeFromPage(size));
}

wxSize VoPagerCtrl::CalcSizeFromPage(const wxSize& size) const
{
    wxSize result = size;
    if (m_showSeparator)
        result.y += m_separatorHeight;
    return result;
}

void VoPagerCtrl::ShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    // The control keeps its own size here, so no size event would move the pages; they are placed
    // again by hand.
    wxRect rect = GetPageRect();
    for (wxWindow* page : m_pages)
        page->SetSize(rect);
    InvalidateBestSize();
    Refresh();
}

wxWindow* VoPagerCtrl::GetPage(size_t n) const
{
    return n < m_pages.size() ? m_pages[n] : nullptr;
}

wxWindow* VoPagerCtrl::GetCurrentPage() const
{
    // The index needs no range check because inserting and removing pages keep m_selection valid
    // or wxNOT_FOUND.
    return m_selection == wxNOT_FOUND ? nullptr : m_pages[m_selection];
}

wxWindow* VoPagerCtrl::DoRemovePage(size_t n)
{
    if (n >= m_pages.size())
        return nullptr;
    wxWindow* page = m_pages[n];
    m_pages.erase(m_pages.begin() + n);
    m_pageNames.erase(m_pageNames.begin() + n);

    // Keep the selection pointing at the same page. A removed selected page
    // leaves no selection; it is hidden so that it cannot stand over a page
    // shown later.
    if (m_selection != wxNOT_FOUND)
    {
        // With page 3 selected, removing page 1 makes the selection 2, removing page 3 clears it,
        // and removing page 4 leaves it alone.
        if (int(n) < m_selection)
            --m_selection;
        else if (int(n) == m_selection)
            m_selection = wxNOT_FOUND;
    }
    page->Hide();
    InvalidateBestSize();
    return page;
}

bool VoPagerCtrl::RemovePage(size_t n)
{
    return DoRemovePage(n) != nullptr;
}

bool VoPagerCtrl::DeletePage(size_t n)
{
    wxWindow* page = DoRemovePage(n);
    if (!page)
        return false;
    // By now the page is out of both vectors, so code that runs during its destruction cannot find
    // it through the pager.
    page->Destroy();
    return true;
}

bool VoPagerCtrl::DeleteAllPages()
{
    std::vector<wxWindow*> pages;
    // The pager is emptied before the first page is destroyed, so a call back into it sees no
    // pages instead of a half-deleted list.
    pages.swap(m_pages);
    m_pageNames.clear();
    m_selection = wxNOT_FOUND;
    for (wxWindow* page : pages)
        page->Destroy();
    InvalidateBestSize();
    return true;
}

bool VoPagerCtrl::AddPage(wxWindow* page, const wxString& name, bool select, int imageId)
{
    return InsertPage(m_pages.size(), page, name, select, imageId);
}

bool VoPagerCtrl::InsertPage(size_t n, wxWindow* page, const wxString& name, bool select, int)
{
    // An index equal to the page count appends, which is how AddPage uses it. On refusal the
    // window is left untouched and still belongs to the caller.
    if (!page || n > m_pages.size() || FindPage(page) != wxNOT_FOUND)
        return false;

    m_pages.insert(m_pages.begin() + n, page);
    m_pageNames.insert(m_pageNames.begin() + n, name);
    // With page 1 selected, inserting at 1 moves the selection to 2, while inserting at 2 leaves
    // it at 1. This is needed even when the new page is to be selected, because the index is used
    // below to hide the old page.
    if (m_selection != wxNOT_FOUND && int(n) <= m_selection)
        ++m_selection;

    page->SetSize(GetPageRect());
    if (select)
    {
        // The new page becomes the one shown, without events; the previous
        // one is hidden so that two pages never share the area.
        if (m_selection != wxNOT_FOUND)
            m_pages[m_selection]->Hide();
        m_selection = int(n);
        page->Show();
    }
    else
        page->Hide();

    // A page added without select stays hidden even when it is the first one, so a pager can have
    // pages and no selection.
    InvalidateBestSize();
    return true;
}

int VoPagerCtrl::SetSelection(size_t n)
{
    return DoSetSelection(n, SetSelection_SendEvent);
}

int VoPagerCtrl::ChangeSelection(size_t n)
{
    return DoSetSelection(n, 0);
}

int VoPagerCtrl::HitTest(const wxPoint&, long* flags) const
{
    if (flags)
        *flags = wxBK_HITTEST_NOWHERE;
    return wxNOT_FOUND;
}

int VoPagerCtrl::DoSetSelection(size_t n, int flags)
{
    // The return value cannot tell success from a veto: going from page 0 to page 2 returns 0 in
    // both cases, and the first selection returns wxNOT_FOUND just as a bad index does. Callers
    // who need to know must ask GetSelection.
    if (n >= m_pages.size())
        return wxNOT_FOUND;
    const int old = m_selection;
    if (int(n) == old)
        return old;

    const bool sendEvents = (flags & SetSelection_SendEvent) != 0;
    if (sendEvents)
    {
        wxBookCtrlEvent* event = CreatePageChangingEvent();
        event->SetSelection(int(n));
        event->SetOldSelection(old);
        event->SetEventObject(this);
        // An event nobody handles counts as consent; a veto takes effect only if the event was
        // also processed.
        const bool allowed = !GetEventHandler()->ProcessEvent(*event) || event->IsAllowed();
        delete event;
        if (!allowed)
            return old;
    }

    UpdateSelectedPage(n);

    if (sendEvents)
    {
        // The type given here is provisional: MakeChangedEvent sets the final one, so an override
        // can send another type. The selection has already moved, so handlers see the new page as
        // current.
        wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGING, GetId(), int(n), old);
        changed.SetEventObject(this);
        MakeChangedEvent(changed);
        GetEventHandler()->ProcessEvent(changed);
    }
    return old;
}

void VoPagerCtrl::UpdateSelectedPage(size_t n)
{
    // The old page is hidden first so that two pages never overlap. The new one is sized and shown
    // before it is given the focus, and m_selection changes last.
    if (m_selection != wxNOT_FOUND && size_t(m_selection) < m_pages.size())
        m_pages[m_selection]->Hide();
    wxWindow* page = m_pages[n];
    page->SetSize(GetPageRect());
    page->Show();
    page->SetFocus();
    m_selection = int(n);
}

wxBookCtrlEvent* VoPagerCtrl::CreatePageChangingEvent() const
{
    return new wxBookCtrlEvent(wxEVT_NOTEBOOK_PAGE_CHANGING, GetId());
}

void VoPagerCtrl::MakeChangedEvent(wxBookCtrlEvent& event)
{
    event.SetEventType(wxEVT_NOTEBOOK_PAGE_CHANGED);
}

bool VoPagerCtrl::AllowNullPage() const
{
    return false;
}

wxSize VoPagerCtrl::DoGetBestSize() const
{
    wxSize best;
    // Without a current page to fit, the largest width and the largest height are taken
    // separately: pages of 300 x 200 and 250 x 400 give 300 x 400, and the separator makes that
    // 300 x 402 before the border is added.
    if (m_fitToCurrentPage && m_selection != wxNOT_FOUND)
        best = m_pages[m_selection]->GetBestSize();
    else
        for (wxWindow* page : m_pages)
            best.IncTo(page->GetBestSize());
    // The whole control: the page and the border around it.
    best = ClientToWindowSize(CalcSizeFromPage(best));
    CacheBestSize(best);
    return best;
}

void VoPagerCtrl::OnSize(wxSizeEvent& event)
{
    // Hidden pages are resized too, so each already fits when it is shown.
    const wxRect rect = GetPageRect();
    for (wxWindow* page : m_pages)
        page->SetSize(rect);
    if (m_showSeparator)
        Refresh();
    event.Skip();
}

void VoPagerCtrl::OnPaint(wxPaintEvent&)
{
    // The paint DC is made even when there is nothing to draw, since a paint handler must create
    // one to validate the damaged area.
    wxPaintDC dc(this);
    if (!m_showSeparator)
        return;
    const int width = GetClientSize().x;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, 0, width, 0);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
    // The lines at y = 0 and y = 1 together fill the separator's two pixels.
    dc.DrawLine(0, 1, width, 1);
}

// Taking the event without Skip keeps the default background erase from running before each paint.
void VoPagerCtrl::OnEraseBackground(wxEraseEvent&) {}

void VoPagerCtrl::OnHelp(wxHelpEvent& event)
{
    // Find our direct child that holds the window the help was asked for.
    wxWindow* source = VoCastIfKindOf<wxWindow>(event.GetEventObject());
    wxWindow* child = source;
    // For a text control inside a page this climbs to the page. For the pager itself it passes the
    // top of the window tree and ends with null.
    while (child && child->GetParent() != this)
        child = child->GetParent();

    if (child && FindPage(child) != wxNOT_FOUND)
    {
        // The page has already had its turn, so the event goes on to the pager's parent.
        event.Skip();
        return;
    }

    // The request concerns the pager itself: pass it to a page. Without
    // pages (or without a selection) there is none to ask.
    int n = wxNOT_FOUND;
    // HitTest finds no page in this class, so a request from the help button is skipped on to the
    // parent unless an override says otherwise.
    if (event.GetOrigin() == wxHelpEvent::Origin_HelpButton)
        n = HitTest(ScreenToClient(event.GetPosition()));
    else
        n = m_selection;

    if (n != wxNOT_FOUND && size_t(n) < m_pages.size())
    {
        wxWindow* page = m_pages[n];
        // Must come before ProcessEvent. If the page does not handle the event, it propagates back
        // up to this handler, which then recognises the page as its source and skips it instead of
        // sending it down again without end.
        event.SetEventObject(page);
        if (page->GetEventHandler()->ProcessEvent(event))
            return;
    }
    event.Skip();
}

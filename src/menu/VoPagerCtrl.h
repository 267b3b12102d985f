// SPDX-License-Identifier: GPL-3.0-or-later
// A book control without tabs: the container's view area, showing one page
// (a view's window) at a time.
#pragma once

#include <wx/bookctrl.h>
#include <wx/control.h>

#include <vector>

class VoPagerCtrl : public wxControl
{
public:
    VoPagerCtrl() = default;
    VoPagerCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    virtual size_t GetPageCount() const;
    // Index of the page, or wxNOT_FOUND.
    virtual int FindPage(const wxString& name) const;
    virtual int FindPage(const wxWindow* page) const;
    // The page with this name, or null.
    virtual wxWindow* GetPageByName(const wxString& name) const;
    // The selected page's index, or wxNOT_FOUND.
    virtual int GetSelection() const;
    virtual bool SetPageText(size_t n, const wxString& name);
    virtual wxString GetPageText(size_t n) const;
    virtual void SetPageSize(const wxSize& size);
    virtual wxSize CalcSizeFromPage(const wxSize& size) const;
    // Remove and destroy page n.
    virtual bool DeletePage(size_t n);
    // Remove page n without destroying it; the caller then owns it (hidden).
    virtual bool RemovePage(size_t n);
    virtual bool DeleteAllPages();
    virtual bool AddPage(wxWindow* page, const wxString& name, bool select = false, int imageId = -1);
    virtual bool InsertPage(size_t n, wxWindow* page, const wxString& name, bool select = false,
                            int imageId = -1);
    // Both return the previous selection; SetSelection sends page-changing
    // (vetoable) and page-changed events, ChangeSelection sends none.
    virtual int SetSelection(size_t n);
    virtual int ChangeSelection(size_t n);
    // Pages have no tabs to hit.
    virtual int HitTest(const wxPoint& point, long* flags = nullptr) const;

    wxWindow* GetPage(size_t n) const;
    wxWindow* GetCurrentPage() const;

    // The area pages are placed on: the client area below the separator.
    wxRect GetPageRect() const;

    void SetFitToCurrentPage(bool fit) { m_fitToCurrentPage = fit; }
    bool GetFitToCurrentPage() const { return m_fitToCurrentPage; }
    void ShowSeparator(bool show);
    bool IsSeparatorShown() const { return m_showSeparator; }
    int GetSeparatorHeight() const { return m_separatorHeight; }

    enum
    {
        SetSelection_SendEvent = 0x1
    };

protected:
    virtual int DoSetSelection(size_t n, int flags);
    virtual void UpdateSelectedPage(size_t n);
    virtual wxBookCtrlEvent* CreatePageChangingEvent() const;
    virtual void MakeChangedEvent(wxBookCtrlEvent& event);
    virtual bool AllowNullPage() const;
    virtual wxWindow* DoRemovePage(size_t n);

    wxSize DoGetBestSize() const override;

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnHelp(wxHelpEvent& event);

private:
    std::vector<wxWindow*> m_pages;
    std::vector<wxString> m_pageNames;
    int m_selection = wxNOT_FOUND;
    bool m_fitToCurrentPage = false;
    bool m_showSeparator = false;
    int m_separatorHeight = 2;

    wxDECLARE_DYNAMIC_CLASS(VoPagerCtrl);
    wxDECLARE_EVENT_TABLE();
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoContainerCtrl.h"

#include "settings/VoVisualSettings.h"

#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoPagerCtrl.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

void VoContainerCtrlWakeUpIdleTimer::Notify()
{
    wxWakeUpIdle();
}

wxIMPLEMENT_DYNAMIC_CLASS(VoContainerCtrl, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(VoContainerCtrl, wxPanel)
    EVT_SYS_COLOUR_CHANGED(VoContainerCtrl::OnSysColourChanged)
    EVT_IDLE(VoContainerCtrl::OnIdle)
    EVT_LIST_KEY_DOWN(wxID_ANY, VoContainerCtrl::OnListKeyDown)
    EVT_CHAR_HOOK(VoContainerCtrl::OnCharHook)
    EVT_BUTTON(VoContainerCtrl::ID_UP_BUTTON, VoContainerCtrl::OnUpButton)
    EVT_UPDATE_UI(VoContainerCtrl::ID_UP_BUTTON, VoContainerCtrl::OnUpdateUpButton)
    EVT_BUTTON(VoContainerCtrl::ID_HOME_BUTTON, VoContainerCtrl::OnHomeButton)
    EVT_UPDATE_UI(VoContainerCtrl::ID_HOME_BUTTON, VoContainerCtrl::OnUpdateHomeButton)
    EVT_CHILD_FOCUS(VoContainerCtrl::OnChildFocus)
wxEND_EVENT_TABLE()

VoContainerCtrl::VoContainerCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
{
    Create(parent, id, pos, size, style);
}
// clang-format on

VoContainerCtrl::~VoContainerCtrl()
{
    if (m_topWindow)
        m_topWindow->Unbind(wxEVT_CHAR_HOOK, &VoContainerCtrl::OnTopCharHook, this);
    m_wakeUpIdleTimer.Stop();
    m_idleUpdateTimer.Stop();
    // Speech queued after this must not wake a container that is gone.
    if (VoViewManager* viewManager = VoViewManager::Get())
    {
        if (viewManager->GetContainerCtrl() == this)
            viewManager->SetContainerCtrl(nullptr);
        // Its controls go with it; nothing may reach them afterwards.
        if (viewManager->GetViewPagerCtrl() == m_viewPagerCtrl)
            viewManager->SetViewPagerCtrl(nullptr);
        if (viewManager->GetTitleCtrl() == m_titleCtrl)
            viewManager->SetTitleCtrl(nullptr);
        if (viewManager->GetDescriptionCtrl() == m_descriptionCtrl)
            viewManager->SetDescriptionCtrl(nullptr);
        if (viewManager->GetMenuListCtrl() == m_menuListCtrl)
            viewManager->SetMenuListCtrl(nullptr);
    }
    VoMenu::DeletePendingMenus();
}

bool VoContainerCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, wxT("panel")))
        return false;
    CreateControls();
    Centre();
    // Tab may come from a window outside the container (the frame's button
    // row): the key is seen where every key passes, at the top window.
    m_topWindow = wxGetTopLevelParent(this);
    if (m_topWindow)
        m_topWindow->Bind(wxEVT_CHAR_HOOK, &VoContainerCtrl::OnTopCharHook, this);
    return true;
}

void VoContainerCtrl::OnTopCharHook(wxKeyEvent& event)
{
    event.Skip();
    const int code = event.GetKeyCode();
    if (code == WXK_SHIFT || code == WXK_CONTROL || code == WXK_ALT)
        return;
    m_tabbing = code == WXK_TAB;
}

namespace
{
// A value said as a sentence of its own: one closing mark, a full stop.
wxString Sentence(wxString text)
{
    text.Trim();
    if (!text.empty() && wxString(wxT("!,.:;?")).Find(text.Last()) != wxNOT_FOUND)
        text.RemoveLast();
    return text + wxT(".");
}
} // namespace

wxString VoContainerCtrl::GetFocusSentence(wxWindow* window) const
{
    // The container's windows carry no adapters (the menu speaks through its
    // controller), so what each is, is said here, in the adapters' words.
    if (window == m_titleCtrl)
        return _("text. Title.") + wxT("\n ") + Sentence(m_titleCtrl->GetValue());
    if (window == m_descriptionCtrl)
        return _("multi-line text. Description.") + wxT("\n ") + Sentence(m_descriptionCtrl->GetValue());
    if (window == m_menuListCtrl)
    {
        wxString text = wxString::Format(_("menu list. %s:"), m_titleCtrl->GetValue());
        const int count = m_menuListCtrl->GetItemCount();
        if (count == 0)
            text << wxT(" ") << _("There are no items.");
        else if (count == 1)
            text << wxT(" ") << _("There is 1 item.");
        else
            text << wxT(" ") << wxString::Format(_("There are %d items."), count);
        const long selected = m_menuListCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (selected >= 0)
            text << wxT(" ")
                 << wxString::Format(_("Selection is %d: %s."), int(selected + 1),
                                     m_menuListCtrl->GetItemText(selected));
        return text;
    }
    if (window == m_viewPagerCtrl)
    {
        const int page = m_viewPagerCtrl->GetSelection();
        if (page < 0)
            return _("tab control. View.");
        return wxString::Format(_("tab control. View: The current tab is %d, %s."), page + 1,
                                m_viewPagerCtrl->GetPageText(size_t(page)));
    }
    if (wxButton* button = wxDynamicCast(window, wxButton))
        if (button->GetParent() == this)
            return wxString::Format(_("button. %s."), wxStripMenuCodes(button->GetLabel()));
    return wxString();
}

void VoContainerCtrl::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    // The list's focus may sit in an inner window of it.
    wxWindow* window = wxWindow::FindFocus();
    while (window && window->GetParent() != this)
        window = window->GetParent();
    AnnounceTabStop(window);
}

void VoContainerCtrl::OnMenuListFocus(wxFocusEvent& event)
{
    // The list keeps the focus in its inner window, from which no child
    // focus event comes up.
    event.Skip();
    AnnounceTabStop(m_menuListCtrl);
}

void VoContainerCtrl::AnnounceTabStop(wxWindow* window)
{
    // Only a stop reached with Tab is announced: the program moves the focus
    // to the menu list after each menu change, which the menu itself says.
    if (!m_tabbing || !window)
        return;
    m_tabbing = false;
    VoViewManager* viewManager = VoViewManager::Get();
    const wxString text = GetFocusSentence(window);
    if (viewManager && !text.empty())
        viewManager->GetSpeech().Say(text + wxT("\n"), VoSPEECH_PURGE, 1);
}

void VoContainerCtrl::CreateControls()
{
    // A sunken border where the platform has no themed one.
    const long borderStyle = wxBORDER_THEME;

    wxBoxSizer* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);

    wxBoxSizer* mainColumn = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(mainColumn, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* titleRow = new wxBoxSizer(wxHORIZONTAL);
    mainColumn->Add(titleRow, 0, wxEXPAND | wxALL, 5);
    titleRow->Add(new wxStaticText(this, wxID_STATIC, _("&Title:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_titleCtrl =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    titleRow->Add(m_titleCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* middleRow = new wxBoxSizer(wxHORIZONTAL);
    mainColumn->Add(middleRow, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* menuColumn = new wxBoxSizer(wxVERTICAL);
    middleRow->Add(menuColumn, 1, wxEXPAND | wxALL, 5);
    menuColumn->Add(new wxStaticText(this, wxID_STATIC, _("&Menu:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_menuListCtrl = new VoMenuListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(200, 100),
                                        borderStyle | wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    menuColumn->Add(m_menuListCtrl, 1, wxEXPAND | wxALL, 5);
    m_menuListCtrl->Bind(wxEVT_SET_FOCUS, &VoContainerCtrl::OnMenuListFocus, this);
    for (wxWindow* inner : m_menuListCtrl->GetChildren())
        inner->Bind(wxEVT_SET_FOCUS, &VoContainerCtrl::OnMenuListFocus, this);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    menuColumn->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttonRow->Add(new wxButton(this, ID_UP_BUTTON, _("&Up")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttonRow->Add(new wxButton(this, ID_HOME_BUTTON, _("&Home")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* viewColumn = new wxBoxSizer(wxVERTICAL);
    middleRow->Add(viewColumn, 2, wxEXPAND | wxALL, 5);
    viewColumn->Add(new wxStaticText(this, wxID_STATIC, _("&View:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_viewPagerCtrl =
        new VoPagerCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(200, -1), borderStyle | wxTAB_TRAVERSAL);
    viewColumn->Add(m_viewPagerCtrl, 1, wxEXPAND | wxALL, 5);

    m_descriptionCtrl = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 60),
                                       wxTE_MULTILINE | wxTE_READONLY);
    mainColumn->Add(m_descriptionCtrl, 0, wxEXPAND | wxALL, 5);

    m_idleUpdateTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &VoContainerCtrl::OnIdleUpdateTimer, this, m_idleUpdateTimer.GetId());

    wxPanel* front =
        new wxPanel(m_viewPagerCtrl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, wxT("panel"));
    front->SetBackgroundColour(*wxWHITE);
    m_viewPagerCtrl->AddPage(front, wxT("Front"), true);
}

void VoContainerCtrl::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    // The event passed on by a parent window no longer carries the flags of
    // what changed, so everything is applied.
    if (VoViewManager* viewManager = VoViewManager::Get())
        ApplyVisualSettings(viewManager->GetVisualSettings());
    Layout();
    event.Skip();
}

namespace
{

void ApplyToWindow(wxWindow* window, const VoVisualSettings& settings)
{
    // Every field of the container in the chosen size, the description too.
    wxFont font = window->GetFont();
    if (font.IsOk() && font.GetPointSize() != settings.GetTextSize())
    {
        font.SetPointSize(settings.GetTextSize());
        window->SetFont(font);
    }
    // A button keeps its themed face, and so the text colour that goes with
    // it. A label is drawn on its panel: in a colour that reads there.
    if (VoCastIfKindOf<wxStaticText>(window) && window->GetParent())
        window->SetForegroundColour(
            settings.GetReadableTextColour(window->GetParent()->GetBackgroundColour()));
    else if (!VoCastIfKindOf<wxButton>(window))
        window->SetForegroundColour(settings.GetTextColour());
    if (wxTextCtrl* text = VoCastIfKindOf<wxTextCtrl>(window))
    {
        text->SetBackgroundColour(settings.GetWindowColour());
        // Text already in a multi-line field keeps the colours it was
        // written with unless it is styled again.
        if (text->IsMultiLine())
            text->SetStyle(0, text->GetLastPosition(),
                           wxTextAttr(settings.GetTextColour(), settings.GetWindowColour(), text->GetFont()));
    }
    else if (VoCastIfKindOf<wxListCtrl>(window))
        window->SetBackgroundColour(settings.GetWindowColour());
    else if (VoCastIfKindOf<wxPanel>(window) || VoCastIfKindOf<VoPagerCtrl>(window))
        window->SetBackgroundColour(settings.GetPanelColour());
    window->Refresh();
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            ApplyToWindow(child, settings);
}

} // namespace

void VoContainerCtrl::ApplyVisualSettings(const VoVisualSettings& settings)
{
    ApplyToWindow(this, settings);
}

void VoContainerCtrl::OnIdle(wxIdleEvent& event)
{
    DoIdleUpdate();
    event.Skip();
}

void VoContainerCtrl::DoIdleUpdate()
{
    if (m_menuController && m_menuController->GetViewManager())
        m_menuController->GetViewManager()->OnIdleUpdate();
    UpdateWakeUpTimer();
}

void VoContainerCtrl::UpdateWakeUpTimer()
{
    const bool work = m_menuController && m_menuController->HasIdleWork();
    if (work && !m_wakeUpIdleTimer.IsRunning())
        m_wakeUpIdleTimer.Start(WakeUpIntervalMs, wxTIMER_CONTINUOUS);
    else if (!work && m_wakeUpIdleTimer.IsRunning())
        m_wakeUpIdleTimer.Stop();
}

void VoContainerCtrl::RequestIdleUpdate()
{
    // GTK sends idle events at low priority, after redrawing: a key press
    // would wait several milliseconds for its speech. A timer of no delay
    // runs at the priority of input, as soon as the key's handlers return,
    // so what they queued together is still flushed together.
    if (!m_idleUpdateTimer.IsRunning())
        m_idleUpdateTimer.StartOnce(0);
}

void VoContainerCtrl::OnIdleUpdateTimer(wxTimerEvent&)
{
    // Events posted for later are handled just before idle time and may
    // queue speech that belongs with what is waiting: leave it to idle then.
    if (wxTheApp && wxTheApp->HasPendingEvents())
        return;
    DoIdleUpdate();
}

void VoContainerCtrl::OnListKeyDown(wxListEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        if (m_menuController)
            m_menuController->GoUp();
    }
    else
        event.Skip();
}

void VoContainerCtrl::OnCharHook(wxKeyEvent& event)
{
    VoViewManager* viewManager = m_menuController ? m_menuController->GetViewManager() : nullptr;
    const bool plainTab =
        event.GetKeyCode() == WXK_TAB && (event.GetModifiers() & ~wxMOD_SHIFT) == wxMOD_NONE;
    if (!plainTab || !viewManager || viewManager->GetModalDepth() <= 0 || !m_menuListCtrl)
    {
        event.Skip();
        return;
    }
    m_menuListCtrl->SetFocus();
    m_menuController->DescribeContext(3);
}

void VoContainerCtrl::OnUpButton(wxCommandEvent&)
{
    if (m_menuController)
        m_menuController->GoUp();
}

void VoContainerCtrl::OnUpdateUpButton(wxUpdateUIEvent& event)
{
    event.Enable(m_menuController && m_menuController->CanGoUp());
}

void VoContainerCtrl::OnHomeButton(wxCommandEvent&)
{
    if (m_menuController)
        m_menuController->GoHome();
}

void VoContainerCtrl::OnUpdateHomeButton(wxUpdateUIEvent& event)
{
    event.Enable(m_menuController && m_menuController->CanGoHome());
}

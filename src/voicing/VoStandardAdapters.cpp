// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicing/VoStandardAdapters.h"

#include "menu/VoCastIfKindOf.h"
#include "menu/VoViewManager.h"
#include "settings/VoVisualSettings.h"
#include "settings/wxShortcutManager.h"
#include "speech/VoSpeechEvent.h"
#include "speech/VoSpeechEventHandler.h"
#include "voicing/VoWindowFit.h"

#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/treebook.h>
#include <wx/treectrl.h>

#include <functional>

// The second argument is the base class the toolkit's run-time type information records.
// FindAdapter looks through a window's handler chain with IsKindOf(VoAdapter), so the bases named
// here must lead back to VoAdapter. An adapter outside that line would not be found, and
// AdaptWindow would take its window for one without an adapter.
wxIMPLEMENT_DYNAMIC_CLASS(VoDialogAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoFrameAdapter, VoDialogAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoPanelAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoStaticTextAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoStaticBoxAdapter, VoStaticTextAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoButtonAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoCheckBoxAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoToggleButtonAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoRadioButtonAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoListBoxAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoListCtrlAdapter, VoListBoxAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoTreeCtrlAdapter, VoListBoxAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoComboBoxAdapter, VoListBoxAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoChoiceAdapter, VoListBoxAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoSpinCtrlAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoSliderAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoHtmlWindowAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoNotebookAdapter, VoAdapter);
wxIMPLEMENT_DYNAMIC_CLASS(VoHyperlinkCtrlAdapter, VoAdapter);

// clang-format off
wxBEGIN_EVENT_TABLE(VoDialogAdapter, VoAdapter)
    EVT_INIT_DIALOG(VoDialogAdapter::OnInitDialog)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoFrameAdapter, VoDialogAdapter)
    EVT_MENU_OPEN(VoFrameAdapter::OnMenuOpen)
    EVT_MENU_HIGHLIGHT_ALL(VoFrameAdapter::OnMenuHighlight)
    EVT_MENU_CLOSE(VoFrameAdapter::OnMenuClose)
    EVT_MENU(wxID_ANY, VoFrameAdapter::OnMenuCommand)
    EVT_TIMER(wxID_ANY, VoFrameAdapter::OnMenuTimer)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoButtonAdapter, VoAdapter)
    EVT_BUTTON(wxID_ANY, VoButtonAdapter::OnButton)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoCheckBoxAdapter, VoAdapter)
    EVT_CHECKBOX(wxID_ANY, VoCheckBoxAdapter::OnCheckBox)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoToggleButtonAdapter, VoAdapter)
    EVT_TOGGLEBUTTON(wxID_ANY, VoToggleButtonAdapter::OnToggleButton)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoRadioButtonAdapter, VoAdapter)
    EVT_RADIOBUTTON(wxID_ANY, VoRadioButtonAdapter::OnRadioButton)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoListBoxAdapter, VoAdapter)
    EVT_LISTBOX(wxID_ANY, VoListBoxAdapter::OnListBox)
    EVT_SET_FOCUS(VoListBoxAdapter::OnListFocus)
    EVT_KEY_DOWN(VoListBoxAdapter::OnKeyInput)
    EVT_LEFT_DOWN(VoListBoxAdapter::OnClickInput)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoListCtrlAdapter, VoListBoxAdapter)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, VoListCtrlAdapter::OnItemSelected)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoTreeCtrlAdapter, VoListBoxAdapter)
    EVT_TREE_SEL_CHANGED(wxID_ANY, VoTreeCtrlAdapter::OnSelectionChanged)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoComboBoxAdapter, VoListBoxAdapter)
    EVT_COMBOBOX(wxID_ANY, VoComboBoxAdapter::OnComboBox)
    EVT_TEXT(wxID_ANY, VoComboBoxAdapter::OnText)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoChoiceAdapter, VoListBoxAdapter)
    EVT_CHOICE(wxID_ANY, VoChoiceAdapter::OnChoice)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoSpinCtrlAdapter, VoAdapter)
    EVT_SPINCTRL(wxID_ANY, VoSpinCtrlAdapter::OnSpinCtrl)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoSliderAdapter, VoAdapter)
    EVT_SLIDER(wxID_ANY, VoSliderAdapter::OnSlider)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoNotebookAdapter, VoAdapter)
    EVT_NOTEBOOK_PAGE_CHANGED(wxID_ANY, VoNotebookAdapter::OnPageChanged)
    EVT_LISTBOOK_PAGE_CHANGED(wxID_ANY, VoNotebookAdapter::OnPageChanged)
    EVT_CHOICEBOOK_PAGE_CHANGED(wxID_ANY, VoNotebookAdapter::OnPageChanged)
    EVT_TREEBOOK_PAGE_CHANGED(wxID_ANY, VoNotebookAdapter::OnPageChanged)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VoHyperlinkCtrlAdapter, VoAdapter)
    EVT_HYPERLINK(wxID_ANY, VoHyperlinkCtrlAdapter::OnHyperlink)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{

    // Ends the sentence built so far, changing the text in place. The mark is a full stop unless
    // the caller passes another, as ListItems does with a semicolon.
    void Terminate(wxString & text, const wxChar* terminator = wxT("."))
    {
        // An empty piece leaves a trailing space that would stand before the
        // terminator.
        text.Trim(true);
        // The class name in front is needed: a plain Terminate would find this very function and
        // call itself without end.
        VoStandardSpeechEventHandler::Terminate(text, terminator);
    }

    // Appends " " and the piece when the piece is not empty (no space at the
    // start of an empty text).
    void Append(wxString & text, const wxString& piece)
    {
        if (piece.empty())
            return;
        if (!text.empty())
            text << wxT(" ");
        text << piece;
    }

    // The note for a disabled window.
    void AppendUnavailable(wxString & text, const wxWindow* window)
    {
        // A null window counts as enabled and gets no note. IsEnabled is also false when a parent
        // is disabled, so controls in a disabled panel are reported as unavailable too.
        if (!window || window->IsEnabled())
            return;
        // The text before the note is ended first, so that the voice does not run a name such as
        // "Save" into "not available." ItemState and the radio button leave this step out.
        Terminate(text);
        Append(text, _("not available."));
    }

    // Puts the on or off value of a check box, toggle button or radio button into words. It says
    // nothing about whether the control accepts input: a checked box that is disabled reads
    // "enabled" and then "not available."
    wxString EnabledWord(bool on)
    {
        return on ? _("enabled") : _("disabled");
    }

    // The state of the item-holding controls: name, content, unavailable.
    wxString ItemState(const wxString& name, const wxString& content, const wxWindow* window)
    {
        wxString text = VoStripMnemonics(name);
        Append(text, content);
        // AppendUnavailable is not used here because it would call Terminate on the text first.
        // The note simply follows the content after a space.
        if (window && !window->IsEnabled())
            Append(text, _("not available."));
        return text;
    }

    // Name, content and the unavailable note as a sentence of its own.
    wxString ContentState(const wxString& name, const wxString& content, const wxWindow* window)
    {
        wxString text = VoStripMnemonics(name);
        Append(text, content);
        AppendUnavailable(text, window);
        return text;
    }

    // The state of the range controls: name, range, value, unavailable.
    wxString RangeState(const wxString& name, int minimum, int maximum, const wxString& content,
                        const wxWindow* window)
    {
        // For a control named "Volume" with the range 0 to 100 and the value 40, the result is
        // "Volume. A value between 0 and 100. The current value is 40." The content is expected to
        // be a finished sentence, since nothing but the unavailable note ends it here.
        wxString text = VoStripMnemonics(name);
        Terminate(text);
        Append(text, wxString::Format(_("A value between %d and %d."), minimum, maximum));
        Append(text, content);
        AppendUnavailable(text, window);
        return text;
    }

    // The items of a list, choice or combo box in full.
    wxString ListItems(const wxItemContainerImmutable& items, const wxCheckListBox* checks,
                       const std::function<bool(unsigned)>& isSelected)
    {
        // Two items "Red" and "Blue" with the second selected give " 1. Red; 2. Blue; Selected."
        // The result starts with a space because each item writes one in front, so callers add it
        // straight behind their count sentence with no separator. An empty container gives an
        // empty string.
        wxString text;
        for (unsigned i = 0; i < items.GetCount(); ++i)
        {
            // Indexes count from 0, spoken numbers from 1. An item with an empty label leaves a
            // space behind its number, which the trim in Terminate takes away.
            text << wxT(" ") << wxString::Format(wxT("%d"), int(i + 1)) << wxT(". ") << items.GetString(i);
            Terminate(text, wxT(";"));
            // The check list box, when given, must be the same control as items, because one index
            // is used for both. Null leaves out the check state.
            if (checks)
                text << wxT(" ") << (checks->IsChecked(i) ? _("Checked.") : _("Not checked."));
            // The caller decides what selected means: a list box asks about each item, as it may
            // have several selected, while combo box and choice compare with their one selection.
            if (isSelected(i))
                text << wxT(" ") << _("Selected.");
        }
        return text;
    }

    // Gives an empty string without a menu bar or for an index out of range. This includes the -1
    // of MenuIndex, so the two can be chained without a test in between. wxStrip_All removes both
    // the mnemonic mark and the accelerator text.
    wxString MenuLabel(wxMenuBar * menuBar, int index)
    {
        if (!menuBar || index < 0 || index >= int(menuBar->GetMenuCount()))
            return wxEmptyString;
        return wxStripMenuCodes(menuBar->GetMenuLabel(index), wxStrip_All);
    }

    // Compares with the top-level menus of the bar and does not look inside them. A submenu
    // therefore gives -1, which is why opening or closing one is not announced.
    int MenuIndex(wxMenuBar * menuBar, const wxMenu* menu)
    {
        if (!menuBar || !menu)
            return -1;
        for (size_t i = 0; i < menuBar->GetMenuCount(); ++i)
            if (menuBar->GetMenu(i) == menu)
                return int(i);
        return -1;
    }

} // namespace

// A text of exactly 1000 characters comes back unchanged; one of 1001 is cut to its first 1000 and
// followed by the note. The cut goes by length alone and may fall inside a word.
wxString VoCutLongText(const wxString& text)
{
    if (text.length() <= 1000)
        return text;
    return text.Left(1000) + wxT(". ") + _("(remaining text omitted)");
}

// Turns "&Open" into "Open", so the voice does not read the mark. Unlike wxStrip_All, as used for
// the menus, it leaves accelerator text behind a tab in place.
wxString VoStripMnemonics(const wxString& label)
{
    return wxStripMenuCodes(label, wxStrip_Mnemonics);
}

// Dialog

wxString VoDialogAdapter::GetKindName() const
{
    // An empty kind name tells the other methods that the window is not of the expected class.
    // GetStateText and GetContentText test it instead of the class itself, so VoFrameAdapter can
    // reuse both by overriding this method.
    return WindowAs<wxDialog>() ? _("dialog") : wxString();
}

wxString VoDialogAdapter::GetName() const
{
    const wxTopLevelWindow* window = WindowAs<wxTopLevelWindow>();
    return window ? window->GetTitle() : wxString();
}

wxString VoDialogAdapter::GetStateText(bool brief) const
{
    if (GetKindName().empty())
        return wxEmptyString;
    wxString text = GetName();
    Terminate(text);
    // With brief set, GetContentText returns nothing and Append adds nothing, which leaves just
    // the title.
    Append(text, GetContentText(brief));
    return text;
}

wxString VoDialogAdapter::GetControlsIntroduction() const
{
    return _("These are the dialog controls:");
}

// Builds the full description by going through the direct children and letting
// DescribeWindowRecursively add the text for each one and what lies below it. A window without
// children gives the introduction alone.
wxString VoDialogAdapter::GetContentText(bool brief) const
{
    if (brief || !m_window || GetKindName().empty())
        return wxEmptyString;
    wxString controls;
    // The cast is needed because this method is const while DescribeWindowRecursively is not.
    for (wxWindow* child : m_window->GetChildren())
        const_cast<VoDialogAdapter*>(this)->DescribeWindowRecursively(child, true, controls);
    // Removes leading white space left by the first child, since Append puts its own space between
    // introduction and controls.
    controls.Trim(false);
    wxString text = GetControlsIntroduction();
    Append(text, controls);
    return text;
}

// Without a view manager there are no settings to take colours from, so the window keeps what it
// has and the result is false.
bool VoDialogAdapter::ApplyColours()
{
    VoViewManager* manager = VoViewManager::Get();
    wxWindow* window = GetWindow();
    if (!manager || !window)
        return false;
    const VoVisualSettings& settings = manager->GetVisualSettings();
    // The panel colour is optional. When it is not set the background stays as it is, but the text
    // colour is still applied.
    if (settings.m_panelColour.IsOk())
        window->SetBackgroundColour(settings.m_panelColour);
    window->SetForegroundColour(settings.GetTextColour());
    return true;
}

// The flag is tested first, so a change of colours alone returns false and never resizes the
// window.
bool VoDialogAdapter::UpdateLayout(int flags)
{
    // Children were given the new font before this: the window grows to
    // what they need now.
    return (flags & VoVISUAL_TEXT_SIZE) && VoFitToContent(GetWindow());
}

void VoDialogAdapter::OnInitDialog(wxInitDialogEvent& event)
{
    // An adapter is pushed in front of its window in the event handler chain. Without Skip the
    // event would end here and the dialog's own initialisation would not run. The other event
    // handlers below skip for the same reason, with the timer handler as the exception.
    event.Skip();
    const wxDialog* dialog = WindowAs<wxDialog>();
    if (!dialog)
        return;
    // A dialog titled "Settings" is announced as "showing dialog Settings"; one without a title as
    // "showing dialog". A frame reaches this handler through the inherited event table but stops
    // at the class test above.
    wxString text = _("showing dialog");
    Append(text, dialog->GetTitle());
    Say(text, VoSPEECH_PURGE | VoSPEECH_KEEP, 2);
}

// Frame

VoFrameAdapter::VoFrameAdapter()
{
    // Makes the adapter itself the receiver of the timer event, which arrives through the
    // EVT_TIMER entry of its own event table.
    m_menuTimer.SetOwner(this);
}

VoFrameAdapter::~VoFrameAdapter()
{
    m_menuTimer.Stop();
}

// When a window is destroyed, VoSelfVoicing detaches the adapter first and deletes it later. The
// adapter lives on without a window in between, so the timer has to be stopped here and not just
// in the destructor.
void VoFrameAdapter::Detach()
{
    m_menuTimer.Stop();
    // With no menu pending, OnMenuTimer returns at once even if a timer event should still arrive.
    m_pendingMenu = -1;
    VoDialogAdapter::Detach();
}

wxString VoFrameAdapter::GetKindName() const
{
    return WindowAs<wxFrame>() ? _("main window") : wxString();
}

wxString VoFrameAdapter::GetName() const
{
    const wxFrame* frame = WindowAs<wxFrame>();
    return frame ? frame->GetTitle() : wxString();
}

wxString VoFrameAdapter::GetControlsIntroduction() const
{
    return _("These are the window controls:");
}

// Looks the label up from the index each time it is called. With no menu pending the index is -1
// and MenuLabel answers with an empty string.
wxString VoFrameAdapter::PendingMenuLabel() const
{
    const wxFrame* frame = WindowAs<wxFrame>();
    return frame ? MenuLabel(frame->GetMenuBar(), m_pendingMenu) : wxString();
}

void VoFrameAdapter::SayMenuText(const wxString& text)
{
    Say(text, VoSPEECH_PURGE | VoSPEECH_NOW, 2);
}

// Does not speak yet. It remembers the menu and waits half a second: if an item is highlighted in
// that time, OnMenuHighlight speaks menu and item as one phrase; if not, OnMenuTimer speaks the
// menu alone. Speaking at once would have the item's phrase purge the menu's name.
void VoFrameAdapter::OnMenuOpen(wxMenuEvent& event)
{
    event.Skip();
    wxFrame* frame = WindowAs<wxFrame>();
    if (!frame || !frame->GetMenuBar())
        return;
    // For a submenu this stores -1, which also replaces a menu still waiting, and the timer then
    // ends in silence.
    m_pendingMenu = MenuIndex(frame->GetMenuBar(), event.GetMenu());
    // Starting a running timer restarts it. Someone moving quickly along the menu bar hears the
    // menu they stop at, not the ones passed on the way.
    m_menuTimer.StartOnce(500);
}

void VoFrameAdapter::OnMenuTimer(wxTimerEvent&)
{
    // OnMenuHighlight and OnMenuCommand clear the index once they have dealt with the opening, so
    // it is not announced a second time.
    if (m_pendingMenu < 0)
        return;
    // The label must be fetched before the index is reset on the next line, because
    // PendingMenuLabel reads that index.
    const wxString label = PendingMenuLabel();
    m_pendingMenu = -1;
    if (!label.empty())
        SayMenuText(wxT("Open menu, ") + label + wxT("."));
}

void VoFrameAdapter::OnMenuHighlight(wxMenuEvent& event)
{
    event.Skip();
    wxFrame* frame = WindowAs<wxFrame>();
    wxMenuBar* menuBar = frame ? frame->GetMenuBar() : nullptr;
    if (!menuBar)
        return;
    // An id that belongs to no item of the menu bar ends the handler before the pending menu is
    // touched. The timer keeps running and can still announce the opening.
    wxMenuItem* item = menuBar->FindItem(event.GetMenuId());
    if (!item)
        return;
    wxString text;
    // The opening is still waiting, so it becomes the first part of this phrase. The timer is
    // stopped to keep it from being spoken twice, and the index is cleared only after the label
    // has been read.
    if (m_pendingMenu >= 0)
    {
        m_menuTimer.Stop();
        text << wxT("Open menu, ") << PendingMenuLabel() << wxT(".");
        m_pendingMenu = -1;
    }
    const wxString itemText = wxStripMenuCodes(item->GetItemLabelText(), wxStrip_All);
    if (!itemText.empty())
        text << wxT(" Menu item: ") << itemText << wxT(".");

    // The shortcut table comes first; the key text in the item's label is the fallback when there
    // is no table, no entry or a key code of 0. With the fallback, an item "&Open" with "Ctrl+O"
    // behind the tab, highlighted just after the File menu opened, gives "Open menu, File. Menu
    // item: Open. Control+O."
    const wxShortcutItem* shortcut = m_shortcutManager ? m_shortcutManager->Find(item->GetId()) : nullptr;
    const wxString label = item->GetItemLabel();
    if (shortcut && shortcut->GetKeyCode() != 0)
        text << wxT(" ") << m_shortcutManager->GetSpokenShortcut(*shortcut) << wxT(".");
    else if (label.Find(wxT('\t')) != wxNOT_FOUND)
    {
        wxString keys = label.AfterFirst(wxT('\t'));
        // Just "Ctrl" is spelled out for the voice; other modifier names are spoken as the label
        // writes them.
        keys.Replace(wxT("Ctrl"), _("Control"));
        text << wxT(" ") << keys << wxT(".");
    }
    if (!item->IsEnabled())
        text << wxT(" ") << _("Disabled.");
    // The check state is read for checkable items only, as other items have none to report.
    if (item->IsCheckable())
        text << wxT(" ") << (item->IsChecked() ? wxT("Checked.") : wxT("Not checked."));
    // The pieces start with a space, which stands at the front when no menu opening comes before
    // them.
    text.Trim(false);
    if (!text.empty())
        SayMenuText(text);
}

void VoFrameAdapter::OnMenuClose(wxMenuEvent& event)
{
    event.Skip();
    wxFrame* frame = WindowAs<wxFrame>();
    if (!frame || !frame->GetMenuBar())
        return;
    // For a submenu MenuIndex gives -1 and MenuLabel an empty string, so closing it stays silent.
    const wxString label = MenuLabel(frame->GetMenuBar(), MenuIndex(frame->GetMenuBar(), event.GetMenu()));
    if (!label.empty())
        SayMenuText(wxT("Close menu: ") + label + wxT("."));
}

void VoFrameAdapter::OnMenuCommand(wxCommandEvent& event)
{
    event.Skip();
    wxFrame* frame = WindowAs<wxFrame>();
    if (!frame || !frame->GetMenuBar())
        return;
    // Cancelled before the tests below can return. A command that came from an accelerator also
    // ends the wait, and no late "Open menu" follows it.
    m_menuTimer.Stop();
    m_pendingMenu = -1;
    // Only a choice made in the menu bar itself: accelerators and the
    // frame's own command dispatch send the frame as the event object and
    // are spoken by whatever handles them.
    if (!VoCastIfKindOf<wxMenu>(event.GetEventObject()))
        return;
    // Commands from a popup menu have a menu as event object too. If their id is not in the menu
    // bar there is no item, and nothing is said.
    wxMenuItem* item = frame->GetMenuBar()->FindItem(event.GetId());
    if (!item)
        return;
    const wxString itemText = wxStripMenuCodes(item->GetItemLabelText(), wxStrip_All);
    if (!itemText.empty())
        SayMenuText(wxT("Menu command: ") + itemText + wxT("."));
}

// Panel

wxString VoPanelAdapter::GetKindName() const
{
    return WindowAs<wxPanel>() ? _("panel") : wxString();
}

// Ignores the flags and arranges the children anew within the size the panel has. Making more room
// is left to the top-level window, whose adapter calls VoFitToContent.
bool VoPanelAdapter::UpdateLayout(int)
{
    wxPanel* panel = WindowAs<wxPanel>();
    return panel && panel->Layout();
}

bool VoPanelAdapter::ApplyColours()
{
    VoViewManager* manager = VoViewManager::Get();
    wxWindow* window = GetWindow();
    if (!manager || !window)
        return false;
    const VoVisualSettings& settings = manager->GetVisualSettings();
    if (settings.m_panelColour.IsOk())
        window->SetBackgroundColour(settings.m_panelColour);
    window->SetForegroundColour(settings.GetTextColour());
    return true;
}

// Static text and box

namespace
{

// Labels, check boxes and radio buttons draw their text straight on the
// panel they sit on: the text colour where it reads on that panel, a colour
// that does where it would vanish.
bool ApplyForeground(wxWindow* window)
{
    VoViewManager* manager = VoViewManager::Get();
    if (!manager || !window)
        return false;
    const VoVisualSettings& settings = manager->GetVisualSettings();
    wxWindow* parent = window->GetParent();
    // The parent's background is read at this moment and not followed afterwards. If the parent
    // gets another background later, this has to run again for its children, or their text may no
    // longer be readable on it. Only the foreground is set; the background is left alone.
    window->SetForegroundColour(parent ? settings.GetReadableTextColour(parent->GetBackgroundColour())
                                       : settings.GetTextColour());
    return true;
}

} // namespace

wxString VoStaticTextAdapter::GetKindName() const
{
    return WindowAs<wxStaticText>() ? _("static text") : wxString();
}

wxString VoStaticTextAdapter::GetName() const
{
    return m_window ? VoStripMnemonics(m_window->GetLabel()) : wxString();
}

bool VoStaticTextAdapter::ApplyColours()
{
    return ApplyForeground(GetWindow());
}

wxString VoStaticBoxAdapter::GetKindName() const
{
    return WindowAs<wxStaticBox>() ? _("static box") : wxString();
}

// Needs its own class test because a static box is not a wxStaticText. The colours come from the
// static text adapter, whose ApplyColours works on any window.
wxString VoStaticBoxAdapter::GetName() const
{
    return WindowAs<wxStaticBox>() ? VoStripMnemonics(m_window->GetLabel()) : wxString();
}

// Button

wxString VoButtonAdapter::GetKindName() const
{
    if (!WindowAs<wxButton>())
        return wxEmptyString;
    // wxBitmapButton derives from wxButton, so both tests succeed for it and the narrower class
    // has to decide the name.
    return WindowAs<wxBitmapButton>() ? _("bitmap button") : _("button");
}

wxString VoButtonAdapter::GetName() const
{
    return VoStripMnemonics(GetControlLabel());
}

wxString VoButtonAdapter::GetStateText(bool) const
{
    if (!WindowAs<wxButton>())
        return wxEmptyString;
    wxString text = GetName();
    AppendUnavailable(text, m_window);
    return text;
}

// Text buttons are handled here because a new text size also calls for a new button size. Bitmap
// buttons and windows of another class go to the base class.
bool VoButtonAdapter::ApplyVisualSettings(int flags)
{
    wxButton* button = WindowAs<wxButton>();
    if (!button || WindowAs<wxBitmapButton>())
        return VoAdapter::ApplyVisualSettings(flags);
    if (flags & VoVISUAL_TEXT_SIZE)
    {
        // Must come before GetBestSize, which measures the label in the font the button has at
        // that time.
        ApplyTextSize();
        // Room for the new text, but never below a size the program asked
        // for.
        wxSize best = button->GetBestSize();
        const wxSize minimum = button->GetMinSize();
        // IncTo takes the larger value for width and height separately: a best size of 80 by 25
        // and a minimum of 100 by 20 give 100 by 25. A minimum that was never set is -1 and
        // changes nothing.
        best.IncTo(minimum);
        button->SetSize(best);
    }
    if (flags & (VoVISUAL_TEXT_COLOUR | VoVISUAL_WINDOW_COLOUR))
        ApplyColours();
    return true;
}

void VoButtonAdapter::OnButton(wxCommandEvent& event)
{
    event.Skip();
    if (!WindowAs<wxButton>() || !IsOwnEvent(event))
        return;
    // Names just the button: a push button has no value that could have changed.
    wxString text = _("pressed button");
    Append(text, GetName());
    Say(text, VoSPEECH_PURGE, 2);
}

// Check box

wxString VoCheckBoxAdapter::GetKindName() const
{
    return WindowAs<wxCheckBox>() ? _("checkbox") : wxString();
}

wxString VoCheckBoxAdapter::GetName() const
{
    return VoStripMnemonics(GetControlLabel());
}

wxString VoCheckBoxAdapter::GetStateText(bool) const
{
    const wxCheckBox* box = WindowAs<wxCheckBox>();
    if (!box)
        return wxEmptyString;
    // A checked box "Wrap lines" reads "Wrap lines. enabled"; when it is disabled as well, the
    // unavailable note follows as a further sentence.
    wxString text = GetName();
    Terminate(text);
    // A three-state box asserts on IsChecked.
    const wxCheckBoxState state = box->Is3State()    ? box->Get3StateValue()
                                  : box->IsChecked() ? wxCHK_CHECKED
                                                     : wxCHK_UNCHECKED;
    if (state == wxCHK_UNDETERMINED)
        Append(text, _("undetermined state"));
    else
        Append(text, EnabledWord(state == wxCHK_CHECKED));
    AppendUnavailable(text, box);
    return text;
}

bool VoCheckBoxAdapter::ApplyColours()
{
    return ApplyForeground(GetWindow());
}

void VoCheckBoxAdapter::OnCheckBox(wxCommandEvent& event)
{
    event.Skip();
    if (!WindowAs<wxCheckBox>() || !IsOwnEvent(event))
        return;
    // The toolkit sends this event after the box has changed, so GetStateText already speaks the
    // new value.
    SayChange(_("pressed checkbox. ") + GetStateText(true), VoSPEECH_PURGE, 2);
}

// Toggle button

wxString VoToggleButtonAdapter::GetKindName() const
{
    return WindowAs<wxToggleButton>() ? _("toggle button") : wxString();
}

wxString VoToggleButtonAdapter::GetName() const
{
    return VoStripMnemonics(GetControlLabel());
}

wxString VoToggleButtonAdapter::GetStateText(bool) const
{
    const wxToggleButton* button = WindowAs<wxToggleButton>();
    if (!button)
        return wxEmptyString;
    wxString text = GetName();
    Terminate(text);
    Append(text, EnabledWord(button->GetValue()));
    AppendUnavailable(text, button);
    return text;
}

void VoToggleButtonAdapter::OnToggleButton(wxCommandEvent& event)
{
    event.Skip();
    if (!WindowAs<wxToggleButton>() || !IsOwnEvent(event))
        return;
    SayChange(_("pressed toggle button. ") + GetStateText(true), VoSPEECH_PURGE, 2);
}

// Radio button

wxString VoRadioButtonAdapter::GetKindName() const
{
    return WindowAs<wxRadioButton>() ? _("radio button") : wxString();
}

wxString VoRadioButtonAdapter::GetName() const
{
    return VoStripMnemonics(GetControlLabel());
}

wxString VoRadioButtonAdapter::GetStateText(bool) const
{
    const wxRadioButton* button = WindowAs<wxRadioButton>();
    if (!button)
        return wxEmptyString;
    wxString text = GetName();
    // Unlike the check box and toggle button, the name is not ended first: a selected button
    // "Left" reads "Left enabled".
    Append(text, EnabledWord(button->GetValue()));
    if (!button->IsEnabled())
        Append(text, _("not available."));
    return text;
}

bool VoRadioButtonAdapter::ApplyColours()
{
    return ApplyForeground(GetWindow());
}

void VoRadioButtonAdapter::OnRadioButton(wxCommandEvent& event)
{
    event.Skip();
    if (!WindowAs<wxRadioButton>() || !IsOwnEvent(event))
        return;
    // The full stop and space stand outside the translated phrase here. In the check box and
    // toggle button handlers they are part of it, so translations of those must keep them.
    SayChange(_("pressed radio button") + wxString(wxT(". ")) + GetStateText(true), VoSPEECH_PURGE, 2);
}

// List box

wxString VoListBoxAdapter::ItemCountText(unsigned count)
{
    // Zero has a sentence of its own; for other counts wxPLURAL picks the form the user's language
    // needs. The adapters for list control, combo box and choice use this text as well.
    if (count == 0)
        return _("There are no items.");
    return wxString::Format(wxPLURAL("There is %d item.", "There are %d items.", count), int(count));
}

wxString VoListBoxAdapter::GetKindName() const
{
    if (!WindowAs<wxListBox>())
        return wxEmptyString;
    return WindowAs<wxCheckListBox>() ? _("check list box") : _("list box");
}

wxString VoListBoxAdapter::GetStateText(bool brief) const
{
    // The list control, tree, combo box and choice adapters inherit this method. They override the
    // kind name and the content, and this puts the two together without knowing the control.
    if (GetKindName().empty())
        return wxEmptyString;
    return ItemState(GetName(), GetContentText(brief), m_window);
}

wxString VoListBoxAdapter::GetContentText(bool brief) const
{
    const wxListBox* list = WindowAs<wxListBox>();
    if (!list)
        return wxEmptyString;
    wxString text = ItemCountText(list->GetCount());
    if (brief)
    {
        // GetSelection is not valid for a list that allows several selections. Such a list gives
        // just the item count in the brief text; the full text asks IsSelected for each item
        // instead.
        const int selection = list->HasMultipleSelection() ? wxNOT_FOUND : list->GetSelection();
        if (selection != wxNOT_FOUND)
            text << wxT(" ")
                 << wxString::Format(_("Selection is %d: %s"), selection + 1, list->GetString(selection))
                 << wxT(".");
        return text;
    }
    text << ListItems(*list, WindowAs<wxCheckListBox>(), [list](unsigned i) { return list->IsSelected(i); });
    return text;
}

void VoListBoxAdapter::OnListBox(wxCommandEvent& event)
{
    event.Skip();
    const wxListBox* list = WindowAs<wxListBox>();
    if (!list || !IsOwnEvent(event))
        return;
    // Still set means that no key or click has reached the list since it got the focus. The
    // selection is then taken as part of the focus arriving, not as a choice by the user, and
    // "selected item" would be misleading. The flag is cleared so that the next selection is
    // spoken as a change.
    if (m_focusArriving)
    {
        // The focus sentence again, now with the selection in it.
        m_focusArriving = false;
        DescribeContext(true, true);
        return;
    }
    SayChange(wxString::Format(_("selected item %d"), event.GetSelection() + 1), VoSPEECH_PURGE, 2);
}

void VoListBoxAdapter::OnListFocus(wxFocusEvent& event)
{
    // The base's handler says the focus sentence.
    event.Skip();
    // The combo box, choice, list control and tree adapters inherit this handler, but their
    // windows are not list boxes, so for them the flag stays false.
    m_focusArriving = WindowAs<wxListBox>() != nullptr;
}

void VoListBoxAdapter::OnKeyInput(wxKeyEvent& event)
{
    event.Skip();
    // The adapter sees the key before the list does, so the flag is already down when the
    // selection this key causes is reported. OnClickInput does the same for the mouse.
    m_focusArriving = false;
}

void VoListBoxAdapter::OnClickInput(wxMouseEvent& event)
{
    event.Skip();
    m_focusArriving = false;
}

// List control

wxString VoListCtrlAdapter::GetKindName() const
{
    return WindowAs<wxListCtrl>() ? _("list control") : wxString();
}

wxString VoListCtrlAdapter::GetContentText(bool brief) const
{
    const wxListCtrl* list = WindowAs<wxListCtrl>();
    if (!list)
        return wxEmptyString;
    const int count = list->GetItemCount();
    wxString text = ItemCountText(unsigned(count));
    if (brief)
    {
        // The selection is named only where there can be at most one, in report view with the
        // single selection style. Other lists give just the count.
        if (list->InReportView() && (list->GetWindowStyle() & wxLC_SINGLE_SEL))
        {
            // Starting from -1 makes the search include the first item; a result of -1 means
            // nothing is selected.
            const long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
            if (item != -1)
                text << wxT(" ")
                     << wxString::Format(_("Selection is %d: %s"), int(item + 1), list->GetItemText(item))
                     << wxT(".");
        }
        return text;
    }
    for (long i = 0; i < count; ++i)
    {
        // An item without text still gets its number, so the numbering spoken matches the
        // positions in the list. GetItemText without a column reads the first column; further
        // columns are not spoken.
        text << wxT(" ") << wxString::Format(wxT("%d"), int(i + 1)) << wxT(".");
        const wxString itemText = list->GetItemText(i);
        if (!itemText.empty())
            text << wxT(" ") << itemText;
        if (list->GetItemState(i, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)
            text << wxT(" ") << _("Selected.");
    }
    return text;
}

void VoListCtrlAdapter::OnItemSelected(wxListEvent& event)
{
    event.Skip();
    if (!WindowAs<wxListCtrl>() || !IsOwnEvent(event))
        return;
    SayChange(wxString::Format(_("selected item %d"), int(event.GetIndex() + 1)), VoSPEECH_PURGE, 2);
}

// Tree control

wxString VoTreeCtrlAdapter::GetKindName() const
{
    return WindowAs<wxTreeCtrl>() ? _("tree control") : wxString();
}

wxString VoTreeCtrlAdapter::GetContentText(bool brief) const
{
    const wxTreeCtrl* tree = WindowAs<wxTreeCtrl>();
    if (!tree)
        return wxEmptyString;
    const wxTreeItemId root = tree->GetRootItem();
    // False counts the direct children of the root and not the whole tree. An empty tree has no
    // valid root, and the count must not be asked for then.
    const size_t count = root.IsOk() ? tree->GetChildrenCount(root, false) : 0;
    wxString text;
    if (count == 0)
        text = _("There are no items.");
    else
        text = wxString::Format(
            wxPLURAL("There is %d top-level item.", "There are %d top-level items.", count), int(count));
    if (brief)
    {
        // GetSelection may not be called on a tree with multiple selection. The invalid id used in
        // its place makes the test below skip the sentence. The selected item can lie at any depth
        // here, while the full text marks top-level items only.
        const wxTreeItemId selection = tree->HasFlag(wxTR_MULTIPLE) ? wxTreeItemId() : tree->GetSelection();
        if (selection.IsOk())
            text << wxT(" ") << wxString::Format(_("Selection is %s"), tree->GetItemText(selection))
                 << wxT(".");
        return text;
    }
    // Also protects the loop below: without items the root may be invalid and must not be passed
    // to GetFirstChild.
    if (count == 0)
        return text;
    text << wxT(" ") << _("Top level items are:");
    // Holds the position of the walk. GetFirstChild fills it and GetNextChild moves it on, so the
    // same variable has to serve the whole loop.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(root, cookie); child.IsOk();
         child = tree->GetNextChild(root, cookie))
    {
        text << wxT(" ") << tree->GetItemText(child);
        if (tree->IsSelected(child))
            text << wxT(" ") << _("Selected.");
    }
    return text;
}

void VoTreeCtrlAdapter::OnSelectionChanged(wxTreeEvent& event)
{
    event.Skip();
    const wxTreeCtrl* tree = WindowAs<wxTreeCtrl>();
    // The event can come without a valid item, for instance when the selection is cleared, and
    // there is no text to read then.
    if (!tree || !IsOwnEvent(event) || !event.GetItem().IsOk())
        return;
    SayChange(wxString::Format(_("selected item %s."), tree->GetItemText(event.GetItem())), VoSPEECH_PURGE,
              2);
}

// Combo box

wxString VoComboBoxAdapter::GetKindName() const
{
    return WindowAs<wxComboBox>() ? _("combobox") : wxString();
}

wxString VoComboBoxAdapter::GetContentText(bool brief) const
{
    const wxComboBox* combo = WindowAs<wxComboBox>();
    if (!combo)
        return wxEmptyString;
    wxString text = ItemCountText(combo->GetCount());
    if (brief)
    {
        // The brief text gives the value and not the selection, because the user may have typed
        // something that is not in the list.
        const wxString value = combo->GetValue();
        if (value.empty())
            text << wxT(" ") << _("There is no value.");
        else
            text << wxT(" ") << wxString::Format(_("The current value is %s"), value) << wxT(".");
        return text;
    }
    const int selection = combo->GetSelection();
    // Without a selection the value is wxNOT_FOUND, which is -1. The index is cast to int for the
    // comparison, so it matches no item and none is marked.
    text << ListItems(*combo, nullptr, [selection](unsigned i) { return int(i) == selection; });
    return text;
}

void VoComboBoxAdapter::OnComboBox(wxCommandEvent& event)
{
    event.Skip();
    const wxComboBox* combo = WindowAs<wxComboBox>();
    // A negative selection has no item behind it, so it must be stopped before GetString is called
    // with it.
    if (!combo || !IsOwnEvent(event) || event.GetSelection() < 0)
        return;
    SayChange(wxString::Format(_("selected item %d, %s"), event.GetSelection() + 1,
                               combo->GetString(event.GetSelection())),
              VoSPEECH_PURGE, 2);
}

void VoComboBoxAdapter::OnText(wxCommandEvent& event)
{
    event.Skip();
    const wxComboBox* combo = WindowAs<wxComboBox>();
    if (!combo || !IsOwnEvent(event))
        return;
    // Speaks the whole value after each change, not just the character typed.
    SayChange(wxString::Format(_("changed value %s"), combo->GetValue()), VoSPEECH_PURGE, 2);
}

// Choice

wxString VoChoiceAdapter::GetKindName() const
{
    return WindowAs<wxChoice>() ? _("choice") : wxString();
}

wxString VoChoiceAdapter::GetContentText(bool brief) const
{
    const wxChoice* choice = WindowAs<wxChoice>();
    if (!choice)
        return wxEmptyString;
    wxString text = ItemCountText(choice->GetCount());
    // Read once for both forms: the brief text names the item, the full text marks it in the list.
    // With nothing selected, the brief text is the count alone.
    const int selection = choice->GetSelection();
    if (brief)
    {
        if (selection != wxNOT_FOUND)
            text << wxT(" ")
                 << wxString::Format(_("Selection is %d: %s"), selection + 1, choice->GetString(selection))
                 << wxT(".");
        return text;
    }
    text << ListItems(*choice, nullptr, [selection](unsigned i) { return int(i) == selection; });
    return text;
}

void VoChoiceAdapter::OnChoice(wxCommandEvent& event)
{
    event.Skip();
    const wxChoice* choice = WindowAs<wxChoice>();
    if (!choice || !IsOwnEvent(event) || event.GetSelection() < 0)
        return;
    SayChange(wxString::Format(_("selected item %d, %s"), event.GetSelection() + 1,
                               choice->GetString(event.GetSelection())),
              VoSPEECH_PURGE, 2);
}

// Spin control

wxString VoSpinCtrlAdapter::GetKindName() const
{
    return WindowAs<wxSpinCtrl>() ? _("spin control") : wxString();
}

wxString VoSpinCtrlAdapter::GetStateText(bool brief) const
{
    const wxSpinCtrl* spin = WindowAs<wxSpinCtrl>();
    if (!spin)
        return wxEmptyString;
    // The content is the same sentence in brief and full form, as GetContentText ignores its
    // argument; the slider adapter works the same way.
    return RangeState(GetName(), spin->GetMin(), spin->GetMax(), GetContentText(brief), spin);
}

wxString VoSpinCtrlAdapter::GetContentText(bool) const
{
    const wxSpinCtrl* spin = WindowAs<wxSpinCtrl>();
    return spin ? wxString::Format(_("The current value is %d."), spin->GetValue()) : wxString();
}

void VoSpinCtrlAdapter::OnSpinCtrl(wxSpinEvent& event)
{
    event.Skip();
    if (!WindowAs<wxSpinCtrl>() || !IsOwnEvent(event))
        return;
    SayChange(wxString::Format(_("updated spin value to %d."), event.GetPosition()), VoSPEECH_PURGE, 2);
}

// Slider

wxString VoSliderAdapter::GetKindName() const
{
    return WindowAs<wxSlider>() ? _("slider") : wxString();
}

wxString VoSliderAdapter::GetStateText(bool brief) const
{
    const wxSlider* slider = WindowAs<wxSlider>();
    if (!slider)
        return wxEmptyString;
    return RangeState(GetName(), slider->GetMin(), slider->GetMax(), GetContentText(brief), slider);
}

wxString VoSliderAdapter::GetContentText(bool) const
{
    const wxSlider* slider = WindowAs<wxSlider>();
    return slider ? wxString::Format(_("The current value is %d."), slider->GetValue()) : wxString();
}

void VoSliderAdapter::OnSlider(wxCommandEvent& event)
{
    event.Skip();
    const wxSlider* slider = WindowAs<wxSlider>();
    if (!slider || !IsOwnEvent(event))
        return;
    // The value is read from the control, whereas the spin control's handler takes it from the
    // event.
    SayChange(wxString::Format(_("updated slider value to %d."), slider->GetValue()), VoSPEECH_PURGE, 2);
}

// HTML window

bool VoHtmlWindowAdapter::ApplyTextSize()
{
    wxHtmlWindow* html = WindowAs<wxHtmlWindow>();
    VoViewManager* manager = VoViewManager::Get();
    if (!html || !manager)
        return false;
    // A page is drawn in the window's standard fonts, not in its own font.
    html->SetStandardFonts(manager->GetVisualSettings().GetTextSize());
    return true;
}

// Answers true for an existing window although nothing is changed, so leaving the colours alone
// counts as success.
bool VoHtmlWindowAdapter::ApplyColours()
{
    // A page brings its own colours (black text unless it says otherwise):
    // on a background of the user's choosing it could vanish.
    return GetWindow() != nullptr;
}

wxString VoHtmlWindowAdapter::GetKindName() const
{
    return WindowAs<wxHtmlWindow>() ? _("HTML window") : wxString();
}

wxString VoHtmlWindowAdapter::GetStateText(bool brief) const
{
    const wxHtmlWindow* html = WindowAs<wxHtmlWindow>();
    if (!html)
        return wxEmptyString;
    return ContentState(GetName(), GetContentText(brief), html);
}

wxString VoHtmlWindowAdapter::GetContentText(bool brief) const
{
    wxHtmlWindow* html = WindowAs<wxHtmlWindow>();
    if (!html)
        return wxEmptyString;
    // Takes the plain text of the whole page, also of the parts scrolled out of view. The brief
    // form is therefore cut by VoCutLongText, while the full form is spoken at any length.
    wxString text = html->ToText();
    text.Trim(false).Trim(true);
    return brief ? VoCutLongText(text) : text;
}

// Notebook

wxString VoNotebookAdapter::GetKindName() const
{
    // wxBookCtrlBase is the common base of notebook, listbook, choicebook and treebook. One
    // adapter can serve the four, and the event table lists the page event of each.
    return WindowAs<wxBookCtrlBase>() ? _("tab control") : wxString();
}

wxString VoNotebookAdapter::GetStateText(bool brief) const
{
    const wxBookCtrlBase* book = WindowAs<wxBookCtrlBase>();
    if (!book)
        return wxEmptyString;
    return ContentState(GetName(), GetContentText(brief), book);
}

wxString VoNotebookAdapter::GetContentText(bool brief) const
{
    const wxBookCtrlBase* book = WindowAs<wxBookCtrlBase>();
    if (!book)
        return wxEmptyString;
    wxString text;
    if (!brief)
    {
        // With the pages "General" and "Colours" and the second one open, the full text is "These
        // are the tabs: General. Colours. The current tab is 2, Colours."
        text << _("These are the tabs:");
        for (size_t i = 0; i < book->GetPageCount(); ++i)
        {
            text << wxT(" ") << book->GetPageText(i);
            Terminate(text);
        }
    }
    const int selection = book->GetSelection();
    // A book without a current page adds nothing here, so its brief text is empty.
    if (selection != wxNOT_FOUND)
        text << wxString::Format(_(" The current tab is %d, %s."), selection + 1,
                                 book->GetPageText(selection));
    // The sentence about the current tab begins with a space inside the translated string. In the
    // brief form nothing stands before it, so the space is removed.
    text.Trim(false);
    return text;
}

bool VoNotebookAdapter::ApplyColours()
{
    // The tabs keep the theme's colours: the theme dims the tabs not chosen,
    // and dimmed text on a dark background the user chose would vanish.
    // The pages take the colours as panels.
    return GetWindow() != nullptr;
}

void VoNotebookAdapter::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    const wxBookCtrlBase* book = WindowAs<wxBookCtrlBase>();
    // Page events travel up through the parent windows, so a book inside one of the pages would be
    // heard here as well; IsOwnEvent is there to tell them apart. The index is checked against
    // both ends before it is used to read the page's text.
    if (!book || !IsOwnEvent(event) || event.GetSelection() < 0 ||
        size_t(event.GetSelection()) >= book->GetPageCount())
        return;
    SayChange(wxString::Format(_("changed page to %s."), book->GetPageText(event.GetSelection())),
              VoSPEECH_PURGE, 2);
}

// Hyperlink

wxString VoHyperlinkCtrlAdapter::GetKindName() const
{
    return WindowAs<wxHyperlinkCtrl>() ? _("web address") : wxString();
}

wxString VoHyperlinkCtrlAdapter::GetStateText(bool brief) const
{
    const wxHyperlinkCtrl* link = WindowAs<wxHyperlinkCtrl>();
    if (!link)
        return wxEmptyString;
    return ContentState(GetName(), GetContentText(brief), link);
}

// The address is spoken besides the name, since the label shown to the user may differ from the
// target of the link.
wxString VoHyperlinkCtrlAdapter::GetContentText(bool) const
{
    const wxHyperlinkCtrl* link = WindowAs<wxHyperlinkCtrl>();
    return link ? wxString::Format(_("The web address is %s."), link->GetURL()) : wxString();
}

void VoHyperlinkCtrlAdapter::OnHyperlink(wxHyperlinkEvent& event)
{
    // Skip matters doubly here: the control opens the address in the browser itself only if the
    // event is left unhandled, so without it links would be announced but not opened.
    event.Skip();
    if (!WindowAs<wxHyperlinkCtrl>() || !IsOwnEvent(event))
        return;
    Say(wxString::Format(_("activating web address %s."), event.GetURL()), VoSPEECH_PURGE, 2);
}

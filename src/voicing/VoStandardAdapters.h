// SPDX-License-Identifier: GPL-3.0-or-later
// One adapter per kind of stock window: the kind word, the name and state
// spoken on focus and on request, the content, and the announcement of each
// change of the control. An adapter on a window of another class says
// nothing and ignores the window's events.
#pragma once

#include "voicing/VoAdapter.h"

#include <wx/timer.h>

// Forward declarations are enough here because the handlers below take these events by reference.
// The timer header is included in full because VoFrameAdapter holds a wxTimer by value.
class wxBookCtrlEvent;
class wxHyperlinkEvent;
class wxListEvent;
class wxMenuEvent;
class wxSpinEvent;
class wxTreeEvent;

// Dialogs and frames: the title as name, every control listed in full.
class VoDialogAdapter : public VoAdapter
{
public:
    VoDialogAdapter() = default;
    wxString GetKindName() const override;
    wxString GetName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool brief) const override;
    bool ApplyColours() override;
    bool UpdateLayout(int flags) override;

protected:
    // The sentence before the list of controls.
    virtual wxString GetControlsIntroduction() const;
    // The event table finds this handler by its member pointer, so its parameter type must stay
    // the event class that the table entry expects.
    void OnInitDialog(wxInitDialogEvent& event);

private:
    // Declares the run-time class information and forbids copying. The matching
    // wxIMPLEMENT_DYNAMIC_CLASS creates objects through the default constructor, so a constructor
    // without arguments has to remain.
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoDialogAdapter);
    // Needs one matching wxBEGIN_EVENT_TABLE block in a source file, or the program won't link.
    // The macro changes the access level for whatever follows it, so it stays last in the class.
    wxDECLARE_EVENT_TABLE();
};

// Takes its state, content and colours from the dialog adapter and replaces only the kind word,
// the name and the introduction. It adds speech for menus, which keeps one menu number and one
// timer between events.
class VoFrameAdapter : public VoDialogAdapter
{
public:
    VoFrameAdapter();
    ~VoFrameAdapter() override;
    wxString GetKindName() const override;
    wxString GetName() const override;
    // The timer runs independently of the window, so a tick could still arrive between detaching
    // and destruction. This override gives the frame adapter its own step at that point.
    void Detach() override;

    // Both getters give read access only. The timer comes back as a const reference, so a caller
    // can ask whether it is running but can't start or stop it, and the reference is valid only
    // while this adapter lives.
    int GetPendingMenu() const { return m_pendingMenu; }
    const wxTimer& GetMenuTimer() const { return m_menuTimer; }

protected:
    // Replacing this one sentence changes the frame's wording while the content method stays the
    // one inherited from VoDialogAdapter.
    wxString GetControlsIntroduction() const override;
    void OnMenuOpen(wxMenuEvent& event);
    void OnMenuHighlight(wxMenuEvent& event);
    void OnMenuClose(wxMenuEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnMenuTimer(wxTimerEvent& event);

private:
    wxString PendingMenuLabel() const;
    void SayMenuText(const wxString& text);

    // Starts at -1, the value of wxID_ANY, so it names no particular item until it is set.
    int m_pendingMenu = -1;
    // As a member it lives exactly as long as the adapter. A wxTimer stops itself when destroyed,
    // so it can't tick for a deleted adapter.
    wxTimer m_menuTimer;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoFrameAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Panels ("panel"): the controls inside them read as content.
class VoPanelAdapter : public VoAdapter
{
public:
    VoPanelAdapter() = default;
    wxString GetKindName() const override;
    wxString GetName() const override { return wxEmptyString; }
    wxString GetStateText(bool) const override { return wxEmptyString; }
    wxString GetContentText(bool) const override { return wxEmptyString; }
    bool IsDescribedInWindow() const override { return false; }
    bool UpdateLayout(int flags) override;
    bool ApplyColours() override;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoPanelAdapter);
};

// Static texts ("static text"): the label as name.
class VoStaticTextAdapter : public VoAdapter
{
public:
    VoStaticTextAdapter() = default;
    wxString GetKindName() const override;
    wxString GetName() const override;
    wxString GetStateText(bool) const override { return wxEmptyString; }
    wxString GetContentText(bool) const override { return wxEmptyString; }
    bool IsDescribedInWindow() const override { return false; }
    bool ApplyColours() override;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoStaticTextAdapter);
};

// Static boxes ("static box"): the box's label as name.
class VoStaticBoxAdapter : public VoStaticTextAdapter
{
public:
    VoStaticBoxAdapter() = default;
    wxString GetKindName() const override;
    wxString GetName() const override;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoStaticBoxAdapter);
};

// Buttons ("button", "bitmap button"): the label as name; a press is
// announced ("pressed button OK").
class VoButtonAdapter : public VoAdapter
{
public:
    VoButtonAdapter() = default;
    wxString GetKindName() const override;
    wxString GetName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool) const override { return wxEmptyString; }
    // Buttons hook in at this wider step, with its flags, where other adapters here override
    // ApplyColours.
    bool ApplyVisualSettings(int flags) override;

protected:
    // wxWidgets ends its search at a handler that doesn't call Skip, so that call decides whether
    // later handlers see the click. The same holds for the other command handlers in this header.
    void OnButton(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoButtonAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Check boxes ("checkbox"): checked, not checked or undetermined, spoken
// on focus and announced at each change.
class VoCheckBoxAdapter : public VoAdapter
{
public:
    VoCheckBoxAdapter() = default;
    wxString GetKindName() const override;
    wxString GetName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool) const override { return wxEmptyString; }
    bool ApplyColours() override;

protected:
    void OnCheckBox(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoCheckBoxAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Toggle buttons ("toggle button"): pressed or not, announced at each
// change.
class VoToggleButtonAdapter : public VoAdapter
{
public:
    VoToggleButtonAdapter() = default;
    wxString GetKindName() const override;
    wxString GetName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool) const override { return wxEmptyString; }

protected:
    void OnToggleButton(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoToggleButtonAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Radio buttons ("radio button"): selected or not, announced when chosen.
class VoRadioButtonAdapter : public VoAdapter
{
public:
    VoRadioButtonAdapter() = default;
    wxString GetKindName() const override;
    wxString GetName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool) const override { return wxEmptyString; }
    bool ApplyColours() override;

protected:
    void OnRadioButton(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoRadioButtonAdapter);
    wxDECLARE_EVENT_TABLE();
};

// The item-holding controls share the state sentence: the name, the
// content, and the unavailable note.
class VoListBoxAdapter : public VoAdapter
{
public:
    VoListBoxAdapter() = default;
    wxString GetKindName() const override;
    // The four derived adapters below don't override this, so the shared sentence fits each
    // control only if it takes the content through the virtual GetContentText.
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool brief) const override;

    // "There are no items.", "There is 1 item.", "There are %d items."
    static wxString ItemCountText(unsigned count);

protected:
    void OnListBox(wxCommandEvent& event);
    void OnListFocus(wxFocusEvent& event);
    void OnKeyInput(wxKeyEvent& event);
    void OnClickInput(wxMouseEvent& event);

private:
    // From the focus's arrival until the user's first key or click: a
    // selection the toolkit makes then (GTK selects the first row of a list
    // with none) is no change of the user's.
    bool m_focusArriving = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoListBoxAdapter);
    wxDECLARE_EVENT_TABLE();
};

// List controls ("list control"): the number of items, the selection,
// the items as content; a new selection is announced.
class VoListCtrlAdapter : public VoListBoxAdapter
{
public:
    VoListCtrlAdapter() = default;
    wxString GetKindName() const override;
    wxString GetContentText(bool brief) const override;

protected:
    void OnItemSelected(wxListEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoListCtrlAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Tree controls ("tree control"): the number of top-level items, the
// selection, the top-level items as content; a new selection is announced.
class VoTreeCtrlAdapter : public VoListBoxAdapter
{
public:
    VoTreeCtrlAdapter() = default;
    wxString GetKindName() const override;
    wxString GetContentText(bool brief) const override;

protected:
    void OnSelectionChanged(wxTreeEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoTreeCtrlAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Combo boxes ("combobox"): the current value; a chosen item and a typed
// change of value are announced.
class VoComboBoxAdapter : public VoListBoxAdapter
{
public:
    VoComboBoxAdapter() = default;
    wxString GetKindName() const override;
    wxString GetContentText(bool brief) const override;

protected:
    void OnComboBox(wxCommandEvent& event);
    void OnText(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoComboBoxAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Choices ("choice"): the selection; a new one is announced.
class VoChoiceAdapter : public VoListBoxAdapter
{
public:
    VoChoiceAdapter() = default;
    wxString GetKindName() const override;
    wxString GetContentText(bool brief) const override;

protected:
    void OnChoice(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoChoiceAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Spin controls ("spin control"): the current value and its range; each
// change is announced.
class VoSpinCtrlAdapter : public VoAdapter
{
public:
    VoSpinCtrlAdapter() = default;
    wxString GetKindName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool brief) const override;

protected:
    void OnSpinCtrl(wxSpinEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoSpinCtrlAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Sliders ("slider"): the current value and its range; each change is
// announced.
class VoSliderAdapter : public VoAdapter
{
public:
    VoSliderAdapter() = default;
    wxString GetKindName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool brief) const override;

protected:
    void OnSlider(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoSliderAdapter);
    wxDECLARE_EVENT_TABLE();
};

// HTML windows ("HTML window"): the page's text as content, cut short
// when brief.
class VoHtmlWindowAdapter : public VoAdapter
{
public:
    VoHtmlWindowAdapter() = default;
    wxString GetKindName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool brief) const override;
    bool ApplyTextSize() override;
    bool ApplyColours() override;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoHtmlWindowAdapter);
};

// Book controls ("tab control"): the tabs and the current one; a page
// change is announced ("changed page to ...").
class VoNotebookAdapter : public VoAdapter
{
public:
    VoNotebookAdapter() = default;
    wxString GetKindName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool brief) const override;
    bool ApplyColours() override;

protected:
    // Page events travel up through the parent windows, so one from a notebook nested inside a
    // page can also reach the handlers of the outer notebook.
    void OnPageChanged(wxBookCtrlEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoNotebookAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Hyperlinks ("web address"): the label and the address; following one is
// announced ("activating web address ...").
class VoHyperlinkCtrlAdapter : public VoAdapter
{
public:
    VoHyperlinkCtrlAdapter() = default;
    wxString GetKindName() const override;
    wxString GetStateText(bool brief) const override;
    wxString GetContentText(bool brief) const override;

protected:
    // wxHyperlinkCtrl opens the address itself only when its event is left unhandled or is
    // skipped, so a missing Skip here would keep the link from opening.
    void OnHyperlink(wxHyperlinkEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoHyperlinkCtrlAdapter);
    wxDECLARE_EVENT_TABLE();
};

// Cuts a long text after 1000 characters with an omission note.
wxString VoCutLongText(const wxString& text);
// Removes mnemonic markers ("&Save" becomes "Save").
wxString VoStripMnemonics(const wxString& label);

// SPDX-License-Identifier: GPL-3.0-or-later
// The current item of a menu list as the accessibility bus sees it, so that
// a screen reader reads and brailles the spoken menu and its review
// commands work on the item. The toolkit's own list raises nothing on the
// bus, so the list's focused widget gets an accessible child of ours (a
// list item with the item's text, name and text interface) kept in step
// with the current item. Who speaks a move follows the user's choice
// (VoSpeech::AreControlsLeftToScreenReader): when the screen reader does,
// each move is a focus change to the new item, which it speaks and
// brailles; when the program does, each move replaces the text of the one
// focused item, which the screen reader brailles without speaking.
// Made only while a screen reader can read the program: nothing is built or
// sent otherwise. GUI thread only, as the toolkit's accessibility is.
#pragma once

#include <wx/string.h>

#include <memory>

class wxFocusEvent;
class wxWindow;
class VoMenuItem;
class VoSpeech;

class VoMenuAccessible
{
public:
    explicit VoMenuAccessible(wxWindow* list);
    ~VoMenuAccessible();
    VoMenuAccessible(const VoMenuAccessible&) = delete;
    VoMenuAccessible& operator=(const VoMenuAccessible&) = delete;

    // Whether a screen reader can read the program now, so that the list
    // should have one of these.
    static bool IsWanted(const VoSpeech* speech);
    // For the list: makes the object when wanted (keeps it otherwise) and
    // tells it the new current item.
    static void Follow(std::unique_ptr<VoMenuAccessible>& accessible, wxWindow* list, const VoMenuItem* item);

    // The item's text on the bus: its label, and its kind after a comma.
    static wxString TextOf(const VoMenuItem& item);

    // The current item changed to one with this text.
    void SetCurrentItem(const wxString& text);
    // The text shown for the current item.
    const wxString& GetText() const { return m_text; }
    // Where the current row is on screen (or in its window), false where
    // no row is shown.
    bool RowExtents(bool inWindow, int* x, int* y, int* width, int* height) const;

private:
    struct Objects;
    void OnFocus(wxFocusEvent& event);
    void OnFocusLost(wxFocusEvent& event);
    // The list's widget got the focus on the bus.
    void OnWidgetFocused();
    // Gives the bus the focus on the current item, spoken or not by the
    // screen reader as the user chose.
    void Announce(bool spoken);

    wxWindow* m_list;
    std::unique_ptr<Objects> m_objects;
    wxString m_text;
};

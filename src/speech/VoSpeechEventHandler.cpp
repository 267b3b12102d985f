// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/VoSpeechEventHandler.h"

#include "menu/VoMenu.h"
#include "menu/VoMenuItem.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"

#include <wx/intl.h>
#include <wx/weakref.h>

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(VoSpeechEventHandler, wxEvtHandler);
wxIMPLEMENT_DYNAMIC_CLASS(VoStandardSpeechEventHandler, VoSpeechEventHandler);

namespace
{

// The decimal digits of n, as "%d" gives them; for the long item lists,
// where formatting through printf would dominate.
void AppendNumber(wxString& text, size_t n)
{
    wchar_t digits[24];
    size_t i = sizeof(digits) / sizeof(digits[0]);
    do
    {
        digits[--i] = wchar_t(L'0' + n % 10);
        n /= 10;
    } while (n);
    text.append(digits + i, sizeof(digits) / sizeof(digits[0]) - i);
}

// "3, " then "toggle, " when the item has a kind, then the label. The
// position is not a translated text.
void AppendItemPhrase(wxString& text, const VoMenuItem& item, bool withKind)
{
    text << wxString::Format(wxT("%d, "), item.GetPosition() + 1);
    if (withKind && !item.GetKind().empty())
        text << item.GetKind() << wxT(", ");
    text << item.GetLabel();
}

// " " and the description as a sentence of its own; an empty description
// still gives the space and the terminator.
void AppendDescription(wxString& text, const VoMenuItem& item)
{
    text << wxT(" ") << item.GetDescription();
    VoStandardSpeechEventHandler::Terminate(text, wxT("."));
}

// " There are 3 items: \n".
void AppendItemCount(wxString& R, size_t count)
{
    R << wxT(" ");
    R << wxString::Format(wxPLURAL("There is %d item: \n", "There are %d items: \n", count), int(count));
}

// " Item 3, toggle, Speech (selected).\n" for the items from up to to (not
// included) at verbosity V, descriptions from verbosity 4 on. Entries of a
// long menu not made yet are read without making them.
void AppendListedItems(wxString& R, const VoMenu& menu, size_t from, size_t to, int V)
{
    // Looked up once: these do not change while the list is composed.
    const wxString disabled = _(" (disabled)");
    const wxString selected = _(" (selected)");
    const wxString itemWord = _(" Item ");
    const int selection = menu.GetSelection();

    R.reserve(R.length() + (to - from) * 48);
    for (size_t i = from; i < to; ++i)
    {
        R << itemWord;
        AppendNumber(R, i + 1);
        R << wxT(", ");
        const wxString kind = menu.GetItemKind(i);
        if (!kind.empty())
            R << kind << wxT(", ");
        R << menu.GetItemLabel(i);
        VoStandardSpeechEventHandler::Strip(R);
        if (!menu.IsItemEnabled(i))
            R << disabled;
        if (int(i) == selection)
            R << selected;
        VoStandardSpeechEventHandler::Terminate(R, wxT("."));
        if (V >= 4)
            AppendDescription(R, *menu.GetItem(i));
    }
}

} // namespace

void VoStandardSpeechEventHandler::Strip(wxString& text)
{
    if (text.empty())
        return;
    switch (text.Last().GetValue())
    {
    case '!':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
        text.RemoveLast();
        break;
    default:
        break;
    }
}

void VoStandardSpeechEventHandler::Terminate(wxString& text, const wxString& terminator)
{
    if (text.empty())
        return;
    Strip(text);
    text << terminator << wxT("\n");
}

bool VoStandardSpeechEventHandler::HandleSpeechEvent(VoSpeech& speech, VoSpeechEvent& event)
{
    if (!speech.GetPolicy().IsSpeechEnabled())
        return true;
    // An event handed over directly, not through the queue, has not had its
    // verbosity filled in yet.
    if (event.m_verbosity == -1)
        event.m_verbosity = speech.GetPolicy().GetVerbosity();
    if (event.m_level > event.m_verbosity)
        return true;
    // The screen reader says the new item itself, from the accessibility
    // bus, when the user leaves that to it; what the program was saying
    // ends, as at any move, so that the screen reader's words come at once.
    if (event.m_eventName == wxT("SELECTIONCHANGED") && speech.AreControlsLeftToScreenReader())
    {
        speech.StopChannel(speech.ResolveChannel(event.GetChannel()));
        return true;
    }

    wxString text;
    m_listLimit = kFirstListedItems;
    m_listedMenu = nullptr;
    m_countPending = false;
    const bool result = ComposeSpeech(event, text);
    m_listLimit = size_t(-1);
    const VoMenu* listed = m_listedMenu;
    m_listedMenu = nullptr;
    if (text.empty())
        return result;

    const int channel = speech.ResolveChannel(event.GetChannel());
    if (listed && (m_countPending || m_listedUpTo < listed->GetItemCount()))
    {
        // The rest of the listing, a piece at a time, from the menu as it is
        // then; nothing once the menu is gone.
        wxWeakRef<VoMenu> menu(const_cast<VoMenu*>(listed));
        size_t next = m_listedUpTo;
        const int verbosity = event.m_verbosity;
        bool counted = !m_countPending;
        speech.ContinueWith(channel,
                            [menu, next, verbosity, counted]() mutable
                            {
                                wxString piece;
                                if (!menu)
                                    return piece;
                                if (!counted)
                                {
                                    menu->WaitForItems();
                                    AppendItemCount(piece, menu->GetItemCount());
                                    counted = true;
                                }
                                const size_t to = std::min(menu->GetItemCount(), next + kListedItemsPerPiece);
                                if (next < to)
                                    AppendListedItems(piece, *menu, next, to, verbosity);
                                next = std::max(next, to);
                                return piece;
                            });
    }
    speech.DoSay(text, channel);
    return result;
}

bool VoStandardSpeechEventHandler::ComposeSpeech(const VoSpeechEvent& event, wxString& R) const
{
    const int V = event.m_verbosity;
    const wxString& name = event.m_eventName;
    const VoMenuItem* item = event.m_menuItem;

    if (name == wxT("TEXT"))
    {
        R = event.m_text;
        return false;
    }

    // The item events: the sentence around the item phrase, the phrase with or without the
    // kind, the lowest verbosity, and whether verbosity 4 adds the
    // description (only when there is one, for activations).
    struct ItemEvent
    {
        const char* name;
        const char* opening;
        bool withKind;
        int minVerbosity;
        enum
        {
            NoDescription,
            Description,
            DescriptionIfAny
        } description;
    };
    static const ItemEvent itemEvents[] = {
        {"ACTIVATEITEM", wxTRANSLATE("Activating %s"), true, 3, ItemEvent::DescriptionIfAny},
        {"SELECTIONCHANGED", wxTRANSLATE("Selecting %s"), true, 2, ItemEvent::Description},
        {"DESCRIBEITEM", wxTRANSLATE("Item %s"), true, 2, ItemEvent::Description},
        {"TOGGLESELECTION", wxTRANSLATE("Toggled %s"), false, 2, ItemEvent::Description},
        {"ITEMLABELCHANGED", wxTRANSLATE("Item changed: %s"), false, 3, ItemEvent::NoDescription},
    };
    for (const ItemEvent& e : itemEvents)
    {
        if (name != e.name)
            continue;
        if (V < e.minVerbosity)
            return true;
        if (!item)
            return false;
        // A whole sentence for the translators, the item phrase in it.
        wxString phrase;
        AppendItemPhrase(phrase, *item, e.withKind);
        R << wxString::Format(wxGetTranslation(e.opening), phrase);
        Terminate(R, wxT("."));
        if (V >= 4 && (e.description == ItemEvent::Description ||
                       (e.description == ItemEvent::DescriptionIfAny && !item->GetDescription().empty())))
            AppendDescription(R, *item);
        return false;
    }

    if (name == wxT("CHANGEVALUE"))
        return V < 2;

    const bool initialView = name == wxT("INITIALVIEW");
    if (!initialView && name != wxT("REFRESHMENU") && name != wxT("DESCRIBECONTEXT"))
        return false;

    const VoMenu* menu = event.m_menu;
    if (!menu)
        return false;

    const int hint = event.m_navigationHint;
    if (initialView)
        R << wxString::Format(_("Home menu is %s"), menu->GetLabel());
    else if (hint == VoNAVIGATION_BACK)
        R << wxString::Format(_("Back to menu %s"), menu->GetLabel());
    else if (hint == VoNAVIGATION_UP)
        R << wxString::Format(_("Up to menu %s"), menu->GetLabel());
    else
        R << wxString::Format(_("Menu %s"), menu->GetLabel());
    Terminate(R, wxT(";"));

    if (V < 2)
    {
        R.clear();
        return true;
    }

    if (V == 2 || (V == 3 && (hint == VoNAVIGATION_UP || hint == VoNAVIGATION_BACK)))
    {
        const VoMenuItem* selection = menu->GetCurrentItem();
        if (selection)
        {
            R << _(" The selection is ") << wxString::Format(wxT("%d, "), selection->GetPosition() + 1);
            if (!selection->GetKind().empty())
                R << selection->GetKind() << wxT(", ");
            // The senders pass the current item with the event; without one
            // the current item's own label is the one meant.
            R << (item ? item : selection)->GetLabel();
            Terminate(R, wxT("."));
        }
        return false;
    }

    if (menu->HasPendingItems())
    {
        // Its entries are still being gathered (a large folder): the title
        // is said now, the rest once they are there.
        if (m_listLimit != size_t(-1))
        {
            m_listedMenu = menu;
            m_listedUpTo = 0;
            m_countPending = true;
            return false;
        }
        const_cast<VoMenu*>(menu)->WaitForItems();
    }
    const size_t count = menu->GetItemCount();
    AppendItemCount(R, count);
    const size_t upTo = std::min(count, m_listLimit);
    AppendListedItems(R, *menu, 0, upTo, V);
    m_listedMenu = menu;
    m_listedUpTo = upTo;
    return false;
}

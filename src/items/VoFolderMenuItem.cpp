// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoFolderMenuItem.h"

#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"

#include <wx/filename.h>
#include <wx/intl.h>

// Lets a menu item hold a folder or file path and has the user change it by browsing. Activating
// the item builds a modal folder menu on the stack, walks its tree towards the current path to
// find where to open, and blocks until the user ends it. A choice is stored with SetPath, which
// also writes it to the bound string, and then the label is made anew from the templates. The file
// variant differs by one flag, which also decides caption and kind text.
wxIMPLEMENT_DYNAMIC_CLASS(VoFolderMenuItem, VoMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoFileMenuItem, VoFolderMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoFolderActivator, VoAutoUpdateActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoFolderValidator, VoValidator);

VoFolderMenuItem::VoFolderMenuItem()
{
    SetDynamic(true);
    SetFlags(0);
    SetActivator(new VoFolderActivator);
}

VoFolderMenuItem::VoFolderMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate,
                                   const wxString& id, const wxString& path, const wxString& wildcard,
                                   int flags)
    : VoMenuItem(labelTemplate, descriptionTemplate, id), m_path(path), m_wildcard(wildcard)
{
    // The activator gets the raw templates, not finished texts, so that the label can be made
    // again whenever the path changes.
    SetDynamic(true);
    SetFlags(flags);
    SetActivator(new VoFolderActivator(labelTemplate, descriptionTemplate));
}

void VoFolderMenuItem::SetFlags(int flags)
{
    // Caption and kind are derived from the flags here, so a change to m_flags elsewhere would
    // leave them out of step; Copy takes the finished caption along with the flags.
    m_flags = flags;
    const bool files = (flags & VoFOLDER_MENU_FILES) != 0;
    m_caption = files ? _("File Selection") : _("Folder Selection");
    SetKind(files ? _("file selector") : _("folder selector"));
}

VoMenuItem* VoFolderMenuItem::Clone() const
{
    VoFolderMenuItem* item = new VoFolderMenuItem;
    item->Copy(*this);
    return item;
}

void VoFolderMenuItem::Copy(const VoFolderMenuItem& other)
{
    VoMenuItem::Copy(other);
    m_path = other.m_path;
    m_caption = other.m_caption;
    m_flags = other.m_flags;
    m_wildcard = other.m_wildcard;
}

void VoFolderMenuItem::SetPath(const wxString& path)
{
    // Stored before the transfer, because the validator reads the value back through GetPath.
    m_path = path;
    TransferDataFromMenu(false);
}

wxString VoFolderMenuItem::CreateLabel(const wxString& labelTemplate) const
{
    const wxString none = _("none");
    const wxString path = m_path.empty() ? none : m_path;
    // The last part is what follows the final separator: "/srv/music" gives "music", so "Save to
    // %FOLDERNAME%" becomes "Save to music". For "/" nothing follows it, and the name reads
    // "none".
    const wxString lastPart = wxFileNameFromPath(m_path);
    const wxString name = lastPart.empty() ? none : lastPart;
    wxString text = labelTemplate;
    // The closing percent sign keeps the placeholders apart: "%FOLDER%" does not match the start
    // of "%FOLDERNAME%", so the order of these two does not matter.
    text.Replace(wxS("%FOLDER%"), path);
    text.Replace(wxS("%FOLDERNAME%"), name);
    text.Replace(wxS("%FILE%"), path);
    text.Replace(wxS("%FILENAME%"), name);
    return text;
}

VoFileMenuItem::VoFileMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate,
                               const wxString& id, const wxString& path, const wxString& wildcard, int flags)
    : VoFolderMenuItem(labelTemplate, descriptionTemplate, id, path, wildcard, flags | VoFOLDER_MENU_FILES)
{
}

VoMenuItem* VoFileMenuItem::Clone() const
{
    // The inherited Copy brings the flags over, and with them the files bit, but the object must
    // be made here to have the right class.
    VoFileMenuItem* item = new VoFileMenuItem;
    item->Copy(*this);
    return item;
}

VoActivator* VoFolderActivator::Clone() const
{
    VoFolderActivator* copy = new VoFolderActivator;
    copy->Copy(*this);
    return copy;
}

wxString VoFolderActivator::CreateLabel(const wxString& labelTemplate, bool)
{
    if (VoFolderMenuItem* item = VoCastIfKindOf<VoFolderMenuItem>(GetMenuItem()))
        return item->CreateLabel(labelTemplate);
    return wxString();
}

namespace
{

// path ending in exactly one separator, so that "/a/b" is not taken for a
// folder holding "/a/bc". Names keep their case: "Notes" and "notes" are two
// places.
wxString WithSeparator(const wxString& path)
{
    wxString result = path;
    // The empty test comes first because Last() needs a character. "/a/b" becomes "/a/b/", while
    // "/" stays as it is and so is a prefix of any absolute path.
    if (result.empty() || (result.Last() != '/'))
        result += '/';
    return result;
}

} // namespace

// Goes down one menu per round, taking the entry with the longest matching path. For
// "/home/u/docs" with the home folder "/home/u", the places offer "/" (1 character) and "/home/u/"
// (8); the longer is entered. There "docs" gives "/home/u/docs/", whose 13 characters equal the
// wanted length, so that entry is selected and its menu returned without entering it.
VoMenu* VoFolderActivator::FindStartMenu(VoModalFolderMenu& modalMenu, VoMenuController* controller,
                                         const wxString& path)
{
    if (path.empty() || !modalMenu.GetMenu())
        return nullptr;
    const wxString wanted = WithSeparator(path);

    // The walk's own menu, never the controller's current one.
    VoMenu* menu = modalMenu.GetMenu();
    // The result if the walk stops early: the last folder entered, or null while still at the
    // places.
    VoMenu* deepest = nullptr;
    // The folder the menu lists, once the walk has entered one.
    wxString folder;
    for (int depth = 0; menu && depth < 4096; ++depth)
    {
        // The longest listed path that holds the wanted one.
        int best = -1;
        size_t bestLength = 0;
        auto consider = [&](size_t i)
        {
            VoMenuItem* item = menu->GetItem(i);
            VoFolderMenuActivator* activator =
                item ? VoCastIfKindOf<VoFolderMenuActivator>(item->GetActivator()) : nullptr;
            // The Select and New Folder entries carry the path of the folder they stand in, so
            // without the test on the action they could pass for a way down.
            if (!activator || activator->GetPath().empty() ||
                (activator->GetAction() != VoFOLDER_ACTION_BROWSE &&
                 activator->GetAction() != VoFOLDER_ACTION_FILE))
                return;
            const wxString candidate = WithSeparator(activator->GetPath());
            // The strict comparison keeps the first of two entries with equal paths.
            if (wanted.StartsWith(candidate) && candidate.size() > bestLength)
            {
                best = static_cast<int>(i);
                bestLength = candidate.size();
            }
        };
        // The items made so far; of the entries not made yet, only those
        // named as the next part of the path can hold it.
        for (size_t i = 0; i < menu->GetItemCount(); ++i)
            if (menu->PeekItem(i))
                consider(i);
        const wxString inFolder = folder.empty() ? wxString() : WithSeparator(folder);
        if (!inFolder.empty() && wanted.StartsWith(inFolder))
        {
            // With "/home/u/" entered and "/home/u/docs/a/" wanted, next is "docs". The loop goes
            // on past the first hit because several entries can share a name.
            const wxString next = wanted.Mid(inFolder.size()).BeforeFirst('/');
            for (int i = menu->FindItemIndex(next); !next.empty() && i >= 0;
                 i = menu->FindItemIndex(next, static_cast<size_t>(i) + 1))
                consider(static_cast<size_t>(i));
        }
        if (best < 0)
            return deepest;

        VoMenuItem* item = menu->GetItem(static_cast<size_t>(best));
        if (bestLength == wanted.size())
        {
            menu->SetSelection(best);
            return menu;
        }
        // An ancestor: enter it (its menu is built now) and go on from there.
        VoMenu* sub = item->GetActivator()->Activate(controller, item);
        // No submenu means that the folder could not be opened; the same menu again would make the
        // walk go round in place.
        if (!sub || sub == menu)
            return deepest;
        // The walk goes on in the folder's entries.
        sub->WaitForItems();
        if (!item->GetSubMenu())
            item->SetSubMenu(sub);
        menu->SetSelection(best);
        // The cast holds because consider() accepts just those items whose activator is of this
        // class.
        folder = static_cast<VoFolderMenuActivator*>(item->GetActivator())->GetPath();
        deepest = sub;
        menu = sub;
    }
    return deepest;
}

// Works on the item the activator belongs to, not on the one passed in.
VoMenu* VoFolderActivator::Activate(VoMenuController* controller, VoMenuItem*)
{
    VoFolderMenuItem* item = VoCastIfKindOf<VoFolderMenuItem>(GetMenuItem());
    if (!item)
        return nullptr;

    // The entries of this menu point back to modal, so start must not be used once this function
    // returns.
    VoModalFolderMenu modal(controller, item, item->GetCaption(), item->GetDescription(), item->GetPath(),
                            item->GetFlags(), item->GetWildcard());
    VoMenu* start = FindStartMenu(modal, controller, item->GetPath());
    const wxString result = modal.ShowModal(start);
    // Nothing chosen (cancelled, or never shown) leaves the path.
    if (result != wxS("CANCEL") && !result.empty())
    {
        // The path has to be set before UpdateItem, since CreateLabel reads it from the item.
        item->SetPath(modal.GetPath());
        UpdateItem(controller, item);
    }
    return nullptr;
}

bool VoFolderValidator::TransferDataFromMenu()
{
    VoFolderMenuItem* item = VoCastIfKindOf<VoFolderMenuItem>(GetMenuItem());
    if (item && m_stringPtr)
        *m_stringPtr = item->GetPath();
    return true;
}

bool VoFolderValidator::TransferDataToMenu()
{
    VoFolderMenuItem* item = VoCastIfKindOf<VoFolderMenuItem>(GetMenuItem());
    // SetPath writes the same text back to the bound string through the validator. The item has
    // its own copy by then, so the reference passed in does no harm.
    if (item && m_stringPtr)
        item->SetPath(*m_stringPtr);
    return true;
}

VoValidator* VoFolderValidator::Clone() const
{
    VoFolderValidator* copy = new VoFolderValidator(m_stringPtr);
    copy->Copy(*this);
    return copy;
}

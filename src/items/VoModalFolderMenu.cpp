// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoModalFolderMenu.h"

#include "items/VoTextInputDialog.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuItem.h"
#include "menu/VoViewManager.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// Shows the file system as a tree of menus and ends a modal loop with the path the user picks. The
// root menu lists places; a folder's menu is built when its entry is first activated and then kept
// on that entry, as is the small confirming menu of a file. Entries act through
// VoFolderMenuActivator, which holds a pointer to the modal menu: Select stores the path there and
// then ends the loop, Cancel just ends it. Names are read into compact lists, possibly on another
// thread, and become menu items on demand.
wxIMPLEMENT_ABSTRACT_CLASS(VoModalFolderMenu, VoModalMenu);
wxIMPLEMENT_ABSTRACT_CLASS(VoModalFileMenu, VoModalFolderMenu);
wxIMPLEMENT_DYNAMIC_CLASS(VoFolderMenuActivator, VoActivator);

// Either kind of slash counts as a separator already present. "/" and "mnt" give "/mnt"; an empty
// path does not count as ending in one, so "" and "b" with "/" give "/b".
wxString VoAppendPath(const wxString& path, const wxString& name, const wxString& separator)
{
    wxString result = path;
    const bool pathEnds = !path.empty() && (path.Last() == '/' || path.Last() == '\\');
    const bool nameStarts = !name.empty() && (name[0] == '/' || name[0] == '\\');
    if (!pathEnds && !nameStarts)
        result += separator;
    result += name;
    return result;
}

wxString VoMakeValidFileName(const wxString& name, bool keepSpaces)
{
    // Characters listed here are dropped, not replaced: "a/b: c" becomes "ab c" with keepSpaces
    // and "abc" without. The result can be empty, which the caller has to check.
    static const wxString unsafe = wxS("\\/\"',()*?%$!{}[]+~#:;@<>|&^`");
    wxString result;
    result.reserve(name.size());
    for (wxUniChar c : name)
    {
        // Control characters (a pasted line break) have no place in a name either.
        if (c < 0x20 || c == 0x7f || unsafe.Find(c) != wxNOT_FOUND || (c == ' ' && !keepSpaces))
            continue;
        result += c;
    }
    return result;
}

namespace
{

// A folder with more entries than this is read on another thread.
const size_t kEntriesReadAtOnce = 2000;

VoMenuItem* BoldItem(const wxString& label, const wxString& description, const wxString& id,
                     VoActivator* activator)
{
    VoMenuItem* item = new VoMenuItem(label, description, id, activator);
    item->SetStyle(VoMENUITEM_BOLD);
    return item;
}

bool IsReadableFolder(const wxString& path)
{
    // Listing a folder takes the read right and reaching what is in it the search right, so both
    // are asked for.
    return wxDirExists(path) && access(path.fn_str(), R_OK | X_OK) == 0;
}

// Names in one block of UTF-8 text, each a span of it: a folder of a hundred
// thousand entries is a few allocations, not a hundred thousand strings.
// UTF-8 sorts bytewise in the order of its characters, as the names'
// wide strings would.
struct NameList
{
    // Spans index into this block, so text may be appended to but not reordered. After adding
    // "docs" and "a" it holds "docsa", with the spans (0, 4) and (4, 1).
    std::string text;
    // Offsets and lengths have 32 bits, which limits the block to 4 GiB.
    std::vector<std::pair<uint32_t, uint32_t>> spans; // start, length

    size_t size() const { return spans.size(); }
    wxString Name(size_t i) const
    {
        // The conversion does not check its input, so Add must be given valid UTF-8;
        // FolderReader::Take sees to that.
        return wxString::FromUTF8Unchecked(text.data() + spans[i].first, spans[i].second);
    }
    void Add(const char* name, size_t length)
    {
        spans.emplace_back(static_cast<uint32_t>(text.size()), static_cast<uint32_t>(length));
        text.append(name, length);
    }
    void Sort()
    {
        // Sorting moves the spans and leaves the text alone, so this pointer stays valid
        // throughout.
        const char* base = text.data();
        std::sort(spans.begin(), spans.end(),
                  [base](const std::pair<uint32_t, uint32_t>& a, const std::pair<uint32_t, uint32_t>& b)
                  {
                      const int c = std::memcmp(base + a.first, base + b.first, std::min(a.second, b.second));
                      // When the shorter name is the start of the longer one, the shorter goes
                      // first: "ab" before "abc". Bytes decide otherwise, so "Zoo" comes before
                      // "apple".
                      return c < 0 || (c == 0 && a.second < b.second);
                  });
    }
};

struct FolderNames
{
    NameList folders;
    NameList files;
};

bool IsAscii(const char* s)
{
    // ASCII bytes are the same in UTF-8, so a name that passes can be stored without being
    // converted.
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 0x80)
            return false;
    return true;
}

// Reads one folder, all at once or a part at a time. Links are followed (a
// link to a folder is a folder); entries that cannot be examined, such as
// broken links, are left out. The names are as the file name encoding
// decodes them, in UTF-8. Used by one thread at a time.
class FolderReader
{
public:
    FolderReader(const wxString& path, bool hidden) : m_hidden(hidden)
    {
        const wxCharBuffer dirName = path.fn_str();
        // Null when the folder cannot be opened. Read then reports the end at once and the name
        // lists stay empty.
        m_dir = opendir(dirName.data());
        m_full = dirName.data();
        if (m_full.empty() || m_full.back() != '/')
            m_full += '/';
        // Length of the folder part with its slash, to which Take cuts m_full back before adding
        // the next name. For "/a" it is 3: "/a/b" is cut to "/a/" and becomes "/a/c", without a
        // new string for each entry.
        m_base = m_full.size();
    }
    ~FolderReader()
    {
        if (m_dir)
            closedir(m_dir);
    }
    // The reader owns the directory handle, and a copy would close it a second time.
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // Reads up to count more entries (hidden and skipped ones included);
    // true once the folder has ended (or could not be read).
    bool Read(size_t count)
    {
        // m_dir is also the mark for "not finished": it turns null at the end, which makes further
        // calls return true without reading.
        for (size_t n = 0; m_dir && n < count; ++n)
        {
            dirent* entry = readdir(m_dir);
            if (!entry)
            {
                closedir(m_dir);
                m_dir = nullptr;
                break;
            }
            Take(entry);
        }
        return !m_dir;
    }

    FolderNames m_names;

private:
    void Take(const dirent* entry)
    {
        const char* raw = entry->d_name;
        // Tests for exactly "." and "..", which would lead back to this folder or its parent, even
        // when hidden entries are wanted. A name such as "..a" goes on to the hidden test.
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            return;
        if (raw[0] == '.' && !m_hidden)
            return;
        // Whatever is not found to be a folder ends up among the files, devices and sockets
        // included.
        bool isDir = false;
        if (entry->d_type == DT_DIR)
            isDir = true;
        else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            // Only links and entries of unknown type cost a stat call; the directory entry itself
            // settles the rest. The raw bytes are used for it, since a decoded name might not lead
            // back to the same file.
            m_full.resize(m_base);
            m_full += raw;
            struct stat st;
            if (stat(m_full.c_str(), &st) != 0)
                return;
            isDir = S_ISDIR(st.st_mode);
        }
        NameList& list = isDir ? m_names.folders : m_names.files;
        if (IsAscii(raw))
        {
            list.Add(raw, std::strlen(raw));
            return;
        }
        const wxString name = wxString(raw, *wxConvFileName);
        if (name.empty())
            return; // not decodable in the file name encoding
        const wxScopedCharBuffer utf8 = name.utf8_str();
        list.Add(utf8.data(), utf8.length());
    }

    DIR* m_dir = nullptr;
    std::string m_full;
    size_t m_base = 0;
    bool m_hidden;
};

FolderNames ReadFolderNames(const wxString& path, bool hidden)
{
    FolderReader reader(path, hidden);
    // The largest size_t serves as "no limit": the loop ends when the directory does.
    reader.Read(size_t(-1));
    // The lists are moved out before the reader is destroyed, so the text is not copied.
    return std::move(reader.m_names);
}

// The subfolders and files of one folder menu, made into items as they are
// first asked for; the texts are looked up once per folder.
class FolderEntrySource : public VoMenuItemSource
{
public:
    // browse and examine: the translated openings of the descriptions.
    FolderEntrySource(VoModalFolderMenu* modalMenu, const wxString& path, NameList folders, NameList files,
                      bool boldFolders, const wxString& browse, const wxString& examine)
        : m_modalMenu(modalMenu), m_path(path), m_folders(std::move(folders)), m_files(std::move(files)),
          m_boldFolders(boldFolders), m_browse(browse), m_examine(examine)
    {
    }

    // One index runs over both lists, folders first. With 3 folders and 2 files, index 2 is the
    // last folder and index 3 is file 0, hence the subtraction of m_folders.size() wherever a file
    // is meant.
    size_t GetCount() const override { return m_folders.size() + m_files.size(); }
    wxString GetLabel(size_t index) override
    {
        return index < m_folders.size() ? m_folders.Name(index) : m_files.Name(index - m_folders.size());
    }
    wxString GetId(size_t index) override { return GetLabel(index); }
    // Bytes of UTF-8: near enough for picking the longest labels.
    size_t GetLabelLength(size_t index) override
    {
        return index < m_folders.size() ? m_folders.spans[index].second
                                        : m_files.spans[index - m_folders.size()].second;
    }
    int GetStyle(size_t index) override
    {
        // Folders stand out in bold just where files are listed beside them.
        return index < m_folders.size() && m_boldFolders ? VoMENUITEM_BOLD : 0;
    }
    VoMenuItem* MakeItem(size_t index) override
    {
        const bool folder = index < m_folders.size();
        const wxString name = GetLabel(index);
        const wxString full = VoAppendPath(m_path, name, VoModalFolderMenu::GetSeparator());
        // The activator gets the full path, while label and identifier are the bare name. The
        // submenu is not built here but when the item is activated.
        VoMenuItem* item = new VoMenuItem(
            name, (folder ? m_browse : m_examine) + full, name,
            new VoFolderMenuActivator(m_modalMenu, folder ? VoFOLDER_ACTION_BROWSE : VoFOLDER_ACTION_FILE,
                                      full, name));
        item->SetStyle(GetStyle(index));
        return item;
    }

private:
    // Not owned; the items made here pass it on to their activators.
    VoModalFolderMenu* m_modalMenu;
    wxString m_path;
    NameList m_folders;
    NameList m_files;
    bool m_boldFolders;
    wxString m_browse;
    wxString m_examine;
};

} // namespace

VoModalFolderMenu::VoModalFolderMenu(VoMenuController* controller, VoMenuItem* menuItem,
                                     const wxString& title, const wxString& description,
                                     const wxString& initialPath, int flags, const wxString& wildcard)
    : VoModalMenu(controller, menuItem), m_path(initialPath), m_flags(flags),
      m_wildcard(wildcard.empty() ? wxString(wxS("*")) : wildcard)
{
    // The empty path asks for the menu of places. BuildFolderMenu reads m_flags, so the members
    // must be set before this call. Until the user selects something, GetPath gives the initial
    // path.
    SetMenu(BuildMenu(wxEmptyString, wxEmptyString, title, description));
}

// Collects the home folder, the root and then the readable folders under the usual mount points. A
// base that does not exist reads as empty and adds nothing.
std::vector<VoFolderPlace> VoModalFolderMenu::GetPlaces()
{
    wxLogNull noLog;
    std::vector<VoFolderPlace> places;
    const wxString home = wxGetHomeDir();
    // A home of "/" would list the root twice.
    if (!home.empty() && home != wxS("/"))
        places.push_back(VoFolderPlace{_("Home folder"), home});
    places.push_back(VoFolderPlace{_("File system"), wxS("/")});

    const wxString user = wxGetUserId();
    const wxString bases[] = {wxS("/media/") + user, wxS("/run/media/") + user, wxS("/mnt")};
    for (const wxString& base : bases)
    {
        // Without a user name the first two bases would be "/media/" and "/run/media/" themselves
        // and not a user's folder in them.
        if (user.empty() && base != wxS("/mnt"))
            continue;
        FolderNames entries = ReadFolderNames(base, false);
        entries.folders.Sort();
        for (size_t i = 0; i < entries.folders.size(); ++i)
        {
            const wxString name = entries.folders.Name(i);
            const wxString path = VoAppendPath(base, name, GetSeparator());
            // Compared by path, since labels may repeat: a home folder that lies directly under
            // "/mnt" is already listed as "Home folder".
            const bool known = std::any_of(places.begin(), places.end(),
                                           [&](const VoFolderPlace& place) { return place.path == path; });
            if (!known && IsReadableFolder(path))
                places.push_back(VoFolderPlace{name, path});
        }
    }
    return places;
}

// Puts the fixed entries first, then the contents. An empty path means the places, which have no
// parent and so get no Go Up and no New Folder. With files wanted a folder cannot itself be the
// result, so the Select entry is left out.
VoMenu* VoModalFolderMenu::BuildFolderMenu(const wxString& path, const wxString& name, const wxString& title,
                                           const wxString& description, bool inBackground)
{
    VoMenu* menu = new VoMenu(title, description);
    const bool files = (m_flags & VoFOLDER_MENU_FILES) != 0;
    const wxString separator = GetSeparator();

    if (!path.empty() && !files)
        menu->AddItem(BoldItem(_("Select ") + name, _("Select the folder ") + path, wxEmptyString,
                               new VoFolderMenuActivator(this, VoFOLDER_ACTION_SELECT, path, name)));
    if (!path.empty())
    {
        menu->AddItem(new VoGoUpMenuItem);
        menu->AddItem(BoldItem(_("New Folder"), _("Create a new folder."), wxS("NEW FOLDER"),
                               new VoFolderMenuActivator(this, VoFOLDER_ACTION_NEW_FOLDER, path, name)));
    }
    menu->AddItem(BoldItem(_("Cancel"), _("Cancel this choice."), wxS("CANCEL"),
                           new VoFolderMenuActivator(this, VoFOLDER_ACTION_CANCEL)));

    if (path.empty())
    {
        // Place labels are words such as "Home folder", so the path is passed as the name too; it
        // becomes the title of the place's menu and the text after "Select ".
        for (const VoFolderPlace& place : GetPlaces())
            menu->AddItem(new VoMenuItem(
                place.label, _("Browse ") + place.path, place.label,
                new VoFolderMenuActivator(this, VoFOLDER_ACTION_BROWSE, place.path, place.path)));
        return menu;
    }

    // An unreadable folder simply has no entries. A large one is read on
    // another thread, so that its menu is heard and shown at once; its
    // entries follow.
    wxLogNull noLog;
    auto reader = std::make_unique<FolderReader>(path, (m_flags & VoFOLDER_MENU_HIDDEN) != 0);
    // True when the folder ended within the limit or could not be opened; both cases are finished
    // below without a thread.
    const bool ended = reader->Read(kEntriesReadAtOnce);
    // Turns the names read into a source of items, on either thread. It captures copies because it
    // may run after this function has returned, and the translated texts are looked up here so
    // that the task need not do it.
    auto entries = [this, path, files, wildcard = m_wildcard, browse = wxString(_("Browse ")),
                    examine = wxString(_("Examine "))](FolderNames& names)
    {
        std::unique_ptr<VoMenuItemSource> source;
        names.folders.Sort();
        NameList matched;
        if (files)
        {
            // A file that matches two patterns is listed twice; the names
            // keep their one copy of text.
            matched.text.swap(names.files.text);
            wxStringTokenizer patterns(wildcard, wxS(";"));
            while (patterns.HasMoreTokens())
            {
                // The wildcard is a list split at semicolons, with blanks around a pattern
                // ignored: "*.txt; a*" gives "*.txt" and "a*", and "a.txt" is then added by both.
                const wxString pattern = patterns.GetNextToken().Strip(wxString::both);
                if (pattern.empty())
                    continue;
                // Takes the whole list without making a string of each name for the matcher.
                if (pattern == wxS("*"))
                    matched.spans.insert(matched.spans.end(), names.files.spans.begin(),
                                         names.files.spans.end());
                else
                    for (const auto& span : names.files.spans)
                        if (wxMatchWild(
                                pattern,
                                wxString::FromUTF8Unchecked(matched.text.data() + span.first, span.second),
                                false))
                            matched.spans.push_back(span);
            }
            // Needed after the loop, since the matches were added pattern by pattern.
            matched.Sort();
        }
        // With nothing to list the source stays null.
        if (names.folders.size() + matched.size() > 0)
            source = std::make_unique<FolderEntrySource>(this, path, std::move(names.folders),
                                                         std::move(matched), files, browse, examine);
        return source;
    };
    if (ended || !inBackground)
    {
        // Returns at once if the first read reached the end; otherwise it reads the rest here, for
        // a caller that wants the menu complete.
        reader->Read(size_t(-1));
        menu->AddItems(entries(reader->m_names));
        return menu;
    }
    // The task takes over the reader, with the names read so far, and goes on where the first read
    // stopped. The menu holds the result until the entries are put in.
    menu->SetPendingItems(std::async(std::launch::async,
                                     [reader = std::move(reader), entries, menu]() mutable
                                     {
                                         reader->Read(size_t(-1));
                                         std::unique_ptr<VoMenuItemSource> source = entries(reader->m_names);
                                         // The task's captures may live as long as its result, so
                                         // the reader's memory is given back here.
                                         reader.reset();
                                         // Not through the virtual call: the menu may be
                                         // in its destructor, waiting for this task.
                                         menu->wxEvtHandler::QueueEvent(new wxThreadEvent);
                                         return source;
                                     }));
    return menu;
}

VoMenu* VoModalFolderMenu::BuildMenu(const wxString& path, const wxString& name, const wxString& title,
                                     const wxString& description)
{
    // The entries are in the menu on return, however large the folder is.
    return BuildFolderMenu(path, name, title, description, false);
}

VoMenu* VoModalFolderMenu::BuildMenuInBackground(const wxString& path, const wxString& name,
                                                 const wxString& title, const wxString& description)
{
    // A large folder's menu comes back with its fixed entries alone; who needs the rest must wait
    // for it, as FindStartMenu does with WaitForItems.
    return BuildFolderMenu(path, name, title, description, true);
}

// Choosing a file leads to this short menu first, and its Select entry is what ends the modal menu
// with fullPath.
VoMenu* VoModalFolderMenu::BuildFileMenu(const wxString& fullPath, const wxString& name)
{
    VoMenu* sub = new VoMenu(_("Select ") + name, _("Select the file ") + fullPath);
    sub->AddItem(BoldItem(_("Select ") + name, _("Select the file ") + fullPath, name,
                          new VoFolderMenuActivator(this, VoFOLDER_ACTION_SELECT, fullPath, name)));
    sub->AddItem(new VoGoUpMenuItem);
    sub->AddItem(BoldItem(_("Cancel"), _("Cancel this choice."), wxS("CANCEL"),
                          new VoFolderMenuActivator(this, VoFOLDER_ACTION_CANCEL)));
    return sub;
}

VoActivator* VoFolderMenuActivator::Clone() const
{
    // The clone works for the same modal menu, so it must not be activated after that menu is
    // gone.
    VoFolderMenuActivator* copy = new VoFolderMenuActivator(m_modalMenu, m_action, m_path, m_name);
    copy->Copy(*this);
    return copy;
}

// Returns the menu to enter for a folder or file. For the other actions the work is done here and
// null says that there is nothing to enter.
VoMenu* VoFolderMenuActivator::Activate(VoMenuController* controller, VoMenuItem* item)
{
    if (!item)
        item = GetMenuItem();
    switch (m_action)
    {
    case VoFOLDER_ACTION_BROWSE:
        if (item && m_modalMenu)
        {
            // The folder is looked at on every visit: a menu built earlier
            // would still offer a folder since removed.
            const wxString problem = GetBrowseProblem(m_path);
            if (!problem.empty())
            {
                if (VoMenu* old = item->GetSubMenu())
                {
                    // Detached before it is deleted, so that the item does not keep a pointer to a
                    // destroyed menu. With the submenu gone, a later visit builds a new one if the
                    // folder has come back.
                    item->SetSubMenu(nullptr);
                    delete old;
                }
                Tell(controller, item, _("Folder"), problem, _("The folder was not opened"));
                return nullptr;
            }
            // Built on the first visit and kept on the item, so a later visit finds the same menu
            // with its selection and any folder added to it.
            if (!item->GetSubMenu())
                item->SetSubMenu(m_modalMenu->BuildMenuInBackground(m_path, m_name, m_name, m_path));
        }
        return item ? item->GetSubMenu() : nullptr;
    case VoFOLDER_ACTION_FILE:
        // Made when first chosen: most files of a large folder never are.
        if (item && m_modalMenu && !item->GetSubMenu())
            item->SetSubMenu(m_modalMenu->BuildFileMenu(m_path, m_name));
        return item ? item->GetSubMenu() : nullptr;
    case VoFOLDER_ACTION_SELECT:
        if (m_modalMenu)
        {
            // The path goes in before the loop ends, because the caller reads GetPath as soon as
            // ShowModal returns.
            m_modalMenu->SetPath(m_path);
            m_modalMenu->EndModal(wxS("OK"));
        }
        return nullptr;
    case VoFOLDER_ACTION_CANCEL:
        if (m_modalMenu)
            m_modalMenu->EndModal(wxS("CANCEL"));
        return nullptr;
    case VoFOLDER_ACTION_NEW_FOLDER:
        NewFolder(controller, item);
        return nullptr;
    default:
        return nullptr;
    }
}

// Asks for a name, cleans it, makes the folder on disk and adds an entry for it to the open menu.
// Each failure is told to the user and leaves the menu as it was; closing the dialog without OK
// does nothing.
void VoFolderMenuActivator::NewFolder(VoMenuController* controller, VoMenuItem* item)
{
    if (!item || !m_modalMenu || m_path.empty())
        return;

    VoTextInputDialog dialog(nullptr, _("Enter a folder name"), _("New Folder"), wxEmptyString,
                             wxDefaultPosition, wxDefaultSize, VoTEXT_INPUT_SINGLELINE_STYLE);
    if (VoViewManager* viewManager = VoViewManager::Get())
    {
        dialog.SetSpeech(&viewManager->GetSpeech());
        dialog.SetShortcutManager(viewManager->GetShortcutManager());
    }
    if (dialog.ShowModal() != wxID_OK)
        return;

    const wxString entered = dialog.GetValue();
    const wxString cleaned = VoMakeValidFileName(entered, true);
    if (cleaned.Strip(wxString::both).empty())
    {
        TellNotMade(controller, item,
                    wxString::Format(_("Sorry, \"%s\" holds no character that a folder name can use. Select "
                                       "this item to continue."),
                                     entered));
        return;
    }
    const wxString newPath = VoAppendPath(m_path, cleaned, VoModalFolderMenu::GetSeparator());
    struct stat st;
    // lstat looks at the entry itself, so a link whose target is missing also counts as existing.
    if (lstat(newPath.fn_str(), &st) == 0)
    {
        TellNotMade(controller, item,
                    wxString::Format(_("Sorry, %s exists already. Select this item to continue."), newPath));
        return;
    }
    // The user's umask applies, as with mkdir.
    if (mkdir(newPath.fn_str(), 0777) != 0)
    {
        // errno is read first, as later calls may change it.
        const wxString reason = wxString(std::strerror(errno), *wxConvCurrent);
        TellNotMade(
            controller, item,
            wxString::Format(_("Sorry, the folder %s could not be made (%s). Select this item to continue."),
                             newPath, reason));
        return;
    }

    // The menu that holds the New Folder entry is the menu of the folder at m_path, which is where
    // the new one belongs.
    VoMenu* menu = item->GetParent();
    if (!menu)
        return;
    VoMenuItem* added =
        new VoMenuItem(entered, _("Browse ") + newPath, entered,
                       new VoFolderMenuActivator(m_modalMenu, VoFOLDER_ACTION_BROWSE, newPath, entered));
    if (m_modalMenu->GetFlags() & VoFOLDER_MENU_FILES)
        added->SetStyle(VoMENUITEM_ITALIC);
    // Added at the end and not in sorted place, which is why the last index is selected: with 8
    // items after the addition, index 7.
    menu->AddItem(added);
    // The new folder is where the user is, and the announcement says so.
    menu->SetSelection(static_cast<int>(menu->GetItemCount()) - 1);
    if (controller)
        controller->RefreshMenu(controller->GetCurrentMenu(), 0);
}

void VoFolderMenuActivator::TellNotMade(VoMenuController* controller, VoMenuItem* item, const wxString& why)
{
    Tell(controller, item, _("New Folder"), why, _("No folder was made"));
}

void VoFolderMenuActivator::Tell(VoMenuController* controller, VoMenuItem* item, const wxString& title,
                                 const wxString& why, const wxString& mainLabel)
{
    // ShowModal blocks until the user has answered. The answer is not looked at, as there is
    // nothing to decide.
    VoModalAlertMenu alert(controller, item, title, why, mainLabel, 0, _("OK"), _("Cancel"), _("Yes"),
                           _("No"), wxS("OK"));
    alert.ShowModal();
}

// Returns a message for the user, or an empty string when the folder can be entered. It tries what
// browsing needs, in order: that the path leads to a folder, that it can be listed and that it can
// be searched.
wxString VoFolderMenuActivator::GetBrowseProblem(const wxString& path)
{
    const wxCharBuffer name = path.fn_str();
    struct stat st;
    // stat follows links, so a link to a folder passes and one whose target has been removed does
    // not.
    if (stat(name.data(), &st) != 0 || !S_ISDIR(st.st_mode))
        return wxString::Format(_("Sorry, the folder %s is gone. Select this item to continue."), path);
    // Opening the folder tests the read right; the handle is closed again at once, since the menu
    // opens its own.
    DIR* dir = opendir(name.data());
    if (dir)
        closedir(dir);
    // Its subfolders are reached through it, which takes the search right.
    if (!dir || access(name.data(), X_OK) != 0)
    {
        // errno belongs to the test that failed. If opendir failed, neither closedir nor access
        // has run since; if it succeeded, access came last. A folder with the read right but no
        // search right takes the second way.
        const wxString reason = wxString(std::strerror(errno), *wxConvCurrent);
        return wxString::Format(_("Sorry, the folder %s cannot be read (%s). Select this item to continue."),
                                path, reason);
    }
    return wxString();
}

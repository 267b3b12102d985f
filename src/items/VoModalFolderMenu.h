// SPDX-License-Identifier: GPL-3.0-or-later
// The modal menu that browses folders (and files): it opens on the places to
// start from (the home folder, the file system root, mounted volumes), each
// folder's menu is built the first time it is entered, and it ends with the
// folder or file chosen, or with "CANCEL". New folders can be made on the way.
// Paths use "/" and names compare case-sensitively, as the file system does.
#pragma once

#include "menu/VoActivator.h"
#include "menu/VoModalMenu.h"

#include <wx/string.h>

#include <vector>

enum
{
    // Files are listed and one of them is chosen.
    VoFOLDER_MENU_FILES = 0x1,
    // Names starting with "." are listed too.
    VoFOLDER_MENU_HIDDEN = 0x2
};

// What an item of a folder menu does.
enum
{
    VoFOLDER_ACTION_BROWSE = 1,
    VoFOLDER_ACTION_FILE = 2,
    VoFOLDER_ACTION_SELECT = 3,
    VoFOLDER_ACTION_NEW_FOLDER = 4,
    VoFOLDER_ACTION_CANCEL = 5
};

// path and name joined by separator, unless path already ends with or name
// already starts with a "/" or "\". Meant for a non-empty path.
wxString VoAppendPath(const wxString& path, const wxString& name, const wxString& separator);
// name without the characters that are unsafe in file names (slashes,
// quotes, wildcards, shell and punctuation characters) and, unless
// keepSpaces, without spaces.
wxString VoMakeValidFileName(const wxString& name, bool keepSpaces);

// A place the folder menu starts from.
struct VoFolderPlace
{
    wxString label; // what a listener understands: "Home folder", "File system", a volume's name
    wxString path;
};

class VoModalFolderMenu : public VoModalMenu
{
public:
    VoModalFolderMenu(VoMenuController* controller, VoMenuItem* menuItem, const wxString& title,
                      const wxString& description, const wxString& initialPath, int flags,
                      const wxString& wildcard = wxS("*"));

    // The path chosen (the initial one until a choice is made).
    const wxString& GetPath() const { return m_path; }
    void SetPath(const wxString& path) { m_path = path; }
    int GetFlags() const { return m_flags; }
    const wxString& GetWildcard() const { return m_wildcard; }

    // The menu of one folder (of the places when path is empty). Its
    // subfolders and files become items as they are first asked for.
    virtual VoMenu* BuildMenu(const wxString& path, const wxString& name, const wxString& title,
                              const wxString& description);
    // The same, but a folder of many entries is read on another thread:
    // the menu comes at once with its first items, the entries follow (see
    // VoMenu::SetPendingItems). Used as the user enters a folder.
    VoMenu* BuildMenuInBackground(const wxString& path, const wxString& name, const wxString& title,
                                  const wxString& description);
    // The menu of one file of a folder menu: select it, go up, cancel.
    VoMenu* BuildFileMenu(const wxString& fullPath, const wxString& name);

    // The home folder, the root, then the mounted volumes the user can read
    // (under /media/USER, /run/media/USER and /mnt).
    static std::vector<VoFolderPlace> GetPlaces();
    // The path separator of this platform.
    static wxString GetSeparator() { return wxS("/"); }

private:
    VoMenu* BuildFolderMenu(const wxString& path, const wxString& name, const wxString& title,
                            const wxString& description, bool inBackground);

    wxString m_path;
    int m_flags;
    wxString m_wildcard;

    wxDECLARE_ABSTRACT_CLASS(VoModalFolderMenu);
    wxDECLARE_NO_COPY_CLASS(VoModalFolderMenu);
};

// The folder menu under the name of its file-choosing use; nothing of its own.
class VoModalFileMenu : public VoModalFolderMenu
{
public:
    VoModalFileMenu(VoMenuController* controller, VoMenuItem* menuItem, const wxString& title,
                    const wxString& description, const wxString& initialPath, int flags,
                    const wxString& wildcard = wxS("*"))
        : VoModalFolderMenu(controller, menuItem, title, description, initialPath,
                            flags | VoFOLDER_MENU_FILES, wildcard)
    {
    }

private:
    wxDECLARE_ABSTRACT_CLASS(VoModalFileMenu);
    wxDECLARE_NO_COPY_CLASS(VoModalFileMenu);
};

// One row of the modal folder browser: enters a folder, goes up, or chooses
// the path, according to its action.
class VoFolderMenuActivator : public VoActivator
{
public:
    VoFolderMenuActivator(VoModalFolderMenu* modalMenu = nullptr, int action = 0,
                          const wxString& path = wxEmptyString, const wxString& name = wxEmptyString)
        : m_modalMenu(modalMenu), m_action(action), m_path(path), m_name(name)
    {
    }

    VoActivator* Clone() const override;
    // Browse: the folder's menu, built on first use; a folder that is gone or
    // cannot be read is told in an alert and nothing opens. File: the file's
    // menu, built on first use.
    // Select, Cancel: end the modal menu. New folder: ask for a name and add
    // the folder made to the menu.
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;

    VoModalFolderMenu* GetModalMenu() const { return m_modalMenu; }
    int GetAction() const { return m_action; }
    const wxString& GetPath() const { return m_path; }
    const wxString& GetName() const { return m_name; }

private:
    void NewFolder(VoMenuController* controller, VoMenuItem* item);
    // A one-item alert that says why no folder was made.
    void TellNotMade(VoMenuController* controller, VoMenuItem* item, const wxString& why);
    // A voiced alert with one item, after which the user is where they were.
    void Tell(VoMenuController* controller, VoMenuItem* item, const wxString& title, const wxString& why,
              const wxString& mainLabel);
    // Why the folder cannot be browsed (gone, or not readable), empty when it can.
    static wxString GetBrowseProblem(const wxString& path);

    VoModalFolderMenu* m_modalMenu;
    int m_action;
    wxString m_path;
    wxString m_name;

    wxDECLARE_DYNAMIC_CLASS(VoFolderMenuActivator);
    wxDECLARE_NO_COPY_CLASS(VoFolderMenuActivator);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Items that hold a folder or a file path. Their labels show the path or its
// last part; choosing one opens the modal folder menu on the folder that
// holds the current value, with it selected, and the folder or file chosen
// there becomes the value.
#pragma once

#include "items/VoModalFolderMenu.h"
#include "menu/VoActivator.h"
#include "menu/VoMenuItem.h"
#include "menu/VoValidator.h"

class VoFolderMenuItem : public VoMenuItem
{
public:
    VoFolderMenuItem();
    // A "folder selector" item (with VoFOLDER_MENU_FILES in flags a "file
    // selector") holding path; wildcard limits the files listed ("*.txt"),
    // VoFOLDER_MENU_HIDDEN lists hidden ones. The templates make the label and
    // description from the value (see CreateLabel); id is the program's
    // identifier. It makes its own activator.
    VoFolderMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate, const wxString& id,
                     const wxString& path, const wxString& wildcard, int flags);

    VoMenuItem* Clone() const override;

    // The folder or file chosen; empty for none.
    const wxString& GetPath() const { return m_path; }
    // Stores the path and writes it through the validator at once.
    void SetPath(const wxString& path);
    // "%FOLDER%" and "%FILE%" become the path, "%FOLDERNAME%" and
    // "%FILENAME%" its last part; empty ones become "none".
    wxString CreateLabel(const wxString& labelTemplate) const;

    // The title of the folder menu: "Folder Selection" or "File Selection".
    const wxString& GetCaption() const { return m_caption; }
    // VoFOLDER_MENU_ flags.
    int GetFlags() const { return m_flags; }
    // The pattern the files listed must match; empty for all.
    const wxString& GetWildcard() const { return m_wildcard; }

    // Takes other's path, caption, flags and wildcard besides the plain item's
    // fields.
    void Copy(const VoFolderMenuItem& other);

protected:
    // Caption and kind text follow the files flag.
    void SetFlags(int flags);

private:
    wxString m_path;
    wxString m_caption;
    int m_flags = 0;
    wxString m_wildcard;

    wxDECLARE_DYNAMIC_CLASS(VoFolderMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoFolderMenuItem);
};

// A folder item that always lists and chooses files.
class VoFileMenuItem : public VoFolderMenuItem
{
public:
    VoFileMenuItem() {}
    // The same as a folder item with VoFOLDER_MENU_FILES added to flags.
    VoFileMenuItem(const wxString& labelTemplate, const wxString& descriptionTemplate, const wxString& id,
                   const wxString& path, const wxString& wildcard, int flags);

    VoMenuItem* Clone() const override;

private:
    wxDECLARE_DYNAMIC_CLASS(VoFileMenuItem);
    wxDECLARE_NO_COPY_CLASS(VoFileMenuItem);
};

// Opens the folder or file browser of its item and keeps the item's label
// and description (%FOLDER%, %FOLDERNAME%) up to date with the chosen path.
class VoFolderActivator : public VoAutoUpdateActivator
{
public:
    // The item's label and description templates.
    explicit VoFolderActivator(const wxString& labelTemplate = wxEmptyString,
                               const wxString& descriptionTemplate = wxEmptyString)
        : VoAutoUpdateActivator(labelTemplate, descriptionTemplate)
    {
    }

    VoActivator* Clone() const override;
    // Runs the modal folder menu from the current value; no submenu.
    VoMenu* Activate(VoMenuController* controller, VoMenuItem* item) override;
    wxString CreateLabel(const wxString& labelTemplate, bool isLabel) override;

    // The menu of the folder menu's tree to open on for path: the deepest
    // folder on the way to it that exists, with path's own entry selected
    // when it is listed; null (the places) when no place holds it. The
    // folders on the way are built as the walk enters them.
    static VoMenu* FindStartMenu(VoModalFolderMenu& modalMenu, VoMenuController* controller,
                                 const wxString& path);

private:
    wxDECLARE_DYNAMIC_CLASS(VoFolderActivator);
    wxDECLARE_NO_COPY_CLASS(VoFolderActivator);
};

// Binds the path of a folder or file item to a string variable.
class VoFolderValidator : public VoValidator
{
public:
    // Binds to the string at stringPtr (not owned; it must outlive the item).
    explicit VoFolderValidator(wxString* stringPtr = nullptr) : m_stringPtr(stringPtr) {}

    bool TransferDataFromMenu() override;
    bool TransferDataToMenu() override;
    VoValidator* Clone() const override;

    // The bound string, or null.
    wxString* GetStringPtr() const { return m_stringPtr; }

private:
    wxString* m_stringPtr;

    wxDECLARE_DYNAMIC_CLASS(VoFolderValidator);
    wxDECLARE_NO_COPY_CLASS(VoFolderValidator);
};

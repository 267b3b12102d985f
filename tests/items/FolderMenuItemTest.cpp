// SPDX-License-Identifier: GPL-3.0-or-later
// The folder menu and the folder and file items on a real folder tree that
// the test builds: which items each folder's menu holds and in what order,
// the places to start from, the walk to the current value, new folders, and
// the two path helpers.
#include "ItemTestSupport.h"
#include "items/VoFolderMenuItem.h"
#include "items/VoModalFolderMenu.h"
#include "items/VoTextInputDialog.h"
#include "voicing/VoTextCtrl.h"

#include <wx/filename.h>
#include <wx/testing.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace vo::test;

namespace
{

// A copy of what one item shows, held as UTF-8 strings, so that it can be compared with plain
// literals and does not depend on the item afterwards.
struct Row
{
    std::string label;
    std::string id;
    std::string description;
    int style;
};

// GetItem is used for every index, which turns entries that were still waiting into real items. A
// test that counts the items made so far has to do so before it calls this or Labels.
std::vector<Row> Rows(const VoMenu* menu)
{
    std::vector<Row> rows;
    for (size_t i = 0; i < menu->GetItemCount(); ++i)
    {
        const VoMenuItem* item = menu->GetItem(i);
        rows.push_back(Row{item->GetLabel().utf8_string(), item->GetId().utf8_string(),
                           item->GetDescription().utf8_string(), item->GetStyle()});
    }
    return rows;
}

std::vector<std::string> Labels(const VoMenu* menu)
{
    std::vector<std::string> labels;
    for (const Row& row : Rows(menu))
        labels.push_back(row.label);
    return labels;
}

// Types a name into the "New Folder" dialog and confirms it.
class TypeName : public wxExpectModalBase<VoTextInputDialog, TypeName>
{
public:
    // Only the pointer is kept, so the text must live until the dialog has been answered. The
    // callers pass string literals.
    explicit TypeName(const char* name) : m_name(name) {}

protected:
    // This runs instead of showing the dialog, and its result is what ShowModal returns. No OK
    // button is pressed, so the typed text has to be moved out of the control by hand with
    // TransferDataFromWindow; otherwise the caller would not see it.
    int OnInvoked(VoTextInputDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), "New Folder");
        EXPECT_NE(dialog->GetSpeech(), nullptr) << "voiced";
        dialog->GetTextCtrl()->ChangeValue(wxString::FromUTF8(m_name));
        dialog->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    const char* m_name;
};

class FolderMenuTest : public ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        m_root = (TestHome() + "/tree").utf8_string();
        ASSERT_EQ(mkdir(m_root.c_str(), 0755), 0);
        // mkdir makes one level at a time, so "Notes" has to come before "Notes/deep". "Notes" and
        // "notes" side by side need a file system that tells case apart; elsewhere the second
        // mkdir fails and the set-up stops here.
        for (const char* dir : {"Notes", "notes", "a dir with spaces", "\xc3\xbcn\xc3\xaf", "-dash",
                                ".hidden", "locked", "Notes/deep"})
            ASSERT_EQ(mkdir((m_root + "/" + dir).c_str(), 0755), 0) << dir;
        for (const char* file : {"b.txt", "a.txt", "c.md", "-lead.txt", ".secret.txt", "Notes/inner.txt"})
            std::ofstream(m_root + "/" + file) << "x";
        // Relative targets are resolved from the folder that holds the link. "loop" therefore
        // leads back to the tree itself and can be followed again and again, "linkdir" acts as a
        // second way into "Notes", and "broken" names something that is not there.
        ASSERT_EQ(symlink(".", (m_root + "/loop").c_str()), 0);
        ASSERT_EQ(symlink("Notes", (m_root + "/linkdir").c_str()), 0);
        ASSERT_EQ(symlink("missing", (m_root + "/broken").c_str()), 0);
        // Mode 0 shuts out ordinary users but not root, which is why the checks on "locked" are
        // skipped when the effective user id is 0.
        chmod((m_root + "/locked").c_str(), 0);
    }
    void TearDown() override
    {
        // The folder is opened up again before the base class tears down, since a folder with mode
        // 0 cannot be listed by an ordinary user who wants to remove the tree.
        chmod((m_root + "/locked").c_str(), 0755);
        ItemTest::TearDown();
    }

    wxString Root() const { return wxString::FromUTF8(m_root); }
    wxString In(const char* name) const { return Root() + "/" + wxString::FromUTF8(name); }

    // The result has to stay in scope while menus made from it are in use: activators are given
    // its address, as the test of the large folder shows.
    std::unique_ptr<VoModalFolderMenu> Folders(int flags, const wxString& wildcard = wxS("*"))
    {
        return std::make_unique<VoModalFolderMenu>(m_controller, nullptr, wxS("Folder Selection"),
                                                   wxS("Choose."), wxEmptyString, flags, wildcard);
    }

    std::string m_root;
};

TEST(FolderPaths, AppendPathJoinsWithOneSeparator)
{
    // A separator goes in only when the path does not end with one and the name does not start
    // with one. A backslash at the end counts as well, so "C:\x\" and "abc" join without a slash.
    // An empty name still gets the separator: "/a" becomes "/a/".
    const struct
    {
        const char* path;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/home/u", "docs", "/home/u/docs"},
        {"/home/u/", "docs", "/home/u/docs"},
        {"/home/u", "/docs", "/home/u/docs"},
        {"/", "etc", "/etc"},
        {"C:\\x", "abc", "C:\\x/abc"},
        {"C:\\x\\", "abc", "C:\\x\\abc"},
        {"/a", "", "/a/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VoAppendPath(c.path, c.name, "/"), c.joined) << c.path << " + " << c.name;
    // The third argument is the separator to insert; the same path gave "C:\x/abc" with a slash in
    // the table above.
    EXPECT_EQ(VoAppendPath("C:\\x", "abc", "\\"), "C:\\x\\abc");
}

TEST(FolderPaths, MakeValidFileNameDropsUnsafeCharacters)
{
    // Dropped characters are not replaced, so "a:b/c" shrinks to "abc". The flag concerns spaces
    // alone: line breaks and tabs go even when it is true. A name made up entirely of dropped
    // characters comes back empty, and the caller has to handle that.
    const struct
    {
        const char* name;
        bool keepSpaces;
        const char* cleaned;
    } cases[] = {
        {"a:b/c", true, "abc"},
        {"\\/\"',()*?%$!{}[]+~#:;@<>|&^`", true, ""},
        {"my notes (old)", true, "my notes old"},
        {"my notes (old)", false, "mynotesold"},
        {"line\nbreak\ttab", true, "linebreaktab"},
        {"-dash.v2_final", true, "-dash.v2_final"},
        {"\xc3\xbcn\xc3\xaf", true, "\xc3\xbcn\xc3\xaf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VoMakeValidFileName(wxString::FromUTF8(c.name), c.keepSpaces).utf8_string(), c.cleaned)
            << c.name;
}

TEST_F(FolderMenuTest, PlacesStartWithTheHomeFolderAndTheFileSystem)
{
    auto modal = Folders(0);
    const std::vector<Row> rows = Rows(modal->GetMenu());
    // Cancel, the home folder and the file system are certain. Whatever follows depends on the
    // machine, so the number of rows has a lower bound and no exact value.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, "CANCEL") << "no Select, Go Up or New Folder among the places";
    EXPECT_EQ(rows[0].style, VoMENUITEM_BOLD);
    EXPECT_EQ(rows[1].label, "Home folder");
    EXPECT_EQ(rows[1].id, "Home folder");
    EXPECT_EQ(rows[1].description, "Browse " + TestHome().utf8_string());
    EXPECT_EQ(rows[1].style, 0);
    EXPECT_EQ(rows[2].label, "File system");
    EXPECT_EQ(rows[2].description, "Browse /");
    // "Browse " is seven characters long, so substr(7) leaves the bare path, which must be an
    // existing folder.
    for (size_t i = 3; i < rows.size(); ++i)
        EXPECT_TRUE(wxDirExists(wxString::FromUTF8(rows[i].description.substr(7)))) << rows[i].label;
}

TEST_F(FolderMenuTest, FolderMenuListsSubfoldersInCaseSensitiveOrder)
{
    auto modal = Folders(0);
    std::unique_ptr<VoMenu> menu(modal->BuildMenu(Root(), "tree", "tree", Root()));
    const std::vector<Row> rows = Rows(menu.get());
    // After the four commands the names follow by character value: "-" before capitals, capitals
    // before small letters, non-ASCII last. That puts "Notes" ahead of "a dir with spaces" and
    // "notes" after "loop". Both links to folders are listed; the broken link and the files are
    // not.
    const std::vector<std::string> expected = {
        "Select tree",       "Go Up",   "New Folder", "Cancel", "-dash", "Notes",
        "a dir with spaces", "linkdir", "locked",     "loop",   "notes", "\xc3\xbcn\xc3\xaf"};
    EXPECT_EQ(Labels(menu.get()), expected);
    EXPECT_EQ(rows[0].description, "Select the folder " + m_root);
    // The Select row has an empty id, so it has to be reached by its position, index 0, and not by
    // an id search.
    EXPECT_EQ(rows[0].id, "");
    EXPECT_EQ(rows[0].style, VoMENUITEM_BOLD);
    EXPECT_EQ(rows[2].id, "NEW FOLDER");
    EXPECT_EQ(rows[2].description, "Create a new folder.");
    EXPECT_EQ(rows[6].id, "a dir with spaces");
    EXPECT_EQ(rows[6].description, "Browse " + m_root + "/a dir with spaces");
    EXPECT_EQ(rows[6].style, 0) << "folders are plain where no files are listed";

    auto hidden = Folders(VoFOLDER_MENU_HIDDEN);
    std::unique_ptr<VoMenu> withHidden(hidden->BuildMenu(Root(), "tree", "tree", Root()));
    // Rows 0 to 3 are commands and row 4 is "-dash". "." sorts just after "-", which puts
    // ".hidden" at 5. The count grows by one and not by two because ".secret.txt" is a file, and
    // this menu lists folders.
    EXPECT_EQ(Labels(withHidden.get())[5], ".hidden");
    EXPECT_EQ(withHidden->GetItemCount(), menu->GetItemCount() + 1);
}

TEST_F(FolderMenuTest, FileMenuListsFoldersInBoldThenEveryMatchOfEachPattern)
{
    // Patterns are split at semicolons, and the blank before "*.md" must not count, or "c.md"
    // would be missed. The patterns filter files only: "Notes" matches none of them and is still
    // listed.
    auto modal = Folders(VoFOLDER_MENU_FILES, wxS("*.txt; *.md;a*"));
    std::unique_ptr<VoMenu> menu(modal->BuildMenu(Root(), "tree", "tree", Root()));
    const std::vector<std::string> labels = Labels(menu.get());
    // There is no Select row for the folder itself when files are wanted, so the commands take
    // three rows and the folders start at index 3. The matches of all patterns are sorted
    // together, which puts the two "a.txt" rows side by side; pattern by pattern, the second would
    // come after "c.md".
    const std::vector<std::string> expected = {"Go Up",
                                               "New Folder",
                                               "Cancel",
                                               "-dash",
                                               "Notes",
                                               "a dir with spaces",
                                               "linkdir",
                                               "locked",
                                               "loop",
                                               "notes",
                                               "\xc3\xbcn\xc3\xaf",
                                               "-lead.txt",
                                               "a.txt",
                                               "a.txt",
                                               "b.txt",
                                               "c.md"};
    EXPECT_EQ(labels, expected) << "a.txt matches two patterns; the broken link is left out";
    EXPECT_EQ(menu->GetItem(4)->GetStyle(), VoMENUITEM_BOLD);
    VoMenuItem* file = menu->FindItem(wxS("b.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetStyle(), 0);
    EXPECT_EQ(file->GetDescription().utf8_string(), "Examine " + m_root + "/b.txt");
    EXPECT_EQ(file->GetSubMenu(), nullptr) << "made when the file is first chosen";
    // Activate is called on the activator directly and returns the menu to enter. The first call
    // builds it and hangs it on the item; the second must return the same pointer and not replace
    // a menu that others may be pointing to.
    VoMenu* fileMenu = file->GetActivator()->Activate(m_controller, file);
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(file->GetSubMenu(), fileMenu);
    EXPECT_EQ(file->GetActivator()->Activate(m_controller, file), fileMenu) << "and kept";
    EXPECT_EQ(file->GetSubMenu()->GetLabel(), "Select b.txt");
    EXPECT_EQ(Labels(file->GetSubMenu()), (std::vector<std::string>{"Select b.txt", "Go Up", "Cancel"}));
    EXPECT_EQ(file->GetSubMenu()->GetItem(0)->GetDescription().utf8_string(),
              "Select the file " + m_root + "/b.txt");

    auto hidden = Folders(VoFOLDER_MENU_FILES | VoFOLDER_MENU_HIDDEN, wxS("*.txt"));
    std::unique_ptr<VoMenu> withHidden(hidden->BuildMenu(Root(), "tree", "tree", Root()));
    // The pattern "*.txt" matches ".secret.txt" too, so it is the flag and not the pattern that
    // keeps hidden files out of the earlier menu.
    EXPECT_NE(withHidden->FindItem(wxS(".secret.txt")), nullptr);
    EXPECT_NE(withHidden->FindItem(wxS(".hidden")), nullptr);
    EXPECT_EQ(menu->FindItem(wxS(".secret.txt")), nullptr);
}

TEST_F(FolderMenuTest, UnreadableFoldersAreEmptyAndLinkLoopsAreBuiltOnlyAsEntered)
{
    auto modal = Folders(VoFOLDER_MENU_FILES);
    if (geteuid() != 0)
    {
        // The command rows are still there when the folder cannot be read, so the user can go up
        // or cancel.
        std::unique_ptr<VoMenu> locked(modal->BuildMenu(In("locked"), "locked", "locked", In("locked")));
        EXPECT_EQ(Labels(locked.get()), (std::vector<std::string>{"Go Up", "New Folder", "Cancel"}));
    }

    // Down the loop: each menu is built when it is entered, until the system
    // stops following that many links and the loop is no folder any more.
    std::unique_ptr<VoMenu> top(modal->BuildMenu(Root(), "tree", "tree", Root()));
    // This pointer only walks down. The first menu is owned by "top", and each deeper one hangs on
    // the "loop" item it was entered through.
    VoMenu* menu = top.get();
    wxString path = Root();
    int levels = 0;
    // FindItem returns null at the depth where the path holds more links than the system will
    // follow, because "loop" no longer counts as a folder there. The limit of 1000 inside stops
    // the test if that never happens.
    while (VoMenuItem* loop = menu->FindItem(wxS("loop")))
    {
        ASSERT_LT(levels, 1000) << "the loop never ended";
        EXPECT_EQ(loop->GetSubMenu(), nullptr) << "not built before it is entered";
        menu = loop->GetActivator()->Activate(m_controller, loop);
        ASSERT_NE(menu, nullptr);
        // The path grows by one "/loop" at each level and is not resolved. If the links were
        // resolved, every level would be the tree itself and the walk would have no end.
        path += "/loop";
        EXPECT_EQ(menu->GetDescription(), path);
        ++levels;
    }
    // The number of links followed is up to the system, so only a lower bound is checked.
    EXPECT_GE(levels, 30);
}

TEST_F(FolderMenuTest, StartMenuWalkOpensWhereTheValueIsWithItSelected)
{
    Start();
    VoMenu* current = m_controller->GetCurrentMenu();
    const struct
    {
        int flags;
        const char* path;
        const char* menuFolder; // relative to the tree; null: no start menu
        const char* selected;
    } cases[] = {
        {0, "Notes", "", "Notes"},
        {0, "notes", "", "notes"},
        {0, "Notes/", "", "Notes"},
        {VoFOLDER_MENU_FILES, "Notes/inner.txt", "Notes", "inner.txt"},
        {0, "Notes/gone/deeper", "Notes", nullptr},
        {0, "Notes/deep", "Notes", "deep"},
        {0, "a dir with spaces", "", "a dir with spaces"},
        {0, "", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        // Each case gets its own modal menu, so that submenus and selections left by one walk
        // cannot help the next.
        auto modal = Folders(c.flags);
        const wxString path = c.path[0] ? In(c.path) : wxString();
        VoMenu* start = VoFolderActivator::FindStartMenu(*modal, m_controller, path);
        EXPECT_EQ(m_controller->GetCurrentMenu(), current) << "the walk leaves the controller alone";
        if (!c.menuFolder)
        {
            EXPECT_EQ(start, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(start, nullptr) << c.path;
        EXPECT_EQ(start->GetDescription(), c.menuFolder[0] ? In(c.menuFolder) : Root()) << c.path;
        if (c.selected)
        {
            ASSERT_NE(start->GetCurrentItem(), nullptr);
            EXPECT_EQ(start->GetCurrentItem()->GetLabel().utf8_string(), c.selected) << c.path;
        }
    }
}

TEST_F(FolderMenuTest, NewFolderIsMadeListedAndSelectedOrTheUserIsToldWhyNot)
{
    Start();
    auto modal = Folders(VoFOLDER_MENU_FILES);
    VoMenu* menu = modal->BuildMenu(Root(), "tree", "tree", Root());
    // Hung below a home item, so that it is shown and deleted with the tree.
    m_delta->SetSubMenu(menu);
    m_controller->ShowMenu(menu, m_delta, nullptr, 0);
    VoMenuItem* newFolder = menu->FindItem(wxS("NEW FOLDER"));
    ASSERT_NE(newFolder, nullptr);
    // The count includes the command rows. As a new folder is appended, it is also the index at
    // which the new item will be found.
    const size_t before = menu->GetItemCount();

    // The folder on disk gets the cleaned name "abc", while the label keeps what was typed,
    // "a:b/c". The checks below look for each in its own place.
    wxTEST_DIALOG(m_controller->ActivateItem(newFolder), TypeName("a:b/c"));
    EXPECT_TRUE(wxDirExists(In("abc")));
    struct stat st;
    ASSERT_EQ(stat(In("abc").fn_str(), &st), 0);
    // umask can only be read by setting it, so it is set to 0 and put back at once. It belongs to
    // the whole process. With a mask of 022 the expected mode is 0755.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0777u & ~mask) << "the umask applies";
    ASSERT_EQ(menu->GetItemCount(), before + 1);
    // The new item is not sorted in: "abc" would belong among the folders, but it comes last, even
    // after the files. Inserting it in order would shift the other rows while the user is in the
    // menu.
    VoMenuItem* added = menu->GetItem(before);
    EXPECT_EQ(added->GetLabel(), "a:b/c");
    EXPECT_EQ(added->GetDescription(), "Browse " + In("abc"));
    EXPECT_EQ(added->GetStyle(), VoMENUITEM_ITALIC);
    EXPECT_EQ(menu->GetCurrentItem(), added);
    EXPECT_EQ(m_controller->GetCurrentMenu(), menu);
    const std::vector<std::string> spoken = Spoken();
    ASSERT_FALSE(spoken.empty());
    // Positions are spoken from 1, so the item at index "before" is announced as number before +
    // 1.
    EXPECT_NE(spoken.back().find(" Item " + std::to_string(before + 1) + ", a:b/c (selected).\n"),
              std::string::npos)
        << spoken.back();

    // The three refusals differ in cause: nothing is left of the name after cleaning, a folder has
    // the name, or a file has it. The first message quotes the typed text; the other two give the
    // full path.
    const struct
    {
        const char* typed;
        std::string told;
    } refusals[] = {
        {"?*//",
         "Sorry, \"?*//\" holds no character that a folder name can use. Select this item to continue."},
        {"Notes", "Sorry, " + m_root + "/Notes exists already. Select this item to continue."},
        {"b.txt", "Sorry, " + m_root + "/b.txt exists already. Select this item to continue."},
    };
    for (const auto& refusal : refusals)
    {
        // The text is copied out while the alert is the current menu, because by the time
        // ActivateItem returns the folder menu is current again.
        std::string told;
        Inside(
            [&]
            {
                VoMenu* alert = m_controller->GetCurrentMenu();
                told = alert->GetDescription().utf8_string();
                EXPECT_EQ(Labels(alert), (std::vector<std::string>{"No folder was made"}));
                Choose(wxS("MAINITEM"));
            });
        wxTEST_DIALOG(m_controller->ActivateItem(newFolder), TypeName(refusal.typed));
        EXPECT_EQ(told, refusal.told);
        EXPECT_EQ(menu->GetItemCount(), before + 1) << refusal.typed;
        EXPECT_EQ(m_controller->GetCurrentMenu(), menu);
    }
    if (geteuid() != 0)
    {
        VoMenu* lockedMenu = modal->BuildMenu(In("locked"), "locked", "locked", In("locked"));
        // This menu hangs on another home item because m_delta already holds the first one, which
        // is still in use.
        m_epsilon->SetSubMenu(lockedMenu);
        m_controller->ShowMenu(lockedMenu, m_epsilon, nullptr, 0);
        std::string told;
        Inside(
            [&]
            {
                told = m_controller->GetCurrentMenu()->GetDescription().utf8_string();
                Choose(wxS("MAINITEM"));
            });
        wxTEST_DIALOG(m_controller->ActivateItem(lockedMenu->FindItem(wxS("NEW FOLDER"))), TypeName("new"));
        EXPECT_EQ(told, "Sorry, the folder " + m_root +
                            "/locked/new could not be made (Permission denied). "
                            "Select this item to continue.");
    }
}

// Browsing into a folder that cannot be read, or one removed since its menu
// was built, tells why in an alert and leaves the user where they were.
TEST_F(FolderMenuTest, AnUnreadableOrVanishedFolderIsToldAndTheUserStaysWhereTheyWere)
{
    Start();
    auto modal = Folders(0);
    VoMenu* menu = modal->BuildMenu(Root(), "tree", "tree", Root());
    m_delta->SetSubMenu(menu);
    m_controller->ShowMenu(menu, m_delta, nullptr, 0);
    VoMenuItem* spaces = menu->FindItem(wxS("a dir with spaces"));
    ASSERT_NE(spaces, nullptr);
    // The folder is entered once while it exists, so its item has a submenu already built when the
    // folder is removed. That tells a fresh look at the disk from reuse of the old menu.
    ASSERT_TRUE(m_controller->ActivateItem(spaces));
    ASSERT_EQ(m_controller->GetCurrentMenu(), spaces->GetSubMenu()) << "read while it is there";
    m_controller->ShowMenu(menu, m_delta, nullptr, 0);
    // rmdir removes only empty folders, which is why this one is used and not "Notes".
    ASSERT_EQ(rmdir(In("a dir with spaces").fn_str()), 0);

    struct Case
    {
        const char* folder;
        std::string told;
    };
    std::vector<Case> cases = {
        {"a dir with spaces",
         "Sorry, the folder " + m_root + "/a dir with spaces is gone. Select this item to continue."}};
    if (geteuid() != 0)
        cases.push_back(
            {"locked", "Sorry, the folder " + m_root +
                           "/locked cannot be read (Permission denied). Select this item to continue."});
    for (const Case& c : cases)
    {
        // The menu was built before the removal and is not read again, so the vanished folder
        // still has an item that can be activated.
        VoMenuItem* item = menu->FindItem(wxString::FromUTF8(c.folder));
        ASSERT_NE(item, nullptr) << c.folder;
        std::string told;
        Inside(
            [&]
            {
                VoMenu* alert = m_controller->GetCurrentMenu();
                told = alert->GetDescription().utf8_string();
                EXPECT_EQ(Labels(alert), (std::vector<std::string>{"The folder was not opened"}));
                Choose(wxS("MAINITEM"));
            });
        m_controller->ActivateItem(item);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(m_controller->GetCurrentMenu(), menu) << c.folder;
        // For the removed folder this means that the submenu from the first visit has been
        // dropped. Had it stayed, the item would go on offering a folder that is gone.
        EXPECT_EQ(item->GetSubMenu(), nullptr) << "nothing kept of " << c.folder;
    }
}

// A folder too large to read before the first words is read in the
// background: its menu is shown at once, its entries join it in order, the
// list shows every one of them, and walking to one of its files finds it.
TEST_F(FolderMenuTest, ALargeFolderIsReadInTheBackgroundAndListsEveryEntryInOrder)
{
    const std::string big = m_root + "/big";
    ASSERT_EQ(mkdir(big.c_str(), 0755), 0);
    std::vector<std::string> files;
    for (unsigned i = 0; i < 2600; ++i)
    {
        // The multiplication scatters the numbers, so that the files are not created in sorted
        // order: 0 gives "f0.txt" and 1 gives "f56132.txt". The names must be distinct, since a
        // repeated one would be in the expected list twice but on disk once.
        const std::string name = "f" + std::to_string((i * 2654435761u) % 100003u) + ".txt";
        std::ofstream(big + "/" + name) << "";
        files.push_back(name);
    }
    for (const char* dir : {"sub", "Sub"})
        ASSERT_EQ(mkdir((big + "/" + dir).c_str(), 0755), 0);
    // The names are compared as text and not as numbers, so "f10.txt" comes before "f2.txt". The
    // menu has to use the same order.
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected = {"Go Up", "New Folder", "Cancel", "Sub", "sub"};
    expected.insert(expected.end(), files.begin(), files.end());

    auto modal = Folders(VoFOLDER_MENU_FILES);
    VoMenuItem* entry =
        new VoMenuItem(wxS("big"), wxS("Browse"), wxS("big"),
                       new VoFolderMenuActivator(modal.get(), VoFOLDER_ACTION_BROWSE, In("big"), wxS("big")));
    ShowWith(entry);
    ASSERT_TRUE(m_controller->ActivateItem(entry));
    VoMenu* menu = m_controller->GetCurrentMenu();
    ASSERT_EQ(menu, entry->GetSubMenu());
    // The menu is already current here while entries may still be on their way. The event loop has
    // to run for them to arrive, so the test pumps events until none are pending or the time limit
    // is reached.
    ASSERT_TRUE(PumpUntil([&] { return !menu->HasPendingItems(); }, 10000));
    ASSERT_EQ(menu->GetItemCount(), expected.size());
    VoMenuListCtrl* list = m_window.m_list;
    ASSERT_EQ(list->GetItemCount(), static_cast<int>(expected.size())) << "listed again as the entries came";
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1).utf8_string(), expected.back());
    // Three commands and "Sub" come first, so "sub" is row 4 and row 5 is the first file.
    EXPECT_EQ(list->GetItemText(4), "sub");
    EXPECT_EQ(list->GetItemFont(4).GetWeight(), wxFONTWEIGHT_BOLD) << "folders stand out";
    EXPECT_EQ(list->GetItemFont(5).GetWeight(), wxFONTWEIGHT_NORMAL);
    // PeekItem returns null for an entry that has not become an item yet, so counting does not
    // change the count. This has to come before Labels, which makes an item of every entry.
    size_t made = 0;
    for (size_t i = 0; i < menu->GetItemCount(); ++i)
        made += menu->PeekItem(i) != nullptr;
    EXPECT_LT(made, 10u) << "entries become items only when reached";
    EXPECT_EQ(Labels(menu), expected);
    std::unique_ptr<VoMenu> direct(modal->BuildMenu(In("big"), "big", "big", In("big")));
    EXPECT_FALSE(direct->HasPendingItems()) << "read whole when asked directly";
    EXPECT_EQ(Labels(direct.get()), expected);

    // A second modal menu makes the walk read the folder itself and not profit from the menu
    // filled above.
    auto walk = Folders(VoFOLDER_MENU_FILES);
    // Entry 1234 of the sorted names lies deep in the list, at row 1239 after the three commands
    // and two folders. Reaching it must not make items of the rows before it, which the count at
    // the end checks.
    VoMenu* start = VoFolderActivator::FindStartMenu(*walk, m_controller, In(("big/" + files[1234]).c_str()));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetDescription(), In("big"));
    ASSERT_NE(start->GetCurrentItem(), nullptr);
    EXPECT_EQ(start->GetCurrentItem()->GetLabel().utf8_string(), files[1234]);
    made = 0;
    for (size_t i = 0; i < start->GetItemCount(); ++i)
        made += start->PeekItem(i) != nullptr;
    EXPECT_LT(made, 10u);
}

TEST_F(FolderMenuTest, ItemLabelsShowThePathAndItsLastPart)
{
    wxString value;
    VoFolderMenuItem folder(wxS("Program location: %FILE%"), wxS("%FOLDER% | %FOLDERNAME% | %FILENAME%"),
                            wxS("PROGRAM"), wxEmptyString, wxS("*"), 4);
    folder.SetValidator(new VoFolderValidator(&value));
    // The item takes its path from the validator's variable at this point. The variable is empty,
    // so every placeholder shows "none".
    folder.GetActivator()->BeforeDisplay(nullptr, &folder);
    EXPECT_EQ(folder.GetLabel(), "Program location: none");
    EXPECT_EQ(folder.GetDescription(), "none | none | none");
    EXPECT_EQ(folder.GetKind(), "folder selector");
    EXPECT_EQ(folder.GetCaption(), "Folder Selection");
    EXPECT_EQ(folder.GetFlags(), 4) << "other bits are kept";
    EXPECT_TRUE(folder.IsDynamic());

    value = In("Notes/inner.txt");
    folder.GetActivator()->BeforeDisplay(nullptr, &folder);
    // %FOLDER% gives the whole path, while %FOLDERNAME% and %FILENAME% both give its last part,
    // whether that is a file or a folder.
    EXPECT_EQ(folder.GetDescription(), value + " | inner.txt | inner.txt");
    // SetPath writes through the validator itself, so no TransferDataFromMenu call is needed to
    // update the variable.
    folder.SetPath(In("notes"));
    EXPECT_EQ(value, In("notes")) << "written at once";

    // The flags are passed as 0 and read back as VoFOLDER_MENU_FILES: the file item adds that bit
    // itself. It has no validator, so its path is the one given here.
    VoFileMenuItem file(wxS("%FILENAME%"), wxS("%FILE%"), wxS("F"), wxS("/usr/bin/espeak"), wxS("*"), 0);
    EXPECT_EQ(file.GetFlags(), VoFOLDER_MENU_FILES);
    EXPECT_EQ(file.GetKind(), "file selector");
    EXPECT_EQ(file.GetCaption(), "File Selection");
    std::unique_ptr<VoMenuItem> copy(file.Clone());
    ASSERT_TRUE(copy->IsKindOf(wxCLASSINFO(VoFileMenuItem)));
    EXPECT_EQ(static_cast<VoFileMenuItem*>(copy.get())->GetPath(), "/usr/bin/espeak");
}

TEST_F(FolderMenuTest, ChoosingOrCancellingInTheModalMenuSetsOrKeepsThePath)
{
    wxString value = In("Notes");
    VoFolderMenuItem* item =
        new VoFolderMenuItem(wxS("Folder: %FOLDERNAME%"), wxS("%FOLDER%"), wxS("FOLDER"), value, wxS("*"), 0);
    item->SetValidator(new VoFolderValidator(&value));
    ShowWith(item);

    // Opens in the tree with Notes selected; its own menu's Select chooses it.
    Inside(
        [&]
        {
            VoMenu* menu = m_controller->GetCurrentMenu();
            EXPECT_EQ(menu->GetDescription(), Root());
            ASSERT_NE(menu->GetCurrentItem(), nullptr);
            EXPECT_EQ(menu->GetCurrentItem()->GetLabel(), "Notes");
            // Choosing "notes" only enters that folder. The path is set by the Select row of the
            // folder's own menu.
            Choose(wxS("notes"));
            // The Select row belongs to a menu that is not current until the choice above has been
            // handled, so this step is put off with CallAfter. Row 0 is taken by position because
            // its id is empty.
            wxTheApp->CallAfter([&]
                                { m_controller->ActivateItem(m_controller->GetCurrentMenu()->GetItem(0)); });
        });
    m_controller->ActivateItem(item);
    EXPECT_EQ(value, In("notes"));
    EXPECT_EQ(item->GetLabel(), "Folder: notes");
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);

    // Escape at the top of the places cancels: nothing changes.
    Inside(
        [&]
        {
            // The modal menu opens deep in the tree, at the current value, so one step up would
            // only reach the parent folder. The loop climbs to the modal menu at the top, and the
            // GoUp after it is the one that cancels.
            while (m_controller->GetCurrentMenu()->GetParentItem() &&
                   !m_controller->GetCurrentMenu()->IsModal())
                m_controller->GoUp();
            m_controller->GoUp();
        });
    m_controller->ActivateItem(item);
    EXPECT_EQ(value, In("notes"));
    // Depth 0 shows that both the confirmed and the cancelled run have left their modal state.
    EXPECT_EQ(m_viewManager.GetModalDepth(), 0);
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
}

} // namespace

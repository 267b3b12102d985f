// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuModelFixtures.h"
#include "support/TestSupport.h"

#include <wx/app.h>
#include <wx/event.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace vo::test;

namespace
{

// Tests who owns what in the menu model, how copies behave, and how items are looked up,
// transferred, scheduled for deletion and made on demand. Many tests build menus from counted
// objects, act on them through the model's own methods, then ask the census how many objects of a
// kind are live or have died. Ownership runs downward: a menu deletes its items, and an item
// deletes its submenu, activator, validator and data. The links back up, from item to menu or
// submenu to item, have to be cleared when either end goes. Pending deletions are kept in a list
// shared by the whole class, so tests using it must leave it empty.
struct Tree
{
    // Raw pointer that the test has to delete. The rest of the tree hangs from it and goes with
    // it.
    CountedMenu* home = nullptr;
    int items = 0;
};

// home: A (submenu: A1 (submenu: A1a, A1b), A2), B; every item carries
// an activator, a validator and data.
CountedItem* FullItem(const wxString& id)
{
    // Nothing owns the returned item until the caller adds it to a menu. The three attached
    // objects belong to the item from here on.
    CountedItem* item = new CountedItem(id);
    item->SetActivator(new CountedActivator);
    item->SetValidator(new CountedValidator);
    item->SetData(new CountedData);
    return item;
}

// Returns only the root pointer and the item count, so copying a Tree copies no menu. The 6 items
// are A, A1, A1a, A1b, A2 and B, and they sit in 3 menus: Home, A menu and A1 menu. The tests
// below rely on these numbers, so a change to the shape means changing them too.
Tree BuildTree()
{
    Tree tree;
    tree.home = new CountedMenu("Home");
    CountedItem* a = FullItem("A");
    CountedMenu* aMenu = new CountedMenu("A menu");
    CountedItem* a1 = FullItem("A1");
    CountedMenu* a1Menu = new CountedMenu("A1 menu");
    a1Menu->AddItem(FullItem("A1a"));
    a1Menu->AddItem(FullItem("A1b"));
    a1->SetSubMenu(a1Menu);
    aMenu->AddItem(a1);
    aMenu->AddItem(FullItem("A2"));
    a->SetSubMenu(aMenu);
    tree.home->AddItem(a);
    tree.home->AddItem(FullItem("B"));
    tree.items = 6;
    return tree;
}

} // namespace

class MenuOwnershipTest : public CensusTest
{
};

TEST_F(MenuOwnershipTest, DeletingHomeMenuDeletesEveryObjectOnce)
{
    Tree tree = BuildTree();
    ASSERT_EQ(6u, census().Live("item"));
    ASSERT_EQ(3u, census().Live("menu"));
    ASSERT_EQ(6u, census().Live("activator"));
    ASSERT_EQ(6u, census().Live("validator"));
    ASSERT_EQ(6u, census().Live("data"));

    // One delete has to travel down three menu levels: Home deletes A, A deletes its submenu, and
    // so on to A1a and A1b.
    delete tree.home;

    for (const char* kind : {"item", "menu", "activator", "validator", "data"})
    {
        EXPECT_EQ(0u, census().Live(kind)) << kind;
    }
    // No live objects shows that nothing leaked. The exact number of deaths shows that no item or
    // menu was destroyed twice on the way down.
    EXPECT_EQ(6, census().Deaths("item"));
    EXPECT_EQ(3, census().Deaths("menu"));
}

TEST_F(MenuOwnershipTest, DeletingAnItemLeavesNoEntryBehind)
{
    // The menu lives on the stack and deletes the items it still holds, ONE and THREE, when the
    // test ends.
    CountedMenu menu;
    std::vector<CountedItem*> items;
    for (const char* id : {"ONE", "TWO", "THREE"})
    {
        items.push_back(new CountedItem(id));
        menu.AddItem(items.back());
    }
    CountedMenu* sub = new CountedMenu("sub");
    items[1]->SetSubMenu(sub);

    // Deleting an item directly, without RemoveItem first, must make it take itself out of its
    // parent. Otherwise the menu would keep a dangling pointer and delete it again at the end of
    // the test.
    delete items[1];

    ASSERT_EQ(2u, menu.GetItemCount());
    EXPECT_EQ(items[0], menu.GetItem(0));
    EXPECT_EQ(items[2], menu.GetItem(1));
    // Two items remain, so index 2 is now one past the end and gives null. THREE has moved from
    // position 2 to position 1.
    EXPECT_EQ(nullptr, menu.GetItem(2));
    EXPECT_EQ(nullptr, menu.FindItem("TWO"));
    EXPECT_EQ(1, items[2]->GetPosition());
    EXPECT_FALSE(census().IsLive("menu", sub)) << "the item's submenu goes with it";
}

TEST_F(MenuOwnershipTest, RemovedItemOutlivesItsMenu)
{
    CountedMenu* menu = new CountedMenu;
    CountedItem* kept = new CountedItem("KEPT");
    menu->AddItem(kept);
    menu->AddItem(new CountedItem("OTHER"));

    // RemoveItem hands ownership back to the caller without deleting the item. The item forgets
    // its parent, and its position falls back to 0, the value for an item in no menu.
    menu->RemoveItem(kept);
    EXPECT_EQ(nullptr, kept->GetParent());
    EXPECT_EQ(0, kept->GetPosition());
    menu->RemoveItem(kept); // no longer held: ignored
    EXPECT_EQ(1u, menu->GetItemCount());

    delete menu;
    EXPECT_TRUE(census().IsLive("item", kept));
    delete kept; // must not reach into the deleted menu
    EXPECT_EQ(0u, census().Live("item"));
}

TEST_F(MenuOwnershipTest, SetSubMenuNullUnlinksWithoutDeleting)
{
    CountedItem item("OWNER");
    CountedMenu* sub = new CountedMenu("sub");
    item.SetSubMenu(sub);
    ASSERT_EQ(&item, sub->GetParentItem());

    // Setting a null submenu only cuts the link at both ends. The menu then belongs to the caller,
    // which is why the test deletes it itself.
    item.SetSubMenu(nullptr);

    EXPECT_EQ(nullptr, item.GetSubMenu());
    EXPECT_EQ(nullptr, sub->GetParentItem());
    EXPECT_TRUE(census().IsLive("menu", sub));
    delete sub;
    EXPECT_EQ(nullptr, item.GetSubMenu());
}

TEST_F(MenuOwnershipTest, ReplacedSubMenuNoLongerReachesTheItem)
{
    CountedItem item("OWNER");
    CountedMenu* oldSub = new CountedMenu("old");
    CountedMenu* newSub = new CountedMenu("new");
    item.SetSubMenu(oldSub);
    // Replacing a submenu releases the old one instead of deleting it, so oldSub is the test's to
    // delete while newSub goes with the item.
    item.SetSubMenu(newSub);

    EXPECT_EQ(nullptr, oldSub->GetParentItem());
    delete oldSub; // detaching it must not unlink the new submenu
    EXPECT_EQ(newSub, item.GetSubMenu());
    EXPECT_EQ(&item, newSub->GetParentItem());
}

TEST_F(MenuOwnershipTest, DetachClearsBothLinks)
{
    CountedItem item("OWNER");
    CountedMenu* sub = new CountedMenu("sub");
    item.SetSubMenu(sub);

    // Cuts the same two links as SetSubMenu(nullptr), but starting from the submenu's side.
    // Ownership passes to the test here as well.
    sub->Detach();

    EXPECT_EQ(nullptr, item.GetSubMenu());
    EXPECT_EQ(nullptr, sub->GetParentItem());
    EXPECT_TRUE(census().IsLive("menu", sub));
    sub->Detach(); // nothing left to unlink
    delete sub;
}

TEST_F(MenuOwnershipTest, SetActivatorAndValidator)
{
    CountedItem item("ITEM");
    CountedActivator* first = new CountedActivator;
    item.SetActivator(first);
    EXPECT_EQ(&item, first->GetMenuItem());

    // The setter has to notice that it already holds this pointer. Deleting the old activator
    // before storing the new one would leave the item with a dangling pointer.
    item.SetActivator(first);
    EXPECT_TRUE(census().IsLive("activator", first)) << "setting the same activator keeps it";
    EXPECT_EQ(first, item.GetActivator());

    CountedActivator* second = new CountedActivator;
    // Unlike a submenu, a replaced activator is deleted at once, and so is a replaced validator.
    item.SetActivator(second);
    EXPECT_FALSE(census().IsLive("activator", first));
    EXPECT_EQ(&item, second->GetMenuItem());

    // Null empties the slot and deletes what was in it, so no activator is left alive.
    item.SetActivator(nullptr);
    EXPECT_EQ(nullptr, item.GetActivator());
    EXPECT_EQ(0u, census().Live("activator"));

    CountedValidator* validator = new CountedValidator;
    item.SetValidator(validator);
    EXPECT_EQ(&item, validator->GetMenuItem());
    item.SetValidator(validator);
    EXPECT_TRUE(census().IsLive("validator", validator));
    item.SetValidator(new CountedValidator);
    EXPECT_FALSE(census().IsLive("validator", validator));
    item.SetValidator(nullptr);
    EXPECT_EQ(nullptr, item.GetValidator());
    EXPECT_EQ(0u, census().Live("validator"));
}

class MenuCopyTest : public CensusTest
{
};

TEST_F(MenuCopyTest, CloneIsSeparateAndPointsAtItself)
{
    Tree tree = BuildTree();
    VoMenuItem* source = tree.home->FindItem("A");
    source->SetStyle(VoMENUITEM_ITALIC);
    source->SetKind("choice");
    source->SetDescription("desc");
    source->SetDynamic(true);
    // The fields are set to values a new item is not expected to carry by chance, so a field that
    // Clone leaves out shows up in the checks below.
    source->Enable(false);

    VoMenuItem* copy = source->Clone();

    // Clone returns a plain VoMenuItem pointer. The cast shows that the object behind it is still
    // the derived class.
    ASSERT_NE(nullptr, dynamic_cast<CountedItem*>(copy)) << "clone keeps the class";
    EXPECT_EQ(nullptr, copy->GetParent()) << "a copy starts detached";
    EXPECT_EQ("A", copy->GetId());
    EXPECT_EQ("A", copy->GetLabel());
    EXPECT_EQ("choice", copy->GetKind());
    EXPECT_EQ("desc", copy->GetDescription());
    EXPECT_EQ(VoMENUITEM_ITALIC, copy->GetStyle());
    EXPECT_TRUE(copy->IsDynamic());
    EXPECT_FALSE(copy->IsEnabled());

    ASSERT_NE(nullptr, copy->GetActivator());
    EXPECT_NE(source->GetActivator(), copy->GetActivator());
    // A cloned activator must point at the new item. If it kept the source's pointer, it would act
    // on the wrong item and dangle once the source is deleted.
    EXPECT_EQ(copy, copy->GetActivator()->GetMenuItem());
    EXPECT_EQ(source, source->GetActivator()->GetMenuItem());
    ASSERT_NE(nullptr, copy->GetValidator());
    EXPECT_NE(source->GetValidator(), copy->GetValidator());
    EXPECT_EQ(copy, copy->GetValidator()->GetMenuItem());
    ASSERT_NE(nullptr, copy->GetData());
    EXPECT_NE(source->GetData(), copy->GetData());

    VoMenu* sub = copy->GetSubMenu();
    ASSERT_NE(nullptr, sub);
    EXPECT_NE(source->GetSubMenu(), sub);
    EXPECT_EQ(copy, sub->GetParentItem());
    ASSERT_EQ(2u, sub->GetItemCount());
    // Goes one level down to show that parent links are rebuilt throughout the copied subtree and
    // not just at its top.
    VoMenuItem* a1Copy = sub->GetItem(0);
    EXPECT_NE(source->GetSubMenu()->GetItem(0), a1Copy);
    EXPECT_EQ(sub, a1Copy->GetParent());
    ASSERT_NE(nullptr, a1Copy->GetSubMenu());
    EXPECT_EQ(a1Copy, a1Copy->GetSubMenu()->GetParentItem());
    EXPECT_EQ(2u, a1Copy->GetSubMenu()->GetItemCount());
    EXPECT_EQ(a1Copy->GetSubMenu(), a1Copy->GetSubMenu()->GetItem(1)->GetParent());

    // 6 originals plus 5 copies make 11. B is not below A, so it is not copied.
    EXPECT_EQ(2u * tree.items - 1, census().Live("item")) << "A and its four descendants were cloned";

    // Deleting the copy must bring the counts back to the original 6 items and 3 menus and leave
    // the source's own links untouched.
    delete copy;
    EXPECT_EQ(static_cast<size_t>(tree.items), census().Live("item"));
    EXPECT_EQ(3u, census().Live("menu"));
    EXPECT_EQ(source, source->GetSubMenu()->GetParentItem());
    EXPECT_EQ(2u, source->GetSubMenu()->GetItemCount());
    delete tree.home;
    EXPECT_EQ(0u, census().Live("item"));
}

TEST_F(MenuCopyTest, DeletingTheSourceLeavesTheCopyWhole)
{
    Tree tree = BuildTree();
    VoMenuItem* copy = tree.home->FindItem("A")->Clone();

    // Takes away the 6 originals and leaves the 5 cloned items. A pointer still shared between the
    // two trees would dangle from here on.
    delete tree.home;

    EXPECT_EQ(5u, census().Live("item"));
    ASSERT_NE(nullptr, copy->GetSubMenu());
    VoMenuItem* a1 = copy->GetSubMenu()->FindItem("A1");
    ASSERT_NE(nullptr, a1);
    EXPECT_EQ(a1, a1->GetActivator()->GetMenuItem());
    ASSERT_NE(nullptr, a1->GetSubMenu()->FindItem("A1b"));
    delete copy;
    for (const char* kind : {"item", "activator", "validator", "data"})
        EXPECT_EQ(0u, census().Live(kind)) << kind;
}

TEST_F(MenuCopyTest, CopyFromAnEmptyItemClearsEverySlot)
{
    CountedItem target("TARGET");
    target.SetActivator(new CountedActivator);
    target.SetValidator(new CountedValidator);
    target.SetData(new CountedData);
    CountedMenu* oldSub = new CountedMenu("old");
    oldSub->AddItem(new CountedItem("CHILD"));
    target.SetSubMenu(oldSub);

    // Has no activator, validator, data or submenu. Copying from it must therefore empty the
    // target's slots, not skip them because there is nothing to copy.
    CountedItem empty;
    empty.SetLabel("Empty");
    target.Copy(empty);

    EXPECT_EQ(nullptr, target.GetActivator());
    EXPECT_EQ(nullptr, target.GetValidator());
    EXPECT_EQ(nullptr, target.GetData());
    EXPECT_EQ(nullptr, target.GetSubMenu());
    EXPECT_EQ("Empty", target.GetLabel());
    EXPECT_EQ("", target.GetId());
    for (const char* kind : {"activator", "validator", "data", "menu"})
    {
        EXPECT_EQ(0u, census().Live(kind)) << kind;
        EXPECT_EQ(1, census().Deaths(kind)) << kind;
    }
    // Three items existed before the copy: target, CHILD and empty. CHILD died with the old
    // submenu, which leaves two.
    EXPECT_EQ(2u, census().Live("item")) << "the old submenu's item went with it";
}

TEST_F(MenuCopyTest, CopyReplacesEveryOldObjectOnce)
{
    CountedItem source("SOURCE");
    source.SetActivator(new CountedActivator);
    source.SetValidator(new CountedValidator);
    source.SetData(new CountedData(7));
    CountedItem target("TARGET");
    CountedActivator* oldActivator = new CountedActivator;
    CountedValidator* oldValidator = new CountedValidator;
    target.SetActivator(oldActivator);
    target.SetValidator(oldValidator);
    target.SetData(new CountedData(1));

    // The target's old objects are deleted and the source's are cloned. That leaves two of each
    // kind, one per item, and the target's data value goes from 1 to 7.
    target.Copy(source);

    EXPECT_FALSE(census().IsLive("activator", oldActivator));
    EXPECT_FALSE(census().IsLive("validator", oldValidator));
    EXPECT_EQ(2u, census().Live("activator"));
    EXPECT_EQ(2u, census().Live("validator"));
    EXPECT_EQ(2u, census().Live("data"));
    EXPECT_EQ(&target, target.GetActivator()->GetMenuItem());
    EXPECT_EQ(&target, target.GetValidator()->GetMenuItem());
    EXPECT_EQ(7, static_cast<CountedData*>(target.GetData())->m_value);

    // Without a check for self-copy, the old activator could be deleted before it is cloned from.
    target.Copy(target); // copying onto itself changes nothing
    EXPECT_EQ(&target, target.GetActivator()->GetMenuItem());
    EXPECT_EQ(2u, census().Live("activator"));
}

TEST_F(MenuCopyTest, CopyFromAnItemInsideOwnSubMenu)
{
    CountedItem target("TARGET");
    CountedMenu* sub = new CountedMenu("sub");
    CountedItem* child = new CountedItem("CHILD");
    child->SetActivator(new CountedActivator);
    sub->AddItem(child);
    target.SetSubMenu(sub);

    // The source sits inside the submenu that this copy deletes. Copy has to take what it needs
    // from child before letting the old submenu go, or it would read a destroyed item. The child
    // pointer must not be used after this line.
    target.Copy(*child);

    EXPECT_EQ("CHILD", target.GetId());
    EXPECT_EQ(nullptr, target.GetSubMenu());
    ASSERT_NE(nullptr, target.GetActivator());
    EXPECT_EQ(&target, target.GetActivator()->GetMenuItem());
    // The child's activator went with the submenu, so the one left is the target's.
    EXPECT_EQ(1u, census().Live("activator"));
}

TEST_F(MenuCopyTest, MenuCopyReplacesItemsAndFields)
{
    CountedMenu source("Title");
    source.SetId("SRC");
    source.SetDescription("About");
    source.SetSelection(1);
    source.SetModal(true);
    source.AddItem(new CountedItem("ONE"));
    source.AddItem(new CountedItem("TWO"));
    CountedMenu target("Old");
    CountedItem* stale = new CountedItem("STALE");
    target.AddItem(stale);

    target.Copy(source);

    EXPECT_FALSE(census().IsLive("item", stale));
    EXPECT_EQ("Title", target.GetLabel());
    EXPECT_EQ("SRC", target.GetId());
    EXPECT_EQ("About", target.GetDescription());
    EXPECT_EQ(1, target.GetSelection());
    EXPECT_TRUE(target.IsModal());
    EXPECT_EQ(nullptr, target.GetParentItem());
    ASSERT_EQ(2u, target.GetItemCount());
    // The selection is copied as an index. Index 1 in the new list is the copy of TWO, not the
    // source's own item.
    EXPECT_EQ("TWO", target.GetCurrentItem()->GetId());
    // The items are separate objects, and each set keeps its own menu as parent, so copying did
    // not move the source's items.
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(source.GetItem(i), target.GetItem(i));
        EXPECT_EQ(&target, target.GetItem(i)->GetParent());
        EXPECT_EQ(&source, source.GetItem(i)->GetParent());
    }
}

TEST(MenuLookupTest, FindItemIsExactAndCaseSensitive)
{
    VoMenu menu;
    menu.AddItem(new VoMenuItem("Cancel", "", "CANCEL"));
    menu.AddItem(new VoMenuItem("OK", "", "OK"));
    // Two items share the id OK, at index 1 and index 2. The case below expects index 1, so the
    // first match wins.
    VoMenuItem* secondOk = new VoMenuItem("OK again", "", "OK");
    menu.AddItem(secondOk);

    struct Case
    {
        const char* id;
        int expected; // index, or -1 for none
    };
    // "Cancel" is the label of the first item and still finds nothing, since only the id counts. A
    // trailing space, a prefix or an empty string does not match either.
    const Case cases[] = {
        {"CANCEL", 0}, {"Cancel", -1}, {"cancel", -1}, {"CANCEL ", -1}, {"CANC", -1}, {"OK", 1}, {"", -1},
    };
    for (const Case& c : cases)
    {
        VoMenuItem* expected = c.expected < 0 ? nullptr : menu.GetItem(c.expected);
        EXPECT_EQ(expected, menu.FindItem(c.id)) << "'" << c.id << "'";
    }
}

TEST(MenuLookupTest, CurrentItemOnlyInsideTheList)
{
    VoMenu empty;
    EXPECT_EQ(0, empty.GetSelection());
    EXPECT_EQ(nullptr, empty.GetCurrentItem());

    VoMenu menu;
    for (const char* id : {"A", "B", "C"})
        menu.AddItem(new VoMenuItem(id, "", id));
    EXPECT_EQ(menu.GetItem(0), menu.GetCurrentItem()) << "a new menu starts on its first item";

    struct Case
    {
        int selection;
        int expected;
    };
    // With three items, 0 to 2 are valid and 3 is one past the end. Negative selections must give
    // null too; used unchecked as an unsigned index, they would turn into huge values.
    const Case cases[] = {{0, 0}, {2, 2}, {3, -1}, {100, -1}, {-1, -1}, {-2, -1}, {-100000, -1}};
    for (const Case& c : cases)
    {
        menu.SetSelection(c.selection);
        VoMenuItem* expected = c.expected < 0 ? nullptr : menu.GetItem(c.expected);
        EXPECT_EQ(expected, menu.GetCurrentItem()) << "selection " << c.selection;
    }
}

TEST(MenuLookupTest, PositionFollowsTheList)
{
    VoMenu menu;
    VoMenuItem loose("Loose", "", "LOOSE");
    // An item without a menu reports 0, the same as the first item of a menu. Position alone does
    // not tell whether an item is held.
    EXPECT_EQ(0, loose.GetPosition());
    std::vector<VoMenuItem*> items;
    for (const char* id : {"A", "B", "C"})
    {
        items.push_back(new VoMenuItem(id, "", id));
        menu.AddItem(items.back());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, items[i]->GetPosition());
    // The positions of the items behind it close up: B goes from 1 to 0 and C from 2 to 1. The
    // removed item is then the test's to delete.
    menu.RemoveItem(items[0]);
    EXPECT_EQ(0, items[1]->GetPosition());
    EXPECT_EQ(1, items[2]->GetPosition());
    delete items[0];
}

class MenuTransferTest : public CensusTest
{
};

TEST_F(MenuTransferTest, RecurseReachesSubMenusOnlyWhenAsked)
{
    struct Case
    {
        bool toMenu;
        bool recurse;
        int topCalls;
        int subCalls;
    };
    // TOP has one validator and its submenu has two, so a recursive transfer makes 1 call at the
    // top and 2 below. Without recursion the submenu stays at 0.
    const Case cases[] = {
        {true, false, 1, 0},
        {true, true, 1, 2},
        {false, false, 1, 0},
        {false, true, 1, 2},
    };
    for (const Case& c : cases)
    {
        // Declared before home because the validators hold pointers to these counters, which must
        // outlive them. Fresh zeros on each pass keep the cases apart.
        int topTo = 0, topFrom = 0, subTo = 0, subFrom = 0;
        VoMenu home;
        CountedItem* top = new CountedItem("TOP");
        top->SetValidator(new CountedValidator(&topTo, &topFrom));
        VoMenu* sub = new VoMenu;
        for (const char* id : {"S1", "S2"})
        {
            CountedItem* item = new CountedItem(id);
            item->SetValidator(new CountedValidator(&subTo, &subFrom));
            sub->AddItem(item);
        }
        top->SetSubMenu(sub);
        home.AddItem(top);
        // An item without a validator has to be passed over and must not make the transfer return
        // false.
        home.AddItem(new CountedItem("NO VALIDATOR"));

        EXPECT_TRUE(c.toMenu ? home.TransferDataToMenu(c.recurse) : home.TransferDataFromMenu(c.recurse));

        SCOPED_TRACE(testing::Message() << "toMenu " << c.toMenu << " recurse " << c.recurse);
        EXPECT_EQ(c.topCalls, c.toMenu ? topTo : topFrom);
        EXPECT_EQ(c.subCalls, c.toMenu ? subTo : subFrom);
        EXPECT_EQ(0, c.toMenu ? topFrom + subFrom : topTo + subTo) << "the other direction stays untouched";
    }
}

class PendingDeletionTest : public CensusTest
{
protected:
    void TearDown() override
    {
        // The pending list is not tied to one test's objects, so it is emptied before the base
        // class finishes. This also covers a test that stops early at a failed assertion.
        VoMenu::DeletePendingMenus();
        CensusTest::TearDown();
    }
};

TEST_F(PendingDeletionTest, DeletesEachScheduledMenuOnce)
{
    CountedMenu* a = new CountedMenu("a");
    CountedMenu* b = new CountedMenu("b");
    CountedMenu* inner = new CountedMenu("inner");
    CountedItem* owner = new CountedItem("OWNER");
    owner->SetSubMenu(inner);
    b->AddItem(owner);

    VoMenu::ScheduleForDeletion(a);
    // Scheduling the same menu again must not add a second entry, or it would be deleted twice.
    VoMenu::ScheduleForDeletion(a);
    VoMenu::ScheduleForDeletion(b);
    VoMenu::ScheduleForDeletion(inner); // goes with b before its own turn
    VoMenu::ScheduleForDeletion(nullptr);
    EXPECT_TRUE(census().IsLive("menu", a)) << "nothing is deleted before the pending menus are";

    VoMenu::DeletePendingMenus();

    EXPECT_EQ(0u, census().Live("menu"));
    EXPECT_EQ(3, census().Deaths("menu"));
    EXPECT_EQ(0u, census().Live("item"));
    // The menu is already gone, so this query may only compare the pointer and must not follow it.
    EXPECT_FALSE(VoMenu::IsPendingDeletion(a));
    VoMenu::DeletePendingMenus(); // an empty list does nothing
    EXPECT_EQ(3, census().Deaths("menu"));
}

TEST_F(PendingDeletionTest, MenuDeletedMeanwhileLeavesTheList)
{
    CountedMenu* menu = new CountedMenu;
    VoMenu::ScheduleForDeletion(menu);
    ASSERT_TRUE(VoMenu::IsPendingDeletion(menu));
    // A menu deleted directly must take itself off the pending list. Otherwise the next
    // DeletePendingMenus would delete it a second time.
    delete menu;
    EXPECT_FALSE(VoMenu::IsPendingDeletion(menu));
    VoMenu::DeletePendingMenus();
    EXPECT_EQ(1, census().Deaths("menu"));
}

TEST_F(PendingDeletionTest, DetachedScheduledSubMenuLeavesOwnerIntact)
{
    CountedItem owner("OWNER");
    owner.SetDynamic(true);
    CountedMenu* old = new CountedMenu("old");
    owner.SetSubMenu(old);
    // Both links are cut before the menu is scheduled. When old is deleted later, it has no owner
    // left to reach and cannot clear the fresh submenu set in the meantime.
    old->Detach();
    VoMenu::ScheduleForDeletion(old);
    CountedMenu* fresh = new CountedMenu("fresh");
    owner.SetSubMenu(fresh);

    VoMenu::DeletePendingMenus();

    EXPECT_FALSE(census().IsLive("menu", old));
    EXPECT_EQ(fresh, owner.GetSubMenu());
    EXPECT_EQ(&owner, fresh->GetParentItem());
}

TEST(MenuRegistryTest, ClassesAreRegisteredAndOnlyConcreteOnesCreatable)
{
    struct Case
    {
        const char* name;
        const char* base;
        bool creatable;
    };
    const Case cases[] = {
        {"VoMenu", "wxEvtHandler", true},          {"VoMenuItem", "wxEvtHandler", true},
        {"VoGoUpMenuItem", "VoMenuItem", true},    {"VoMenuItemData", "wxObject", true},
        {"VoActivator", "wxEvtHandler", false},    {"VoAutoUpdateActivator", "VoActivator", false},
        {"VoEventActivator", "VoActivator", true}, {"VoUpActivator", "VoActivator", true},
        {"VoValidator", "wxEvtHandler", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxClassInfo* info = wxClassInfo::FindClass(c.name);
        ASSERT_NE(nullptr, info);
        EXPECT_TRUE(info->IsKindOf(wxClassInfo::FindClass(c.base)));
        // wxWidgets reports a class as dynamic when it is registered with a way to construct it by
        // name. The classes marked false are registered for type checks only.
        EXPECT_EQ(c.creatable, info->IsDynamic());
        if (c.creatable)
        {
            wxObject* object = wxCreateDynamicObject(c.name);
            ASSERT_NE(nullptr, object);
            // Shows that the object reports its own class and not its base, as it would if the
            // derived class did not declare its own class info.
            EXPECT_EQ(info, object->GetClassInfo());
            delete object;
        }
    }
}

TEST(GoUpItemTest, StandardFieldsAndCloneKeepTheClass)
{
    VoGoUpMenuItem item;
    EXPECT_EQ("Go Up", item.GetLabel());
    EXPECT_EQ("Go up to the previous menu", item.GetDescription());
    EXPECT_EQ("GO UP", item.GetId());
    EXPECT_EQ(VoMENUITEM_BOLD, item.GetStyle());
    ASSERT_NE(nullptr, wxDynamicCast(item.GetActivator(), VoUpActivator));
    EXPECT_EQ(&item, item.GetActivator()->GetMenuItem());

    VoMenuItem* copy = item.Clone();
    // The cast uses the wxWidgets class info and gives null for any other class, so a clone cut
    // down to a plain VoMenuItem would fail here.
    EXPECT_NE(nullptr, wxDynamicCast(copy, VoGoUpMenuItem));
    ASSERT_NE(nullptr, wxDynamicCast(copy->GetActivator(), VoUpActivator));
    EXPECT_NE(item.GetActivator(), copy->GetActivator());
    EXPECT_EQ(copy, copy->GetActivator()->GetMenuItem());
    EXPECT_EQ(nullptr, copy->GetActivator()->Activate(nullptr, copy)) << "no controller: nothing happens";
    delete copy;
}

namespace
{

// Entries "e0", "e1"... made as counted items; odd ones bold.
class CountedSource : public VoMenuItemSource
{
public:
    // The counter is optional and not owned. It must outlive the source, since MakeItem writes to
    // it.
    explicit CountedSource(size_t count, int* made = nullptr) : m_count(count), m_made(made) {}
    size_t GetCount() const override { return m_count; }
    // Builds the item from the same GetId and GetStyle that the menu reads before the item exists,
    // so an entry looks the same before and after it is made. Index 3 gives id "e3", description
    // "Entry 3" and bold. The caller takes ownership of the item.
    VoMenuItem* MakeItem(size_t index) override
    {
        if (m_made)
            ++*m_made;
        CountedItem* item = new CountedItem(GetId(index));
        item->SetDescription(wxString::Format("Entry %zu", index));
        item->SetStyle(GetStyle(index));
        return item;
    }
    wxString GetLabel(size_t index) override { return wxString::Format("e%zu", index); }
    wxString GetId(size_t index) override { return GetLabel(index); }
    int GetStyle(size_t index) override { return index % 2 ? VoMENUITEM_BOLD : 0; }

private:
    size_t m_count;
    int* m_made;
};

// Asks the menu for each label instead of fetching the items, so entries that are not made yet
// stay that way.
std::vector<std::string> LabelsOf(const VoMenu& menu)
{
    std::vector<std::string> labels;
    for (size_t i = 0; i < menu.GetItemCount(); ++i)
        labels.push_back(menu.GetItemLabel(i).utf8_string());
    return labels;
}

} // namespace

using LazyEntriesTest = CensusTest;

// Entries of a source are items like any other once reached, and only the
// ones reached are ever made.
TEST_F(LazyEntriesTest, EntriesAreMadeWhenReachedAndBehaveAsItems)
{
    // Shared by both sources below, so the count would also show an entry made by the refused one.
    int made = 0;
    auto* menu = new CountedMenu("Big");
    menu->AddItem(new CountedItem("first"));
    menu->AddItems(std::make_unique<CountedSource>(5, &made));
    menu->AddItems(std::make_unique<CountedSource>(9, &made)); // a second source is refused
    menu->AddItem(new CountedItem("last"));
    // 1 fixed item, 5 entries and 1 fixed item make 7. Entry n sits at index n + 1, because
    // "first" comes before the entries.
    ASSERT_EQ(menu->GetItemCount(), 7u);
    EXPECT_EQ(LabelsOf(*menu), (std::vector<std::string>{"first", "e0", "e1", "e2", "e3", "e4", "last"}));
    EXPECT_EQ(menu->GetItemStyle(2), VoMENUITEM_BOLD);
    EXPECT_TRUE(menu->IsItemEnabled(3));
    EXPECT_EQ(menu->GetItemKind(3), "");
    EXPECT_EQ(menu->GetItemLabelLength(4), 2u);
    EXPECT_EQ(menu->PeekItem(3), nullptr);
    EXPECT_EQ(menu->IndexOf(nullptr), -1) << "slots not made are no items";
    EXPECT_EQ(made, 0) << "reading labels makes nothing";

    VoMenuItem* e3 = menu->FindItem("e3");
    ASSERT_NE(e3, nullptr);
    EXPECT_EQ(made, 1) << "only the match is made";
    EXPECT_EQ(menu->FindItemIndex("e3"), 4);
    // The search starts at index 5, just past e3 at index 4, and does not wrap around.
    EXPECT_EQ(menu->FindItemIndex("e3", 5), -1);
    EXPECT_EQ(menu->GetItem(4), e3) << "made once";
    EXPECT_EQ(menu->PeekItem(4), e3);
    EXPECT_EQ(e3->GetParent(), menu);
    EXPECT_EQ(e3->GetPosition(), 4);
    EXPECT_EQ(e3->GetDescription(), "Entry 3");
    EXPECT_EQ(menu->FindItem("last")->GetPosition(), 6);

    // Index 2 is e1. Fetching it as the current item makes it, which brings the count to 2 with
    // e3.
    menu->SetSelection(2);
    EXPECT_EQ(menu->GetCurrentItem()->GetLabel(), "e1");
    EXPECT_EQ(made, 2);

    // Items put before and taken out keep every entry where it belongs.
    menu->InsertItem(new CountedItem("new"), 0);
    // The insertion moved e1 from index 2 to index 3, and the selection moved with it.
    EXPECT_EQ(menu->GetCurrentItem()->GetLabel(), "e1");
    // e3 was made from the source, yet once removed its slot is gone for good and the source does
    // not supply it again. e4 closes up to index 5 and must still be made from source entry 4.
    menu->RemoveItem(e3);
    delete e3;
    EXPECT_EQ(LabelsOf(*menu), (std::vector<std::string>{"new", "first", "e0", "e1", "e2", "e4", "last"}));
    EXPECT_EQ(menu->GetItem(5)->GetLabel(), "e4");

    // A copy holds every entry as an item of its own.
    CountedMenu copy;
    copy.Copy(*menu);
    EXPECT_EQ(LabelsOf(copy), LabelsOf(*menu));
    for (size_t i = 0; i < copy.GetItemCount(); ++i)
        EXPECT_NE(copy.PeekItem(i), nullptr) << i;

    const size_t liveBefore = census().Live("item");
    delete menu;
    // Before the copy, the menu held five made items: new, first, e1, e4 and last. Seven deaths
    // mean that copying also made e0 and e2 in the menu itself. The copy's own seven items stay
    // alive.
    EXPECT_EQ(census().Live("item"), liveBefore - 7) << "the items made, no more, no fewer";
}

// Entries gathered on another thread join the menu when the task's event
// arrives, or at once when someone waits for them.
TEST_F(LazyEntriesTest, PendingEntriesArriveByEventOrWhenWaitedFor)
{
    CountedMenu menu("Pending");
    menu.AddItem(new CountedItem("fixed"));
    std::promise<std::unique_ptr<VoMenuItemSource>> promise;
    menu.SetPendingItems(promise.get_future());
    EXPECT_TRUE(menu.HasPendingItems());
    EXPECT_EQ(menu.GetItemCount(), 1u);
    // The value is set before WaitForItems because both run on this thread; waiting first would
    // block forever.
    promise.set_value(std::make_unique<CountedSource>(3));
    menu.WaitForItems();
    EXPECT_FALSE(menu.HasPendingItems());
    EXPECT_EQ(LabelsOf(menu), (std::vector<std::string>{"fixed", "e0", "e1", "e2"}));

    CountedMenu other("Threaded");
    other.SetPendingItems(std::async(std::launch::async,
                                     [&other]
                                     {
                                         std::unique_ptr<VoMenuItemSource> source =
                                             std::make_unique<CountedSource>(2);
                                         // Queued before the task returns, so the event can be
                                         // handled while the future is not quite ready. QueueEvent
                                         // may be called from another thread and takes ownership
                                         // of the event. Naming wxEvtHandler calls the base
                                         // version directly.
                                         other.wxEvtHandler::QueueEvent(new wxThreadEvent);
                                         return source;
                                     }));
    EXPECT_TRUE(PumpUntil([&] { return !other.HasPendingItems(); }, 3000));
    EXPECT_EQ(LabelsOf(other), (std::vector<std::string>{"e0", "e1"}));

    // A menu deleted while its task runs waits for it; its event is dropped.
    auto* gone = new CountedMenu("Gone");
    gone->SetPendingItems(std::async(std::launch::async,
                                     [gone]
                                     {
                                         // Keeps the task running long enough for the delete below
                                         // to come first. The task uses the menu pointer after the
                                         // sleep, so the menu must not be gone before the task
                                         // ends.
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         gone->wxEvtHandler::QueueEvent(new wxThreadEvent);
                                         return std::unique_ptr<VoMenuItemSource>(new CountedSource(2));
                                     }));
    delete gone;
    // Runs the event loop once more, so an event still queued for the deleted menu would be
    // delivered here and show itself.
    PumpFor(20);
}

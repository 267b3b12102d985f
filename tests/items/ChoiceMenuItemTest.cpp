// SPDX-License-Identifier: GPL-3.0-or-later
// Choice and colour items: templates, validators both ways, the modal choice
// and the choice event it sends, and the colour list with its database.
#include "ItemTestSupport.h"
#include "items/VoChoiceMenuItem.h"
#include "items/VoColourMenuItem.h"

#include <wx/choice.h>
#include <wx/xrc/xmlres.h>

using namespace vo::test;

namespace
{

// Each text is decoded as UTF-8, and the order is kept, because the item pairs its labels, ids and
// descriptions by index.
wxArrayString Strings(std::initializer_list<const char*> texts)
{
    wxArrayString out;
    for (const char* t : texts)
        out.Add(wxString::FromUTF8(t));
    return out;
}

// The three lists run in parallel: index 1 is label "Beta", id "B" and description "Second.". The
// third label is empty on purpose while its id and description are not. The selection is passed on
// unchecked, so a test can start from -1 or from a number past the end.
VoChoiceMenuItem* NewChoice(const wxString& id, int selection)
{
    return new VoChoiceMenuItem(wxS("Engine: %VALUE%"), wxS("Now %VALUE%, again %VALUE%."), id,
                                Strings({"Alpha", "Beta", ""}), Strings({"A", "B", "EMPTY"}),
                                Strings({"First.", "Second.", "Empty."}), selection);
}

class ChoiceItemTest : public ItemTest
{
};

TEST_F(ChoiceItemTest, TemplatesShowTheCurrentLabelOrNone)
{
    // Three different ways lead to "none": -1 is no selection, 7 lies past the three entries, and
    // 2 is a valid index whose label is empty.
    const struct
    {
        int selection;
        const char* label;
    } cases[] = {{0, "Engine: Alpha"},
                 {1, "Engine: Beta"},
                 {-1, "Engine: none"},
                 {7, "Engine: none"},
                 {2, "Engine: none"}};
    for (const auto& c : cases)
    {
        std::unique_ptr<VoChoiceMenuItem> item(NewChoice(wxS("ENGINE"), c.selection));
        // The label is read after BeforeDisplay because the template gets its current value there.
        // The first argument is null, so this step has to work without a controller.
        item->GetActivator()->BeforeDisplay(nullptr, item.get());
        EXPECT_EQ(item->GetLabel(), c.label) << c.selection;
    }
    std::unique_ptr<VoChoiceMenuItem> item(NewChoice(wxS("ENGINE"), 1));
    item->GetActivator()->BeforeDisplay(nullptr, item.get());
    EXPECT_EQ(item->GetDescription(), "Now Beta, again Beta.") << "every occurrence";
    EXPECT_EQ(item->GetKind(), "choice");
    EXPECT_TRUE(item->IsDynamic());
    EXPECT_EQ(item->GetSelectionId(), "B");
    // The ids are "A", "B" and "EMPTY", so "b" matches none of them. The failed lookup returns -1
    // but must not store it: the next check still finds index 1.
    EXPECT_EQ(item->SetSelectionById(wxS("b")), -1) << "case-sensitive";
    EXPECT_EQ(item->GetSelection(), 1);

    std::unique_ptr<VoMenuItem> copy(item->Clone());
    ASSERT_TRUE(copy->IsKindOf(wxCLASSINFO(VoChoiceMenuItem)));
    EXPECT_EQ(static_cast<VoChoiceMenuItem*>(copy.get())->GetStringSelection(), "Beta");
    // The copy needs an activator that points back to the copy. One that still pointed to the
    // source item would act on the wrong object, or on a deleted one.
    EXPECT_EQ(copy->GetActivator()->GetMenuItem(), copy.get());
}

TEST_F(ChoiceItemTest, ValidatorMovesTheLabelBothWays)
{
    // The validator keeps the address of this variable, so it is declared before the item and
    // therefore destroyed after it.
    wxString value = wxS("Beta");
    std::unique_ptr<VoChoiceMenuItem> item(NewChoice(wxS("ENGINE"), 0));
    item->SetValidator(new VoChoiceValidator(&value));
    item->TransferDataToMenu(false);
    EXPECT_EQ(item->GetSelection(), 1);
    value = wxS("Not in the list");
    item->TransferDataToMenu(false);
    EXPECT_EQ(item->GetSelection(), 1) << "an unknown label leaves the selection";
    item->SetSelection(0);
    item->TransferDataFromMenu(false);
    EXPECT_EQ(value, "Alpha");
    // No selection is written out as an empty string; the "Alpha" from the step before must not
    // stay behind.
    item->SetSelection(-1);
    item->TransferDataFromMenu(false);
    EXPECT_EQ(value, "");
}

TEST_F(ChoiceItemTest, PickingAValueWritesTheVariableAndSendsTheChoiceEvent)
{
    wxString value = wxS("Alpha");
    VoChoiceMenuItem* item = NewChoice(wxS("ENGINE"), 0);
    item->SetValidator(new VoChoiceValidator(&value));
    ShowWith(item);
    EventRecorder events(m_home, {wxEVT_CHOICE});

    // The steps are handed over before ActivateItem, which returns only when the modal choice is
    // over. They run while the choice menu is the current one.
    Inside(
        [&]
        {
            VoMenu* menu = m_controller->GetCurrentMenu();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->GetLabel(), "Choice");
            EXPECT_EQ(menu->GetDescription(), "Please choose a value from this list.");
            EXPECT_EQ(menu->GetSelection(), 0) << "the current value";
            EXPECT_EQ(menu->GetItem(1)->GetDescription(), "Second.");
            // Entries are picked by id, so "B" stands for the label "Beta", and it is the label
            // that the validator writes.
            Choose(wxS("B"));
        });
    m_controller->ActivateItem(item);
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(value, "Beta");
    EXPECT_EQ(item->GetLabel(), "Engine: Beta");
    ASSERT_EQ(events.m_events.size(), 1u);
    EXPECT_EQ(events.m_events[0].type, wxEVT_CHOICE);
    // The string id becomes the numeric event id through XRCID, so handlers bound with
    // XRCID("ENGINE") receive it. The index and the label travel as the event's integer and
    // string.
    EXPECT_EQ(events.m_events[0].id, XRCID("ENGINE"));
    EXPECT_EQ(events.m_events[0].integer, 1);
    EXPECT_EQ(events.m_events[0].text, "Beta");
    EXPECT_EQ(events.m_events[0].object, item);

    // The value already chosen, picked again, is written and sent again.
    value = wxS("changed elsewhere");
    // The item still has index 1 selected and only the variable differs. Skipping the write
    // because the selection did not change would leave the old text in place.
    Inside([&] { Choose(wxS("B")); });
    m_controller->ActivateItem(item);
    EXPECT_EQ(value, "Beta");
    EXPECT_EQ(events.m_events.size(), 2u);

    // Cancel changes nothing and sends nothing.
    Inside([&] { m_controller->GoUp(); });
    m_controller->ActivateItem(item);
    EXPECT_EQ(value, "Beta");
    EXPECT_EQ(item->GetSelection(), 1);
    EXPECT_EQ(events.m_events.size(), 2u);
    EXPECT_EQ(m_controller->GetCurrentMenu(), m_home);
    EXPECT_EQ(m_controller->GetSelectedItem(), item);
}

TEST_F(ChoiceItemTest, AnItemWithoutIdentifierUpdatesItselfButSendsNoEvent)
{
    wxString value;
    // The empty id leaves nothing to name the event by, yet the validator must still run: the
    // variable starts empty and ends as "Beta".
    VoChoiceMenuItem* item = NewChoice(wxEmptyString, 0);
    item->SetValidator(new VoChoiceValidator(&value));
    ShowWith(item);
    EventRecorder events(m_home, {wxEVT_CHOICE});
    Inside([&] { Choose(wxS("B")); });
    m_controller->ActivateItem(item);
    EXPECT_EQ(value, "Beta");
    EXPECT_TRUE(events.m_events.empty());
}

TEST_F(ChoiceItemTest, ColourListHoldsDefaultAndSeventyDatabaseColours)
{
    const wxArrayString& names = VoColourMenuItem::GetColourNames();
    ASSERT_EQ(names.size(), 71u);
    EXPECT_EQ(names[0], "Default");
    // The positions are fixed, and "Medium grey" comes before "Medium blue", so sorting the list
    // alphabetically would break these checks.
    EXPECT_EQ(names[30], "Lime green");
    EXPECT_EQ(names[31], "Light magenta");
    EXPECT_EQ(names[35], "Medium grey");
    EXPECT_EQ(names[36], "Medium blue");
    EXPECT_EQ(names[70], "Yellow green");
    // The loop starts at 1 because entry 0, "Default", stands for no colour and need not be in the
    // database.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_TRUE(wxTheColourDatabase->Find(names[i].Upper()).IsOk()) << names[i].utf8_string();

    VoColourMenuItem item(wxS("Text colour: %VALUE%"), wxS("%VALUE%"), wxS("TEXTCOLOUR"), wxColour());
    EXPECT_EQ(item.GetIds()[4], "blue violet");
    EXPECT_EQ(item.GetDescriptions()[46], "Select colour Navy.");
    EXPECT_EQ(item.GetKind(), "choice");
}

TEST_F(ChoiceItemTest, ColourItemStartsOnTheDatabaseNameAndHoldsOnlyPickedColours)
{
    const struct
    {
        wxColour colour;
        const char* label;
    } cases[] = {
        {wxTheColourDatabase->Find(wxS("NAVY")), "Navy"},
        {wxColour(0x12, 0x34, 0x56), "Default"},
        {wxColour(), "Default"},
        {wxColour(255, 0, 0), "Red"},
    };
    // The start label is found by colour value: 255, 0, 0 gives "Red", while 0x12, 0x34, 0x56 has
    // no name and falls back to "Default". GetColour stays invalid even for "Navy", since a start
    // value is not a pick.
    for (const auto& c : cases)
    {
        VoColourMenuItem item(wxS("%VALUE%"), wxEmptyString, wxS("C"), c.colour);
        EXPECT_EQ(item.GetStringSelection(), c.label);
        EXPECT_FALSE(item.GetColour().IsOk()) << "nothing picked yet";
    }

    wxColour variable = wxTheColourDatabase->Find(wxS("NAVY"));
    VoColourMenuItem item(wxS("%VALUE%"), wxEmptyString, wxS("C"), wxColour());
    item.SetValidator(new VoColourValidator(&variable));
    item.TransferDataToMenu(false);
    EXPECT_EQ(item.GetStringSelection(), "Navy");
    // Colour ids are the names in lower case. An id missing from the list would give wxNOT_FOUND,
    // which is -1, and so no selection.
    item.SetSelection(item.GetIds().Index(wxS("gold")));
    item.TransferDataFromMenu(false);
    EXPECT_EQ(variable, wxTheColourDatabase->Find(wxS("GOLD")));
    item.SetSelection(0);
    item.TransferDataFromMenu(false);
    EXPECT_FALSE(variable.IsOk()) << "Default is no colour";

    std::unique_ptr<VoMenuItem> copy(item.Clone());
    EXPECT_TRUE(copy->IsKindOf(wxCLASSINFO(VoColourMenuItem)));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Small kinds of the tests' own for the menu tree: objects that count their
// lives, and a value item whose templates expand "%VALUE%".
#pragma once

#include "menu/VoActivator.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuItem.h"
#include "menu/VoValidator.h"

#include <gtest/gtest.h>
#include <wx/intl.h>

#include <map>
#include <set>
#include <string>

namespace vo::test
{

// Live objects of each counted kind. A destructor that finds its object
// missing (a second deletion) is recorded as well.
class Census
{
public:
    // One census serves the whole test program. It is created on first use and keeps its contents
    // between tests, which is why CensusTest resets it.
    static Census& Get()
    {
        static Census census;
        return census;
    }

    // Objects are told apart by address within their kind. An address may be used again once its
    // former object has been recorded as dead.
    void Born(const std::string& kind, const void* object) { m_live[kind].insert(object); }
    void Died(const std::string& kind, const void* object)
    {
        // Erasing gives 0 when the address is not listed: the object died before, or it was born
        // before the last Reset. The death is still counted under its kind.
        if (m_live[kind].erase(object) != 1)
            ++m_unknownDeaths;
        ++m_deaths[kind];
    }
    // The lookup adds an empty entry for a kind not seen before, so the answer is 0, and the
    // method cannot be const.
    size_t Live(const std::string& kind) { return m_live[kind].size(); }
    bool IsLive(const std::string& kind, const void* object) { return m_live[kind].count(object) == 1; }
    int Deaths(const std::string& kind) { return m_deaths[kind]; }
    int UnknownDeaths() const { return m_unknownDeaths; }
    // Call this while no counted object is alive. One that outlives the reset is no longer listed,
    // and its later death would count as unknown.
    void Reset()
    {
        m_live.clear();
        m_deaths.clear();
        m_unknownDeaths = 0;
    }

private:
    std::map<std::string, std::set<const void*>> m_live;
    std::map<std::string, int> m_deaths;
    int m_unknownDeaths = 0;
};

class CountedData : public VoMenuItemData
{
public:
    explicit CountedData(int value = 0) : m_value(value) { Census::Get().Born("data", this); }
    ~CountedData() override { Census::Get().Died("data", this); }
    VoMenuItemData* Clone() const override { return new CountedData(m_value); }
    int m_value;
};

class CountedActivator : public VoActivator
{
public:
    CountedActivator() { Census::Get().Born("activator", this); }
    ~CountedActivator() override { Census::Get().Died("activator", this); }
    VoActivator* Clone() const override
    {
        // The constructor enters the copy in the census under its own address; Copy then brings
        // over the base class state.
        CountedActivator* copy = new CountedActivator;
        copy->Copy(*this);
        return copy;
    }
    VoMenu* Activate(VoMenuController*, VoMenuItem* item) override
    {
        // Opens the item's submenu if it has one; a null item gives null.
        return item ? item->GetSubMenu() : nullptr;
    }
};

class CountedValidator : public VoValidator
{
public:
    // Either counter may be null, which means that its calls are not counted. The counters belong
    // to the caller and must outlive the validator and its clones.
    explicit CountedValidator(int* toCalls = nullptr, int* fromCalls = nullptr)
        : m_toCalls(toCalls), m_fromCalls(fromCalls)
    {
        Census::Get().Born("validator", this);
    }
    ~CountedValidator() override { Census::Get().Died("validator", this); }
    bool TransferDataToMenu() override
    {
        if (m_toCalls)
            ++*m_toCalls;
        return true;
    }
    bool TransferDataFromMenu() override
    {
        if (m_fromCalls)
            ++*m_fromCalls;
        return true;
    }
    VoValidator* Clone() const override
    {
        // The clone gets the same counter pointers, so calls on the original and on its clones add
        // up in one number.
        CountedValidator* copy = new CountedValidator(m_toCalls, m_fromCalls);
        copy->Copy(*this);
        return copy;
    }
    int* m_toCalls;
    int* m_fromCalls;
};

class CountedItem : public VoMenuItem
{
public:
    CountedItem() { Census::Get().Born("item", this); }
    explicit CountedItem(const wxString& id) : VoMenuItem(id, wxEmptyString, id)
    {
        Census::Get().Born("item", this);
    }
    ~CountedItem() override { Census::Get().Died("item", this); }
    VoMenuItem* Clone() const override
    {
        // Made with the default constructor, which already registers the copy; the text comes over
        // with Copy.
        CountedItem* copy = new CountedItem;
        copy->Copy(*this);
        return copy;
    }
};

// ControllerTest's TearDown looks at this kind to find leaked menus, so a plain VoMenu would
// escape that check.
class CountedMenu : public VoMenu
{
public:
    explicit CountedMenu(const wxString& label = wxEmptyString) : VoMenu(label)
    {
        Census::Get().Born("menu", this);
    }
    ~CountedMenu() override { Census::Get().Died("menu", this); }
};

// An item that shows a text value; its activator expands "%VALUE%" and
// its validator binds a wxString.
class ValueItem : public VoMenuItem
{
public:
    VoMenuItem* Clone() const override
    {
        ValueItem* copy = new ValueItem;
        copy->Copy(*this);
        // Copy is given the item as a base class object, so the value that this class adds has to
        // be copied by hand.
        copy->m_value = m_value;
        return copy;
    }
    wxString CreateLabel(const wxString& labelTemplate) const
    {
        wxString text = labelTemplate;
        // Replace changes each occurrence in the template. With the value 12, "Size: %VALUE%"
        // becomes "Size: 12"; with an empty value it becomes "Size: " and the translated word for
        // none.
        text.Replace(wxS("%VALUE%"), m_value.empty() ? wxString(_("none")) : m_value);
        return text;
    }
    wxString m_value;
};

class ValueActivator : public VoAutoUpdateActivator
{
public:
    ValueActivator(const wxString& labelTemplate, const wxString& descriptionTemplate)
        : VoAutoUpdateActivator(labelTemplate, descriptionTemplate)
    {
    }
    VoActivator* Clone() const override
    {
        // The constructor demands two templates. The copy starts with empty ones and relies on
        // Copy for the rest.
        ValueActivator* copy = new ValueActivator(wxEmptyString, wxEmptyString);
        copy->Copy(*this);
        return copy;
    }
    VoMenu* Activate(VoMenuController*, VoMenuItem*) override { return nullptr; }
    // Like the stock kinds: an item of another kind expands to nothing.
    wxString CreateLabel(const wxString& labelTemplate, bool) override
    {
        // The cast also gives null when no item is attached, so that case ends in the empty string
        // too.
        ValueItem* item = dynamic_cast<ValueItem*>(GetMenuItem());
        return item ? item->CreateLabel(labelTemplate) : wxString();
    }
};

class StringValidator : public VoValidator
{
public:
    // Keeps the pointer without owning the string. It must not be null, and the string has to
    // outlive the validator and its clones, which all write to the same variable.
    explicit StringValidator(wxString* variable) : m_variable(variable) {}
    bool TransferDataToMenu() override
    {
        // With no item, or one of another kind, the transfer reports failure and changes neither
        // side. The opposite direction does the same.
        ValueItem* item = dynamic_cast<ValueItem*>(GetMenuItem());
        if (!item)
            return false;
        item->m_value = *m_variable;
        return true;
    }
    bool TransferDataFromMenu() override
    {
        ValueItem* item = dynamic_cast<ValueItem*>(GetMenuItem());
        if (!item)
            return false;
        *m_variable = item->m_value;
        return true;
    }
    VoValidator* Clone() const override
    {
        StringValidator* copy = new StringValidator(m_variable);
        copy->Copy(*this);
        return copy;
    }
    wxString* m_variable;
};

// Resets the census before each test and fails the test on any second
// deletion it saw.
class CensusTest : public ::testing::Test
{
protected:
    // A derived SetUp has to call this before it creates counted objects, as ControllerTest does;
    // a later reset would forget them.
    void SetUp() override { Census::Get().Reset(); }
    // A derived TearDown should delete its objects first and call this last, because a second
    // deletion that happens afterwards would not be seen.
    void TearDown() override { EXPECT_EQ(0, Census::Get().UnknownDeaths()) << "an object was deleted twice"; }
    static Census& census() { return Census::Get(); }
};

} // namespace vo::test

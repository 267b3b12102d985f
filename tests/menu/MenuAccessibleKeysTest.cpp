// SPDX-License-Identifier: GPL-3.0-or-later
// The menu list's current item on the toolkit's accessibility layer, as a
// screen reader reads it: with the screen reader speaking, each move is a
// focus change to another list item named after the new item; with the
// program speaking, the one focused item's text is replaced and no focus
// moves; with no screen reader nothing is made or sent. The events are
// taken where the accessibility bridge would take them (in the program).
// The list must hold the keyboard focus: run one at a time.
#include "menu/MenuControllerTestSupport.h"
#include "menu/VoMenuAccessible.h"
#include "tts/EngineTestSupport.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

using namespace vo::test;

namespace
{

// Every focus change and text insertion of an accessible object.
struct AtkEvent
{
    AtkObject* object;
    std::string kind; // "focused", "unfocused" or "insert"
    std::string text; // the object's name, or the inserted text
};

class AtkEvents
{
public:
    AtkEvents()
    {
        // An interface has its signals once its default table exists,
        // which the first object implementing it would make.
        m_text = g_type_default_interface_ref(ATK_TYPE_TEXT);
        m_state = g_signal_add_emission_hook(g_signal_lookup("state-change", ATK_TYPE_OBJECT), 0, OnState,
                                             this, nullptr);
        m_insert = g_signal_add_emission_hook(g_signal_lookup("text-insert", ATK_TYPE_TEXT), 0, OnInsert,
                                              this, nullptr);
    }
    ~AtkEvents()
    {
        g_signal_remove_emission_hook(g_signal_lookup("state-change", ATK_TYPE_OBJECT), m_state);
        g_signal_remove_emission_hook(g_signal_lookup("text-insert", ATK_TYPE_TEXT), m_insert);
        g_type_default_interface_unref(m_text);
    }
    std::vector<AtkEvent> m_events;

private:
    static gboolean OnState(GSignalInvocationHint*, guint, const GValue* values, gpointer self)
    {
        AtkObject* object = ATK_OBJECT(g_value_get_object(&values[0]));
        const gchar* state = g_value_get_string(&values[1]);
        if (state && strcmp(state, "focused") == 0 && atk_object_get_role(object) == ATK_ROLE_LIST_ITEM)
        {
            const gchar* name = atk_object_get_name(object);
            static_cast<AtkEvents*>(self)->m_events.push_back(
                {object, g_value_get_boolean(&values[2]) ? "focused" : "unfocused", name ? name : ""});
        }
        return TRUE;
    }
    static gboolean OnInsert(GSignalInvocationHint*, guint, const GValue* values, gpointer self)
    {
        AtkObject* object = ATK_OBJECT(g_value_get_object(&values[0]));
        const gchar* text = g_value_get_string(&values[3]);
        static_cast<AtkEvents*>(self)->m_events.push_back({object, "insert", text ? text : ""});
        return TRUE;
    }
    gpointer m_text = nullptr;
    gulong m_state = 0;
    gulong m_insert = 0;
};

std::string Text(AtkObject* object)
{
    gchar* text = atk_text_get_text(ATK_TEXT(object), 0, -1);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// The children an object reports (references not kept).
std::vector<AtkObject*> Children(AtkObject* object)
{
    std::vector<AtkObject*> children;
    for (gint i = 0; i < atk_object_get_n_accessible_children(object); ++i)
    {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        children.push_back(child);
        if (child)
            g_object_unref(child);
    }
    return children;
}

bool HasState(AtkObject* object, AtkStateType type)
{
    AtkStateSet* set = atk_object_ref_state_set(object);
    const bool has = atk_state_set_contains_state(set, type);
    g_object_unref(set);
    return has;
}

class MenuAccessibleTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        m_delta->SetLabel(wxT("Delta has words"));
        ASSERT_TRUE(RaiseAndWaitActive(m_window.m_frame));
        m_window.m_list->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return HasFocusWithin(m_window.m_list); }));
    }
    void TearDown() override
    {
        m_viewManager.GetSpeech().SetScreenReaderRunning(false);
        ControllerTest::TearDown();
    }

    // A screen reader runs, the bridge is on, and the choice is as given.
    void ScreenReader(bool speaksControls)
    {
        VoSpeech& speech = m_viewManager.GetSpeech();
        speech.SetScreenReaderRunning(true);
        speech.LeaveControlsToScreenReader(speaksControls);
    }

    void Move(VoMenuItem* item)
    {
        m_window.m_list->SelectMenuItem(item);
        PumpFor(20);
    }

    std::vector<AtkEvent> Of(const std::string& kind) const
    {
        std::vector<AtkEvent> found;
        for (const AtkEvent& e : m_events.m_events)
            if (e.kind == kind)
                found.push_back(e);
        return found;
    }

    engine::ScopedEnv m_bridge{wxT("NO_AT_BRIDGE"), wxT("0")};
    AtkEvents m_events;
};

} // namespace

TEST_F(MenuAccessibleTest, WhenTheScreenReaderSpeaksEachMoveFocusesAnotherItemNamedAfterIt)
{
    ScreenReader(true);
    Start();
    for (VoMenuItem* item : {m_gamma, m_delta, m_alpha})
        Move(item);

    const std::vector<AtkEvent> focused = Of("focused");
    ASSERT_GE(focused.size(), 3u);
    const std::vector<std::string> last{focused[focused.size() - 3].text, focused[focused.size() - 2].text,
                                        focused.back().text};
    EXPECT_EQ(last, (std::vector<std::string>{"Gamma", "Delta has words", "Alpha"}));
    for (size_t i = 1; i < focused.size(); ++i)
        EXPECT_NE(focused[i].object, focused[i - 1].object) << "a move without a focus change";
    EXPECT_TRUE(Of("insert").empty());

    // The item as the screen reader reads it: a focused, selected list
    // item under the list's focused widget, holding the item's text.
    AtkObject* item = focused.back().object;
    EXPECT_EQ(Text(item), "Alpha");
    EXPECT_TRUE(HasState(item, ATK_STATE_FOCUSED));
    EXPECT_TRUE(HasState(item, ATK_STATE_SELECTED));
    EXPECT_TRUE(HasState(item, ATK_STATE_SHOWING));
    GtkWidget* top = static_cast<GtkWidget*>(m_window.m_frame->GetHandle());
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    ASSERT_NE(focus, nullptr);
    AtkObject* parent = gtk_widget_get_accessible(focus);
    EXPECT_EQ(atk_object_get_parent(item), parent);
    // Listed among its parent's children, where a walk of the screen
    // (the screen reader's review) finds it, after the toolkit's own.
    EXPECT_EQ(Children(parent), (std::vector<AtkObject*>{item}));
    EXPECT_EQ(atk_object_get_index_in_parent(item), 0);
    // On screen where its row is, and its text along that row.
    wxRect row;
    ASSERT_TRUE(m_window.m_list->GetItemRect(
        m_window.m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), row));
    row.SetPosition(m_window.m_list->ClientToScreen(row.GetPosition()));
    gint x = 0, y = 0, w = 0, h = 0;
    atk_component_get_extents(ATK_COMPONENT(item), &x, &y, &w, &h, ATK_XY_SCREEN);
    EXPECT_EQ(wxRect(x, y, w, h), row);
    EXPECT_TRUE(wxRect(m_window.m_list->GetScreenRect()).Contains(wxRect(x, y, w, h)));
    AtkTextRectangle head, tail;
    atk_text_get_range_extents(ATK_TEXT(item), 0, 2, ATK_XY_SCREEN, &head);
    atk_text_get_range_extents(ATK_TEXT(item), 2, 5, ATK_XY_SCREEN, &tail);
    EXPECT_EQ(head.x, x);
    EXPECT_EQ(head.x + head.width, tail.x);
    EXPECT_EQ(tail.x + tail.width, x + w);
    EXPECT_EQ(tail.y, y);
    // The item left behind is no longer on screen, focused nor listed.
    AtkObject* before = focused[focused.size() - 2].object;
    EXPECT_FALSE(HasState(before, ATK_STATE_FOCUSED));
    EXPECT_FALSE(HasState(before, ATK_STATE_SHOWING));
    EXPECT_EQ(atk_object_get_index_in_parent(before), -1);

    // The focus leaves the list: the item says so.
    m_window.m_description->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return !HasState(item, ATK_STATE_FOCUSED); }));
    EXPECT_FALSE(Of("unfocused").empty());
    EXPECT_EQ(Of("unfocused").back().object, item);
}

TEST_F(MenuAccessibleTest, WhenTheProgramSpeaksTheFocusedItemsTextIsReplacedWithoutAFocusChange)
{
    ScreenReader(false);
    Start();
    const size_t focusedAtStart = Of("focused").size();
    for (VoMenuItem* item : {m_gamma, m_delta})
        Move(item);

    EXPECT_EQ(Of("focused").size(), focusedAtStart) << "a move gave the screen reader a focus change";
    const std::vector<AtkEvent> inserts = Of("insert");
    ASSERT_GE(inserts.size(), 2u);
    EXPECT_EQ(inserts[inserts.size() - 2].text, "Gamma");
    EXPECT_EQ(inserts.back().text, "Delta has words");
    AtkObject* item = inserts.back().object;
    EXPECT_EQ(inserts[inserts.size() - 2].object, item);
    EXPECT_EQ(Text(item), "Delta has words");
    EXPECT_STREQ(atk_object_get_name(item), "Delta has words");
    EXPECT_TRUE(HasState(item, ATK_STATE_FOCUSED));
    // Hung under the window, where the screen reader's focus is when it
    // takes a text change as shown and not to be spoken.
    AtkObject* window = gtk_widget_get_accessible(static_cast<GtkWidget*>(m_window.m_frame->GetHandle()));
    EXPECT_EQ(atk_object_get_parent(item), window);
    ASSERT_FALSE(Children(window).empty());
    EXPECT_EQ(Children(window).back(), item);
    EXPECT_EQ(atk_object_get_index_in_parent(item), atk_object_get_n_accessible_children(window) - 1);

    // Review by character, word and line.
    const struct
    {
        AtkTextBoundary boundary;
        int offset;
        const char* text;
        int start, end;
    } reviews[] = {{ATK_TEXT_BOUNDARY_CHAR, 0, "D", 0, 1},
                   {ATK_TEXT_BOUNDARY_CHAR, 14, "s", 14, 15},
                   {ATK_TEXT_BOUNDARY_WORD_START, 7, "has ", 6, 10},
                   {ATK_TEXT_BOUNDARY_WORD_START, 0, "Delta ", 0, 6},
                   {ATK_TEXT_BOUNDARY_WORD_START, 12, "words", 10, 15},
                   {ATK_TEXT_BOUNDARY_LINE_START, 5, "Delta has words", 0, 15}};
    for (const auto& r : reviews)
    {
        SCOPED_TRACE(r.text);
        gint start = -1, end = -1;
        // The older call, which the accessibility bridge still makes.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gchar* text = atk_text_get_text_at_offset(ATK_TEXT(item), r.offset, r.boundary, &start, &end);
        G_GNUC_END_IGNORE_DEPRECATIONS
        EXPECT_STREQ(text, r.text);
        EXPECT_EQ(start, r.start);
        EXPECT_EQ(end, r.end);
        g_free(text);
    }
    EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(item)), 15);
    EXPECT_EQ(atk_text_get_character_at_offset(ATK_TEXT(item), 6), gunichar('h'));
}

TEST_F(MenuAccessibleTest, WithoutAScreenReaderNothingIsMadeOrSent)
{
    Start();
    for (VoMenuItem* item : {m_gamma, m_delta})
        Move(item);
    EXPECT_TRUE(m_events.m_events.empty());
    // Nor with one, when the bridge is off.
    engine::ScopedEnv off(wxT("NO_AT_BRIDGE"), wxT("1"));
    ScreenReader(true);
    Move(m_alpha);
    EXPECT_TRUE(m_events.m_events.empty());
}

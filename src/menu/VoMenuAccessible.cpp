// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoMenuAccessible.h"

#include "menu/VoMenuItem.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <cstring>

// The accessible item: a list item with a text interface holding its text.
extern "C"
{
    struct VoItemAtk
    {
        AtkObject parent;
        gchar* text;
        gboolean current;
        gboolean focused;
    };
    struct VoItemAtkClass
    {
        AtkObjectClass parent_class;
    };
}

static void vo_item_atk_text_init(AtkTextIface* iface);
G_DEFINE_TYPE_WITH_CODE(VoItemAtk, vo_item_atk, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, vo_item_atk_text_init))

namespace
{

VoItemAtk* Item(gpointer object)
{
    return reinterpret_cast<VoItemAtk*>(object);
}

const gchar* ItemText(gpointer object)
{
    const gchar* text = Item(object)->text;
    return text ? text : "";
}

gint Length(gpointer object)
{
    return static_cast<gint>(g_utf8_strlen(ItemText(object), -1));
}

// The characters from start to end (-1: to the end), newly allocated.
gchar* Slice(gpointer object, gint start, gint end)
{
    const gchar* text = ItemText(object);
    const gint length = Length(object);
    if (end < 0 || end > length)
        end = length;
    if (start < 0)
        start = 0;
    if (start > end)
        start = end;
    const gchar* from = g_utf8_offset_to_pointer(text, start);
    const gchar* to = g_utf8_offset_to_pointer(text, end);
    return g_strndup(from, static_cast<gsize>(to - from));
}

bool IsSpace(gpointer object, gint offset)
{
    const gchar* at = g_utf8_offset_to_pointer(ItemText(object), offset);
    return g_unichar_isspace(g_utf8_get_char(at));
}

// The word around offset, with the spaces after it.
void WordAt(gpointer object, gint offset, gint* start, gint* end)
{
    const gint length = Length(object);
    if (offset > length)
        offset = length;
    gint s = offset;
    while (s > 0 && !IsSpace(object, s - 1))
        --s;
    gint e = offset;
    while (e < length && !IsSpace(object, e))
        ++e;
    while (e < length && IsSpace(object, e))
        ++e;
    *start = s;
    *end = e;
}

gchar* StringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    const gint length = Length(text);
    if (granularity == ATK_TEXT_GRANULARITY_CHAR)
    {
        *start = offset < length ? offset : length;
        *end = offset < length ? offset + 1 : length;
    }
    else if (granularity == ATK_TEXT_GRANULARITY_WORD)
        WordAt(text, offset, start, end);
    else
    {
        // One line, one sentence, one paragraph: the whole item.
        *start = 0;
        *end = length;
    }
    return Slice(text, *start, *end);
}

gchar* GetText(AtkText* text, gint start, gint end)
{
    return Slice(text, start, end);
}

gint GetCharacterCount(AtkText* text)
{
    return Length(text);
}

gint GetCaretOffset(AtkText*)
{
    return 0;
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset)
{
    if (offset < 0 || offset >= Length(text))
        return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(ItemText(text), offset));
}

gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    return StringAt(text, offset, granularity, start, end);
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    switch (boundary)
    {
    case ATK_TEXT_BOUNDARY_CHAR:
        return StringAt(text, offset, ATK_TEXT_GRANULARITY_CHAR, start, end);
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
        return StringAt(text, offset, ATK_TEXT_GRANULARITY_WORD, start, end);
    default:
        return StringAt(text, offset, ATK_TEXT_GRANULARITY_LINE, start, end);
    }
}

gint GetNSelections(AtkText*)
{
    return 0;
}

AtkStateSet* RefStateSet(AtkObject* object)
{
    AtkStateSet* set = ATK_OBJECT_CLASS(vo_item_atk_parent_class)->ref_state_set(object);
    const AtkStateType always[] = {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_FOCUSABLE,
                                   ATK_STATE_SELECTABLE, ATK_STATE_SINGLE_LINE};
    atk_state_set_add_states(set, const_cast<AtkStateType*>(always), G_N_ELEMENTS(always));
    // An item left behind by a move is no longer on screen.
    if (Item(object)->current)
    {
        const AtkStateType shown[] = {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_SELECTED};
        atk_state_set_add_states(set, const_cast<AtkStateType*>(shown), G_N_ELEMENTS(shown));
    }
    if (Item(object)->focused)
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    return set;
}

// The screen reader takes an object that is not a child of anything for a
// dead one: the current item is its widget's one child.
gint GetIndexInParent(AtkObject* object)
{
    return Item(object)->current && atk_object_get_parent(object) ? 0 : -1;
}

void Finalize(GObject* object)
{
    g_free(Item(object)->text);
    G_OBJECT_CLASS(vo_item_atk_parent_class)->finalize(object);
}

} // namespace

static void vo_item_atk_init(VoItemAtk* item)
{
    item->text = nullptr;
    item->current = FALSE;
    item->focused = FALSE;
}

static void vo_item_atk_class_init(VoItemAtkClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    ATK_OBJECT_CLASS(klass)->ref_state_set = RefStateSet;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = GetIndexInParent;
}

static void vo_item_atk_text_init(AtkTextIface* iface)
{
    iface->get_text = GetText;
    iface->get_character_count = GetCharacterCount;
    iface->get_caret_offset = GetCaretOffset;
    iface->get_character_at_offset = GetCharacterAtOffset;
    iface->get_string_at_offset = GetStringAtOffset;
    iface->get_text_at_offset = GetTextAtOffset;
    iface->get_n_selections = GetNSelections;
}

struct VoMenuAccessible::Objects
{
    // The list's focused widget's own accessible (a reference held).
    AtkObject* parent = nullptr;
    // Two items taking turns, so that each spoken move is a focus change
    // to another object.
    AtkObject* items[2] = {nullptr, nullptr};
    int current = 0;
    // The handler of the parent's state changes.
    gulong parentHandler = 0;

    ~Objects()
    {
        SetParent(nullptr, nullptr);
        for (AtkObject* item : items)
            if (item)
                g_object_unref(item);
    }

    // Holds parent and follows its focus changes for owner.
    void SetParent(AtkObject* newParent, VoMenuAccessible* owner)
    {
        if (newParent == parent)
            return;
        if (parent)
        {
            g_signal_handler_disconnect(parent, parentHandler);
            g_object_unref(parent);
        }
        parent = newParent ? ATK_OBJECT(g_object_ref(newParent)) : nullptr;
        parentHandler = 0;
        for (AtkObject* item : items)
            atk_object_set_parent(item, parent);
        if (parent)
            parentHandler = g_signal_connect(parent, "state-change", G_CALLBACK(OnParentState), owner);
    }

    // The toolkit tells the bus of its widget's focus a moment after the
    // focus moved (at idle time), and the screen reader goes by the last
    // focus it heard of: the item's focus must follow the widget's.
    static void OnParentState(AtkObject*, gchar* name, gboolean on, gpointer owner)
    {
        if (on && name && strcmp(name, "focused") == 0)
            static_cast<VoMenuAccessible*>(owner)->OnWidgetFocused();
    }
};

namespace
{

// The widget holding the keyboard focus in the list's window, when that is
// the list or inside it.
GtkWidget* FocusedWidgetOf(wxWindow* list)
{
    wxWindow* top = wxGetTopLevelParent(list);
    wxWindow* focus = wxWindow::FindFocus();
    if (!top || !focus || (focus != list && !list->IsDescendant(focus)))
        return nullptr;
    GtkWidget* window = static_cast<GtkWidget*>(top->GetHandle());
    if (!window || !GTK_IS_WINDOW(window))
        return nullptr;
    return gtk_window_get_focus(GTK_WINDOW(window));
}

void SetItemText(AtkObject* item, const wxString& text)
{
    g_free(Item(item)->text);
    Item(item)->text = g_strdup(text.utf8_str());
    atk_object_set_name(item, Item(item)->text);
}

} // namespace

VoMenuAccessible::VoMenuAccessible(wxWindow* list) : m_list(list), m_objects(std::make_unique<Objects>())
{
    for (AtkObject*& item : m_objects->items)
    {
        item = ATK_OBJECT(g_object_new(vo_item_atk_get_type(), nullptr));
        atk_object_set_role(item, ATK_ROLE_LIST_ITEM);
    }
    // The generic list keeps the focus on an inner window.
    m_list->Bind(wxEVT_SET_FOCUS, &VoMenuAccessible::OnFocus, this);
    m_list->Bind(wxEVT_KILL_FOCUS, &VoMenuAccessible::OnFocusLost, this);
    for (wxWindow* child : m_list->GetChildren())
    {
        child->Bind(wxEVT_SET_FOCUS, &VoMenuAccessible::OnFocus, this);
        child->Bind(wxEVT_KILL_FOCUS, &VoMenuAccessible::OnFocusLost, this);
    }
}

VoMenuAccessible::~VoMenuAccessible()
{
    m_list->Unbind(wxEVT_SET_FOCUS, &VoMenuAccessible::OnFocus, this);
    m_list->Unbind(wxEVT_KILL_FOCUS, &VoMenuAccessible::OnFocusLost, this);
    for (wxWindow* child : m_list->GetChildren())
    {
        child->Unbind(wxEVT_SET_FOCUS, &VoMenuAccessible::OnFocus, this);
        child->Unbind(wxEVT_KILL_FOCUS, &VoMenuAccessible::OnFocusLost, this);
    }
}

bool VoMenuAccessible::IsWanted(const VoSpeech* speech)
{
    return speech && (speech->AreControlsLeftToScreenReader() || speech->AreControlsKeptFromScreenReader());
}

void VoMenuAccessible::Follow(std::unique_ptr<VoMenuAccessible>& accessible, wxWindow* list,
                              const VoMenuItem* item)
{
    if (!item)
        return;
    VoViewManager* manager = VoViewManager::Get();
    if (!accessible && !(manager && IsWanted(&manager->GetSpeech())))
        return;
    if (!accessible)
        accessible = std::make_unique<VoMenuAccessible>(list);
    accessible->SetCurrentItem(TextOf(*item));
}

wxString VoMenuAccessible::TextOf(const VoMenuItem& item)
{
    wxString text = item.GetLabel();
    if (!item.GetKind().empty())
        text << wxT(", ") << item.GetKind();
    return text;
}

void VoMenuAccessible::SetCurrentItem(const wxString& text)
{
    VoViewManager* manager = VoViewManager::Get();
    const VoSpeech* speech = manager ? &manager->GetSpeech() : nullptr;
    const bool spoken = speech && speech->AreControlsLeftToScreenReader();
    const bool silent = speech && speech->AreControlsKeptFromScreenReader();
    const bool changed = text != m_text;
    m_text = text;
    if (!spoken && !silent)
        return;
    if (spoken || changed)
        Announce(spoken);
}

void VoMenuAccessible::OnFocus(wxFocusEvent& event)
{
    event.Skip();
    // Only the widget to follow: the item's focus goes to the bus after the
    // widget's own (OnWidgetFocused).
    GtkWidget* focused = FocusedWidgetOf(m_list);
    m_objects->SetParent(focused ? gtk_widget_get_accessible(focused) : nullptr, this);
}

void VoMenuAccessible::OnFocusLost(wxFocusEvent& event)
{
    event.Skip();
    // The item is focused no longer, for whoever asks the bus.
    AtkObject* item = m_objects->items[m_objects->current];
    if (!Item(item)->focused)
        return;
    Item(item)->focused = FALSE;
    atk_object_notify_state_change(item, ATK_STATE_FOCUSED, FALSE);
}

void VoMenuAccessible::OnWidgetFocused()
{
    VoViewManager* manager = VoViewManager::Get();
    const VoSpeech* speech = manager ? &manager->GetSpeech() : nullptr;
    if (!speech || m_text.empty())
        return;
    if (speech->AreControlsLeftToScreenReader() || speech->AreControlsKeptFromScreenReader())
        Announce(speech->AreControlsLeftToScreenReader());
}

void VoMenuAccessible::Announce(bool spoken)
{
    Objects& o = *m_objects;
    AtkObject* old = o.items[o.current];
    if (spoken)
    {
        // A focus change to the other item, with the new text: the screen
        // reader speaks and brailles it. The item hangs under the list's
        // focused widget.
        GtkWidget* focused = FocusedWidgetOf(m_list);
        o.SetParent(focused ? gtk_widget_get_accessible(focused) : nullptr, this);
        o.current = 1 - o.current;
        AtkObject* item = o.items[o.current];
        SetItemText(item, m_text);
        Item(old)->current = FALSE;
        Item(item)->current = TRUE;
        Item(item)->focused = o.parent != nullptr;
        if (Item(old)->focused)
        {
            Item(old)->focused = FALSE;
            atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
        }
        if (Item(item)->focused)
            atk_object_notify_state_change(item, ATK_STATE_FOCUSED, TRUE);
        return;
    }
    // The program speaks: the same focused item's text is replaced, with
    // no focus event. The screen reader shows a text change in braille and
    // does not speak it where no editing key of its caused it, and where its
    // focus is on the changed object or on the object's parent: after the
    // window came to the front, that is the window itself, so the item
    // hangs under the window here.
    wxWindow* top = wxGetTopLevelParent(m_list);
    GtkWidget* window = top ? static_cast<GtkWidget*>(top->GetHandle()) : nullptr;
    o.SetParent(window ? gtk_widget_get_accessible(window) : nullptr, this);
    Item(old)->current = TRUE;
    Item(old)->focused = o.parent != nullptr && FocusedWidgetOf(m_list) != nullptr;
    const gint oldLength = Length(old);
    gchar* oldText = g_strdup(ItemText(old));
    SetItemText(old, m_text);
    if (Item(old)->focused)
    {
        if (oldLength > 0)
            g_signal_emit_by_name(old, "text-remove", 0, oldLength, oldText);
        g_signal_emit_by_name(old, "text-insert", 0, Length(old), ItemText(old));
    }
    g_free(oldText);
}

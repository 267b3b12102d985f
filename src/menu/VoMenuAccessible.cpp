// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/VoMenuAccessible.h"

#include "menu/VoMenuItem.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"

#include <wx/listctrl.h>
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
        // Where its row is on screen.
        VoMenuAccessible* owner;
    };
    struct VoItemAtkClass
    {
        AtkObjectClass parent_class;
    };
}

static void vo_item_atk_text_init(AtkTextIface* iface);
static void vo_item_atk_component_init(AtkComponentIface* iface);
G_DEFINE_TYPE_WITH_CODE(VoItemAtk, vo_item_atk, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, vo_item_atk_text_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, vo_item_atk_component_init))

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

// The current row's rectangle in coords, empty where there is none.
AtkRectangle Extents(gpointer object, AtkCoordType coords)
{
    AtkRectangle r{0, 0, 0, 0};
    if (Item(object)->current && Item(object)->owner)
        Item(object)->owner->RowExtents(coords == ATK_XY_WINDOW, &r.x, &r.y, &r.width, &r.height);
    return r;
}

void GetComponentExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coords)
{
    const AtkRectangle r = Extents(component, coords);
    *x = r.x;
    *y = r.y;
    *width = r.width;
    *height = r.height;
}

// The characters share the row's width evenly: one line, no font known.
void GetRangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords, AtkTextRectangle* rect)
{
    const AtkRectangle r = Extents(text, coords);
    const gint length = Length(text);
    if (end < 0 || end > length)
        end = length;
    start = CLAMP(start, 0, end);
    const gint from = length > 0 ? r.width * start / length : 0;
    const gint to = length > 0 ? r.width * end / length : r.width;
    rect->x = r.x + from;
    rect->y = r.y;
    rect->width = to - from;
    rect->height = r.height;
}

void GetCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coords)
{
    AtkTextRectangle rect;
    GetRangeExtents(text, offset, offset + 1, coords, &rect);
    *x = rect.x;
    *y = rect.y;
    *width = rect.width;
    *height = rect.height;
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
// dead one: the current item is its parent's last child.
gint GetIndexInParent(AtkObject* object)
{
    AtkObject* parent = atk_object_get_parent(object);
    if (!Item(object)->current || !parent ||
        g_object_get_qdata(G_OBJECT(parent), g_quark_try_string("vo-menu-listed-item")) != object)
        return -1;
    const gint n = atk_object_get_n_accessible_children(parent);
    return n > 0 ? n - 1 : 0;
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
    item->owner = nullptr;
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
    iface->get_character_extents = GetCharacterExtents;
    iface->get_range_extents = GetRangeExtents;
}

static void vo_item_atk_component_init(AtkComponentIface* iface)
{
    iface->get_extents = GetComponentExtents;
}

namespace
{

// The screen reader finds objects on screen by walking each object's
// children, and the toolkit's accessible of the list's widget lists only
// the toolkit's widgets. The classes of those parents get the item as a
// last child: their own children first, then the item kept on the one
// parent object that holds it (none on every other object of the class).
struct ChildHook
{
    GType type;
    gint (*count)(AtkObject*);
    AtkObject* (*child)(AtkObject*, gint);
};
ChildHook hooks[8];
size_t hookCount = 0;
// The type whose own functions run now, while a hooked class chains up to
// an ancestor that is hooked too.
GType runningType = 0;

GQuark ListedQuark()
{
    static const GQuark quark = g_quark_from_static_string("vo-menu-listed-item");
    return quark;
}

// The hook of object's nearest hooked class above the one running now.
const ChildHook* HookFor(AtkObject* object)
{
    GType type = runningType ? g_type_parent(runningType) : G_OBJECT_TYPE(object);
    for (; type; type = g_type_parent(type))
        for (size_t i = 0; i < hookCount; ++i)
            if (hooks[i].type == type)
                return &hooks[i];
    return nullptr;
}

gint OwnCount(AtkObject* object, const ChildHook* hook)
{
    const GType outer = runningType;
    runningType = hook->type;
    const gint n = hook->count ? hook->count(object) : 0;
    runningType = outer;
    return n;
}

AtkObject* Listed(AtkObject* parent)
{
    return static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(parent), ListedQuark()));
}

gint HookedCount(AtkObject* object)
{
    const bool outermost = runningType == 0;
    const ChildHook* hook = HookFor(object);
    if (!hook)
        return 0;
    return OwnCount(object, hook) + (outermost && Listed(object) ? 1 : 0);
}

AtkObject* HookedChild(AtkObject* object, gint index)
{
    const bool outermost = runningType == 0;
    const ChildHook* hook = HookFor(object);
    if (!hook)
        return nullptr;
    AtkObject* listed = outermost ? Listed(object) : nullptr;
    if (listed && index == OwnCount(object, hook))
        return ATK_OBJECT(g_object_ref(listed));
    const GType outer = runningType;
    runningType = hook->type;
    AtkObject* child = hook->child ? hook->child(object, index) : nullptr;
    runningType = outer;
    return child;
}

void HookClassOf(AtkObject* parent)
{
    AtkObjectClass* klass = ATK_OBJECT_GET_CLASS(parent);
    const GType type = G_OBJECT_TYPE(parent);
    for (size_t i = 0; i < hookCount; ++i)
        if (hooks[i].type == type)
            return;
    if (hookCount == G_N_ELEMENTS(hooks))
        return;
    hooks[hookCount++] = ChildHook{type, klass->get_n_children, klass->ref_child};
    klass->get_n_children = HookedCount;
    klass->ref_child = HookedChild;
}

// Makes item (or nothing) parent's listed child, and tells the bus.
void SetListed(AtkObject* parent, AtkObject* item)
{
    if (!parent)
        return;
    AtkObject* before = Listed(parent);
    if (before == item)
        return;
    if (before)
    {
        const gint index = atk_object_get_n_accessible_children(parent) - 1;
        g_object_set_qdata(G_OBJECT(parent), ListedQuark(), nullptr);
        g_signal_emit_by_name(parent, "children-changed::remove", index, before);
    }
    if (item)
    {
        HookClassOf(parent);
        g_object_set_qdata(G_OBJECT(parent), ListedQuark(), item);
        const gint index = atk_object_get_n_accessible_children(parent) - 1;
        g_signal_emit_by_name(parent, "children-changed::add", index, item);
    }
}

} // namespace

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
            SetListed(parent, nullptr);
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
        Item(item)->owner = this;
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

bool VoMenuAccessible::RowExtents(bool inWindow, int* x, int* y, int* width, int* height) const
{
    wxListCtrl* list = wxDynamicCast(m_list, wxListCtrl);
    if (!list)
        return false;
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    wxRect rect;
    if (row < 0 || !list->GetItemRect(row, rect, wxLIST_RECT_BOUNDS))
        return false;
    // Only the part of the row inside the list's window is on screen.
    rect.Intersect(wxRect(list->GetClientSize()));
    if (rect.IsEmpty())
        return false;
    wxPoint at = list->ClientToScreen(rect.GetPosition());
    if (inWindow)
    {
        wxWindow* top = wxGetTopLevelParent(m_list);
        GtkWidget* window = top ? static_cast<GtkWidget*>(top->GetHandle()) : nullptr;
        GdkWindow* gdk = window ? gtk_widget_get_window(window) : nullptr;
        gint ox = 0;
        gint oy = 0;
        if (gdk)
            gdk_window_get_origin(gdk, &ox, &oy);
        at -= wxPoint(ox, oy);
    }
    *x = at.x;
    *y = at.y;
    *width = rect.width;
    *height = rect.height;
    return true;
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
        SetListed(o.parent, item);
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
    SetListed(o.parent, old);
    if (Item(old)->focused)
    {
        if (oldLength > 0)
            g_signal_emit_by_name(old, "text-remove", 0, oldLength, oldText);
        g_signal_emit_by_name(old, "text-insert", 0, Length(old), ItemText(old));
    }
    g_free(oldText);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicing/VoAccessibleMute.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace
{

// Swaps the role and name of a GTK control's accessible object for silent ones and later puts them
// back, keeping the originals as data attached to that object. The role entry doubles as the muted
// mark that Apply and IsMuted test, so a second mute cannot overwrite the saved originals. Each
// call finds the widget afresh through WidgetOf, so the focus at that moment decides which object
// is meant.
const char kRole[] = "vorna-unmuted-role";
const char kName[] = "vorna-unmuted-name";
const char kHadName[] = "vorna-unmuted-had-name";

GtkWidget* WidgetOf(wxWindow* window)
{
    GtkWidget* own = static_cast<GtkWidget*>(window->GetHandle());
    if (!own)
        return nullptr;
    wxWindow* top = wxGetTopLevelParent(window);
    GtkWidget* topWidget = top ? static_cast<GtkWidget*>(top->GetHandle()) : nullptr;
    if (topWidget && GTK_IS_WINDOW(topWidget))
    {
        // A composite control can hold the focus in an inner widget, whose accessible is then the
        // one to change.
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(topWidget));
        if (focus && (focus == own || gtk_widget_is_ancestor(focus, own)))
            return focus;
    }
    return own;
}

} // namespace

void VoAccessibleMute::Apply(wxWindow* window, bool mute)
{
    GtkWidget* widget = window ? WidgetOf(window) : nullptr;
    if (!widget)
        return;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    if (!accessible)
        return;
    GObject* object = G_OBJECT(accessible);
    const bool muted = g_object_get_data(object, kRole) != nullptr;
    if (mute && !muted)
    {
        // Stored plus one because a stored zero reads back as null, like no entry: role 0 is kept
        // as 1 and restored as 0.
        g_object_set_data(object, kRole, GINT_TO_POINTER(atk_object_get_role(accessible) + 1));
        // The name the object keeps itself, if any: without one it takes
        // its widget's label, and must do so again.
        g_object_set_data(object, kHadName, GINT_TO_POINTER(accessible->name != nullptr));
        g_object_set_data_full(object, kName, g_strdup(accessible->name), g_free);
        atk_object_set_role(accessible, ATK_ROLE_REDUNDANT_OBJECT);
        atk_object_set_name(accessible, "");
    }
    else if (!mute && muted)
    {
        const AtkRole role = static_cast<AtkRole>(GPOINTER_TO_INT(g_object_get_data(object, kRole)) - 1);
        const bool hadName = g_object_get_data(object, kHadName) != nullptr;
        const char* name = static_cast<const char*>(g_object_get_data(object, kName));
        atk_object_set_role(accessible, role);
        if (hadName && name)
            atk_object_set_name(accessible, name);
        else
        {
            // The field is written directly here, so the change notice has to be sent by hand.
            g_free(accessible->name);
            accessible->name = nullptr;
            g_object_notify(object, "accessible-name");
        }
        g_object_set_data(object, kRole, nullptr);
        g_object_set_data(object, kHadName, nullptr);
        // Dropping this entry frees the saved string, so it must follow the last use of name.
        g_object_set_data(object, kName, nullptr);
    }
}

bool VoAccessibleMute::IsMuted(wxWindow* window)
{
    GtkWidget* widget = window ? WidgetOf(window) : nullptr;
    if (!widget)
        return false;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    return accessible && g_object_get_data(G_OBJECT(accessible), kRole) != nullptr;
}

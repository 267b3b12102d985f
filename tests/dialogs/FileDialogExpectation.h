// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the toolkit's file and folder dialogs in tests with a chosen path,
// chosen in the shown dialog as a user would choose it.
#pragma once

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/testing.h>

#include <dlfcn.h>

#include <type_traits>

namespace vo::test
{

template <class F> F Gtk(const char* name)
{
    // GTK is loaded with the toolkit.
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

inline void Choose(wxFileDialog*, const wxString&) {}
inline void Choose(wxDirDialog* dialog, const wxString& path)
{
    // GTK's folder chooser tells the toolkit its folder only when one is
    // selected in it and it is accepted, as by its button.
    static const auto select = Gtk<int (*)(void*, const char*)>("gtk_file_chooser_select_filename");
    static const auto selected = Gtk<char* (*)(void*)>("gtk_file_chooser_get_filename");
    static const auto release = Gtk<void (*)(void*)>("g_free");
    static const auto respond = Gtk<void (*)(void*, int)>("gtk_dialog_response");
    ASSERT_TRUE(select && selected && release && respond);
    select(dialog->GetHandle(), path.utf8_str());
    char* name = selected(dialog->GetHandle());
    const bool ready = name && wxString::FromUTF8(name) == path;
    release(name);
    if (ready)
        respond(dialog->GetHandle(), -3); // GTK_RESPONSE_ACCEPT
}

// Answers the toolkit's file or folder dialog with a path, chosen in the
// shown dialog: GTK's chooser reports a path only once it has shown it.
template <class Dialog> class ExpectPath : public wxExpectModalBase<Dialog, ExpectPath<Dialog>>
{
public:
    // wildcard (file dialogs) receives the filter the dialog was given.
    explicit ExpectPath(const wxString& path, wxString* title = nullptr, wxString* wildcard = nullptr)
        : m_path(path), m_title(title), m_wildcard(wildcard)
    {
    }

protected:
    int OnInvoked(Dialog* dialog) const override
    {
        if (m_title)
            *m_title = dialog->GetMessage();
        if constexpr (std::is_same_v<Dialog, wxFileDialog>)
            if (m_wildcard)
                *m_wildcard = dialog->GetWildcard();
        dialog->SetPath(wxDirExists(m_path) ? wxFileName(m_path).GetPath() : m_path);
        dialog->Show();
        const bool chosen = PumpUntil(
            [&]
            {
                Choose(dialog, m_path);
                return dialog->GetPath() == m_path;
            },
            5000);
        dialog->Hide();
        EXPECT_TRUE(chosen) << "the dialog shows " << dialog->GetPath();
        return wxID_OK;
    }

private:
    wxString m_path;
    wxString* m_title;
    wxString* m_wildcard;
};

} // namespace vo::test

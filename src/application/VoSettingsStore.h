// SPDX-License-Identifier: GPL-3.0-or-later
// A program's settings file. It is read strictly: a file the
// toolkit's parser complains about is reported and not half used. It is
// written only as a whole, through the speech layer's atomic file write
// (temporary file beside the target, synced, renamed over it), through a
// symbolic link to its target, and values are never expanded as
// environment variables. Nothing here logs through the toolkit, whose GUI
// log target would open a box nobody hears.
#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>

class VoSettingsStore
{
public:
    // What Load found.
    enum LoadResult
    {
        LOAD_OK,      // the file was read
        LOAD_MISSING, // there is no file yet: defaults
        LOAD_FAILED   // the file is there but unusable: defaults, and it is left alone
    };

    // A store for the file at path (not read until Load); the configuration
    // starts empty.
    explicit VoSettingsStore(const wxString& path);
    ~VoSettingsStore();

    VoSettingsStore(const VoSettingsStore&) = delete;
    VoSettingsStore& operator=(const VoSettingsStore&) = delete;

    // Where the running program keeps its settings: a file named after
    // wxApp::GetAppName in the user's configuration folder.
    static wxString GetDefaultPath();

    // Removes what a save killed half-way left beside the file, then reads
    // the file. Whatever the result the configuration is usable (empty
    // unless LOAD_OK); GetError tells why it failed.
    LoadResult Load();

    // The configuration read or to be written (owned); valid for the store's
    // life, whatever Load returned.
    wxFileConfig& GetConfig() { return *m_config; }

    // Replaces the file by the whole configuration. Refused after a failed
    // Load, so a file that could not be read is never overwritten; when it
    // fails for any reason the old file stays as it was.
    bool Save();

    // The file's path, as given.
    const wxString& GetPath() const { return m_path; }
    // Why Load or the last failed Save failed (a short reason, not
    // translated, for the log); Load clears it.
    const wxString& GetError() const { return m_error; }

    // The file a save replaces: the path with symbolic links followed (a
    // link that points nowhere yet gives the file it names).
    static wxString ResolveLinks(const wxString& path);
    // Names of temporary files of a save begin with this, followed by six
    // letters and digits.
    static wxString GetTempPrefix(const wxString& target);
    // Deletes the temporary files of killed saves of target; their number.
    static int RemoveLeftovers(const wxString& target);

private:
    void Reset();

    wxString m_path;
    wxString m_error;
    bool m_loadFailed = false;
    std::unique_ptr<wxFileConfig> m_config;
};

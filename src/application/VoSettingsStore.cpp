// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/VoSettingsStore.h"

#include "tts/wxTTSTextFile.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Collects what the toolkit's parser reports instead of letting the active
// log target (a modal box in the GUI) show it.
class ParseProblems : public wxLog
{
public:
    // Becomes the active log target for its lifetime. Logging is forced on because a wxLogNull
    // further out would swallow the parser's complaints, and the file would then pass as good.
    ParseProblems() : m_previous(wxLog::SetActiveTarget(this)), m_wasEnabled(wxLog::EnableLogging(true)) {}
    ~ParseProblems() override
    {
        wxLog::EnableLogging(m_wasEnabled);
        wxLog::SetActiveTarget(m_previous);
    }
    const wxString& GetFirst() const { return m_first; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning && m_first.empty())
            m_first = msg.empty() ? wxString(wxT("unreadable")) : msg;
    }

private:
    wxLog* m_previous;
    bool m_wasEnabled;
    wxString m_first;
};

// NUL and other control characters have no place in the text format: such
// a file is binary, whatever the parser makes of it.
bool HasBinaryBytes(const std::string& bytes)
{
    // Unsigned matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and count as
    // a control character.
    for (unsigned char c : bytes)
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f)
            return true;
    return false;
}

wxString SystemError(int error)
{
    return wxString(std::strerror(error), *wxConvCurrent);
}

} // namespace

VoSettingsStore::VoSettingsStore(const wxString& path) : m_path(path)
{
    // Gives m_config an object from the start, so GetConfig may be called before Load.
    Reset();
}

VoSettingsStore::~VoSettingsStore() = default;

wxString VoSettingsStore::GetDefaultPath()
{
    // Named after the running program, so each program built on the
    // framework has a file of its own.
    const wxString name = wxTheApp != nullptr ? wxTheApp->GetAppName() : wxString("vorna");
    return wxFileConfig::GetLocalFile(name, wxCONFIG_USE_LOCAL_FILE).GetFullPath();
}

void VoSettingsStore::Reset()
{
    // Built from an empty stream, the configuration has no file of its own, so nothing reaches the
    // disk except through Save.
    wxMemoryInputStream empty(nullptr, 0);
    m_config = std::make_unique<wxFileConfig>(empty, wxConvUTF8);
    // Stored texts holding $HOME or ${...} are the user's text, not
    // references to the environment.
    m_config->SetExpandEnvVars(false);
}

VoSettingsStore::LoadResult VoSettingsStore::Load()
{
    m_error.clear();
    m_loadFailed = false;
    Reset();

    const wxString target = ResolveLinks(m_path);
    // Done before the file is looked for, so remains are cleared even when the target itself is
    // missing.
    RemoveLeftovers(target);

    struct stat st = {};
    // Only ENOENT means a first start. Other failures, such as a folder that may not be searched,
    // go on to the read and end as LOAD_FAILED, which blocks saving.
    if (::stat(target.fn_str(), &st) != 0 && errno == ENOENT)
        return LOAD_MISSING;

    std::string bytes;
    if (!wxTTSReadFileBytes(target, bytes))
    {
        // Copied at once, before building the message can change errno. If stat failed, st is
        // still zeroed and the folder test is false.
        const int error = errno;
        m_error = S_ISDIR(st.st_mode) ? wxString(wxT("it is a folder")) : SystemError(error);
    }
    else
    {
        size_t skip = 0;
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            skip = 3;
        if (HasBinaryBytes(bytes))
            m_error = wxT("it holds binary bytes");
        else if (bytes.size() > skip && wxString::FromUTF8(bytes.data() + skip, bytes.size() - skip).empty())
            m_error = wxT("it is not UTF-8 text");
        else
        {
            // Must exist before the parser runs, since wxFileConfig reports bad lines only through
            // the log.
            ParseProblems problems;
            wxMemoryInputStream in(bytes.data() + skip, bytes.size() - skip);
            auto parsed = std::make_unique<wxFileConfig>(in, wxConvUTF8);
            if (problems.GetFirst().empty())
            {
                // Replaced only after a parse without complaints; otherwise the empty
                // configuration from Reset stays. Expansion is a setting of the object, so it is
                // turned off again for the new one.
                m_config = std::move(parsed);
                m_config->SetExpandEnvVars(false);
                return LOAD_OK;
            }
            m_error = problems.GetFirst();
        }
    }
    // Every failure above ends here. The flag makes Save refuse until a later Load clears it.
    m_loadFailed = true;
    return LOAD_FAILED;
}

bool VoSettingsStore::Save()
{
    if (m_loadFailed)
    {
        m_error = wxT("the file could not be read, so it is kept as it was");
        return false;
    }

    wxMemoryOutputStream out;
    if (!m_config->Save(out, wxConvUTF8))
    {
        m_error = wxT("the settings could not be put into words");
        return false;
    }
    const size_t length = out.GetSize();
    std::string bytes(length, '\0');
    if (length > 0)
        out.CopyTo(&bytes[0], length);

    // Links are followed again at each save, so the rename replaces the file a link names and not
    // the link.
    const wxString target = ResolveLinks(m_path);
    const wxString folder = wxFileName(target).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder))
    {
        wxLogNull quiet;
        // Mode 0700 keeps a new folder to its owner. The result isn't checked, because the write
        // below fails and gives the reason.
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    }

    // Cleared so that a leftover value isn't reported as the cause; if it is still 0 after a
    // failure, the general text is used.
    errno = 0;
    if (wxTTSWriteFileAtomically(target, bytes, GetTempPrefix(target), true, true))
        return true;
    const int error = errno;
    m_error = error ? SystemError(error) : wxString(wxT("the file could not be written"));
    return false;
}

wxString VoSettingsStore::ResolveLinks(const wxString& path)
{
    return wxTTSResolveLinks(path);
}

wxString VoSettingsStore::GetTempPrefix(const wxString& target)
{
    return wxFileName(target).GetFullName() + wxT(".saving-");
}

int VoSettingsStore::RemoveLeftovers(const wxString& target)
{
    const wxFileName name(target);
    // Ends in a separator, so folder + file is a full path. For a bare file name it is empty, and
    // "." is opened instead.
    const wxString folder = name.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    const wxString prefix = GetTempPrefix(target);
    DIR* dir = ::opendir(folder.empty() ? "." : static_cast<const char*>(folder.fn_str()));
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir))
    {
        const wxString file(entry->d_name, *wxConvFileName);
        // For ".vorna" the prefix ".vorna.saving-" has 14 characters, so only names of 20 go on:
        // ".vorna.saving-a1B2c3" does, ".vorna.saving-old" does not.
        if (!file.StartsWith(prefix) || file.length() != prefix.length() + 6)
            continue;
        bool temporary = true;
        // The limit of 0x80 is needed because wxIsalnum also accepts letters of other scripts.
        for (size_t i = prefix.length(); i < file.length(); ++i)
            temporary = temporary && wxIsalnum(file[i]) && file[i] < 0x80;
        struct stat st;
        const wxString full = folder + file;
        // lstat doesn't follow links, so a link or folder with a matching name is left alone.
        if (temporary && ::lstat(full.fn_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::unlink(full.fn_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSTextFile.h"

#include <wx/filename.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads whole files, turns their bytes into text by trying encodings in turn, splits text into
// lines and replaces files through a temporary one. Reading passes through Decode, whose refusal
// moves the caller on to the next encoding. Writing goes in a fixed order: temporary file beside
// the target, data, permissions, sync, close, rename. A failure at any of these steps reported to
// the caller removes the temporary file and leaves the target as it was.
bool wxTTSReadFileBytes(const wxString& filename, std::string& bytes)
{
    int fd = ::open(filename.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Directories and devices can be opened too, and a device may never reach an end. Refusing
    // here leaves the caller's bytes untouched.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return false;
    }
    bytes.clear();
    // The size is only a hint for the allocation: the loop reads until end of file, so a file that
    // grows meanwhile or reports size 0 still arrives whole.
    if (st.st_size > 0)
        bytes.reserve(size_t(st.st_size));
    char chunk[65536];
    for (;;)
    {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0)
        {
            // A signal interrupted the read before any data came; nothing is lost by trying again.
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(chunk, size_t(n));
    }
    ::close(fd);
    return true;
}

namespace
{

bool Decode(const char* data, size_t length, const wxMBConv& conv, wxString& text)
{
    // Empty input has to succeed here, since an empty result below means the conversion failed. A
    // file holding just a byte-order mark takes this path.
    if (length == 0)
    {
        text.clear();
        return true;
    }
    text = wxString(data, conv, length);
    if (text.empty())
        return false;
    // The UTF-32 converters pass any 32-bit value through: a file that is
    // not what its mark says would give characters that cannot be written
    // back (saving would lose the list).
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 c = static_cast<wxUint32>((*it).GetValue());
        // Past the last Unicode code point, or a lone surrogate. The bytes 41 00 42 00 read as
        // UTF-32LE give 0x420041, which is refused.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
    }
    return true;
}

} // namespace

bool wxTTSReadTextFile(const wxString& filename, wxString& text, const wxString& encoding)
{
    std::string bytes;
    if (!wxTTSReadFileBytes(filename, bytes))
        return false;
    const char* p = bytes.data();
    size_t n = bytes.size();

    if (!encoding.empty())
    {
        // A named encoding is final: no mark is looked for or skipped, and there is no fallback
        // when the bytes do not fit.
        wxCSConv conv(encoding);
        if (!conv.IsOk())
            return false;
        return Decode(p, n, conv, text);
    }

    // A byte-order mark decides the encoding; bytes that do not fit it are
    // still read, as Latin-1, rather than losing the whole file.
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    const wxMBConvUTF32LE utf32le;
    const wxMBConvUTF32BE utf32be;
    const wxMBConvUTF16LE utf16le;
    const wxMBConvUTF16BE utf16be;
    const wxMBConv* marked = nullptr;
    size_t skip = 0;
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one must be
    // tested first.
    if (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
        marked = &wxConvUTF8, skip = 3;
    else if (n >= 4 && u[0] == 0xFF && u[1] == 0xFE && u[2] == 0 && u[3] == 0)
        marked = &utf32le, skip = 4;
    else if (n >= 4 && u[0] == 0 && u[1] == 0 && u[2] == 0xFE && u[3] == 0xFF)
        marked = &utf32be, skip = 4;
    else if (n >= 2 && u[0] == 0xFF && u[1] == 0xFE)
        marked = &utf16le, skip = 2;
    else if (n >= 2 && u[0] == 0xFE && u[1] == 0xFF)
        marked = &utf16be, skip = 2;
    if (marked)
    {
        if (Decode(p + skip, n - skip, *marked, text))
            return true;
        return Decode(p + skip, n - skip, wxCSConv(wxFONTENCODING_ISO8859_1), text);
    }

    // UTF-8 goes first because its strict form exposes other encodings: "caf" followed by a final
    // E9 is an incomplete sequence, so the next converter gets its turn.
    if (Decode(p, n, wxConvUTF8, text))
        return true;
    if (Decode(p, n, wxConvLibc, text))
        return true;
    return Decode(p, n, wxCSConv(wxFONTENCODING_ISO8859_1), text);
}

namespace
{

// One line without a byte-order mark: UTF-8 where valid, else the system's
// 8-bit encoding, else Latin-1 (which takes any byte).
wxString DecodeLine(const char* p, size_t n)
{
    wxString text;
    if (Decode(p, n, wxConvUTF8, text) || Decode(p, n, wxConvLibc, text))
        return text;
    Decode(p, n, wxCSConv(wxFONTENCODING_ISO8859_1), text);
    return text;
}

} // namespace

// Fills both lists in step, entry i of each being the same line. Outside the wide encodings, raw
// keeps the exact bytes with line ending and mark, so joining it gives the file back, while lines
// holds bare text.
bool wxTTSReadTextLines(const wxString& filename, std::vector<std::string>& raw, wxArrayString& lines)
{
    raw.clear();
    lines.Clear();
    std::string bytes;
    if (!wxTTSReadFileBytes(filename, bytes))
        return false;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // A wide encoding cannot be split into lines byte by byte.
    if (n >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF) ||
                   (n >= 4 && u[0] == 0 && u[1] == 0 && u[2] == 0xFE && u[3] == 0xFF)))
    {
        wxString text;
        if (!wxTTSReadTextFile(filename, text))
            return false;
        wxTTSSplitLines(text, lines);
        for (const wxString& line : lines)
        {
            const wxScopedCharBuffer utf8 = line.utf8_str();
            // Here raw is not the file's own bytes but UTF-8 with "\n" after every line, including
            // a last line that had no ending.
            raw.push_back(std::string(utf8.data(), utf8.length()) + "\n");
        }
        return true;
    }
    size_t start = 0;
    while (start < n)
    {
        size_t end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        size_t next = end;
        // Steps over the ending, CR LF counting as one. For "a\r\nb", end is 1 and next is 3, so
        // raw gets "a\r\n" and lines gets "a"; the second round takes "b".
        if (next < n)
            next += bytes[next] == '\r' && next + 1 < n && bytes[next + 1] == '\n' ? 2 : 1;
        size_t textStart = start;
        // The mark is left out of the decoded text only; raw still has it.
        if (start == 0 && n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
            textStart = std::min<size_t>(3, end);
        raw.push_back(bytes.substr(start, next - start));
        lines.Add(DecodeLine(bytes.data() + textStart, end - textStart));
        start = next;
    }
    return true;
}

// Follows links in the last path component until something else, or nothing, is there. Useful
// before wxTTSReplaceFile, as a rename replaces a link itself and not the file it points to.
wxString wxTTSResolveLinks(const wxString& path)
{
    wxString current = path;
    // As many links as the system itself follows.
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (::lstat(current.fn_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char buffer[4096];
        const ssize_t got = ::readlink(current.fn_str(), buffer, sizeof buffer - 1);
        if (got <= 0)
            return current;
        const wxString link(buffer, *wxConvFileName, size_t(got));
        // A relative target counts from the link's own folder, not the working directory: /a/b
        // pointing to ../c becomes /a/../c.
        if (link.StartsWith(wxT("/")))
            current = link;
        else
            current = wxFileName(current).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + link;
    }
    return current;
}

// A break at the very end adds no empty line, but one between breaks does: "a\r\n\nb" gives "a",
// "" and "b".
void wxTTSSplitLines(const wxString& text, wxArrayString& lines)
{
    lines.Clear();
    const wchar_t* p = text.wc_str();
    size_t n = text.length();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i)
    {
        if (p[i] == L'\n' || p[i] == L'\r')
        {
            lines.Add(wxString(p + start, i - start));
            if (p[i] == L'\r' && i + 1 < n && p[i + 1] == L'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.Add(wxString(p + start, n - start));
}

// Returns an open descriptor that the caller must close, or -1. Being in the target's folder keeps
// both names on one file system, which rename requires.
int wxTTSCreateTempFileBeside(const wxString& target, const wxString& prefix, wxString& tempName)
{
    // The folder with its trailing separator, so that a file in the root
    // folder gets "/" and not an empty path.
    wxString folder = wxFileName(target).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    if (folder.empty())
        folder = wxT("./");
    wxString pattern = folder + prefix + wxT("XXXXXX");
    wxCharBuffer buf = pattern.fn_str();
    if (!buf.data())
        return -1;
    // mkostemp overwrites the XXXXXX in place, so it needs a writable copy, from which the real
    // name is then read.
    std::string name(buf.data());
    // mkostemp opens with O_EXCL and mode 0600.
    int fd = ::mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0)
        return -1;
    tempName = wxString(name.c_str(), *wxConvFileName);
    return fd;
}

// A write may take fewer bytes than asked: if 4 of 10 go out, the loop continues with the
// remaining 6.
bool wxTTSWriteAll(int fd, const char* data, size_t length)
{
    while (length > 0)
    {
        ssize_t n = ::write(fd, data, length);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= size_t(n);
    }
    return true;
}

// Rename swaps the file in one step, so readers see the old content or the new. Either way
// tempName should not be used afterwards.
bool wxTTSReplaceFile(const wxString& tempName, const wxString& target)
{
    if (::rename(tempName.fn_str(), target.fn_str()) == 0)
        return true;
    ::unlink(tempName.fn_str());
    return false;
}

bool wxTTSWriteFileAtomically(const wxString& target, const std::string& data, const wxString& prefix,
                              bool keepMode, bool sync)
{
    wxString tempName;
    int fd = wxTTSCreateTempFileBeside(target, prefix, tempName);
    if (fd < 0)
        return false;
    bool ok = wxTTSWriteAll(fd, data.data(), data.size());
    if (ok && keepMode)
    {
        // A file for the user: an existing one keeps its permissions, a
        // new one gets the user's default ones (the temporary file is 0600).
        struct stat st;
        // Permissions are set on the descriptor before the rename, so the target never appears
        // under its name with the temporary ones.
        if (::stat(target.fn_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::fchmod(fd, st.st_mode & 07777);
        else
        {
            // The mask can be read only by setting it, hence the immediate restore. A mask of 022
            // gives 0644.
            const mode_t mask = ::umask(0077);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
    }
    // Syncing must precede the rename, or a crash could leave the target's name on data that never
    // reached the disk.
    if (ok && sync)
        ok = ::fsync(fd) == 0;
    // Closing happens even after a failure, to release the descriptor, and may itself report a
    // delayed write error.
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
    {
        ::unlink(tempName.fn_str());
        return false;
    }
    return wxTTSReplaceFile(tempName, target);
}

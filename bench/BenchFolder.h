// SPDX-License-Identifier: GPL-3.0-or-later
// Folders of many files for the folder browser's benchmarks, and the live
// heap, to tell what an open folder holds per entry. Main thread only.
#pragma once

#include <wx/filefn.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace vo::bench
{

// A folder of n empty files under parent, with names in no particular
// order; made once and kept.
inline std::string MakeFolder(const std::string& parent, int n)
{
    const std::string folder = parent + "/files-" + std::to_string(n);
    if (wxDirExists(folder))
        return folder;
    wxFileName::Mkdir(folder, 0755);
    for (int i = 0; i < n; ++i)
    {
        const unsigned scrambled = (static_cast<unsigned>(i) * 2654435761u) % 1000003u;
        const std::string name =
            folder + "/file-" + std::to_string(scrambled) + "-" + std::to_string(i) + ".txt";
        const int fd = open(name.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            close(fd);
    }
    return folder;
}

// Bytes the heap holds in use now (small blocks and mapped ones).
inline double LiveHeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

} // namespace vo::bench

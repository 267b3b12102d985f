// SPDX-License-Identifier: GPL-3.0-or-later
// Set-up shared by the fuzz targets: the toolkit's base, and a private
// folder for the files each input is written to, removed at exit.
#pragma once

#include <wx/init.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace vo::fuzz
{

inline std::string& Folder()
{
    static std::string dir;
    return dir;
}

inline std::string PathOf(const char* name)
{
    return Folder() + "/" + name;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Starts the toolkit and makes the folder; atExit removes the target's
// files and then the folder.
inline void Initialize(const char* folderPrefix, void (*atExit)())
{
    static wxInitializer init;
    // Memory-backed when possible: every input is written to a file.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/" + folderPrefix + "XXXXXX";
    if (!mkdtemp(&tmpl[0]))
        std::abort();
    Folder() = tmpl;
    std::atexit(atExit);
}

inline void RemoveFolder(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        unlink(PathOf(name).c_str());
    rmdir(Folder().c_str());
}

} // namespace vo::fuzz

// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the toolkit for the benchmarks that need windows and events,
// and default flags for the benchmark library.
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace vo::bench
{

// Makes app the application object and starts the toolkit without running
// its OnInit; false, with a hint on stderr, where there is no display.
// Logging is off so that messages do not distort the figures.
inline bool StartToolkit(wxApp* app, int& argc, char** argv)
{
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "cannot start the toolkit: run under xvfb-run -a\n");
        return false;
    }
    wxLog::EnableLogging(false);
    return true;
}

// The arguments with each default flag ("--name=value") added where the
// command line does not give that flag itself. The strings live as long as
// the returned storage.
struct BenchArgs
{
    std::vector<std::string> storage;
    std::vector<char*> argv;
    int argc = 0;
};

inline BenchArgs WithDefaultFlags(int argc, char** argv, std::initializer_list<const char*> defaults)
{
    BenchArgs args;
    for (int i = 0; i < argc; ++i)
        args.storage.push_back(argv[i]);
    for (const char* flag : defaults)
    {
        const std::string name = std::string(flag).substr(0, std::string(flag).find('='));
        bool given = false;
        for (int i = 1; i < argc; ++i)
            given = given || std::string(argv[i]).compare(0, name.size(), name) == 0;
        if (!given)
            args.storage.push_back(flag);
    }
    for (std::string& s : args.storage)
        args.argv.push_back(s.data());
    args.argc = static_cast<int>(args.storage.size());
    args.argv.push_back(nullptr);
    return args;
}

} // namespace vo::bench

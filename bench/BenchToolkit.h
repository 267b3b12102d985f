// Start-up of the toolkit for the benchmarks that need windows and events.
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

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

} // namespace vo::bench

// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of vorna-sample. wxGetApp() is defined with the application
// class, so only the creation function and main are set up here.
#include "app/VoSampleApp.h"

wxAppConsole* wxCreateApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "vorna-sample");
    return new VoSampleApp;
}

wxAppInitializer wxTheAppInitializer(static_cast<wxAppInitializerFunction>(wxCreateApp));

wxIMPLEMENT_WXWIN_MAIN

// SPDX-License-Identifier: GPL-3.0-or-later
// Linked against the Windows SAPI layer by the cross build: every call the
// layer makes must resolve in the system's libraries. Starts COM and a voice
// and says whether SAPI is there (when run on Windows).
#include "tts/wxTTSSapiPlatform.h"

#include <cstdio>

int main()
{
    std::unique_ptr<wxTTSSapiPlatform> platform = wxTTSCreateSapiPlatform();
    const bool com = platform->InitializeCom();
    const bool voice = platform->CreateVoice() != nullptr;
    if (com)
        platform->UninitializeCom();
    std::printf("SAPI 5 %s\n", voice ? "available" : "not available");
    return voice ? 0 : 1;
}

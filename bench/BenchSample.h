// SPDX-License-Identifier: GPL-3.0-or-later
// The sample program started inside a benchmark: its application object
// with both channels' eSpeak handler pointed at a program of the
// benchmark's choice, its OnInit run under an outer event loop, and its main
// window found and raised.
#pragma once

#include "BenchToolkit.h"
#include "app/SampleMainFrame.h"
#include "app/VoSampleApp.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSHandler.h"

#include <wx/evtloop.h>

#include <functional>

namespace vo::bench
{

// The outer loop stays active until the caller removes and deletes it.
// beforeInit runs once the engines are set, before OnInit. Null where the
// toolkit cannot start or no main window came.
inline SampleMainFrame* StartSample(VoSampleApp* app, int& argc, char** argv, const wxString& espeakProgram,
                                    wxGUIEventLoop*& outer,
                                    const std::function<void(VoSampleApp&)>& beforeInit = {})
{
    if (!StartToolkit(app, argc, argv))
        return nullptr;
    for (int channel : {0, 1})
        if (wxTTSHandler* espeak =
                app->GetViewManager().GetSpeech().GetTextToSpeech(channel, false).FindHandler("eSpeak"))
            espeak->SetProgramLocation(espeakProgram);
    if (beforeInit)
        beforeInit(*app);

    outer = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(outer);
    app->CallOnInit();
    SampleMainFrame* frame = VoSampleApp::GetMainFrame();
    if (frame)
        frame->Raise();
    return frame;
}

} // namespace vo::bench

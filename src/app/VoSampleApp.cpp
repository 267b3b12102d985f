// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VoSampleApp.h"
#include "tts/wxTTSTransformer.h"

#include "app/SampleMainFrame.h"
#include "application/VoSessionSignals.h"
#include "application/VoSettingsStore.h"
#include "application/VoTranslations.h"
#include "dialogs/VoHelpProvider.h"
#include "dialogs/VoLogGui.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoMenuListCtrl.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSExternalCommandHandler.h"

#include <vorna/version.h>

#include <wx/accel.h>
#include <wx/cmdline.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdio>

wxIMPLEMENT_DYNAMIC_CLASS(VoSampleApp, wxApp);

// Defined here rather than by the entry point, so that tests driving the
// application object can use it too.
VoSampleApp& wxGetApp()
{
    return *static_cast<VoSampleApp*>(wxApp::GetInstance());
}

namespace
{

const char* const kAppName = "Vorna Simple Sample";
const char* const kVendorName = "Quorvane Software";

template <class Handler> void AddImageHandler(wxBitmapType type)
{
    if (!wxImage::FindHandler(type))
        wxImage::AddHandler(new Handler);
}

// Problems with the settings go to standard error, never through the log:
// its GUI target would open a box that is not spoken and blocks.
void ReportProblem(const wxString& text)
{
    std::fprintf(stderr, "vorna-sample: %s\n", static_cast<const char*>(text.utf8_str()));
    std::fflush(stderr);
}

} // namespace

VoSampleApp::VoSampleApp()
{
    SetAppName(kAppName);
    SetVendorName(kVendorName);
    // A stored text size replaces this when the settings are read.
    m_viewManager.GetVisualSettings().SetTextSize(12);
}

bool VoSampleApp::OnInit()
{
    // First, so that every text from here on (the usage too) is in the
    // user's language; a voice the user has not chosen follows that language.
    m_viewManager.GetSpeech().SetInterfaceLanguage(VoTranslations::Load());

    // Then help, the version or a bad option end the start here, before the
    // settings, the lock or any window are touched.
    m_commandLineStatus = -1;
    if (!wxApp::OnInit() && m_commandLineStatus < 0)
        m_commandLineStatus = 2;
    if (m_commandLineStatus >= 0)
        return true; // OnRun ends at once with that status

    // The default Unix layout puts the configuration file at the path of the
    // user data folder; XDG keeps it in ~/.config instead.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);

    m_stopEnginesAtExit = false;
    m_settingsLoaded = false;
    m_secondInstance = !ClaimSingleInstance();
    if (m_secondInstance)
        return true; // OnRun ends at once
    // At once: a nudge from another start must not find the default action
    // of its signal (which ends the process) in place.
    VoSessionSignals::Install([] { wxGetApp().EndOnRequest(); }, [] { wxGetApp().ShowAfterSecondStart(); },
                              [] { wxGetApp().EndWithoutDisplay(); });

    AddImageHandler<wxXPMHandler>(wxBITMAP_TYPE_XPM);
    AddImageHandler<wxPNGHandler>(wxBITMAP_TYPE_PNG);
    AddImageHandler<wxJPEGHandler>(wxBITMAP_TYPE_JPEG);
    AddImageHandler<wxGIFHandler>(wxBITMAP_TYPE_GIF);

    // What the program logs from here on is shown in the voiced log dialog,
    // and help texts are kept, spoken and shown by the framework's provider.
    if (!dynamic_cast<VoLogGui*>(wxLog::GetActiveTarget()))
        delete wxLog::SetActiveTarget(new VoLogGui);
    // --verbose: every message also goes to standard error, where the one
    // who started the program from a terminal reads it at once.
    if (wxLog::GetVerbose() && !m_stderrLog)
        m_stderrLog = new wxLogChain(new wxLogStderr);
    if (VoHelpProvider* provider = dynamic_cast<VoHelpProvider*>(wxHelpProvider::Get()))
        provider->SetSpeech(&m_viewManager.GetSpeech());
    else
        delete wxHelpProvider::Set(new VoHelpProvider(&m_viewManager.GetSpeech()));

    DefineShortcuts();
    LoadSettings();
    LoadPronunciations();

    // Beside a screen reader the program's speech queues with the screen
    // reader's instead of sounding over it.
    m_toldSharedSpeech = false;
    m_screenReader.Start();
    const bool shared =
        m_viewManager.GetSpeech().SetScreenReaderRunning(m_screenReader.IsScreenReaderRunning());
    m_screenReader.SetListener([this](bool running) { OnScreenReader(running); });

    m_startupShared = shared;
    m_startupSpeechPending = true;
    SampleMainFrame* frame = new SampleMainFrame(nullptr, wxID_ANY, _("Accessibility Framework Sample"),
                                                 m_frameRect.GetPosition(), m_frameRect.GetSize(),
                                                 wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX |
                                                     wxMAXIMIZE_BOX | wxCLOSE_BOX | wxCAPTION);
    FitFrameToScreen(*frame);

    if (m_frameStatus == 0)
        frame->Maximize();
    else if (m_frameStatus == 1)
        frame->Iconize();

    // Laid out and painted at once, so the window is complete before the
    // welcome is spoken.
    frame->Layout();
    frame->Show();
    frame->Refresh();
    frame->Update();

    // From now on speech is on; what the frame's construction queued is
    // dropped. The start-up speech itself went to the engine as soon as the
    // menu tree existed, unless the frame did not get that far.
    VoSpeech& speech = m_viewManager.GetSpeech();
    if (m_startupSpeechPending)
    {
        VoMenuController* controller = m_viewManager.GetMenuController();
        SpeakStartup(controller ? controller->GetCurrentMenu() : nullptr);
    }
    speech.GetPolicy().EnableSpeech(true);
    speech.ClearQueue(VoCHANNEL_MAIN);
    speech.Flush();
    return true;
}

void VoSampleApp::TellSharedSpeech()
{
    if (m_toldSharedSpeech)
        return;
    m_toldSharedSpeech = true;
    // Said at every verbosity: the user hears another engine than the one
    // set.
    m_viewManager.GetSpeech().Say(_("A screen reader is running: this program speaks through Speech "
                                    "Dispatcher, so that the two take turns. To use another engine, "
                                    "choose it in Speech Settings."),
                                  VoSPEECH_KEEP, 1);
}

void VoSampleApp::SpeakStartup(VoMenu* homeMenu)
{
    if (!m_startupSpeechPending)
        return;
    m_startupSpeechPending = false;
    // Speech is on only for this batch: nothing said while the frame was
    // being built reaches the engine, and what that queued is dropped.
    VoSpeech& speech = m_viewManager.GetSpeech();
    speech.GetPolicy().EnableSpeech(true);
    speech.ClearQueue(VoCHANNEL_MAIN);
    speech.Say(_("Welcome to the Vorna sample!"), VoSPEECH_KEEP, 2);
    // Said at every verbosity: the user's own settings are not in force.
    if (m_settingsUnreadable)
        speech.Say(_("The settings could not be read; defaults are in use."), VoSPEECH_KEEP, 1);
    // Said at every verbosity too: the user's own key is not in force.
    for (const wxString& name : m_shortcutManager.GetRefused())
        speech.Say(wxString::Format(_("The stored shortcut for %s is a key the menus need; the usual key is "
                                      "in use."),
                                    wxGetTranslation(name)),
                   VoSPEECH_KEEP, 1);
    if (m_startupShared)
        TellSharedSpeech();
    if (homeMenu)
    {
        // The announcement of the home menu as the controller will show it.
        VoSpeechEvent event;
        event.SetEventName(wxT("INITIALVIEW"));
        event.SetMenu(homeMenu);
        event.SetMenuItem(homeMenu->GetCurrentItem());
        speech.EmitSpeech(event);
    }
    // Handed to the engine now, in one batch.
    speech.Flush();
    speech.GetPolicy().EnableSpeech(false);
}

void VoSampleApp::OnScreenReader(bool running)
{
    if (m_viewManager.GetSpeech().SetScreenReaderRunning(running))
        TellSharedSpeech();
}

SampleMainFrame* VoSampleApp::GetMainFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (SampleMainFrame* frame = dynamic_cast<SampleMainFrame*>(window))
            if (!frame->IsBeingDeleted())
                return frame;
    return nullptr;
}

int VoSampleApp::OnRun()
{
    if (m_commandLineStatus >= 0)
        return m_commandLineStatus;
    if (m_secondInstance)
        return 0;
    return wxApp::OnRun();
}

int VoSampleApp::OnExit()
{
    m_loopUnwinder.Cancel();
    VoSessionSignals::Uninstall();
    if (m_commandLineStatus >= 0 || m_secondInstance)
        return wxApp::OnExit();
    m_screenReader.Stop();
    SaveSettings();
    EndSpeech(m_stopEnginesAtExit);
    // Views, controller and menu tree go while the toolkit is still up.
    m_viewManager.Clear();
    // Only now may another start take over the settings.
    m_singleInstance.Release();
    // The log dialog becomes the active target again, for the toolkit to
    // delete.
    delete m_stderrLog;
    m_stderrLog = nullptr;
    return wxApp::OnExit();
}

// ---------------------------------------------------------------------------
// The command line.

namespace
{

const char* const kVersionOption = "version";

void PrintTo(FILE* stream, const wxString& text)
{
    std::fputs(static_cast<const char*>(text.utf8_str()), stream);
    std::fflush(stream);
}

} // namespace

void VoSampleApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    // The toolkit's own: -h/--help and --verbose.
    wxApp::OnInitCmdLine(parser);
    parser.AddSwitch(wxEmptyString, kVersionOption, _("print the version number and exit"));
    parser.SetLogo(wxString::Format(_("vorna-sample %s: the self-voicing sample program of the Vorna "
                                      "framework.\n--verbose also shows information messages, such as "
                                      "which speech engine is used instead of the chosen one, in the log "
                                      "and on standard error."),
                                    VORNA_VERSION_STRING));
}

bool VoSampleApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    if (parser.Found(kVersionOption))
    {
        PrintTo(stdout, wxString::Format(wxT("vorna-sample %s\n"), VORNA_VERSION_STRING));
        m_commandLineStatus = 0;
        return false;
    }
    // Sets the log's verbosity from --verbose.
    return wxApp::OnCmdLineParsed(parser);
}

bool VoSampleApp::OnCmdLineHelp(wxCmdLineParser& parser)
{
    PrintTo(stdout, parser.GetUsageString());
    m_commandLineStatus = 0;
    return false;
}

bool VoSampleApp::OnCmdLineError(wxCmdLineParser& parser)
{
    PrintTo(stderr, parser.GetUsageString());
    m_commandLineStatus = 2;
    return false;
}

void VoSampleApp::DefineShortcuts()
{
    struct Row
    {
        const char* command;
        const char* label;
        wxString description;
        wxString category;
        int flags;
        int keyCode;
    };
    const wxString general = _("General Shortcuts");
    const wxString text = _("Text Shortcuts");
    const wxString speech = _("Speech Shortcuts");
    const Row rows[] = {
        {"GO UP", wxTRANSLATE("Go up"), _("Goes up to the previous menu"), general, wxACCEL_CTRL, 'U'},
        {"GO HOME", wxTRANSLATE("Go home"), _("Goes to the home menu"), general, wxACCEL_CTRL, 'H'},
        {"STOPSPEECH", wxTRANSLATE("Stop speaking"), _("Stops speaking"), general, wxACCEL_CTRL, 'G'},
        {"PAUSERESUMESPEECH", wxTRANSLATE("Pause or resume speech"), _("Pauses or resumes speech"), general,
         wxACCEL_CTRL, 'K'},
        {"DESCRIBECONTEXT", wxTRANSLATE("Describe context"), _("Describes the current control or menu"),
         general, wxACCEL_NORMAL, WXK_F2},
        {"DESCRIBECONTAINERWINDOW", wxTRANSLATE("Describe window"),
         _("Describes the current window and its children"), general, wxACCEL_SHIFT, WXK_F2},
        {"DESCRIBEITEM", wxTRANSLATE("Describe item"), _("Describes the current menu item"), general,
         wxACCEL_CTRL | wxACCEL_ALT, 'I'},
        {"READCURRENTWORD", wxTRANSLATE("Read current word"), _("Reads the current word in a text control."),
         text, wxACCEL_CTRL, '1'},
        {"READPREVIOUSWORD", wxTRANSLATE("Read previous word"),
         _("Reads the previous word in a text control."), text, wxACCEL_CTRL, WXK_LEFT},
        {"READNEXTWORD", wxTRANSLATE("Read next word"), _("Reads the next word in a text control."), text,
         wxACCEL_CTRL, WXK_RIGHT},
        {"READCURRENTSENTENCE", wxTRANSLATE("Read current sentence"),
         _("Reads the current sentence in a text control."), text, wxACCEL_CTRL, '2'},
        {"READPREVIOUSSENTENCE", wxTRANSLATE("Read previous sentence"),
         _("Reads the previous sentence in a text control."), text, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_LEFT},
        {"READNEXTSENTENCE", wxTRANSLATE("Read next sentence"),
         _("Reads the next sentence in a text control."), text, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_RIGHT},
        {"READCURRENTPARAGRAPH", wxTRANSLATE("Read current paragraph"),
         _("Reads the current paragraph in a text control."), text, wxACCEL_CTRL, '3'},
        {"READPREVIOUSPARAGRAPH", wxTRANSLATE("Read previous paragraph"),
         _("Reads the previous paragraph in a text control."), text, wxACCEL_CTRL, WXK_UP},
        {"READNEXTPARAGRAPH", wxTRANSLATE("Read next paragraph"),
         _("Reads the next paragraph in a text control."), text, wxACCEL_CTRL, WXK_DOWN},
        {"READFROMHERE", wxTRANSLATE("Read from here"),
         _("Reads the text from the current position in the text control."), text, wxACCEL_ALT, WXK_END},
        {"READALL", wxTRANSLATE("Read all"), _("Reads all the text in the text control."), text,
         wxACCEL_CTRL | wxACCEL_ALT, WXK_HOME},
        // Page Up raises, Page Down lowers; the modifiers choose what.
        {"SPEECHFASTER", wxTRANSLATE("Speak faster"), _("Raises the speed of the main voice"), speech,
         wxACCEL_CTRL | wxACCEL_ALT, WXK_PAGEUP},
        {"SPEECHSLOWER", wxTRANSLATE("Speak slower"), _("Lowers the speed of the main voice"), speech,
         wxACCEL_CTRL | wxACCEL_ALT, WXK_PAGEDOWN},
        {"SPEECHLOUDER", wxTRANSLATE("Speak louder"), _("Raises the volume of the main voice"), speech,
         wxACCEL_CTRL | wxACCEL_SHIFT, WXK_PAGEUP},
        {"SPEECHSOFTER", wxTRANSLATE("Speak softer"), _("Lowers the volume of the main voice"), speech,
         wxACCEL_CTRL | wxACCEL_SHIFT, WXK_PAGEDOWN},
        {"MOREVERBOSE", wxTRANSLATE("More verbose"), _("Raises the verbosity: more is said"), speech,
         wxACCEL_ALT | wxACCEL_SHIFT, WXK_PAGEUP},
        {"LESSVERBOSE", wxTRANSLATE("Less verbose"), _("Lowers the verbosity: less is said"), speech,
         wxACCEL_ALT | wxACCEL_SHIFT, WXK_PAGEDOWN},
        {"SPEECHHISTORY", wxTRANSLATE("Speech history"), _("Lists what was said, newest last"), speech,
         wxACCEL_CTRL | wxACCEL_ALT, 'H'},
    };
    for (const Row& row : rows)
        m_shortcutManager.Add(wxShortcutItem(XRCID(row.command), row.label, row.category, row.description,
                                             row.flags, row.keyCode));
}

bool VoSampleApp::LoadSettings()
{
    VoSettingsStore store(VoSettingsStore::GetDefaultPath());
    m_settingsUnreadable = store.Load() == VoSettingsStore::LOAD_FAILED;
    if (m_settingsUnreadable)
        ReportProblem(wxString::Format("the settings could not be read from \"%s\" (%s); defaults are in use "
                                       "and the file is kept as it is.",
                                       store.GetPath(), store.GetError()));
    wxConfigBase& config = store.GetConfig();
    m_viewManager.GetSpeech().LoadSettings(config);
    m_viewManager.GetVisualSettings().Load(config);
    m_shortcutManager.Load(config);
    for (const wxString& name : m_shortcutManager.GetRefused())
        ReportProblem(wxString::Format("the shortcut stored for \"%s\" is a key the menus need; its stock "
                                       "key is in use.",
                                       name));
    m_mp3Settings.Load(config);

    // A missing key leaves the member as it is.
    int value = 0;
    if (config.Read("WindowSize/X", &value))
        m_frameRect.x = value;
    if (config.Read("WindowSize/Y", &value))
        m_frameRect.y = value;
    if (config.Read("WindowSize/Width", &value))
        m_frameRect.width = value;
    if (config.Read("WindowSize/Height", &value))
        m_frameRect.height = value;
    if (config.Read("WindowSize/Status", &value))
        m_frameStatus = value;
    m_settingsLoaded = true;
    return true;
}

bool VoSampleApp::SaveSettings()
{
    // Read first, so that entries nobody here knows are kept; a file that
    // cannot be read is never replaced.
    VoSettingsStore store(VoSettingsStore::GetDefaultPath());
    if (store.Load() == VoSettingsStore::LOAD_FAILED)
    {
        ReportProblem(wxString::Format("the settings were not saved: \"%s\" could not be read (%s).",
                                       store.GetPath(), store.GetError()));
        return false;
    }
    wxConfigBase& config = store.GetConfig();
    m_viewManager.GetSpeech().SaveSettings(config);
    m_viewManager.GetVisualSettings().Save(config);
    m_shortcutManager.Save(config);
    m_mp3Settings.Save(config);

    config.Write("WindowSize/X", m_frameRect.x);
    config.Write("WindowSize/Y", m_frameRect.y);
    config.Write("WindowSize/Width", m_frameRect.width);
    config.Write("WindowSize/Height", m_frameRect.height);
    config.Write("WindowSize/Status", m_frameStatus);
    if (!store.Save())
    {
        ReportProblem(
            wxString::Format("the settings could not be saved to \"%s\" (%s); the file is as it was.",
                             store.GetPath(), store.GetError()));
        return false;
    }
    return true;
}

void VoSampleApp::LoadPronunciations()
{
    const wxString dir = wxStandardPaths::Get().GetUserDataDir();
    if (!wxDirExists(dir))
    {
        // Without the folder there is simply no pronunciation file.
        wxLogNull noLog;
        wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
    }

    const wxString file = dir + wxFileName::GetPathSeparator() + wxT("pronunciation.txt");
    wxTTSTransformer* transformer = m_viewManager.GetSpeech().GetTransformer();
    if (transformer && wxFileExists(file))
    {
        transformer->LoadFile(file);
        transformer->UpdateIndex();
    }
}

void VoSampleApp::StoreFrameGeometry(const wxTopLevelWindow& frame)
{
    const bool maximized = frame.IsMaximized();
    const bool iconized = frame.IsIconized();
    m_frameStatus = maximized ? 0 : iconized ? 1 : 2;
    if (!maximized && !iconized)
        m_frameRect = wxRect(frame.GetPosition(), frame.GetSize());
}

// ---------------------------------------------------------------------------
// Starting and ending safely.

const wxSize VoSampleApp::kMinFrameSize(480, 400);

bool VoSampleApp::ClaimSingleInstance()
{
    if (m_singleInstance.Claim(wxStandardPaths::Get().GetUserDataDir()))
        return true;
    // Even an instance that cannot be reached may be ending: its lock comes
    // free then.
    const bool nudged = m_singleInstance.NudgeOther();
    const long other = m_singleInstance.GetOtherPid();
    switch (m_singleInstance.WaitForAnswer(kNudgeAnswerMs))
    {
    case VoSingleInstance::ANSWERED:
        ReportProblem("already running; its window has been brought to the front.");
        return false;
    case VoSingleInstance::TAKEN_OVER:
        return true;
    case VoSingleInstance::NO_ANSWER:
        break;
    }
    ReportProblem(wxString::Format(nudged
                                       ? "already running (process %ld), but it does not answer; end it and "
                                         "start again."
                                       : "already running (process %ld), but it could not be reached.",
                                   other));
    return false;
}

void VoSampleApp::ShowAfterSecondStart()
{
    SampleMainFrame* frame = GetMainFrame();
    if (!frame || m_stopEnginesAtExit || m_loopUnwinder.IsEnding())
    {
        // No window to show: the other start takes over once this one has
        // gone (an instance left without a window would never go).
        if (!frame)
            EndOnRequest();
        return;
    }
    if (frame->IsIconized())
        frame->Iconize(false);
    frame->Show();
    frame->Raise();
    if (VoMenuListCtrl* list =
            frame->GetContainerCtrl() ? frame->GetContainerCtrl()->GetMenuListCtrl() : nullptr)
        list->SetFocus();
    m_viewManager.GetSpeech().Say(_("The program is already running."), 0, 1);
    m_singleInstance.AnswerNudge();
}

void VoSampleApp::FitFrameToScreen(wxTopLevelWindow& frame)
{
    frame.SetMinSize(kMinFrameSize);

    const int found = wxDisplay::GetFromWindow(&frame);
    const wxRect area = wxDisplay(found == wxNOT_FOUND ? 0u : unsigned(found)).GetClientArea();
    // The minimum, unless the screen itself is smaller.
    const wxSize size(std::min(std::max(m_frameRect.width, kMinFrameSize.x), area.width),
                      std::min(std::max(m_frameRect.height, kMinFrameSize.y), area.height));
    bool onScreen = false;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        onScreen = onScreen || wxDisplay(i).GetGeometry().Intersects(m_frameRect);
    // The default position (-1, -1) means "wherever the toolkit likes".
    if (m_frameRect.GetPosition() == wxDefaultPosition)
        onScreen = true;
    if (size == m_frameRect.GetSize() && onScreen)
        return;

    frame.SetSize(size);
    wxRect rect(frame.GetPosition(), size);
    if (!area.Contains(rect))
        rect.SetPosition(wxPoint(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2));
    frame.Move(rect.GetPosition());
    m_frameRect = wxRect(onScreen ? m_frameRect.GetPosition() : rect.GetPosition(), size);
}

void VoSampleApp::EndOnRequest()
{
    if (m_stopEnginesAtExit)
        return;
    m_stopEnginesAtExit = true;
    SampleMainFrame* frame = GetMainFrame();
    if (frame)
        StoreFrameGeometry(*frame);
    // Saved at once, in case a window below does not let itself be closed.
    if (m_settingsLoaded)
        SaveSettings();
    EndSpeech(true);
    // The code waiting in a modal menu or dialog must return before the
    // window it uses goes; a loop left running would keep the process
    // alive for good.
    m_loopUnwinder.EndNestedLoopsThen(
        [this]
        {
            if (SampleMainFrame* frame = GetMainFrame())
                frame->Close(true);
            ExitMainLoop();
        });
}

void VoSampleApp::EndWithoutDisplay()
{
    m_stopEnginesAtExit = true;
    // Before the settings were read, saving would put defaults over them.
    if (m_settingsLoaded)
        SaveSettings();
    EndSpeech(true);
}

void VoSampleApp::EndSpeech(bool stopEngines)
{
    VoSpeech& speech = m_viewManager.GetSpeech();
    if (!stopEngines)
    {
        // What the last command queued (choosing "Exit": "Activating ...")
        // starts now, and the main voice may finish it, whatever its engine.
        speech.Flush();
        wxTextToSpeech& main = speech.GetTextToSpeech(VoCHANNEL_MAIN, false);
        if (wxTTSHandler* handler = main.GetCurrentHandler())
            handler->LetFinish(kLastWordsMs);
    }
    for (int channel : {VoCHANNEL_MAIN, VoCHANNEL_CONTENT})
        speech.GetTextToSpeech(channel, false).Stop();
}

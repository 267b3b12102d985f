#include "app/VoSampleApp.h"
#include "tts/wxTTSTransformer.h"

#include "app/SampleMainFrame.h"
#include "dialogs/VoHelpProvider.h"
#include "dialogs/VoLogGui.h"
#include "menu/VoMenuController.h"
#include "speech/VoSpeech.h"

#include <wx/accel.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/xrc/xmlres.h>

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
    // The default Unix layout puts the configuration file at the path of the
    // user data folder; XDG keeps it in ~/.config instead.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);

    AddImageHandler<wxXPMHandler>(wxBITMAP_TYPE_XPM);
    AddImageHandler<wxPNGHandler>(wxBITMAP_TYPE_PNG);
    AddImageHandler<wxJPEGHandler>(wxBITMAP_TYPE_JPEG);
    AddImageHandler<wxGIFHandler>(wxBITMAP_TYPE_GIF);

    // What the program logs from here on is shown in the voiced log dialog,
    // and help texts are kept, spoken and shown by the framework's provider.
    if (!dynamic_cast<VoLogGui*>(wxLog::GetActiveTarget()))
        delete wxLog::SetActiveTarget(new VoLogGui);
    if (VoHelpProvider* provider = dynamic_cast<VoHelpProvider*>(wxHelpProvider::Get()))
        provider->SetSpeech(&m_viewManager.GetSpeech());
    else
        delete wxHelpProvider::Set(new VoHelpProvider(&m_viewManager.GetSpeech()));

    DefineShortcuts();
    LoadSettings();
    LoadPronunciations();

    SampleMainFrame* frame = new SampleMainFrame(
        nullptr, wxID_ANY, _("Accessibility Framework Sample"), m_frameRect.GetPosition(),
        m_frameRect.GetSize(),
        wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxCAPTION);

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

    // Speech starts only now, so nothing said while the frame was built
    // reaches the engine; what that queued is dropped.
    VoSpeech& speech = m_viewManager.GetSpeech();
    speech.GetPolicy().EnableSpeech(true);
    speech.ClearQueue(VoCHANNEL_MAIN);
    speech.Say(_("Welcome to the Vorna sample!"), VoSPEECH_KEEP, 2);
    if (VoMenuController* controller = m_viewManager.GetMenuController())
        controller->EmitSpeechEvent(wxT("INITIALVIEW"), wxEmptyString, 0, 0);
    return true;
}

int VoSampleApp::OnExit()
{
    SaveSettings();
    // Views, controller and menu tree go while the toolkit is still up.
    m_viewManager.Clear();
    return wxApp::OnExit();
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
    const Row rows[] = {
        {"GO UP", "Go up", _("Goes up to the previous menu"), general, wxACCEL_CTRL, 'U'},
        {"GO HOME", "Go home", _("Goes to the home menu"), general, wxACCEL_CTRL, 'H'},
        {"STOPSPEECH", "Stop speaking", _("Stops speaking"), general, wxACCEL_CTRL, 'G'},
        {"PAUSERESUMESPEECH", "Pause or resume speech", _("Pauses or resumes speech"), general, wxACCEL_CTRL,
         'K'},
        {"DESCRIBECONTEXT", "Describe context", _("Describes the current control or menu"), general,
         wxACCEL_NORMAL, WXK_F2},
        {"DESCRIBECONTAINERWINDOW", "Describe window", _("Describes the current window and its children"),
         general, wxACCEL_SHIFT, WXK_F2},
        {"DESCRIBEITEM", "Describe item", _("Describes the current menu item"), general,
         wxACCEL_CTRL | wxACCEL_ALT, 'I'},
        {"READCURRENTWORD", "Read current word", _("Reads the current word in a text control."), text,
         wxACCEL_CTRL, '1'},
        {"READPREVIOUSWORD", "Read previous word", _("Reads the previous word in a text control."), text,
         wxACCEL_CTRL, WXK_LEFT},
        {"READNEXTWORD", "Read next word", _("Reads the next word in a text control."), text, wxACCEL_CTRL,
         WXK_RIGHT},
        {"READCURRENTSENTENCE", "Read current sentence", _("Reads the current sentence in a text control."),
         text, wxACCEL_CTRL, '2'},
        {"READPREVIOUSSENTENCE", "Read previous sentence",
         _("Reads the previous sentence in a text control."), text, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_LEFT},
        {"READNEXTSENTENCE", "Read next sentence", _("Reads the next sentence in a text control."), text,
         wxACCEL_CTRL | wxACCEL_SHIFT, WXK_RIGHT},
        {"READCURRENTPARAGRAPH", "Read current paragraph",
         _("Reads the current paragraph in a text control."), text, wxACCEL_CTRL, '3'},
        {"READPREVIOUSPARAGRAPH", "Read previous paragraph",
         _("Reads the previous paragraph in a text control."), text, wxACCEL_CTRL, WXK_UP},
        {"READNEXTPARAGRAPH", "Read next paragraph", _("Reads the next paragraph in a text control."), text,
         wxACCEL_CTRL, WXK_DOWN},
        {"READFROMHERE", "Read from here", _("Reads the text from the current position in the text control."),
         text, wxACCEL_ALT, WXK_END},
        {"READALL", "Read all", _("Reads all the text in the text control."), text,
         wxACCEL_CTRL | wxACCEL_ALT, WXK_HOME},
    };
    for (const Row& row : rows)
        m_shortcutManager.Add(wxShortcutItem(XRCID(row.command), row.label, row.category, row.description,
                                             row.flags, row.keyCode));
}

bool VoSampleApp::LoadSettings()
{
    wxConfig config(kAppName, kVendorName);
    m_viewManager.GetSpeech().LoadSettings(config);
    m_viewManager.GetVisualSettings().Load(config);
    m_shortcutManager.Load(config);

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
    return true;
}

bool VoSampleApp::SaveSettings()
{
    // On a fresh account ~/.config may not exist yet, and the store cannot
    // be written without its folder.
    const wxFileName configFile = wxFileConfig::GetLocalFile(kAppName, wxCONFIG_USE_LOCAL_FILE);
    if (!configFile.DirExists())
        wxFileName::Mkdir(configFile.GetPath(), 0700, wxPATH_MKDIR_FULL);

    wxConfig config(kAppName, kVendorName);
    m_viewManager.GetSpeech().SaveSettings(config);
    m_viewManager.GetVisualSettings().Save(config);
    m_shortcutManager.Save(config);

    config.Write("WindowSize/X", m_frameRect.x);
    config.Write("WindowSize/Y", m_frameRect.y);
    config.Write("WindowSize/Width", m_frameRect.width);
    config.Write("WindowSize/Height", m_frameRect.height);
    config.Write("WindowSize/Status", m_frameStatus);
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

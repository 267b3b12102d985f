// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SampleMP3Dialog.h"

#include "dialogs/wxTTSMP3SettingsDialog.h"
#include "dialogs/wxTTSMP3SettingsPanel.h"
#include "speech/VoSpeech.h"
#include "tts/wxTTSEspeakHandler.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <set>

// Gathers files, an output folder and tags, checks them, and hands them to a batch encoder that a
// timer moves on one step per tick. Create must come first: it keeps the settings record, builds
// the controls and gives the batch its engine, and the other methods use the controls without a
// check. StartEncoding copies what the dialog shows into the batch and starts the timer, and
// OnTimer goes on until the batch has no more to do. StopEncoding ends both early, whether from
// Stop, Close or the window's close box. Status messages, the dialog's own and the batch's, all go
// through Tell.
wxIMPLEMENT_DYNAMIC_CLASS(SampleMP3Dialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(SampleMP3Dialog, wxDialog)
    EVT_BUTTON(SampleMP3Dialog::ID_ADD_FILES, SampleMP3Dialog::OnAddFiles)
    EVT_BUTTON(SampleMP3Dialog::ID_REMOVE_FILE, SampleMP3Dialog::OnRemoveFile)
    EVT_BUTTON(SampleMP3Dialog::ID_BROWSE_FOLDER, SampleMP3Dialog::OnBrowseFolder)
    EVT_BUTTON(SampleMP3Dialog::ID_MP3_SETTINGS, SampleMP3Dialog::OnMP3Settings)
    EVT_BUTTON(SampleMP3Dialog::ID_START, SampleMP3Dialog::OnStart)
    EVT_BUTTON(SampleMP3Dialog::ID_STOP, SampleMP3Dialog::OnStop)
    EVT_BUTTON(wxID_CANCEL, SampleMP3Dialog::OnCancel)
    EVT_CLOSE(SampleMP3Dialog::OnClose)
    EVT_TIMER(wxID_ANY, SampleMP3Dialog::OnTimer)
    EVT_UPDATE_UI(SampleMP3Dialog::ID_REMOVE_FILE, SampleMP3Dialog::OnUpdateRemove)
wxEND_EVENT_TABLE()
// clang-format on

void SampleMP3Settings::Load(wxConfigBase& config)
{
    // Read into a local first, so that a missing entry or a stored rate of zero or less changes
    // nothing: a stored -5 leaves a new record at 128.
    int rate = 0;
    if (config.Read(wxT("MP3/BitRate"), &rate) && rate > 0)
        m_bitRate = rate;
    // A missing key leaves its member as it was, so the defaults of the struct stand until
    // something has been saved.
    config.Read(wxT("MP3/EncoderProgram"), &m_encoderProgram);
    config.Read(wxT("MP3/DeleteWavFiles"), &m_deleteWavFiles);
}

// Writes the same three keys that Load reads; a key renamed in one method must be renamed in the
// other, or the value is lost between runs.
void SampleMP3Settings::Save(wxConfigBase& config) const
{
    config.Write(wxT("MP3/BitRate"), m_bitRate);
    config.Write(wxT("MP3/EncoderProgram"), m_encoderProgram);
    config.Write(wxT("MP3/DeleteWavFiles"), m_deleteWavFiles);
}

SampleMP3Dialog::SampleMP3Dialog(wxWindow* parent, SampleMP3Settings* settings)
{
    Create(parent, settings);
}

// The timer stops first, so that no tick can ask a stopped batch for another step.
SampleMP3Dialog::~SampleMP3Dialog()
{
    m_timer.Stop();
    m_batch.Stop();
}

bool SampleMP3Dialog::Create(wxWindow* parent, SampleMP3Settings* settings)
{
    // Kept as a pointer and not copied, so the record must outlive the dialog. StartEncoding and
    // OnMP3Settings use it without a null check.
    m_settings = settings;
    // Keeps the command events of these controls from travelling on to the parent window's
    // handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, wxID_ANY, _("Test MP3 encoding"), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL))
        return false;
    // The owner is where the timer's events go. The event table takes them with wxID_ANY, so the
    // timer needs no id of its own.
    m_timer.SetOwner(this);
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    // The controls must exist by now, as adapting works on the dialog with its children.
    // ConfigureSpeech then reads the content voice from the speech object of m_selfVoicing.
    m_selfVoicing.Adapt(this, 0);
    ConfigureSpeech();
    m_batch.SetVerbosity(2);
    // The lambda holds a bare pointer to this dialog. That is sound because m_batch is a member
    // and the destructor stops it. The second argument is ignored, so each message the batch sends
    // is both shown and spoken.
    m_batch.SetStatusSink([this](const wxString& message, int) { Tell(message); });
    m_opening.Start(this, m_selfVoicing.GetSpeech());
    return true;
}

namespace
{

// Call this just before making the control it names: on some platforms a label's mnemonic moves
// the focus to the control created after it.
wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_STATIC, text);
}

} // namespace

// Controls are made in reading order, which is also the order the Tab key follows, so a new one
// belongs where it should be reached. The dialog owns the controls and its top sizer owns the
// inner ones; nothing here is deleted by hand.
void SampleMP3Dialog::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    top->Add(Label(this, _("Text or HTML &files:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    wxBoxSizer* filesRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(filesRow, 0, wxGROW | wxALL, 5);
    m_files = new wxListBox(this, ID_FILES, wxDefaultPosition, wxSize(360, 80));
    m_files->SetHelpText(_("The files to turn into MP3 files, in the order of their track numbers."));
    filesRow->Add(m_files, 1, wxGROW | wxRIGHT, 5);
    wxBoxSizer* fileButtons = new wxBoxSizer(wxVERTICAL);
    filesRow->Add(fileButtons, 0);
    wxButton* add = new wxButton(this, ID_ADD_FILES, _("&Add files..."));
    add->SetHelpText(_("Choose text or HTML files to add to the list."));
    fileButtons->Add(add, 0, wxGROW | wxBOTTOM, 5);
    wxButton* remove = new wxButton(this, ID_REMOVE_FILE, _("R&emove file"));
    remove->SetHelpText(_("Removes the selected file from the list."));
    fileButtons->Add(remove, 0, wxGROW);

    top->Add(Label(this, _("Output fol&der:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    wxBoxSizer* folderRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(folderRow, 0, wxGROW | wxALL, 5);
    m_outputFolder = new wxTextCtrl(this, ID_OUTPUT_FOLDER, wxGetHomeDir());
    m_outputFolder->SetHelpText(_("The folder the WAV and MP3 files are written to."));
    folderRow->Add(m_outputFolder, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    wxButton* browse = new wxButton(this, ID_BROWSE_FOLDER, _("Bro&wse..."));
    browse->SetHelpText(_("Choose the output folder."));
    folderRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

    // The order of the rows fixes the indexes into m_tags that StartEncoding reads: 0 title, 1
    // artist, 2 album, 3 year, 4 comment, 5 genre. A seventh row would also need a larger m_tags.
    const struct
    {
        int id;
        const wxString label;
        const wxString help;
    } tags[] = {
        {ID_TITLE, _("&Title:"), _("The title of every file; left empty, each file's name is its title.")},
        {ID_ARTIST, _("A&rtist:"), _("The artist of the files.")},
        {ID_ALBUM, _("Al&bum:"), _("The album of the files.")},
        {ID_YEAR, _("&Year:"), _("The year of the files.")},
        {ID_COMMENT, _("Co&mment:"), _("A comment stored in the files.")},
        {ID_GENRE, _("&Genre:"), _("The genre of the files, such as Speech.")},
    };
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxGROW | wxALL, 5);
    for (size_t i = 0; i < WXSIZEOF(tags); ++i)
    {
        grid->Add(Label(this, tags[i].label), 0, wxALIGN_CENTER_VERTICAL);
        m_tags[i] = new wxTextCtrl(this, tags[i].id, wxEmptyString);
        m_tags[i]->SetHelpText(tags[i].help);
        grid->Add(m_tags[i], 1, wxGROW);
    }
    m_numberTracks = new wxCheckBox(this, ID_NUMBER_TRACKS, _("&Number the tracks"));
    m_numberTracks->SetValue(true);
    m_numberTracks->SetHelpText(_("When checked, each file is given its track number and the number of files."));
    top->Add(m_numberTracks, 0, wxALL, 5);

    wxBoxSizer* actions = new wxBoxSizer(wxHORIZONTAL);
    top->Add(actions, 0, wxALL, 5);
    wxButton* settings = new wxButton(this, ID_MP3_SETTINGS, _("M&P3 settings..."));
    settings->SetHelpText(_("Choose the encoder program, the bit rate and whether the WAV files are deleted."));
    actions->Add(settings, 0, wxRIGHT, 5);
    wxButton* start = new wxButton(this, ID_START, _("&Start"));
    start->SetHelpText(_("Speaks each file into a WAV file and encodes it to MP3."));
    actions->Add(start, 0, wxRIGHT, 5);
    wxButton* stop = new wxButton(this, ID_STOP, _("St&op"));
    stop->SetHelpText(_("Stops the encoding at once."));
    actions->Add(stop, 0);

    // The range of 1 only stands until StartEncoding sets one that fits the number of files.
    m_progress = new wxGauge(this, ID_PROGRESS, 1, wxDefaultPosition, wxSize(360, -1));
    m_progress->SetHelpText(_("How many of the files are done."));
    top->Add(m_progress, 0, wxGROW | wxALL, 5);
    m_status = new wxStaticText(this, ID_STATUS, wxEmptyString);
    top->Add(m_status, 0, wxGROW | wxLEFT | wxRIGHT, 5);
    top->Add(Label(this, _("&Log:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_log = new wxTextCtrl(this, ID_LOG, wxEmptyString, wxDefaultPosition, wxSize(360, 80),
                           wxTE_MULTILINE | wxTE_READONLY);
    m_log->SetHelpText(_("What was done, with the commands that were run."));
    top->Add(m_log, 1, wxGROW | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    // With wxID_CANCEL the Escape key works like this button, and both arrive in OnCancel.
    wxButton* close = new wxButton(this, wxID_CANCEL, _("&Close"));
    close->SetHelpText(_("Stops any encoding and closes this dialog."));
    buttons->AddButton(close);
    buttons->Realize();
    top->Add(buttons, 0, wxGROW | wxALL, 5);

    add->SetFocus();
}

// Gives the batch an engine of its own, then copies the content voice's properties onto it as far
// as both engines have them. Without a speech object or a current handler the copying is left out
// and the new engine keeps its own values.
void SampleMP3Dialog::ConfigureSpeech()
{
    wxTextToSpeech& tts = m_batch.GetTextToSpeech();
    wxTTSEspeakHandler* engine = new wxTTSEspeakHandler;
    tts.AddHandler(engine);
    tts.SetEngine(engine->GetName());

    VoSpeech* speech = m_selfVoicing.GetSpeech();
    // A null speech object ends up as a null handler, so the one check below covers both cases,
    // and speech can be used unchecked at the end of the method.
    wxTTSHandler* content = speech ? speech->GetTextToSpeech(VoCHANNEL_CONTENT).GetCurrentHandler() : nullptr;
    if (!content)
        return;
    // The espeak-ng engines share their properties; a program location is
    // only meaningful for the same program engine.
    const bool sameEngine = content->GetName() == engine->GetName();
    // A property is copied only if the new engine has one of that name. If the content engine has
    // another name, the two location properties are left out as well, while the other shared ones
    // still go over.
    for (size_t i = 0; i < content->GetPropertyCount(); ++i)
    {
        const wxTTSProperty property = content->GetProperty(i);
        const wxString name = property.GetName();
        if (!engine->HasProperty(name))
            continue;
        if (!sameEngine && (name == wxT("Program location") || name == wxT("Data location")))
            continue;
        engine->SetProperty(property);
    }
    tts.SetTransformer(speech->GetTextToSpeech(VoCHANNEL_CONTENT).GetTransformer());
}

// The label is set first, so GetStatus returns the message even when there is no speech object to
// say it.
void SampleMP3Dialog::Tell(const wxString& message)
{
    m_status->SetLabel(message);
    if (VoSpeech* speech = m_selfVoicing.GetSpeech())
        speech->Say(message, VoSPEECH_PURGE | VoSPEECH_NOW, 1);
}

wxString SampleMP3Dialog::GetStatus() const
{
    return m_status->GetLabel();
}

void SampleMP3Dialog::AddFiles(const wxArrayString& paths)
{
    // The comparison is case sensitive, so a.txt and A.txt are two entries. Each path is appended
    // before the next is looked up, which also drops duplicates within paths.
    for (const wxString& path : paths)
    {
        if (m_files->FindString(path, true) == wxNOT_FOUND)
            m_files->Append(path);
    }
    // Without a selection OnUpdateRemove would keep the Remove button disabled; a selection
    // already made is left alone.
    if (m_files->GetSelection() == wxNOT_FOUND && m_files->GetCount() > 0)
        m_files->SetSelection(0);
}

wxArrayString SampleMP3Dialog::GetFiles() const
{
    return m_files->GetStrings();
}

void SampleMP3Dialog::OnAddFiles(wxCommandEvent& WXUNUSED(event))
{
    // The patterns in capitals are there because some platforms match file filters case
    // sensitively.
    wxFileDialog dialog(this, _("Choose text or HTML files"), wxEmptyString, wxEmptyString,
                        _("Text and HTML files|*.txt;*.text;*.htm;*.html;*.TXT;*.HTM;*.HTML|All files|*"),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    AddFiles(paths);
}

void SampleMP3Dialog::OnRemoveFile(wxCommandEvent& WXUNUSED(event))
{
    const int selection = m_files->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    m_files->Delete(selection);
    // Stays at the same position, or moves to the new last entry. Removing index 2 of three files
    // leaves two, and min(2, 1) selects index 1; removing index 0 selects the file that moved up
    // to 0.
    if (m_files->GetCount() > 0)
        m_files->SetSelection(std::min<int>(selection, static_cast<int>(m_files->GetCount()) - 1));
}

void SampleMP3Dialog::OnBrowseFolder(wxCommandEvent& WXUNUSED(event))
{
    wxDirDialog dialog(this, _("Choose the output folder"), m_outputFolder->GetValue());
    if (dialog.ShowModal() == wxID_OK)
        m_outputFolder->ChangeValue(dialog.GetPath());
}

// The panel works on copies, so Cancel leaves the record alone. StartEncoding reads the record
// only when a batch starts, so changes made during a run count from the next one.
void SampleMP3Dialog::OnMP3Settings(wxCommandEvent& WXUNUSED(event))
{
    wxTTSMP3SettingsDialog dialog(this, wxID_ANY, _("MP3 settings"));
    wxTTSMP3SettingsPanel* panel = dialog.CreatePanel();
    panel->SetBitRate(m_settings->m_bitRate);
    panel->SetEncoderProgram(m_settings->m_encoderProgram);
    panel->SetFlag(m_settings->m_deleteWavFiles);
    // Declared after the dialog, so both are destroyed before it on either way out.
    VoSelfVoicing voicing;
    voicing.Adapt(&dialog, 0);
    VoOpeningSpeech opening;
    opening.Start(&dialog, voicing.GetSpeech());
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_settings->m_bitRate = panel->GetBitRate();
    m_settings->m_encoderProgram = panel->GetEncoderProgram();
    m_settings->m_deleteWavFiles = panel->GetFlag();
}

// All checks come before the batch, the log and the progress bar are touched, so a refusal leaves
// them as they were.
bool SampleMP3Dialog::StartEncoding()
{
    // Start and Stop stay enabled, so the focus never falls off a button
    // that has just been pressed; a second start is refused aloud.
    if (m_batch.IsBusy())
    {
        Tell(_("The files are being encoded: press Stop first."));
        return false;
    }
    const wxArrayString inputs = m_files->GetStrings();
    if (inputs.empty())
    {
        Tell(_("Please add at least one file to encode."));
        return false;
    }
    const wxString folder = m_outputFolder->GetValue();
    if (folder.empty() || !wxFileName::DirExists(folder))
    {
        Tell(wxString::Format(_("The output folder %s does not exist."), folder));
        return false;
    }

    // Entry i of inputs, outputs and tags belongs to the same file, so the three must grow
    // together.
    wxArrayString outputs;
    std::vector<wxMP3Tags> tags;
    std::set<wxString> names;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const wxFileName input(inputs[i]);
        // The input's own folder and extension are dropped: with the output folder /out, both
        // /a/talk.txt and /b/talk.html give /out/talk.mp3, which the set below catches.
        wxFileName output(folder, input.GetName() + wxT(".mp3"));
        // Two inputs of one name would write one MP3 file over the other.
        if (!names.insert(output.GetFullPath()).second)
        {
            Tell(wxString::Format(_("Two files would make the same MP3 file %s: please rename one."),
                                  output.GetFullName()));
            return false;
        }
        outputs.Add(output.GetFullPath());
        wxMP3Tags t;
        t.m_title = m_tags[0]->GetValue().empty() ? input.GetName() : m_tags[0]->GetValue();
        t.m_artist = m_tags[1]->GetValue();
        t.m_album = m_tags[2]->GetValue();
        t.m_year = m_tags[3]->GetValue();
        t.m_comment = m_tags[4]->GetValue();
        t.m_genre = m_tags[5]->GetValue();
        if (m_numberTracks->GetValue())
        {
            // Track numbers count from 1: of three files, index 0 becomes track 1 of 3 and index 2
            // track 3 of 3.
            t.m_trackNumber = static_cast<int>(i) + 1;
            t.m_trackCount = static_cast<int>(inputs.size());
        }
        tags.push_back(t);
    }

    wxMP3Encoder& encoder = m_batch.GetEncoder();
    encoder.SetBitRate(m_settings->m_bitRate);
    encoder.SetProgramLocation(m_settings->m_encoderProgram);
    m_batch.SetFiles(inputs, outputs, tags);
    // Two units for each file, the scale UpdateProgress counts in: three files give a range of 6.
    m_progress->SetRange(static_cast<int>(inputs.size()) * 2);
    m_progress->SetValue(0);
    m_log->Clear();

    wxString logText;
    // What Start writes to logText is shown even when it returns false. The timer, however, runs
    // only for a batch that has started.
    const bool running = m_batch.Start(m_settings->m_deleteWavFiles ? wxMP3_BATCH_DELETE_WAV : 0, logText);
    m_log->AppendText(logText);
    UpdateProgress();
    if (running)
        m_timer.Start(StepMs);
    return running;
}

// Does nothing when no batch is busy, so the closing handlers can call it every time without a
// needless message.
void SampleMP3Dialog::StopEncoding()
{
    if (!m_batch.IsBusy())
        return;
    m_timer.Stop();
    m_batch.Stop();
    m_log->AppendText(_("Encoding stopped.") + wxT("\n"));
    Tell(_("Encoding stopped."));
}

void SampleMP3Dialog::UpdateProgress()
{
    // Index 2 gives 4, or 5 once the state is StateCreatingMp3; a negative index counts as 0. The
    // result is held to the gauge's range.
    const int index = m_batch.GetCurrentIndex();
    int done = 0;
    if (index >= 0)
        done = 2 * index + (m_batch.GetState() == wxBatchTextToMP3Encoder::StateCreatingMp3 ? 1 : 0);
    m_progress->SetValue(std::min(done, m_progress->GetRange()));
}

// The two results are separate: finished fills the bar, while more decides whether the timer goes
// on. A batch that ends without finished being set leaves the bar where it stood.
void SampleMP3Dialog::OnTimer(wxTimerEvent& WXUNUSED(event))
{
    wxString logText;
    bool finished = false;
    const bool more = m_batch.ProcessNext(logText, finished);
    m_log->AppendText(logText);
    UpdateProgress();
    if (finished)
        m_progress->SetValue(m_progress->GetRange());
    if (!more)
        m_timer.Stop();
}

void SampleMP3Dialog::OnStart(wxCommandEvent& WXUNUSED(event))
{
    StartEncoding();
}

void SampleMP3Dialog::OnStop(wxCommandEvent& WXUNUSED(event))
{
    StopEncoding();
}

void SampleMP3Dialog::OnCancel(wxCommandEvent& event)
{
    // The batch is stopped before Skip lets wxDialog handle Cancel and close the dialog; without
    // Skip the button would do nothing visible.
    StopEncoding();
    event.Skip();
}

void SampleMP3Dialog::OnClose(wxCloseEvent& event)
{
    // The default handling that Skip allows may turn the close into a Cancel command and so reach
    // OnCancel too. StopEncoding then finds nothing busy and returns.
    StopEncoding();
    event.Skip();
}

void SampleMP3Dialog::OnUpdateRemove(wxUpdateUIEvent& event)
{
    event.Enable(!m_batch.IsBusy() && m_files->GetSelection() != wxNOT_FOUND);
}

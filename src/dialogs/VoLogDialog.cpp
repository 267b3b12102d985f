/*
 * Gathers log messages in a log target and shows them together in one modal dialog that speaks,
 * lists and can save them. DoLogRecord fills three parallel lists of text, severity and time;
 * Flush copies them, clears the target and runs a dialog built on the copies. The dialog creates
 * its detail controls once and later moves them in and out of the sizer. Saving goes from the file
 * selector through OpenLogFile, which settles append or overwrite, to SaveTo, which writes.
 */
#include "dialogs/VoLogDialog.h"

#include "dialogs/VoMessageDialog.h"
#include "menu/VoCastIfKindOf.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/textfile.h>
#include <wx/wfstream.h>

#include <ctime>
#include <cwchar>

wxIMPLEMENT_DYNAMIC_CLASS(VoLogDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(VoLogDialog, wxDialog)
    EVT_BUTTON(wxID_OK, VoLogDialog::OnOk)
    EVT_BUTTON(wxID_MORE, VoLogDialog::OnDetails)
    EVT_BUTTON(wxID_SAVE, VoLogDialog::OnSave)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, VoLogDialog::OnListSelected)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{

    // Translated at the first call rather than during static initialisation, so a locale loaded at
    // startup counts; the result is then kept.
    const wxString& DetailsLabel()
    {
        static const wxString label = _("&Details");
        return label;
    }

} // namespace

// Log target

void VoLogGui::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    switch (level)
    {
    case wxLOG_FatalError:
        wxMessageBox(msg, _("Fatal error"), wxOK | wxICON_HAND);
        wxExit();
        break;
    case wxLOG_Error:
        m_errors = true;
        wxFALLTHROUGH;
    case wxLOG_Warning:
        // An error sets its flag before falling into this case, so it does not count as a warning
        // too. After a warning and then an error both flags are set, and Flush lets the error
        // decide.
        if (!m_errors)
            m_warnings = true;
        m_messages.Add(msg);
        m_severities.push_back(int(level));
        m_times.push_back(long(info.timestamp));
        m_hasMessages = true;
        break;
    case wxLOG_Info:
        if (!GetVerbose())
            break;
        wxFALLTHROUGH;
    case wxLOG_Message:
        m_messages.Add(msg);
        // An info message let through by the verbose setting is stored as an ordinary message,
        // since it falls into this case.
        m_severities.push_back(int(wxLOG_Message));
        m_times.push_back(long(info.timestamp));
        m_hasMessages = true;
        break;
    // Status texts are not collected: they go straight to the status bar of the top window, or
    // nowhere if that is not a frame.
    case wxLOG_Status:
        if (wxFrame* frame = wxTheApp ? VoCastIfKindOf<wxFrame>(wxTheApp->GetTopWindow()) : nullptr)
            frame->SetStatusText(msg);
        break;
    default:
        break;
    }
}

void VoLogGui::Clear()
{
    m_messages.Clear();
    m_severities.clear();
    m_times.clear();
    m_hasMessages = m_errors = m_warnings = false;
}

void VoLogGui::Flush()
{
    // The base class may log a pending count of repeated messages here, so it runs before the
    // check for anything to show.
    wxLog::Flush();
    if (!m_hasMessages)
        return;
    // Dropped before the dialog opens, so that a Flush reached from its event loop returns at the
    // check above.
    m_hasMessages = false;

    wxString appName = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    if (!appName.empty())
        appName[0] = wxToupper(appName[0]);
    long style;
    wxString title;
    if (m_errors)
    {
        style = wxICON_HAND;
        title = wxString::Format(_("%s Error"), appName);
    }
    else if (m_warnings)
    {
        style = wxICON_EXCLAMATION;
        title = wxString::Format(_("%s Warning"), appName);
    }
    else
    {
        style = wxICON_INFORMATION;
        title = wxString::Format(_("%s Information"), appName);
    }

    // Messages logged while the dialog is open wait for the next flush.
    wxLog::Suspend();
    const wxArrayString messages = m_messages;
    const std::vector<int> severities = m_severities;
    const std::vector<long> times = m_times;
    Clear();
    {
        VoLogDialog dialog(nullptr, messages, severities, times, title, style);
        dialog.ShowModal();
    }
    wxLog::Resume();
}

// Dialog

VoLogDialog::VoLogDialog(wxWindow* parent, const wxArrayString& messages, const std::vector<int>& severities,
                         const std::vector<long>& times, const wxString& caption, long style)
    : m_severities(severities), m_times(times)
{
    wxDialog::Create(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxT("dialog"));
    for (wxString message : messages)
    {
        // The pair is replaced first, so a Windows line end becomes one space and not two.
        message.Replace(wxT("\r\n"), wxT(" "));
        message.Replace(wxT("\n"), wxT(" "));
        message.Replace(wxT("\r"), wxT(" "));
        m_messages.Add(message);
    }
    // Short lists are padded and long ones cut, because the loops below use one index for text,
    // severity and time.
    m_severities.resize(m_messages.size(), int(wxLOG_Message));
    m_times.resize(m_messages.size(), 0);

    if (m_messages.size() == 1)
        m_announcement = _("Sorry, there was an error.\n");
    else
        m_announcement = wxString::Format(_("Sorry, there were %d errors.\n"), int(m_messages.size()));
    for (size_t i = 0; i < m_messages.size(); ++i)
        m_announcement << wxT(" ") << wxString::Format(_("Error %d: %s"), int(i + 1), m_messages[i])
                       << wxT("\n");
    m_announcement << wxT(" ") << _("Press return to continue.");

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxALL | wxEXPAND, 10);
    const wxArtID art = (style & wxICON_HAND)          ? wxART_ERROR
                        : (style & wxICON_EXCLAMATION) ? wxART_WARNING
                                                       : wxART_INFORMATION;
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX),
                                wxDefaultPosition, wxDefaultSize, 0, wxT("staticBitmap")),
             0, wxALIGN_CENTER_VERTICAL);
    // Just the latest message appears beside the icon; the list holds them all. Last needs a
    // non-empty array, hence the check.
    row->Add(CreateTextSizer(m_messages.empty() ? wxString() : m_messages.Last()), 1,
             wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 10);
    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    wxButton* ok = new wxButton(this, wxID_OK);
    buttons->Add(ok, 0, wxBOTTOM, 5);
    m_detailsButton = new wxButton(this, wxID_MORE, wxT("<< ") + DetailsLabel());
    buttons->Add(m_detailsButton, 0, wxTOP, 4);
    row->Add(buttons, 0, wxLEFT, 10);
    SetSizer(top);

    // AddDetails places the controls made by CreateDetails in the sizer set just above, so this
    // order is needed. The details start open, matching the button's label.
    CreateDetails();
    AddDetails();

    top->SetSizeHints(this);
    m_maxHeight = GetSize().y;
    // Return then presses OK, as the announcement says.
    ok->SetFocus();
    Centre(wxBOTH);

    m_selfVoicing.Adapt(this, 0);
    if (VoSpeech* speech = m_selfVoicing.GetSpeech())
    {
        VoSpeechEvent event;
        event.m_eventName = wxT("TEXT");
        event.m_text = m_announcement;
        event.m_flags = VoSPEECH_PURGE | VoSPEECH_KEEP;
        speech->EmitSpeech(event);
    }
}

wxString VoLogDialog::FormatTime(long seconds)
{
    wxString format = wxLog::GetTimestamp();
    // An empty format means time stamps are turned off for the log; times are still shown here, in
    // the locale's own date and time form.
    if (format.empty())
        format = wxT("%c");
    const time_t t = time_t(seconds);
    struct tm local;
    localtime_r(&t, &local);
    wchar_t buffer[256];
    // wcsftime gives 0 when the result does not fit the buffer, and the time is then an empty
    // string.
    const size_t length = std::wcsftime(buffer, WXSIZEOF(buffer), format.wc_str(), &local);
    return wxString(buffer, length);
}

void VoLogDialog::CreateDetails()
{
    m_staticLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                    wxT("staticLine"));
    m_listCtrl = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(300, 200),
                                wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxSUNKEN_BORDER,
                                wxDefaultValidator, wxT("listCtrl"));
    m_listCtrl->InsertColumn(0, _("Message"));
    m_listCtrl->InsertColumn(1, _("Time"));

    wxImageList* images = new wxImageList(16, 16);
    bool allLoaded = true;
    // The order fixes the image numbers used for the rows: 0 error, 1 warning, 2 information. One
    // missing icon gives up the whole set, so that the numbers cannot shift.
    for (const char* art : {wxART_ERROR, wxART_WARNING, wxART_INFORMATION})
    {
        const wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX, wxSize(16, 16));
        if (!bitmap.IsOk())
        {
            allLoaded = false;
            break;
        }
        images->Add(bitmap);
    }
    // AssignImageList hands the images over to the control, which deletes them; otherwise they
    // must be deleted here.
    if (allLoaded)
        m_listCtrl->AssignImageList(images, wxIMAGE_LIST_SMALL);
    else
        delete images;

    for (size_t i = 0; i < m_messages.size(); ++i)
    {
        const int image = m_severities[i] == wxLOG_Error ? 0 : m_severities[i] == wxLOG_Warning ? 1 : 2;
        const long row = m_listCtrl->InsertItem(long(i), m_messages[i], allLoaded ? image : -1);
        m_listCtrl->SetItem(row, 1, FormatTime(m_times[i]));
    }
    m_listCtrl->SetColumnWidth(0, wxLIST_AUTOSIZE);
    m_listCtrl->SetColumnWidth(1, wxLIST_AUTOSIZE);
    int height = GetCharHeight() * int(m_messages.size() + 4);
    // GetFromWindow can fail with wxNOT_FOUND, which is no valid display number; the first display
    // is used then.
    const int screen =
        wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND ? 0u
                                                                : unsigned(wxDisplay::GetFromWindow(this)))
            .GetClientArea()
            .height;
    height = std::min(height, screen * 9 / 10);
    m_listCtrl->SetSize(wxSize(300, height));
    m_listCtrl->SetMinSize(wxSize(300, height));

    m_saveButton = new wxButton(this, wxID_SAVE);
}

void VoLogDialog::AddDetails()
{
    wxSizer* top = GetSizer();
    top->Add(m_staticLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(m_listCtrl, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(m_saveButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    for (wxWindow* w : {static_cast<wxWindow*>(m_staticLine), static_cast<wxWindow*>(m_listCtrl),
                        static_cast<wxWindow*>(m_saveButton)})
        w->Show();
}

void VoLogDialog::RemoveDetails()
{
    wxSizer* top = GetSizer();
    for (wxWindow* w : {static_cast<wxWindow*>(m_staticLine), static_cast<wxWindow*>(m_listCtrl),
                        static_cast<wxWindow*>(m_saveButton)})
    {
        // Detach leaves the window alive, so AddDetails can place it again; it is hidden as well,
        // or it would stay visible outside the layout.
        top->Detach(w);
        w->Hide();
    }
}

void VoLogDialog::OnOk(wxCommandEvent&)
{
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

void VoLogDialog::OnDetails(wxCommandEvent&)
{
    if (m_showingDetails)
    {
        m_detailsButton->SetLabel(DetailsLabel() + wxT(" >>"));
        RemoveDetails();
    }
    else
    {
        m_detailsButton->SetLabel(wxT("<< ") + DetailsLabel());
        AddDetails();
    }
    m_showingDetails = !m_showingDetails;
    // The height is free while the list shows and fixed otherwise.
    SetMaxSize(wxDefaultSize);
    SetMinSize(wxDefaultSize);
    GetSizer()->SetSizeHints(this);
    const int height = GetMinSize().y;
    if (!m_showingDetails)
        SetMaxSize(wxSize(-1, height));
    // Keeps the width the user has given the dialog and takes only the height from the new layout.
    SetSize(wxSize(GetSize().x, height));
    Layout();
}

void VoLogDialog::OnListSelected(wxListEvent& event)
{
    // The list is for reading, not for choosing.
    m_listCtrl->SetItemState(event.GetIndex(), 0, wxLIST_STATE_SELECTED);
    event.Skip();
}

bool VoLogDialog::SaveTo(const wxString& path, bool append) const
{
    wxString text;
    if (append && wxFileName::FileExists(path))
    {
        wxFFile existing(path, wxT("rb"));
        // The old contents are read in full before anything is written; if that fails, saving
        // stops with the file untouched.
        if (!existing.IsOpened() || !existing.ReadAll(&text, wxConvLocal))
            return false;
    }
    for (size_t i = 0; i < m_messages.size(); ++i)
        text << FormatTime(m_times[i]) << wxT(": ") << m_messages[i] << wxT("\r\n");

    // Silences the toolkit's own error messages until the method ends; the caller learns of a
    // failure from the result.
    wxLogNull quiet;
    // A temporary file beside the target replaces it only once it holds
    // everything; an existing file keeps its permissions, a new one gets
    // the umask's.
    wxTempFile file;
    if (!file.Open(path))
        return false;
    if (!file.Write(text, wxConvLocal))
    {
        file.Discard();
        return false;
    }
    return file.Commit();
}

wxString VoLogDialog::ChooseFileName()
{
    // No overwrite prompt is asked for here, because OpenLogFile puts its own question, which also
    // offers to append.
    return wxFileSelector(_("Save log"), wxEmptyString, wxT("log.txt"), wxT("txt"),
                          _("Text files (*.txt)|*.txt|All files|*"), wxFD_SAVE, this);
}

void VoLogDialog::OnSave(wxCommandEvent&)
{
    // A cancelled selector gives an empty name, which OpenLogFile answers with -1, so nothing is
    // written or reported.
    const wxString name = ChooseFileName();
    bool append = false;
    if (OpenLogFile(name, append, this) < 0)
        return;
    // Told in a voiced box rather than logged: the log is suspended while
    // this dialog is shown, and a failure must not pass for a success.
    if (!SaveTo(name, append))
        VoMessageBox(_("Can't save log contents to file."), _("Error"), wxOK | wxICON_HAND, this);
}

int OpenLogFile(const wxString& name, bool& append, wxWindow* parent)
{
    // Set up front, so it is defined on each way out; a new file keeps it false and raises no
    // question.
    append = false;
    if (name.empty())
        return -1;
    if (wxFileName::FileExists(name))
    {
        const int answer = VoMessageBox(
            wxString::Format(_("Append log to file '%s' (choosing [No] will overwrite it)?"), name),
            _("Question"), wxYES | wxNO | wxCANCEL | wxICON_QUESTION, parent);
        if (answer == wxCANCEL)
            return -1;
        append = answer == wxYES;
    }
    return 1;
}

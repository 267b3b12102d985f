// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/VoLogGui.h"

#include "dialogs/VoMessageDialog.h"
#include "menu/VoCastIfKindOf.h"
#include "menu/VoViewManager.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"
#include "tts/wxTTSTextFile.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/msgout.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <string>

// Log target

void VoLogGui::Append(const wxString& text, wxLogLevel level, time_t time)
{
    // The three arrays stay parallel: index i gives the text, level and time of one message, so
    // they must grow and be cleared together. The flag set at the end is what makes the next Flush
    // do anything.
    m_messages.Add(text);
    m_severities.Add(static_cast<int>(level));
    m_times.push_back(time);
    m_hasMessages = true;
}

// Sorts a record by level: collected for the next Flush, sent to the status bar, shown at once or
// dropped. The error and warning flags set here later choose the dialog's title and icon.
void VoLogGui::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    // Milliseconds become whole seconds, the fraction being cut off: 1999 gives 1.
    const time_t time = static_cast<time_t>(info.timestampMS / 1000);
    switch (level)
    {
    // A fatal error cannot wait for a flush, because wxExit ends the event loop that would bring
    // one; it is shown in a blocking box first.
    case wxLOG_FatalError:
        wxMessageBox(msg, _("Fatal error"), wxOK | wxICON_HAND);
        wxExit();
        break;
    case wxLOG_Error:
        m_errors = true;
        Append(msg, level, time);
        break;
    case wxLOG_Warning:
        // An earlier error already decides the title and icon in Flush, so the warning is only
        // added to the list.
        if (!m_errors)
            m_warnings = true;
        Append(msg, level, time);
        break;
    case wxLOG_Message:
        Append(msg, level, time);
        break;
    // Kept only in verbose mode, and stored as wxLOG_Message, so the dialog treats it like an
    // ordinary message.
    case wxLOG_Info:
        if (GetVerbose())
            Append(msg, wxLOG_Message, time);
        break;
    // Status text is never collected. It replaces the text in the status bar when the top window
    // is a frame, and is dropped when there is no application or the top window is of another
    // kind.
    case wxLOG_Status:
        if (wxFrame* frame = VoCastIfKindOf<wxFrame>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            frame->SetStatusText(msg);
        break;
    default:
        break;
    }
}

void VoLogGui::Clear()
{
    m_messages.Clear();
    m_severities.Clear();
    m_times.clear();
    m_hasMessages = m_errors = m_warnings = false;
}

// Turns the collected messages into one dialog, or into lines on the standard error output when no
// event loop runs. The messages are cleared on both paths, so none is reported twice.
void VoLogGui::Flush()
{
    // Logs "The previous message repeated..." when it has to, which may
    // add a message.
    const unsigned repeated = LogLastRepeatIfNeeded();
    // Tested after the repeat check, since that call can add the message that sets the flag.
    if (!m_hasMessages)
        return;
    m_hasMessages = false;
    // The repeat notice does not say which message it means, so the one before it is added in
    // brackets: after "Disk full", the notice ends with " (Disk full)". With fewer than two
    // messages there is nothing to quote.
    if (repeated > 0 && m_messages.size() >= 2)
        m_messages.Last() += wxString::Format(wxT(" (%s)"), m_messages[m_messages.size() - 2]);

    wxString appName = wxTheApp ? wxTheApp->GetAppName() : wxString();
    // Index 0 exists only in a non-empty name, hence the test before the first letter is made a
    // capital.
    if (!appName.empty())
        appName[0] = wxToupper(appName[0]);
    wxString title;
    long style;
    // The most serious kind wins: one error among many warnings gives the error title and icon.
    if (m_errors)
    {
        title = wxString::Format(_("%s Error"), appName);
        style = wxICON_HAND;
    }
    else if (m_warnings)
    {
        title = wxString::Format(_("%s Warning"), appName);
        style = wxICON_EXCLAMATION;
    }
    else
    {
        title = wxString::Format(_("%s Information"), appName);
        style = wxICON_INFORMATION;
    }

    // With no event loop (the program is ending and the target is being
    // replaced) a dialog could never be answered: the messages go to the
    // standard error output instead.
    if (!wxEventLoopBase::GetActive())
    {
        for (const wxString& message : m_messages)
            wxMessageOutputStderr().Printf(wxT("%s: %s\n"), title, message);
        Clear();
        return;
    }

    // What is logged while the dialog is up waits for the next flush, so
    // no second log dialog opens on top of this one.
    const wxArrayString messages = m_messages;
    // Copies are needed because Clear empties the members before the dialog opens; the members are
    // then free to collect what is logged meanwhile.
    const wxArrayInt severities = m_severities;
    const std::vector<time_t> times = m_times;
    Clear();
    // Suspensions are counted, so this call must be matched by exactly one Resume once the modal
    // dialog has returned.
    Suspend();
    ShowDialog(messages, severities, times, title, style);
    Resume();
}

void VoLogGui::ShowDialog(const wxArrayString& messages, const wxArrayInt& severities,
                          const std::vector<time_t>& times, const wxString& title, long style)
{
    VoLogDialog dialog(nullptr, messages, severities, times, title, style);
    dialog.ShowModal();
}

// Dialog

wxString VoLogDialog::ms_details;

wxIMPLEMENT_DYNAMIC_CLASS(VoLogDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(VoLogDialog, wxDialog)
    EVT_BUTTON(wxID_OK, VoLogDialog::OnOk)
    EVT_BUTTON(wxID_MORE, VoLogDialog::OnDetails)
    EVT_BUTTON(wxID_SAVE, VoLogDialog::OnSave)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, VoLogDialog::OnListSelected)
    EVT_IDLE(VoLogDialog::OnIdle)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{

    wxBitmap MessageBoxArt(const wxArtID& id, const wxSize& size = wxDefaultSize)
    {
        return wxArtProvider::GetBitmap(id, wxART_MESSAGE_BOX, size);
    }

} // namespace

VoLogDialog::VoLogDialog(wxWindow* parent, const wxArrayString& messages, const wxArrayInt& severities,
                         const std::vector<time_t>& times, const wxString& caption, long style)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxT("dialog")),
      m_severities(severities), m_times(times)
{
    // Translated when the first dialog is built rather than at static initialization, which runs
    // before a translation can be loaded. Later dialogs reuse the text.
    if (ms_details.empty())
        ms_details = _("&Details");

    // The list shows one line per message.
    for (wxString message : messages)
    {
        // The pair must go first: "a\r\nb" becomes "a b", whereas replacing the single characters
        // first would leave two spaces. SaveTo also relies on this to write one line per message.
        message.Replace(wxT("\r\n"), wxT(" "));
        message.Replace(wxT("\n"), wxT(" "));
        message.Replace(wxT("\r"), wxT(" "));
        m_messages.Add(message);
    }
    // Shorter arrays are filled up so that every message index is valid in all three. A filled-in
    // time is shown as the start of the epoch, and a filled-in severity gets the error icon.
    while (m_times.size() < m_messages.size())
        m_times.push_back(0);
    while (m_severities.size() < m_messages.size())
        m_severities.Add(wxLOG_Error);

    // Two messages A and B give "Sorry, there were 2 errors.", then " Error 1: A", " Error 2: B"
    // and " Press return to continue.", each on its own line.
    const size_t count = m_messages.size();
    if (count == 1)
        m_announcement = _("Sorry, there was an error.\n");
    else
        m_announcement = wxString::Format(
            wxPLURAL("Sorry, there was %d error.\n", "Sorry, there were %d errors.\n", count),
            static_cast<int>(count));
    for (size_t i = 0; i < count; ++i)
        m_announcement << wxT(" ")
                       << wxString::Format(_("Error %d: %s"), static_cast<int>(i + 1), m_messages[i])
                       << wxT("\n");
    m_announcement << wxT(" ") << _("Press return to continue.");

    // What F1 says on a control without help of its own.
    SetHelpText(_("The messages the program logged since this window was last shown. Return closes it."));
    m_topSizer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);

    wxArtID art = wxART_INFORMATION;
    if (style & wxICON_EXCLAMATION)
        art = wxART_WARNING;
    else if (style & wxICON_HAND)
        art = wxART_ERROR;
    row->Add(new wxStaticBitmap(this, wxID_ANY, MessageBoxArt(art), wxDefaultPosition, wxDefaultSize, 0,
                                wxT("staticBitmap")),
             0, wxALIGN_CENTER_VERTICAL);
    m_messageText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    WrapMessage();
    row->Add(m_messageText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 10);

    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    wxButton* ok = new wxButton(this, wxID_OK);
    buttons->Add(ok, 0, wxBOTTOM, 5);
    m_detailsButton = new wxButton(this, wxID_MORE, ms_details + wxT(" >>"));
    buttons->Add(m_detailsButton, 0, wxTOP, 4);
    row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);

    m_topSizer->Add(row, 0, wxALL | wxEXPAND, 10);

    // The details are open from the start.
    m_showingDetails = false;
    // The controls are created once and only then put into the sizer; OnDetails later detaches and
    // adds the same ones again.
    CreateDetailsControls();
    AddDetails();
    m_showingDetails = true;
    m_detailsButton->SetLabel(wxT("<< ") + ms_details);

    SetSizer(m_topSizer);
    // The list's minimum size feeds the sizer's, so it must be set before SetSizeHints fits the
    // dialog around it.
    SizeList();
    m_topSizer->SetSizeHints(this);
    m_maxHeight = GetSize().y;
    // With the focus on OK, Return closes the dialog, as the announcement promises.
    ok->SetFocus();
    Centre(wxBOTH);

    m_selfVoicing.Adapt(this, 0);
    // The adapters apply the user's text size: the text, the list and the
    // dialog fit the larger text.
    WrapMessage();
    SizeList();
    m_topSizer->SetSizeHints(this);
    m_maxHeight = GetSize().y;
    Centre(wxBOTH);
    // The self-voicing's own speech is preferred, then the view manager's. Without either, the
    // dialog opens but the announcement is not spoken.
    VoSpeech* speech = m_selfVoicing.GetSpeech();
    if (!speech && VoViewManager::Get())
        speech = &VoViewManager::Get()->GetSpeech();
    m_opening.Start(this, speech);
    if (speech)
    {
        VoSpeechEvent event;
        event.SetEventName(wxT("TEXT"));
        event.SetText(m_announcement);
        event.SetFlags(VoSPEECH_PURGE | VoSPEECH_KEEP);
        speech->EmitSpeech(event);
    }
}

// Follows the log's own timestamp format; when that is empty, "%c" gives the locale's usual date
// and time. The list, its column measuring and the saved file all call this, so their times agree.
wxString VoLogDialog::FormatTime(time_t time)
{
    wxString format = wxLog::GetTimestamp();
    if (format.empty())
        format = wxT("%c");
    return wxDateTime(time).Format(format, wxDateTime::Local);
}

// Shows the latest message beside the icon and reserves room for it on one line. It must run again
// after a font change, since the minimum size is measured in the current font.
void VoLogDialog::WrapMessage()
{
    m_messageText->SetLabel(m_messages.empty() ? wxString() : m_messages.Last());
    // One line, as wide as the list below shows it anyway.
    m_messageText->InvalidateBestSize();
    m_messageText->SetMinSize(m_messageText->GetTextExtent(m_messageText->GetLabel()) + wxSize(4, 4));
    // Remembered so that OnIdle can tell whether the measurement still holds.
    m_wrappedFont = m_messageText->GetFont();
}

void VoLogDialog::OnIdle(wxIdleEvent& event)
{
    // Lets the toolkit's own idle handling go on, whichever way this handler returns.
    event.Skip();
    // The visual settings may give the texts another font once the dialog
    // is up: the text is wrapped again and the dialog fits it.
    if (!m_messageText || m_messageText->GetFont() == m_wrappedFont)
        return;
    // This records the new font, so the next idle event finds no difference and the layout is not
    // repeated endlessly.
    WrapMessage();
    SizeList();
    m_topSizer->SetSizeHints(this);
    Fit();
    // With the details hidden the height is fixed, so the limit moves to the newly fitted height;
    // -1 leaves the width free.
    if (!m_showingDetails)
        SetMaxSize(wxSize(-1, GetSize().y));
    Layout();
}

// Works out column widths and the list's minimum size from the messages. The caller must then
// refit the dialog, as this changes only the list.
void VoLogDialog::SizeList()
{
    if (!m_listCtrl)
        return;
    const bool loaded = m_listCtrl->GetImageList(wxIMAGE_LIST_SMALL) != nullptr;
    // Sized to their contents from the text itself: the generic list of GTK
    // measures too little before it is shown, and cuts the texts short.
    int messageWidth = 0;
    int timeWidth = 0;
    for (size_t i = 0; i < m_messages.size(); ++i)
    {
        messageWidth = wxMax(messageWidth, m_listCtrl->GetTextExtent(m_messages[i]).x);
        timeWidth = wxMax(timeWidth, m_listCtrl->GetTextExtent(FormatTime(m_times[i])).x);
    }
    // Room for the icon, if there are icons, plus a margin: a widest text of 200 pixels gives 200
    // + 16 + 24 = 240 with icons and 224 without.
    m_listCtrl->SetColumnWidth(0, messageWidth + (loaded ? 16 : 0) + 24);
    m_listCtrl->SetColumnWidth(1, timeWidth + 24);

    // Tall enough for the messages, within the screen.
    int height = m_listCtrl->GetCharHeight() * static_cast<int>(m_messages.size() + 4);
    // A window not yet on a display falls back to the first one.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // The sizer's minimum counts the list only while the list is in it, so its height is taken off
    // only then; what remains is the rest of the dialog. With a 1000-pixel screen area and 150 for
    // the rest, room is 900 - 150 = 750.
    const int listHeight = m_topSizer->GetItem(m_listCtrl) ? m_listCtrl->GetMinSize().y : 0;
    const int room = area.height * 9 / 10 - (m_topSizer->GetMinSize().y - listHeight);
    if (room > 0 && height > room)
        height = room;
    // Columns of 240 and 144 give 392. The result is kept at 300 or more, but the cap of nine
    // tenths of the screen width has the last word.
    const int width = m_listCtrl->GetColumnWidth(0) + m_listCtrl->GetColumnWidth(1) + 8;
    m_listCtrl->SetInitialSize(wxSize(wxMin(wxMax(300, width), area.width * 9 / 10), height));
}

void VoLogDialog::CreateDetailsControls()
{
    m_staticLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                    wxT("staticLine"));
    m_listCtrl = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(300, 200),
                                wxSUNKEN_BORDER | wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL,
                                wxDefaultValidator, wxT("listCtrl"));
    m_listCtrl->SetHelpText(_("The messages, each with the time it was logged. Save writes them to a file."));
    m_listCtrl->InsertColumn(0, _("Message"));
    m_listCtrl->InsertColumn(1, _("Time"));

    // Without every image, none.
    const wxArtID icons[] = {wxART_ERROR, wxART_WARNING, wxART_INFORMATION};
    wxImageList* images = new wxImageList(16, 16);
    bool loaded = true;
    for (const wxArtID& id : icons)
    {
        wxBitmap bitmap = MessageBoxArt(id, wxSize(16, 16));
        if (!bitmap.IsOk())
        {
            loaded = false;
            break;
        }
        // An image list takes images of one size only, so art of another size is scaled to 16 by
        // 16.
        if (bitmap.GetWidth() != 16 || bitmap.GetHeight() != 16)
            bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(16, 16));
        images->Add(bitmap);
    }
    // AssignImageList hands ownership to the list control; a list that is not assigned must be
    // deleted here.
    if (loaded)
        m_listCtrl->AssignImageList(images, wxIMAGE_LIST_SMALL);
    else
        delete images;

    for (size_t i = 0; i < m_messages.size(); ++i)
    {
        int image = 2;
        if (m_severities[i] == wxLOG_Error)
            image = 0;
        else if (m_severities[i] == wxLOG_Warning)
            image = 1;
        // An index of -1 gives the row no icon. The returned row is used to fill the time column.
        const long row = m_listCtrl->InsertItem(static_cast<long>(i), m_messages[i], loaded ? image : -1);
        m_listCtrl->SetItem(row, 1, FormatTime(m_times[i]));
    }
    m_saveButton = new wxButton(this, wxID_SAVE);
}

void VoLogDialog::AddDetails()
{
    // The order of the calls is the order from top to bottom, below the message row. Only the list
    // has a proportion of 1, so it takes the extra height when the dialog grows.
    m_topSizer->Add(m_staticLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_topSizer->Add(m_listCtrl, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_topSizer->Add(m_saveButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_staticLine->Show();
    m_listCtrl->Show();
    m_saveButton->Show();
}

void VoLogDialog::RemoveDetails()
{
    for (wxWindow* window : {static_cast<wxWindow*>(m_staticLine), static_cast<wxWindow*>(m_listCtrl),
                             static_cast<wxWindow*>(m_saveButton)})
    {
        // Detach takes the window out of the layout without destroying it, so AddDetails can use
        // it again. It must also be hidden, since it remains a child of the dialog.
        m_topSizer->Detach(window);
        window->Hide();
    }
}

void VoLogDialog::OnOk(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

void VoLogDialog::OnDetails(wxCommandEvent&)
{
    // The flag still holds the old state here and is flipped only after the controls have been
    // switched.
    if (m_showingDetails)
    {
        m_detailsButton->SetLabel(ms_details + wxT(" >>"));
        RemoveDetails();
    }
    else
    {
        m_detailsButton->SetLabel(wxT("<< ") + ms_details);
        AddDetails();
    }
    m_showingDetails = !m_showingDetails;

    // The height is free while the details show, fixed otherwise.
    const wxSize best = m_topSizer->GetMinSize();
    // The sizer measures the client area, while size hints and SetSize count the borders and title
    // bar too.
    const wxSize client = ClientToWindowSize(best);
    // The old limits are lifted first, so the fixed height of the closed state cannot hold back
    // the opened one.
    SetMinSize(wxDefaultSize);
    SetMaxSize(wxDefaultSize);
    // For a closed window of 400 by 150, the hints are a minimum of 400 by 150 and a maximum
    // height of 150: it can be widened but not made taller.
    if (m_showingDetails)
        SetSizeHints(client.x, client.y);
    else
        SetSizeHints(client.x, client.y, -1, client.y);
    SetSize(wxSize(GetSize().x, client.y));
    Layout();
}

bool VoLogDialog::SaveTo(const wxString& fileName, bool append) const
{
    // Appending means reading the old contents and writing them back with the new lines after
    // them. If they cannot be read, nothing is written; without append, or with no such file, the
    // text starts empty.
    std::string bytes;
    if (append && wxFileName::FileExists(fileName) && !wxTTSReadFileBytes(fileName, bytes))
        return false;
    for (size_t i = 0; i < m_messages.size(); ++i)
    {
        const wxString line = FormatTime(m_times[i]) + wxT(": ") + m_messages[i] + wxT("\r\n");
        // The local multibyte encoding; what it cannot hold goes as UTF-8.
        const wxScopedCharBuffer local = line.mb_str(*wxConvCurrent);
        // The line is never empty, as it holds at least the separator and the line ending. An
        // empty result therefore means the conversion failed, and that line alone is written as
        // UTF-8.
        if (local.data() && (local.length() || line.empty()))
            bytes.append(local.data(), local.length());
        else
        {
            const wxScopedCharBuffer utf8 = line.utf8_str();
            bytes.append(utf8.data(), utf8.length());
        }
    }
    return wxTTSWriteFileAtomically(fileName, bytes, wxT(".log"), true, true);
}

void VoLogDialog::OnSave(wxCommandEvent&)
{
    wxString name;
    bool append = false;
    // Anything but 1 means the user backed out, so the dialog stays up with no message.
    const int opened = OpenLogFile(name, append, this);
    if (opened != 1)
        return;
    // Logging is suspended while this dialog is up: the user is told at once.
    if (!SaveTo(name, append))
        VoMessageBox(_("Can't save log contents to file."), _("Error"), wxOK | wxICON_HAND, this);
}

// Clears only the selected state, so the keyboard focus stays on the item and the arrow keys still
// move through the list.
void VoLogDialog::OnListSelected(wxListEvent& event)
{
    // The list is for reading, not choosing.
    m_listCtrl->SetItemState(event.GetIndex(), 0, wxLIST_STATE_SELECTED);
}

// The name is written only on success; on -1 the caller's string is unchanged and append is false.
int OpenLogFile(wxString& nameOut, bool& append, wxWindow* parent)
{
    append = false;
    const wxString name = wxSaveFileSelector(wxT("log"), wxT("txt"), wxT("log.txt"), parent);
    if (name.empty())
        return -1;
    if (wxFileName::FileExists(name))
    {
        const int answer = VoMessageBox(
            wxString::Format(_("Append log to file '%s' (choosing [No] will overwrite it)?"), name),
            _("Question"), wxYES | wxNO | wxCANCEL | wxICON_QUESTION, parent);
        if (answer == wxCANCEL)
            return -1;
        // Yes appends and No overwrites. A file that does not exist is never asked about and
        // leaves append false.
        append = answer == wxYES;
    }
    nameOut = name;
    return 1;
}

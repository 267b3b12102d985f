// SPDX-License-Identifier: GPL-3.0-or-later
// The application's log target: it collects what the program logs and, at
// the next flush (idle time), shows it all in one self-voiced log dialog
// that says how many messages there were, reads each one, lists them with
// their times and saves them to a text file the user chooses.
#pragma once

#include "dialogs/VoOpeningSpeech.h"
#include "voicing/VoSelfVoicing.h"

#include <wx/dialog.h>
#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include <vector>

class wxButton;
class wxListCtrl;
class wxStaticLine;
class wxStaticText;

class VoLogGui : public wxLog
{
public:
    VoLogGui() = default;

    void Flush() override;
    // Forgets every message collected.
    void Clear();

    bool HasMessages() const { return m_hasMessages; }
    const wxArrayString& GetMessages() const { return m_messages; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

    // Shows the dialog; tests may answer it another way.
    virtual void ShowDialog(const wxArrayString& messages, const wxArrayInt& severities,
                            const std::vector<time_t>& times, const wxString& title, long style);

private:
    void Append(const wxString& text, wxLogLevel level, time_t time);

    wxArrayString m_messages;
    wxArrayInt m_severities;
    std::vector<time_t> m_times;
    bool m_hasMessages = false;
    bool m_errors = false;
    bool m_warnings = false;
};

// The self-voiced dialog that shows the messages the log target collected,
// with their severities and times; what it says on opening is its
// announcement (GetAnnouncement).
class VoLogDialog : public wxDialog
{
public:
    VoLogDialog() = default;
    VoLogDialog(wxWindow* parent, const wxArrayString& messages, const wxArrayInt& severities,
                const std::vector<time_t>& times, const wxString& caption, long style);

    const wxString& GetAnnouncement() const { return m_announcement; }
    bool IsShowingDetails() const { return m_showingDetails; }
    wxListCtrl* GetListCtrl() const { return m_listCtrl; }

    // Writes the messages with their times to the file, replacing it or
    // appended to what it holds, never leaving it half written. False when
    // that failed.
    bool SaveTo(const wxString& fileName, bool append) const;

    // A time as the list and the saved file show it.
    static wxString FormatTime(time_t time);

protected:
    void OnOk(wxCommandEvent& event);
    void OnDetails(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnListSelected(wxListEvent& event);
    void OnIdle(wxIdleEvent& event);

private:
    void CreateDetailsControls();
    // Columns and list sized to the messages in the list's font.
    void SizeList();
    // The last message beside the icon, wrapped in the text's font.
    void WrapMessage();
    void AddDetails();
    void RemoveDetails();

    wxArrayString m_messages;
    wxArrayInt m_severities;
    std::vector<time_t> m_times;
    wxString m_announcement;
    bool m_showingDetails = true;
    wxButton* m_detailsButton = nullptr;
    wxListCtrl* m_listCtrl = nullptr;
    wxStaticLine* m_staticLine = nullptr;
    wxStaticText* m_messageText = nullptr;
    wxFont m_wrappedFont;
    wxButton* m_saveButton = nullptr;
    wxSizer* m_topSizer = nullptr;
    int m_maxHeight = 0;
    VoSelfVoicing m_selfVoicing;
    VoOpeningSpeech m_opening;

    static wxString ms_details;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoLogDialog);
    wxDECLARE_EVENT_TABLE();
};

// Asks for the file to save the log to: 1 with its name and whether to
// append to it, -1 when the user cancelled.
int OpenLogFile(wxString& nameOut, bool& append, wxWindow* parent);

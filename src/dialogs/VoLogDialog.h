// The application's log target and its self-voiced dialog: errors, warnings
// and messages logged anywhere are collected and, when the log is flushed at
// idle time, shown together in one dialog that says how many there were,
// reads each one, lists them with their times and saves them to a file.
#pragma once

#include "voicing/VoSelfVoicing.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>
#include <wx/log.h>

#include <vector>

class wxButton;
class wxFile;
class wxListCtrl;
class wxListEvent;
class wxStaticLine;

class VoLogGui : public wxLog
{
public:
    VoLogGui() = default;

    void Flush() override;
    // Forgets the collected messages.
    void Clear();

    const wxArrayString& GetMessages() const { return m_messages; }
    bool HasErrors() const { return m_errors; }
    bool HasWarnings() const { return m_warnings; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

    wxArrayString m_messages;
    std::vector<int> m_severities;
    std::vector<long> m_times;
    bool m_hasMessages = false;
    bool m_errors = false;
    bool m_warnings = false;
};

class VoLogDialog : public wxDialog
{
public:
    VoLogDialog() = default;
    VoLogDialog(wxWindow* parent, const wxArrayString& messages, const std::vector<int>& severities,
                const std::vector<long>& times, const wxString& caption, long style);

    const wxString& GetAnnouncement() const { return m_announcement; }
    const wxArrayString& GetMessages() const { return m_messages; }
    bool IsShowingDetails() const { return m_showingDetails; }
    wxListCtrl* GetListCtrl() const { return m_listCtrl; }

    // Writes every message with its time to the file, one per line, in the
    // local encoding. The whole text is written to a temporary file that
    // then replaces the target, so a failure leaves an existing file as it
    // was; a new file gets the user's default permissions. False on any
    // failure.
    bool SaveTo(const wxString& path, bool append) const;

    // The time as the list and the file show it.
    static wxString FormatTime(long seconds);

protected:
    // The file the user picks (the toolkit's save-file selector); empty
    // when cancelled.
    virtual wxString ChooseFileName();

    void OnOk(wxCommandEvent& event);
    void OnDetails(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnListSelected(wxListEvent& event);

private:
    void CreateDetails();
    void AddDetails();
    void RemoveDetails();

    wxArrayString m_messages;
    std::vector<int> m_severities;
    std::vector<long> m_times;
    wxString m_announcement;
    bool m_showingDetails = true;
    wxButton* m_detailsButton = nullptr;
    wxListCtrl* m_listCtrl = nullptr;
    wxStaticLine* m_staticLine = nullptr;
    wxButton* m_saveButton = nullptr;
    int m_maxHeight = 0;
    VoSelfVoicing m_selfVoicing;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoLogDialog);
    wxDECLARE_EVENT_TABLE();
};

// Decides how the log goes into the chosen file: 1 with whether to append
// (the user is asked when the file exists), -1 when the name is empty or the
// user cancelled.
int OpenLogFile(const wxString& name, bool& append, wxWindow* parent);

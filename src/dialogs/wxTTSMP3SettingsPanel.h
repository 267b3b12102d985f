// SPDX-License-Identifier: GPL-3.0-or-later
// An ordinary panel that edits the MP3 encoder settings: the encoder program
// (typed or chosen with Browse), the bit rate from a choice of rates, and
// whether the WAV files are deleted once their MP3 files are made. The owner
// sets the values, shows the panel and reads them back after
// TransferDataFromWindow; they reach a wxMP3Encoder through the owner.
#pragma once

#include <wx/panel.h>

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

enum
{
    wxTTS_ID_MP3_FLAG = 13101,
    wxTTS_ID_MP3_BIT_RATE = 13102,
    wxTTS_ID_MP3_PROGRAM = 13103,
    wxTTS_ID_MP3_BROWSE = 13104
};

class wxTTSMP3SettingsPanel : public wxPanel
{
public:
    wxTTSMP3SettingsPanel() {}
    wxTTSMP3SettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                          const wxString& name = wxT("panel"));

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                const wxString& name = wxT("panel"));

    // Delete each WAV file once its MP3 file is made (the on/off option).
    void SetFlag(bool flag) { m_flag = flag; }
    bool GetFlag() const { return m_flag; }
    void SetBitRate(int kbps) { m_bitRate = kbps; }
    int GetBitRate() const { return m_bitRate; }
    void SetEncoderProgram(const wxString& program) { m_encoderProgram = program; }
    const wxString& GetEncoderProgram() const { return m_encoderProgram; }

    // Runs the validators, then selects the rate in force (a rate the list
    // does not offer is added to it in order).
    bool TransferDataToWindow() override;
    // Runs the validators, then takes the rate chosen.
    bool TransferDataFromWindow() override;

    // The rates offered, in kbit/s.
    static wxArrayString GetBitRateTexts();

    wxCheckBox* GetFlagCheckBox() const { return m_flagCheck; }
    wxChoice* GetBitRateChoice() const { return m_bitRateChoice; }
    wxTextCtrl* GetProgramText() const { return m_programText; }

private:
    void CreateControls();
    void OnBrowse(wxCommandEvent& event);

    wxCheckBox* m_flagCheck = nullptr;
    wxChoice* m_bitRateChoice = nullptr;
    wxTextCtrl* m_programText = nullptr;

    bool m_flag = true;
    int m_bitRate = 128;
    wxString m_encoderProgram;

    wxDECLARE_DYNAMIC_CLASS(wxTTSMP3SettingsPanel);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxTTSMP3SettingsPanel);
};

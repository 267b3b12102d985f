// SPDX-License-Identifier: GPL-3.0-or-later
// A text control that carries its own voicing adapter, for windows that want
// a voiced text field without a self-voicing manager of their own (and whose
// manager then leaves the field alone).
#pragma once

#include <wx/textctrl.h>

class VoSpeech;
class VoTextCtrlAdapter;
class wxShortcutManager;

class VoTextCtrl : public wxTextCtrl
{
public:
    VoTextCtrl() = default;
    VoTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
               const wxValidator& validator = wxDefaultValidator, const wxString& name = wxT("text"));
    // Removes and deletes the adapter before the control goes.
    ~VoTextCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxT("text"));

    void SetSpeech(VoSpeech* speech);
    VoSpeech* GetSpeech() const;
    void SetChannel(int channel);
    int GetChannel() const;
    void SetShortcutManager(wxShortcutManager* manager);
    wxShortcutManager* GetShortcutManager() const;
    VoTextCtrlAdapter* GetAdapter() const { return m_adapter; }

private:
    static bool GoesWithTheProgram();

    VoTextCtrlAdapter* m_adapter = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VoTextCtrl);
};

// A text control for the framework's own dialogs. It keeps the speech object,
// channel and shortcut manager it is given, for the reading commands that
// voice it.
#pragma once

#include <wx/textctrl.h>

class VoSpeech;
class wxShortcutManager;

class VoTextCtrl : public wxTextCtrl
{
public:
    VoTextCtrl() {}
    VoTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // The window is named "text".
    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    void SetSpeech(VoSpeech* speech) { m_speech = speech; }
    VoSpeech* GetSpeech() const { return m_speech; }
    void SetChannel(int channel) { m_channel = channel; }
    int GetChannel() const { return m_channel; }
    void SetShortcutManager(wxShortcutManager* manager) { m_shortcutManager = manager; }
    wxShortcutManager* GetShortcutManager() const { return m_shortcutManager; }

private:
    VoSpeech* m_speech = nullptr;
    int m_channel = -1;
    wxShortcutManager* m_shortcutManager = nullptr;

    wxDECLARE_DYNAMIC_CLASS(VoTextCtrl);
    wxDECLARE_NO_COPY_CLASS(VoTextCtrl);
};

// Help texts of ordinary windows: the provider that stores them (falling
// back on the parent windows), speaks the help asked for and shows it in a
// small HTML popup just above the window; the popups themselves.
#pragma once

#include <wx/cshelp.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

class wxHtmlWindow;
class VoSpeech;

class VoHelpProvider : public wxSimpleHelpProvider
{
public:
    explicit VoHelpProvider(VoSpeech* speech = nullptr) : m_speech(speech) {}
    // Destroys the help tooltip that is up.
    ~VoHelpProvider() override;

    // The window's text, else the nearest parent's up to the top-level
    // window; a request with a mouse point starts at the window under it.
    wxString GetHelp(const wxWindowBase* window) override;
    // Speaks the help and shows it above the window; false without text.
    bool ShowHelp(wxWindowBase* window) override;

    VoSpeech* GetSpeech() const { return m_speech; }
    void SetSpeech(VoSpeech* speech) { m_speech = speech; }

    // The deepest shown window holding the screen point, or null.
    static wxWindow* FindWindowAtPoint(const wxPoint& screenPoint);

private:
    VoSpeech* m_speech = nullptr;
};

class VoHtmlToolTip : public wxPopupWindow
{
public:
    explicit VoHtmlToolTip(wxWindow* window = nullptr);
    ~VoHtmlToolTip() override;

    virtual wxHtmlWindow* CreateHtmlWindow();
    // Shows the text as a page and sizes the popup to it.
    void SetHtml(const wxString& text);
    // Shows the popup for m_timeout milliseconds.
    void Popup();

    wxHtmlWindow* GetHtmlWindow() const { return m_htmlWindow; }
    wxWindow* GetWindow() const { return m_window; }

    wxHtmlWindow* m_htmlWindow = nullptr;
    wxWindow* m_window = nullptr;
    int m_width = 150;
    wxTimer m_timer;
    int m_timeout = 5000;
    bool m_destroyOnTimeout = false;

protected:
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    wxDECLARE_ABSTRACT_CLASS(VoHtmlToolTip);
    wxDECLARE_EVENT_TABLE();
};

class VoHelpToolTip : public VoHtmlToolTip
{
public:
    VoHelpToolTip(VoHelpProvider* provider, wxWindow* window);
    // Clears the record of the current help tooltip, if it names this one.
    ~VoHelpToolTip() override;

    wxHtmlWindow* CreateHtmlWindow() override;

    // The help tooltip that is up, or null.
    static VoHelpToolTip* GetCurrent();

private:
    VoHelpProvider* m_provider = nullptr;

    wxDECLARE_ABSTRACT_CLASS(VoHelpToolTip);
};

// Registered with the class registry and used by nothing in the system.
class VoProperty : public wxObject
{
    wxDECLARE_ABSTRACT_CLASS(VoProperty);
};

class VoProperties : public wxObject
{
    wxDECLARE_ABSTRACT_CLASS(VoProperties);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicing/VoSummaryViewPanel.h"

#include "speech/VoSpeechEvent.h"
#include "voicing/VoStandardAdapters.h"
#include "voicing/VoTextCtrl.h"
#include "voicing/VoTextCtrlAdapter.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

// Builds a panel with a read-only text and a row of buttons, and turns each button press into a
// call on the text control's own reading adapter. Create has to succeed first: it makes the
// children, gives the two arrow buttons named adapters and then lets the self-voicing member adapt
// the panel. The handlers keep no reading state. The caret of the text control is the reading
// position, and update events ask the adapter whether speech is running or paused to set the Stop
// and Pause buttons.
wxIMPLEMENT_DYNAMIC_CLASS(VoSummaryViewPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(VoSummaryViewPanel, wxPanel)
    EVT_SYS_COLOUR_CHANGED(VoSummaryViewPanel::OnSysColourChanged)
    EVT_BUTTON(VoSummaryViewPanel::ID_SPEAK_ALL, VoSummaryViewPanel::OnSpeakAll)
    EVT_BUTTON(VoSummaryViewPanel::ID_SPEAK_FROM_CURSOR, VoSummaryViewPanel::OnSpeakFromCursor)
    EVT_BUTTON(VoSummaryViewPanel::ID_STOP, VoSummaryViewPanel::OnStop)
    EVT_UPDATE_UI(VoSummaryViewPanel::ID_STOP, VoSummaryViewPanel::OnUpdateStop)
    EVT_BUTTON(VoSummaryViewPanel::ID_PAUSE, VoSummaryViewPanel::OnPause)
    EVT_UPDATE_UI(VoSummaryViewPanel::ID_PAUSE, VoSummaryViewPanel::OnUpdatePause)
    EVT_BUTTON(VoSummaryViewPanel::ID_PREVIOUS_SENTENCE, VoSummaryViewPanel::OnPreviousSentence)
    EVT_BUTTON(VoSummaryViewPanel::ID_NEXT_SENTENCE, VoSummaryViewPanel::OnNextSentence)
wxEND_EVENT_TABLE()

VoSummaryViewPanel::VoSummaryViewPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
{
    // A constructor cannot return the result of Create. After a failure the member pointers stay
    // null, which Reader and the destructor allow for.
    Create(parent, id, pos, size, style);
}
// clang-format on

VoSummaryViewPanel::~VoSummaryViewPanel()
{
    // The buttons still exist here (children go after this body); the
    // self-voicing member removes its own adapters after it.
    if (m_nextButton && m_nextAdapter)
        DetachAdapter(m_nextButton, m_nextAdapter);
    if (m_previousButton && m_previousAdapter)
        DetachAdapter(m_previousButton, m_previousAdapter);
    // After a failed Create both pointers are null, and deleting null does nothing. Detaching has
    // to come before this, or a button would be left with a deleted event handler.
    delete m_nextAdapter;
    delete m_previousAdapter;
    m_nextAdapter = m_previousAdapter = nullptr;
}

bool VoSummaryViewPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, wxT("panel")))
        return false;
    // The children take this panel as their parent, so the base window must exist by now.
    CreateControls();
    // Sized, not limited: a fixed minimum (the size asked for at creation
    // too) would keep what the buttons needed at the font they were made
    // with.
    SetMinSize(wxDefaultSize);
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    return true;
}

// Meant to run once, from Create: a second call would overwrite the adapter pointers that the
// destructor needs. Tabbing follows the order of creation, so the text comes first and the buttons
// follow from left to right.
void VoSummaryViewPanel::CreateControls()
{
    wxBoxSizer* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);

    m_innerSizer = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(m_innerSizer, 1, wxGROW | wxALL, 5);

    m_textCtrl = new VoTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    m_innerSizer->Add(m_textCtrl, 1, wxGROW | wxALL, 5);

    // Wraps at large text sizes instead of squeezing the buttons.
    m_buttonSizer = new wxWrapSizer(wxHORIZONTAL);
    m_innerSizer->Add(m_buttonSizer, 0, wxEXPAND);

    m_speakAllButton = new wxButton(this, ID_SPEAK_ALL, _("Speak &All"));
    m_speakAllButton->SetHelpText(_("Speaks all of the text."));
    m_buttonSizer->Add(m_speakAllButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_speakFromCursorButton = new wxButton(this, ID_SPEAK_FROM_CURSOR, _("Speak from &Cursor"));
    m_speakFromCursorButton->SetHelpText(_("Speaks only from the cursor position."));
    m_buttonSizer->Add(m_speakFromCursorButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_stopButton = new wxButton(this, ID_STOP, _("S&top"));
    m_stopButton->SetHelpText(_("Stops speaking."));
    m_buttonSizer->Add(m_stopButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // No member is kept for this button, because OnUpdatePause changes its label and state through
    // the update event for its ID.
    wxButton* pauseButton = new wxButton(this, ID_PAUSE, _("Paus&e"));
    pauseButton->SetHelpText(_("Pauses speaking."));
    m_buttonSizer->Add(pauseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_previousButton =
        new wxButton(this, ID_PREVIOUS_SENTENCE, _("<<"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_previousButton->SetHelpText(_("Reads the previous sentence."));
    m_buttonSizer->Add(m_previousButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_nextButton =
        new wxButton(this, ID_NEXT_SENTENCE, _(">>"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_nextButton->SetHelpText(_("Reads the next sentence."));
    m_buttonSizer->Add(m_nextButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The labels are only arrows, so the adapters carry names in words. The panel keeps both
    // pointers because it has to detach and delete these adapters itself.
    m_nextAdapter = new VoButtonAdapter;
    m_nextAdapter->SetName(_("Next sentence"));
    AttachAdapter(m_nextButton, m_nextAdapter);
    m_previousAdapter = new VoButtonAdapter;
    m_previousAdapter->SetName(_("Previous sentence"));
    AttachAdapter(m_previousButton, m_previousAdapter);

    // Comes last, when all the children exist and the text control and arrow buttons already have
    // their adapters.
    m_selfVoicing.Adapt(this, 0);
}

// Null before Create, and also when the text control could not be created and so made no adapter.
// The handlers test for this on each call.
VoTextCtrlAdapter* VoSummaryViewPanel::Reader() const
{
    return m_textCtrl ? m_textCtrl->GetAdapter() : nullptr;
}

void VoSummaryViewPanel::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    // A new text size needs its room.
    Layout();
    event.Skip();
}

void VoSummaryViewPanel::OnSpeakAll(wxCommandEvent&)
{
    if (VoTextCtrlAdapter* reader = Reader())
        reader->ReadAll();
}

// Reads from the caret, which the sentence buttons move, so this can go on from the sentence last
// reached with them.
void VoSummaryViewPanel::OnSpeakFromCursor(wxCommandEvent&)
{
    if (VoTextCtrlAdapter* reader = Reader())
        reader->ReadFromHere();
}

// Stops the content channel only, the one the reading methods speak on.
void VoSummaryViewPanel::OnStop(wxCommandEvent&)
{
    if (VoTextCtrlAdapter* reader = Reader())
        reader->StopSpeech(VoCHANNEL_CONTENT);
}

void VoSummaryViewPanel::OnUpdateStop(wxUpdateUIEvent& event)
{
    VoTextCtrlAdapter* reader = Reader();
    event.Enable(reader && reader->IsSpeakingOrPaused(VoCHANNEL_CONTENT));
}

void VoSummaryViewPanel::OnPause(wxCommandEvent&)
{
    if (VoTextCtrlAdapter* reader = Reader())
        reader->PauseOrResumeSpeech(VoCHANNEL_CONTENT);
}

// One button serves for both actions: its label follows the state of the content channel, and
// OnPause makes a single call that toggles it.
void VoSummaryViewPanel::OnUpdatePause(wxUpdateUIEvent& event)
{
    VoTextCtrlAdapter* reader = Reader();
    const bool paused = reader && reader->IsPaused(VoCHANNEL_CONTENT);
    event.SetText(paused ? _("R&esume") : _("Paus&e"));
    // Paused is tested as well, so that the button stays enabled for resuming whatever CanPause
    // answers about speech that is already paused.
    event.Enable(reader && (reader->CanPause(VoCHANNEL_CONTENT) || paused));
}

// Moves the caret as well as reading. In the first sentence it reads that sentence again from the
// start of the text.
void VoSummaryViewPanel::OnPreviousSentence(wxCommandEvent&)
{
    if (VoTextCtrlAdapter* reader = Reader())
        reader->ReadPreviousSentence();
}

// After the last sentence nothing is said and the caret stays where it is.
void VoSummaryViewPanel::OnNextSentence(wxCommandEvent&)
{
    if (VoTextCtrlAdapter* reader = Reader())
        reader->ReadNextSentence();
}

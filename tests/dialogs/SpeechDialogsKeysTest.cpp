// SPDX-License-Identifier: GPL-3.0-or-later
// The speech settings panel and the pronunciation editor driven by real key
// presses: the panel's mnemonic opens the editor as a real modal dialog, a
// word is added through the nested question and its replacement typed, and
// closing the editor keeps the list in force and in the file.
#include "dialogs/wxTTSCustomPronunciationDialog.h"
#include "dialogs/wxTTSSpeechSettingsDialog.h"
#include "dialogs/wxTTSSpeechSettingsPanel.h"

#include "DialogFixtures.h"
#include "menu/VoCastIfKindOf.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

using namespace vo::test;

namespace
{

// The open dialog of class T, if any.
template <class T> T* FindShown()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (T* t = VoCastIfKindOf<T>(w))
            if (t->IsShown())
                return t;
    return nullptr;
}

// Runs step once a dialog of class T is shown, from inside its loop: a
// timer looks for it (a handler queueing itself again would keep the
// pending-event queue from ever emptying).
template <class T> class WhenShown
{
public:
    explicit WhenShown(std::function<void(T*)> step) : m_step(std::move(step))
    {
        m_timer.Bind(wxEVT_TIMER,
                     [this](wxTimerEvent&)
                     {
                         if (T* dialog = FindShown<T>())
                         {
                             m_timer.Stop();
                             m_step(dialog);
                         }
                     });
        m_timer.Start(20);
    }

private:
    std::function<void(T*)> m_step;
    wxTimer m_timer;
};

} // namespace

TEST(SpeechDialogsKeys, TheEditorOpenedFromThePanelAddsAWordAndKeepsItsReplacement)
{
    const wxString file = TestHome() + wxT("/pronunciation.txt");
    wxTTSTransformer transformer;
    transformer.AddWord(wxT("apple"), wxT("appel"));
    wxTextToSpeech tts;
    tts.SetTransformer(&transformer);
    tts.AddHandler(new ScriptedEngine(wxT("Scripted")));
    ASSERT_TRUE(tts.SetEngine(wxT("Scripted")));

    wxTTSSpeechSettingsDialog* dialog = new wxTTSSpeechSettingsDialog(nullptr, wxID_ANY, wxT("Speech"));
    wxTTSSpeechSettingsPanel* panel = new wxTTSSpeechSettingsPanel(dialog);
    wxTTSSpeechSettings settings;
    settings.m_engine = wxT("Scripted");
    settings.m_textToSpeech = &tts;
    panel->SetSettings(settings);
    panel->SetPronunciationFile(file);
    panel->UpdateEngineChoice();
    panel->TransferDataToWindow();
    dialog->SetSize(600, 500);
    ASSERT_TRUE(RaiseAndWaitActive(dialog));

    AllowRealModalDialogs realEditor(wxCLASSINFO(wxTTSCustomPronunciationDialog));
    wxUIActionSimulator sim;
    bool edited = false;
    WhenShown<wxTTSCustomPronunciationDialog> driveEditor(
        [&](wxTTSCustomPronunciationDialog* editor)
        {
            EXPECT_TRUE(RaiseAndWaitActive(editor));
            // Alt+A presses Add; the question it asks is answered here.
            wxTEST_DIALOG(
                {
                    sim.Char('a', wxMOD_ALT);
                    EXPECT_TRUE(PumpUntil([&] { return editor->GetWordList()->GetCount() == 2; }));
                },
                ExpectTextEntry(wxT("Zebra")));
            EXPECT_TRUE(PumpUntil([&] { return HasFocusWithin(editor->GetReplacementText()); }));
            sim.Text("zee bra");
            EXPECT_TRUE(
                PumpUntil([&] { return editor->GetReplacementText()->GetValue() == wxT("zee bra"); }));
            edited = true;
            sim.Char(WXK_ESCAPE);
            // Never left hanging in its loop.
            if (!PumpUntil([&] { return !editor->IsShown(); }, 5000))
            {
                ADD_FAILURE() << "Escape did not close the editor";
                editor->EndModal(wxID_CANCEL);
            }
        });
    sim.Char('c', wxMOD_ALT);
    ASSERT_TRUE(PumpUntil([&] { return edited && !FindShown<wxTTSCustomPronunciationDialog>(); }, 10000));

    EXPECT_EQ(transformer.GetReplacement(wxT("zebra")), wxT("zee bra"));
    EXPECT_EQ(ReadFileBytes(file), "apple,appel\nzebra,zee bra\n");
    dialog->Destroy();
    PumpOnce();
    tts.SetTransformer(nullptr);
}

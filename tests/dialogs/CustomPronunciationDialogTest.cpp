// SPDX-License-Identifier: GPL-3.0-or-later
// The custom pronunciation editor as a real dialog: filling, the sorted
// insert and its refusals, removing, typing a replacement, the say buttons,
// and saving the list when the dialog closes.
#include "dialogs/wxTTSCustomPronunciationDialog.h"

#include "DialogFixtures.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

using namespace vo::test;

namespace
{

// Answers a message box and records what it said.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    // Both strings belong to the caller and must outlive the wxTEST_DIALOG statement. The
    // expectation itself is a temporary there and OnInvoked is const, so the results have to leave
    // through these pointers.
    ExpectMessage(wxString* message, wxString* caption) : m_message(message), m_caption(caption) {}

protected:
    // Runs in place of the box's modal loop; the returned id is what the code that opened the box
    // gets from ShowModal.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_message = dialog->GetMessage();
        *m_caption = dialog->GetCaption();
        return wxID_OK;
    }

private:
    wxString* m_message;
    wxString* m_caption;
};

// Answers the dialog by running an edit on it while it is shown.
class ExpectEditor : public wxExpectModalBase<wxTTSCustomPronunciationDialog, ExpectEditor>
{
public:
    explicit ExpectEditor(std::function<void(wxTTSCustomPronunciationDialog*)> edit) : m_edit(std::move(edit))
    {
    }

protected:
    // Stands in for the user's whole session: the edit runs between Show and Hide, then ShowModal
    // returns wxID_OK to the test. No modal loop runs, so the edit has to do all its work before
    // it returns.
    int OnInvoked(wxTTSCustomPronunciationDialog* dialog) const override
    {
        dialog->Show();
        m_edit(dialog);
        dialog->Hide();
        return wxID_OK;
    }

private:
    std::function<void(wxTTSCustomPronunciationDialog*)> m_edit;
};

// Gives each test a fresh two-entry list and a file path. The dialogs work on m_transformer
// directly, which is why tests can compare the list box with the transformer after each step.
class PronunciationDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The words are in sorted order, apple at index 0 and zoo at index 1, leaving a gap in
        // which an inserted word must land.
        m_transformer.AddWord(wxT("apple"), wxT("appel"));
        m_transformer.AddWord(wxT("zoo"), wxT("zoe"));
        m_file = TestHome() + wxT("/pronunciation.txt");
    }

    // Shows the dialog without a modal loop, so the test can go on driving it. The caller must end
    // it with Destroy(), since it is on the heap and has no parent.
    wxTTSCustomPronunciationDialog* Open()
    {
        auto* dialog =
            new wxTTSCustomPronunciationDialog(&m_transformer, nullptr, 22700, wxT("Custom Pronunciations"),
                                               wxDefaultPosition, wxSize(400, 300));
        dialog->SetFileName(m_file);
        dialog->Show();
        return dialog;
    }

    std::vector<std::string> ListedWords(wxTTSCustomPronunciationDialog* dialog) const
    {
        std::vector<std::string> words;
        for (unsigned i = 0; i < dialog->GetWordList()->GetCount(); ++i)
            words.push_back(std::string(dialog->GetWordList()->GetString(i).utf8_str()));
        return words;
    }

    // Joins the two parallel arrays index by index, as in "apple=appel". A word with no
    // replacement yet comes out as "zebra=", so a shift between the arrays would show up too.
    std::vector<std::string> TransformerWords() const
    {
        std::vector<std::string> words;
        for (size_t i = 0; i < m_transformer.GetCount(); ++i)
            words.push_back(std::string(
                (m_transformer.GetWords()[i] + wxT("=") + m_transformer.GetReplacements()[i]).utf8_str()));
        return words;
    }

    // Fits only answers that bring up no further box: a single dialog is expected, so a refusal
    // message would fail the test. Refusals are therefore written out with ExpectMessage.
    void Add(wxTTSCustomPronunciationDialog* dialog, const wxString& answer)
    {
        wxTEST_DIALOG(Click(dialog, wxTTS_ID_PRONUNCIATION_ADD), ExpectTextEntry(answer));
    }

    wxTTSTransformer m_transformer;
    wxString m_file;
};

} // namespace

TEST_F(PronunciationDialogTest, OpensOnTheFirstWordOfTheList)
{
    wxTTSCustomPronunciationDialog* dialog = Open();
    EXPECT_EQ(ListedWords(dialog), (std::vector<std::string>{"apple", "zoo"}));
    EXPECT_EQ(dialog->GetWordList()->GetSelection(), 0);
    EXPECT_EQ(dialog->GetWordText()->GetValue(), wxT("apple"));
    EXPECT_EQ(dialog->GetReplacementText()->GetValue(), wxT("appel"));
    EXPECT_EQ(dialog->GetId(), 22700);
    EXPECT_EQ(dialog->GetTitle(), wxT("Custom Pronunciations"));

    // Selecting another word shows it without touching the list.
    dialog->GetWordList()->SetSelection(1);
    // SetSelection sends no event in wxWidgets, so the selection event a user would cause is sent
    // by hand; without it the text fields would keep showing apple.
    wxCommandEvent select(wxEVT_LISTBOX, wxTTS_ID_PRONUNCIATION_WORDS);
    select.SetInt(1);
    dialog->GetWordList()->GetEventHandler()->ProcessEvent(select);
    EXPECT_EQ(dialog->GetWordText()->GetValue(), wxT("zoo"));
    EXPECT_EQ(dialog->GetReplacementText()->GetValue(), wxT("zoe"));
    // Filling the fields from the list must not count as an edit, although their text has changed.
    EXPECT_FALSE(dialog->IsModified());
    dialog->Destroy();
}

TEST_F(PronunciationDialogTest, AddInsertsTheLowerCasedWordInSortedPlaceWithoutAReplacement)
{
    wxTTSCustomPronunciationDialog* dialog = Open();
    wxString caption;
    wxTEST_DIALOG(Click(dialog, wxTTS_ID_PRONUNCIATION_ADD),
                  ExpectTextEntry(wxT("Zebra"), wxID_OK, &caption));
    EXPECT_EQ(caption, wxT("New Word"));
    // Zebra is stored as zebra and sorts between apple and zoo, so it takes index 1 in the list
    // box and in the transformer alike, and becomes the selection.
    EXPECT_EQ(ListedWords(dialog), (std::vector<std::string>{"apple", "zebra", "zoo"}));
    EXPECT_EQ(TransformerWords(), (std::vector<std::string>{"apple=appel", "zebra=", "zoo=zoe"}));
    EXPECT_EQ(dialog->GetWordList()->GetSelection(), 1);
    EXPECT_EQ(dialog->GetWordText()->GetValue(), wxT("zebra"));
    EXPECT_EQ(dialog->GetReplacementText()->GetValue(), wxT(""));
    // Where the focus goes is shown by the key test (it needs the active window).
    // Until a replacement is typed the word is still spoken.
    wxString out;
    // An empty replacement must not be taken as "replace with nothing", which would drop the word
    // from the speech and leave only "a ".
    m_transformer.TransformText(wxT("a zebra"), out, wxTTS_TRANSFORM_SUBSTITUTE);
    EXPECT_EQ(out, wxT("a zebra"));

    // Past the last word it goes to the end.
    Add(dialog, wxT("zz9"));
    EXPECT_EQ(ListedWords(dialog), (std::vector<std::string>{"apple", "zebra", "zoo", "zz9"}));
    EXPECT_TRUE(dialog->IsModified());
    dialog->Destroy();
}

// Each refusal must leave both the transformer and the list box as they were. APPLE is a duplicate
// because the comparison ignores case.
TEST_F(PronunciationDialogTest, AddRefusesWhatCouldNeverBeReplacedAndDuplicatesWithAMessage)
{
    struct Case
    {
        const char* answer;
        const char* message;
    };
    const char* const notAWord =
        "Sorry, a word can only hold letters and digits, without spaces or punctuation.";
    const Case cases[] = {
        {"APPLE", "Sorry, this word has already been aded."},
        {"a,b", notAWord},
        {"two words", notAWord},
        {"don't", notAWord},
    };
    wxTTSCustomPronunciationDialog* dialog = Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // Declared inside the loop so that text from an earlier case can't satisfy a later one.
        wxString message, caption;
        // Expectations are met in order: first the word prompt, then the message box that refuses
        // the answer.
        wxTEST_DIALOG(Click(dialog, wxTTS_ID_PRONUNCIATION_ADD),
                      ExpectTextEntry(wxString::FromUTF8(c.answer)), ExpectMessage(&message, &caption));
        EXPECT_EQ(message, wxString::FromUTF8(c.message));
        EXPECT_EQ(caption, wxT("New Word"));
        EXPECT_EQ(TransformerWords(), (std::vector<std::string>{"apple=appel", "zoo=zoe"}));
        EXPECT_EQ(ListedWords(dialog), (std::vector<std::string>{"apple", "zoo"}));
    }

    // A word that waits for its replacement is a duplicate too.
    Add(dialog, wxT("kiwi"));
    wxString message, caption;
    wxTEST_DIALOG(Click(dialog, wxTTS_ID_PRONUNCIATION_ADD), ExpectTextEntry(wxT("Kiwi")),
                  ExpectMessage(&message, &caption));
    EXPECT_EQ(message, wxT("Sorry, this word has already been aded."));

    // An empty answer and a cancelled question do nothing at all.
    Add(dialog, wxT("  "));
    wxTEST_DIALOG(Click(dialog, wxTTS_ID_PRONUNCIATION_ADD), ExpectTextEntry(wxT("fig"), wxID_CANCEL));
    // Only kiwi was added. The word fig would have been accepted, so it is the cancel alone that
    // keeps it out.
    EXPECT_EQ(ListedWords(dialog), (std::vector<std::string>{"apple", "kiwi", "zoo"}));
    dialog->Destroy();
}

TEST_F(PronunciationDialogTest, TypingAReplacementChangesTheSelectedEntryAtOnce)
{
    wxTTSCustomPronunciationDialog* dialog = Open();
    // SetValue sends a text event, unlike ChangeValue, so the dialog reacts as it does to typing.
    // Apple is selected on opening and is the entry that changes.
    dialog->GetReplacementText()->SetValue(wxT("apfel"));
    EXPECT_EQ(TransformerWords(), (std::vector<std::string>{"apple=apfel", "zoo=zoe"}));
    // Checked before TransformText, since the lookup must give the new replacement even when it
    // starts with a stale index.
    EXPECT_TRUE(m_transformer.IsIndexStale());
    wxString out;
    m_transformer.TransformText(wxT("Apple"), out, wxTTS_TRANSFORM_SUBSTITUTE);
    EXPECT_EQ(out, wxT("apfel"));
    EXPECT_TRUE(dialog->IsModified());
    dialog->Destroy();
}

TEST_F(PronunciationDialogTest, RemovingGoesToTheFirstWordAndTheLastLeavesEverythingEmptyAndDisabled)
{
    wxTTSCustomPronunciationDialog* dialog = Open();
    // The controls that make sense only with a word selected; Add is left out because it must work
    // on an empty list.
    const int needWord[] = {wxTTS_ID_PRONUNCIATION_REMOVE, wxTTS_ID_PRONUNCIATION_WORD,
                            wxTTS_ID_PRONUNCIATION_SAY_WORD, wxTTS_ID_PRONUNCIATION_REPLACEMENT,
                            wxTTS_ID_PRONUNCIATION_SAY_REPLACEMENT};
    for (int id : needWord)
        EXPECT_TRUE(IsEnabledNow(dialog, id)) << id;

    // No selection event follows, so the fields still show apple. That zoo is the word removed
    // proves that Remove goes by the list's selection and not by the text shown.
    dialog->GetWordList()->SetSelection(1);
    Click(dialog, wxTTS_ID_PRONUNCIATION_REMOVE);
    EXPECT_EQ(TransformerWords(), (std::vector<std::string>{"apple=appel"}));
    EXPECT_EQ(dialog->GetWordList()->GetSelection(), 0);
    EXPECT_EQ(dialog->GetReplacementText()->GetValue(), wxT("appel"));

    // The selection fell back to index 0, so this removes apple, the last entry.
    Click(dialog, wxTTS_ID_PRONUNCIATION_REMOVE);
    EXPECT_EQ(m_transformer.GetCount(), 0u);
    EXPECT_EQ(dialog->GetWordList()->GetCount(), 0u);
    EXPECT_EQ(dialog->GetWordText()->GetValue(), wxT(""));
    EXPECT_EQ(dialog->GetReplacementText()->GetValue(), wxT(""));
    for (int id : needWord)
        EXPECT_FALSE(IsEnabledNow(dialog, id)) << id;
    EXPECT_TRUE(IsEnabledNow(dialog, wxTTS_ID_PRONUNCIATION_ADD));

    // With nothing selected Remove does nothing.
    Click(dialog, wxTTS_ID_PRONUNCIATION_REMOVE);
    EXPECT_EQ(m_transformer.GetCount(), 0u);
    dialog->Destroy();
}

TEST_F(PronunciationDialogTest, SayButtonsSpeakUnsubstitutedAndRestoreTheSettingInForce)
{
    // Both starting values are needed: speaking turns the property on, so a missing restore shows
    // only when it was off before.
    for (bool before : {false, true})
    {
        SCOPED_TRACE(before ? "substitutions off before" : "substitutions on before");
        wxTextToSpeech tts;
        tts.SetTransformer(&m_transformer);
        // Handed to tts by AddHandler; the test keeps the pointer just to read what was spoken and
        // never deletes it.
        auto* engine = new ScriptedEngine(wxT("Scripted"));
        tts.AddHandler(engine);
        ASSERT_TRUE(tts.SetEngine(wxT("Scripted")));
        engine->SetProperty(wxT("No pronunciation substitutions"), before);

        wxTTSCustomPronunciationDialog* dialog = Open();
        dialog->SetTextToSpeech(&tts);
        Click(dialog, wxTTS_ID_PRONUNCIATION_SAY_WORD);
        Click(dialog, wxTTS_ID_PRONUNCIATION_SAY_REPLACEMENT);
        EXPECT_EQ(engine->m_spoken, (std::vector<std::string>{"apple", "appel"}));
        // The property was on at the moment of each utterance, whatever it was before the click.
        EXPECT_EQ(engine->m_substitutionsOff, (std::vector<bool>{true, true}));
        EXPECT_EQ(engine->GetPropertyBool(wxT("No pronunciation substitutions")), before);

        // An empty replacement says nothing.
        dialog->GetReplacementText()->SetValue(wxT(""));
        Click(dialog, wxTTS_ID_PRONUNCIATION_SAY_REPLACEMENT);
        // Still the two utterances from above, so the click added none.
        EXPECT_EQ(engine->m_spoken.size(), 2u);
        dialog->Destroy();
        // The transformer is shared by both passes and the step above emptied this entry; the
        // second pass expects to hear appel again.
        m_transformer.SetReplacement(0, wxT("appel"));
        // Destroy() on a top-level window only queues the deletion, so the event loop gets a turn
        // before tts goes out of scope at the end of the pass.
        PumpOnce();
        tts.SetTransformer(nullptr);
    }
}

TEST_F(PronunciationDialogTest, TheWordIsHeardAsItIsThroughTheEngine)
{
    // Through the eSpeak command line: the word reaches the program as typed,
    // though the list would replace it.
    FakeEngine engine;
    wxTextToSpeech tts;
    tts.SetTransformer(&m_transformer);
    AddFakeEspeak(tts);
    ASSERT_TRUE(tts.SetEngine(wxT("eSpeak")));
    wxTTSCustomPronunciationDialog* dialog = Open();
    dialog->SetTextToSpeech(&tts);
    Click(dialog, wxTTS_ID_PRONUNCIATION_SAY_WORD);
    // The engine runs as a separate program, so its record can be read only once the run has
    // arrived.
    ASSERT_TRUE(engine.WaitForRuns(1));
    EXPECT_EQ(SpokenText(engine.Runs()[0]), "apple");
    // Waits until the first utterance is over, so that the next Speak starts from idle.
    PumpUntil([&] { return !tts.IsSpeaking(); });
    // Afterwards substitutions are back in force.
    engine.Clear();
    tts.Speak(wxT("an apple"));
    ASSERT_TRUE(engine.WaitForRuns(1));
    // Only the listed word changes: "an apple" becomes "an appel".
    EXPECT_EQ(SpokenText(engine.Runs()[0]), "an appel");
    PumpUntil([&] { return !tts.IsSpeaking(); });
    dialog->Destroy();
    tts.SetTransformer(nullptr);
}

// The unedited dialog comes first, while no file exists; after the edited one has saved, a missing
// file could no longer prove that nothing was written.
TEST_F(PronunciationDialogTest, ClosingAfterAnEditSavesTheListAndClosingWithoutEditsWritesNothing)
{
    {
        wxTTSCustomPronunciationDialog dialog(&m_transformer, nullptr);
        dialog.SetFileName(m_file);
        wxTEST_DIALOG(dialog.ShowModal(), ExpectEditor([](wxTTSCustomPronunciationDialog*) {}));
        EXPECT_FALSE(wxFileExists(m_file));
    }
    {
        wxTTSCustomPronunciationDialog dialog(&m_transformer, nullptr);
        dialog.SetFileName(m_file);
        wxTEST_DIALOG(dialog.ShowModal(),
                      ExpectEditor([](wxTTSCustomPronunciationDialog* d) { d->AddWord(wxT("Kiwi")); }));
        // The word without a replacement is listed, and dropped again when
        // the file is read; it was never a substitution.
        EXPECT_EQ(ReadFileBytes(m_file), "apple,appel\nkiwi,\nzoo,zoe\n");
        // Saving clears the modified flag.
        EXPECT_FALSE(dialog.IsModified());
    }
    wxTTSTransformer reloaded;
    ASSERT_TRUE(reloaded.LoadFile(m_file));
    // Three lines were written but two entries load, as kiwi has no replacement.
    EXPECT_EQ(reloaded.GetCount(), 2u);
    EXPECT_EQ(reloaded.GetReplacement(wxT("zoo")), wxT("zoe"));
}

TEST_F(PronunciationDialogTest, AFileThatCouldNotBeReadIsNotReplacedWhenNothingWasEdited)
{
    // As after a start-up load that failed: the list is empty while the file
    // still holds the user's entries.
    WriteTextFile(m_file, std::string("\xEF\xBB\xBF"
                                      "secret,kept\n\xFF\xFE",
                                      16));
    // A separate, empty list takes the place of the fixture's filled one. If closing saved
    // regardless of edits, the user's entries would be overwritten with nothing.
    wxTTSTransformer transformer;
    {
        wxTTSCustomPronunciationDialog dialog(&transformer, nullptr);
        dialog.SetFileName(m_file);
        wxTEST_DIALOG(dialog.ShowModal(), ExpectEditor([](wxTTSCustomPronunciationDialog*) {}));
    }
    // Compares raw bytes, so the byte order mark and the invalid UTF-8 at the end must survive as
    // well as the readable line.
    EXPECT_EQ(ReadFileBytes(m_file), std::string("\xEF\xBB\xBF"
                                                 "secret,kept\n\xFF\xFE",
                                                 16));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The pronunciation editor as heard: its opening held until the focus is in,
// the list read with its selection, the word and replacement fields as text
// fields, the say buttons by what they do, typing, F1 and the describe
// commands.
#include "dialogs/wxTTSCustomPronunciationDialog.h"

#include "VoicedDialogFixture.h"

#include "tts/wxTTSTransformer.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace
{

using namespace vo::test;

// Voices a real dialog over a two-word list and compares each utterance with the exact text
// expected. The fixture owns the transformer and the dialog gets only its address, so a key typed
// in the dialog can be checked straight in the transformer. The test is one continuous session:
// each key press starts from the focus, selection and text that the previous one left, so steps
// can't be reordered or dropped alone.
class PronunciationEditorKeysTest : public VoicedDialogFixture
{
protected:
    void SetUp() override
    {
        VoicedDialogFixture::SetUp();
        m_transformer.AddWord(wxT("apple"), wxT("appel"));
        m_transformer.AddWord(wxT("zoo"), wxT("zoe"));
    }

    wxTTSTransformer m_transformer;
};

TEST_F(PronunciationEditorKeysTest, EveryPartIsHeardAsTheFocusReachesIt)
{
    wxTTSCustomPronunciationDialog dialog(&m_transformer, nullptr, wxTTS_ID_CUSTOM_PRONUNCIATION_DIALOG,
                                          wxT("Custom Pronunciations"));
    dialog.SetFileName(wxString());
    RunModal(dialog,
             [&]
             {
                 EXPECT_EQ(Said(), std::vector<std::string>{"\nshowing dialog Custom Pronunciations\n"
                                                            "list box. Words: There are 2 items. Selection "
                                                            "is 1: apple.\n"})
                     << "one utterance, nothing cut off";
                 // As every list box says its selection (its place in the list).
                 EXPECT_EQ(Say(WXK_DOWN), "\nselected item 2");
                 // Moving the selection also refills the text fields: the second entry is zoo, so
                 // its replacement zoe shows while the focus stays in the list.
                 EXPECT_EQ(dialog.GetReplacementText()->GetValue(), wxT("zoe"));
                 EXPECT_TRUE(HasFocusWithin(dialog.GetWordList())) << "moving through the list stays there";
                 EXPECT_EQ(Say(WXK_F1), "\nThe replacement words.");
                 EXPECT_EQ(Say(WXK_F2), "\nlist box. Words: There are 2 items. 1. apple;\n 2. zoo;\n "
                                        "Selected.\n The replacement words.\n");

                 // Tab order starting from the list. Five presses end in the replacement field,
                 // which the F1, F2 and typing steps below rely on.
                 const char* const tabs[] = {
                     "\nbutton. Add.\n",
                     "\nbutton. Remove.\n",
                     "\ntext. Word.\n zoo.\n read only.\n",
                     "\nbutton. Say the word.\n",
                     "\ntext. Replacement.\n zoe.\n",
                 };
                 for (const char* sentence : tabs)
                     EXPECT_EQ(Say(WXK_TAB), sentence);
                 EXPECT_EQ(Say(WXK_F1), "\nType the replacement word or sequence of phonemes here.");
                 dialog.GetReplacementText()->SetInsertionPointEnd();
                 // The spoken position counts from one: the insertion point after the three
                 // letters of zoe is 3, heard as 4.
                 EXPECT_EQ(Say(WXK_F2), "\nPosition 4. Text is zoe.\n");
                 // Typed characters are echoed as in every voiced text field.
                 Speech().GetPolicy().SetVerbosity(5);
                 // The echo is checked at verbosity 5, and the level goes to 3 before the next Tab
                 // is compared.
                 EXPECT_EQ(Say('y'), "\ny");
                 Speech().GetPolicy().SetVerbosity(3);
                 // Index 1 is zoo, still selected since the Down key. The typed letter reaches the
                 // list at once, without leaving the field.
                 EXPECT_EQ(m_transformer.GetReplacements()[1], wxT("zoey"));
                 EXPECT_EQ(Say(WXK_TAB), "\nbutton. Say the replacement.\n");

                 const std::string window = Say(WXK_F2, wxMOD_SHIFT);
                 // Searching backwards from position 0 can only match at the start, so this is a
                 // prefix test; the description goes on after the Add button.
                 EXPECT_EQ(
                     window.rfind("\n dialog.\n Custom Pronunciations.\n list box.\n Words: There are 2 "
                                  "items. Selection is 2: zoo.\n button.\n Add.\n",
                                  0),
                     0u)
                     << window;
                 EXPECT_NE(window.find(" text.\n Replacement.\n zoey.\n button.\n Say the replacement.\n"),
                           std::string::npos)
                     << window;
                 // Ends the modal loop from inside the callback, so that RunModal can return.
                 CloseWith(WXK_ESCAPE);
             });
}

} // namespace

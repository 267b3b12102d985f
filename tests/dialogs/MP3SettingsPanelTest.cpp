// SPDX-License-Identifier: GPL-3.0-or-later
// The MP3 settings panel on its dialog: defaults, the bit-rate transfer both
// ways (a rate the list lacks included), the program and the WAV deletion
// switch, Browse, and creation by name.
#include "dialogs/wxTTSMP3SettingsDialog.h"
#include "dialogs/wxTTSMP3SettingsPanel.h"

#include "DialogFixtures.h"
#include "FileDialogExpectation.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

using namespace vo::test;

namespace
{

// Records how the file dialog was opened and cancels it.
class ExpectFileDialogCancelled : public wxExpectModalBase<wxFileDialog, ExpectFileDialogCancelled>
{
public:
    // The caller's pointer is filled in when a file dialog opens, so the variable behind it has to
    // outlive this object.
    explicit ExpectFileDialogCancelled(wxFileDialog** seen) : m_seen(seen) {}

protected:
    // The strings are copied while the dialog still exists. Afterwards the tests compare the
    // pointer with null and read these copies, without going through the pointer. Returning
    // wxID_CANCEL makes the code under test see a dismissed dialog.
    int OnInvoked(wxFileDialog* dialog) const override
    {
        *m_seen = dialog;
        m_title = dialog->GetMessage();
        m_directory = dialog->GetDirectory();
        m_file = dialog->GetFilename();
        m_wildcard = dialog->GetWildcard();
        return wxID_CANCEL;
    }

public:
    // Mutable because OnInvoked is const, yet has to store what it saw.
    mutable wxString m_title, m_directory, m_file, m_wildcard;

private:
    wxFileDialog** m_seen;
};

class MP3SettingsPanelTest : public testing::Test
{
protected:
    // Runs after a failed ASSERT too, so a dialog opened by Open() does not outlive its test.
    // Destroy is used rather than delete because wxWidgets may still have events pending for a
    // top-level window. A test that never called Open() leaves the pointer null.
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
    }

    wxTTSMP3SettingsPanel* Open()
    {
        m_dialog = new wxTTSMP3SettingsDialog(nullptr, wxID_ANY, wxT("MP3 settings"));
        // The dialog's constructor does not supply the panel. It comes from this separate call,
        // and GetPanel() gives the same pointer afterwards.
        wxTTSMP3SettingsPanel* panel = m_dialog->CreatePanel();
        m_dialog->Show();
        return panel;
    }

    wxTTSMP3SettingsDialog* m_dialog = nullptr;
};

} // namespace

TEST_F(MP3SettingsPanelTest, ShowsItsDefaults)
{
    wxTTSMP3SettingsPanel* panel = Open();
    EXPECT_EQ(m_dialog->GetPanel(), panel);
    EXPECT_TRUE(panel->GetFlag());
    EXPECT_EQ(panel->GetBitRate(), 128);
    EXPECT_TRUE(panel->GetEncoderProgram().empty());
    // The defaults above were read from the panel's own values. After this transfer the controls
    // have to show the same three: 128, ticked and an empty program.
    ASSERT_TRUE(panel->TransferDataToWindow());
    EXPECT_EQ(panel->GetBitRateChoice()->GetStringSelection(), wxT("128"));
    EXPECT_TRUE(panel->GetFlagCheckBox()->GetValue());
    EXPECT_TRUE(panel->GetProgramText()->GetValue().empty());
    EXPECT_EQ(m_dialog->FindWindow(wxTTS_ID_MP3_BROWSE)->GetLabel(), wxT("&Browse..."));
    EXPECT_NE(m_dialog->FindWindow(wxID_OK), nullptr);
    EXPECT_NE(m_dialog->FindWindow(wxID_CANCEL), nullptr);
}

TEST_F(MP3SettingsPanelTest, TheBitRateGoesToAndFromTheChoice)
{
    wxTTSMP3SettingsPanel* panel = Open();
    wxChoice* rates = panel->GetBitRateChoice();
    // Counted before a rate outside the list is set, so that the growth by one entry can be
    // checked further down.
    const unsigned offered = rates->GetCount();

    panel->SetBitRate(160);
    ASSERT_TRUE(panel->TransferDataToWindow());
    EXPECT_EQ(rates->GetStringSelection(), wxT("160"));

    rates->SetStringSelection(wxT("64"));
    ASSERT_TRUE(panel->TransferDataFromWindow());
    EXPECT_EQ(panel->GetBitRate(), 64);

    // A rate set elsewhere that the list lacks is kept, in its place.
    panel->SetBitRate(100);
    ASSERT_TRUE(panel->TransferDataToWindow());
    EXPECT_EQ(rates->GetStringSelection(), wxT("100"));
    EXPECT_EQ(rates->GetCount(), offered + 1);
    // The added entry must keep the list in numeric order: 100 goes between 96 and 112, not at the
    // end. Both neighbours exist, so the index stays in range on either side.
    EXPECT_EQ(rates->GetString(rates->GetSelection() - 1), wxT("96"));
    EXPECT_EQ(rates->GetString(rates->GetSelection() + 1), wxT("112"));
    ASSERT_TRUE(panel->TransferDataFromWindow());
    EXPECT_EQ(panel->GetBitRate(), 100);
}

TEST_F(MP3SettingsPanelTest, TheProgramAndTheDeletionSwitchGoBothWays)
{
    wxTTSMP3SettingsPanel* panel = Open();
    panel->SetEncoderProgram(wxT("/opt/enc/lame"));
    panel->SetFlag(false);
    ASSERT_TRUE(panel->TransferDataToWindow());
    EXPECT_EQ(panel->GetProgramText()->GetValue(), wxT("/opt/enc/lame"));
    EXPECT_FALSE(panel->GetFlagCheckBox()->GetValue());

    // ChangeValue sets the text without sending a text event, so the new program can reach the
    // panel only through TransferDataFromWindow below.
    panel->GetProgramText()->ChangeValue(wxT("/usr/local/bin/other encoder"));
    panel->GetFlagCheckBox()->SetValue(true);
    ASSERT_TRUE(panel->TransferDataFromWindow());
    EXPECT_EQ(panel->GetEncoderProgram(), wxT("/usr/local/bin/other encoder"));
    EXPECT_TRUE(panel->GetFlag());
}

TEST_F(MP3SettingsPanelTest, BrowseStartsAtTheProgramListsEveryFileAndTakesTheChoice)
{
    const wxString folder = TestHome() + wxT("/encoders");
    const wxString chosen = folder + wxT("/my-lame");
    WriteTextFile(chosen, "#!/bin/sh\n");
    WriteTextFile(folder + wxT("/current"), "#!/bin/sh\n");
    wxTTSMP3SettingsPanel* panel = Open();
    panel->GetProgramText()->ChangeValue(folder + wxT("/current"));

    wxFileDialog* seen = nullptr;
    ExpectFileDialogCancelled cancelled(&seen);
    // The macro fails the test if the click opens no file dialog. The dialog has to open with the
    // text field's path split in two: the folder as its directory and "current" as its file name.
    wxTEST_DIALOG(Click(m_dialog, wxTTS_ID_MP3_BROWSE), cancelled);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(cancelled.m_title, wxT("Choose a command"));
    EXPECT_EQ(cancelled.m_directory, folder);
    EXPECT_EQ(cancelled.m_file, wxT("current"));
    EXPECT_EQ(cancelled.m_wildcard, wxT("*"));
    // Cancelling must leave the typed path as it was.
    EXPECT_EQ(panel->GetProgramText()->GetValue(), folder + wxT("/current"));

    wxString title;
    wxTEST_DIALOG(Click(m_dialog, wxTTS_ID_MP3_BROWSE), ExpectPath<wxFileDialog>(chosen, &title));
    EXPECT_EQ(panel->GetProgramText()->GetValue(), chosen);
    // The chosen path shows up in the text field first. The panel's stored program is checked
    // after this transfer.
    ASSERT_TRUE(panel->TransferDataFromWindow());
    EXPECT_EQ(panel->GetEncoderProgram(), chosen);

    // A bare name opens where the search path finds it.
    panel->GetProgramText()->ChangeValue(wxT("sh"));
    ExpectFileDialogCancelled bare(&seen);
    wxTEST_DIALOG(Click(m_dialog, wxTTS_ID_MP3_BROWSE), bare);
    EXPECT_EQ(bare.m_file, wxT("sh"));
    // The folder holding sh differs between systems, so the test asks whether the directory shown
    // contains an executable sh instead of comparing it with a fixed path.
    EXPECT_TRUE(wxFileName::IsFileExecutable(bare.m_directory + wxT("/sh"))) << bare.m_directory;
}

TEST(MP3SettingsClasses, AreRegisteredAndCreatableByName)
{
    // Creation by name uses the default constructor, so no native window exists yet and a plain
    // delete is enough, unlike the Destroy in the fixture.
    wxObject* panel = wxCreateDynamicObject(wxT("wxTTSMP3SettingsPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsKindOf(wxCLASSINFO(wxPanel)));
    delete panel;
    wxObject* object = wxCreateDynamicObject(wxT("wxTTSMP3SettingsDialog"));
    ASSERT_NE(object, nullptr);
    wxTTSMP3SettingsDialog* dialog = wxDynamicCast(object, wxTTSMP3SettingsDialog);
    ASSERT_NE(dialog, nullptr);
    // Without a call to CreatePanel, the dialog must report a null panel.
    EXPECT_EQ(dialog->GetPanel(), nullptr);
    delete dialog;
}

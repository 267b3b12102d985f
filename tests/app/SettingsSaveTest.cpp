// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the settings file with faults injected into the save (the saver
// fixture interposes its file calls): killed at any point, the file is the
// old or the new one, whole, and the next start clears what the kill left;
// a save that fails in any way leaves the old file as it was.
#include "application/VoSettingsStore.h"

#include "ChildProgram.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace
{

const std::string kOld = "[Old]\nKept=yes\n[WindowSize]\nWidth=700\n";

std::string Saver()
{
    return VO_SETTINGS_SAVER_PATH;
}

// Names in a folder, sorted.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    wxDir dir(wxString::FromUTF8(folder));
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name.utf8_string());
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsSaveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = vo::test::TestHome().utf8_string() + "/config";
        ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(m_folder), 0700, wxPATH_MKDIR_FULL));
        m_file = m_folder + "/settings.conf";
        m_output = vo::test::TestHome().utf8_string() + "/saver.out";
    }

    // The saver's exit status (or -1 when it was killed), its output in m_said.
    int Run(const std::string& fault, bool asNobody = false)
    {
        vo::test::ChildProgram saver;
        EXPECT_TRUE(saver.Start({Saver(), m_file, "40"}, {{"VO_SAVE_FAULT", fault}}, m_output, asNobody));
        const int status = saver.Wait();
        m_said = vo::test::FileBytes(m_output);
        if (WIFSIGNALED(status))
            return WTERMSIG(status) == SIGKILL ? -1 : -2;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    }

    std::string m_folder, m_file, m_output, m_said;
};

TEST_F(SettingsSaveTest, KilledAnywhereLeavesTheOldOrTheNewFileWhole)
{
    // A clean save, to learn its steps and the new file.
    vo::test::WriteBytes(m_file, kOld);
    ASSERT_EQ(Run("list"), 0) << m_said;
    std::vector<std::string> events;
    std::istringstream lines(m_said);
    for (std::string line; std::getline(lines, line);)
        events.push_back(line);
    ASSERT_EQ(events, (std::vector<std::string>{"write", "fsync", "close", "rename"}));
    const std::string saved = vo::test::FileBytes(m_file);
    ASSERT_NE(saved, kOld);
    ASSERT_NE(saved.find("Kept=yes"), std::string::npos) << "entries nobody wrote are kept";
    ASSERT_GT(saved.size(), 1000u);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> anyEvent(0, events.size()); // events.size(): after the save
    std::uniform_int_distribution<size_t> anyByte(0, saved.size());
    int leftovers = 0;
    for (int run = 0; run < 50; ++run)
    {
        const size_t event = anyEvent(random);
        const size_t bytes = anyByte(random);
        SCOPED_TRACE(testing::Message() << "killed at event " << event << " after " << bytes << " bytes");
        vo::test::WriteBytes(m_file, kOld);
        ASSERT_EQ(Run("kill:" + std::to_string(event) + ":" + std::to_string(bytes)), -1) << m_said;

        // Up to and including the rename call the old file, after it the new.
        EXPECT_EQ(vo::test::FileBytes(m_file), event > 3 ? saved : kOld);
        if (Listing(m_folder).size() > 1)
            ++leftovers;

        // The next start reads it and clears what the killed save left.
        VoSettingsStore store(wxString::FromUTF8(m_file));
        EXPECT_EQ(store.Load(), VoSettingsStore::LOAD_OK);
        EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"settings.conf"});
    }
    EXPECT_GT(leftovers, 0) << "no kill fell inside the save";
}

TEST_F(SettingsSaveTest, FailedSaveLeavesTheOldFileAsItWas)
{
    const struct
    {
        const char* fault;
        const char* said;
    } cases[] = {
        {"enospc:0", "No space left on device"},
        {"enospc:100", "No space left on device"}, // the disk fills up half-way
        {"fail:fsync", "Input/output error"},
        {"fail:close", "Input/output error"},
        {"fail:rename", "Input/output error"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fault);
        vo::test::WriteBytes(m_file, kOld);
        EXPECT_EQ(Run(c.fault), 3);
        EXPECT_NE(m_said.find(c.said), std::string::npos) << m_said;
        EXPECT_EQ(vo::test::FileBytes(m_file), kOld);
        EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"settings.conf"});
    }
}

// Permissions bind only an unprivileged user: as root the saver runs as
// "nobody" in a folder of its own.
TEST_F(SettingsSaveTest, UnreadableFileAndReadOnlyFolderAreLeftAlone)
{
    const bool root = geteuid() == 0;
    std::string base = vo::test::TestHome().utf8_string();
    if (root)
    {
        char pattern[] = "/tmp/vorna-nobody-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        ASSERT_EQ(chown(base.c_str(), vo::test::kNobody, vo::test::kNobody), 0);
    }
    m_folder = base + "/config";
    m_file = m_folder + "/settings.conf";

    const struct
    {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        int status;
    } cases[] = {
        {"file without read permission", 0200, 0700, 2},
        {"read-only folder", 0600, 0500, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
        vo::test::WriteBytes(m_file, kOld);
        if (root)
        {
            ASSERT_EQ(chown(m_folder.c_str(), vo::test::kNobody, vo::test::kNobody), 0);
            ASSERT_EQ(chown(m_file.c_str(), vo::test::kNobody, vo::test::kNobody), 0);
        }
        chmod(m_file.c_str(), c.fileMode);
        chmod(m_folder.c_str(), c.folderMode);

        EXPECT_EQ(Run("", root), c.status) << m_said;
        EXPECT_NE(m_said.find(c.status == 2 ? "not read: Permission denied" : "not saved: Permission denied"),
                  std::string::npos)
            << m_said;

        chmod(m_folder.c_str(), 0700);
        chmod(m_file.c_str(), 0600);
        EXPECT_EQ(vo::test::FileBytes(m_file), kOld);
        EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"settings.conf"});
        wxFileName::Rmdir(wxString::FromUTF8(m_folder), wxPATH_RMDIR_RECURSIVE);
    }
    if (root)
        wxFileName::Rmdir(wxString::FromUTF8(base), wxPATH_RMDIR_RECURSIVE);
}

} // namespace

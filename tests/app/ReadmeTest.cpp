// SPDX-License-Identifier: GPL-3.0-or-later
// The README's table of the framework's keys is the stock shortcut table:
// a key changed in the program and not in the guide (or the other way
// round) would send a blind user looking for a key that does nothing.
#include "app/VoSampleApp.h"

#include "AppStateGuard.h"
#include "ChildProgram.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// The cells of each table row between the README's stock-shortcut markers,
// without the header and its rule.
std::vector<std::vector<std::string>> StockShortcutRows()
{
    std::istringstream readme(vo::test::FileBytes(VO_TEST_SOURCE_DIR "/../README.md"));
    std::vector<std::vector<std::string>> rows;
    bool inside = false;
    for (std::string line; std::getline(readme, line);)
    {
        if (line.find("<!-- stock-shortcuts: begin -->") != std::string::npos)
            inside = true;
        else if (line.find("<!-- stock-shortcuts: end -->") != std::string::npos)
            break;
        else if (inside && line.size() > 1 && line[0] == '|')
        {
            std::vector<std::string> cells;
            std::istringstream row(line.substr(1));
            for (std::string cell; std::getline(row, cell, '|');)
            {
                const size_t first = cell.find_first_not_of(' ');
                const size_t last = cell.find_last_not_of(' ');
                cells.push_back(first == std::string::npos ? std::string()
                                                           : cell.substr(first, last - first + 1));
            }
            rows.push_back(cells);
        }
    }
    if (rows.size() >= 2)
        rows.erase(rows.begin(), rows.begin() + 2);
    return rows;
}

TEST(ReadmeTest, KeyTableIsTheStockShortcutTable)
{
    AppStateGuard savedState;
    VoSampleApp& app = wxGetApp();
    app.m_shortcutManager = wxShortcutManager();
    app.DefineShortcuts();
    const wxShortcutManager& shortcuts = app.GetShortcutManager();

    const std::vector<std::vector<std::string>> rows = StockShortcutRows();
    ASSERT_EQ(rows.size(), shortcuts.GetCount()) << "one README row per stock command";
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const wxShortcutItem& item = *shortcuts.GetItem(i);
        SCOPED_TRACE(item.m_name.utf8_string());
        ASSERT_EQ(rows[i].size(), 3u);
        EXPECT_EQ(rows[i][0], item.m_name.utf8_string());
        EXPECT_EQ(rows[i][1], shortcuts.GetMenuShortcut(item).utf8_string());
        EXPECT_EQ(rows[i][2], item.m_description.utf8_string());
    }
}

} // namespace

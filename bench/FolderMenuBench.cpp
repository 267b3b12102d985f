// SPDX-License-Identifier: GPL-3.0-or-later
// Building the menu of one folder in file mode (wildcard "*"): reading the
// folder, sorting the names and making one item with its submenu per file,
// for folders of 1,000 to 100,000 files. Needs a display for the toolkit:
// run under xvfb-run -a.
#include "BenchFolder.h"
#include "BenchToolkit.h"
#include "items/VoModalFolderMenu.h"
#include "menu/VoMenu.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

std::string g_dir;

// A folder of n empty files with names in no particular order.
std::string MakeFolder(int n)
{
    return vo::bench::MakeFolder(g_dir, n);
}

void BM_BuildFileMenu(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const wxString folder = MakeFolder(n);
    VoModalFolderMenu modal(nullptr, nullptr, "File Selection", "Bench", wxEmptyString, VoFOLDER_MENU_FILES,
                            "*");
    size_t items = 0;
    for (auto _ : state)
    {
        std::unique_ptr<VoMenu> menu(modal.BuildMenu(folder, "files", "files", folder));
        items = menu->GetItemCount();
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
    if (items != static_cast<size_t>(n) + 3)
        state.SkipWithError("not every file was listed");
    state.SetComplexityN(n);
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

BENCHMARK(BM_BuildFileMenu)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/vorna-folderbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    g_dir = tmpl;
    if (!vo::bench::StartToolkit(new BenchApp, argc, argv))
        return 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxFileName::Rmdir(g_dir, wxPATH_RMDIR_RECURSIVE);
    wxEntryCleanup();
    return 0;
}

// One rename, delete and add in the 200,000-item workspace and their undo, under Wine, against the
// same in a workspace of its first panel alone, in the same run (the native benchmark's workspaces
// and edits, bench/edit_rounds.h). Twice: the document alone, and with each workspace's page on
// screen in a page collection, the waiting messages (the views' repaints) handled after each edit
// and each undo, inside the time.
//
// usage: wine bench-edit.exe [rounds]   (a display and a Wine prefix set up)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "bench/edit_rounds.h"
#include "uikit/look.h"
#include "win/message_loop.h"
#include "win/window.h"
#include "workspace/page_array.h"

namespace lc {
namespace {

using bench::EditTimes;

void Print(const char* what, int rounds, const EditTimes& large, const EditTimes& small) {
    const double n = rounds;
    std::printf("  %-6s edit %8.1f us  one panel %8.1f us  %5.2fx   undo %8.1f us  one panel %8.1f us  %5.2fx\n",
                what, 1e6 * large.edit / n, 1e6 * small.edit / n, large.edit / small.edit, 1e6 * large.undo / n,
                1e6 * small.undo / n, large.undo / small.undo);
}

int Run(int rounds) {
    SetUpSharedLook();
    bench::YesUi ui;
    CXWorkspaceDoc large, small;
    bench::Load(bench::WorkspaceTexts(), large);
    bench::Load({bench::FirstPanelPage()}, small);
    std::printf("%d items against one panel of %d, %d rounds of each edit and its undo, in turns\n", bench::kItems,
                bench::kItemsPerPanel, rounds);

    std::printf("the document alone (goal: at most 2x)\n");
    {
        CXWorkspaceCommands inLarge(large, ui), inSmall(small, ui);
        for (bench::Edit edit : {bench::kRename, bench::kDelete, bench::kAdd}) {
            EditTimes inLargeTimes, inSmallTimes;
            bench::EditInTurns(large, inLarge, small, inSmall, edit, rounds, inLargeTimes, inSmallTimes, [] {});
            Print(bench::kEditNames[edit], rounds, inLargeTimes, inSmallTimes);
        }
    }

    std::printf("with the page on screen, repainted (goal: at most 2x)\n");
    {
        // The views go before their windows.
        Window largeWindow, smallWindow;
        const RECT area{0, 0, 1280, 900};
        largeWindow.Create(Window::kDefaultClass, 0, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, area, nullptr);
        smallWindow.Create(Window::kDefaultClass, 0, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, area, nullptr);
        auto largePages = std::make_unique<CXPageArrayCtrl>(large, ui);
        auto smallPages = std::make_unique<CXPageArrayCtrl>(small, ui);
        if (!largePages->Create(area, largeWindow.hwnd()) || !smallPages->Create(area, smallWindow.hwnd())) return 1;
        PumpWaitingMessages();
        for (bench::Edit edit : {bench::kRename, bench::kDelete, bench::kAdd}) {
            EditTimes inLargeTimes, inSmallTimes;
            bench::EditInTurns(large, largePages->Commands(), small, smallPages->Commands(), edit, rounds, inLargeTimes,
                               inSmallTimes, [] { PumpWaitingMessages(); });
            Print(bench::kEditNames[edit], rounds, inLargeTimes, inSmallTimes);
        }
    }
    return 0;
}

}  // namespace
}  // namespace lc

int main(int argc, char** argv) {
    lc::CXApplication application;
    return lc::Run(argc > 1 ? std::max(1, std::atoi(argv[1])) : 200);
}

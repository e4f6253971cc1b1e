// The first letter typed into the find dialog at 200,000 items, under Wine: the real dialog over a
// workspace of 20 pages x 20 panels x 500 items (the native benchmark's). From the key reaching the
// dialog's edit to the list painted with the results, against the search alone over the same trees,
// in the same run; the longest any one message took meanwhile (what a second key would wait); and,
// for reference, the former way on a list of the same kind: every match made into a row of texts,
// sorted, then painted.
//
// usage: wine bench-find_typing.exe [rounds [pages]]   (a display and a Wine prefix set up; 100
// pages make 1,000,000 items)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/application.h"
#include "bench/tree_workspace.h"
#include "dialogs/find_dlg.h"
#include "uikit/look.h"
#include "win/message_loop.h"
#include "win/window.h"

namespace lc {
namespace {

int pageCount = 20;  // 20 x 20 panels x 500 items: 200,000
constexpr int kPanelsPerPage = 20, kItemsPerPanel = 500;
const char16_t kLetter[] = u"e";

struct Workspace : bench::FindWorkspace {
    Workspace() : FindWorkspace(pageCount, kPanelsPerPage, kItemsPerPanel) {}
};

double NowMs() {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Handles the waiting messages one by one until `done`, keeping the longest one.
template <typename Done>
void PumpTimed(Done done, double& longest) {
    const double deadline = NowMs() + 60000;
    while (!done() && NowMs() < deadline) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        const double start = NowMs();
        DispatchThreadMessage(msg);
        longest = std::max(longest, NowMs() - start);
    }
}

void PumpIdle() {
    PumpWaitingMessages();
}

int Run(int rounds) {
    SetUpSharedLook();
    Window owner;
    owner.Create(Window::kDefaultClass, 0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 900, 700}, nullptr);
    const double built = NowMs();
    Workspace ws;
    std::printf("workspace of %d items built in %.0f ms\n", pageCount * kPanelsPerPage * kItemsPerPanel, NowMs() - built);

    CDlgFind dialog;
    if (!dialog.Create(owner.hwnd())) return 1;
    dialog.SetHost(&ws);
    SetWindowPos(dialog.hwnd(), nullptr, 50, 50, 800, 500, SWP_NOZORDER);
    dialog.ShowFind(true);
    PumpIdle();

    std::vector<double> alone, typed, former, model, counted;
    double longest = 0;
    size_t found = 0;
    for (int round = 0; round < rounds; ++round) {
        // The search alone, as the trees do it.
        std::vector<CXTreeNode*> nodes;
        double start = NowMs();
        bench::FindInEveryTree(ws.trees, kLetter, nodes);
        alone.push_back(NowMs() - start);
        found = nodes.size();

        // The dialog's model side alone: the search in its slices, the rows and their order.
        {
            CXFindResults results;
            CXFindList rows(results);
            CXListOrder order;
            start = NowMs();
            results.StartSearch(kLetter);
            while (!results.SearchStep(ws, CDlgFind::kSearchSliceNodes)) {
            }
            rows.AddEntries(results.Count());
            order.Reset(&rows);
            order.Sort(0, true);
            model.push_back(NowMs() - start);
        }

        // The key, from the edit's message to the painted list.
        SetFocus(dialog.editWindow());
        SendMessageW(dialog.editWindow(), WM_SETTEXT, 0, LPARAM(L""));
        PumpIdle();
        const int listed = dialog.searchesListed();
        start = NowMs();
        PostMessageW(dialog.editWindow(), WM_CHAR, WPARAM(kLetter[0]), 1);
        double wait = 0;
        PumpTimed([&] { return dialog.searchesListed() > listed && !dialog.SearchRunning(); }, wait);
        const double paintStart = NowMs();
        RedrawWindow(dialog.list().hwnd(), nullptr, nullptr, RDW_UPDATENOW);
        wait = std::max(wait, NowMs() - paintStart);
        typed.push_back(NowMs() - start);
        longest = std::max(longest, wait);
        if (dialog.list().RowCount() != int(found)) {
            std::printf("the list shows %d rows, the search found %zu\n", dialog.list().RowCount(), found);
            return 1;
        }
    }
    // What the view itself takes to be told of that many rows.
    {
        CXListCtrlU view;
        view.Create(owner.hwnd(), RECT{0, 0, 800, 500}, 901);
        CXFindResults results;
        CXFindList rows(results);
        results.StartSearch(kLetter);
        results.SearchStep(ws, size_t(-1));
        rows.AddEntries(results.Count());
        view.SetSource(&rows);
        for (int round = 0; round < rounds; ++round) {
            view.Send(LVM_SETITEMCOUNT, 0, 0);
            const double start = NowMs();
            view.UpdateCount();
            counted.push_back(NowMs() - start);
        }
        view.Destroy();
    }
    // The former way, on a list of its own over the dialog's: every row made, sorted, painted.
    CXListCtrlU list;
    list.Create(owner.hwnd(), RECT{0, 0, 800, 500}, 900);
    list.SetStyles();
    list.AddColumns({"Name", "Window", "Page", "Link"});
    for (int round = 0; round < std::min(rounds, 3); ++round) {
        CXFindResults results;
        std::vector<CXFindRow> rows;
        const double start = NowMs();
        results.Search(ws, kLetter, rows);
        list.Send(WM_SETREDRAW, FALSE);
        list.DeleteAll();
        for (const CXFindRow& row : rows) {
            const int i = list.AddRow(row.name, row.icon);
            list.SetCellText(i, 1, row.window);
            list.SetCellText(i, 2, row.page);
            list.SetCellText(i, 3, row.link);
            list.SetUserValue(i, row.entry);
        }
        list.Sort(0, true);
        list.UpdateCount();
        list.Send(WM_SETREDRAW, TRUE);
        RedrawWindow(list.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        former.push_back(NowMs() - start);
        list.DeleteAll();
    }
    const double a = Median(alone), t = Median(typed), f = Median(former), m = Median(model), c = Median(counted);
    std::printf("first letter \"%s\": %zu matches of %d items, medians of %d rounds\n", Narrow(kLetter).c_str(), found,
                pageCount * kPanelsPerPage * kItemsPerPanel, rounds);
    std::printf("  search alone            %8.1f ms\n", a);
    std::printf("  key to painted results  %8.1f ms   %.2fx the search (goal: at most 1.5)\n", t, t / a);
    std::printf("  of it, the model side   %8.1f ms   %.2fx the search\n", m, m / a);
    std::printf("  of it, the item count   %8.1f ms   (the view told of %zu rows)\n", c, found);
    std::printf("  longest message         %8.1f ms   (goal: at most 50)\n", longest);
    std::printf("  former way, every row   %8.1f ms   %.2fx the search\n", f, f / a);
    dialog.Destroy();
    return 0;
}

}  // namespace
}  // namespace lc

int main(int argc, char** argv) {
    lc::CXApplication application;
    if (argc > 2) lc::pageCount = std::max(1, std::atoi(argv[2]));
    return lc::Run(argc > 1 ? std::max(1, std::atoi(argv[1])) : 5);
}

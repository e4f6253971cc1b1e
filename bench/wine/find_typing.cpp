// The first letter typed into the find dialog at 200,000 items, under Wine: the real dialog over a
// workspace of 20 pages x 20 panels x 500 items (the native benchmark's). From the key reaching the
// dialog's edit to the list painted with the results, against the search alone over the same trees,
// in the same run; the longest any one message took meanwhile (what a second key would wait); a
// second letter over the first one's rows against its own search; the same steps one by one on a
// list as the dialog's, with what Wine's view spends on its scroll bar; and, for reference, the
// former way on a list of the same kind: every match made into a row of texts, sorted, then
// painted.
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
const char16_t kSecondLetter[] = u"a";  // "ea"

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

    std::vector<double> alone, typed, second, former, model, counted;
    int secondRows = 0;
    std::vector<double> secondAlone;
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
        // A second letter over the first one's rows (fewer, still more than a screenful).
        const int listedFirst = dialog.searchesListed();
        start = NowMs();
        PostMessageW(dialog.editWindow(), WM_CHAR, WPARAM(kSecondLetter[0]), 1);
        PumpTimed([&] { return dialog.searchesListed() > listedFirst && !dialog.SearchRunning(); }, wait);
        const double paintNext = NowMs();
        RedrawWindow(dialog.list().hwnd(), nullptr, nullptr, RDW_UPDATENOW);
        wait = std::max(wait, NowMs() - paintNext);
        second.push_back(NowMs() - start);
        secondRows = dialog.list().RowCount();
        longest = std::max(longest, wait);
        const Text both = Text(kLetter) + kSecondLetter;
        start = NowMs();
        bench::FindInEveryTree(ws.trees, both, nodes);
        secondAlone.push_back(NowMs() - start);
    }
    // The same steps one by one, on a list made as the dialog's: the search in slices, the rows
    // and their order, the old list cleared, the view told of the rows, the screenful painted.
    std::vector<double> sliced, ordered, cleared, painted, recounted, framed, rowsOnly;
    {
        CXListCtrlU view;
        view.Create(owner.hwnd(), RECT{0, 0, 800, 500}, 901);
        view.SetStyles();
        view.AddColumns({"Name", "Window", "Page", "Link", "Reason"});
        view.SetColumnWidths({300, 100, 100, 200, 0});
        view.SetImageStrip(&ButtonImages());
        view.Sort(0, true);
        CXFindResults results;
        CXFindList rows(results);
        for (int round = 0; round < rounds; ++round) {
            view.DeleteAll();
            RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_UPDATENOW);
            double start = NowMs();
            results.StartSearch(kLetter);
            while (!results.SearchStep(ws, CDlgFind::kSearchSliceNodes)) {
            }
            sliced.push_back(NowMs() - start);
            rows.Clear();
            rows.AddEntries(results.Count());
            start = NowMs();
            view.SetSource(&rows);
            ordered.push_back(NowMs() - start);
            start = NowMs();
            view.UpdateCount();
            counted.push_back(NowMs() - start);
            // What the count left to paint, as after a key.
            start = NowMs();
            RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            painted.push_back(NowMs() - start);
            start = NowMs();
            view.DeleteAll();
            cleared.push_back(NowMs() - start);
            view.SetSource(&rows);
            view.UpdateCount();
        }
        // What Wine's view spends on its scroll bar: a new count while the bar shows (the view
        // redraws the bar at once), and the bar drawn in a paint of the frame.
        const int n = int(results.Count());
        for (int round = 0; round < rounds; ++round) {
            view.Send(LVM_SETITEMCOUNT, WPARAM(n), 0);
            RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            double start = NowMs();
            view.Send(LVM_SETITEMCOUNT, WPARAM(n - 1000 - round), LVSICF_NOSCROLL);
            recounted.push_back(NowMs() - start);
            RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            SCROLLINFO bar{};
            bar.cbSize = sizeof bar;
            bar.fMask = SIF_RANGE | SIF_PAGE;
            bar.nMax = n - 2000 - round;
            bar.nPage = 20;
            SetScrollInfo(view.hwnd(), SB_VERT, &bar, FALSE);
            start = NowMs();
            RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN | RDW_UPDATENOW);
            framed.push_back(NowMs() - start);
            start = NowMs();
            RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
            rowsOnly.push_back(NowMs() - start);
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
    std::printf("  a second letter          %8.1f ms   %.2fx its search alone (\"%s%s\": %d rows, %.1f ms)\n",
                Median(second), Median(second) / Median(secondAlone), Narrow(kLetter).c_str(),
                Narrow(kSecondLetter).c_str(), secondRows, Median(secondAlone));
    std::printf("  step by step, on a list as the dialog's:\n");
    std::printf("    search in slices      %8.1f ms   %.2fx the search\n", Median(sliced), Median(sliced) / a);
    std::printf("    rows put in order     %8.1f ms\n", Median(ordered));
    std::printf("    view told the count   %8.1f ms   (%zu rows)\n", c, found);
    std::printf("    screenful painted     %8.1f ms\n", Median(painted));
    std::printf("    list cleared after    %8.1f ms   (what the next key pays first)\n", Median(cleared));
    std::printf("  Wine's scroll bar:\n");
    std::printf("    new count, bar shown  %8.1f ms   (the view alone, drawing the bar twice at once)\n", Median(recounted));
    std::printf("    rows and frame paint  %8.1f ms   (rows alone %.1f ms: the bar costs the rest)\n", Median(framed),
                Median(rowsOnly));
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

// Loading and saving a large workspace: 20 pages x 20 panels x 500 items (200,000 items with
// realistic names and addresses, groups a few levels deep). Each figure is given as a ratio against
// a physical reference measured in the same run, so that it does not depend on the machine.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <new>
#include <string>
#include <vector>

#include "bench/generator.h"
#include "bench/heap_count.h"
#include "bench/workspace_gen.h"
#include "model/archive.h"
#include "model/backup.h"
#include "model/item.h"
#include "model/page_file.h"
#include "tests/unit/model_store/workspace_fixture.h"
#include "util/file.h"

namespace lc {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

using bench::kItems;
using bench::kPages;
using bench::Random;
using bench::WorkspaceTexts;
using bench::WritePanelItems;


size_t TotalChars(const std::vector<Text>& texts) {
    size_t n = 0;
    for (const Text& t : texts) n += t.size();
    return n;
}

// The physical reference of loading: one plain pass over the same characters.
uint64_t ScanCharacters(const std::vector<Text>& texts) {
    uint64_t lines = 0, sum = 0;
    for (const Text& t : texts)
        for (const char16_t c : t) {
            lines += c == u'\n';
            sum += c;
        }
    return lines ^ sum;
}

void LoadAll(const std::vector<Text>& texts, test::TestWorkspace& ws) {
    bench::ReadPages(texts, ws);
}

// Writes the given number of bytes into fresh heap memory in blocks of 64 KB: the least a load
// pays for the memory its model takes.
double FillFreshMemory(long long bytes) {
    malloc_trim(0);
    std::vector<char*> blocks;
    const auto t0 = Clock::now();
    for (long long done = 0; done < bytes; done += 65536) {
        blocks.push_back(static_cast<char*>(::operator new(65536)));
        std::memset(blocks.back(), 1, 65536);
    }
    const auto t1 = Clock::now();
    for (char* b : blocks) ::operator delete(b);
    return Seconds(t0, t1);
}

void BM_LoadWorkspace(benchmark::State& state) {
    const std::vector<Text>& texts = WorkspaceTexts();
    double load = 0, scan = 0, parse = 0, fresh = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ScanCharacters(texts));
        const auto t1 = Clock::now();
        long long modelBytes = 0;
        {
            // The characters wait in memory, as the plain scan finds them: the copies into the
            // archives are made before the clock starts.
            std::vector<CXArchive> archives(texts.size());
            for (size_t i = 0; i < texts.size(); ++i) archives[i].SetText(texts[i]);
            malloc_trim(0);  // as in LoadOnce
            test::TestWorkspace ws;
            const long long heapBefore = g_heapBytes;
            const auto t2 = Clock::now();
            for (CXArchive& archive : archives) {
                const auto p0 = Clock::now();
                archive.LoadText();
                parse += Seconds(p0, Clock::now());
                ReadPage(archive, ws);
            }
            const auto t3 = Clock::now();
            benchmark::DoNotOptimize(ws.Page(0));
            modelBytes = g_heapBytes - heapBefore;
            load += Seconds(t2, t3);
            state.SetIterationTime(Seconds(t2, t3));
        }
        scan += Seconds(t0, t1);
        // What the archives' entries take is part of the heap the load wrote as well.
        fresh += FillFreshMemory(modelBytes);
    }
    state.counters["items"] = kItems;
    state.counters["MB"] = double(TotalChars(texts) * 2) / 1e6;
    state.counters["ms_scan"] = 1e3 * scan / double(state.iterations());
    state.counters["ratio_vs_scan"] = load / scan;
    // Where the time goes: the parse alone, and filling as much fresh memory as the load took.
    state.counters["ratio_parse_vs_scan"] = parse / scan;
    state.counters["ratio_fresh_memory_vs_scan"] = fresh / scan;
}
BENCHMARK(BM_LoadWorkspace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Saving: every page's record text; the reference copies the same characters into a new buffer.
void BM_SaveWorkspace(benchmark::State& state) {
    const std::vector<Text>& texts = WorkspaceTexts();
    test::TestWorkspace ws;
    LoadAll(texts, ws);
    double save = 0, copy = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Text& t : texts) {
            Text out;
            out.append(t);
            benchmark::DoNotOptimize(out.data());
        }
        const auto t1 = Clock::now();
        size_t written = 0;
        for (int i = 0; i < ws.PageCount(); ++i) {
            CXArchive archive;
            WritePage(ws, i, archive);
            written += archive.text().size();
        }
        const auto t2 = Clock::now();
        if (written != TotalChars(texts)) state.SkipWithError("the saved text differs in size");
        copy += Seconds(t0, t1);
        save += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.counters["ms_copy"] = 1e3 * copy / double(state.iterations());
    state.counters["ratio_vs_copy"] = save / copy;
}
BENCHMARK(BM_SaveWorkspace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Saving to files: SavePage for every page against writing the same bytes with the same atomic
// file writer.
void BM_SaveWorkspaceFiles(benchmark::State& state) {
    const std::vector<Text>& texts = WorkspaceTexts();
    test::TestWorkspace ws;
    LoadAll(texts, ws);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lc_bench_storage";
    std::filesystem::create_directories(dir);
    const auto pathOf = [&](int i) {
        return Utf8ToUtf16((dir / ("page" + std::to_string(i) + ".ini")).string());
    };
    std::vector<std::string> bytes;
    for (const Text& t : texts) bytes.push_back(TextFileBytes(t));
    double save = 0, write = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kPages; ++i) WriteFileAtomic(pathOf(i), bytes[size_t(i)]);
        const auto t1 = Clock::now();
        for (int i = 0; i < kPages; ++i)
            if (!SavePage(ws, i, pathOf(i))) state.SkipWithError("SavePage failed");
        const auto t2 = Clock::now();
        write += Seconds(t0, t1);
        save += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    std::filesystem::remove_all(dir);
    state.counters["ms_write"] = 1e3 * write / double(state.iterations());
    state.counters["ratio_vs_write"] = save / write;
}
BENCHMARK(BM_SaveWorkspaceFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Heap bytes the loaded model holds per item (nodes, items and their texts).
void BM_MemoryPerItem(benchmark::State& state) {
    const std::vector<Text>& texts = WorkspaceTexts();
    double perItem = 0;
    for (auto _ : state) {
        const long long before = g_heapBytes;
        test::TestWorkspace ws;
        LoadAll(texts, ws);
        perItem = double(g_heapBytes - before) / kItems;
        benchmark::DoNotOptimize(ws.Page(0));
    }
    state.counters["bytes_per_item"] = perItem;
    state.counters["chars_per_item_in_file"] = double(TotalChars(texts)) / kItems;
}
BENCHMARK(BM_MemoryPerItem)->Unit(benchmark::kMillisecond)->Iterations(1);

Text OnePanelText(int items) {
    Random r(7);
    CXArchive out;
    out.WriteRecord(KEY_PAG, u"Big");
    out.WriteColour(0xE0CBB0);
    out.WriteRecord(TAG_WND, u"All");
    out.WriteRect({0, 0, 300, 400});
    out.WriteColour(0xA8D7B6);
    WritePanelItems(out, r, items);
    return out.text();
}

double LoadOnce(const Text& text) {
    // Loading happens on a fresh heap at start-up: the chunks freed by an earlier run are merged
    // before the clock starts, so that no run pays for the one before it.
    malloc_trim(0);
    test::TestWorkspace ws;
    const auto t0 = Clock::now();
    CXArchive archive;
    archive.SetText(text);
    archive.LoadText();
    ReadPage(archive, ws);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(ws.Page(0));
    return Seconds(t0, t1);
}

void BM_LoadOnePanel(benchmark::State& state) {
    const Text text = OnePanelText(int(state.range(0)));
    double best = 1e9;
    for (auto _ : state) {
        const double t = LoadOnce(text);
        best = std::min(best, t);
        state.SetIterationTime(t);
    }
    state.counters["items"] = double(state.range(0));
    state.counters["ms_best"] = 1e3 * best;
}
BENCHMARK(BM_LoadOnePanel)
    ->Arg(100000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A user deleting and adding items for hours: a panel of 10,000 items loses its last groups and
// items until 9,000 are left and gets 1,000 new ones each round, some renamed. The most heap the
// tree took above its loaded size in rounds 451 to 500 against rounds 1 to 50: deleted nodes' slots
// and text space are used again, so it does not grow (the texts are packed now and then, so the
// figure swings within each stretch of rounds).
void BM_DeleteAndAddForLong(benchmark::State& state) {
    Random r(11);
    CXArchive records;
    WritePanelItems(records, r, 1000);
    records.LoadText();
    long long early = 0, late = 0, loaded = 0;
    for (auto _ : state) {
        test::TestWorkspace ws;
        const long long start = g_heapBytes;
        {
            CXArchive in;
            in.SetText(OnePanelText(10000));
            in.LoadText();
            ReadPage(in, ws);
        }
        loaded = g_heapBytes - start;
        CXTreeModel& tree = ws.Tree(0, 0);
        const long long base = g_heapBytes;
        for (int round = 1; round <= 500; ++round) {
            tree.BeginUpdate();
            while (tree.NodeCount() > 9000) tree.DeleteNode(tree.Root()->lastChild);
            tree.InsertFromData(records, nullptr, CXTreeModel::kLast, 0);
            int renamed = 0;
            for (CXTreeNode* n = tree.Root()->lastChild; n && renamed < 100; n = n->prevSibling, ++renamed)
                tree.SetNodeText(n, TK_NAME, tree.GetNodeText(n, TK_NAME) + u" (" + FromInt(round) + u")");
            tree.EndUpdate();
            long long& peak = round <= 50 ? early : late;
            if (round <= 50 || round > 450) peak = std::max(peak, g_heapBytes - base);
        }
    }
    state.counters["bytes_loaded"] = double(loaded);
    state.counters["bytes_above_rounds_1_50"] = double(early);
    state.counters["bytes_above_rounds_451_500"] = double(late);
    state.counters["ratio_late_vs_early"] = double(late) / double(std::max(early, 1LL));
}
BENCHMARK(BM_DeleteAndAddForLong)->Unit(benchmark::kMillisecond)->Iterations(1);

// Loading stays linear: one panel of 200,000 items against one of 100,000, both timed in this run
// (the best of several tries each, to keep noise out of the ratio).
void BM_LoadLinearity(benchmark::State& state) {
    const Text small = OnePanelText(100000), large = OnePanelText(200000);
    double bestSmall = 1e9, bestLarge = 1e9;
    for (auto _ : state) {
        bestSmall = std::min(bestSmall, LoadOnce(small));
        bestLarge = std::min(bestLarge, LoadOnce(large));
    }
    state.counters["ms_100k"] = 1e3 * bestSmall;
    state.counters["ms_200k"] = 1e3 * bestLarge;
    state.counters["ratio_200k_vs_100k"] = bestLarge / bestSmall;
}
BENCHMARK(BM_LoadLinearity)->Unit(benchmark::kMillisecond)->Iterations(5);


// Saving stays linear: one page of 1,000,000 items against one of 100,000, per item, the record text
// and its file bytes made as a save makes them (the best of several tries each).
void BM_SaveLinearity(benchmark::State& state) {
    const auto savePerItem = [](int items) {
        test::TestWorkspace ws;
        CXArchive in;
        in.SetText(OnePanelText(items));
        in.LoadText();
        ReadPage(in, ws);
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            const auto t0 = Clock::now();
            CXArchive out;
            WritePage(ws, 0, out);
            const std::string bytes = TextFileBytes(out.text());
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(bytes.data());
            best = std::min(best, Seconds(t0, t1));
        }
        return best / items;
    };
    double small = 0, large = 0;
    for (auto _ : state) {
        small = savePerItem(100000);
        large = savePerItem(1000000);
    }
    state.counters["ns_per_item_100k"] = 1e9 * small;
    state.counters["ns_per_item_1m"] = 1e9 * large;
    state.counters["ratio_per_item_1m_vs_100k"] = large / small;
}
BENCHMARK(BM_SaveLinearity)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- parsing alone: decoding the file bytes and indexing the record stream ----

const std::vector<std::string>& WorkspaceFileBytes() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const Text& t : WorkspaceTexts()) out.push_back(TextFileBytes(t));
        return out;
    }();
    return files;
}

// The physical reference: one plain pass over the bytes of the files.
uint64_t ScanBytes(const std::vector<std::string>& files) {
    uint64_t lines = 0, sum = 0;
    for (const std::string& f : files)
        for (const char c : f) {
            lines += c == '\n';
            sum += static_cast<unsigned char>(c);
        }
    return lines ^ sum;
}

size_t ParseFiles(const std::vector<std::string>& files) {
    size_t entries = 0;
    for (const std::string& f : files) {
        CXArchive archive;
        archive.SetText(TextFromFileBytes(f));
        archive.LoadText();
        entries += archive.EntryCount();
    }
    return entries;
}

// How someone would read such a file with the standard library: a line at a time through a string
// stream, each record's keys gathered into a map.
size_t ParseFilesWithGetline(const std::vector<std::string>& files) {
    size_t records = 0;
    for (const std::string& f : files) {
        std::u16string text = TextFromFileBytes(f);
        std::basic_istringstream<char16_t> in(text);
        std::u16string line;
        std::map<std::u16string, std::u16string> record;
        while (std::getline(in, line, u'\n')) {
            if (!line.empty() && line.back() == u'\r') line.pop_back();
            if (line.size() < 4 || line[3] != u'=') {
                if (!record.empty()) record[u"txt"] += line;  // block text
                continue;
            }
            std::u16string key = line.substr(0, 3);
            if (key == u"wnd" || key == u"grp" || key == u"web" || key == u"fil" || key == u"dir" ||
                key == u"txt" || key == u"pag") {
                records += !record.empty();
                record.clear();
            }
            record[std::move(key)] = line.substr(4);
        }
        records += !record.empty();
    }
    return records;
}

void BM_ParsePages(benchmark::State& state) {
    const std::vector<std::string>& files = WorkspaceFileBytes();
    double parse = 0, scan = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ScanBytes(files));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(ParseFiles(files));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ParseFilesWithGetline(files));
        const auto t3 = Clock::now();
        scan += Seconds(t0, t1);
        parse += Seconds(t1, t2);
        plain += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.counters["ms_scan"] = 1e3 * scan / double(state.iterations());
    state.counters["ms_getline"] = 1e3 * plain / double(state.iterations());
    state.counters["ratio_vs_scan"] = parse / scan;
    state.counters["times_faster_than_getline"] = plain / parse;
}
BENCHMARK(BM_ParsePages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The daily backup: what the window thread does (taking every page's record stream) against what
// the worker then does (compressing and writing the file), and the whole backup as it was made on
// the window thread before.
void BM_DailyBackup(benchmark::State& state) {
    test::TestWorkspace ws;
    LoadAll(WorkspaceTexts(), ws);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lc_bench_backup";
    std::filesystem::create_directories(dir);
    const Text path = Utf8ToUtf16((dir / "daily.bkp").string());
    const Text config = Utf8ToUtf16((dir / "config.ini").string());
    double take = 0, worker = 0, whole = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        BackupContents contents;
        if (!TakeBackupContents(ws, config, contents)) state.SkipWithError("no contents");
        const auto t1 = Clock::now();
        std::string bytes;
        if (!BuildBackup(contents, bytes) || !WriteFileAtomic(path, bytes))
            state.SkipWithError("not written");
        const auto t2 = Clock::now();
        if (!WriteBackup(ws, path, config)) state.SkipWithError("not written");
        const auto t3 = Clock::now();
        take += Seconds(t0, t1);
        worker += Seconds(t1, t2);
        whole += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1));
    }
    std::filesystem::remove_all(dir);
    const double n = double(state.iterations());
    state.counters["ms_window_thread"] = 1e3 * take / n;
    state.counters["ms_worker"] = 1e3 * worker / n;
    state.counters["ms_all_at_once"] = 1e3 * whole / n;
    state.counters["window_share"] = take / whole;
}
BENCHMARK(BM_DailyBackup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lc

BENCHMARK_MAIN();

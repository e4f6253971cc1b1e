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
#include <filesystem>
#include <map>
#include <sstream>
#include <new>
#include <string>
#include <vector>

#include "bench/generator.h"
#include "model/archive.h"
#include "model/backup.h"
#include "model/item.h"
#include "model/page_file.h"
#include "tests/unit/model_store/workspace_fixture.h"
#include "util/file.h"

// Counts the bytes held on the heap, for the memory taken per item.
static std::atomic<long long> g_heapBytes{0};

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) std::abort();
    g_heapBytes += (long long)malloc_usable_size(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    g_heapBytes -= (long long)malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

namespace lc {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

using bench::Capitalised;
using bench::kTlds;
using bench::Random;
using bench::RandomWord;


std::string Word(Random& r) {
    return RandomWord(r);
}
std::string Title(Random& r) {
    std::string t = Capitalised(Word(r));
    const int extra = r.Below(3);
    for (int i = 0; i < extra; ++i) t += " " + Word(r);
    if (r.Below(4) == 0) t += " " + std::to_string(2000 + r.Below(30));
    return t;
}
std::string Address(Random& r) {
    std::string a = r.Below(5) ? "https://www." : "http://";
    a += Word(r) + Word(r) + "." + kTlds[r.Below(6)] + "/" + Word(r);
    const int parts = r.Below(3);
    for (int i = 0; i < parts; ++i) a += "/" + Word(r) + "-" + std::to_string(r.Below(10000));
    if (r.Below(3) == 0) a += ".html";
    if (r.Below(4) == 0) a += "?id=" + std::to_string(r.Next() % 1000000) + "&lang=en";
    return a;
}

// Writes the item records of one panel: `count` items, groups up to three levels deep.
void WritePanelItems(CXArchive& out, Random& r, int count) {
    int depth = 0;
    for (int i = 0; i < count; ++i) {
        const int roll = r.Below(100);
        if (depth > 0 && roll < 8) --depth;  // close a group before this item
        const int kind = r.Below(100);
        const Text name = Utf8ToUtf16(Title(r));
        if (kind < 12 && depth < 3 && i + 1 < count) {
            out.WriteItem(name, CXObjGroup(), depth++);
        } else if (kind < 70) {
            out.WriteItem(name, CXObjWeb(Utf8ToUtf16(Address(r))), depth);
        } else if (kind < 78) {
            const Text target = Utf8ToUtf16("https://search." + Word(r) + ".com/find?q=$param$");
            out.WriteItem(name + u"\t" + Utf8ToUtf16(Word(r)), CXObjWeb(target), depth);
        } else if (kind < 88) {
            const Text path = Utf8ToUtf16("C:\\Users\\anna\\Documents\\" + Capitalised(Word(r)) + "\\" + Word(r) +
                                          "-" + std::to_string(r.Below(100)) + ".pdf");
            out.WriteItem(name, CXObjFile(path), depth);
        } else if (kind < 94) {
            out.WriteItem(name, CXObjFolder(Utf8ToUtf16("D:\\Archive\\" + Capitalised(Word(r)) + "\\")), depth);
        } else {
            const Text body =
                Utf8ToUtf16(Title(r) + "\r\n" + Title(r) + " " + Word(r) + "\r\nsee " + Address(r));
            out.WriteItem(name, CXObjText(20 + r.Below(80), body), depth);
        }
    }
}

constexpr int kPages = 20;
constexpr int kPanels = 20;
constexpr int kItemsPerPanel = 500;
constexpr int kItems = kPages * kPanels * kItemsPerPanel;

// The page texts of the generated workspace, made once.
const std::vector<Text>& WorkspaceTexts() {
    static const std::vector<Text> texts = [] {
        std::vector<Text> pages;
        Random r(20240601);
        for (int p = 0; p < kPages; ++p) {
            CXArchive out;
            out.WriteRecord(KEY_PAG, Utf8ToUtf16(Title(r)));
            out.WriteColour(r.Next() & 0xFFFFFF);
            for (int w = 0; w < kPanels; ++w) {
                out.WriteRecord(TAG_WND, Utf8ToUtf16(Title(r)));
                out.WriteRect({(w % 5) * 310, (w / 5) * 420, (w % 5) * 310 + 300, (w / 5) * 420 + 400});
                out.WriteColour(r.Next() & 0xFFFFFF);
                WritePanelItems(out, r, kItemsPerPanel);
            }
            pages.push_back(out.text());
        }
        return pages;
    }();
    return texts;
}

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
    for (const Text& text : texts) {
        CXArchive archive;
        archive.SetText(text);
        archive.LoadText();
        ReadPage(archive, ws);
    }
}

void BM_LoadWorkspace(benchmark::State& state) {
    const std::vector<Text>& texts = WorkspaceTexts();
    double load = 0, scan = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ScanCharacters(texts));
        const auto t1 = Clock::now();
        {
            malloc_trim(0);  // as in LoadOnce
            test::TestWorkspace ws;
            const auto t2 = Clock::now();
            LoadAll(texts, ws);
            const auto t3 = Clock::now();
            benchmark::DoNotOptimize(ws.Page(0));
            load += Seconds(t2, t3);
            state.SetIterationTime(Seconds(t2, t3));
        }
        scan += Seconds(t0, t1);
    }
    state.counters["items"] = kItems;
    state.counters["MB"] = double(TotalChars(texts) * 2) / 1e6;
    state.counters["ms_scan"] = 1e3 * scan / double(state.iterations());
    state.counters["ratio_vs_scan"] = load / scan;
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

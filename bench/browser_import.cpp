// Reading the JSON bookmark files of a heavy user (100,000 links in nested folders): a Chromium
// "Bookmarks" file against the JSON parse alone, and a Firefox backup, whose LZ4 block is decoded
// by our decoder against Debian's liblz4 on the same block.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/generator.h"
#include "exchange/firefox_backup.h"
#include "exchange/json_bookmarks.h"
#include "exchange/lz4_block.h"

namespace {

using lc::bench::Random;
using lc::bench::RandomWord;

constexpr int kLinks = 100000;

// The words hold only plain letters, so the tree callbacks can splice a name into a JSON string
// without escaping it. The same goes for the characters Url adds.
std::string Name(Random& r) {
    return lc::bench::Capitalised(RandomWord(r)) + " " + RandomWord(r) + " " + RandomWord(r);
}

std::string Url(Random& r) {
    return "https://www." + RandomWord(r) + "." + lc::bench::kTlds[r.Below(lc::bench::kTldCount)] + "/" +
           RandomWord(r) + "/" + std::to_string(r.Next()) + "?ref=" + RandomWord(r);
}

// Folders of 20 to 60 links, nested up to four deep; `link` and `folder` write one node each.
template <class Link, class Folder>
std::string Tree(Random& r, Link link, Folder folder) {
    // Holds only the comma-separated elements of the outermost children array; the caller writes
    // the brackets around them.
    std::string out;
    int links = 0;
    // One flag per open array, true until that array gets its first element. Entry 0 stands for
    // the caller's array and is never popped, so the number of open folders is first.size() - 1.
    std::vector<bool> first{true};
    // Only links count towards the limit, so the tree has exactly kLinks of them, whatever number
    // of folders is drawn.
    while (links < kLinks) {
        // One draw in 40 opens a folder and one closes the innermost. A draw that can't be
        // honoured, such as 1 at the top level or 0 with four folders open, falls through to a
        // link.
        const int pick = r.Below(40);
        if (pick == 1 && first.size() > 1) {
            // Ends the children array and the object that the folder callback left open. No comma
            // is due here: the parent's flag was cleared when this folder was opened, so its next
            // element writes one.
            out += "]}";
            first.pop_back();
            continue;
        }
        if (!first.back()) out += ",";
        first.back() = false;
        if (pick == 0 && first.size() < 5) {
            out += folder(Name(r));
            first.push_back(true);
        } else {
            out += link(Name(r), Url(r));
            ++links;
        }
    }
    // Closes the folders still open when the last link was written. It starts at 1 because entry 0
    // is the caller's array: with first.size() at 3, two folders are closed.
    for (size_t i = 1; i < first.size(); ++i) out += "]}";
    return out;
}

// Built on the first call and then kept. The benchmarks take the reference before their loops, so
// generation is not timed, and both work on the same bytes.
const std::string& ChromiumFile() {
    static const std::string file = [] {
        Random r(17);
        const std::string bar = Tree(
            r,
            [&r](const std::string& name, const std::string& url) {
                return R"({"date_added":"13300000)" + std::to_string(r.Below(1000000)) +
                       R"(","date_last_used":"0","guid":"0b6f5a3e-1c2d-4e5f-8a9b-)" +
                       std::to_string(r.Next()) + R"(","id":")" + std::to_string(r.Next()) +
                       R"(","meta_info":{"power_bookmark_meta":""},"name":")" + name +
                       R"(","type":"url","url":")" + url + "\"}";
            },
            [](const std::string& name) {
                return R"({"type":"folder","name":")" + name + R"(","children":[)";
            });
        return R"({"checksum":"00","roots":{"bookmark_bar":{"children":[)" + bar +
               R"(],"name":"Bookmarks bar","type":"folder"},"other":{"children":[],"type":"folder"}},"version":1})";
    }();
    return file;
}

struct Backup {
    std::string json, bytes;
};

const Backup& FirefoxBackup() {
    static const Backup backup = [] {
        Random r(29);
        const std::string menu = Tree(
            r,
            [&r](const std::string& name, const std::string& url) {
                return R"({"guid":"g)" + std::to_string(r.Next()) + R"(","title":")" + name +
                       R"(","index":0,"dateAdded":1600000000000000,"lastModified":1600000000000000,"id":)" +
                       std::to_string(r.Next()) + R"(,"typeCode":1,"type":"text/x-moz-place","uri":")" + url +
                       "\"}";
            },
            [](const std::string& name) {
                return R"({"title":")" + name +
                       R"(","typeCode":2,"type":"text/x-moz-place-container","children":[)";
            });
        Backup b;
        b.json = R"({"root":"placesRoot","type":"text/x-moz-place-container","children":[)"
                 R"({"root":"bookmarksMenuFolder","type":"text/x-moz-place-container","children":[)" +
                 menu + "]}]}";
        // The bound is the worst-case compressed size, so the compressor can't run out of room.
        // Its arguments are evaluated before resize runs, so it sees the full buffer, which is
        // then cut to the length it returns.
        std::string block(size_t(LZ4_compressBound(int(b.json.size()))), '\0');
        block.resize(
            size_t(LZ4_compress_default(b.json.data(), block.data(), int(b.json.size()), int(block.size()))));
        // The explicit length keeps the closing zero byte, which a plain C string conversion would
        // drop.
        b.bytes = std::string("mozLz40\0", 8);
        // The JSON size follows as four bytes, lowest first: 0x01020304 is stored as 04 03 02 01.
        // With the 8 bytes before it, this puts the LZ4 block at offset 12, where the decode
        // benchmarks start.
        for (int i = 0; i < 4; ++i) b.bytes.push_back(char((b.json.size() >> (8 * i)) & 0xFF));
        b.bytes += block;
        return b;
    }();
    return backup;
}

void BM_ReadChromium(benchmark::State& state) {
    const std::string& file = ChromiumFile();
    size_t links = 0;
    for (auto _ : state) {
        // A new tree for each pass, so building and freeing it are both part of the time.
        lc::CXImportFolder root;
        size_t unreadable = 0;
        lc::ReadChromiumBookmarks(file, root, unreadable);
        links = lc::CountLinks(root);
        benchmark::DoNotOptimize(links);
    }
    state.counters["links"] = double(links);
    state.SetBytesProcessed(int64_t(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadChromium)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under the reader: the library's parse of the same bytes into its document.
void BM_JsonParseOnly(benchmark::State& state) {
    const std::string& file = ChromiumFile();
    for (auto _ : state) {
        // With exceptions off, malformed input would give a discarded value, for which is_object()
        // is false. The document is freed inside the loop, so that cost counts here too.
        auto doc = nlohmann::json::parse(file, nullptr, false);
        benchmark::DoNotOptimize(doc.is_object());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * file.size()));
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFirefoxBackup(benchmark::State& state) {
    const Backup& backup = FirefoxBackup();
    size_t links = 0;
    for (auto _ : state) {
        std::string json;
        lc::CXImportFolder root;
        size_t unreadable = 0;
        lc::DecodeFirefoxBackup(backup.bytes, json);
        lc::ReadFirefoxJson(json, root, unreadable);
        links = lc::CountLinks(root);
        benchmark::DoNotOptimize(links);
    }
    state.counters["links"] = double(links);
    // The rate is per byte of decoded JSON, not of the compressed file.
    state.SetBytesProcessed(int64_t(state.iterations() * backup.json.size()));
}
BENCHMARK(BM_ReadFirefoxBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeLz4(benchmark::State& state) {
    const Backup& backup = FirefoxBackup();
    std::string out;
    for (auto _ : state) {
        lc::DecodeLz4Block(std::string_view(backup.bytes).substr(12), backup.json.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * backup.json.size()));
}
BENCHMARK(BM_DecodeLz4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeLz4Reference(benchmark::State& state) {
    const Backup& backup = FirefoxBackup();
    // liblz4 writes into the caller's memory and does not grow it, so the buffer has its full size
    // before the loop.
    std::string out(backup.json.size(), '\0');
    for (auto _ : state) {
        const int n = LZ4_decompress_safe(backup.bytes.data() + 12, out.data(), int(backup.bytes.size() - 12),
                                          int(out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * backup.json.size()));
}
BENCHMARK(BM_DecodeLz4Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keyed by the bare function name, without suffixes such as "/real_time", so Finalize can
        // look the times up. A later entry overwrites an earlier one, so with repetitions the mean
        // replaces the single runs.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("Chromium file: %.1f MB, Firefox backup: %.1f MB JSON in %.1f MB\n",
                    double(ChromiumFile().size()) / (1 << 20),
                    double(FirefoxBackup().json.size()) / (1 << 20),
                    double(FirefoxBackup().bytes.size()) / (1 << 20));
        // Prints nothing if a filter left out either benchmark. The count checks come first
        // because operator[] would insert a zero entry. All benchmarks here report milliseconds,
        // so the units cancel.
        const auto ratio = [this](const char* a, const char* b, const char* what) {
            if (times_.count(a) && times_.count(b) && times_[b] > 0)
                std::printf("%s: %.2f\n", what, times_[a] / times_[b]);
        };
        ratio("BM_ReadChromium", "BM_JsonParseOnly", "Chromium read / JSON parse alone");
        ratio("BM_DecodeLz4", "BM_DecodeLz4Reference", "LZ4 decode / liblz4's");
        // A share rather than a contest: 20 ms of decoding in a 200 ms read prints 0.10.
        ratio("BM_DecodeLz4", "BM_ReadFirefoxBackup", "LZ4 decode / whole backup read");
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, and has to come before the run for them to apply.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

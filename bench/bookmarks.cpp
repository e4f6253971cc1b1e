// Reading a generated 50 MB Firefox bookmarks file, against a plain scan of the same bytes and, where
// Debian's gumbo HTML parser is installed, against gumbo parsing the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "exchange/html_bookmarks.h"

#ifdef LC_HAVE_GUMBO
#include <gumbo.h>
#endif

namespace {

constexpr size_t kFileBytes = 50u << 20;

// A small deterministic generator, so every run reads the same file.
struct Random {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint32_t Next() {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return uint32_t(state >> 16);
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
};

const char* const kWords[] = {"news",  "weather", "Recipes", "linux", "Kernel", "guide",  "Café",   "München",
                              "forum", "review",  "How",     "to",    "build",  "a",      "garden", "Python",
                              "C++",   "release", "notes",   "map",   "trains", "Straße", "日本",   "blog"};
const char* const kPaths[] = {"articles", "wiki/Main_Page", "forum/t", "products/garden", "docs/en/latest"};
const char* const kHosts[] = {"www.example.com", "news.example.org", "wiki.example.net", "shop.example.co.uk",
                              "docs.example.io"};

std::string Words(Random& r, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += kWords[r.Below(sizeof kWords / sizeof *kWords)];
    }
    return s;
}

// Valid UTF-8 throughout, as Firefox writes it.
std::string MakeBookmarksFile() {
    Random r;
    std::string out =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<!-- This is an automatically generated file.\n     It will be "
        "read "
        "and overwritten.\n     DO NOT EDIT! -->\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
        "charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n\n<DL><p>\n";
    out.reserve(kFileBytes + 4096);
    int depth = 1;
    long date = 1600000000;
    while (out.size() < kFileBytes) {
        const std::string indent(size_t(depth) * 4, ' ');
        const uint32_t pick = r.Below(100);
        if (pick < 4 && depth < 6) {
            out += indent + "<DT><H3 ADD_DATE=\"" + std::to_string(date) + "\" LAST_MODIFIED=\"" +
                   std::to_string(date + 7) + "\">" + Words(r, 1 + int(r.Below(3))) + "</H3>\n" + indent +
                   "<DL><p>\n";
            ++depth;
        } else if (pick < 8 && depth > 1) {
            --depth;
            out += std::string(size_t(depth) * 4, ' ') + "</DL><p>\n";
        } else if (pick < 10) {
            out += indent + "<HR>\n";
        } else {
            const std::string host = kHosts[r.Below(sizeof kHosts / sizeof *kHosts)];
            out += indent + "<DT><A HREF=\"https://" + host + "/" +
                   kPaths[r.Below(sizeof kPaths / sizeof *kPaths)] + "/page-" + std::to_string(r.Next()) +
                   "?ref=bm&amp;id=" + std::to_string(r.Below(100000)) + "\" ADD_DATE=\"" +
                   std::to_string(date) + "\" LAST_MODIFIED=\"" + std::to_string(date + 1) +
                   "\" ICON_URI=\"https://" + host + "/favicon.ico\"";
            if (r.Below(4) == 0) {
                out += " ICON=\"data:image/png;base64,";
                for (int i = 0; i < 200; ++i) out += char('A' + r.Below(26));
                out += '"';
            }
            out += ">" + Words(r, 2 + int(r.Below(5))) + "</A>\n";
            if (r.Below(10) == 0) out += indent + "<DD>" + Words(r, 6) + "\n";
        }
        date += 13;
    }
    for (; depth > 0; --depth) out += std::string(size_t(depth - 1) * 4, ' ') + "</DL><p>\n";
    return out;
}

const std::string& File() {
    static const std::string file = MakeBookmarksFile();
    return file;
}

void BM_ReadBookmarks(benchmark::State& state) {
    const std::string& file = File();
    size_t links = 0;
    for (auto _ : state) {
        lc::CXImportFolder root;
        lc::CXHTMLParserMFBookmarks parser(root, nullptr);
        parser.LoadBytes(file);
        parser.Parse();
        lc::SortImportFolder(root);
        links = lc::CountLinks(root);
        benchmark::DoNotOptimize(links);
    }
    state.counters["links"] = double(links);
    state.SetBytesProcessed(int64_t(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadBookmarks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The physical floor: one pass over the same bytes that looks at each of them.
void BM_PlainScan(benchmark::State& state) {
    const std::string& file = File();
    for (auto _ : state) {
        size_t tags = 0, lines = 0;
        for (char c : file) {
            tags += c == '<';
            lines += c == '\n';
        }
        benchmark::DoNotOptimize(tags);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * file.size()));
}
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef LC_HAVE_GUMBO
// gumbo offers no tokenizer of its own: its parse tokenizes and builds the document tree.
void BM_GumboParse(benchmark::State& state) {
    const std::string& file = File();
    for (auto _ : state) {
        GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, file.data(), file.size());
        benchmark::DoNotOptimize(output);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * file.size()));
}
BENCHMARK(BM_GumboParse)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// Prints the console table and then the ratios of the reader's time to its references.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double read = times_["BM_ReadBookmarks"];
        std::printf("file: %.1f MB\n", double(File().size()) / (1 << 20));
        if (times_.count("BM_PlainScan") && read > 0)
            std::printf("read / plain scan: %.1f\n", read / times_["BM_PlainScan"]);
        if (times_.count("BM_GumboParse") && read > 0)
            std::printf("read / gumbo parse: %.3f (gumbo takes %.1f times as long)\n",
                        read / times_["BM_GumboParse"], times_["BM_GumboParse"] / read);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

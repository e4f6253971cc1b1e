// Showing the user manual: reading help.mht (MHTML, its pictures), building the tree with its style
// sheet, and laying it out at the help window's width, with a font measured as half its size per
// character. The figure that matters is the time from the file to a laid-out page, against the
// time to decode the file's parts alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "webview/mhtml_model.h"
#include "webview/png_model.h"
#include "webview/web_layout_model.h"

namespace {

std::string HelpFile() {
    const std::string here = __FILE__;
    std::ifstream in(here.substr(0, here.rfind("/bench/")) + "/resources/pack/help.mht", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class HalfWidth : public lc::CXWebMetrics {
public:
    int TextWidth(const lc::WebFont& font, lc::TextView text) override { return int(text.size()) * font.size / 2; }
    int Ascent(const lc::WebFont& font) override { return font.size - font.size / 4; }
    int Descent(const lc::WebFont& font) override { return font.size / 4; }
    bool ImageSize(lc::TextView, int& width, int& height) override {
        width = height = 16;
        return true;
    }
};

void ReadOnly(benchmark::State& state) {
    const std::string file = HelpFile();
    for (auto _ : state) {
        lc::MhtmlDocument doc;
        benchmark::DoNotOptimize(lc::ReadMhtml(file, doc));
    }
    state.counters["KB"] = double(file.size()) / 1024;
}
BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond);

void ReadAndLayOut(benchmark::State& state) {
    const std::string file = HelpFile();
    size_t items = 0;
    int height = 0;
    for (auto _ : state) {
        lc::MhtmlDocument doc;
        lc::ReadMhtml(file, doc);
        for (const auto& part : doc.parts) {
            lc::RgbaImage image;
            lc::DecodePng(part.second, image);
        }
        lc::WebDom dom;
        lc::ParseHtml(doc.html, dom);
        lc::ApplyStyles(dom);
        HalfWidth metrics;
        lc::WebLayout layout;
        lc::LayoutWebPage(dom, 800, 440, metrics, layout);
        items = layout.items.size();
        height = layout.height;
    }
    state.counters["items"] = double(items);
    state.counters["height_px"] = height;
}
BENCHMARK(ReadAndLayOut)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The web view's readers and layout over any file: MHTML, the pictures in it, the page's tree and
// style sheet, and its layout. No crash, and everything laid out stays inside what was asked.
#include <cstdint>
#include <string_view>

#include "webview/mhtml_model.h"
#include "webview/png_model.h"
#include "webview/web_layout_model.h"
#include "webview/web_selection_model.h"

namespace {

class FixedMetrics : public lc::CXWebMetrics {
public:
    int TextWidth(const lc::WebFont& font, lc::TextView text) override { return int(text.size()) * font.size / 2; }
    int Ascent(const lc::WebFont& font) override { return font.size; }
    int Descent(const lc::WebFont& font) override { return font.size / 4; }
    bool ImageSize(lc::TextView, int& width, int& height) override {
        width = height = 16;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lc::MhtmlDocument mhtml;
    lc::WebDom dom;
    if (lc::ReadMhtml(bytes, mhtml)) {
        for (const auto& part : mhtml.parts) {
            lc::RgbaImage image;
            if (lc::DecodePng(part.second, image) &&
                image.pixels.size() != size_t(image.width) * size_t(image.height))
                __builtin_trap();
        }
        lc::ParseHtml(mhtml.html, dom);
    } else {
        lc::RgbaImage image;
        lc::DecodePng(bytes, image);
        lc::ParseHtml(lc::Widen(bytes), dom);
    }
    lc::ApplyStyles(dom);
    FixedMetrics metrics;
    lc::WebLayout layout;
    lc::LayoutWebPage(dom, 300, 200, metrics, layout);
    for (const lc::WebDrawItem& item : layout.items) {
        if (item.kind == lc::WebDrawItem::kText && (item.font < 0 || size_t(item.font) >= layout.fonts.size()))
            __builtin_trap();
    }
    // The selection over all of it, and from a few points by mouse and keys.
    for (const lc::WebTextRun& run : layout.runs) {
        if (run.item >= layout.items.size() || layout.items[run.item].kind != lc::WebDrawItem::kText) __builtin_trap();
    }
    lc::WebSelectedText(layout, lc::WebTextPoint{}, lc::WebTextEnd(layout));
    lc::WebTextPoint p = lc::WebHitText(layout, metrics, 150, 100);
    p = lc::WebStepLine(layout, metrics, lc::WebStepChar(layout, p, 1), 1);
    lc::WebSelectionRects(layout, metrics, p, lc::WebStepChar(layout, lc::WebStepLine(layout, metrics, p, -1), -1));
    return 0;
}

// Web view metrics for layout tests: every character is half its font size wide, and the one
// picture known, "pic.png", is 16 x 16.
#pragma once

#include "webview/web_layout_model.h"

namespace lc::test {

class HalfWidth : public CXWebMetrics {
public:
    int TextWidth(const WebFont& font, TextView text) override { return int(text.size()) * font.size / 2; }
    int Ascent(const WebFont& font) override { return font.size - font.size / 4; }
    int Descent(const WebFont& font) override { return font.size / 4; }
    bool ImageSize(TextView source, int& width, int& height) override {
        if (source != u"pic.png") return false;
        width = 16;
        height = 16;
        return true;
    }
};

}  // namespace lc::test

/*
 * Splits a message into lines and turns the widest line and the line count into the rectangles of
 * the box, in plain arithmetic that needs no window.
 */
#include "uikit/message_box_model.h"

namespace lc {

std::vector<Text> MessageLines(TextView text) {
    std::vector<Text> lines;
    size_t start = 0;
    // "a\n" gives one line, "a\n\nb" three with an empty one in the middle, and an empty text
    // none.
    while (start < text.size()) {
        const size_t end = text.find(u'\n', start);
        if (end == TextView::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

Text MessageTitle(int icon) {
    if (icon == kIconError) return u"Error";
    if (icon == kIconWarning) return u"Warning";
    return u"Info";
}

MessageBoxLayout LayOutMessageBox(int widestLine, int lineCount, unsigned type) {
    const unsigned set = type & 7;
    int w = widestLine;
    // Keeps the leftmost button inside the box: at 150 it starts at 150 - 141 = 9.
    if (set == kBoxYesNoCancel && w < 150) w = 150;
    // At 90 the box is 190 wide and the buttons span 15 to 85 and 105 to 175.
    if (set == kBoxYesNo && w < 90) w = 90;
    const int textHeight = 15 * lineCount;
    MessageBoxLayout layout;
    layout.width = w + 100;
    layout.height = textHeight + 110;
    layout.text = Rect{70, 20, 70 + w + 10, 20 + textHeight};
    constexpr int kButtonWidth = 70, kButtonHeight = 22;
    const int top = textHeight + 50;
    int lefts[3] = {0, 0, 0};
    switch (set) {
        case kBoxYesNoCancel:
            lefts[0] = w - 141;
            lefts[1] = w - 61;
            lefts[2] = w + 19;
            break;
        case kBoxYesNo:
            lefts[0] = (w + 100) / 2 - 80;
            lefts[1] = (w + 100) / 2 + 10;
            lefts[2] = w + 19;
            break;
        default:
            lefts[0] = (w + 25) / 2;
            lefts[1] = w - 61;
            lefts[2] = w + 19;
            break;
    }
    for (int i = 0; i < 3; ++i) {
        layout.buttons[i] = Rect{lefts[i], top, lefts[i] + kButtonWidth, top + kButtonHeight};
    }
    return layout;
}

int FirstButtonResult(unsigned type) {
    // Both question sets share a bit with 5 (3 & 5 = 1, 4 & 5 = 4); Ok is 0, and the
    // default-button flag lies outside the mask.
    return (type & 5) != 0 ? kResultYes : kResultOk;
}

}  // namespace lc

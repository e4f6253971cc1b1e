/*
 * Computes the message box's lines, title, sizes and results from plain values, so that the dialog
 * only has to measure text and move its windows.
 */
#include "uikit/message_box_model.h"

#include <algorithm>

namespace lc {

// A final newline adds no line, but an empty one in between counts: "A\n" gives one line, "A\n\nB"
// three, and an empty text none.
std::vector<Text> MessageLines(TextView text) {
    std::vector<Text> lines;
    size_t start = 0;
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

int MessageButtonWidth(int textWidth) {
    constexpr int kTextMargin = 14;  // room each side of the text
    return std::max(kMessageButtonWidth, textWidth + 2 * kTextMargin);
}

// For a widest line of 200 and two lines, the box is 300 by 140, and the buttons span 80 to 102
// downwards.
MessageBoxLayout LayOutMessageBox(int widestLine, int lineCount, unsigned type, int firstWidth,
                                  int secondWidth) {
    const unsigned set = type & 7;
    // The box is the text's width and 100; two buttons need 20 between them and 15 each side.
    constexpr int kGap = 20, kSide = 15;
    if (set != kBoxYesNo) firstWidth = secondWidth = kMessageButtonWidth;
    int w = widestLine;
    // At 150 the leftmost of the three buttons starts at 9; a smaller width would push it out of
    // the box.
    if (set == kBoxYesNoCancel && w < 150) w = 150;
    // The 100 added to the width later is taken off here. Buttons of 120 and 100 need w = 170, so
    // the box is 270 wide and they start at 15 and 155.
    if (set == kBoxYesNo) w = std::max(w, firstWidth + kGap + secondWidth + 2 * kSide - 100);
    const int textHeight = 15 * lineCount;
    MessageBoxLayout layout;
    layout.width = w + 100;
    layout.height = textHeight + 110;
    layout.text = Rect{70, 20, 70 + w + 10, 20 + textHeight};
    constexpr int kButtonHeight = 22;
    const int top = textHeight + 50;
    int lefts[3] = {0, 0, 0};
    switch (set) {
        case kBoxYesNoCancel:
            lefts[0] = w - 141;
            lefts[1] = w - 61;
            lefts[2] = w + 19;
            break;
        case kBoxYesNo:
            // The pair centred.
            lefts[0] = (w + 100 - firstWidth - kGap - secondWidth) / 2;
            lefts[1] = lefts[0] + firstWidth + kGap;
            lefts[2] = w + 19;
            break;
        default:
            // Centres a button 75 wide in a box of w + 100.
            lefts[0] = (w + 25) / 2;
            lefts[1] = w - 61;
            lefts[2] = w + 19;
            break;
    }
    const int widths[3] = {firstWidth, secondWidth, kMessageButtonWidth};
    for (int i = 0; i < 3; ++i) {
        layout.buttons[i] = Rect{lefts[i], top, lefts[i] + widths[i], top + kButtonHeight};
    }
    return layout;
}

int FirstButtonResult(unsigned type) {
    // Tests bits 0 and 2: sets 3 and 4 give Yes, 0 gives Ok, and default-button flags in 0x700
    // have no effect.
    return (type & 5) != 0 ? kResultYes : kResultOk;
}

}  // namespace lc

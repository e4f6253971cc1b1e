// The message box's arithmetic, free of windows: its lines, its layout from the widest line, and
// the results of its buttons.
#pragma once

#include <vector>

#include "model/rect.h"
#include "util/text.h"

namespace lc {

// Button sets (the low three bits of the type) and results, as the system's message box has them.
constexpr unsigned kBoxOk = 0, kBoxYesNoCancel = 3, kBoxYesNo = 4;
constexpr unsigned kBoxDefaultThird = 0x200;  // the default-button selector names the third button
constexpr int kResultOk = 1, kResultCancel = 2, kResultYes = 6, kResultNo = 7;
// Icons (system icon identifiers), which also give the title.
constexpr int kIconError = 32513, kIconWarning = 32515, kIconInfo = 32516;

// The lines of a text split at "\n"; a last line without "\n" counts, an empty rest does not.
std::vector<Text> MessageLines(TextView text);

// The title for an icon: "Error", "Warning" or "Info".
Text MessageTitle(int icon);

struct MessageBoxLayout {
    int width = 0;  // of the whole box
    int height = 0;
    Rect text;        // the text control
    Rect buttons[3];  // first, second, third (all three placed; the set decides which are shown)
};

constexpr int kMessageButtonWidth = 70;

// The width of a button with its own text: the usual width, or wider for a long text.
int MessageButtonWidth(int textWidth);

// Pixels, from the widest line and the number of lines; the two buttons of a question may be
// wider than the usual width (their own texts), and the box widens to hold them.
MessageBoxLayout LayOutMessageBox(int widestLine, int lineCount, unsigned type,
                                  int firstWidth = kMessageButtonWidth,
                                  int secondWidth = kMessageButtonWidth);

// The result of the first button: Yes for the question sets, Ok otherwise.
int FirstButtonResult(unsigned type);

}  // namespace lc

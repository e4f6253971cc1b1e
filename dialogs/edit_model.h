// The property dialogs' rules that need no window: their titles by mode, the checks "Ok" runs and
// their order, the name a browsed path gives, the first file of a file-open selection and the
// colour a new panel is offered.
#pragma once

#include "model/archive.h"
#include "model/link_edit.h"
#include "util/text.h"

namespace lc {

// The title for the mode; `folder` chooses the folder wording of the file shortcut dialog.
const char* EditDialogTitle(EditDialogKind kind, int mode, bool folder = false);

// The fields the checks look at, in the order they run.
enum EditField : int { kFieldNone = 0, kFieldName = 1, kFieldTarget = 2 };

struct EditCheck {
    EditField failed = kFieldNone;  // the first field that failed, kFieldNone when all passed
    const char* message = nullptr;  // what the error box says
    bool ok() const { return failed == kFieldNone; }
};

// A field is missing only when its text has no characters at all: blanks pass, nothing is trimmed.
// `second` is the target of a file shortcut or the address of an internet shortcut; pages and
// panels have only a name.
EditCheck CheckEditFields(EditDialogKind kind, TextView name, TextView second = TextView());

// The name a browsed path gives: without one trailing backslash, the text after the last
// backslash, for a file without its last extension; the whole path when it holds no backslash.
Text NameFromPath(TextView path, bool folder);

// The first file of a file-open dialog's result buffer: either one full path, or a folder followed
// by file names, each ended by a null character, the list ended by an empty one. Empty when the
// buffer names no file.
Text FirstSelectedFile(const char16_t* buffer, size_t size);

// A panel added on a page is offered the page's colour with red, green and blue lowered by 40.
Colour OfferedPanelColour(Colour pageColour);

}  // namespace lc

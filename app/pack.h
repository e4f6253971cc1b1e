// The program's own resource pack, decompressed on first use and kept until the process ends.
#pragma once

#include <cstddef>

#include "dialogs/about_model.h"
#include "util/text.h"

namespace lc {

// The entries the main window reads by number.
inline constexpr int kVersionEntry = 6;
inline constexpr int kTitleCompanyEntry = 12;
inline constexpr int kTitleProductEntry = 13;
inline constexpr int kUpdateUrlEntry = 22;
inline constexpr int kHomePageEntry = 23;
inline constexpr int kNewVersionQuestionEntry = 24;

// Pointer to the first byte of entry index (0 to 27); every entry is followed by a NUL byte.
// A damaged pack shows "The program file is damaged" and ends the program.
const char* Entry(int index);
size_t EntrySize(int index);
// An 8-bit text entry widened byte by byte.
Text EntryText(int index);
// The About page template and the texts that fill it in (entries 1, 6, 8, 9, 10 and 11).
AboutTexts AboutTextsFromPack();

}  // namespace lc

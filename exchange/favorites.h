// Internet Explorer favourites (a folder tree of .url files) and the finding of the browsers' folders.
#pragma once

#include <optional>

#include "exchange/html_bookmarks.h"
#include "exchange/import_folder.h"
#include "util/known_folders.h"

namespace lc {

// The target of a .url file as read from its first 10,240 bytes, or nothing. An address with a
// control character, a mark or control that reorders text for display (U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069) or half a surrogate pair is refused: the Unicode section's then gives
// way to the ANSI one, which is refused in turn.
std::optional<Text> ReadUrlFile(const Text& path);
// The same over the bytes of such a file.
std::optional<Text> ParseUrlFile(std::string_view bytes);

// Fills the root from the folder (ending with a backslash): .url files become links, folders
// subfolders, both sorted by name; links in `existing` are left out and, with that set, empty folders
// pruned. Folder links and junctions are not followed. False when the root stays empty. Each .url
// file that gives no target adds one to `unreadable` when that is given.
bool ImportFavorites(CXImportFolder& root, const Text& folder, const ExistingLinks* existing,
                     size_t* unreadable = nullptr);

// Whether the folder (ending with a backslash) or one below it holds a .url file, looked for as
// ImportFavorites reads the folder.
bool HoldsFavorites(const Text& folder);

// The Favorites folder with a trailing separator, or empty.
Text FavoritesFolder(const KnownFolders& known);
// The first Firefox profile folder with a trailing backslash, or empty.
Text FirefoxProfileFolder(const KnownFolders& known);

}  // namespace lc

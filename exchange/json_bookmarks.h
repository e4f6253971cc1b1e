// The JSON bookmark files of the browsers: the Chromium family's "Bookmarks" file (Chrome, Edge,
// Brave, Vivaldi, Chromium) with the profile names of its "Local State", and the bookmark tree of a
// Firefox backup. Both fill an import tree and sort it as the HTML reader does.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "exchange/import_folder.h"

namespace lc {

// The bookmark bar, the other bookmarks and the mobile bookmarks, each a folder under the root named
// as the browser names it (empty ones left out). False, with the root unchanged, when the bytes are
// not a whole bookmarks file (a browser still writing it leaves it cut short). Entries that cannot
// be read add one each to `unreadable`.
bool ReadChromiumBookmarks(std::string_view bytes, CXImportFolder& root, size_t& unreadable);

// The names the user gave the profiles, from the browser's "Local State" file: pairs of the profile's
// folder name and its name; empty when there are none or the file is damaged.
std::vector<std::pair<Text, Text>> ChromiumProfileNames(std::string_view bytes);

// A Firefox bookmark tree in JSON: the menu's content at the top, the toolbar, the other and the
// mobile bookmarks as folders (empty ones left out); tags, separators, live bookmarks and place
// queries are skipped. False, with the root unchanged, when the bytes are no such tree.
bool ReadFirefoxJson(std::string_view bytes, CXImportFolder& root, size_t& unreadable);

}  // namespace lc

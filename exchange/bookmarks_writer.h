// The export as a bookmarks file that browsers import: the Netscape bookmark file form browsers write
// themselves, in UTF-8. Pages and panels become folders, groups subfolders, internet shortcuts
// bookmarks (a search with "$param$" a keyword bookmark with "%s"); notes and file and folder
// shortcuts have no place in a browser and are left out, and counted.
#pragma once

#include <string>
#include <vector>

#include "exchange/export_writer.h"

namespace lc {

struct BookmarksExportCounts {
    size_t links = 0;
    size_t folders = 0;
    size_t leftOut = 0;  // notes, file and folder shortcuts, and script addresses
};

// The keyword of a search shortcut's name and the name a browser shows: "Dict (d)" (as the import
// names it) gives "d" and "Dict", "[d] Dict" (as keyword launch reads it) "d" and the name as it
// is. False, with nothing set, for a name without a keyword.
bool SplitNameKeyword(TextView name, Text& keyword, Text& shownName);

// The file's bytes; every folder and bookmark carries `addDate` (seconds since 1970).
std::string BookmarksFileBytes(const std::vector<ExportPage>& pages, long long addDate,
                               BookmarksExportCounts& counts);
// Writes the file (through a temporary file); false when it cannot be written.
bool WriteBookmarksFile(const Text& path, const std::vector<ExportPage>& pages, long long addDate,
                        BookmarksExportCounts& counts);
// What the export reports: "Export done: 12 links in 4 folders", and the items left out when there are.
Text BookmarksExportReport(const BookmarksExportCounts& counts);

}  // namespace lc

// The import's one entry point: the browsers and profiles found on the machine, each read into an
// import tree with its counts, and the report the import shows. The settings page and the setup both
// go through here.
#pragma once

#include <memory>
#include <vector>

#include "exchange/import_folder.h"
#include "exchange/import_tree.h"
#include "model/archive.h"
#include "util/known_folders.h"

namespace lc {

enum class ImportFormat {
    kFavorites,        // a folder tree of .url files
    kFirefoxProfile,   // its bookmarks.html, else its newest readable bookmark backup
    kChromiumProfile,  // the "Bookmarks" file of a Chromium-family profile folder
    kBookmarksFile,    // a file the user picked: an HTML export, a Chromium file or a Firefox backup
};

struct BookmarkSource {
    Text name;  // the name of the panel the links become
    ImportFormat format = ImportFormat::kFavorites;
    Text path;  // a folder ends with a backslash
};

struct ImportCounts {
    size_t found = 0;       // links the source holds that the import can take
    size_t imported = 0;    // found and not already present
    size_t present = 0;     // left out as already present
    size_t unreadable = 0;  // files and entries that could not be read
};

struct ImportResult {
    BookmarkSource source;
    bool read = false;  // false: nothing could be read from the source
    std::unique_ptr<CXImportFolder> root = std::make_unique<CXImportFolder>();
    ImportCounts counts;
    ReadLimit tooLarge = ReadLimit::kNone;  // the cap the source passed (then read is false)
    bool outOfMemory = false;                // memory ran out while reading (then read is false)
};

// Internet Explorer's favourites, every Firefox profile with bookmarks, then every profile of Google
// Chrome, Microsoft Edge, Brave, Vivaldi and Chromium with a bookmarks file. A browser with more than
// one such profile names each panel after the profile too: "Microsoft Edge (Work)".
std::vector<BookmarkSource> FindImportSources(const KnownFolders& known);
// The same, one browser at a time.
std::vector<BookmarkSource> FindFirefoxSources(const KnownFolders& known);
std::vector<BookmarkSource> FindChromiumSources(const KnownFolders& known);
// A bookmarks file the user picked; its panel is named after the file.
BookmarkSource BookmarksFileSource(const Text& path);
// Internet Explorer's favourites or a Firefox profile, from a folder the user chose.
BookmarkSource BrowserFolderSource(ImportBrowser browser, const Text& folder);

// Reads the source sorted as every import is; with `existing`, leaves out the links already present
// and prunes the folders left empty, and adds the links it keeps to the set, so that a link comes
// in once however often the sources of one import hold it. A folder or file that is there but holds
// no links is read (and reported as nothing found).
ImportResult ReadImportSource(const BookmarkSource& source, ExistingLinks* existing);
// Every source found, read in that order, with one set for all of them.
std::vector<ImportResult> ReadImportSources(const KnownFolders& known, ExistingLinks* existing);

// A Firefox profile folder as the import reads it: bookmarks.html when there is one, else the newest
// backup that is intact (each damaged one counts as unreadable). False when neither gives a tree.
bool ReadFirefoxProfile(const Text& profileFolder, CXImportFolder& root, size_t& unreadable);

// One line per source: "12 links imported from Microsoft Edge (14 found, 2 already present,
// 0 unreadable)"; "nothing found in Microsoft Edge" when it holds no links the import takes; or
// "Import from Microsoft Edge failed (1 unreadable)" ("(not found)" when the source is not there,
// "(too large: more than 64 MB once decoded)" for a source past the caps, "(not enough memory)" when
// memory ran out).
Text ImportReportLine(const ImportResult& result);
// The lines of all results, each ending with a line feed, and whether any source failed.
Text ImportReport(const std::vector<ImportResult>& results, bool& anyFailed);

// The panel's records for a result that brought links (see WriteImportPanel). Returns the number of
// links imported, 0 when there are none (and nothing is written), or -1 when the source could not
// be read.
int WriteImportResult(const ImportResult& result, TextView position, CXArchive& archive);

}  // namespace lc

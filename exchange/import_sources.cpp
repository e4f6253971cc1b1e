/*
 * Finds the bookmarks that browsers keep on this machine, reads them into import trees and reports
 * the outcome. The finders describe each source by name, format and path; ReadImportSource picks
 * the reader by format, fills one tree under one budget, then counts the links and drops those
 * already known. Its result feeds both the report lines and WriteImportResult. Refused files,
 * passed caps and exhausted memory during reading end up as fields of the result. The set of
 * existing links is passed from source to source, so an earlier source keeps a link that a later
 * one repeats.
 */
#include "exchange/import_sources.h"

#include <algorithm>
#include <map>
#include <new>

#include "exchange/favorites.h"
#include "exchange/firefox_backup.h"
#include "exchange/html_bookmarks.h"
#include "exchange/import_tree.h"
#include "exchange/json_bookmarks.h"
#include "util/file.h"

namespace lc {
namespace {

constexpr char16_t kChromiumBookmarks[] = u"Bookmarks";

// The Chromium family under the local application data folder.
const struct {
    // The closing backslash is needed: profile folders and "Local State" are appended directly.
    const char16_t* folder;  // ends with the "User Data" folder
    const char16_t* name;
} kChromiumBrowsers[] = {
    {u"Google\\Chrome\\User Data\\", u"Google Chrome"},
    {u"Microsoft\\Edge\\User Data\\", u"Microsoft Edge"},
    {u"BraveSoftware\\Brave-Browser\\User Data\\", u"Brave"},
    {u"Vivaldi\\User Data\\", u"Vivaldi"},
    {u"Chromium\\User Data\\", u"Chromium"},
};

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Names with runs of digits compared as numbers ("Profile 2" before "Profile 10"), letters A to Z
// without case.
bool NaturalLess(TextView a, TextView b) {
    // i and j advance separately, because equal numbers may be written with different counts of
    // leading zeros.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // Leading zeros are passed over first, so "007" and "7" compare as equal numbers.
            size_t ei = i, ej = j;
            while (ei < a.size() && a[ei] == u'0') ++ei;
            while (ej < b.size() && b[ej] == u'0') ++ej;
            size_t ni = ei, nj = ej;
            while (ni < a.size() && IsDigit(a[ni])) ++ni;
            while (nj < b.size() && IsDigit(b[nj])) ++nj;
            // Without leading zeros the longer run is the larger number: "2" has one digit and
            // "10" two, so "Profile 2" comes first. Nothing is converted, so no run of digits can
            // overflow.
            if (ni - ei != nj - ej) return ni - ei < nj - ej;
            // Both runs have the same length here, so comparing them unit by unit gives their
            // numeric order.
            const int c = a.substr(ei, ni - ei).compare(b.substr(ej, nj - ej));
            if (c != 0) return c < 0;
            i = ni, j = nj;
            continue;
        }
        const char16_t x = LowerAZ(a[i]), y = LowerAZ(b[j]);
        if (x != y) return x < y;
        ++i, ++j;
    }
    // At least one name is used up here, so the one with text left comes later. Two equal names
    // give false both ways, as std::sort requires.
    return a.size() - i < b.size() - j;
}

// The subfolders of the folder that pass the test, in natural order.
std::vector<Text> Subfolders(const Text& folder, bool (*take)(const Text& path)) {
    std::vector<FolderEntry> entries;
    std::vector<Text> names;
    // A folder that cannot be listed gives no names, just like one without profiles.
    if (!ListFolder(folder, entries)) return names;
    // The folder must end with a separator, as names are appended to it. The test on the disk
    // comes last, after the cheap ones, and gets the path with a closing backslash. Links to
    // folders and names with a leading dot are passed over.
    for (auto& e : entries)
        if (e.isFolder && !e.isLink && !e.name.empty() && e.name[0] != u'.' && take(folder + e.name + u"\\"))
            names.push_back(std::move(e.name));
    std::sort(names.begin(), names.end(), [](const Text& a, const Text& b) { return NaturalLess(a, b); });
    return names;
}

// Looks in the same two places that ReadFirefoxProfile reads, so a profile offered as a source has
// something to try.
bool HasFirefoxBookmarks(const Text& profile) {
    return FileExists(profile + u"bookmarks.html") || !FirefoxBackupFiles(profile).empty();
}

bool HasChromiumBookmarks(const Text& profile) {
    return FileExists(profile + kChromiumBookmarks);
}

Text WithProfile(const Text& browser, const Text& profile) {
    return browser + u" (" + profile + u")";
}

}  // namespace

std::vector<BookmarkSource> FindFirefoxSources(const KnownFolders& known) {
    std::vector<BookmarkSource> sources;
    Text appData = known.RoamingAppData();
    if (appData.empty()) return sources;
    EnsureTrailingSeparator(appData);
    const Text profiles = appData + u"Mozilla\\Firefox\\Profiles\\";
    const std::vector<Text> names = Subfolders(profiles, HasFirefoxBookmarks);
    for (const Text& folder : names) {
        // Firefox names profile folders "<random>.<profile name>".
        const size_t dot = folder.find(u'.');
        const Text profile = dot == Text::npos ? folder : folder.substr(dot + 1);
        sources.push_back(
            {names.size() == 1 ? Text(u"Mozilla Firefox") : WithProfile(u"Mozilla Firefox", profile),
             ImportFormat::kFirefoxProfile, profiles + folder + u"\\"});
    }
    return sources;
}

std::vector<BookmarkSource> FindChromiumSources(const KnownFolders& known) {
    std::vector<BookmarkSource> sources;
    Text local = known.LocalAppData();
    if (local.empty()) return sources;
    EnsureTrailingSeparator(local);
    for (const auto& browser : kChromiumBrowsers) {
        const Text userData = local + browser.folder;
        std::vector<Text> names = Subfolders(userData, HasChromiumBookmarks);
        // The first profile a browser makes is "Default"; it leads.
        std::stable_partition(names.begin(), names.end(), [](const Text& n) { return n == u"Default"; });
        std::map<Text, Text> given;
        // A single profile is shown under the browser's name alone, so the file with the profile
        // names is read only when there are several.
        if (names.size() > 1) {
            std::string state;
            if (ReadWholeFile(userData + u"Local State", state))
                for (auto& [folder, name] : ChromiumProfileNames(state)) given[folder] = std::move(name);
        }
        for (const Text& folder : names) {
            const auto it = given.find(folder);
            // A profile missing from the state file, or every one when that file cannot be read,
            // goes by its folder name.
            const Text profile = it != given.end() ? it->second : folder;
            sources.push_back({names.size() == 1 ? Text(browser.name) : WithProfile(browser.name, profile),
                               ImportFormat::kChromiumProfile, userData + folder + u"\\"});
        }
    }
    return sources;
}

namespace {

Text FileTitle(const Text& path) {
    const size_t slash = path.find_last_of(u"\\/");
    Text name = slash == Text::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    // A dot at the very start is no extension: "old.bookmarks.html" becomes "old.bookmarks", but
    // ".html" stays whole.
    if (dot != Text::npos && dot > 0) name.resize(dot);
    return name;
}

// Files are read within the caps: a larger one is refused as too large without being read.
bool ReadSourceFile(const Text& path, CXImportFolder& root, std::string& bytes) {
    // ReadFirefoxProfile can be called with a root that has no budget yet. It must get one before
    // folders are added, because they take theirs from their parent at that moment.
    if (!root.budget) root.SetBudget(std::make_shared<CXReadBudget>());
    return ReadFileCapped(path, bytes, *root.budget);
}

// Has no failure to return: the tokenizer accepts any text, and one without links just leaves the
// tree empty. Sorting waits until the whole text is parsed.
void ReadHtmlBookmarks(std::string_view bytes, CXImportFolder& root) {
    CXHTMLParserMFBookmarks parser(root, nullptr);
    parser.LoadBytes(bytes);
    parser.Parse();
    SortImportFolder(root);
}

bool ReadChromiumFile(const Text& path, CXImportFolder& root, size_t& unreadable) {
    std::string bytes;
    if (ReadSourceFile(path, root, bytes) && ReadChromiumBookmarks(bytes, root, unreadable)) return true;
    // The file itself counts as one unreadable, on top of anything the reader counted inside it.
    ++unreadable;
    return false;
}

// A picked file is read by what it holds, whatever its name.
bool ReadAnyBookmarksFile(const Text& path, CXImportFolder& root, size_t& unreadable) {
    std::string bytes;
    if (!ReadSourceFile(path, root, bytes)) {
        ++unreadable;
        return false;
    }
    bool read = false;
    std::string json;
    // Blanks before the first brace are allowed, so JSON is recognized by its first byte that is
    // not white space.
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    // The packed backup is tried first. Once it decodes, its JSON alone decides and no other
    // format is tried.
    if (DecodeFirefoxBackup(bytes, json, *root.budget)) {
        read = ReadFirefoxJson(json, root, unreadable);
    } else if (root.OverBudget()) {
        // With the budget passed, no other format is tried; ReadImportSource then reports the
        // source as too large.
        read = false;
    } else if (first != std::string::npos && bytes[first] == '{') {
        // Both kinds of JSON begin with a brace, so the Firefox reader gets its turn when the
        // Chromium reader refuses the text. Not past the cap, though, where the tree could no
        // longer be complete.
        read = ReadChromiumBookmarks(bytes, root, unreadable) ||
               (!root.OverBudget() && ReadFirefoxJson(bytes, root, unreadable));
    } else if (bytes.compare(0, 7, std::string_view("mozLz40", 7)) != 0) {
        // Whatever is left is taken as HTML, except a file that bears the backup mark but did not
        // decode. Read as HTML it would count as read and merely empty, which would hide the
        // failure.
        ReadHtmlBookmarks(bytes, root);
        read = true;
    }
    if (!read) ++unreadable;
    return read;
}

}  // namespace

bool ReadFirefoxProfile(const Text& profileFolder, CXImportFolder& root, size_t& unreadable) {
    const Text html = profileFolder + u"bookmarks.html";
    // An existing bookmarks.html settles the matter: if it cannot be read the profile fails, and
    // the backups are not tried in its place.
    if (FileExists(html)) {
        std::string bytes;
        if (ReadSourceFile(html, root, bytes)) {
            ReadHtmlBookmarks(bytes, root);
            return true;
        }
        ++unreadable;
        return false;
    }
    // The first backup that can be read ends the search. Those that failed before it stay in the
    // unreadable count, so that count can be above zero even when the result is true.
    for (const Text& backup : FirefoxBackupFiles(profileFolder)) {
        if (ReadFirefoxBackupFile(backup, root, unreadable)) return true;
        ++unreadable;
        if (root.OverBudget()) break;  // a backup too large to hold: said so, not passed over
    }
    return false;
}

std::vector<BookmarkSource> FindImportSources(const KnownFolders& known) {
    std::vector<BookmarkSource> sources;
    const Text favorites = FavoritesFolder(known);
    if (!favorites.empty() && FolderExists(favorites))
        sources.push_back({u"Internet Explorer", ImportFormat::kFavorites, favorites});
    // Favorites come first, then Firefox, then the Chromium family. ReadImportSources reads in
    // this order, so it also decides which source keeps a link that several hold.
    for (auto* find : {FindFirefoxSources, FindChromiumSources})
        for (BookmarkSource& source : find(known)) sources.push_back(std::move(source));
    return sources;
}

BookmarkSource BookmarksFileSource(const Text& path) {
    return {FileTitle(path), ImportFormat::kBookmarksFile, path};
}

// Every browser except Internet Explorer is read as a Firefox profile. For those the folder must
// end with a separator, because ReadFirefoxProfile appends file names to it directly.
BookmarkSource BrowserFolderSource(ImportBrowser browser, const Text& folder) {
    return {ImportPanelName(browser),
            browser == ImportBrowser::kInternetExplorer ? ImportFormat::kFavorites
                                                        : ImportFormat::kFirefoxProfile,
            folder};
}

ImportResult ReadImportSource(const BookmarkSource& source, ExistingLinks* existing) {
    ImportResult result;
    result.source = source;
    // This reference dies when result.root is replaced below. Both places that replace it also set
    // read to false, so the return after them keeps root from being used again.
    CXImportFolder& root = *result.root;
    // Set before any reader runs, so that all folders of the source share it.
    root.SetBudget(std::make_shared<CXReadBudget>());
    size_t& unreadable = result.counts.unreadable;
    // A file far larger than any bookmarks (a wrong one picked) can exhaust the memory of a 32-bit
    // process: it is unreadable, not the end of the program.
    try {
        switch (source.format) {
            // A folder that is there and holds nothing unreadable is read, and empty.
            case ImportFormat::kFavorites:
                result.read = ImportFavorites(root, source.path, nullptr, &unreadable) ||
                              (unreadable == 0 && FolderExists(source.path));
                break;
            case ImportFormat::kFirefoxProfile:
                result.read = ReadFirefoxProfile(source.path, root, unreadable) ||
                              (unreadable == 0 && FolderExists(source.path));
                break;
            case ImportFormat::kChromiumProfile:
                // Relies on the closing backslash that FindChromiumSources puts on the path.
                result.read = ReadChromiumFile(source.path + kChromiumBookmarks, root, unreadable);
                break;
            case ImportFormat::kBookmarksFile:
                result.read = ReadAnyBookmarksFile(source.path, root, unreadable);
                break;
        }
    } catch (const std::bad_alloc&) {
        // A fresh root frees the half-built tree. It has no budget, so the test for a passed cap
        // below does not apply to it.
        result.root = std::make_unique<CXImportFolder>();
        result.read = false;
        result.outOfMemory = true;
    }
    // A tree cut off at a cap is not half imported: the source is refused as too large.
    if (result.root->OverBudget()) {
        // The limit must be taken before the next line, which drops the tree that refers to the
        // budget.
        result.tooLarge = result.root->budget->passed();
        result.root = std::make_unique<CXImportFolder>();
        result.read = false;
    }
    // A failed source still carries its unreadable count, which the report line uses to tell
    // unreadable from not found.
    if (!result.read) return result;
    // Counted before known links go, so that found is the sum of present and imported: 10 found
    // and 4 present leave 6 imported.
    result.counts.found = CountLinks(root);
    if (existing) {
        result.counts.present = ExcludeKnownLinks(root, *existing);
        // Dropping links can empty whole folders. Without a set of existing links nothing is
        // pruned, and folders that were empty in the source stay.
        PruneImportFolder(root);
    }
    result.counts.imported = result.counts.found - result.counts.present;
    return result;
}

// Gives one result for each source found, failed ones included. All share the one set, so a link
// taken from the first source counts as present in the next; with null nothing is dropped.
std::vector<ImportResult> ReadImportSources(const KnownFolders& known, ExistingLinks* existing) {
    std::vector<ImportResult> results;
    for (const BookmarkSource& source : FindImportSources(known))
        results.push_back(ReadImportSource(source, existing));
    return results;
}

Text ImportReportLine(const ImportResult& result) {
    const ImportCounts& c = result.counts;
    auto n = [](size_t v) { return FromInt((long long)(v)); };
    // These two causes come before the general failure below, which would otherwise describe them
    // as unreadable or not found.
    if (!result.read && (result.tooLarge != ReadLimit::kNone || result.outOfMemory))
        return u"Import from " + result.source.name + u" failed (" +
               (result.outOfMemory ? Text(u"not enough memory") : TooLargeText(result.tooLarge)) + u")";
    if (!result.read)
        return u"Import from " + result.source.name + u" failed (" +
               (c.unreadable ? n(c.unreadable) + u" unreadable)" : Text(u"not found)"));
    // Only a source without any links ends here. One whose 10 links are all known gets the full
    // line, with 0 imported and 10 already present.
    if (c.found == 0)
        return u"nothing found in " + result.source.name +
               (c.unreadable ? u" (" + n(c.unreadable) + u" unreadable)" : Text());
    return n(c.imported) + u" links imported from " + result.source.name + u" (" + n(c.found) + u" found, " +
           n(c.present) + u" already present, " + n(c.unreadable) + u" unreadable)";
}

Text ImportReport(const std::vector<ImportResult>& results, bool& anyFailed) {
    Text report;
    // The flag is reset, not added to, so an earlier value from the caller is lost. No results
    // give an empty report and false.
    anyFailed = false;
    for (const ImportResult& result : results) {
        report += ImportReportLine(result) + u"\n";
        anyFailed = anyFailed || !result.read;
    }
    return report;
}

// Returns -1 for a source that was not read and 0 when it brought nothing new; in both cases the
// archive is left untouched. Otherwise the panel is written and the number of imported links
// returned.
int WriteImportResult(const ImportResult& result, TextView position, CXArchive& archive) {
    if (!result.read) return -1;
    if (result.counts.imported == 0) return 0;
    WriteImportPanel(*result.root, position, archive);
    // The count is capped while still a size_t, as a larger one would not fit an int and could
    // come out negative, like the failure value.
    return int(std::min<size_t>(result.counts.imported, 0x7FFFFFFF));
}

}  // namespace lc

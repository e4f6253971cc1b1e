#include "dialogs/settings_model.h"

#include <algorithm>
#include <new>

#include "exchange/favorites.h"
#include "exchange/html_bookmarks.h"
#include "util/file.h"

namespace lc {
namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Builds the imported panel on the chosen page from the records the reader wrote; the page record
// the page reader expects first is not there, and no page is added.
class PanelOnPage : public CXPageBuilder {
public:
    PanelOnPage(CXSettingsWorkspace& workspace, int page, TextView name)
        : workspace_(workspace), page_(page), name_(name) {}
    void AddPage(TextView, Colour) override {}
    // Uses the source's name given to the constructor in place of the one the reader passes. made_
    // stays true once a panel was made, even if a later call returns none.
    CXTreeDoc* AddPanelFromData(const CXArchive& record, TextView) override {
        CXTreeDoc* tree = workspace_.AddPanelOnPage(page_, record, name_);
        made_ = made_ || tree;
        return tree;
    }
    bool made() const { return made_; }

private:
    CXSettingsWorkspace& workspace_;
    int page_;
    Text name_;
    bool made_ = false;
};

}  // namespace

// Examples: " 25px" gives 25, "-5" gives 0 and "abc" gives 0. For "500" the value goes 5, 50, then
// 101 instead of 500, and ends as 100. Holding it at 101 keeps any number of digits from
// overflowing while still marking it as too large.
int ParseGridSize(TextView text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    // Only the range matters beyond 100, so the digits stop counting there.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), kMaxGridSize + 1);
    if (negative) value = -value;
    return int(std::clamp<long long>(value, 0, kMaxGridSize));
}

void ApplyGeneralPage(const GeneralPageValues& values, CXGeneralSettingsTarget& target) {
    target.SetGridSize(ParseGridSize(values.gridSize));
    target.SetEditMode(values.editMode);
    target.SetGridSnapping(values.gridSnap);
    // Radio buttons count from 0 and modes from 1: the first button gives mode 1, and no checked
    // button (-1) gives mode 0.
    target.SetTaskbarMode(values.taskbarChoice + 1);
    target.SetHotKey(values.hotKey);
}

ImportRowDefault DefaultImportRow(ImportBrowser browser, const KnownFolders& known) {
    ImportRowDefault row;
    if (browser == ImportBrowser::kInternetExplorer) {
        row.folder = FavoritesFolder(known);
        row.found = !row.folder.empty() && HoldsFavorites(row.folder);
        return row;
    }
    // A current Firefox often keeps an old, empty profile beside the one in use.
    const std::vector<BookmarkSource> profiles = FindFirefoxSources(known);
    row.found = !profiles.empty();
    row.folder = row.found ? profiles.front().path : FirefoxProfileFolder(known);
    return row;
}

ImportOutcome RunImport(const ImportRequest& request, CXSettingsWorkspace& workspace) {
    return ApplyImport(request, ReadImport(request, ExistingLinksOf(workspace.Pages())), workspace);
}

ImportRead ReadImport(const ImportRequest& request, ExistingLinks existing,
                      const std::function<bool(size_t source)>& progress) {
    ImportRead read;
    for (size_t i = 0; i < request.sources.size(); ++i) {
        if (progress && !progress(i)) {
            read.stopped = true;
            return read;
        }
        const BookmarkSource& source = request.sources[i];
        try {
            // The set grows with what the import brings, so that a link repeated in it comes in once.
            const ImportResult result = ReadImportSource(source, request.excludeExisting ? &existing : nullptr);
            CXArchive records;
            const int count = WriteImportResult(result, ImportPanelPositionAt(int(read.panels.size())), records);
            if (count > 0) {
                read.panels.push_back(std::move(records.text()));
                read.names.push_back(source.name);
            }
            if (count < 0) read.failed = true;
            read.message += ImportReportLine(result) + u"\n";
        } catch (const std::bad_alloc&) {
            read.failed = true;
            read.message += u"Import from " + source.name + u" failed (not enough memory)\n";
        }
    }
    return read;
}

ImportOutcome ApplyImport(const ImportRequest& request, const ImportRead& read, CXSettingsWorkspace& workspace) {
    ImportOutcome outcome;
    outcome.message = read.message;
    outcome.failed = read.failed;
    // Nothing came: no page is made and no panel moves for it.
    if (read.stopped || read.panels.empty()) return outcome;
    const CXSettingsStep step(workspace);
    CXPageCollection& pages = workspace.Pages();
    const int before = workspace.CurrentPage();
    int target = request.targetPage;
    const bool newPage = target < 0 || target >= pages.PageCount();
    bool changed = false;
    if (newPage) {
        pages.AddPage(Widen(kImportPageName), kImportPageColour);
        target = pages.PageCount() - 1;
        changed = true;
    } else {
        std::vector<int> tops;
        for (int i = 0; i < pages.PanelCount(target); ++i) tops.push_back(pages.Panel(target, i).rect.top);
        const int shift = ImportShiftDown(tops);
        if (shift > 0) {
            workspace.MovePanelsDown(target, shift);
            changed = true;
        }
    }
    pages.SelectPage(target);
    for (size_t i = 0; i < read.panels.size(); ++i) {
        CXArchive parsed;
        parsed.text() = read.panels[i];
        parsed.LoadText();
        PanelOnPage builder(workspace, target, read.names[i]);
        ReadPage(parsed, builder);
        if (builder.made()) {
            ++outcome.panels;
            changed = true;
        }
    }
    // A page made for the import and left empty would only be clutter the user has to delete.
    if (newPage && outcome.panels == 0) {
        pages.DeletePage(target);
        pages.SelectPage(std::clamp(before, 0, pages.PageCount() - 1));
    }
    if (changed) workspace.PagesChanged();
    return outcome;
}

Text ExportFilePath(const Text& folder, const Text& fileName, TextView extension) {
    Text path = folder;
    EnsureTrailingSeparator(path);
    return path + fileName + Text(extension);
}

Text DefaultExportFolder(const KnownFolders& known) {
    Text folder = known.Documents();
    if (folder.empty()) folder = known.Profile();
    EnsureTrailingSeparator(folder);
    return folder;
}

Text ExportFolderShown(const Text& folder, const KnownFolders& known) {
    return folder.empty() ? DefaultExportFolder(known) : folder;
}

Text ExportNameShown(const Text& fileName) {
    return fileName.empty() ? Text(kDefaultExportName) : fileName;
}

bool IsFullFolderPath(TextView folder) {
    const auto isSlash = [](char16_t c) { return c == u'\\' || c == u'/'; };
    if (folder.size() >= 3 && IsAsciiLetter(folder[0]) && folder[1] == u':' && isSlash(folder[2]))
        return true;
    return folder.size() >= 3 && isSlash(folder[0]) && isSlash(folder[1]) && !isSlash(folder[2]);
}

bool ExportPathOfPage(const Text& folder, const Text& fileName, const KnownFolders& known, Text& path,
                      TextView extension) {
    path.clear();
    const Text shown = ExportFolderShown(folder, known);
    if (!IsFullFolderPath(shown)) return false;
    path = ExportFilePath(shown, ExportNameShown(fileName), extension);
    return true;
}

Text ExportFolderNotFullMessage(const Text& folder) {
    return u"The folder '" + folder + u"' is not a full path";
}

// In "C:\Bk", the name "old" gives "C:\Bk\old.bkp", "Old.BKP" stays as it is, and "a.txt" becomes
// "a.txt.bkp".
Text BackupFilePath(const Text& folder, const Text& name) {
    // A folder typed without its closing backslash still names the folder, as the list reads it.
    Text path = folder;
    EnsureTrailingSeparator(path);
    path += name;
    if (!EqualsNoCaseAZ(LastCharacters(path), u".bkp")) path += u".bkp";
    return path;
}

// A folder that cannot be listed gives an empty result, the same as one without backups.
std::vector<Text> ListBackupFiles(const Text& folder) {
    std::vector<FolderEntry> entries;
    std::vector<Text> names;
    if (!ListFolder(folder, entries)) return names;
    for (FolderEntry& e : entries)
        if (!e.isFolder && e.name.size() >= 4 && EqualsNoCaseAZ(LastCharacters(e.name), u".bkp"))
            names.push_back(std::move(e.name));
    return names;
}

Text FileExistsQuestion(const Text& path) {
    return u"The file '" + path + u"' already exists.\nReplace existing file?";
}

}  // namespace lc

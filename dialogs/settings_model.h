// What the settings pages decide, without windows: the general values and their order of applying,
// where an import puts its panels and what it reports, the export and backup paths and the
// backup list. The pages reach the workspace through the page collection and the small interface
// below, which the main window implements.
#pragma once

#include <functional>

#include <string>
#include <vector>

#include "dialogs/hotkey_model.h"
#include "exchange/import_sources.h"
#include "exchange/import_tree.h"
#include "util/known_folders.h"
#include "model/page_file.h"
#include "util/text.h"

namespace lc {

// What the settings pages need of the workspace beyond reading and rebuilding its pages.
class CXSettingsWorkspace {
public:
    virtual ~CXSettingsWorkspace() = default;
    virtual CXPageCollection& Pages() = 0;
    virtual int CurrentPage() const = 0;
    // A panel from the panel record (position and colour) added to the page; its tree for the
    // items, or none when no panel could be made.
    virtual CXTreeDoc* AddPanelOnPage(int page, const CXArchive& record, TextView name) = 0;
    // Moves every panel of the page down, each snapped to the grid when snapping is on.
    virtual void MovePanelsDown(int page, int dy) = 0;
    // After an import or a restore: lay the pages out again and note the change for the next save.
    virtual void PagesChanged() = 0;
    // Around an import or a restore, which the user takes back as one step.
    virtual void BeginStep() {}
    virtual void EndStep() {}
};

// One step of the workspace's, as a scope.
class CXSettingsStep {
public:
    explicit CXSettingsStep(CXSettingsWorkspace& workspace) : workspace_(workspace) {
        workspace_.BeginStep();
    }
    ~CXSettingsStep() { workspace_.EndStep(); }
    CXSettingsStep(const CXSettingsStep&) = delete;
    CXSettingsStep& operator=(const CXSettingsStep&) = delete;

private:
    CXSettingsWorkspace& workspace_;
};

// ---- general page

// The grid size as typed: leading blanks, an optional sign and the leading digits (0 without
// any), then kept within 0 to 100. 0 means no snapping while it stays so.
constexpr int kMaxGridSize = 100;
int ParseGridSize(TextView text);

// What "Ok" of the general page applies, in this order: grid size, edit mode, grid snapping (with
// the new size), taskbar mode, the key that shows the organizer.
class CXGeneralSettingsTarget {
public:
    virtual ~CXGeneralSettingsTarget() = default;
    virtual void SetGridSize(int size) = 0;
    virtual void SetEditMode(bool on) = 0;
    virtual void SetGridSnapping(bool on) = 0;
    virtual void SetTaskbarMode(int mode) = 0;
    // Its text as the list shows it ("None" for no key).
    virtual void SetHotKey(const Text& key) = 0;
};

struct GeneralPageValues {
    bool editMode = true;
    bool gridSnap = true;
    Text gridSize;
    int taskbarChoice = 0;  // index of the checked radio button, -1 for none
    Text hotKey = kDefaultHotKeyText;
};
void ApplyGeneralPage(const GeneralPageValues& values, CXGeneralSettingsTarget& target);

// ---- import

constexpr char kNothingToImport[] = "There is nothing selected to import";
constexpr char kImportPageName[] = "Imported links";
constexpr Colour kImportPageColour = 0xE0CBB0;  // red 176, green 203, blue 224

// A browser's row as the import page opens: where its links are kept on this system (empty when
// nowhere): the Favorites folder, or the first Firefox profile that holds bookmarks (the first
// profile when none does); and whether any are there. Only a row whose links were found is ticked.
struct ImportRowDefault {
    Text folder;
    bool found = false;
};
ImportRowDefault DefaultImportRow(ImportBrowser browser, const KnownFolders& known);
// The check box of a row whose browser has no links here: its label and this.
constexpr char16_t kSourceNotFound[] = u" (not found)";

struct ImportRequest {
    std::vector<BookmarkSource> sources;  // in the order of the page
    int targetPage = -1;                  // -1: a new page "Imported links"
    bool excludeExisting = true;
};

struct ImportOutcome {
    Text message;         // one report line per source, each ended by a line feed
    bool failed = false;  // a source could not be read
    int panels = 0;       // panels made
};

// Chooses the target page (a new one, or the chosen one with its panels moved down so that the
// strip above y = 315 is free), builds the set of links already present, then imports every
// source as a panel, side by side from the left. A new page that received no panel is removed
// again. ReadImport and ApplyImport back to back.
ImportOutcome RunImport(const ImportRequest& request, CXSettingsWorkspace& workspace);

// The two halves of an import. Reading the sources touches nothing of the workspace, so it may run
// on another thread while the window goes on; `existing` is the set of links present (taken on the
// window's thread), `progress` hears of each source before it is read and stops the reading when it
// answers false. Applying changes the pages in one step.
struct ImportRead {
    std::vector<Text> panels;  // per source read: the records of its panel, empty when it brought none
    std::vector<Text> names;   // the panels' names
    Text message;
    bool failed = false;
    bool stopped = false;      // progress said stop: nothing of it is applied
};
ImportRead ReadImport(const ImportRequest& request, ExistingLinks existing,
                      const std::function<bool(size_t source)>& progress = {});
ImportOutcome ApplyImport(const ImportRequest& request, const ImportRead& read, CXSettingsWorkspace& workspace);

// ---- export

// The folder (a backslash added when it ends with no separator), the file name and ".htm".
Text ExportFilePath(const Text& folder, const Text& fileName, TextView extension = u".htm");

// What the export page shows for an empty folder or file name, and what an empty field exports to:
// the user's documents folder (the profile folder when there is none), and "Linkcellar".
constexpr char16_t kDefaultExportName[] = u"Linkcellar";
Text DefaultExportFolder(const KnownFolders& known);
Text ExportFolderShown(const Text& folder, const KnownFolders& known);
Text ExportNameShown(const Text& fileName);
// A drive with its backslash ("C:\") or a network path ("\\server\"): a folder an export can
// name without depending on where the program happens to run.
bool IsFullFolderPath(TextView folder);
// The file the export page writes for the texts of its fields, empty ones taken as the defaults;
// false (the path empty) when the folder is not a full path, which the page refuses in words.
bool ExportPathOfPage(const Text& folder, const Text& fileName, const KnownFolders& known, Text& path,
                      TextView extension = u".htm");
Text ExportFolderNotFullMessage(const Text& folder);

// ---- backup

// The folder (a backslash added when it ends with no separator) and the name, ".bkp" appended unless the name
// ends with it in any letter case.
Text BackupFilePath(const Text& folder, const Text& name);
// The names of the files "*.bkp" of the folder (not folders), in the order of the listing.
std::vector<Text> ListBackupFiles(const Text& folder);

// Messages of the settings pages.
Text FileExistsQuestion(const Text& path);

}  // namespace lc

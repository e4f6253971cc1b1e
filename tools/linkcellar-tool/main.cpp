// linkcellar-tool: the organizer's readers and writers from the command line, for scripting and
// diagnostics. Prints UTF-8 with line ends as the records have them. Exit status 0 on success, 1 on
// a failure (with one line on standard error), 2 on wrong usage.
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/config_model.h"
#include "app/paths_model.h"
#include "exchange/export_writer.h"
#include "exchange/favorites.h"
#include "exchange/firefox_backup.h"
#include "exchange/html_bookmarks.h"
#include "exchange/import_tree.h"
#include "exchange/json_bookmarks.h"
#include "model/backup.h"
#include "model/page_file.h"
#include "model/workspace_doc.h"
#include "app/sync_model.h"
#include "model/sync_webdav.h"
#include "setup/install_model.h"
#include "util/file.h"
#include "util/machine.h"
#include "util/read_limits.h"
#include "util/save_set.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "win/folder_claim.h"
#include "win/http_client.h"
#endif

namespace lc {
namespace {

// Turns one command line into calls on the shared readers and writers and an exit status. The
// entry point converts the arguments to UTF-16 and passes them to Main, which calls Run and adds
// the usage text when the status is kUsage. Run picks the command by its word and argument count.
// The read commands fill a CXImportFolder and end in PrintRecords, while the page commands load a
// CXWorkspaceDoc first and write only once loading has succeeded. Failures go through Fail, so the
// caller's return statement both prints the message and sets the status.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Sync returns this when the result asks for a decision, so a script can tell that case from a
// failure.
constexpr int kNeedsWord = 3;
// Returned only by the Windows build, where Sync claims the data folder before it touches it.
constexpr int kFolderBusy = 4;

const char kUsageText[] =
    "usage: linkcellar-tool COMMAND ARGS\n"
    "  read-bookmarks FILE         item records of a Firefox bookmarks file\n"
    "  read-favorites FOLDER       item records of an Internet Explorer favourites folder\n"
    "  read-chromium FILE          item records of a Chrome, Edge, Brave or Vivaldi Bookmarks file\n"
    "  read-firefox-backup FILE    item records of a Firefox bookmark backup (.jsonlz4)\n"
    "  export OUT PAGEFILE...      HTML export of the page files\n"
    "  backup OUT PAGEFILE...      backup of the page files\n"
    "  restore BACKUP FOLDER       page files page01.ini, page02.ini, ... from a backup\n"
    "  roundtrip IN OUT            a page file read and written again\n"
    "  sync FOLDER PLACE [--machine NAME]\n"
    "                              syncs the workspace of the data folder FOLDER with PLACE, a folder\n"
    "                              or a WebDAV address (https://user@host/path/, the password in the\n"
    "                              environment variable LINKCELLAR_SYNC_PASSWORD); NAME is this\n"
    "                              machine's name in the copy (default: the computer's name). Exit\n"
    "                              status 3: the copy lost most of its links and nothing was applied;\n"
    "                              4: Linkcellar has FOLDER open, nothing was synced (the Windows\n"
    "                              build sees it; the native one cannot see a program under Wine)\n"
    "  install-data FOLDER PROGRAM ENTRIES PROFILE\n"
    "                              FOLDER as installing PROGRAM there leaves it for the user of the\n"
    "                              profile folder PROFILE: the program without its setup marker, the\n"
    "                              pack's files from the folder ENTRIES (help.mht, config.ini,\n"
    "                              page01.ini with that user's browser links, uninstall-linkcellar.exe),\n"
    "                              the backup folder and the uninstall log. Over a folder that was\n"
    "                              used, its config.ini, pages and backups stay as they are\n";

// Returns the status as well as printing, so that callers can leave with `return Fail(...)`.
int Fail(const std::string& message) {
    std::fprintf(stderr, "linkcellar-tool: %s\n", message.c_str());
    return kFailed;
}

std::string Quoted(const Text& path) {
    return "'" + Utf16ToUtf8(path) + "'";
}

// ": too large: ..." when the tree passed a cap of its budget.
std::string TooLargeNote(const CXImportFolder& root) {
    // The budget is dereferenced only after OverBudget() has said yes. Otherwise the note is
    // empty, so callers can append it to any failure message.
    return root.OverBudget() ? ": " + Utf16ToUtf8(TooLargeText(root.budget->passed())) : std::string();
}

// The whole output is built in memory before the first byte goes out. The flush is part of the
// check because stdout is buffered: a full disk or closed pipe may show up only there, after
// fwrite has reported success.
int PrintRecords(const CXImportFolder& root) {
    CXArchive archive;
    WriteImportTree(root, archive);
    const std::string out = Utf16ToUtf8(archive.text());
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return Fail("cannot write the output");
    return kOk;
}

// A user's folders under the profile folder, laid out as Windows lays them out.
class ProfileFolders : public KnownFolders {
public:
    explicit ProfileFolders(Text profile) : profile_(std::move(profile)) {
        // Done once here because the methods below append folder names directly: C:\Users\me
        // becomes C:\Users\me\, and Favorites() then gives C:\Users\me\Favorites\.
        EnsureTrailingSeparator(profile_);
    }
    Text Favorites() const override { return profile_ + u"Favorites\\"; }
    Text RoamingAppData() const override { return profile_ + u"AppData\\Roaming\\"; }
    Text Desktop() const override { return profile_ + u"Desktop\\"; }
    // Empty, since this folder does not lie under a profile.
    Text ProgramFiles() const override { return Text(); }
    Text StartMenuPrograms() const override {
        return RoamingAppData() + u"Microsoft\\Windows\\Start Menu\\Programs\\";
    }
    Text Profile() const override { return profile_; }

private:
    Text profile_;
};

// The same steps as the installer's for what lands in its folder; shortcuts and the uninstall
// entry belong to a real installation and are not made.
int InstallData(const std::vector<Text>& args) {
    // Copies, because args is const and both need a trailing separator. The order is FOLDER,
    // PROGRAM, ENTRIES, PROFILE.
    Text folder = args[0], entryFolder = args[2];
    EnsureTrailingSeparator(folder);
    EnsureTrailingSeparator(entryFolder);
    // The pack's files are named as the installation names them.
    const InstallPaths packed = InstallPathsIn(entryFolder);
    std::string help, config, page, uninstaller;
    const std::pair<const Text*, std::string*> files[] = {{&packed.helpDocument, &help},
                                                         {&packed.configuration, &config},
                                                         {&packed.defaultPage, &page},
                                                         {&packed.uninstaller, &uninstaller}};
    // All four files are read before anything is created in the target, so an incomplete pack
    // fails with the target folder still untouched.
    for (const auto& [path, bytes] : files) {
        if (!ReadWholeFile(*path, *bytes)) return Fail("cannot read " + Quoted(*path));
    }

    const InstallPaths paths = InstallPathsIn(folder);
    // The folder has to exist before the log and the program file can be created in it.
    if (!CreateFolderPath(paths.installFolder)) return Fail("cannot create folder " + Quoted(folder));
    const ProfileFolders profile(args[3]);
    UninstallLogWriter log;
    if (!log.Create(paths.uninstallLog)) return Fail("cannot create " + Quoted(paths.uninstallLog));
    const Text virtualStore = FindVirtualStoreFolder(profile.Profile());
    // The log gets this record only when a virtual store folder was found for the profile.
    if (!virtualStore.empty()) log.Add('V', virtualStore);
    InstallOptions options;
    int markers = 0;
    // The same options object goes through this step and the two below; its errorText supplies the
    // message when copying or writing fails.
    if (!CopyProgramFile(args[1], paths.programFile, options, markers)) return Fail(options.errorText);
    // The installer only tells of a marker count other than one, and goes on.
    if (markers != 1)
        std::fprintf(stderr, "linkcellar-tool: %s\n", MarkerCountMessage(paths.programFile, markers).c_str());
    // Must come before WriteInstallEntries, which takes these options when it writes the page with
    // the user's browser links.
    OfferImports(profile, options);
    if (!WriteInstallEntries(paths, InstallEntries{help, config, page, uninstaller}, options))
        return Fail(options.errorText);
    return kOk;
}

// Appends the files to pages in the order given and stops at the first one that cannot be read,
// naming it in error. Pages loaded before the failure stay in the collection, so a caller drops it
// when this returns false.
bool LoadPages(const std::vector<Text>& files, CXWorkspaceDoc& pages, std::string& error) {
    for (const Text& file : files) {
        if (!LoadPage(pages, file)) {
            error = "cannot read page file " + Quoted(file);
            return false;
        }
    }
    return true;
}

// Writes the restored pages as the organizer's next save after a restore would: every page and
// config.ini as one set, with the page files past the restored ones removed by the same step.
int RestoreInto(const CXPageSource& pages, const Text& folder) {
    // Deals with a save that was cut short earlier before a new set is started on the same folder.
    FinishInterruptedSaveIn(folder);
    SaveSet set(folder);
    for (int i = 0; i < pages.PageCount(); ++i) {
        CXArchive archive;
        WritePage(pages, i, archive);
        const Text path = PageFilePath(i, folder);
        // This return and the ones below leave before Commit(), the step that puts the set in
        // place.
        if (!set.Write(path, TextFileBytes(archive.text()))) return Fail("cannot write page file " + Quoted(path));
    }
    const Text configPath = ConfigFilePath(folder);
    Text config;
    // A missing or unreadable config.ini counts as empty text, so restoring into a new folder
    // works and the page count is still recorded.
    if (!ReadTextFile(configPath, config)) config.clear();
    if (!set.Write(configPath, TextFileBytes(WithRestoredPages(config, pages.PageCount()))))
        return Fail("cannot write " + Quoted(configPath));
    const int before = PageFilesPresent(folder);
    // Page indexes start at 0 and file names at 01. With 2 restored pages over 5 present, i runs
    // through 2, 3 and 4, which removes page03.ini to page05.ini. With as many restored pages as
    // before, or more, the loop does nothing.
    for (int i = pages.PageCount(); i < before; ++i) set.Remove(PageFilePath(i, folder));
    if (!set.Commit()) return Fail("cannot replace the files in " + Quoted(folder));
    return kOk;
}

bool IsWebAddress(const Text& place) {
    const std::string lower = Narrow(LowerAZ(place.substr(0, 8)));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

#ifdef _WIN32
// The sync password comes from the environment only, never from the command line.
Text SyncPassword() {
    // _wgetenv gives null for an unset variable, which becomes an empty password. The cast keeps
    // the characters as they are because wchar_t is a 16-bit UTF-16 unit on Windows.
    const wchar_t* value = _wgetenv(L"LINKCELLAR_SYNC_PASSWORD");
    return value ? Text(reinterpret_cast<const char16_t*>(value)) : Text();
}
#endif

// Returns null with error filled when no place can be made. The client is handed out through http
// because the place is built on a reference to it, so the caller must keep http alive for as long
// as the place is used.
std::unique_ptr<CXSyncPlace> MakeWebDavPlace(const Text& place, std::unique_ptr<CXHttpClient>& http,
                                             std::string& error) {
    WebDavAddress address;
    if (!ParseWebDavAddress(place, address, error)) return nullptr;
#ifdef _WIN32
    http = std::make_unique<CXWinInetHttp>();
    return std::make_unique<CXWebDavSyncPlace>(*http, address, SyncPassword());
#else
    (void)http;
    // The address is parsed before this point on every platform, so a malformed one gets the
    // parser's message and not this one.
    error = "WebDAV places are reached through the Windows build of the tool";
    return nullptr;
#endif
}

// `sync FOLDER PLACE [--machine NAME]`.
int Sync(const std::vector<Text>& args) {
    std::vector<Text> plain;
    Text machine = ComputerName();
    for (size_t i = 0; i < args.size(); ++i) {
        // The option may stand anywhere among the arguments, and the last one wins when it is
        // repeated. Without a value after it, it lands in plain: `sync A B --machine` gives three
        // plain arguments and so the usage text.
        if (args[i] == u"--machine" && i + 1 < args.size())
            machine = args[++i];
        else
            plain.push_back(args[i]);
    }
    // The name can be empty through `--machine ""` or because the computer's name came back empty.
    // Syncing needs one, since it identifies this machine in the copy.
    if (plain.size() != 2 || machine.empty()) return kUsage;
    // Only the copy gets the separator; plain[0] stays as typed for the messages.
    Text folder = plain[0];
    EnsureTrailingSeparator(folder);
    if (!FolderExists(folder)) return Fail("no data folder " + Quoted(plain[0]));
#ifdef _WIN32
    // An organizer on the folder would save its pages over the merged ones, and a sync base ahead
    // of the page files reads as deletions at the next sync. Held until the sync is through, so an
    // organizer or another sync cannot start on the folder meanwhile.
    bool first = true;
    // The handle is kept in a named local because a temporary would be released at the end of this
    // statement, and the claim with it. When first comes back false, another holder has the
    // folder, and Sync returns at once without waiting.
    const KernelHandle claim = ClaimDataFolderMapping(folder, first);
    if (!first) {
        std::fprintf(stderr,
                     "linkcellar-tool: %s is open in Linkcellar (or being synced): nothing was synced; close "
                     "Linkcellar first, or use its Sync now\n",
                     Quoted(plain[0]).c_str());
        return kFolderBusy;
    }
#endif
    // Declared before place on purpose: locals are destroyed in reverse order, so the WebDAV place
    // goes before the client it refers to. For a folder place this stays null.
    std::unique_ptr<CXHttpClient> http;
    std::unique_ptr<CXSyncPlace> place;
    std::string error;
    if (IsWebAddress(plain[1]))
        place = MakeWebDavPlace(plain[1], http, error);
    else
        place = std::make_unique<CXFolderSyncPlace>(plain[1]);
    // Only the WebDAV branch can leave place null, and it has then filled error.
    if (!place) return Fail(error);
    const FolderSyncOutcome outcome = SyncDataFolder(folder, *place, machine);
    // Checked before the sync result is looked at, because r describes a sync only when the run
    // around it succeeded.
    if (!outcome.error.empty()) return Fail(outcome.error);
    const SyncResult& r = outcome.sync;
    // Handled ahead of the general failure test below, which would otherwise report this case with
    // status 1.
    if (r.status == SyncResult::Status::kAsk) {
        std::fprintf(stderr, "linkcellar-tool: %s; nothing was applied\n", r.message.c_str());
        return kNeedsWord;
    }
    // Past this line the sync is done, so the report can be printed and the status is 0.
    if (r.status != SyncResult::Status::kDone) return Fail(r.message);
    const SyncReport& rep = r.report;
    std::printf("synced with %s: %d added, %d removed, %d changed, %d reordered here; the copy %s\n",
                Utf16ToUtf8(place->Name()).c_str(), rep.added, rep.removed, rep.changed, rep.reordered,
                r.placeWritten ? "written" : "unchanged");
    for (const Text& name : rep.keptTwice)
        std::printf("kept twice: %s (this machine's and the other's)\n", Utf16ToUtf8(name).c_str());
    if (rep.keptThisMachines > 0)
        std::printf("changed two ways, this machine's kept: %d\n", rep.keptThisMachines);
    if (!outcome.backupName.empty())
        std::printf("backup first: %s\n", Utf16ToUtf8(outcome.backupName).c_str());
    std::fflush(stdout);
    return kOk;
}

int Run(const std::vector<Text>& args) {
    if (args.empty()) return kUsage;
    const std::string command = Utf16ToUtf8(args[0]);
    const std::vector<Text> rest(args.begin() + 1, args.end());

    // The argument count is part of each condition, so a known command with the wrong number of
    // arguments falls through to the usage status at the end.
    if (command == "read-bookmarks" && rest.size() == 1) {
        CXImportFolder root;
        // Set before reading, since ReadFileCapped takes the budget by reference from the root.
        root.SetBudget(std::make_shared<CXReadBudget>());
        std::string bytes;
        // A first read that only tests the file. Failing with the budget still intact means it
        // could not be read; going over a cap is left to the check below, which has its own
        // wording.
        if (!ReadFileCapped(rest[0], bytes, *root.budget) && !root.OverBudget())
            return Fail("cannot read bookmarks file " + Quoted(rest[0]));
        // ReadBookmarksFile opens the path itself, so these bytes are released first and the file
        // is not held twice. Assigning an empty string gives the buffer back, where clear() would
        // usually keep it.
        bytes = std::string();
        // The first OverBudget() test skips the parsing when the test read already passed a cap.
        // The second catches a tree that went over while it was being built, even if the reader
        // returned true.
        if (root.OverBudget() || !ReadBookmarksFile(rest[0], root, nullptr) || root.OverBudget())
            return Fail((root.OverBudget() ? "bookmarks file " : "cannot read bookmarks file ") +
                        Quoted(rest[0]) + TooLargeNote(root));
        return PrintRecords(root);
    }
    if (command == "read-favorites" && rest.size() == 1) {
        Text folder = rest[0];
        EnsureTrailingSeparator(folder);
        CXImportFolder root;
        if (!ImportFavorites(root, folder, nullptr))
            return Fail("no favourites in folder " + Quoted(rest[0]));
        return PrintRecords(root);
    }
    if (command == "read-chromium" && rest.size() == 1) {
        std::string bytes;
        CXImportFolder root;
        root.SetBudget(std::make_shared<CXReadBudget>());
        size_t unreadable = 0;
        // One read is enough here because the parser works on these bytes, not on the path.
        if (!ReadFileCapped(rest[0], bytes, *root.budget) && !root.OverBudget())
            return Fail("cannot read bookmarks file " + Quoted(rest[0]));
        if (root.OverBudget() || !ReadChromiumBookmarks(bytes, root, unreadable))
            return Fail((root.OverBudget() ? "bookmarks file " : "damaged bookmarks file ") +
                        Quoted(rest[0]) + TooLargeNote(root));
        return PrintRecords(root);
    }
    if (command == "read-firefox-backup" && rest.size() == 1) {
        CXImportFolder root;
        size_t unreadable = 0;
        // Tested separately so that a missing file is reported as unreadable and not as damaged.
        if (!FileExists(rest[0])) return Fail("cannot read backup " + Quoted(rest[0]));
        if (!ReadFirefoxBackupFile(rest[0], root, unreadable))
            return Fail((root.OverBudget() ? "backup " : "damaged backup ") + Quoted(rest[0]) +
                        TooLargeNote(root));
        return PrintRecords(root);
    }
    if ((command == "export" || command == "backup") && rest.size() >= 2) {
        CXWorkspaceDoc pages;
        std::string error;
        // rest[0] is the output, so the page files start at the second argument. All are loaded
        // before the output is written, so a bad page file leaves an existing OUT as it was.
        if (!LoadPages(std::vector<Text>(rest.begin() + 1, rest.end()), pages, error)) return Fail(error);
        if (command == "export") {
            if (!WriteExport(rest[0], ExportPagesOf(pages, -1), kExportAllPagesTitle))
                return Fail("cannot create file " + Quoted(rest[0]));
            return kOk;
        }
        std::string bytes;
        // The backup is complete in memory before the file is written, and a failed build skips
        // the write. Both failures give the same message.
        if (!BuildBackup(pages, nullptr, bytes) || !WriteFileAtomic(rest[0], bytes))
            return Fail("cannot create file " + Quoted(rest[0]));
        return kOk;
    }
    if (command == "restore" && rest.size() == 2) {
        std::string bytes;
        if (!FileExists(rest[0])) return Fail("cannot read backup " + Quoted(rest[0]));
        CXWorkspaceDoc pages;
        Text why;
        // The backup is read into memory in full before the folder is touched. An empty why gives
        // "damaged backup 'X'"; a filled one gives "backup 'X': " and the reason.
        if (!RestoreBackup(pages, rest[0], &why))
            return Fail((why.empty() ? "damaged backup " : "backup ") + Quoted(rest[0]) +
                        (why.empty() ? "" : ": " + Utf16ToUtf8(why)));
        Text folder = rest[1];
        EnsureTrailingSeparator(folder);
        return RestoreInto(pages, folder);
    }
    if (command == "install-data" && rest.size() == 4) return InstallData(rest);
    // Passed on with any number of arguments, because Sync has an optional pair and does its own
    // counting.
    if (command == "sync") return Sync(rest);
    if (command == "roundtrip" && rest.size() == 2) {
        CXWorkspaceDoc pages;
        std::string error;
        if (!LoadPages({rest[0]}, pages, error)) return Fail(error);
        // Exactly one file was loaded, so its page has index 0.
        if (!SavePage(pages, 0, rest[1])) return Fail("cannot write page file " + Quoted(rest[1]));
        return kOk;
    }
    // Reached by an unknown command and by a known one with the wrong argument count.
    return kUsage;
}

int Main(const std::vector<Text>& args) {
    int status = kFailed;
    try {
        status = Run(args);
    } catch (const std::bad_alloc&) {
        // Memory can run out in any reader or writer below, so it is caught once here and reported
        // as an ordinary failure with status 1.
        return Fail("not enough memory");
    }
    // Covers usage errors found by Run and by Sync alike, so neither prints the text itself.
    if (status == kUsage) std::fputs(kUsageText, stderr);
    return status;
}

}  // namespace
}  // namespace lc

#ifdef _WIN32
// The wide entry point receives the arguments as UTF-16, so paths outside the ANSI code page
// arrive intact.
int wmain(int argc, wchar_t** argv) {
    // Records carry their own CR LF: the C runtime must not add a CR of its own.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<lc::Text> args;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return lc::Main(args);
}
#else
int main(int argc, char** argv) {
    std::vector<lc::Text> args;
    // Arguments are taken as UTF-8 here and converted, so the code behind Main sees UTF-16 on both
    // platforms.
    for (int i = 1; i < argc; ++i) args.push_back(lc::Utf8ToUtf16(argv[i]));
    return lc::Main(args);
}
#endif

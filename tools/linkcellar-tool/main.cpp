// linkcellar-tool: the organizer's readers and writers from the command line, for scripting and
// diagnostics. Prints UTF-8 with line ends as the records have them. Exit status 0 on success, 1 on
// a failure (with one line on standard error), 2 on wrong usage.
#include <cstdio>
#include <new>
#include <string>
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
#include "setup/install_model.h"
#include "util/file.h"
#include "util/read_limits.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace lc {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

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
    "  install-data FOLDER PROGRAM CONFIG PAGE PROFILE\n"
    "                              FOLDER as installing PROGRAM there leaves it for the user of the\n"
    "                              profile folder PROFILE: the program without its setup marker,\n"
    "                              CONFIG, PAGE with that user's browser links, the backup folder\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "linkcellar-tool: %s\n", message.c_str());
    return kFailed;
}

std::string Quoted(const Text& path) {
    return "'" + Utf16ToUtf8(path) + "'";
}

// ": too large: ..." when the tree passed a cap of its budget.
std::string TooLargeNote(const CXImportFolder& root) {
    return root.OverBudget() ? ": " + Utf16ToUtf8(TooLargeText(root.budget->passed())) : std::string();
}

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
        EnsureTrailingSeparator(profile_);
    }
    Text Favorites() const override { return profile_ + u"Favorites\\"; }
    Text RoamingAppData() const override { return profile_ + u"AppData\\Roaming\\"; }
    Text Desktop() const override { return profile_ + u"Desktop\\"; }
    Text ProgramFiles() const override { return Text(); }
    Text StartMenuPrograms() const override {
        return RoamingAppData() + u"Microsoft\\Windows\\Start Menu\\Programs\\";
    }
    Text Profile() const override { return profile_; }

private:
    Text profile_;
};

int InstallData(const std::vector<Text>& args) {
    Text folder = args[0];
    EnsureTrailingSeparator(folder);
    const InstallPaths paths = InstallPathsIn(folder);
    if (!CreateFolderPath(paths.installFolder)) return Fail("cannot create folder " + Quoted(folder));
    InstallOptions options;
    int markers = 0;
    if (!CopyProgramFile(args[1], paths.programFile, options, markers)) return Fail(options.errorText);
    // The installer only tells of a marker count other than one, and goes on.
    if (markers != 1)
        std::fprintf(stderr, "linkcellar-tool: %s\n", MarkerCountMessage(paths.programFile, markers).c_str());
    std::string config, page;
    if (!ReadWholeFile(args[2], config)) return Fail("cannot read " + Quoted(args[2]));
    if (!ReadWholeFile(args[3], page)) return Fail("cannot read " + Quoted(args[3]));
    OfferImports(ProfileFolders(args[4]), options);
    if (!WriteDefaultData(paths, config, page, options)) return Fail(options.errorText);
    return kOk;
}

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
// config.ini go to temporary files first, and only when all are written do they replace the old
// ones; page files past the restored ones are removed.
int RestoreInto(const CXPageSource& pages, const Text& folder) {
    std::vector<Text> written;
    auto discard = [&written] {
        for (const Text& path : written) DeleteOneFile(TemporaryPathOf(path));
    };
    for (int i = 0; i < pages.PageCount(); ++i) {
        CXArchive archive;
        WritePage(pages, i, archive);
        const Text path = PageFilePath(i, folder);
        if (!WriteTemporaryFile(path, TextFileBytes(archive.text()))) {
            discard();
            return Fail("cannot write page file " + Quoted(path));
        }
        written.push_back(path);
    }
    const Text configPath = ConfigFilePath(folder);
    Text config;
    if (!ReadTextFile(configPath, config)) config.clear();
    if (!WriteTemporaryFile(configPath, TextFileBytes(WithRestoredPages(config, pages.PageCount())))) {
        discard();
        return Fail("cannot write " + Quoted(configPath));
    }
    written.push_back(configPath);
    const int before = PageFilesPresent(folder);
    for (size_t i = 0; i < written.size(); ++i) {
        if (!ReplaceWithTemporary(written[i])) {
            for (size_t k = i + 1; k < written.size(); ++k) DeleteOneFile(TemporaryPathOf(written[k]));
            return Fail("cannot replace " + Quoted(written[i]));
        }
    }
    for (int i = pages.PageCount(); i < before; ++i) DeleteOneFile(PageFilePath(i, folder));
    return kOk;
}

int Run(const std::vector<Text>& args) {
    if (args.empty()) return kUsage;
    const std::string command = Utf16ToUtf8(args[0]);
    const std::vector<Text> rest(args.begin() + 1, args.end());

    if (command == "read-bookmarks" && rest.size() == 1) {
        CXImportFolder root;
        root.SetBudget(std::make_shared<CXReadBudget>());
        std::string bytes;
        if (!ReadFileCapped(rest[0], bytes, *root.budget) && !root.OverBudget())
            return Fail("cannot read bookmarks file " + Quoted(rest[0]));
        bytes = std::string();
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
        if (!FileExists(rest[0])) return Fail("cannot read backup " + Quoted(rest[0]));
        if (!ReadFirefoxBackupFile(rest[0], root, unreadable))
            return Fail((root.OverBudget() ? "backup " : "damaged backup ") + Quoted(rest[0]) +
                        TooLargeNote(root));
        return PrintRecords(root);
    }
    if ((command == "export" || command == "backup") && rest.size() >= 2) {
        CXWorkspaceDoc pages;
        std::string error;
        if (!LoadPages(std::vector<Text>(rest.begin() + 1, rest.end()), pages, error)) return Fail(error);
        if (command == "export") {
            if (!WriteExport(rest[0], ExportPagesOf(pages, -1)))
                return Fail("cannot create file " + Quoted(rest[0]));
            return kOk;
        }
        std::string bytes;
        if (!BuildBackup(pages, nullptr, bytes) || !WriteFileAtomic(rest[0], bytes))
            return Fail("cannot create file " + Quoted(rest[0]));
        return kOk;
    }
    if (command == "restore" && rest.size() == 2) {
        std::string bytes;
        if (!FileExists(rest[0])) return Fail("cannot read backup " + Quoted(rest[0]));
        CXWorkspaceDoc pages;
        Text why;
        if (!RestoreBackup(pages, rest[0], &why))
            return Fail((why.empty() ? "damaged backup " : "backup ") + Quoted(rest[0]) +
                        (why.empty() ? "" : ": " + Utf16ToUtf8(why)));
        Text folder = rest[1];
        EnsureTrailingSeparator(folder);
        return RestoreInto(pages, folder);
    }
    if (command == "install-data" && rest.size() == 5) return InstallData(rest);
    if (command == "roundtrip" && rest.size() == 2) {
        CXWorkspaceDoc pages;
        std::string error;
        if (!LoadPages({rest[0]}, pages, error)) return Fail(error);
        if (!SavePage(pages, 0, rest[1])) return Fail("cannot write page file " + Quoted(rest[1]));
        return kOk;
    }
    return kUsage;
}

int Main(const std::vector<Text>& args) {
    int status = kFailed;
    try {
        status = Run(args);
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory");
    }
    if (status == kUsage) std::fputs(kUsageText, stderr);
    return status;
}

}  // namespace
}  // namespace lc

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    // Records carry their own CR LF: the C runtime must not add a CR of its own.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<lc::Text> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return lc::Main(args);
}
#else
int main(int argc, char** argv) {
    std::vector<lc::Text> args;
    for (int i = 1; i < argc; ++i) args.push_back(lc::Utf8ToUtf16(argv[i]));
    return lc::Main(args);
}
#endif

/*
 * Tests the logic behind the settings pages without windows: the general page's values, the import
 * of browser links, the defaults of the import and export pages, and the names of export and
 * backup files. The import tests write browser files into a TestFolder, describe them as
 * BookmarkSource values and pass them to RunImport with a FakeWorkspace, which turns the calls it
 * gets into changes of a TestWorkspace. The message, the panels and the undo history are then
 * compared with what is expected. The page tests use fixed folders in place of the system's, so
 * results do not depend on the machine.
 */
#include "dialogs/settings_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/exchange/test_folder.h"
#include "tests/unit/model_store/workspace_fixture.h"
#include "util/file.h"

namespace lc {
namespace {

using test::AddNode;
using test::Outline;
using test::TestFolder;
using test::TestWorkspace;

// Blanks and one sign are skipped, then digits are read up to the first other character, and the
// result is held between 0 and 100. So "4 5" gives 4, while "- 4" gives 0 because no digit follows
// the sign. A number too long for an int ends at 100 instead of wrapping round.
TEST(SettingsGeneral, GridSizeIsReadLikeAtoiAndKeptWithinRange) {
    const struct {
        const char16_t* typed;
        int size;
    } cases[] = {{u"250", 100}, {u"-5", 0},   {u"12abc", 12}, {u"abc", 0}, {u"", 0},
                 {u"  7", 7},   {u"+30", 30}, {u"100", 100},  {u"0", 0},   {u"99999999999999999999999", 100},
                 {u"- 4", 0},   {u"4 5", 4}};
    for (const auto& c : cases) EXPECT_EQ(ParseGridSize(c.typed), c.size) << Utf16ToUtf8(c.typed);
}

// Each call adds its name and value to one string, so a single comparison checks the values, the
// order and that nothing was called besides.
class RecordingTarget : public CXGeneralSettingsTarget {
public:
    void SetGridSize(int size) override { log += "size " + std::to_string(size) + ";"; }
    void SetEditMode(bool on) override { log += std::string("edit ") + (on ? "on;" : "off;"); }
    void SetGridSnapping(bool on) override { log += std::string("snap ") + (on ? "on;" : "off;"); }
    void SetTaskbarMode(int mode) override { log += "taskbar " + std::to_string(mode) + ";"; }
    void SetHotKey(const Text& key) override { log += "key " + Utf16ToUtf8(key) + ";"; }
    std::string log;
};

TEST(SettingsGeneral, OkAppliesTheSizeBeforeSnappingAndTheModeFromTheRadioChoice) {
    RecordingTarget target;
    // The fields are edit mode, snapping, the size as typed, the radio choice and the hot key,
    // which is left at its default here. Choice 1 becomes taskbar mode 2, and -1, no choice,
    // becomes mode 0.
    ApplyGeneralPage({false, true, u"12abc", 1}, target);
    EXPECT_EQ(target.log, "size 12;edit off;snap on;taskbar 2;key Ctrl+Alt+L;");
    // A fresh target, because the log keeps growing across calls.
    RecordingTarget none;
    ApplyGeneralPage({true, false, u"250", -1, u"None"}, none);
    EXPECT_EQ(none.log, "size 100;edit on;snap off;taskbar 0;key None;");
}

// The workspace as the settings pages see it, over the test page collection.
class FakeWorkspace : public CXSettingsWorkspace {
public:
    CXPageCollection& Pages() override { return ws; }
    int CurrentPage() const override { return ws.selected; }
    // Place and colour arrive inside the record, so the rectangles compared in the tests have also
    // passed through that encoding. The tree returned belongs to the new panel in ws, and the
    // caller only fills it.
    CXTreeDoc* AddPanelOnPage(int page, const CXArchive& record, TextView name) override {
        Rect rect;
        Colour colour = kWhite;
        ReadPanelRecord(record, rect, colour);
        return &ws.AddPanel(page, Text(name), rect, colour)->tree();
    }
    // The 0 is the sideways shift: panels move vertically and keep their columns.
    void MovePanelsDown(int page, int dy) override { ws.ShiftPanels(page, 0, dy); }
    void PagesChanged() override { ++changes; }
    // What changes between Begin and End becomes one step of the undo history, so RunImport has to
    // bracket all its work with this pair.
    void BeginStep() override { ws.undo().Begin(); }
    void EndStep() override { ws.undo().End(); }

    TestWorkspace ws;
    int changes = 0;
};

std::string UrlFile(const std::string& url) {
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

class SettingsImport : public ::testing::Test {
protected:
    // The files give three favourites and two bookmarks, with a.example in both under different
    // titles, so that duplicates are told by address. The workspace starts with one page whose
    // panels have their tops at 100 and 250.
    void SetUp() override {
        // Written before A, although the panel is expected to show A first, so the order tested is
        // not that of creation.
        folder_.Write("Favorites/b.url", UrlFile("http://b.example/"));
        folder_.Write("Favorites/A.url", UrlFile("http://a.example/"));
        folder_.Write("Favorites/Zed/c.url", UrlFile("http://c.example/"));
        folder_.Write("profile/bookmarks.html",
                      "<DL><p><DT><A HREF=\"http://a.example/\">Again A</A>"
                      "<DT><A HREF=\"http://f.example/\">Fox</A></DL>");
        folder_.MakeFolder("empty");
        work_.ws.AddPage(u"Main", 0x102030);
        work_.ws.NewPanel(u"Top", {40, 100, 340, 300});
        work_.ws.NewPanel(u"Low", {400, 250, 700, 450});
        work_.ws.selected = 0;
    }
    Text Favorites() const { return folder_.Path() + u"Favorites\\"; }
    Text Profile() const { return folder_.Path() + u"profile\\"; }
    BookmarkSource Explorer() const {
        return BrowserFolderSource(ImportBrowser::kInternetExplorer, Favorites());
    }
    BookmarkSource Firefox() const { return BrowserFolderSource(ImportBrowser::kFirefox, Profile()); }
    // Neither index is checked against its range, so tests assert the page and panel counts before
    // they use it.
    CXDocPanel& PanelOf(int page, int panel) { return *work_.ws.Page(page)->panels[size_t(panel)]; }

    TestFolder folder_;
    FakeWorkspace work_;
};

TEST_F(SettingsImport, BothBrowsersIntoANewPageSideBySide) {
    // The request holds the sources, the target page, where -1 asks for a new one, and whether
    // links already present are left out.
    const ImportOutcome outcome = RunImport({{Explorer(), Firefox()}, -1, true}, work_);
    EXPECT_EQ(outcome.message,
              u"3 links imported from Internet Explorer (3 found, 0 already present, 0 unreadable)\n"
              u"1 links imported from Mozilla Firefox (2 found, 1 already present, 0 unreadable)\n");
    EXPECT_FALSE(outcome.failed);
    ASSERT_EQ(work_.ws.PageCount(), 2);
    EXPECT_EQ(work_.ws.PageName(1), u"Imported links");
    EXPECT_EQ(work_.ws.PageColour(1), Colour(0xE0CBB0));
    EXPECT_EQ(work_.ws.selected, 1);
    ASSERT_EQ(work_.ws.PanelCount(1), 2);
    const CXDocPanel& ie = PanelOf(1, 0);
    const CXDocPanel& ff = PanelOf(1, 1);
    EXPECT_EQ(ie.name, u"Internet Explorer");
    // The first panel is 500 wide and 300 high and starts 15 below the top. The next one begins
    // after a gap of 10, at 510.
    EXPECT_EQ(ie.rect, (Rect{0, 15, 500, 315}));
    EXPECT_EQ(ie.colour, kImportPanelColour);
    // Each line is the depth and the name. Groups come before links, and a favourite is named
    // after its file without the ending.
    EXPECT_EQ(Outline(ie.tree()), "0 Zed\n1 c\n0 A\n0 b\n");
    EXPECT_EQ(ff.name, u"Mozilla Firefox");
    EXPECT_EQ(ff.rect, (Rect{510, 15, 1010, 315}));
    // What the import brought counts as present: the favourite A that Firefox repeats stays out.
    EXPECT_EQ(Outline(ff.tree()), "0 Fox\n");
    // One notice for the whole import, although it made a page and two panels.
    EXPECT_EQ(work_.changes, 1);
}

TEST_F(SettingsImport, AnImportIsTakenBackAsOneStep) {
    // Both targets are tried, since a new page and the shifting of panels on an existing one are
    // different changes to take back.
    for (const int target : {-1, 0}) {
        const std::vector<Text> before = work_.ws.PageTexts();
        RunImport({{Explorer(), Firefox()}, target, true}, work_);
        const std::vector<Text> after = work_.ws.PageTexts();
        ASSERT_NE(after, before);
        ASSERT_TRUE(work_.ws.undo().Undo());
        EXPECT_EQ(work_.ws.PageTexts(), before);
        // After one Undo nothing is left to undo, which shows that the import recorded a single
        // step.
        EXPECT_FALSE(work_.ws.undo().CanUndo());
        ASSERT_TRUE(work_.ws.undo().Redo());
        EXPECT_EQ(work_.ws.PageTexts(), after);
        ASSERT_TRUE(work_.ws.undo().Undo());
        // The step was undone again just before, and clearing removes what could still be redone,
        // so the next target starts from the same pages and an empty history.
        work_.ws.undo().Clear();
    }
}

TEST_F(SettingsImport, IntoAnExistingPageMovesItsPanelsBelowTheStrip) {
    const ImportOutcome outcome = RunImport({{Firefox()}, 0, true}, work_);
    // Both links come in, since the a.example favourite was not imported here and so is not in the
    // workspace.
    EXPECT_EQ(outcome.message,
              u"2 links imported from Mozilla Firefox (2 found, 0 already present, 0 unreadable)\n");
    ASSERT_EQ(work_.ws.PageCount(), 1);
    EXPECT_EQ(work_.ws.selected, 0);
    ASSERT_EQ(work_.ws.PanelCount(0), 3);
    // The highest panel started at 100: every panel moves down by 315 - 100.
    EXPECT_EQ(PanelOf(0, 0).rect.top, 315);
    // The same shift of 215 for the second panel, 250 + 215 = 465, so the distance between the two
    // is kept.
    EXPECT_EQ(PanelOf(0, 1).rect.top, 465);
    EXPECT_EQ(PanelOf(0, 2).name, u"Mozilla Firefox");
    EXPECT_EQ(PanelOf(0, 2).rect, (Rect{0, 15, 500, 315}));

    // A page whose panels are all below the strip keeps them where they are.
    FakeWorkspace low;
    low.ws.AddPage(u"Low", kWhite);
    low.ws.NewPanel(u"P", {0, 400, 100, 500});
    RunImport({{Firefox()}, 0, true}, low);
    // The strip ends at 315 and this panel starts at 400, so there is nothing to make room for.
    EXPECT_EQ(low.ws.Page(0)->panels[0]->rect.top, 400);
}

TEST_F(SettingsImport, ExcludingExistingLinks) {
    // Differs from the favourite's address in letter case alone, and still has to count as the
    // same link.
    AddNode(work_.ws.Tree(0, 0), nullptr, u"mine", std::make_unique<CXObjWeb>(u"HTTP://A.example/"));
    AddNode(work_.ws.Tree(0, 0), nullptr, u"f", std::make_unique<CXObjWeb>(u"http://f.example/"));
    // Checked: the links already present are left out, and a browser with none left makes no panel.
    ImportOutcome outcome = RunImport({{Explorer(), Firefox()}, -1, true}, work_);
    EXPECT_EQ(outcome.message,
              u"2 links imported from Internet Explorer (3 found, 1 already present, 0 unreadable)\n"
              u"0 links imported from Mozilla Firefox (2 found, 2 already present, 0 unreadable)\n");
    ASSERT_EQ(work_.ws.PageCount(), 2);
    ASSERT_EQ(work_.ws.PanelCount(1), 1);
    // A is missing because the panel on the first page already holds its address.
    EXPECT_EQ(Outline(PanelOf(1, 0).tree()), "0 Zed\n1 c\n0 b\n");
    // Unchecked: everything again.
    outcome = RunImport({{Explorer(), Firefox()}, -1, false}, work_);
    // By now the first import's links are in the workspace too, yet with the option off none is
    // counted as present.
    EXPECT_EQ(outcome.message,
              u"3 links imported from Internet Explorer (3 found, 0 already present, 0 unreadable)\n"
              u"2 links imported from Mozilla Firefox (2 found, 0 already present, 0 unreadable)\n");
}

TEST_F(SettingsImport, FailuresAndEmptyResults) {
    // A Favorites folder of .url files only, all present already, reports them as present (no
    // panel); a folder with nothing in it found nothing; a profile that is not there is the failure.
    folder_.Write("flat/a.url", UrlFile("http://a.example/"));
    AddNode(work_.ws.Tree(0, 0), nullptr, u"a", std::make_unique<CXObjWeb>(u"http://a.example/"));
    const BookmarkSource flat =
        BrowserFolderSource(ImportBrowser::kInternetExplorer, folder_.Path() + u"flat\\");
    const BookmarkSource empty =
        BrowserFolderSource(ImportBrowser::kInternetExplorer, folder_.Path() + u"empty\\");
    const BookmarkSource missing =
        BrowserFolderSource(ImportBrowser::kFirefox, folder_.Path() + u"nowhere\\");
    // Taken after the node was added, so the comparison below sees only what the import leaves
    // behind.
    const std::vector<Text> before = work_.ws.PageTexts();

    // Each source gets its own line in the message, in the order given, and one failure is enough
    // to set failed for the whole outcome.
    ImportOutcome outcome = RunImport({{flat, empty, missing}, -1, true}, work_);
    EXPECT_EQ(outcome.message,
              u"0 links imported from Internet Explorer (1 found, 1 already present, 0 unreadable)\n"
              u"nothing found in Internet Explorer\n"
              u"Import from Mozilla Firefox failed (not found)\n");
    EXPECT_TRUE(outcome.failed);
    // No "Imported links" page is left behind without a panel, and the page shown before is back.
    EXPECT_EQ(work_.ws.PageTexts(), before);
    EXPECT_EQ(work_.ws.selected, 0);

    // One failing browser does not stop the other, which then takes the first place.
    outcome = RunImport({{missing, Explorer()}, -1, false}, work_);
    EXPECT_EQ(outcome.message,
              u"Import from Mozilla Firefox failed (not found)\n"
              u"3 links imported from Internet Explorer (3 found, 0 already present, 0 unreadable)\n");
    ASSERT_EQ(work_.ws.PageCount(), 2);
    // The failed source takes up no column, so the panel starts at the left edge instead of at
    // 510.
    EXPECT_EQ(PanelOf(1, 0).rect.left, 0);
}

TEST_F(SettingsImport, ALinkTwiceInOneImportComesInOnce) {
    // c.example/ again at the top of the favourites and twice in Firefox, in other letter cases.
    folder_.Write("Favorites/again.url", UrlFile("http://C.example/"));
    // Replaces the bookmarks written by SetUp. Explorer now finds 4 links, one of them a repeat;
    // Firefox finds 3, of which c came in with Explorer and F.example repeats its own f.example.
    // Repeats within the import are reported as already present.
    folder_.Write(
        "profile/bookmarks.html",
        "<DL><p><DT><A HREF=\"http://c.example/\">Fox c</A><DT><A HREF=\"http://f.example/\">Fox</A>"
        "<DT><A HREF=\"http://F.example/\">Fox again</A></DL>");
    ImportOutcome outcome = RunImport({{Explorer(), Firefox()}, -1, true}, work_);
    EXPECT_EQ(outcome.message,
              u"3 links imported from Internet Explorer (4 found, 1 already present, 0 unreadable)\n"
              u"1 links imported from Mozilla Firefox (3 found, 2 already present, 0 unreadable)\n");
    EXPECT_FALSE(outcome.failed);
    ASSERT_EQ(work_.ws.PanelCount(1), 2);
    // The one kept is the first the panel shows: the group's, above the top-level links.
    EXPECT_EQ(Outline(PanelOf(1, 0).tree()), "0 Zed\n1 c\n0 A\n0 b\n");
    // Of the two spellings of f.example the first one in the file is kept, with its title.
    EXPECT_EQ(Outline(PanelOf(1, 1).tree()), "0 Fox\n");
    // Unchecked, every one comes in.
    outcome = RunImport({{Explorer(), Firefox()}, -1, false}, work_);
    EXPECT_EQ(outcome.message,
              u"4 links imported from Internet Explorer (4 found, 0 already present, 0 unreadable)\n"
              u"3 links imported from Mozilla Firefox (3 found, 0 already present, 0 unreadable)\n");
}

TEST_F(SettingsImport, ASourceFoundEmptyIsReportedNotFailed) {
    folder_.MakeFolder("Empty favourites/Folder");
    // A script address is not taken as a link at all: the file counts neither as found nor as
    // unreadable.
    folder_.Write("Scripts only/run.url", UrlFile("javascript:alert(1)"));
    folder_.MakeFolder("profile without bookmarks");
    const std::vector<Text> before = work_.ws.PageTexts();
    const ImportOutcome outcome = RunImport(
        {{BrowserFolderSource(ImportBrowser::kInternetExplorer, folder_.Path() + u"Empty favourites\\"),
          BrowserFolderSource(ImportBrowser::kInternetExplorer, folder_.Path() + u"Scripts only\\"),
          BrowserFolderSource(ImportBrowser::kFirefox, folder_.Path() + u"profile without bookmarks\\")},
         -1,
         true},
        work_);
    EXPECT_EQ(outcome.message,
              u"nothing found in Internet Explorer\nnothing found in Internet Explorer\n"
              u"nothing found in Mozilla Firefox\n");
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.panels, 0);
    // No page is added for an import that brings nothing, even though a new one was asked for.
    EXPECT_EQ(work_.ws.PageTexts(), before);
}

// Stands in for the system's folders, with the browser data under the test's own directory. The
// paths come without a closing backslash, so the code under test has to add it.
class ImportFolders : public KnownFolders {
public:
    explicit ImportFolders(const TestFolder& dir) : base_(dir.Path()) {}
    Text Favorites() const override { return base_ + u"Favorites"; }
    Text RoamingAppData() const override { return base_ + u"Roaming"; }
    Text Desktop() const override { return Text(); }
    Text Documents() const override { return documents; }
    Text ProgramFiles() const override { return Text(); }
    Text StartMenuPrograms() const override { return Text(); }
    Text Profile() const override { return u"C:\\Users\\me"; }
    // Public, so that a test can clear it and play a system without a documents folder.
    Text documents = u"C:\\Users\\me\\Documents";

private:
    Text base_;
};

TEST(SettingsImportPage, OnlyBrowsersWithLinksAreTicked) {
    TestFolder dir;
    const ImportFolders known(dir);
    const Text profiles = dir.Path() + u"Roaming\\Mozilla\\Firefox\\Profiles\\";
    // Neither browser there: nothing ticked, the places shown as the platform names them.
    ImportRowDefault ie = DefaultImportRow(ImportBrowser::kInternetExplorer, known);
    ImportRowDefault ff = DefaultImportRow(ImportBrowser::kFirefox, known);
    // The favourites folder is shown even though it does not exist, whereas Firefox has no profile
    // to name and its field stays empty.
    EXPECT_EQ(ie.folder, dir.Path() + u"Favorites\\");
    EXPECT_FALSE(ie.found);
    EXPECT_EQ(ff.folder, u"");
    EXPECT_FALSE(ff.found);
    // Folders without a favourite, and a profile without bookmarks, are not found either.
    dir.MakeFolder("Favorites/Links");
    dir.Write("Favorites/Links/readme.txt", "x");
    dir.MakeFolder("Roaming/Mozilla/Firefox/Profiles/a.default");
    ie = DefaultImportRow(ImportBrowser::kInternetExplorer, known);
    ff = DefaultImportRow(ImportBrowser::kFirefox, known);
    EXPECT_FALSE(ie.found);
    // The only profile there is gets shown, but without bookmarks it does not tick the row.
    EXPECT_EQ(ff.folder, profiles + u"a.default\\");
    EXPECT_FALSE(ff.found);
    // One favourite deep down, one profile with bookmarks.
    dir.Write("Favorites/Links/Deep/x.URL", UrlFile("http://x/"));
    // An empty list is enough: the row goes by the presence of the bookmarks file, not by links in
    // it.
    dir.Write("Roaming/Mozilla/Firefox/Profiles/b.work/bookmarks.html", "<DL></DL>");
    ie = DefaultImportRow(ImportBrowser::kInternetExplorer, known);
    ff = DefaultImportRow(ImportBrowser::kFirefox, known);
    // The search goes down through subfolders and accepts the ending in capitals.
    EXPECT_TRUE(ie.found);
    EXPECT_TRUE(ff.found);
    // The profile with bookmarks is preferred, although a.default comes first by name.
    EXPECT_EQ(ff.folder, profiles + u"b.work\\");
}

TEST(SettingsExportPage, EmptyFieldsTakeTheDefaultsAndRelativeFoldersAreRefused) {
    TestFolder dir;
    ImportFolders known(dir);
    // A default folder gets a closing backslash, while a folder that was typed is shown as it
    // stands.
    EXPECT_EQ(ExportFolderShown(u"", known), u"C:\\Users\\me\\Documents\\");
    EXPECT_EQ(ExportFolderShown(u"D:\\Out\\", known), u"D:\\Out\\");
    EXPECT_EQ(ExportNameShown(u""), u"Linkcellar");
    EXPECT_EQ(ExportNameShown(u"links"), u"links");
    // Accepted are a drive followed by a slash of either kind, and a network share. "C:out" and
    // "\out" are refused because Windows completes them from the current directory or the current
    // drive, so the file's place would depend on the process.
    const struct {
        const char16_t *folder, *name, *path;  // path empty: refused
    } cases[] = {
        {u"", u"", u"C:\\Users\\me\\Documents\\Linkcellar.htm"},
        {u"", u"links", u"C:\\Users\\me\\Documents\\links.htm"},
        {u"D:\\Out", u"", u"D:\\Out\\Linkcellar.htm"},
        {u"d:/out/", u"x", u"d:/out/x.htm"},
        {u"\\\\server\\share", u"x", u"\\\\server\\share\\x.htm"},
        {u"out", u"x", u""},
        {u"..\\out", u"x", u""},
        {u"\\out", u"x", u""},
        {u"C:out", u"x", u""},
        {u"C:", u"x", u""},
        {u"\\\\", u"x", u""},
        {u" ", u"x", u""},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that a refusal also empties the path, so that no earlier value
        // is left in it.
        Text path = u"old";
        EXPECT_EQ(ExportPathOfPage(c.folder, c.name, known, path), *c.path != 0) << Utf16ToUtf8(c.folder);
        EXPECT_EQ(path, c.path) << Utf16ToUtf8(c.folder);
    }
    EXPECT_EQ(ExportFolderNotFullMessage(u"out"), u"The folder 'out' is not a full path");
    // Without a documents folder, the profile's.
    known.documents.clear();
    EXPECT_EQ(ExportFolderShown(u"", known), u"C:\\Users\\me\\");
}

TEST(SettingsPaths, ExportAndBackupFiles) {
    // A backslash is put in unless the folder already ends with a slash of either kind. Empty
    // fields get no defaults at this level, so two empty texts give just ".htm"; ExportPathOfPage
    // is what fills them in.
    EXPECT_EQ(ExportFilePath(u"C:\\Out", u"links"), u"C:\\Out\\links.htm");
    EXPECT_EQ(ExportFilePath(u"C:\\Out/", u"links"), u"C:\\Out/links.htm");
    EXPECT_EQ(ExportFilePath(u"", u""), u".htm");
    // The ending is added only if the name lacks it. Letter case does not matter in that test, and
    // a name that has it keeps its own spelling.
    EXPECT_EQ(BackupFilePath(u"C:\\B\\", u"mybackup"), u"C:\\B\\mybackup.bkp");
    EXPECT_EQ(BackupFilePath(u"C:\\B\\", u"MYBACKUP.BKP"), u"C:\\B\\MYBACKUP.BKP");
    EXPECT_EQ(BackupFilePath(u"C:\\B", u"x.Bkp"), u"C:\\B\\x.Bkp");
    EXPECT_EQ(FileExistsQuestion(u"C:\\a.htm"),
              u"The file 'C:\\a.htm' already exists.\nReplace existing file?");
}

TEST(SettingsPaths, BackupListHoldsTheBackupFilesOnly) {
    TestFolder folder;
    folder.Write("2026-01-02-auto.bkp", "x");
    folder.Write("MINE.BKP", "x");
    folder.Write("notes.txt", "x");
    // A folder whose name has the right ending must not be offered as a backup.
    folder.MakeFolder("folder.bkp");
    std::vector<Text> names = ListBackupFiles(folder.Path());
    // Sorted here so that the test does not depend on the order in which the folder is read.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<Text>{u"2026-01-02-auto.bkp", u"MINE.BKP"}));
    // A folder that is missing, or an empty path, gives an empty list and no error.
    EXPECT_TRUE(ListBackupFiles(folder.Path() + u"missing\\").empty());
    EXPECT_TRUE(ListBackupFiles(u"").empty());
}

}  // namespace
}  // namespace lc

/*
 * Checks how pages become record text and files, and how they come back. The first tests stay in
 * memory, passing text through CXArchive, WritePage and ReadPage; the PageFiles tests use a
 * temporary folder and the load and save calls of the workspace. PageFileMap is tested with plain
 * indexes and decides which file number belongs to which page, so that a file that could not be
 * read is not written over. A load has to come before a save, since the save relies on what the
 * load found. Results are mostly compared as page texts, which cover names, colours, places and
 * items in one string.
 */
#include "model/page_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "model/backup.h"
#include "model/page_file_map.h"
#include "model/tree_node.h"
#include "tests/unit/model_store/workspace_fixture.h"
#include "util/file.h"

namespace lc {
namespace {

using test::AddNode;
using test::Outline;
using test::TestWorkspace;

// Gives the record text of one page without a file, so a test can compare it character by
// character.
Text WrittenPage(const TestWorkspace& ws, int index = 0) {
    CXArchive archive;
    WritePage(ws, index, archive);
    return archive.text();
}

// LoadText has to follow SetText before ReadPage can walk the records. ReadPage then adds a page
// to the workspace, even for text without records.
void ReadText(TestWorkspace& ws, TextView text) {
    CXArchive archive;
    archive.SetText(Text(text));
    archive.LoadText();
    ReadPage(archive, ws);
}

TEST(PageFile, WritesTheRecordLinesOfAPage) {
    TestWorkspace ws;
    ws.AddPage(u"Main", 0xE0CBB0);
    CXTreeModel& tree = ws.NewPanel(u"Links", {765, 180, 990, 645}, 0xA8D7B6).tree();
    CXTreeNode* news = AddNode(tree, nullptr, u"News", std::make_unique<CXObjGroup>());
    AddNode(tree, news, u"Example", std::make_unique<CXObjWeb>(u"https://example.org/"));
    AddNode(tree, nullptr, u"Todo", std::make_unique<CXObjText>(20, u"a\r\nb"));
    CXTreeNode* search = AddNode(tree, nullptr, u"Search", std::make_unique<CXObjWeb>(u"q=$param$"));
    // Setting the parameter puts a TAB and the value into the node text, which is why the expected
    // record reads Search, TAB, red fox while the target keeps its placeholder.
    tree.SetNodeText(search, TK_PARAM, u"red fox");
    ws.NewPanel(u"Empty", {0, 0, 100, 50}, 0x000000);

    // Places are written as left, top, width and height, so 765 to 990 becomes 225. Colours go
    // lowest byte first: 0xE0CBB0 gives b0cbe0. No line break follows the last record.
    EXPECT_EQ(WrittenPage(ws),
              u"pag=Main\r\ncol=b0cbe0\r\n"
              u"wnd=Links\r\npos=765,180,225,465\r\ncol=b6d7a8\r\n"
              u"grp=0,News\r\nweb=1,Example\r\nhttps://example.org/\r\n"
              u"txt=0,Todo\r\nsiz=20\r\na\r\nb\r\n"
              u"web=0,Search\tred fox\r\nq=$param$\r\n"
              u"wnd=Empty\r\npos=0,0,100,50\r\ncol=000000");

    // Hidden nodes are written too.
    tree.ApplyFilter(u"todo");
    // Makes sure the filter really hid the group; without this the check below would pass and
    // prove nothing.
    ASSERT_TRUE(news->IsHidden());
    EXPECT_NE(WrittenPage(ws).find(u"grp=0,News\r\nweb=1,Example"), Text::npos);
}

TEST(PageFile, PageTextsRoundTripByteForByte) {
    // The texts are already in the writer's own form, with pos before col, or they could not come
    // back unchanged. In the note bodies a backslash stands before a line whose fourth character
    // is an equals sign, which would otherwise read as a record key, and before a line that itself
    // starts with a backslash. A line such as ab=c has the sign in third place and goes without.
    const char16_t* texts[] = {
        u"pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=765,180,225,465\r\ncol=b6d7a8\r\ngrp=0,News\r\n"
        u"web=1,Example\r\nhttps://example.org/\r\ntxt=0,Todo\r\nsiz=20\r\na\r\nb",
        u"pag=Empty page\r\ncol=ffffff",
        u"pag=P, with "
        u"commas\r\ncol=010203\r\nwnd=A\r\npos=-10,-20,300,200\r\ncol=fedcba\r\nwnd=B\r\npos=1,2,3,4\r\n"
        u"col=000000\r\ngrp=0,a,b,c\r\ngrp=1,x\r\ngrp=2,y\r\nfil=3,f\r\nC:\\f.txt\r\ndir=1,d\r\nD:\\\r\n"
        u"grp=0,top",
        // Tricky bodies and targets: escapes, empty lines, key-like lines, empty blocks.
        u"pag=T\r\ncol=000000\r\nwnd=W\r\npos=0,0,300,200\r\ncol=ffffff\r\n"
        u"txt=0,n1\r\nsiz=0\r\n\\abc=def\r\n\\\\\\server\r\nab=c\r\n\r\n\r\n\\ ab=c\r\n x=y\r\n"
        u"txt=0,n2\r\nsiz=-5\r\n\r\n\\a=b=\r\n"
        u"txt=0,n3\r\nsiz=150\r\n\r\n"
        u"web=0,\r\n\r\n"
        u"web=0,S\tp\u00E9\r\nhttps://s.example/?q=$param$&r=$param$\r\n"
        u"fil=0,\u0142\u00F3d\u017A \U0001F600\r\nC:\\\u0142\\x.pdf",
    };
    for (const char16_t* text : texts) {
        TestWorkspace ws;
        ReadText(ws, text);
        ASSERT_EQ(ws.PageCount(), 1);
        EXPECT_EQ(WrittenPage(ws), text);
    }
}

TEST(PageFile, ReadPageLevelRules) {
    struct Case {
        const char* what;
        const char16_t* records;
        const char* outline;
    };
    // A level up to one deeper than the item before is taken as it stands; a bigger step makes the
    // item a sibling of the one before. Levels count as placed, not as written: with 0, 1, 5, 2
    // the third item lands on level 1, so the fourth, at 2, becomes its child. The huge level
    // shows that the comparison must not overflow.
    const Case cases[] = {
        {"pre-order levels", u"grp=0,a\r\ngrp=1,b\r\ngrp=2,c\r\ngrp=1,d\r\ngrp=0,e",
         "0 a\n1 b\n2 c\n1 d\n0 e\n"},
        {"level 2 after level 0 is a sibling", u"grp=0,a\r\ngrp=2,b", "0 a\n0 b\n"},
        {"a skip after a sibling keeps the parent", u"grp=0,a\r\ngrp=1,b\r\ngrp=5,c\r\ngrp=2,d",
         "0 a\n1 b\n1 c\n2 d\n"},
        {"first item deeper than the panel", u"grp=3,a\r\ngrp=1,b\r\ngrp=0,c", "0 a\n1 b\n0 c\n"},
        {"no level and negative levels are ignored", u"grp=News\r\ngrp=-1,x\r\ngrp=0,a", "0 a\n"},
        {"a skip does not reach into an earlier group",
         u"grp=0,a\r\ngrp=1,b\r\ngrp=2,c\r\ngrp=0,d\r\ngrp=2,e", "0 a\n1 b\n2 c\n0 d\n0 e\n"},
        {"huge levels", u"grp=0,a\r\ngrp=2147483647,b\r\ngrp=1,c", "0 a\n0 b\n1 c\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorkspace ws;
        // The item ahead of the first panel has no tree to go to. It must neither show in the
        // outline nor make a panel of its own.
        ReadText(ws, Text(u"grp=0,before panel\r\nwnd=W\r\n") + c.records);
        ASSERT_EQ(ws.PageCount(), 1);
        ASSERT_EQ(ws.PanelCount(0), 1);
        EXPECT_EQ(Outline(ws.Tree(0, 0)), c.outline);
    }
}

TEST(PageFile, ItemsNestedDeeperThanATreeTakesAreKeptAtTheDeepestLevel) {
    Text text = u"wnd=W\r\n";
    const int levels = int(kMaxNodeLevel) + 3;  // two levels more than a tree takes
    // Levels run from 0 to kMaxNodeLevel + 2, so the last two records are too deep. The web item
    // at level 0 shows that reading goes on normally after them.
    for (int level = 0; level < levels; ++level) text += u"grp=" + FromInt(level) + u",g\r\n";
    text += u"web=0,after\r\nhttp://x";
    TestWorkspace ws;
    CXArchive archive;
    archive.SetText(text);
    archive.LoadText();
    // The first one too deep is moved up; the next, skipping a level, is a sibling by the usual rule.
    EXPECT_EQ(ReadPage(archive, ws), 1);
    const CXTreeModel& tree = ws.Tree(0, 0);
    // One node for each group and one for the web item; the root is not counted.
    EXPECT_EQ(tree.NodeCount(), size_t(levels) + 1) << "nothing is dropped";
    const CXTreeNode* deepest = tree.Root()->firstChild;
    while (deepest->firstChild) deepest = deepest->firstChild;
    EXPECT_EQ(deepest->level, kMaxNodeLevel);
    int siblings = 0;
    // The three are the group written at kMaxNodeLevel and the two deeper ones that were brought
    // up beside it.
    for (const CXTreeNode* n = deepest->parent->firstChild; n; n = n->nextSibling) ++siblings;
    EXPECT_EQ(siblings, 3) << "both join the deepest level";
    EXPECT_EQ(tree.Root()->lastChild->text(), u"after");
}

TEST(PageFile, ReadPageBuildsPagesPanelsAndItems) {
    TestWorkspace ws;
    // Panel B has neither place nor colour and is followed by a block that belongs to no item. The
    // defaults must apply, and the stray lines must not disturb the groups after them.
    ReadText(ws,
             u"pag=Main\r\ncol=b0cbe0\r\nwnd=A\r\ncol=b6d7a8\r\npos=765,180,225,465\r\ntxt=0,Todo\r\nsiz="
             u"20\r\nbody\r\n"
             u"web=0,Search\tv\r\nq=$param$\r\nwnd=B\r\n\r\nstray block\r\ngrp=0,g\r\ngrp=1,inner");
    ASSERT_EQ(ws.PageCount(), 1);
    EXPECT_EQ(ws.Page(0)->name, u"Main");
    EXPECT_EQ(ws.Page(0)->colour, 0xE0CBB0u);
    ASSERT_EQ(ws.PanelCount(0), 2);
    const CXDocPanel& a = *ws.Page(0)->panels[0];
    EXPECT_EQ(a.name, u"A");
    EXPECT_EQ(a.rect, (Rect{765, 180, 990, 645}));  // "col" before "pos" reads the same
    EXPECT_EQ(a.colour, 0xA8D7B6u);
    const CXDocPanel& b = *ws.Page(0)->panels[1];
    EXPECT_EQ(b.rect, kDefaultPanelRect);
    EXPECT_EQ(b.colour, kWhite);

    const CXTreeNode* note = a.tree().Root()->firstChild;
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->Has(NF_NOTE));
    // Reading binds the item as well: the note adds its size of 20 to the plain row height of 17.
    EXPECT_EQ(note->height, 17 + 20);
    EXPECT_EQ(a.tree().GetNodeText(note, TK_BODY), u"body");
    const CXTreeNode* search = note->nextSibling;
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->Has(NF_PARAM));
    // The v after the TAB in the node text replaces the placeholder in the target q=$param$.
    EXPECT_EQ(a.tree().GetNodeText(search, TK_TARGET), u"q=v");
    // Everything starts collapsed and unselected.
    const CXTreeNode* group = b.tree().Root()->firstChild;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->flags & (NF_EXPANDED | NF_SELECTED | NF_CURRENT), 0);
    EXPECT_EQ(Outline(b.tree()), "0 g\n1 inner\n");
}

TEST(PageFile, PagesWithoutHeaderOrRecords) {
    struct Case {
        const char16_t* text;
        int panels;
    };
    // ReadPage makes a page from any text, with the name noname and the colour white when there is
    // no header. Items without a wnd record before them do not bring a panel into being. LoadPage
    // is stricter and refuses a file that has no records.
    const Case cases[] = {
        {u"wnd=X\r\npos=1,2,3,4\r\ncol=000000", 1},
        {u"", 0},
        {u"just some text\r\nwithout=records", 0},
        {u"grp=0,orphan\r\nweb=0,w\r\nhttp://x", 0},
    };
    for (const Case& c : cases) {
        TestWorkspace ws;
        ReadText(ws, c.text);
        ASSERT_EQ(ws.PageCount(), 1);
        EXPECT_EQ(ws.Page(0)->name, u"noname");
        EXPECT_EQ(ws.Page(0)->colour, kWhite);
        EXPECT_EQ(ws.PanelCount(0), c.panels);
    }
    TestWorkspace ws;
    ReadText(ws, u"wnd=X\r\npos=1,2,3,4\r\ncol=000000");
    EXPECT_EQ(ws.Page(0)->panels[0]->name, u"X");
    // Width and height are added to the corner: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(ws.Page(0)->panels[0]->rect, (Rect{1, 2, 4, 6}));
    EXPECT_EQ(ws.Page(0)->panels[0]->colour, 0u);
}

TEST(PageFile, AFinalLineBreakEndsTheLastLine) {
    // As a text editor leaves a file: a line break after the last line, which is no part of it.
    for (const char16_t* end : {u"\r\n", u"\n", u"\r"}) {
        TestWorkspace ws;
        ReadText(ws, Text(u"pag=P\r\ncol=ffffff\r\nwnd=W\r\npos=1,2,3,4\r\ncol=ffffff\r\nweb=0,Last\r\n"
                          u"https://last.example/") +
                         end);
        const CXTreeNode* last = ws.Tree(0, 0).Root()->firstChild;
        ASSERT_NE(last, nullptr);
        // The target is the last line of the text, so a break that was not dropped would show up
        // at its end.
        EXPECT_EQ(ws.Tree(0, 0).GetNodeText(last, TK_TARGET), u"https://last.example/");
    }
    // A note whose body ends with line breaks keeps them, also as the last item of its file.
    for (const char16_t* body : {u"a\r\n", u"a\r\n\r\n", u"\r\n"}) {
        TestWorkspace ws;
        ws.AddPage(u"P", kWhite);
        AddNode(ws.NewPanel(u"W").tree(), nullptr, u"note", std::make_unique<CXObjText>(20, body));
        TestWorkspace back;
        // Reading drops one final line break, so the written text must be such that a body ending
        // in breaks still comes back whole.
        ReadText(back, WrittenPage(ws));
        EXPECT_EQ(back.PageTexts(), ws.PageTexts());
        EXPECT_EQ(back.Tree(0, 0).GetNodeText(back.Tree(0, 0).Root()->firstChild, TK_BODY), body);
    }
}

class PageFiles : public ::testing::Test {
protected:
    // The folder is emptied before the test as well as after it, because a run that broke off
    // leaves page files behind, and these would be loaded along with the new ones.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lc_store_pages_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    Text PathOf(const std::string& name) const { return Utf8ToUtf16((dir_ / name).string()); }
    std::filesystem::path dir_;
};

TEST_F(PageFiles, SaveAndLoadKeepTheFileBytes) {
    const Text text =
        u"pag=\u0142\r\ncol=b0cbe0\r\nwnd=W\r\npos=1,2,3,4\r\ncol=ffffff\r\nweb=0,w\r\nhttp://x";
    TestWorkspace ws;
    ReadText(ws, text);
    ASSERT_TRUE(SavePage(ws, 0, PathOf("page01.ini")));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(PathOf("page01.ini"), bytes));
    // Compares raw bytes, so the encoding and the mark at the start of the file count too, not
    // just the text.
    EXPECT_EQ(bytes, TextFileBytes(text));

    TestWorkspace loaded;
    ASSERT_TRUE(LoadPage(loaded, PathOf("page01.ini")));
    EXPECT_EQ(loaded.PageTexts(), std::vector<Text>{text});

    // An 8-bit file without the mark reads like its UTF-16 form.
    std::ofstream(dir_ / "page02.ini", std::ios::binary) << "pag=Plain\r\ncol=000000\r\nwnd=W\r\ngrp=0,g";
    // LoadPage appends to the pages already there, so this one gets index 1.
    ASSERT_TRUE(LoadPage(loaded, PathOf("page02.ini")));
    EXPECT_EQ(loaded.PageName(1), u"Plain");
    EXPECT_EQ(loaded.PanelCount(1), 1);

    // A file that is not there adds no page, and the count below stays at 2.
    EXPECT_FALSE(LoadPage(loaded, PathOf("page09.ini")));
    EXPECT_EQ(loaded.PageCount(), 2);
    EXPECT_FALSE(SavePage(ws, 0, PathOf("missing/page01.ini")));
}

TEST_F(PageFiles, DamagedFilesAreKeptNotReplaced) {
    const Text page = u"pag=Good\r\ncol=b0cbe0\r\nwnd=W\r\npos=1,2,3,4\r\ncol=ffffff\r\nweb=0,w\r\nhttp://x";
    // The mark and the characters with the high byte first: readable text, but in a byte order
    // that the loader does not accept.
    std::string bigEndian = "\xFE\xFF";
    for (char16_t c : page) bigEndian += {char(c >> 8), char(c & 0xFF)};
    std::string noise;
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(24);
    for (int i = 0; i < 5000; ++i) noise.push_back(char(random() & 0xFF));
    // The mark alone is built with its length. The last entry is readable text that has no page
    // records in it.
    const std::string damaged[] = {bigEndian, noise, "", std::string("\xFF\xFE", 2),
                                   "no records\r\nhere=at all"};
    const Text first = PathOf("page01.ini"), second = PathOf("page02.ini");
    const auto pathOf = [&](int i) { return i == 0 ? first : i == 1 ? second : PathOf("page03.ini"); };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.substr(0, 12));
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before LoadPage reads it.
        std::ofstream(dir_ / "page01.ini", std::ios::binary) << bytes;
        ASSERT_TRUE(WriteTextFile(second, page));
        TestWorkspace alone;
        EXPECT_FALSE(LoadPage(alone, first));
        EXPECT_EQ(alone.PageCount(), 0);

        // Not loaded: counted for the message, and its number is not written over.
        TestWorkspace ws;
        EXPECT_EQ(ws.LoadPages(2, 2, pathOf).failures, 1);
        EXPECT_EQ(ws.PageTexts(), std::vector<Text>{page});
        // The good page came from the second file and goes back there. The first number stays
        // taken by the file that did not load, whose bytes must be the same afterwards.
        ASSERT_TRUE(ws.SavePages(pathOf));
        std::string kept;
        ASSERT_TRUE(ReadWholeFile(first, kept));
        EXPECT_EQ(kept, bytes);
    }

    // The smallest page the program writes, and a UTF-8 file from a text editor, load; the second
    // is saved back in the program's own form, its characters unchanged.
    TestWorkspace empty;
    empty.AddPage(u"", kWhite);
    ASSERT_TRUE(SavePage(empty, 0, first));
    TestWorkspace ws;
    ASSERT_TRUE(LoadPage(ws, first));
    EXPECT_EQ(ws.PageTexts(), empty.PageTexts());
    std::ofstream(dir_ / "page02.ini", std::ios::binary)
        << "pag=B\xC3\xB6x\r\ncol=ffffff\r\nwnd=W\r\ngrp=0,\xE2\x82\xAC";
    ASSERT_TRUE(LoadPage(ws, second));
    EXPECT_EQ(ws.PageName(1), u"B\u00F6x");
    EXPECT_EQ(ws.Tree(1, 0).Root()->firstChild->text(), u"\u20AC");
    ASSERT_TRUE(SavePage(ws, 1, second));
    Text saved;
    ASSERT_TRUE(ReadTextFile(second, saved));
    // Nine characters take in the whole first line: four for pag=, three for the name and two for
    // the line break.
    EXPECT_EQ(saved.substr(0, 9), u"pag=B\u00F6x\r\n");
}

// What a document tells, and on which thread.
class ObserverLog : public CXWorkspaceObserver {
public:
    void OnPagesChanged() override { Note("pages"); }
    void OnPageSelected(int page) override { Note("selected " + std::to_string(page)); }
    void OnPanelsChanged(int page) override { Note("panels " + std::to_string(page)); }
    void OnNodeDeleting(CXTreeNode*) override { Note("deleting"); }

    std::vector<std::string> events;
    bool otherThread = false;

private:
    // Events are kept as plain text in the order they arrive, so two logs can be compared with one
    // check.
    void Note(std::string event) {
        if (std::this_thread::get_id() != caller_) otherThread = true;
        events.push_back(std::move(event));
    }
    // Set when the log is made, so the log has to be created on the thread that later loads the
    // pages.
    std::thread::id caller_ = std::this_thread::get_id();
};

TEST_F(PageFiles, LoadPagesGivesWhatLoadingEachFileInTurnGives) {
    // Enough files for several workers: a folder in one file's place (there, but never opened), a
    // gap, items nested too deep, an 8-bit file, and a count past the files.
    Text deep = u"pag=Deep\r\ncol=000000\r\nwnd=D\r\n";
    for (int level = 0; level < int(kMaxNodeLevel) + 3; ++level) deep += u"grp=" + FromInt(level) + u",g\r\n";
    // An empty entry means that no text file is written at that index: 1 becomes a folder, 2 stays
    // a gap and 4 gets its 8-bit file below. There are seven entries for eight paths, so the last
    // path never exists.
    const Text pages[] = {
        u"pag=One\r\ncol=b0cbe0\r\nwnd=A\r\npos=1,2,30,40\r\ncol=b6d7a8\r\ngrp=0,g\r\nweb=1,w\r\nhttp://a"
        u"\r\nwnd=B\r\npos=0,0,300,200\r\ncol=ffffff\r\ntxt=0,note\r\nsiz=20\r\nbody",
        u"", u"", deep, u"",
        u"pag=Six\r\ncol=123456\r\nwnd=C\r\ndir=0,d\r\nC:\\x",
        u"pag=Seven\r\ncol=ffffff",
    };
    std::vector<Text> paths;
    for (int i = 0; i < 8; ++i) paths.push_back(PathOf("page0" + std::to_string(i + 1) + ".ini"));
    for (size_t i = 0; i < std::size(pages); ++i) {
        if (!pages[i].empty()) {
            ASSERT_TRUE(WriteTextFile(paths[i], pages[i]));
        }
    }
    std::filesystem::create_directory(dir_ / "page02.ini");
    std::ofstream(dir_ / "page05.ini", std::ios::binary) << "pag=Plain\r\ncol=000000\r\nwnd=W\r\ngrp=0,g";
    const auto pathOf = [&](int i) { return paths[size_t(i)]; };

    // Loaded one file after the other, as the program did before it loaded them side by side.
    TestWorkspace oneByOne;
    ObserverLog expectedLog;
    oneByOne.AddObserver(&expectedLog);
    int expectedMovedUp = 0;
    // Stops before the eighth path. Files that fail add no page here, and the moved items add up
    // across the calls.
    for (int i = 0; i < 7; ++i) LoadPage(oneByOne, paths[size_t(i)], &expectedMovedUp);

    TestWorkspace ws;
    ObserverLog log;
    ws.AddObserver(&log);
    // Told of eight pages but only seven files. Indexes 1 and 2 fail and index 7 is past the
    // files, which makes three failures and leaves five pages.
    const PageFileMap::Result result = ws.LoadPages(8, 7, pathOf);
    EXPECT_EQ(result.failures, 3) << "the folder, the gap and the file past the last one";
    EXPECT_EQ(result.movedUp, 1);
    EXPECT_EQ(expectedMovedUp, 1);
    EXPECT_EQ(ws.PageTexts(), oneByOne.PageTexts());
    // Pages follow file order with the failures left out: One from index 0, Deep from 3 and Plain
    // from 4.
    EXPECT_EQ(ws.PageName(2), u"Plain");
    EXPECT_EQ(log.events, expectedLog.events);
    EXPECT_FALSE(log.otherThread) << "observers hear only on the caller's thread";
    EXPECT_EQ(ws.current(), 0);
    EXPECT_FALSE(ws.undo().CanUndo());

    // The folder keeps its number: the pages are written around it, and it stays a folder.
    ASSERT_TRUE(ws.SavePages(pathOf));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "page02.ini"));
    // Five pages go to the indexes 0, 2, 3, 4 and 5. The gap is used again and the folder is
    // skipped, so the count must reach 6 for the last page to be found.
    EXPECT_EQ(ws.StoredPageCount(), 6);
    TestWorkspace again;
    EXPECT_EQ(again.LoadPages(ws.StoredPageCount(), 7, pathOf).failures, 1);
    EXPECT_EQ(again.PageTexts(), ws.PageTexts());

    // One page, on the caller's thread alone, and an empty folder.
    TestWorkspace one;
    EXPECT_EQ(one.LoadPages(1, 1, pathOf).failures, 0);
    EXPECT_EQ(one.PageTexts(), std::vector<Text>{pages[0]});
    TestWorkspace none;
    EXPECT_EQ(none.LoadPages(0, 0, pathOf).failures, 0);
    EXPECT_EQ(none.PageCount(), 0);
    // A load that finds nothing still counts as done, which sets an empty document apart from one
    // not loaded yet.
    EXPECT_TRUE(none.loaded());
}

TEST_F(PageFiles, ALoadGoingOnLeavesTheDocumentAloneAndHandsOverTheFirstFileEarly) {
    const Text pages[] = {
        u"pag=One\r\ncol=b0cbe0\r\nwnd=A\r\npos=1,2,30,40\r\ncol=b6d7a8\r\ngrp=0,g\r\nweb=1,w\r\nhttp://a",
        u"",
        u"pag=Three\r\ncol=123456\r\nwnd=C\r\npos=0,0,300,200\r\ncol=ffffff\r\ntxt=0,note\r\nsiz=20\r\nbody",
        u"pag=Four\r\ncol=ffffff\r\nwnd=D\r\ndir=0,d\r\nC:\\x",
    };
    std::vector<Text> paths;
    for (int i = 0; i < 4; ++i) {
        paths.push_back(PathOf("page0" + std::to_string(i + 1) + ".ini"));
        if (!pages[i].empty()) {
            ASSERT_TRUE(WriteTextFile(paths.back(), pages[i]));
        }
    }
    // The paths are held by reference, so they have to outlive the loads started below.
    const auto pathOf = [&](int i) { return paths[size_t(i)]; };
    TestWorkspace expected;
    ObserverLog expectedLog;
    expected.AddObserver(&expectedLog);
    // The ordinary load of the same files gives the pages and events that the split load has to
    // match.
    expected.LoadPages(4, 4, pathOf);

    TestWorkspace ws;
    ObserverLog log;
    ws.AddObserver(&log);
    // The last argument is the index of the file whose page is wanted early; 2 is the page named
    // Three, behind the gap.
    std::unique_ptr<CXPageLoading> loading = ws.StartLoadingPages(4, 4, pathOf, 2);
    CXDocPage* first = loading->FirstPage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, u"Three");
    ASSERT_EQ(first->panels.size(), 1u);
    EXPECT_EQ(first->panels[0]->tree().Root()->firstChild->text(), u"note");
    EXPECT_EQ(ws.PageCount(), 0) << "nothing joins before the load is finished";
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(ws.loaded());
    // The loading object is handed over here. The pages and their events reach the document in
    // this call, on the calling thread.
    const PageFileMap::Result result = ws.FinishLoadingPages(std::move(loading));
    EXPECT_EQ(result.failures, 1) << "the gap";
    // Index 1 in the document, though it came from file index 2, because the gap gives no page.
    EXPECT_EQ(ws.Page(1), first) << "the page handed over early is the one the document takes";
    EXPECT_EQ(ws.PageTexts(), expected.PageTexts());
    EXPECT_EQ(log.events, expectedLog.events);
    EXPECT_FALSE(log.otherThread);

    // Undo starts from the pages as loaded: a change to one page, taken back, leaves the other
    // pages' objects as they were.
    const CXDocPage* fourth = ws.Page(2);
    ws.SetPageName(0, u"Renamed");
    ASSERT_TRUE(ws.undo().Undo());
    EXPECT_EQ(ws.PageTexts(), expected.PageTexts());
    EXPECT_EQ(ws.Page(1), first);
    EXPECT_EQ(ws.Page(2), fourth);

    // A first file that does not load, or is not tried, hands over nothing.
    for (int firstFile : {1, 9}) {
        TestWorkspace other;
        std::unique_ptr<CXPageLoading> pending = other.StartLoadingPages(4, 4, pathOf, firstFile);
        EXPECT_EQ(pending->FirstPage(), nullptr) << firstFile;
        EXPECT_EQ(other.FinishLoadingPages(std::move(pending)).failures, 1);
        EXPECT_EQ(other.PageTexts(), expected.PageTexts());
    }
    // A load dropped unfinished is waited for and leaves the document empty.
    TestWorkspace dropped;
    dropped.StartLoadingPages(4, 4, pathOf, 0).reset();
    EXPECT_EQ(dropped.PageCount(), 0);
}

TEST(PageFileMap, WhichFilesLoadAndWhereThePagesGo) {
    // Files are 0-based indexes: 0 is page01.ini. "Locked" files exist but cannot be opened.
    struct Case {
        // The count is what the settings claim and present is how far files were found; the two
        // may disagree in either direction.
        const char* what;
        int count, present;
        std::vector<int> loadable, locked;
        int failures;
        std::vector<int> loads;        // the indexes tried that loaded, in order
        std::vector<int> filesOfNext;  // where the loaded pages and one added page are written
        int stored;
    };
    // A file that is missing gives its number back, while one that is there but fails keeps it.
    // With 0 and 2 loaded and 1 locked, three pages go to 0, 2 and 3, and the stored count is 4.
    // The stored count also covers a locked file behind the last page: with 2 locked, two pages go
    // to 0 and 1, yet 3 is stored. The huge count is settled by subtraction, 2147483647 - 2, not
    // by trying each number.
    const Case cases[] = {
        {"counted and all there", 2, 2, {0, 1}, {}, 0, {0, 1}, {0, 1, 2}, 3},
        {"a missing file in the count", 3, 3, {0, 2}, {}, 1, {0, 2}, {0, 1, 2}, 3},
        {"a locked file keeps its number", 3, 3, {0, 2}, {1}, 1, {0, 2}, {0, 2, 3}, 4},
        {"a count past the files is not tried", 2147483647, 2, {0, 1}, {}, 2147483645, {0, 1}, {0, 1, 2}, 3},
        {"without a count every file found loads", 0, 3, {0, 2}, {}, 0, {0, 2}, {0, 1, 2}, 3},
        {"a negative count is none", -5, 1, {0}, {}, 0, {0}, {0, 1}, 2},
        {"without a count a locked file is kept too", 0, 2, {1}, {0}, 1, {1}, {1, 2}, 3},
        {"an empty folder", 0, 0, {}, {}, 0, {}, {0}, 1},
        {"files past the count load too", 1, 3, {0, 1, 2}, {}, 0, {0, 1, 2}, {0, 1, 2, 3}, 4},
        {"past the count a gap is no failure", 1, 4, {0, 3}, {}, 0, {0, 3}, {0, 1, 2}, 3},
        {"past the count a locked file is kept", 1, 3, {0}, {2}, 1, {0}, {0, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto in = [](const std::vector<int>& v, int i) {
            return std::find(v.begin(), v.end(), i) != v.end();
        };
        std::vector<int> loads;
        PageFileMap map;
        EXPECT_FALSE(map.loaded());
        // The first callback says whether a file is there, the second whether it loads. Their
        // difference is what marks a file as locked: there, but not loaded.
        const PageFileMap::Result r = map.LoadAll(
            c.count, c.present, [&](int i) { return in(c.loadable, i) || in(c.locked, i); },
            [&](int i, PageFileMap::Result&) {
                if (!in(c.loadable, i)) return false;
                loads.push_back(i);
                return true;
            });
        EXPECT_TRUE(map.loaded());
        EXPECT_EQ(r.failures, c.failures);
        EXPECT_EQ(loads, c.loads);
        // One page more than was loaded, to see which number a new page would get.
        const int pages = int(loads.size()) + 1;
        EXPECT_EQ(map.FilesOf(pages), c.filesOfNext);
        EXPECT_EQ(map.StoredPageCount(pages), c.stored);
    }
}

// A page file past the page count is shown, never written over unread; the files of pages deleted
// since the load go with the save that writes the rest.
TEST_F(PageFiles, FilesPastTheCountAreLoadedAndTheFilesOfDeletedPagesGoWithTheSave) {
    std::vector<Text> paths;
    for (int i = 0; i < 4; ++i) paths.push_back(PathOf("page0" + std::to_string(i + 1) + ".ini"));
    const auto pathOf = [&](int i) { return paths[size_t(i)]; };
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(WriteTextFile(paths[size_t(i)], u"pag=P" + FromInt(i + 1) + u"\r\ncol=ffffff"));

    TestWorkspace ws;
    const PageFileMap::Result result = ws.LoadPages(2, 4, pathOf);
    EXPECT_EQ(result.failures, 0);
    // Indexes from 0, so these are page03.ini and page04.ini, the files found beyond the count of
    // 2.
    EXPECT_EQ(result.uncounted, (std::vector<int>{2, 3}));
    ASSERT_EQ(ws.PageCount(), 4);
    EXPECT_EQ(ws.PageName(3), u"P4");

    // The same index twice removes two pages: after P2 is gone, P3 has moved to index 1. P1 and P4
    // remain, and P4 is saved as page02.ini.
    ws.RemovePage(1);
    ws.RemovePage(1);
    ASSERT_TRUE(ws.SavePages(pathOf));
    EXPECT_EQ(ws.StoredPageCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "page03.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "page04.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "commit.ini"));
    TestWorkspace again;
    // The folder is still searched up to four files, so a page file left behind would show up as
    // uncounted.
    EXPECT_TRUE(again.LoadPages(2, 4, pathOf).uncounted.empty());
    EXPECT_EQ(again.PageTexts(), ws.PageTexts());
    EXPECT_EQ(again.PageName(1), u"P4");
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// A save writes only the pages changed since the last one (and those whose file number moved);
// after any save the folder holds exactly what writing every page would.
TEST_F(PageFiles, ASaveWritesOnlyWhatChangedAndTheFilesAreWhatWritingEveryPageGives) {
    std::vector<Text> paths;
    for (int i = 0; i < 8; ++i) paths.push_back(PathOf("page0" + std::to_string(i + 1) + ".ini"));
    const auto pathOf = [&](int i) { return paths[size_t(i)]; };
    for (int i = 0; i < 5; ++i) {
        // Not as the writer writes it (no panel colour): the first save writes it anew.
        ASSERT_TRUE(WriteTextFile(paths[size_t(i)], u"pag=P" + FromInt(i + 1) + u"\r\ncol=ffffff\r\nwnd=W\r\npos=0,0,9,9\r\ngrp=0,g" + FromInt(i)));
    }
    TestWorkspace ws;
    ws.LoadPages(5, 5, pathOf);
    ASSERT_EQ(ws.PageCount(), 5);
    // Compares the folder with the whole document: a file for each page with exactly its bytes,
    // and no file at the numbers after the last page. A page wrongly skipped by a save would show
    // here.
    const auto expectFolderIsTheWorkspace = [&] {
        const std::vector<Text> texts = ws.PageTexts();
        for (int file = 0; file < 8; ++file) {
            SCOPED_TRACE(file);
            if (file >= ws.PageCount()) {
                EXPECT_FALSE(FileExists(paths[size_t(file)]));
                continue;
            }
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(paths[size_t(file)], bytes));
            EXPECT_EQ(bytes, TextFileBytes(texts[size_t(file)]));
        }
    };
    // Returns how many pages the save wrote, after the folder has been checked, so the lines below
    // test the amount of work and the result together.
    const auto save = [&] {
        EXPECT_TRUE(ws.SavePages(pathOf));
        expectFolderIsTheWorkspace();
        return ws.PagesWritten();
    };
    EXPECT_EQ(save(), 5) << "the pages as read are written once";
    EXPECT_EQ(save(), 0);
    // Marks the point to which the undo loop further down goes back.
    ws.undo().Clear();

    // The reference stays with its page while pages are removed, moved and swapped. When the node
    // is deleted below, that page has come to index 3 again.
    CXTreeModel& tree = ws.Tree(3, 0);
    tree.SetText(tree.Root()->firstChild, u"renamed");
    EXPECT_EQ(save(), 1) << "one node renamed";
    ws.SetPanelRect(*ws.Page(2)->panels[0], Rect{5, 5, 50, 50});
    ws.SetPageName(0, u"First");
    EXPECT_EQ(save(), 2);
    ws.RemovePage(1);
    // Pages 2, 3 and 4 move down by one and so need writing to new files, though their content is
    // unchanged.
    EXPECT_EQ(save(), 3) << "the pages after the one deleted move to other files";
    ws.MovePage(3, 0);
    // The last of four pages goes to the front, which shifts the other three, so all four change
    // files.
    EXPECT_EQ(save(), 4);
    ws.SwapPages(0, 1);
    EXPECT_EQ(save(), 2);
    ws.AppendPage(u"New", kWhite);
    EXPECT_EQ(save(), 1);
    ws.AddPanel(1, u"Added", Rect{}, kWhite);
    tree.DeleteNode(tree.Root()->firstChild);
    // Two different pages: the new panel is on index 1 and the deleted node on index 3.
    EXPECT_EQ(save(), 2);
    while (ws.undo().Undo()) {
    }
    // Undo has to mark pages as changed just as an edit does. The number written is left open
    // here; the folder check inside save is what counts.
    save();
    ws.AddPanel(4, u"X", Rect{}, kWhite);
    // The loop above ended with nothing left to undo, so these calls take back the panel just
    // added and may then find nothing more.
    for (int i = 0; i < 3; ++i) ws.undo().Undo();
    save();
    while (ws.undo().Redo()) {
    }
    save();
}

TEST_F(PageFiles, AStoredPanelPlaceOffTheGridIsKeptWhereverItIsReadFrom) {
    // Another machine's grid, or none: snapping it here would be a change of its own, synced back.
    const Text text = u"pag=P\r\ncol=b0cbe0\r\nwnd=W\r\npos=7,22,296,196\r\ncol=ffffff\r\nweb=0,w\r\nhttp://x";
    // Written as bytes and not through SavePage, so the file holds the place exactly as given.
    ASSERT_TRUE(WriteFileAtomic(PathOf("page01.ini"), TextFileBytes(text)));
    TestWorkspace source;
    ReadText(source, text);
    std::string backup;
    ASSERT_TRUE(BuildBackup(source, nullptr, backup));
    const std::function<Text(int)> pathOf = [this](int) { return PathOf("page01.ini"); };
    // Three ways for a stored page to enter a workspace, and each must leave the place alone.
    const struct {
        const char* from;
        std::function<bool(TestWorkspace&)> read;
    } cases[] = {
        {"a page file", [&](TestWorkspace& ws) { return LoadPage(ws, PathOf("page01.ini")); }},
        {"the page files at start", [&](TestWorkspace& ws) { return ws.LoadPages(1, 1, pathOf).failures == 0; }},
        {"a backup or a sync", [&](TestWorkspace& ws) { return RestoreBackupBytes(ws, backup); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        TestWorkspace ws;
        // Set before the read, since with no grid in force there would be nothing to snap to.
        ws.SetGrid(15);
        ASSERT_TRUE(c.read(ws));
        EXPECT_EQ(WrittenPage(ws, ws.PageCount() - 1), text);
        // What the user places still snaps.
        EXPECT_EQ(ws.AddPanel(ws.PageCount() - 1, u"New", {31, 31, 331, 231}, kWhite)->rect, (Rect{30, 30, 330, 225}));
    }
}

}  // namespace
}  // namespace lc

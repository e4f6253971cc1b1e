/*
 * Checks the three-way merge that brings a base, this machine's workspace and another machine's
 * together into one. Workspaces are written as indented text, which Outline turns into a SyncTree;
 * the merged tree goes back to text through Dump, so a failure reads as two outlines. Most tests
 * derive both sides from kBase with Edit and compare the result with an outline written by hand,
 * while others look at the SyncReport, the node matching or the record text. The last test leaves
 * hand-written cases and runs seeded random ones, the seed printed so that a run can be repeated.
 */
#include "model/sync_merge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "tests/unit/model_sync/sync_support.h"

namespace lc {
namespace {

using test::Dump;
using test::Outline;

// This machine's name first, the other's second. A conflicting copy from the other side is named
// after the second, which is where " (from B)" in the expected outlines comes from.
const SyncMachines kMachines{u"A", u"B"};

// The outlines go in the order base, this machine, the place; swapping the last two changes who
// wins a conflict and which way the report counts.
std::string Merge(const std::string& base, const std::string& local, const std::string& remote,
                  SyncReport* report = nullptr) {
    // A fresh report for each call: the caller's is overwritten rather than added to, so one
    // variable can serve several merges.
    SyncReport r;
    const SyncTree merged = MergeSyncTrees(Outline(base), Outline(local), Outline(remote), kMachines, r);
    if (report) *report = r;
    // The merged tree takes the way through the records before it is dumped, so a merge whose
    // result does not come through them intact fails here too.
    return Dump(test::ThroughRecords(merged));
}

// Depth is the number of leading spaces: none for a page, one for a panel, two for an item, three
// for an item in a group. The tests quote these lines exactly, spaces included, and one of them
// counts the links, so a change here reaches most of the expectations below.
const char kBase[] =
    "P:Main\n"
    " W:Links @0,0,200,300\n"
    "  web:News|http://news\n"
    "  web:Mail|http://mail\n"
    "  grp:Work\n"
    "   web:Wiki|http://wiki\n"
    "   txt:Todo|milk\n"
    " W:Other @300,0,200,300\n"
    "  web:Maps|http://maps\n"
    "P:Second\n"
    " W:Far\n"
    "  web:Far|http://far\n";

// The base with one line replaced (or removed when `with` is empty), or a line inserted after.
std::string Edit(const std::string& text, const std::string& line, const std::string& with) {
    std::string out = text;
    const size_t at = out.find(line + "\n");
    // A line that is not there fails the test instead of quietly merging an unedited outline; the
    // return below keeps replace from being called with npos, which would throw.
    EXPECT_NE(at, std::string::npos) << line;
    if (at == std::string::npos) return out;
    // The line break goes with the line, so a removal leaves no blank line; `with` may hold
    // several lines, which is how the tables insert after a line: they repeat it and add the new
    // ones.
    out.replace(at, line.size() + 1, with.empty() ? "" : with + "\n");
    return out;
}

// One conflict: local is this machine's outline, remote the place's. The expected outline is read
// and dumped like the result, so both sides of the comparison are in Dump's own form.
struct Case {
    const char* name;
    std::string base;  // kBase when empty
    std::string local;
    std::string remote;
    std::string expected;
};

// One change on one side is taken, from either side, and the result is that side's workspace.
TEST(SyncMerge, ChangeOnOneSideIsKept) {
    // A std::string for the sake of + and substr: b.substr(0, b.find("P:Second")) is the page Main
    // alone, and the rest from there is the page Second. A move is written as two nested edits,
    // the inner one taking the line out and the outer one putting it in after another line.
    const std::string b = kBase;
    const std::vector<std::pair<const char*, std::string>> changes = {
        {"add a link", Edit(b, "  web:Mail|http://mail", "  web:Mail|http://mail\n  web:New|http://new")},
        {"add a group with links",
         Edit(b, "  web:Maps|http://maps", "  web:Maps|http://maps\n  grp:G\n   web:X|http://x")},
        {"delete a link", Edit(b, "  web:Mail|http://mail", "")},
        {"delete a group with what it holds",
         Edit(Edit(Edit(b, "  grp:Work", ""), "   web:Wiki|http://wiki", ""), "   txt:Todo|milk", "")},
        {"rename a link", Edit(b, "  web:News|http://news", "  web:Headlines|http://news")},
        {"edit a target", Edit(b, "  web:News|http://news", "  web:News|http://news2")},
        {"edit a note", Edit(b, "   txt:Todo|milk", "   txt:Todo|milk, eggs")},
        {"rename a group", Edit(b, "  grp:Work", "  grp:Job")},
        {"move within a panel", Edit(Edit(b, "  web:News|http://news", ""), "  web:Mail|http://mail",
                                     "  web:Mail|http://mail\n  web:News|http://news")},
        {"move into a group", Edit(Edit(b, "  web:News|http://news", ""), "   web:Wiki|http://wiki",
                                   "   web:Wiki|http://wiki\n   web:News|http://news")},
        {"move to another panel", Edit(Edit(b, "  web:News|http://news", ""), "  web:Maps|http://maps",
                                       "  web:Maps|http://maps\n  web:News|http://news")},
        {"move to another page", Edit(Edit(b, "  web:News|http://news", ""), "  web:Far|http://far",
                                      "  web:Far|http://far\n  web:News|http://news")},
        {"move a group to another panel",
         "P:Main\n W:Links @0,0,200,300\n  web:News|http://news\n  web:Mail|http://mail\n W:Other "
         "@300,0,200,300\n  web:Maps|http://maps\n  grp:Work\n   web:Wiki|http://wiki\n   "
         "txt:Todo|milk\nP:Second\n W:Far\n  web:Far|http://far\n"},
        {"a panel's place and size", Edit(b, " W:Links @0,0,200,300", " W:Links @15,30,400,600")},
        {"a panel's colour", Edit(b, " W:Other @300,0,200,300", " W:Other @300,0,200,300 #ff0000")},
        {"rename a panel", Edit(b, " W:Other @300,0,200,300", " W:Elsewhere @300,0,200,300")},
        {"move a panel to another page",
         "P:Main\n W:Links @0,0,200,300\n  web:News|http://news\n  web:Mail|http://mail\n  grp:Work\n   "
         "web:Wiki|http://wiki\n   txt:Todo|milk\nP:Second\n W:Far\n  web:Far|http://far\n W:Other "
         "@300,0,200,300\n  web:Maps|http://maps\n"},
        {"page order", "P:Second\n W:Far\n  web:Far|http://far\n" + b.substr(0, b.find("P:Second"))},
        {"rename a page", Edit(b, "P:Second", "P:Two")},
        {"a page's colour", Edit(b, "P:Second", "P:Second #00ff00")},
        {"delete a page", b.substr(0, b.find("P:Second"))},
        {"add a page", b + "P:Third\n W:New\n  web:N|http://n\n"},
    };
    // Each change is merged twice, once as this machine's and once as the place's, with the same
    // outline expected, so a rule that favours one side shows up.
    for (const auto& [name, changed] : changes) {
        const std::string want = Dump(Outline(changed));
        SyncReport report;
        EXPECT_EQ(Merge(b, changed, b, &report), want) << name << " (this machine)";
        // The merge result is what this machine already has, so there is nothing for it to take
        // in; two lines down the change comes from the place and there is.
        EXPECT_FALSE(report.ChangesThisMachine()) << name;
        EXPECT_EQ(Merge(b, b, changed, &report), want) << name << " (the place)";
        EXPECT_TRUE(report.ChangesThisMachine()) << name;
        // Looks at the second merge's report, the first having been overwritten. A change made on
        // one side alone is no conflict.
        EXPECT_TRUE(report.keptTwice.empty()) << name;
    }
}

TEST(SyncMerge, ChangesOnBothSides) {
    const std::string b = kBase;
    // The last case puts G2 into G1 here and G1 into G2 there. Taking both moves would make each
    // group the other's parent and cut them off from the panel, so this machine's nesting is
    // expected, with both links still in it.
    const std::vector<Case> cases = {
        {"different adds in one panel keep both, each after what it follows", "",
         Edit(b, "  web:News|http://news", "  web:News|http://news\n  web:L|http://l"),
         Edit(b, "  web:Mail|http://mail", "  web:Mail|http://mail\n  web:R|http://r"),
         Edit(Edit(b, "  web:News|http://news", "  web:News|http://news\n  web:L|http://l"),
              "  web:Mail|http://mail", "  web:Mail|http://mail\n  web:R|http://r")},
        {"the same add on both sides is one", "",
         Edit(b, "  web:Mail|http://mail", "  web:Mail|http://mail\n  web:Same|http://same"),
         Edit(b, "  web:Mail|http://mail", "  web:Mail|http://mail\n  web:Same|http://same"),
         Edit(b, "  web:Mail|http://mail", "  web:Mail|http://mail\n  web:Same|http://same")},
        {"the same rename on both sides is one", "", Edit(b, "  web:News|http://news", "  web:N|http://news"),
         Edit(b, "  web:News|http://news", "  web:N|http://news"),
         Edit(b, "  web:News|http://news", "  web:N|http://news")},
        {"renamed two ways keeps both, the other beside this machine's", "",
         Edit(b, "  web:News|http://news", "  web:Ours|http://news"),
         Edit(b, "  web:News|http://news", "  web:Theirs|http://news"),
         Edit(b, "  web:News|http://news", "  web:Ours|http://news\n  web:Theirs (from B)|http://news")},
        {"target edited two ways keeps both", "", Edit(b, "  web:News|http://news", "  web:News|http://one"),
         Edit(b, "  web:News|http://news", "  web:News|http://two"),
         Edit(b, "  web:News|http://news", "  web:News|http://one\n  web:News (from B)|http://two")},
        {"rename here and target edit there: both", "",
         Edit(b, "  web:News|http://news", "  web:Headlines|http://news"),
         Edit(b, "  web:News|http://news", "  web:News|http://news2"),
         Edit(b, "  web:News|http://news", "  web:Headlines|http://news2")},
        {"move here and rename there: moved and renamed", "",
         Edit(Edit(b, "  web:News|http://news", ""), "  web:Maps|http://maps",
              "  web:Maps|http://maps\n  web:News|http://news"),
         Edit(b, "  web:News|http://news", "  web:Headlines|http://news"),
         Edit(Edit(b, "  web:News|http://news", ""), "  web:Maps|http://maps",
              "  web:Maps|http://maps\n  web:Headlines|http://news")},
        {"rename here and move there: renamed and moved", "",
         Edit(b, "  web:News|http://news", "  web:Headlines|http://news"),
         Edit(Edit(b, "  web:News|http://news", ""), "   web:Wiki|http://wiki",
              "   web:Wiki|http://wiki\n   web:News|http://news"),
         Edit(Edit(b, "  web:News|http://news", ""), "   web:Wiki|http://wiki",
              "   web:Wiki|http://wiki\n   web:Headlines|http://news")},
        {"delete here and change there keeps the changed link", "", Edit(b, "  web:News|http://news", ""),
         Edit(b, "  web:News|http://news", "  web:News|http://changed"),
         Edit(b, "  web:News|http://news", "  web:News|http://changed")},
        {"change here and delete there keeps the changed link", "",
         Edit(b, "  web:News|http://news", "  web:News|http://changed"),
         Edit(b, "  web:News|http://news", ""),
         Edit(b, "  web:News|http://news", "  web:News|http://changed")},
        {"delete here and move there keeps the moved link", "", Edit(b, "  web:News|http://news", ""),
         Edit(Edit(b, "  web:News|http://news", ""), "  web:Maps|http://maps",
              "  web:Maps|http://maps\n  web:News|http://news"),
         Edit(Edit(b, "  web:News|http://news", ""), "  web:Maps|http://maps",
              "  web:Maps|http://maps\n  web:News|http://news")},
        {"a deleted group keeps the link added into it there, and only that", "",
         Edit(Edit(Edit(b, "  grp:Work", ""), "   web:Wiki|http://wiki", ""), "   txt:Todo|milk", ""),
         Edit(b, "   txt:Todo|milk", "   txt:Todo|milk\n   web:Added|http://added"),
         Edit(Edit(Edit(b, "   web:Wiki|http://wiki", ""), "   txt:Todo|milk", ""), "  grp:Work",
              "  grp:Work\n   web:Added|http://added")},
        {"a deleted panel that was renamed there comes back whole", "",
         Edit(Edit(b, " W:Other @300,0,200,300", ""), "  web:Maps|http://maps", ""),
         Edit(b, " W:Other @300,0,200,300", " W:Renamed @300,0,200,300"),
         Edit(b, " W:Other @300,0,200,300", " W:Renamed @300,0,200,300")},
        {"page order here and a page deleted there", b + "P:Third\n", "P:Third\n" + b,
         b.substr(0, b.find("P:Second")) + "P:Third\n", "P:Third\n" + b.substr(0, b.find("P:Second"))},
        {"a page deleted here and the pages reordered there", b + "P:Third\n",
         b.substr(0, b.find("P:Second")) + "P:Third\n",
         "P:Third\n" + b.substr(b.find("P:Second")) + b.substr(0, b.find("P:Second")),
         "P:Third\n" + b.substr(0, b.find("P:Second"))},
        {"a panel moved and resized two ways: this machine's place", "",
         Edit(b, " W:Links @0,0,200,300", " W:Links @15,15,200,300"),
         Edit(b, " W:Links @0,0,200,300", " W:Links @30,30,200,300"),
         Edit(b, " W:Links @0,0,200,300", " W:Links @15,15,200,300")},
        {"a panel resized here and recoloured there: both", "",
         Edit(b, " W:Links @0,0,200,300", " W:Links @0,0,500,500"),
         Edit(b, " W:Links @0,0,200,300", " W:Links @0,0,200,300 #123456"),
         Edit(b, " W:Links @0,0,200,300", " W:Links @0,0,500,500 #123456")},
        {"moved two ways: this machine's place", "",
         Edit(Edit(b, "  web:News|http://news", ""), "  web:Maps|http://maps",
              "  web:Maps|http://maps\n  web:News|http://news"),
         Edit(Edit(b, "  web:News|http://news", ""), "  web:Far|http://far",
              "  web:Far|http://far\n  web:News|http://news"),
         Edit(Edit(b, "  web:News|http://news", ""), "  web:Maps|http://maps",
              "  web:Maps|http://maps\n  web:News|http://news")},
        {"groups moved into each other on the two sides do not form a ring",
         "P:Main\n W:Links\n  grp:G1\n   web:b|http://b\n  grp:G2\n   web:a|http://a\n",
         "P:Main\n W:Links\n  grp:G1\n   grp:G2\n    web:a|http://a\n   web:b|http://b\n",
         "P:Main\n W:Links\n  grp:G2\n   grp:G1\n    web:b|http://b\n   web:a|http://a\n",
         "P:Main\n W:Links\n  grp:G1\n   grp:G2\n    web:a|http://a\n   web:b|http://b\n"},
    };
    // An empty base in the table means kBase, not an empty workspace; a merge against nothing is
    // tested in FirstSyncMergesAgainstNothing. A failing case does not stop the others, and its
    // name tells which it was.
    for (const Case& c : cases)
        EXPECT_EQ(Merge(c.base.empty() ? b : c.base, c.local, c.remote), Dump(Outline(c.expected))) << c.name;
}

TEST(SyncMerge, ReportSaysWhatWasKeptTwiceAndWhatTheCopyLost) {
    SyncReport report;
    // Only the report matters here. News is renamed on both sides, which is a conflict, and the
    // place has also lost Maps, which this machine left alone, so that deletion is taken.
    Merge(
        kBase, Edit(kBase, "  web:News|http://news", "  web:Ours|http://news"),
        Edit(Edit(kBase, "  web:News|http://news", "  web:Theirs|http://news"), "  web:Maps|http://maps", ""),
        &report);
    // Must hold before the element is read, hence ASSERT.
    ASSERT_EQ(report.keptTwice.size(), 1u);
    // The conflict is reported under this machine's name for the link, not under Theirs.
    EXPECT_EQ(report.keptTwice[0], u"Ours");
    EXPECT_EQ(report.baseLinks, 6);
    EXPECT_EQ(report.remoteLost, 1);  // Maps; the renamed link is still there
    EXPECT_EQ(report.added, 1);       // the other version
    EXPECT_EQ(report.removed, 1);     // Maps
}

// The machine that meets a conflict second finds its own version kept beside the other's already:
// nothing is doubled a second time.
TEST(SyncMerge, AConflictResolvedElsewhereIsNotDoubledAgain) {
    // This machine is B now, and still has just its own edit of News. The place already holds A's
    // version with B's beside it, so B's edit has to be recognised in the renamed copy rather than
    // set against A's.
    const std::string ours = Edit(kBase, "  web:News|http://news", "  web:News|http://b-version");
    const std::string place = Edit(kBase, "  web:News|http://news",
                                   "  web:News|http://a-version\n  web:News (from B)|http://b-version");
    SyncReport report;
    // Called directly because Merge names this machine A; here the names are the other way round,
    // matching the "(from B)" the place already carries.
    const SyncTree merged =
        MergeSyncTrees(Outline(kBase), Outline(ours), Outline(place), SyncMachines{u"B", u"A"}, report);
    // The place's outline comes out unchanged: the resolved conflict is simply taken over.
    EXPECT_EQ(Dump(merged), Dump(Outline(place)));
    EXPECT_TRUE(report.keptTwice.empty());
}

// With an empty base neither side can be said to have changed or deleted something, so equal nodes
// of the two sides have to be paired with each other; otherwise the two copies would give every
// page twice.
TEST(SyncMerge, FirstSyncMergesAgainstNothing) {
    // Two machines that started from copies of one workspace: one workspace, nothing doubled.
    EXPECT_EQ(Merge("", kBase, kBase), Dump(Outline(kBase)));
    // What only one side has is added; what differs is kept from both sides.
    const std::string local =
        Edit(kBase, "  web:Mail|http://mail", "  web:Mail|http://mail\n  web:L|http://l");
    // Differs from the local outline in two ways: News has another target, and Second has a new
    // panel before Far. Without a base there is no telling which target is newer, so both links
    // are expected, and neither gets a "(from B)".
    const std::string remote = Edit(Edit(kBase, "  web:News|http://news", "  web:News|http://other"),
                                    "P:Second", "P:Second\n W:More");
    // The link whose target differs is both; the other side's, with nothing before it there, first.
    EXPECT_EQ(
        Merge("", local, remote),
        Dump(Outline("P:Main\n W:Links @0,0,200,300\n  web:News|http://other\n  web:News|http://news\n"
                     "  web:Mail|http://mail\n  web:L|http://l\n  grp:Work\n   web:Wiki|http://wiki\n"
                     "   txt:Todo|milk\n W:Other @300,0,200,300\n  web:Maps|http://maps\nP:Second\n W:More\n"
                     " W:Far\n  web:Far|http://far\n")));
}

TEST(SyncMerge, MatchingTakesMovesAndRenamesForWhatTheyAre) {
    const SyncTree base = Outline(kBase);
    // The group renamed and its links moved into another panel, the panel renamed: every node of
    // the other version is one of the base.
    const SyncTree other = Outline(
        "P:Main\n W:Renamed @0,0,200,300\n  web:News|http://news\n  web:Mail|http://mail\n W:Other "
        "@300,0,200,300\n"
        "  web:Maps|http://maps\n  grp:Job\n   web:Wiki|http://wiki\n   txt:Todo|milk\nP:Second\n W:Far\n  "
        "web:Far|http://far\n");
    // One entry for each node of other, holding the index of its counterpart in base, or a
    // negative number when it has none.
    const std::vector<int> match = MatchSyncTrees(base, other);
    for (size_t i = 0; i < other.nodes.size(); ++i) {
        // Stops the test before a negative entry is cast to size_t and used as an index below.
        ASSERT_GE(match[i], 0) << Utf16ToUtf8(other.nodes[i].name);
        // Each link of kBase has a payload of its own, so an equal payload proves the right
        // partner was found and not just some partner. Pages, panels and groups are only asked to
        // have one.
        if (other.nodes[i].kind == SyncKind::kItem && other.nodes[i].tag != TAG_GRP) {
            EXPECT_EQ(base.nodes[size_t(match[i])].payload, other.nodes[i].payload);
        }
    }
}

// Compared character for character, so record order and the missing line break at the end of a
// page have to survive. The sample takes in what is easily lost: a tab and a non-ASCII letter in a
// name, a note of several lines, one of them starting with a backslash and holding an equals sign,
// and a page without panels.
TEST(SyncMerge, RecordStreamsReadAndWriteBackTheSame) {
    const std::vector<Text> pages = {
        u"pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=765,180,225,465\r\ncol=b6d7a8\r\ngrp=0,News\r\nweb=1,"
        u"Example\r\n"
        u"http://example.com\r\ntxt=0,Todo\r\nsiz=20\r\na\r\n\\abc=def\r\nweb=0,Search\tcaf\u00e9\r\nhttps://"
        u"x/?q=$param$",
        u"pag=Empty\r\ncol=ffffff"};
    SyncTree tree;
    ReadSyncTree(pages, tree);
    EXPECT_EQ(WriteSyncTree(tree), pages);
}

// Without LC_SYNC_SEED each run starts from the clock and so tries other cases. The value is read
// as decimal; text that is no number gives seed 0.
uint32_t TestSeed() {
    const char* given = std::getenv("LC_SYNC_SEED");
    const uint32_t seed = given ? uint32_t(std::strtoul(given, nullptr, 10)) : uint32_t(std::time(nullptr));
    std::printf("sync merge seed %u (LC_SYNC_SEED to repeat)\n", seed);
    return seed;
}

// 300 runs on consecutive seeds, stopping at the first that returns a failure text.
TEST(SyncMerge, RandomReplicasConvergeAndLoseNothing) {
    const uint32_t seed = TestSeed();
    for (uint32_t k = 0; k < 300; ++k) {
        // The last argument is true for k = 3, 7, 11 and so on, 75 of the 300 runs. It depends on
        // k and not on the seed, so to repeat a failure exactly give the starting seed printed
        // above, which reaches the same k again.
        const std::string failure = test::RunReplicas(seed + k, 30, k % 4 == 3);
        ASSERT_EQ(failure, "") << "seed " << seed + k;
    }
}

}  // namespace
}  // namespace lc

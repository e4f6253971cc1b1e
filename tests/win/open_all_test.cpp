// "Open All" from a timer: the first target at once, each further one a second later, and the
// thread's messages handled in between.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/open_all.h"
#include "tests/win/support/win_test.h"

namespace lc {
namespace {

struct Opening {
    Text target;
    DWORD time;
    int ticksBefore;  // timer ticks the thread had handled by then
};
std::vector<Opening> g_openings;
int g_ticks = 0;

void RecordOpen(const Text& target) {
    g_openings.push_back({target, GetTickCount(), g_ticks});
}

TEST(OpenAll, OpensOneSecondApartWhileTheThreadGoesOnHandlingMessages) {
    g_openings.clear();
    test::ThreadTimer ticker(50, [] {
        ++g_ticks;
        return false;
    });
    CXOpenAll opener;
    const DWORD start = GetTickCount();
    opener.Start({u"one", u"two", u"three"}, &RecordOpen);
    ASSERT_EQ(g_openings.size(), 1u) << "the first opens at once";
    EXPECT_LT(g_openings[0].time - start, 500u);
    EXPECT_TRUE(opener.Running());
    ASSERT_TRUE(test::PumpUntil([] { return g_openings.size() == 3; }, 6000));
    EXPECT_FALSE(opener.Running());
    for (size_t i = 1; i < g_openings.size(); ++i) {
        EXPECT_GE(g_openings[i].time - g_openings[i - 1].time, 900u);
        EXPECT_GT(g_openings[i].ticksBefore, g_openings[i - 1].ticksBefore + 5) << "messages ran in between";
    }
    EXPECT_EQ(g_openings[2].target, u"three");
}

TEST(OpenAll, StoppingForgetsWhatHasNotOpenedYet) {
    g_openings.clear();
    CXOpenAll opener;
    opener.Start({u"a", u"b"}, &RecordOpen);
    opener.Start({u"c"}, &RecordOpen);  // joins the queue
    EXPECT_EQ(opener.Pending(), 2u);
    opener.Stop();
    EXPECT_EQ(g_openings.size(), 1u);
    EXPECT_EQ(opener.Pending(), 0u);
    EXPECT_FALSE(opener.Running()) << "no timer left to open the rest";
}

}  // namespace
}  // namespace lc

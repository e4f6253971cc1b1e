// Links from outside: the linkcellar: request, the command line's /add, the checks every one of
// them passes, and what a second start hands to the running organizer.
#include <gtest/gtest.h>

#include "exchange/outside_link.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

TEST(OutsideLink, RequestsAreReadAndCheckedAsAnImportChecksItsLinks) {
    const Text longAddress = u"https://a.example/" + Text(kMaxOutsideAddress, u'x');
    struct Case {
        std::vector<Text> arguments;
        OutsideRequest request;
        const char* target;  // kAdd: the target; kRefused: a part of the reason
        const char* name;
    } cases[] = {
        {{}, OutsideRequest::kNone, "", ""},
        {{u"-something"}, OutsideRequest::kNone, "", ""},
        {{u"linkcellar:add?url=https%3A%2F%2Fa.example%2F%3Fq%3D1%26r%3D2&title=A%20%26%20B%20%C3%A9%E6%97%A5"},
         OutsideRequest::kAdd, "https://a.example/?q=1&r=2", "A & B \u00e9\u65e5"},
        // The order of the keys, the case of the scheme and the verb, keys of a later version and
        // the form some browsers give ("linkcellar://add/?").
        {{u"LinkCellar:ADD?title=T&v=2&url=http%3A//b.example/"}, OutsideRequest::kAdd, "http://b.example/", "T"},
        {{u"linkcellar://add/?url=ftp%3A%2F%2Ff.example%2F"}, OutsideRequest::kAdd, "ftp://f.example/", "f.example/"},
        // "+" is not a blank in this form; a four-byte character comes over whole.
        {{u"linkcellar:add?url=https://c.example/a+b&title=%F0%9F%98%80+x"}, OutsideRequest::kAdd,
         "https://c.example/a+b", "\U0001F600+x"},
        {{u"/add", u"https://d.example/", u"Dee"}, OutsideRequest::kAdd, "https://d.example/", "Dee"},
        {{u"/ADD", u"HTTPS://e.example/"}, OutsideRequest::kAdd, "HTTPS://e.example/", "e.example/"},
        // Refused: schemes an import does not take, line breaks, controls, direction changes, length.
        {{u"linkcellar:add?url=javascript%3Aalert(1)&title=x"}, OutsideRequest::kRefused,
         "the address 'javascript:alert(1)' is not a web, FTP or file address", ""},
        {{u"/add", u"data:text/html,hi"}, OutsideRequest::kRefused, "is not a web, FTP or file address", ""},
        {{u"/add", u"httpx://a.example/"}, OutsideRequest::kRefused, "is not a web, FTP or file address", ""},
        {{u"/add", u"https:"}, OutsideRequest::kRefused, "is not a web, FTP or file address", ""},
        {{u"linkcellar:add?url=https%3A%2F%2Fa.example%2F%0Aevil"}, OutsideRequest::kRefused,
         "the address holds a line break or another control character", ""},
        {{u"linkcellar:add?url=https%3A%2F%2Fa.example%2F&title=a%0Db"}, OutsideRequest::kRefused,
         "the name holds a line break", ""},
        {{u"/add", u"https://a.example/\u2028"}, OutsideRequest::kRefused, "control character", ""},
        {{u"/add", u"https://a.example/", u"x\u0085"}, OutsideRequest::kRefused, "control character", ""},
        {{u"linkcellar:add?url=https%3A%2F%2Fa.example%2F&title=gnp.%E2%80%AEexe"}, OutsideRequest::kRefused,
         "the name holds a character that changes the direction of the text", ""},
        {{u"/add", u"https://a.example/\u2066x"}, OutsideRequest::kRefused, "changes the direction", ""},
        // Half of a surrogate pair, in either place.
        {{u"/add", Text(u"https://a.example/") + char16_t(0xD800)}, OutsideRequest::kRefused,
         "the address holds half of a character that needs two", ""},
        {{u"/add", u"https://a.example/", Text(u"x") + char16_t(0xDC00) + u"y"}, OutsideRequest::kRefused,
         "the name holds half of a character", ""},
        {{u"/add", longAddress}, OutsideRequest::kRefused, "the address is longer than 4096 characters", ""},
        // Requests that are not well-formed.
        {{u"linkcellar:add?url=https%3A%2F%2Fa.example%2F%E9"}, OutsideRequest::kRefused, "not of the form", ""},
        {{u"linkcellar:add?url=https%3A%2F%2Fa.example%2F%4"}, OutsideRequest::kRefused, "not of the form", ""},
        {{u"linkcellar:add?url=a&url=b"}, OutsideRequest::kRefused, "not of the form", ""},
        {{u"linkcellar:remove?url=https%3A%2F%2Fa.example%2F"}, OutsideRequest::kRefused, "not of the form", ""},
        {{u"linkcellar:add?title=only"}, OutsideRequest::kRefused, "not of the form", ""},
        {{u"linkcellar:add?url="}, OutsideRequest::kRefused, "no address was given", ""},
        {{u"/add"}, OutsideRequest::kRefused, "no address was given", ""},
        {{u"/add", u"https://a.example/", u"n", u"more"}, OutsideRequest::kRefused, "more than an address", ""},
    };
    for (const Case& c : cases) {
        const std::string shown = c.arguments.empty() ? "(none)" : Utf16ToUtf8(c.arguments[0]);
        const OutsideRequestResult result = ReadOutsideRequest(c.arguments);
        ASSERT_EQ(result.request, c.request) << shown << ": " << Utf16ToUtf8(result.reason);
        if (c.request == OutsideRequest::kAdd) {
            EXPECT_EQ(result.link.kind, OutsideLinkKind::kWeb) << shown;
            EXPECT_EQ(Utf16ToUtf8(result.link.target), c.target) << shown;
            EXPECT_EQ(Utf16ToUtf8(result.link.name), c.name) << shown;
        } else if (c.request == OutsideRequest::kRefused) {
            EXPECT_NE(Utf16ToUtf8(result.reason).find(c.target), std::string::npos)
                << shown << ": " << Utf16ToUtf8(result.reason);
        }
    }
    // Without a name, the name made from a long address is held to a name's bound, never cut inside a
    // character (found by the fuzz run).
    const Text unnamed = u"https://" + Text(kMaxOutsideName - 1, u'a') + u"\U0001F600" + Text(3000, u'b');
    const OutsideRequestResult made = ReadOutsideRequest({u"/add", unnamed});
    ASSERT_EQ(made.request, OutsideRequest::kAdd);
    EXPECT_LE(made.link.name.size(), kMaxOutsideName);
    EXPECT_TRUE(OutsideTextProblem(made.link.name, kMaxOutsideName).empty());
    EXPECT_EQ(made.link.target, unnamed);
}

TEST(OutsideLink, APathBecomesAFileOrFolderShortcutWhenItIsThere) {
    test::TestFolder dir;
    dir.Write("Notes/plan.txt", "x");
    const Text folder = dir.Path() + u"Notes";
    const Text file = folder + u"\\plan.txt";

    OutsideRequestResult result = ReadOutsideRequest({u"/add", file});
    ASSERT_EQ(result.request, OutsideRequest::kAdd);
    EXPECT_EQ(result.link.kind, OutsideLinkKind::kFile);
    EXPECT_EQ(result.link.target, file);
    EXPECT_EQ(result.link.name, u"plan.txt");

    result = ReadOutsideRequest({u"/add", folder, u"My notes"});
    ASSERT_EQ(result.request, OutsideRequest::kAdd);
    EXPECT_EQ(result.link.kind, OutsideLinkKind::kFolder);
    EXPECT_EQ(result.link.target, folder + u"\\");  // folders end with a backslash
    EXPECT_EQ(result.link.name, u"My notes");

    result = ReadOutsideRequest({u"/add", folder + u"\\missing.txt"});
    EXPECT_EQ(result.request, OutsideRequest::kRefused);
    EXPECT_EQ(result.reason, u"there is no file or folder '" + folder + u"\\missing.txt'");
}

TEST(OutsideLink, TheMessagesNameTheSenderWhenItIsKnown) {
    EXPECT_EQ(OutsideRefusalMessage(u"firefox.exe", u"no address was given"),
              u"Linkcellar did not keep the link that 'firefox.exe' sent: no address was given");
    EXPECT_EQ(OutsideRefusalMessage(u"", u"no address was given"),
              u"Linkcellar did not keep a link from outside: no address was given");
    // A file name may hold a direction change ("exe.gnp" shown as "png.exe"): not named then.
    EXPECT_EQ(OutsideRefusalMessage(u"\u202Egnp.exe", u"x"), u"Linkcellar did not keep a link from outside: x");
    EXPECT_EQ(KeptMessage(u"Example"), u"Kept: Example");
}

TEST(OutsideLink, TheHandOverIsReadBackOnlyWhenWellFormed) {
    const std::vector<Text> arguments{u"/add", u"https://a.example/", u"N\u00e9"};
    const std::string bytes = EncodeHandOver(u"firefox.exe", arguments);
    Text sender;
    std::vector<Text> back;
    ASSERT_TRUE(DecodeHandOver(bytes, sender, back));
    EXPECT_EQ(sender, u"firefox.exe");
    EXPECT_EQ(back, arguments);

    const std::string cases[] = {
        "",                                           // nothing
        bytes.substr(0, bytes.size() - 1),            // an odd count of bytes
        bytes.substr(0, bytes.size() - 2),            // the last piece not ended
        EncodeHandOver(u"only a sender", {}),         // no argument
        EncodeHandOver(u"x", {u"1", u"2", u"3", u"4"}),  // more arguments than a request has
        EncodeHandOver(Text(300, u's'), {u"/add"}),   // a sender name beyond any path
        EncodeHandOver(u"x", {Text(kMaxOutsideRequest + 1, u'a')}),
    };
    for (const std::string& bad : cases) {
        EXPECT_FALSE(DecodeHandOver(bad, sender, back)) << bad.size();
    }
}

}  // namespace
}  // namespace lc

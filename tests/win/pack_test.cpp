/*
 * Checks the data packed into the program, read through Entry, EntrySize and EntryText: the
 * leading marks of the file entries, some fixed texts, and the layout of one block in which
 * entries lie back to back. The last test reads the built executable from disk and looks at its PE
 * header, so the program has to be built first.
 */
#include "app/pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "app/pack_model.h"
#include "util/file.h"

extern const std::size_t kPackSize;

namespace lc {
namespace {

TEST(Pack, DataFilesCarryTheirMarks) {
    EXPECT_EQ(std::memcmp(Entry(3), "\xFF\xFE", 2), 0);
    EXPECT_EQ(std::memcmp(Entry(4), "\xFF\xFE", 2), 0);
    EXPECT_EQ(std::memcmp(Entry(5), "MZ", 2), 0);
    EXPECT_GT(EntrySize(5), 4096u);
    // The default page has no line end after its last line.
    const char* page = Entry(4);
    const size_t n = EntrySize(4);
    ASSERT_GT(n, 4u);
    // In UTF-16 little-endian a line feed is the byte pair 0A 00, so the last two bytes are tested
    // together.
    EXPECT_FALSE(page[n - 2] == '\n' && page[n - 1] == 0);
}

TEST(Pack, TextEntries) {
    EXPECT_STREQ(Entry(6), "v1.0");
    EXPECT_EQ(EntrySize(6), 4u);
    EXPECT_EQ(EntryText(12) + u" " + EntryText(13), u"Quarnel Labs Linkcellar");
    EXPECT_STREQ(Entry(27), "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    EXPECT_EQ(std::strncmp(Entry(22), "https://", 8), 0);
    EXPECT_NE(std::strstr(Entry(22), "/last-ver?"), nullptr);
}

TEST(Pack, SizesAddUpAndTheBlockIsLoadedOnce) {
    const char* first = Entry(0);
    for (int i = 0; i < kPackEntryCount; ++i) {
        const char* next = i + 1 < kPackEntryCount ? Entry(i + 1) : first + kPackSize;
        // The extra byte is the closing zero: an entry of size 4 puts the next one 5 bytes on. The
        // last entry is measured against kPackSize.
        EXPECT_EQ(EntrySize(i) + 1, size_t(next - Entry(i))) << "entry " << i;
        EXPECT_EQ(Entry(i)[EntrySize(i)], '\0') << "entry " << i;
    }
    EXPECT_EQ(Entry(0), first);
    EXPECT_EQ(Entry(13), Entry(13));
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// The program file asks for the whole 4 GB a 32-bit process can have on 64-bit Windows.
TEST(ProgramFile, IsLargeAddressAware) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(Widen("Z:" LC_BUILD_DIR "/Linkcellar.exe"), bytes));
    ASSERT_GT(bytes.size(), size_t(0x40));
    uint32_t peOffset = 0;
    std::memcpy(&peOffset, bytes.data() + 0x3C, 4);
    ASSERT_LT(size_t(peOffset) + 24, bytes.size());
    ASSERT_EQ(bytes.compare(peOffset, 4, std::string("PE\0\0", 4)), 0);
    uint16_t characteristics = 0;
    // Four signature bytes plus 18 into the file header give 22.
    std::memcpy(&characteristics, bytes.data() + peOffset + 22, 2);
    EXPECT_TRUE(characteristics & 0x0020) << "IMAGE_FILE_LARGE_ADDRESS_AWARE";
}

}  // namespace
}  // namespace lc

/*
 * Packs short NUL-terminated strings with zlib and checks that ResourcePack gives them back, then
 * that it refuses a pack whose bytes, length, size or offsets do not agree. Make builds the valid
 * pack both tests start from, and the second test spoils one input per Load call, so that each
 * refusal has one cause.
 */
#include "app/pack_model.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace lc {
namespace {

struct Built {
    std::string compressed;
    size_t size = 0;
    std::vector<uint32_t> offsets;
};

Built Make() {
    Built b;
    std::string block;
    for (int i = 0; i < kPackEntryCount; ++i) {
        b.offsets.push_back(uint32_t(block.size()));
        block += "entry" + std::to_string(i);
        block.push_back('\0');
    }
    b.offsets.push_back(0);
    b.size = block.size();
    // compressBound gives the worst-case length. compress2 then puts the real length in n, and the
    // second resize drops the unused tail.
    uLongf n = compressBound(uLong(block.size()));
    b.compressed.resize(n);
    compress2(reinterpret_cast<Bytef*>(b.compressed.data()), &n, reinterpret_cast<const Bytef*>(block.data()),
              uLong(block.size()), 9);
    b.compressed.resize(n);
    return b;
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

TEST(ResourcePack, LoadsEntries) {
    const Built b = Make();
    ResourcePack pack;
    ASSERT_TRUE(pack.Load(Bytes(b.compressed), b.compressed.size(), b.size, b.offsets.data()));
    EXPECT_STREQ(pack.Entry(0), "entry0");
    // "entry27" has 7 characters, so the size leaves out the NUL.
    EXPECT_EQ(pack.EntrySize(27), 7u);
    EXPECT_EQ(pack.EntrySize(3), 6u);
}

TEST(ResourcePack, RejectsADamagedPack) {
    const Built b = Make();
    std::string damaged = b.compressed;
    // XOR with a nonzero value is sure to change the byte.
    damaged[damaged.size() / 2] ^= 0x5A;
    ResourcePack pack;
    EXPECT_FALSE(pack.Load(Bytes(damaged), damaged.size(), b.size, b.offsets.data()));
    EXPECT_FALSE(pack.Load(Bytes(b.compressed), b.compressed.size() - 3, b.size, b.offsets.data()));  // cut off
    EXPECT_FALSE(pack.Load(Bytes(b.compressed), b.compressed.size(), b.size + 1, b.offsets.data()));  // size
    std::vector<uint32_t> offsets = b.offsets;
    offsets[5] = offsets[6];  // an entry without its NUL
    EXPECT_FALSE(pack.Load(Bytes(b.compressed), b.compressed.size(), b.size, offsets.data()));
    EXPECT_FALSE(pack.loaded());
}

}  // namespace
}  // namespace lc

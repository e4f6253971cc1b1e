// The resource pack: one zlib stream holding 28 entries, each followed by one NUL byte, addressed
// through a table of offsets into the decompressed block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lc {

constexpr int kPackEntryCount = 28;

class ResourcePack {
public:
    // Decompresses the block; false when the stream is damaged, the size differs from the expected
    // one, or the offsets do not describe entries inside the block.
    bool Load(const unsigned char* compressed, size_t compressedSize, size_t size, const uint32_t* offsets);
    bool loaded() const { return !block_.empty(); }
    const char* Entry(int index) const;
    size_t EntrySize(int index) const;

private:
    std::string block_;
    const uint32_t* offsets_ = nullptr;
};

}  // namespace lc

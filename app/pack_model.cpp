/*
 * Unpacks a zlib stream into one block and finds entries in it by offset. Load stores its results
 * only after all checks pass; the accessors check nothing, so they need a successful Load and a
 * valid index.
 */
#include "app/pack_model.h"

#include <zlib.h>

namespace lc {

bool ResourcePack::Load(const unsigned char* compressed, size_t compressedSize, size_t size,
                        const uint32_t* offsets) {
    std::string block(size, '\0');
    uLongf got = uLongf(size);
    if (size == 0 || uncompress(reinterpret_cast<Bytef*>(block.data()), &got, compressed, uLong(compressedSize)) !=
                         Z_OK ||
        got != size)
        return false;
    // The table needs 29 elements: the one after the last entry must be 0.
    if (offsets[0] != 0 || offsets[kPackEntryCount] != 0) return false;
    for (int i = 0; i < kPackEntryCount; ++i) {
        const size_t end = i + 1 < kPackEntryCount ? offsets[i + 1] : size;
        // With offsets 0 and 5, byte 4 must be NUL, and EntrySize(0) gives 4.
        if (offsets[i] >= end || end > size || block[end - 1] != '\0') return false;
    }
    block_ = std::move(block);
    offsets_ = offsets;
    return true;
}

const char* ResourcePack::Entry(int index) const { return block_.data() + offsets_[index]; }

size_t ResourcePack::EntrySize(int index) const {
    const size_t end = index + 1 < kPackEntryCount ? offsets_[index + 1] : block_.size();
    return end - offsets_[index] - 1;
}

}  // namespace lc

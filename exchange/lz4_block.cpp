#include "exchange/lz4_block.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace lc {
namespace {

constexpr size_t kMinMatch = 4;

// Reads the extension bytes of a length whose 4-bit field was 15; false when the input ends first
// or the length would pass `limit`.
bool ReadLength(const unsigned char*& p, const unsigned char* end, size_t& length, size_t limit) {
    while (true) {
        if (p == end) return false;
        const unsigned char b = *p++;
        if (length > limit || limit - length < b) return false;
        length += b;
        if (b != 255) return true;
    }
}

}  // namespace

size_t Lz4DecodedLimit(size_t blockSize) {
    // One extension byte adds at most 255 bytes of output; the token and offset bytes add a little.
    constexpr size_t kMax = std::numeric_limits<size_t>::max() / 256;
    return blockSize > kMax ? std::numeric_limits<size_t>::max() : blockSize * 255 + 16;
}

bool DecodeLz4Block(std::string_view block, size_t size, std::string& out) {
    CXReadBudget budget;
    return DecodeLz4Block(block, size, out, budget);
}

bool DecodeLz4Block(std::string_view block, size_t size, std::string& out, CXReadBudget& budget) {
    out.clear();
    if (size > Lz4DecodedLimit(block.size()) || size > out.max_size()) return false;
    if (!budget.TakeBytes(size)) return false;
    out.resize(size);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(block.data());
    const unsigned char* const end = p + block.size();
    size_t written = 0;
    auto fail = [&out] {
        out.clear();
        return false;
    };
    while (p < end) {
        const unsigned char token = *p++;
        size_t literals = token >> 4;
        if (literals == 15 && !ReadLength(p, end, literals, size)) return fail();
        if (literals > size_t(end - p) || literals > size - written) return fail();
        std::memcpy(&out[written], p, literals);
        p += literals;
        written += literals;
        if (p == end) break;  // the last sequence has literals only

        if (end - p < 2) return fail();
        const size_t offset = size_t(p[0]) | (size_t(p[1]) << 8);
        p += 2;
        if (offset == 0 || offset > written) return fail();
        size_t match = token & 15;
        if (match == 15 && !ReadLength(p, end, match, size)) return fail();
        match += kMinMatch;
        if (match > size - written) return fail();
        // A match may overlap the bytes it writes (a run): then it goes byte by byte.
        char* const to = &out[written];
        const char* const from = to - offset;
        if (offset >= match)
            std::memcpy(to, from, match);
        else
            for (size_t i = 0; i < match; ++i) to[i] = from[i];
        written += match;
    }
    if (written != size) return fail();
    return true;
}

}  // namespace lc

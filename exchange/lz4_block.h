// A decoder for one LZ4 block (the raw block form, without the frame around it), as Firefox stores
// its bookmark backups. Outside data: every length is checked against what is left to read and to
// write, and a match may only reach back into what was already written.
#pragma once

#include <string>
#include <string_view>

#include "util/read_limits.h"

namespace lc {

// Decodes the block into exactly `size` bytes. False, with `out` cleared, when the block is damaged,
// ends early, or does not give exactly that many bytes.
// The size counts against the budget first: a block that would decode past its cap is refused
// before any memory is taken for it.
bool DecodeLz4Block(std::string_view block, size_t size, std::string& out);
bool DecodeLz4Block(std::string_view block, size_t size, std::string& out, CXReadBudget& budget);

// The most bytes a block of `blockSize` bytes can decode to: a larger stated size is not believed
// before any memory is taken for it.
size_t Lz4DecodedLimit(size_t blockSize);

}  // namespace lc

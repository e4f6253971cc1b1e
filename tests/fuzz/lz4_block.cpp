// The LZ4 block decoder and the Firefox backup around it over any bytes: no crash, no read or write
// out of bounds, and a decoded block has exactly the size it was asked for.
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/firefox_backup.h"
#include "exchange/lz4_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string out;
    if (bytes.size() >= 2) {
        // The first two bytes ask for a size, the rest is the block.
        const size_t wanted = size_t(data[0]) | (size_t(data[1]) << 8);
        if (DecodeLz4Block(bytes.substr(2), wanted, out) ? out.size() != wanted : !out.empty())
            __builtin_trap();
    }
    if (DecodeFirefoxBackup(bytes, out) ? false : !out.empty()) __builtin_trap();
    return 0;
}

// The .url reader over any file: no crash, and a target never reaches past the bytes it may read.
#include <cstdint>
#include <string_view>

#include "exchange/favorites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<lc::Text> target = lc::ParseUrlFile(bytes);
    if (target && (target->size() > 10240 || target->find(u'\r') != lc::Text::npos)) __builtin_trap();
    return 0;
}

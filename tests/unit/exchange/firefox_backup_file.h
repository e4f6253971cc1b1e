// A Firefox bookmark backup of a JSON text, compressed by Debian's LZ4 library as the reference.
#pragma once

#include <gtest/gtest.h>
#include <lz4.h>

#include <string>

namespace lc::test {

inline std::string FirefoxBackupFile(const std::string& json) {
    std::string block(size_t(LZ4_compressBound(int(json.size()))), '\0');
    const int n = LZ4_compress_default(json.data(), block.data(), int(json.size()), int(block.size()));
    EXPECT_GT(n, 0);
    block.resize(size_t(n));
    std::string bytes("mozLz40\0", 8);
    for (int i = 0; i < 4; ++i) bytes.push_back(char((json.size() >> (8 * i)) & 0xFF));
    return bytes + block;
}

}  // namespace lc::test

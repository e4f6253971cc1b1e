/*
 * Decodes a PNG held in memory to 0xAARRGGBB pixels. DecodePng first walks the chunks and gathers
 * the header, palette, transparency and compressed data, then checks size and format, and only
 * then allocates and inflates. The rows are rebuilt from the top, because each one's filter refers
 * to the row above, and each is converted to pixels as soon as it is rebuilt. When false is
 * returned, the image is empty.
 */
#include "webview/png_model.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace lc {
namespace {

// Each byte is widened to unsigned before the shift; as an int, a first byte of 0x80 or more would
// be shifted into the sign bit.
std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Here `a` is the byte to the left, `b` the one above and `c` the one above left. The result is
// the one nearest to a + b - c, with ties going to `a`, then `b`. For 10, 20 and 12 the estimate
// is 18, the distances are 8, 2 and 6, and 20 is returned.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Inflates the whole stream into `out`, whose size is the exact size expected.
bool Inflate(const std::string& in, std::vector<unsigned char>& out) {
    // Zeroed fields make zlib use its own allocation functions.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    // What counts is that `out` is full. Z_OK and Z_BUF_ERROR are accepted because a stream can
    // fill it before zlib has reached the stream's end; a stream that is too short leaves room and
    // fails.
    const bool whole = z.avail_out == 0 && (result == Z_STREAM_END || result == Z_OK || result == Z_BUF_ERROR);
    inflateEnd(&z);
    return whole;
}

}  // namespace

bool DecodePng(std::string_view bytes, RgbaImage& out) {
    out = RgbaImage();
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t pos = 8;
    std::uint32_t width = 0, height = 0;
    int depth = 0, type = -1, interlace = 0;
    std::string idat;
    std::uint32_t palette[256] = {};
    int paletteSize = 0;
    bool keyed = false;
    int keyR = -1, keyG = -1, keyB = -1;
    bool ended = false;
    // Twelve bytes frame each chunk's data: four of length, four of name and four of checksum,
    // which is stepped over.
    while (pos + 12 <= bytes.size()) {
        const std::uint32_t length = Be32(data + pos);
        const unsigned char* name = data + pos + 4;
        // The loop condition keeps this subtraction from going below zero, and comparing this way
        // avoids a sum that could overflow.
        if (length > bytes.size() - pos - 12) return false;
        const unsigned char* body = data + pos + 8;
        pos += 12 + size_t(length);
        if (std::memcmp(name, "IHDR", 4) == 0) {
            if (length < 13) return false;
            width = Be32(body);
            height = Be32(body + 4);
            depth = body[8];
            type = body[9];
            interlace = body[12];
        } else if (std::memcmp(name, "PLTE", 4) == 0) {
            // Capped at the 256 entries `palette` can hold.
            paletteSize = int(length / 3 > 256 ? 256 : length / 3);
            for (int i = 0; i < paletteSize; ++i)
                palette[i] = 0xFF000000u | (std::uint32_t(body[3 * i]) << 16) | (std::uint32_t(body[3 * i + 1]) << 8) |
                             body[3 * i + 2];
        } else if (std::memcmp(name, "tRNS", 4) == 0) {
            // Reads `type`, so the header chunk must have come before. It also has to follow the
            // palette chunk, which sets its entries opaque. Entries beyond `length` stay opaque.
            if (type == 3) {
                for (std::uint32_t i = 0; i < length && i < 256; ++i)
                    palette[i] = (palette[i] & 0x00FFFFFFu) | (std::uint32_t(body[i]) << 24);
            } else if (type == 0 && length >= 2) {
                keyed = true;
                // The key colour is kept in the picture's own sample depth and compared with
                // unscaled samples later.
                keyR = keyG = keyB = (body[0] << 8) | body[1];
            } else if (type == 2 && length >= 6) {
                keyed = true;
                keyR = (body[0] << 8) | body[1];
                keyG = (body[2] << 8) | body[3];
                keyB = (body[4] << 8) | body[5];
            }
        } else if (std::memcmp(name, "IDAT", 4) == 0) {
            // The data chunks are pieces of one compressed stream, so they are joined before
            // inflating.
            idat.append(reinterpret_cast<const char*>(body), length);
        } else if (std::memcmp(name, "IEND", 4) == 0) {
            ended = true;
            break;
        }
    }
    // These limits hold before anything is sized by the header. With both sides at most 4096 the
    // product fits a 32-bit long.
    if (!ended || width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide ||
        long(width) * long(height) > kMaxImagePixels || interlace != 0)
        return false;
    int channels;
    switch (type) {
        case 0: channels = 1; break;
        case 2: channels = 3; break;
        case 3: channels = 1; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return false;
    }
    const bool depthOk = type == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                         : type == 0 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                                     : (depth == 8 || depth == 16);
    if (!depthOk || (type == 3 && paletteSize == 0)) return false;
    const size_t bitsPerPixel = size_t(channels) * size_t(depth);
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2.
    const size_t stride = (size_t(width) * bitsPerPixel + 7) / 8;
    // At least 1, so for pixels smaller than a byte the left neighbour is the byte before.
    const size_t pixelBytes = (bitsPerPixel + 7) / 8;  // the filters' step to the left neighbour
    // Each row has one extra byte in front, its filter number.
    std::vector<unsigned char> raw((stride + 1) * height);
    if (!Inflate(idat, raw)) return false;

    // The first row has no row above, so the filters see zeros there.
    std::vector<unsigned char> previous(stride, 0), row(stride);
    out.width = int(width);
    out.height = int(height);
    out.pixels.resize(size_t(width) * height);
    const int maxSample = (1 << depth) - 1;
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* line = raw.data() + y * (stride + 1);
        const int filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            const int x = line[1 + i];
            const int a = i >= pixelBytes ? row[i - pixelBytes] : 0;
            const int b = previous[i];
            const int c = i >= pixelBytes ? previous[i - pixelBytes] : 0;
            int v;
            switch (filter) {
                case 0: v = x; break;
                case 1: v = x + a; break;
                case 2: v = x + b; break;
                case 3: v = x + (a + b) / 2; break;
                case 4: v = x + Paeth(a, b, c); break;
                // The pixels were already sized, so the image is cleared again before failing.
                default: out = RgbaImage(); return false;
            }
            // Filter sums wrap at 256: 250 + 10 is stored as 4. Later bytes of the row read this
            // rebuilt value as their left neighbour.
            row[i] = static_cast<unsigned char>(v);
        }
        // A sample as an integer of its own depth, and scaled to 8 bits.
        auto sample = [&](size_t index) -> int {
            if (depth == 16) return (row[index * 2] << 8) | row[index * 2 + 1];
            if (depth == 8) return row[index];
            const size_t bit = index * size_t(depth);
            // The leftmost pixel is in the highest bits. At depth 2, index 1 starts at bit 2 and
            // is shifted right by 8 - 2 - 2 = 4.
            return (row[bit / 8] >> (8 - depth - int(bit % 8))) & maxSample;
        };
        auto eight = [&](int value) -> std::uint32_t {
            if (depth == 16) return std::uint32_t(value >> 8);
            // Spreads the range over 0 to 255: at depth 2 the value 2 becomes 2 * 255 / 3 = 170.
            return std::uint32_t(value * 255 / maxSample);
        };
        std::uint32_t* target = out.pixels.data() + size_t(y) * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            const size_t s = size_t(x) * size_t(channels);
            std::uint32_t r, g, b, alpha = 255;
            if (type == 3) {
                const int index = sample(s);
                // An index past the palette's end is drawn opaque black.
                target[x] = index < paletteSize ? palette[index] : 0xFF000000u;
                continue;
            }
            if (type == 0 || type == 4) {
                const int grey = sample(s);
                r = g = b = eight(grey);
                if (type == 4) alpha = eight(sample(s + 1));
                else if (keyed && grey == keyR) alpha = 0;
            } else {
                const int rs = sample(s), gs = sample(s + 1), bs = sample(s + 2);
                r = eight(rs);
                g = eight(gs);
                b = eight(bs);
                if (type == 6) alpha = eight(sample(s + 3));
                else if (keyed && rs == keyR && gs == keyG && bs == keyB) alpha = 0;
            }
            target[x] = (alpha << 24) | (r << 16) | (g << 8) | b;
        }
        // The finished row becomes the row above without copying; the old buffer is overwritten
        // next.
        previous.swap(row);
    }
    return true;
}

}  // namespace lc

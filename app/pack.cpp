/*
 * Serves the entries of the resource pack built into the program. Each accessor goes through
 * Pack(), which decompresses the data on the first call and ends the process when that fails, so
 * callers need no error path.
 */
#include "app/pack.h"

#include <windows.h>

#include <cstdint>

#include "app/pack_model.h"

extern const std::uint32_t kPackOffsets[];
extern const std::size_t kPackCompressedSize;
extern const std::size_t kPackSize;
extern const unsigned char kPackData[];

namespace lc {
namespace {

const ResourcePack& Pack() {
    static ResourcePack pack;
    if (!pack.loaded() && !pack.Load(kPackData, kPackCompressedSize, kPackSize, kPackOffsets)) {
        MessageBoxW(nullptr, L"The program file is damaged", L"Error", MB_OK | MB_ICONERROR);
        ExitProcess(1);
    }
    return pack;
}

}  // namespace

const char* Entry(int index) { return Pack().Entry(index); }
size_t EntrySize(int index) { return Pack().EntrySize(index); }
// The size is passed along, so a NUL inside an entry does not cut the text short.
Text EntryText(int index) { return Widen(std::string_view(Entry(index), EntrySize(index))); }

AboutTexts AboutTextsFromPack() {
    auto entry = [](int index) { return std::string(Entry(index), EntrySize(index)); };
    return AboutTexts{entry(1), entry(6), entry(8), entry(9), entry(10), entry(11)};
}

}  // namespace lc

// The record-stream parser over any text: no crash, values stay inside the buffer, and a text block
// written from any content reads back as written without ending or adding a record.
#include <cstdint>
#include <string_view>

#include "model/archive.h"

namespace {

// The block as the writer stores it: every line end becomes CR LF.
lc::Text WithCrLf(lc::TextView text) {
    lc::Text out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            out += u"\r\n";
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const lc::Text text = lc::TextFromFileBytes(bytes);

    lc::CXArchive in;
    in.SetText(text);
    in.LoadText();
    for (size_t i = 0; i < in.EntryCount(); ++i) {
        const lc::CXArchive::Entry& e = in.EntryAt(i);
        if (size_t(e.start) + e.length > in.text().size()) __builtin_trap();
    }
    lc::TypeTag tag;
    int level;
    lc::TextView name;
    size_t records = 0;
    while (in.NextItem(tag, level, name)) {
        if (!lc::IsItemRecordKey(tag)) __builtin_trap();
        in.Value(lc::KEY_BLOCK, u"");
        in.Value(lc::KEY_SIZ, u"");
        in.ItemColour();
        ++records;
    }
    if (records > in.EntryCount()) __builtin_trap();

    // Any text as a note body, with a record after it.
    lc::CXArchive out;
    out.WriteRecord(lc::TAG_TXT, u"0,n");
    out.WriteBlock(text);
    out.WriteRecord(lc::TAG_GRP, u"0,after");
    lc::CXArchive back;
    back.SetText(out.text());
    back.LoadText();
    if (!back.NextItem(tag, level, name) || tag != lc::TAG_TXT) __builtin_trap();
    if (back.Value(lc::KEY_BLOCK, u"") != WithCrLf(text)) __builtin_trap();
    if (!back.NextItem(tag, level, name) || tag != lc::TAG_GRP || name != u"after") __builtin_trap();
    if (back.NextItem(tag, level, name)) __builtin_trap();
    return 0;
}

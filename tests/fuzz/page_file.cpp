// Page reading over any text: no crash, and what the page writer makes of the result reads back
// into the same page text.
#include <cstdint>
#include <string_view>

#include "model/page_file.h"
#include "tests/unit/model_store/workspace_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lc::CXArchive in;
    in.SetText(lc::TextFromFileBytes(bytes));
    in.LoadText();
    lc::test::TestWorkspace first;
    lc::ReadPage(in, first);
    if (first.PageCount() != 1) __builtin_trap();
    const lc::Text written = first.PageTexts()[0];

    lc::CXArchive again;
    again.SetText(written);
    again.LoadText();
    lc::test::TestWorkspace second;
    lc::ReadPage(again, second);
    if (second.PageTexts()[0] != written) __builtin_trap();
    return 0;
}

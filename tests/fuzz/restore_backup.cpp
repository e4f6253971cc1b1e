// Restoring any file: no crash, and a restore either replaces the pages or changes nothing.
#include <cstdint>
#include <string_view>

#include "model/backup.h"
#include "tests/unit/model_store/workspace_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lc::test::TestWorkspace ws;
    ws.AddPage(u"Mine", 0x123456);
    lc::test::AddNode(ws.NewPanel(u"W").tree(), nullptr, u"keep", std::make_unique<lc::CXObjGroup>());
    const std::vector<lc::Text> before = ws.PageTexts();
    if (lc::RestoreBackupBytes(ws, bytes)) {
        if (ws.PageCount() < 1 || ws.selected != 0) __builtin_trap();
    } else if (ws.deletes != 0 || ws.PageTexts() != before) {
        __builtin_trap();
    }
    return 0;
}

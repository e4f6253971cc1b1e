#include "app/startup.h"

#include <cstdint>

#include "app/paths_model.h"
#include "win/shell.h"

// The setup marker lives in initialised data as the bytes 77 EE EE 11. The installer finds it by
// those bytes and writes zeros over them in the installed copy.
extern "C" {
__attribute__((used)) std::uint32_t lc_setup_marker = 0x11EEEE77u;
}

namespace lc {

bool IsSetupMode() {
    // A volatile read: the value is decided by the program file, not by the compiler.
    return *static_cast<volatile std::uint32_t*>(&lc_setup_marker) != 0;
}

Text DataFolder() {
    const Text program = ProgramFilePath();
    return program.empty() ? Text() : DataFolderOf(program);
}

Text ConfigFilePath() { return ConfigFilePath(DataFolder()); }
Text PageFilePath(int index) { return PageFilePath(index, DataFolder()); }
Text BackupFolderPath() { return BackupFolderPath(DataFolder()); }

}  // namespace lc

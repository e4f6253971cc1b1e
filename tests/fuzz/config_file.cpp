// config.ini over any bytes, through the reader the organizer uses: no crash, the grid held to its
// range, what the writer makes of the settings reads back the same, and a restored page count is
// what the file then says.
#include <cstdint>
#include <string_view>

#include "app/config_model.h"
#include "dialogs/settings_model.h"

namespace {

bool SameSettings(const lc::Settings& a, const lc::Settings& b) {
    return a.editMode == b.editMode && a.gridSnap == b.gridSnap && a.gridSize == b.gridSize &&
           a.taskbarShow == b.taskbarShow && a.exportFolder == b.exportFolder && a.exportFile == b.exportFile &&
           a.updateCheck == b.updateCheck && a.autoBackup == b.autoBackup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const lc::Text text = lc::TextFromFileBytes(bytes);
    const lc::Text desktop = u"C:\\Desktop\\";
    lc::Settings settings;
    lc::WindowConfig window;
    lc::ReadConfig(text, desktop, settings, window);
    if (settings.gridSize < 0 || settings.gridSize > lc::kMaxGridSize) __builtin_trap();

    lc::Settings again;
    lc::WindowConfig againWindow;
    lc::ReadConfig(lc::WriteConfig(settings, window), desktop, again, againWindow);
    if (!SameSettings(settings, again) || againWindow.pagCount != window.pagCount ||
        againWindow.pagCurrent != window.pagCurrent || againWindow.findOn != window.findOn)
        __builtin_trap();

    const int count = 1 + int(size % 7);
    lc::Settings restored;
    lc::WindowConfig restoredWindow;
    lc::ReadConfig(lc::WithRestoredPages(text, count), desktop, restored, restoredWindow);
    if (restoredWindow.pagCount != count || restoredWindow.pagCurrent != 0) __builtin_trap();
    return 0;
}

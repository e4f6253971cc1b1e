#include "app/config_model.h"

namespace lc {

Settings& TheSettings() {
    static Settings settings;
    return settings;
}

void ReadConfig(const Text&, const Text& desktopFolder, Settings& settings, WindowConfig&) {
    settings.exportFolder = desktopFolder;
}
Text WriteConfig(const Settings&, const WindowConfig&) { return Text(); }
void LoadConfigFile(const Text&, const Text& desktopFolder, Settings& settings, WindowConfig& window) {
    ReadConfig(Text(), desktopFolder, settings, window);
}
bool SaveConfigFile(const Text&, const Settings&, const WindowConfig&) { return false; }

}  // namespace lc

#include "app/paths_model.h"

#include <cstdio>

namespace lc {

Text DataFolderOf(TextView programPath) {
    const size_t cut = programPath.rfind(u'\\');
    return cut == TextView::npos ? Text() : Text(programPath.substr(0, cut + 1));
}

Text ConfigFilePath(TextView folder) { return Text(folder) + u"config.ini"; }

Text PageFilePath(int index, TextView folder) {
    char name[32];
    std::snprintf(name, sizeof name, "page%02d.ini", index + 1);
    return Text(folder) + Widen(name);
}

Text BackupFolderPath(TextView folder) { return Text(folder) + u"Backup\\"; }

}  // namespace lc

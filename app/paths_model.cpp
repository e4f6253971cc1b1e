#include "app/paths_model.h"

#include <algorithm>
#include <vector>

#include "util/file.h"
#include "util/save_set.h"

namespace lc {

Text DataFolderOf(TextView programPath) {
    const size_t cut = programPath.rfind(u'\\');
    return cut == TextView::npos ? Text() : Text(programPath.substr(0, cut + 1));
}

Text ConfigFilePath(TextView folder) { return Text(folder) + kConfigFileName; }

Text PageFilePath(int index, TextView folder) { return Text(folder) + PageFileName(index); }

Text BackupFolderPath(TextView folder) { return Text(folder) + kBackupFolderName + u"\\"; }

int PageFilesPresent(const Text& folder) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder.empty() ? Text(u".") : folder, entries)) {
        int index = 0;
        while (FileExists(PageFilePath(index, folder))) ++index;
        return index;
    }
    // The highest number counts, not how many files there are: page01.ini and page04.ini alone
    // give 4.
    int highest = 0;
    for (const FolderEntry& e : entries)
        if (!e.isFolder) highest = std::max(highest, PageNumberOfName(e.name));
    return highest;
}

namespace {

void RemoveTemporariesIn(const Text& folder, bool (*isTarget)(TextView)) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder.empty() ? Text(u".") : folder, entries)) return;
    for (const FolderEntry& e : entries) {
        const TextView target = TargetOfTemporary(e.name);
        // The filter sees the name the temporary would have become, so temporaries of unrelated
        // files stay.
        if (!e.isFolder && !target.empty() && isTarget(target)) DeleteOneFile(folder + e.name);
    }
}

bool IsDataFileName(TextView name) {
    return EqualsNoCaseAZ(name, kConfigFileName) || PageNumberOfName(name) > 0;
}

bool IsBackupName(TextView name) {
    // A bare ".bkp" with nothing before it does not count.
    return name.size() > 4 && EqualsNoCaseAZ(name.substr(name.size() - 4), u".bkp");
}

}  // namespace

void FinishInterruptedSaveIn(const Text& folder) {
    FinishInterruptedSave(folder, &IsDataFileName);
}

void RemoveStaleTemporaries(const Text& folder) {
    RemoveTemporariesIn(folder, &IsDataFileName);
    RemoveTemporariesIn(folder, [](TextView name) { return name == TextView(kSaveRecordName); });
    RemoveTemporariesIn(BackupFolderPath(folder), &IsBackupName);
}

}  // namespace lc

#include "app/paths_model.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "util/file.h"
#include "util/save_set.h"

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

int PageNumberOfName(TextView name) {
    constexpr TextView kHead = u"page", kTail = u".ini";
    constexpr size_t kMaxDigits = 9;  // stays within int
    if (name.size() < kHead.size() + 2 + kTail.size() || name.size() > kHead.size() + kMaxDigits + kTail.size())
        return 0;
    if (!EqualsNoCaseAZ(name.substr(0, kHead.size()), kHead) ||
        !EqualsNoCaseAZ(name.substr(name.size() - kTail.size()), kTail))
        return 0;
    const TextView digits = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
    int number = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return 0;
        number = number * 10 + (c - u'0');
    }
    // Only the spelling the program writes: page01.ini, never page1.ini or page001.ini.
    if (number < 1 || !EqualsNoCaseAZ(PageFilePath(number - 1, u""), name)) return 0;
    return number;
}

int PageFilesPresent(const Text& folder) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder.empty() ? Text(u".") : folder, entries)) {
        int index = 0;
        while (FileExists(PageFilePath(index, folder))) ++index;
        return index;
    }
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
        if (!e.isFolder && !target.empty() && isTarget(target)) DeleteOneFile(folder + e.name);
    }
}

bool IsDataFileName(TextView name) {
    return EqualsNoCaseAZ(name, u"config.ini") || PageNumberOfName(name) > 0;
}

bool IsBackupName(TextView name) {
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

#include "util/save_set.h"

#include <algorithm>
#include <string>

#include "util/file.h"

namespace lc {

namespace {

constexpr std::string_view kReplace = "replace ";
constexpr std::string_view kRemove = "remove ";
constexpr std::string_view kEnd = "end";

bool IsPlainName(TextView name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    return std::none_of(name.begin(), name.end(),
                        [](char16_t c) { return c < 0x20 || c == u'\\' || c == u'/' || c == u':'; });
}

// The name inside the folder, or empty for a path elsewhere.
Text NameIn(const Text& folder, const Text& path) {
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return Text();
    Text name = path.substr(folder.size());
    return IsPlainName(name) ? name : Text();
}

}  // namespace

SaveSet::SaveSet(Text folder) : folder_(std::move(folder)) {}

SaveSet::~SaveSet() {
    if (!done_) Discard();
}

void SaveSet::Discard() {
    for (const Text& name : written_) DeleteOneFile(TemporaryPathOf(folder_ + name));
    written_.clear();
}

bool SaveSet::Write(const Text& path, std::string_view bytes) {
    const Text name = NameIn(folder_, path);
    if (failed_ || done_ || name.empty() || !WriteTemporaryFile(path, bytes)) {
        failed_ = true;
        return false;
    }
    written_.push_back(name);
    return true;
}

void SaveSet::Remove(const Text& path) {
    const Text name = NameIn(folder_, path);
    if (!name.empty()) removed_.push_back(name);
}

bool SaveSet::Commit() {
    if (done_) return !failed_;
    done_ = true;
    // Every failure before the first file is replaced leaves the folder as it was.
    const auto fail = [this] {
        Discard();
        failed_ = true;
        return false;
    };
    if (failed_) return fail();
    // A removal that is also written is no removal.
    removed_.erase(std::remove_if(removed_.begin(), removed_.end(),
                                  [this](const Text& r) {
                                      return std::find(written_.begin(), written_.end(), r) != written_.end();
                                  }),
                   removed_.end());
    std::string record;
    for (const Text& name : written_) record.append(kReplace).append(Utf16ToUtf8(name)).append("\n");
    for (const Text& name : removed_) record.append(kRemove).append(Utf16ToUtf8(name)).append("\n");
    record.append(kEnd).append("\n");
    // A target made read-only since its temporary was written would stop the set halfway.
    for (const Text& name : written_) {
        if (IsReadOnlyFile(folder_ + name)) return fail();
    }
    const Text recordPath = folder_ + kSaveRecordName;
    // One file needs no record: its own replacement is already one step.
    const bool single = written_.size() + removed_.size() <= 1;
    if (!single && !WriteFileAtomic(recordPath, record)) return fail();
    bool ok = true;
    for (const Text& name : written_) ok = ReplaceWithTemporary(folder_ + name) && ok;
    for (const Text& name : removed_) {
        const Text path = folder_ + name;
        if (PathExists(path) && !DeleteOneFile(path)) ok = false;
    }
    if (ok && !single) DeleteOneFile(recordPath);
    written_.clear();
    failed_ = !ok;
    return ok;
}

bool FinishInterruptedSave(const Text& folder, bool (*allowed)(TextView name)) {
    const Text recordPath = folder + kSaveRecordName;
    std::string record;
    if (!PathExists(recordPath)) return false;
    if (!ReadFileHead(recordPath, 1 << 20, record)) return true;
    std::vector<Text> replaced, removed;
    bool complete = false;
    size_t at = 0;
    while (at < record.size()) {
        size_t end = record.find('\n', at);
        if (end == std::string::npos) break;  // a last line without its end is cut short
        const std::string_view line(record.data() + at, end - at);
        at = end + 1;
        if (line == kEnd) {
            complete = at == record.size();
            break;
        }
        const bool isReplace = line.substr(0, kReplace.size()) == kReplace;
        const bool isRemove = line.substr(0, kRemove.size()) == kRemove;
        if (!isReplace && !isRemove) continue;
        const Text name = Utf8ToUtf16(line.substr(isReplace ? kReplace.size() : kRemove.size()));
        if (!IsPlainName(name) || !allowed(name)) continue;
        (isReplace ? replaced : removed).push_back(name);
    }
    if (complete) {
        // The record is written only once every temporary is whole: one still there replaces its
        // target, one gone was moved already.
        for (const Text& name : replaced)
            if (PathExists(TemporaryPathOf(folder + name))) ReplaceWithTemporary(folder + name);
        for (const Text& name : removed)
            if (PathExists(folder + name)) DeleteOneFile(folder + name);
    } else {
        for (const Text& name : replaced) DeleteOneFile(TemporaryPathOf(folder + name));
    }
    DeleteOneFile(recordPath);
    return true;
}

}  // namespace lc

/*
 * Syncs the local pages with a shared copy by looping over read, merge and write until the place
 * accepts the write or the attempts run out. The version token from a read travels through the
 * loop into the write, which refuses a copy that no longer matches it, so each retry starts from a
 * fresh read. The copy is packed and unpacked as a backup with the machine's name in its
 * configuration block. Pages from both sides pass through one normal form first, which makes plain
 * equality decide whether either side changed. Failures, stops and questions leave through one
 * helper that drops the merged pages.
 */
#include "model/sync.h"

#include <cstdio>
#include <new>

#include "model/archive.h"
#include "model/backup.h"
#include "util/file.h"

namespace lc {
namespace {

constexpr char kMachineKey[] = "syncMachine";

}  // namespace

std::string SyncDigest(std::string_view bytes) {
    // The cast to uint8_t gives the same digest whether char is signed or not. The text takes at
    // most 16 + 1 + 20 characters and a terminator, which fits in 48. Empty input still yields
    // text ending in "-0", so an existing empty file never has the empty version that stands for
    // no copy.
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes) h = (h ^ uint8_t(c)) * 1099511628211ull;
    char out[48];
    std::snprintf(out, sizeof out, "%016llx-%zu", static_cast<unsigned long long>(h), bytes.size());
    return out;
}

// given_ is declared before folder_ and so is initialised first: it copies the text before the
// move empties it, and keeps the spelling without the added separator.
CXFolderSyncPlace::CXFolderSyncPlace(Text folder) : given_(folder), folder_(std::move(folder)) {
    EnsureTrailingSeparator(folder_);
}

CXSyncPlace::Status CXFolderSyncPlace::Read(std::string& bytes, std::string& version, std::string& error) {
    bytes.clear();
    version.clear();
    // A folder that is absent, such as on an unplugged drive, must fail rather than count as
    // kMissing, which RunSync answers by writing this machine's workspace as the copy.
    if (!FolderExists(folder_)) {
        error = "the folder does not exist";
        return Status::kFailed;
    }
    const Text path = folder_ + kSyncCopyName;
    if (!PathExists(path)) return Status::kMissing;
    if (!ReadWholeFile(path, bytes)) {
        error = "the copy cannot be opened";
        return Status::kFailed;
    }
    version = SyncDigest(bytes);
    return Status::kOk;
}

CXSyncPlace::Status CXFolderSyncPlace::Write(std::string_view bytes, const std::string& version,
                                             std::string& error) {
    // Another program may write the folder at any time; what is there now must still be what was
    // read, or the merge is done again.
    std::string now, nowVersion, readError;
    const Status there = Read(now, nowVersion, readError);
    if (there == Status::kFailed) {
        error = readError;
        return Status::kFailed;
    }
    // Both versions are empty when there was no copy and still is none, so a first write passes. A
    // copy that appeared or vanished since the read makes one of them empty and gives kChanged.
    if (nowVersion != version) return Status::kChanged;
    if (!WriteFileAtomic(folder_ + kSyncCopyName, bytes)) {
        error = "the copy cannot be written";
        return Status::kFailed;
    }
    return Status::kOk;
}

bool BuildSyncCopy(const std::vector<Text>& pages, TextView machine, std::string& bytes) {
    CXArchiveIni ini;
    ini.PutText(kMachineKey, machine);
    const std::string config = TextFileBytes(ini.text());
    return BuildBackup(pages, &config, bytes);
}

bool ReadSyncCopy(std::string_view bytes, std::vector<Text>& pages, Text& machine, std::string& why) {
    std::string config;
    if (!ReadBackupTexts(bytes, pages, &config)) {
        // substr shortens to what is there, so a file cut within the signature, such as "bkp",
        // compares unequal and is reported as not a backup rather than as damaged.
        constexpr std::string_view kSignature = "bkp v1";
        why = bytes.substr(0, kSignature.size()) == kSignature ? "it is damaged or cut short"
                                                               : "it is not a Linkcellar backup";
        return false;
    }
    CXArchiveIni ini;
    ini.SetText(TextFromFileBytes(config));
    ini.LoadText();
    machine = Text(ini.Lookup(kMachineKey, u"another machine"));
    return true;
}

std::string LostCopyQuestion(TextView place, int lost, int of) {
    return "The copy in " + Utf16ToUtf8(place) + " has lost " + std::to_string(lost) + " of " +
           std::to_string(of) + " links since the last sync";
}

namespace {

// The pages in the merge's own form, so that texts that read the same compare the same.
std::vector<Text> Normalised(const std::vector<Text>& pages, SyncTree& tree) {
    ReadSyncTree(pages, tree);
    return WriteSyncTree(tree);
}

// Clearing merged keeps an unfinished result from being taken as the next workspace or base; the
// report and attempt count stay for the caller.
SyncResult Fail(SyncResult result, SyncResult::Status status, std::string message) {
    result.status = status;
    result.message = std::move(message);
    result.merged.clear();
    return result;
}

bool Stopped(const SyncInput& input) {
    // A null stop pointer means the sync cannot be stopped.
    return input.stop && input.stop->load(std::memory_order_acquire);
}

SyncResult StopResult(SyncResult result) {
    return Fail(std::move(result), SyncResult::Status::kStopped, kSyncStoppedText);
}

// A step that failed because the sync was stopped (a request cut off) is the stop, not a failure.
SyncResult FailOrStop(SyncResult result, const SyncInput& input, SyncResult::Status status,
                      std::string message) {
    if (Stopped(input)) return StopResult(std::move(result));
    return Fail(std::move(result), status, std::move(message));
}

}  // namespace

SyncResult RunSync(CXSyncPlace& place, const SyncInput& input) {
    SyncResult result;
    const std::string placeName = Utf16ToUtf8(place.Name());
    try {
        SyncTree local, base;
        const std::vector<Text> localPages = Normalised(input.local, local);
        // Without a base the tree stays as constructed, so things on either side count as added
        // and none as deleted.
        if (input.hasBase) ReadSyncTree(input.base, base);
        // Only kChanged leads to another pass. Each pass merges from the original local pages,
        // never from an earlier pass's result.
        for (result.attempts = 1; result.attempts <= input.maxAttempts; ++result.attempts) {
            if (Stopped(input)) return StopResult(result);
            std::string bytes, version, error;
            const CXSyncPlace::Status read = place.Read(bytes, version, error);
            if (read == CXSyncPlace::Status::kFailed)
                return FailOrStop(result, input, SyncResult::Status::kFailed,
                                  "Cannot read the copy in " + placeName + ": " + error);
            if (Stopped(input)) return StopResult(result);
            std::vector<Text> remotePages;
            if (read == CXSyncPlace::Status::kMissing) {
                // Nothing there yet (or it was removed): this machine's workspace is the copy.
                result.report = SyncReport();
                // The version is empty here, so the write succeeds only if there is still no copy.
                // The lost-links question is not asked on this path.
                result.merged = localPages;
            } else {
                Text remoteMachine;
                std::string why;
                if (!ReadSyncCopy(bytes, remotePages, remoteMachine, why))
                    return Fail(result, SyncResult::Status::kUnreadable,
                                "The copy in " + placeName + " cannot be read: " + why);
                SyncTree remote;
                remotePages = Normalised(remotePages, remote);
                const SyncTree merged = MergeSyncTrees(
                    base, local, remote, SyncMachines{input.machine, remoteMachine}, result.report);
                const SyncReport& r = result.report;
                // More than half must be gone: of 10 base links, 5 lost gives 10 > 10 and merges,
                // while 6 gives 12 > 10 and asks.
                if (input.hasBase && r.baseLinks > 0 && 2 * r.remoteLost > r.baseLinks &&
                    input.lostCopy != LostCopy::kApply) {
                    if (input.lostCopy == LostCopy::kAsk)
                        return Fail(result, SyncResult::Status::kAsk,
                                    LostCopyQuestion(place.Name(), r.remoteLost, r.baseLinks));
                    // The merge is discarded for kKeepLocal, so its counts must go too; the write
                    // below then replaces the copy with this machine's pages.
                    result.report = SyncReport();
                    result.merged = localPages;
                } else {
                    result.merged = WriteSyncTree(merged);
                }
            }
            // An empty workspace must never replace the copy, whichever branch produced it.
            if (result.merged.empty())
                return Fail(result, SyncResult::Status::kFailed, "The merged workspace has no pages");
            result.localChanged = result.merged != localPages;
            // The place holds the merge already: nothing to write.
            if (read == CXSyncPlace::Status::kOk && result.merged == remotePages) {
                // placeWritten stays false, and the copy goes on naming the machine that wrote it
                // last.
                result.status = SyncResult::Status::kDone;
                return result;
            }
            std::string copy;
            if (!BuildSyncCopy(result.merged, input.machine, copy))
                return Fail(result, SyncResult::Status::kFailed, "Cannot build the copy");
            // This is the last point where a stop takes effect before the write; a write that
            // succeeds is reported as done even if a stop arrives meanwhile.
            if (Stopped(input)) return StopResult(result);
            const CXSyncPlace::Status written = place.Write(copy, version, error);
            if (written == CXSyncPlace::Status::kOk) {
                result.placeWritten = true;
                result.status = SyncResult::Status::kDone;
                return result;
            }
            if (written == CXSyncPlace::Status::kFailed)
                return FailOrStop(result, input, SyncResult::Status::kFailed,
                                  "Cannot write the copy in " + placeName + ": " + error);
            // Changed under us: read, merge and write again.
        }
    } catch (const std::bad_alloc&) {
        return Fail(result, SyncResult::Status::kFailed, "Not enough memory for the sync");
    }
    // The loop leaves the counter one too high: with a limit of 5 it ends at 6.
    result.attempts = input.maxAttempts;
    return Fail(result, SyncResult::Status::kFailed,
                "The copy in " + placeName + " kept changing during the sync");
}

}  // namespace lc

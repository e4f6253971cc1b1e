// One sync of the workspace with a place (a folder another program keeps in sync, a WebDAV
// server): the place's copy is read, merged with this machine's workspace against the state of the
// last sync (the base), and written back only if nobody wrote it in between.
//
// The copy is a backup file ("bkp v1", so that the normal Restore reads it) whose configuration
// block names the machine that wrote it.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "model/sync_merge.h"
#include "util/text.h"

namespace lc {

// Where and how often the program syncs, as the Sync page sets it and config.ini keeps it.
struct SyncSettings {
    enum Kind { kNone = 0, kWebDav = 1, kFolder = 2 };
    static constexpr int kByHandOnly = 0;

    int kind = kNone;
    Text address;  // the server's folder, https:// or http://, without the user name
    Text user;
    Text password;  // as stored: protected for the current Windows user, never the clear text
    Text folder;
    Text machine;    // empty: the computer's name
    int every = 15;  // minutes between syncs besides those on start and close: 5, 15, 60 or 0
    Text last;       // the time and result of the last sync

    bool operator==(const SyncSettings&) const = default;
};

// The copy's name in a folder place and under a WebDAV address.
inline constexpr char16_t kSyncCopyName[] = u"linkcellar-sync.bkp";

// Where the copy lives: read it with a token of its version, write it only over that version.
class CXSyncPlace {
public:
    enum class Status {
        kOk,
        kMissing,  // no copy there yet
        kChanged,  // written by someone else since it was read
        kFailed,   // `error` says why
    };
    virtual ~CXSyncPlace() = default;
    // The place as the user names it in messages (never a password).
    virtual Text Name() const = 0;
    virtual Status Read(std::string& bytes, std::string& version, std::string& error) = 0;
    // Replaces the copy when it is still `version` (empty: only when there is no copy yet).
    virtual Status Write(std::string_view bytes, const std::string& version, std::string& error) = 0;
};

// A folder: the copy read whole, written to a temporary name and renamed over the old one; its
// version is a digest of its bytes.
class CXFolderSyncPlace : public CXSyncPlace {
public:
    explicit CXFolderSyncPlace(Text folder);
    Text Name() const override { return given_; }
    Status Read(std::string& bytes, std::string& version, std::string& error) override;
    Status Write(std::string_view bytes, const std::string& version, std::string& error) override;

private:
    Text given_;
    Text folder_;
};

// A digest of bytes, as a folder place's version.
std::string SyncDigest(std::string_view bytes);

// The copy's bytes: the pages and the name of the machine that writes it.
bool BuildSyncCopy(const std::vector<Text>& pages, TextView machine, std::string& bytes);
// False when the bytes are not a whole backup (damaged, cut short, not ours): `why` says which.
bool ReadSyncCopy(std::string_view bytes, std::vector<Text>& pages, Text& machine, std::string& why);

enum class LostCopy {
    kAsk,        // stop and ask
    kApply,      // the user said "Apply"
    kKeepLocal,  // the user said "Keep this machine's": the place gets this machine's workspace
};

struct SyncInput {
    std::vector<Text> local;  // this machine's pages (record streams)
    bool hasBase = false;     // false: a first sync, merged against nothing
    std::vector<Text> base;
    Text machine;
    LostCopy lostCopy = LostCopy::kAsk;
    // Reads, merges and writes when the copy keeps changing under the sync.
    int maxAttempts = 5;
    // Set from another thread to stop the sync at its next step; nothing is written after it.
    const std::atomic<bool>* stop = nullptr;
};

struct SyncResult {
    enum class Status {
        kDone,
        kAsk,         // the copy lost more than half of the base's links: `message` is the question
        kUnreadable,  // the copy cannot be read; nothing was merged or written
        kFailed,      // the place failed (or kept changing); nothing was written
        kStopped,     // stopped before it wrote the copy; nothing was written or merged in
    };
    Status status = Status::kFailed;
    std::string message;
    SyncReport report;
    std::vector<Text> merged;  // the workspace after the sync: this machine's next, and the new base
    bool localChanged = false;
    bool placeWritten = false;
    int attempts = 0;
};

// What a stopped sync says.
inline constexpr char kSyncStoppedText[] = "The sync was stopped";

// The text of the question when the copy has lost most of the base's links.
std::string LostCopyQuestion(TextView place, int lost, int of);

SyncResult RunSync(CXSyncPlace& place, const SyncInput& input);

}  // namespace lc

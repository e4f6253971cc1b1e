#include "model/backup.h"

#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <system_error>

#include "util/file.h"
#include "util/mem_alloc_grow.h"
#include "util/read_limits.h"

namespace lc {
namespace {

constexpr char kSignature[6] = {'b', 'k', 'p', ' ', 'v', '1'};
// Deflate cannot expand data by more than about 1032 : 1; a noted size beyond this bound cannot
// be right and is refused before anything is allocated for it.
constexpr uint64_t kMaxInflateRatio = 1100;

void PutU32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

void AppendU32(std::string& bytes, uint32_t v) {
    bytes.append(4, '\0');
    PutU32(bytes, bytes.size() - 4, v);
}

uint32_t GetU32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

struct DirEntry {
    uint32_t offset = 0;
    uint32_t size = 0;        // before compression
    uint32_t compressed = 0;  // the block's size
};

// Compresses the data as one block at the end of `bytes` and notes its entry.
bool AppendBlock(std::string& bytes, std::string_view data, CXMemAllocGrow& scratch, DirEntry& entry) {
    if (data.size() > UINT32_MAX || bytes.size() > UINT32_MAX) return false;
    uLongf outSize = uLongf(2 * data.size() + 1024);
    uint8_t* out = scratch.Ensure(outSize);
    if (!out) return false;
    if (compress2(out, &outSize, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), 9) != Z_OK)
        return false;
    entry = {uint32_t(bytes.size()), uint32_t(data.size()), uint32_t(outSize)};
    bytes.append(reinterpret_cast<const char*>(out), outSize);
    return true;
}

// The block of the entry, decompressed to exactly its noted size; false when the entry or the
// block is damaged.
bool InflateBlock(std::string_view file, const DirEntry& e, std::string& data) {
    if (uint64_t(e.offset) + e.compressed > file.size() || e.offset < kBackupHeaderSize) return false;
    if (e.size > uint64_t(e.compressed) * kMaxInflateRatio + 64) return false;
    // One byte of room beyond the noted size shows a block that holds more than it says.
    if (!AssignNoThrow(data, size_t(e.size) + 1)) return false;
    uLongf produced = uLongf(data.size());
    const int rc = uncompress(reinterpret_cast<Bytef*>(data.data()), &produced,
                              reinterpret_cast<const Bytef*>(file.data() + e.offset), uLong(e.compressed));
    if (rc != Z_OK || produced != e.size) return false;
    data.resize(e.size);
    return true;
}

// A page block holds the page's text as UTF-16LE, the form the text has in memory.
std::string_view PageBytes(const Text& text) {
    return std::string_view(reinterpret_cast<const char*>(text.data()), 2 * text.size());
}

// The header, the configuration block, the page blocks in order, the directory. pageText(i) gives
// page i's record stream; pageDone(i) follows its block.
template <class PageText, class PageDone>
bool BuildBackupBytes(int count, const std::string* config, PageText pageText, PageDone pageDone,
                      std::string& bytes) {
    bytes.assign(kBackupHeaderSize, '\0');
    bytes.replace(0, sizeof kSignature, kSignature, sizeof kSignature);
    PutU32(bytes, 8, uint32_t(count));

    CXMemAllocGrow scratch;
    std::vector<DirEntry> dir(size_t(count) + 1);
    if (config && !AppendBlock(bytes, *config, scratch, dir[size_t(count)])) return false;
    for (int i = 0; i < count; ++i) {
        if (!AppendBlock(bytes, PageBytes(pageText(i)), scratch, dir[size_t(i)])) return false;
        pageDone(i);
    }
    if (bytes.size() > UINT32_MAX) return false;
    PutU32(bytes, 12, uint32_t(bytes.size()));
    for (const DirEntry& e : dir) {
        AppendU32(bytes, e.offset);
        AppendU32(bytes, e.size);
        AppendU32(bytes, e.compressed);
    }
    return true;
}

Text DatedName(int year, int month, int day, const char* kind) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d-%s.bkp", year, month, day, kind);
    return Widen(buf);
}

Text TodaysName(const char* kind) {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return DatedName(1970, 1, 1, kind);
    return DatedName(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, kind);
}

}  // namespace

Text BackupFileName(bool automatic, int year, int month, int day) {
    return DatedName(year, month, day, automatic ? "auto" : "backup");
}

Text BackupFileName(bool automatic) {
    return TodaysName(automatic ? "auto" : "backup");
}

Text SyncBackupFileName() {
    return TodaysName("sync");
}

bool BuildBackup(const CXPageSource& pages, const std::string* config, std::string& bytes) {
    // One page's record stream at a time.
    CXArchive archive;
    const auto pageText = [&](int i) -> const Text& {
        archive = CXArchive();
        WritePage(pages, i, archive);
        return archive.text();
    };
    return BuildBackupBytes(
        pages.PageCount(), config, pageText, [](int) {}, bytes);
}

bool TakeBackupContents(const CXPageSource& pages, const Text& configPath, BackupContents& contents) {
    contents = BackupContents();
    try {
        contents.hasConfig = ReadWholeFile(configPath, contents.config);
        contents.pages = WriteEveryPage(pages);
    } catch (const std::bad_alloc&) {
        contents = BackupContents();
        return false;
    }
    return true;
}

bool BuildBackup(BackupContents& contents, std::string& bytes) {
    const auto pageText = [&](int i) -> const Text& { return contents.pages[size_t(i)]; };
    const auto release = [&](int i) { Text().swap(contents.pages[size_t(i)]); };
    return BuildBackupBytes(int(contents.pages.size()), contents.hasConfig ? &contents.config : nullptr,
                            pageText, release, bytes);
}

bool WriteBackup(const CXPageSource& pages, const Text& path, const Text& configPath) {
    std::string config;
    const bool haveConfig = ReadWholeFile(configPath, config);
    std::string bytes;
    if (!BuildBackup(pages, haveConfig ? &config : nullptr, bytes)) return false;
    return WriteFileAtomic(path, bytes);
}

namespace {

// Every block of the backup, checked against the caps of the budget; page(text) takes each page's
// UTF-16 text in order (false from it stops the read: a cap passed) and config(bytes) the
// configuration block when there is one. False when anything is damaged, passes the caps or cannot
// be held in memory.
template <class Page, class Config>
bool ReadBackupBlocks(std::string_view file, CXReadBudget& budget, Page page, Config config) {
    if (file.size() < kBackupHeaderSize ||
        file.compare(0, sizeof kSignature, kSignature, sizeof kSignature) != 0)
        return false;
    const uint32_t count = GetU32(file, 8);
    const uint32_t dirOffset = GetU32(file, 12);
    if (count == 0 || dirOffset < kBackupHeaderSize) return false;
    if (uint64_t(dirOffset) + (uint64_t(count) + 1) * kBackupEntrySize > file.size()) return false;

    // What the pages claim is counted before anything is allocated for them; a claim no block of
    // its size can hold is damage, not size.
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = dirOffset + size_t(i) * kBackupEntrySize;
        const uint64_t size = GetU32(file, at + 4);
        if (size > uint64_t(GetU32(file, at + 8)) * kMaxInflateRatio + 64) return false;
        if (!budget.TakeBytes(size)) return false;
    }
    std::string data;
    for (uint32_t i = 0; i <= count; ++i) {
        const size_t at = dirOffset + size_t(i) * kBackupEntrySize;
        const DirEntry e{GetU32(file, at), GetU32(file, at + 4), GetU32(file, at + 8)};
        const bool isConfig = i == count;
        if (isConfig && e.offset == 0 && e.size == 0 && e.compressed == 0) break;  // no configuration block
        if (isConfig && !budget.AllowPiece(e.size)) return false;
        if (!InflateBlock(file, e, data)) return false;
        if (isConfig) {
            config(data);
            break;
        }
        if (data.size() % 2 != 0) return false;  // a page is UTF-16
        if (!page(data)) return false;
    }
    return true;
}

void CopyUtf16(const std::string& data, char16_t* text) {
    for (size_t k = 0; k < data.size() / 2; ++k)
        text[k] = char16_t(uint8_t(data[2 * k]) | (uint8_t(data[2 * k + 1]) << 8));
}

// Parses a page's record stream filled into `archive`; its item records count against the budget.
bool TakeArchive(std::unique_ptr<CXArchive> archive, std::vector<std::unique_ptr<CXArchive>>& restored,
                 CXReadBudget& budget) {
    archive->LoadText();
    size_t items = 0;
    for (size_t k = 0; k < archive->EntryCount(); ++k) items += IsItemRecordKey(archive->EntryAt(k).key);
    if (!budget.TakeEntries(items)) return false;
    restored.push_back(std::move(archive));
    return true;
}

// Every page of the backup as a parsed record stream; their item records count against the budget.
bool ReadBackupPages(std::string_view file, std::vector<std::unique_ptr<CXArchive>>& restored,
                     CXReadBudget& budget) {
    return ReadBackupBlocks(
        file, budget,
        [&](const std::string& data) {
            auto archive = std::make_unique<CXArchive>();
            CopyUtf16(data, archive->Allocate(data.size()));
            return TakeArchive(std::move(archive), restored, budget);
        },
        [](const std::string&) {});
}

// Reads pages with `read` (into parsed record streams, against the backups' caps) and puts them in
// place of the collection's. Everything is read and checked before the first page goes, and the new
// pages are built after the current ones, which go only once all are there: when memory runs out
// on the way, the pages built so far go again and the workspace is as it was.
template <class Read>
bool ReplacePagesWith(CXPageCollection& pages, Text* why, Read read) {
    if (why) why->clear();
    const auto failed = [why](Text reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    std::vector<std::unique_ptr<CXArchive>> restored;
    CXReadBudget budget(kBackupCaps);
    try {
        if (!read(restored, budget)) return failed(TooLargeText(budget.passed(), kBackupCaps));
    } catch (const std::bad_alloc&) {
        return failed(u"not enough memory");
    }
    const int before = pages.PageCount();
    try {
        for (auto& archive : restored) {
            ReadPage(*archive, pages);
            archive.reset();
        }
    } catch (const std::bad_alloc&) {
        for (int i = pages.PageCount() - 1; i >= before; --i) pages.DeletePage(i);
        return failed(u"not enough memory");
    }
    for (int i = before - 1; i >= 0; --i) pages.DeletePage(i);
    pages.SelectPage(0);
    return true;
}

}  // namespace

bool RestoreBackupBytes(CXPageCollection& pages, std::string_view file, Text* why) {
    return ReplacePagesWith(pages, why, [file](auto& restored, CXReadBudget& budget) {
        return ReadBackupPages(file, restored, budget);
    });
}

bool RestorePageTexts(CXPageCollection& pages, const std::vector<Text>& texts, Text* why) {
    if (texts.empty()) return false;
    return ReplacePagesWith(pages, why, [&texts](auto& restored, CXReadBudget& budget) {
        for (const Text& text : texts) {
            if (!budget.TakeBytes(text.size() * 2)) return false;
            auto archive = std::make_unique<CXArchive>();
            std::copy(text.begin(), text.end(), archive->Allocate(text.size() * 2));
            if (!TakeArchive(std::move(archive), restored, budget)) return false;
        }
        return true;
    });
}

bool ReadBackupTexts(std::string_view bytes, std::vector<Text>& pages, std::string* config) {
    pages.clear();
    if (config) config->clear();
    try {
        // A copy from elsewhere (a sync's place) is held to the caps of the program's own backups.
        CXReadBudget budget(kBackupCaps);
        const bool ok = ReadBackupBlocks(
            bytes, budget,
            [&](const std::string& data) {
                Text text(data.size() / 2, u'\0');
                CopyUtf16(data, text.data());
                pages.push_back(std::move(text));
                return true;
            },
            [&](const std::string& data) {
                if (config) *config = data;
            });
        if (ok) return true;
    } catch (const std::bad_alloc&) {
    }
    pages.clear();
    if (config) config->clear();
    return false;
}

bool BuildBackup(const std::vector<Text>& pages, const std::string* config, std::string& bytes) {
    const auto pageText = [&](int i) -> const Text& { return pages[size_t(i)]; };
    return BuildBackupBytes(
        int(pages.size()), config, pageText, [](int) {}, bytes);
}

bool RestoreBackup(CXPageCollection& pages, const Text& path, Text* why) {
    if (why) why->clear();
    std::string bytes;
    CXReadBudget budget(kBackupCaps);
    if (!ReadFileCapped(path, bytes, budget)) {
        if (why) *why = TooLargeText(budget.passed(), kBackupCaps);
        return false;
    }
    return RestoreBackupBytes(pages, bytes, why);
}

void RecordAutoBackup(std::vector<Text>& autoBackup, const Text& backupFolder, const Text& name) {
    // Only names of the program's own form are ever deleted: anything else in the list (a path,
    // another file's name) is dropped from it and its file left alone.
    std::erase_if(autoBackup,
                  [](const Text& listed) { return !IsAutoBackupName(listed) && !IsSyncBackupName(listed); });
    autoBackup.push_back(name);
    // One old backup goes per new one, so that a long list shrinks by a day at a time.
    if (autoBackup.size() > kAutoBackupsKept) {
        DeleteOneFile(backupFolder + autoBackup.front());
        autoBackup.erase(autoBackup.begin());
    }
}

// What the worker is given and what it leaves; the owner reads `written` only after the worker is
// joined, and `through` at any time.
struct CXDailyBackup::Job {
    BackupContents contents;
    Text folder;
    Text name;
    CXDailyBackup::Writer writer;
    std::function<void()> done;
    bool written = false;
    std::atomic<bool> through{false};
};

CXDailyBackup::CXDailyBackup() : writer_(&WriteFileAtomic) {}

CXDailyBackup::~CXDailyBackup() {
    if (worker_.joinable()) worker_.join();
}

void CXDailyBackup::Work(Job& job) {
    bool written = false;
    try {
        std::string bytes;
        written = BuildBackup(job.contents, bytes) && job.writer(job.folder + job.name, bytes);
    } catch (const std::bad_alloc&) {
        written = false;  // no memory to build it: a failed backup, not the end of the program
    }
    job.contents = BackupContents();
    job.written = written;
    job.through.store(true, std::memory_order_release);
    if (job.done) job.done();
}

bool CXDailyBackup::Start(const CXPageSource& pages, const Text& backupFolder, const Text& configPath,
                          const Text& name, std::function<void()> done) {
    if (job_) return false;
    if (FileExists(backupFolder + name)) return false;  // already made today
    // When the folder cannot be made, no backup is built for nothing.
    if (!FolderExists(backupFolder) && !CreateOneFolder(backupFolder)) return false;
    auto job = std::make_unique<Job>();
    if (!TakeBackupContents(pages, configPath, job->contents)) return false;
    job->folder = backupFolder;
    job->name = name;
    job->writer = writer_;
    job->done = std::move(done);
    job_ = std::move(job);
    try {
        worker_ = std::thread(&CXDailyBackup::Work, std::ref(*job_));
    } catch (const std::system_error&) {
        Work(*job_);  // no thread to be had: written here and now, as it always was
    }
    return true;
}

bool CXDailyBackup::Writing() const {
    return job_ && !job_->through.load(std::memory_order_acquire);
}

bool CXDailyBackup::Finish(std::vector<Text>& autoBackup) {
    if (!job_) return false;
    if (worker_.joinable()) worker_.join();
    const std::unique_ptr<Job> job = std::move(job_);
    if (!job->written) return false;
    RecordAutoBackup(autoBackup, job->folder, job->name);
    return true;
}

bool AutoBackup(const CXPageSource& pages, const Text& backupFolder, const Text& configPath,
                std::vector<Text>& autoBackup, const Text& name) {
    CXDailyBackup backup;
    return backup.Start(pages, backupFolder, configPath, name) && backup.Finish(autoBackup);
}

}  // namespace lc

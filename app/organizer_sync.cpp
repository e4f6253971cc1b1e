// The organizer's sync: the workspace in memory merged with the place's copy, the network and the
// merge on a worker thread, the result taken in on the window's thread.
#include <atomic>
#include <ctime>
#include <memory>

#include "app/application.h"
#include "app/organizer_dlg.h"
#include "app/paths_model.h"
#include "app/sync_model.h"
#include "model/backup.h"
#include "model/sync_webdav.h"
#include "uikit/message_box.h"
#include "util/file.h"
#include "util/machine.h"
#include "win/http_client.h"
#include "win/protect.h"

namespace lc {

// What the worker is given and leaves. The worker reads and writes nothing else; the window reads
// `result` only once `done` is set.
struct OrganizerSyncJob {
    SyncInput input;
    std::unique_ptr<CXWinInetHttp> http;
    std::unique_ptr<CXSyncPlace> place;
    SyncResult result;
    // Packed by the worker once the merge is through, so that the window only writes them: the
    // backup of `input.local` (with config.ini as it was at the start) when the sync changes the
    // pages, and the new base.
    Text configText;
    std::string localBackup;
    std::string baseCopy;
    std::atomic<bool> stop{false};  // set by the window; the worker looks at it between its steps
    std::atomic<bool> done{false};
    HWND window = nullptr;
    KernelHandle thread;
};

namespace {

constexpr unsigned kMinuteMs = 60000;
constexpr int kFailuresTold = 3;

Text LocalTime() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[32] = "";
    if (local) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return Widen(text);
}

Text MachineName(const SyncSettings& sync) {
    return sync.machine.empty() ? ComputerName() : sync.machine;
}

// The place the settings name; false with the reason when they name none that can be reached.
bool MakePlace(const SyncSettings& sync, OrganizerSyncJob& job, std::string& error) {
    if (sync.kind == SyncSettings::kFolder) {
        job.place = std::make_unique<CXFolderSyncPlace>(sync.folder);
        return true;
    }
    WebDavAddress address;
    if (!ParseWebDavAddress(sync.address, address, error)) return false;
    if (!sync.user.empty()) address.user = sync.user;
    Text password;
    if (!sync.password.empty() && !UnprotectForUser(sync.password, password)) {
        error = "the password cannot be read: type it again on the Sync page";
        return false;
    }
    job.http = std::make_unique<CXWinInetHttp>();
    job.place = std::make_unique<CXWebDavSyncPlace>(*job.http, address, password);
    return true;
}

// Packing a workspace costs about as much as the merge: it is done here rather than on the window's
// thread. What cannot be packed for lack of memory is left empty and packed by the window instead.
void PackSyncResult(OrganizerSyncJob& job) {
    if (job.result.status != SyncResult::Status::kDone) return;
    try {
        if (job.result.localChanged) {
            const std::string config = TextFileBytes(job.configText);
            if (!BuildBackup(job.input.local, &config, job.localBackup)) job.localBackup.clear();
        }
        if (!BuildSyncCopy(job.result.merged, job.input.machine, job.baseCopy)) job.baseCopy.clear();
    } catch (const std::bad_alloc&) {
        job.localBackup.clear();
        job.baseCopy.clear();
    }
}

DWORD WINAPI SyncThread(void* param) {
    const std::unique_ptr<std::shared_ptr<OrganizerSyncJob>> hold(static_cast<std::shared_ptr<OrganizerSyncJob>*>(param));
    OrganizerSyncJob& job = **hold;
    job.result = RunSync(*job.place, job.input);
    PackSyncResult(job);
    job.done.store(true, std::memory_order_release);
    // A window already gone simply misses the news.
    PostMessageW(job.window, CXOrganizerDlg::kSyncDone, 0, 0);
    return 0;
}

}  // namespace

bool CXOrganizerDlg::StartSync(LostCopy lostCopy) {
    SyncSettings& sync = App().settings().sync;
    if (syncJob_ || sync.kind == SyncSettings::kNone) return false;
    auto job = std::make_shared<OrganizerSyncJob>();
    std::string error;
    if (!MakePlace(sync, *job, error)) {
        const Text outcome = u"Cannot sync: " + Utf8ToUtf16(error);
        sync.last = LocalTime() + u" " + outcome;
        statusBar.SetStandingText(outcome);
        NoteConfigChanged();
        return false;
    }
    job->input.local = document_.PageTexts();
    job->input.machine = MachineName(sync);
    job->input.lostCopy = lostCopy;
    job->input.stop = &job->stop;
    ReadSyncBase(dataFolder_, job->input);
    if (!ReadTextFile(ConfigFilePath(dataFolder_), job->configText)) job->configText.clear();
    job->window = hwnd();
    statusBar.SetStandingText(u"Syncing with " + job->place->Name() + u"...");
    syncJob_ = job;
    auto* hold = new std::shared_ptr<OrganizerSyncJob>(job);
    job->thread.Reset(CreateThread(nullptr, 0, SyncThread, hold, 0, nullptr));
    if (!job->thread) {
        // No thread to be had: synced here and now.
        delete hold;
        job->result = RunSync(*job->place, job->input);
        PackSyncResult(*job);
        job->done = true;
        FinishSync();
    }
    return true;
}

void CXOrganizerDlg::StopSync() {
    if (!syncJob_ || syncJob_->stop.exchange(true)) return;
    if (syncJob_->http) syncJob_->http->Cancel();
    statusBar.SetStandingText(u"Stopping the sync...");
}

void CXOrganizerDlg::WaitForSync(unsigned ms) {
    if (!syncJob_) return;
    if (syncJob_->thread) WaitForSingleObject(syncJob_->thread.get(), ms);
    FinishSync();
}

void CXOrganizerDlg::FinishSync() {
    if (!syncJob_ || !syncJob_->done.load(std::memory_order_acquire)) return;
    const std::shared_ptr<OrganizerSyncJob> job = std::move(syncJob_);
    const SyncResult& result = job->result;
    SyncSettings& sync = App().settings().sync;
    Text outcome = SyncResultText(result);
    bool applied = result.status == SyncResult::Status::kDone;
    if (applied && result.localChanged) {
        // What was edited while the sync ran is merged once more over what it took as this machine's.
        const std::vector<Text> now = document_.PageTexts();
        const bool editedMeanwhile = now != job->input.local;
        std::vector<Text> pagesAfter = result.merged;
        if (editedMeanwhile) {
            SyncTree before, edited, merged;
            ReadSyncTree(job->input.local, before);
            ReadSyncTree(now, edited);
            ReadSyncTree(result.merged, merged);
            SyncReport report;
            const SyncMachines machines{job->input.machine, job->input.machine};
            pagesAfter = WriteSyncTree(MergeSyncTrees(before, edited, merged, machines, report));
        }
        // The backup the worker packed holds the pages as the sync took them; edits made meanwhile
        // need one of the pages as they are now.
        const bool packed = !editedMeanwhile && !job->localBackup.empty();
        Text backupName;
        applied = WriteSyncBackup(dataFolder_, now, job->configText, App().settings().autoBackup, backupName,
                                  packed ? &job->localBackup : nullptr);
        if (applied) {
            // The whole sync is one step the user can take back.
            CXUndoStep step(document_.undo());
            const int shown = document_.current();
            applied = RestorePageTexts(document_, pagesAfter);
            // The page on screen stays on screen where it still is.
            if (applied && shown > 0 && shown < document_.PageCount()) document_.SelectPage(shown);
            pages.UpdateScrollBars();
        }
        if (!applied) outcome = u"Cannot write the backup before the sync changes the pages";
    }
    // The base follows the page files, never runs ahead of them.
    if (applied && SaveAll())
        WriteSyncBase(dataFolder_, result.merged, job->input.machine, job->baseCopy.empty() ? nullptr : &job->baseCopy);
    sync.last = LocalTime() + u" " + outcome;
    statusBar.SetStandingText(outcome);
    NoteConfigChanged();

    if (result.status == SyncResult::Status::kAsk && !closing_) {
        // Only a button is an answer: a box closed otherwise leaves the question for the next sync.
        const int answer = CXMessageBox::Ask(Utf8ToUtf16(result.message), u"Keep this machine's", u"Apply");
        if (answer == kResultYes) StartSync(LostCopy::kKeepLocal);
        if (answer == kResultNo) StartSync(LostCopy::kApply);
        return;
    }
    // Stopping is the user's own doing, not a failure.
    if (result.status == SyncResult::Status::kStopped) return;
    // Without a network the sync waits silently for the next time; a third failure in a row is told.
    syncFailures_ = result.status == SyncResult::Status::kDone ? 0 : syncFailures_ + 1;
    if (syncFailures_ == kFailuresTold)
        CXMessageBox::Show(u"The sync failed three times in a row: " + outcome, kBoxOk, kIconError);
}

void CXOrganizerDlg::ApplySyncTimer() {
    const SyncSettings& sync = App().settings().sync;
    StopTimer(kSyncTimer);
    if (sync.kind != SyncSettings::kNone && sync.every > 0) StartTimer(kSyncTimer, unsigned(sync.every) * kMinuteMs);
}

}  // namespace lc

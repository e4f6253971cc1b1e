#include "win/inet.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>

#include "win/handles.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr wchar_t kUserAgent[] = L"Orbwright";
constexpr DWORD kChunkBytes = 4095;

// Shared by the caller and the request thread; whichever lets go last frees it, so a request that
// is still stuck in a name lookup after the caller gave up touches nothing that is gone.
struct FetchJob {
    LONG refs = 2;
    HINTERNET session = nullptr;
    Text url;
    bool readBody = true;  // false: only the status is wanted
    DWORD status = 0;
    std::string body;
    bool ok = false;

    void Release() {
        if (InterlockedDecrement(&refs) == 0) delete this;
    }
};

bool RunRequest(FetchJob& job) {
    const DWORD flags = INTERNET_FLAG_TRANSFER_BINARY | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                        INTERNET_FLAG_NO_UI;
    const InternetHandle request(InternetOpenUrlW(job.session, W(job.url), nullptr, 0, flags, 0));
    if (!request) return false;
    DWORD size = sizeof job.status;
    if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &job.status, &size,
                        nullptr))
        job.status = 0;
    if (!job.readBody) return job.status != 0;
    bool ok = job.status == HTTP_STATUS_OK;
    char chunk[kChunkBytes];
    while (ok && job.body.size() < kFetchMaxBytes) {
        DWORD got = 0;
        const DWORD want = DWORD(std::min<size_t>(kChunkBytes, kFetchMaxBytes - job.body.size()));
        if (!InternetReadFile(request.get(), chunk, want, &got))
            ok = false;
        else if (got == 0)
            break;
        else
            job.body.append(chunk, got);
    }
    return ok;
}

DWORD WINAPI RequestThread(void* param) {
    FetchJob* job = static_cast<FetchJob*>(param);
    job->ok = RunRequest(*job);
    job->Release();
    return 0;
}

// Runs the request on its own thread and waits at most timeoutMs for it. The caller releases its
// hold on the job afterwards in every case.
bool RunBounded(FetchJob* job, unsigned timeoutMs) {
    InternetHandle session(InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) {
        job->Release();  // the thread's hold: it never starts
        return false;
    }
    DWORD timeout = timeoutMs;
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionW(session.get(), option, &timeout, sizeof timeout);
    job->session = session.get();
    KernelHandle thread(CreateThread(nullptr, 0, RequestThread, job, 0, nullptr));
    if (!thread) {
        job->Release();
        return false;
    }
    const bool finished = WaitForSingleObject(thread.get(), timeoutMs) == WAIT_OBJECT_0;
    thread.Reset();
    // Closing the session also ends what is still pending on it.
    session.Reset();
    return finished;
}

}  // namespace

bool FetchUrlText(const Text& url, std::string& body, unsigned timeoutMs) {
    FetchJob* job = new FetchJob;
    job->url = url;
    const bool ok = RunBounded(job, timeoutMs) && job->ok;
    if (ok) body = std::move(job->body);
    job->Release();
    return ok;
}

int FetchUrlStatus(const Text& url, unsigned timeoutMs) {
    FetchJob* job = new FetchJob;
    job->url = url;
    job->readBody = false;
    const bool finished = RunBounded(job, timeoutMs);
    const int status = finished && job->ok ? int(job->status) : 0;
    job->Release();
    return status;
}

}  // namespace lc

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

InetSession::InetSession()
    : handle_(InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)) {}

InetSession::~InetSession() {
    if (handle_) InternetCloseHandle(handle_);
}

namespace {

InetFailure FailureOf(DWORD error) {
    switch (error) {
        case ERROR_INTERNET_CANNOT_CONNECT: return InetFailure::kCannotConnect;
        case ERROR_INTERNET_TIMEOUT: return InetFailure::kTimedOut;
        case ERROR_INTERNET_NAME_NOT_RESOLVED: return InetFailure::kNameNotFound;
        case ERROR_INTERNET_CONNECTION_ABORTED:
        case ERROR_INTERNET_CONNECTION_RESET:
        case ERROR_HTTP_INVALID_SERVER_RESPONSE: return InetFailure::kNoAnswer;
        case ERROR_INTERNET_INVALID_URL:
        case ERROR_INTERNET_UNRECOGNIZED_SCHEME: return InetFailure::kBadAddress;
        case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
        case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
        case ERROR_INTERNET_SEC_CERT_CN_INVALID:
        case ERROR_INTERNET_INVALID_CA:
        case ERROR_INTERNET_SEC_CERT_ERRORS:
        case ERROR_INTERNET_SEC_INVALID_CERT:
        case ERROR_INTERNET_SEC_CERT_REVOKED: return InetFailure::kSecure;
        case ERROR_INTERNET_OPERATION_CANCELLED:
        case ERROR_INVALID_HANDLE: return InetFailure::kAborted;
        default: return InetFailure::kOther;
    }
}

constexpr DWORD kMaxLocationChars = 8192;

Text QueryLocation(HINTERNET request) {
    std::wstring location(256, L'\0');
    DWORD bytes = DWORD(location.size() * sizeof(wchar_t));
    BOOL ok = HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location.data(), &bytes, nullptr);
    if (!ok && GetLastError() == ERROR_INSUFFICIENT_BUFFER && bytes / sizeof(wchar_t) < kMaxLocationChars) {
        location.resize(bytes / sizeof(wchar_t) + 1);
        bytes = DWORD(location.size() * sizeof(wchar_t));
        ok = HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location.data(), &bytes, nullptr);
    }
    if (!ok) return Text();
    location.resize(bytes / sizeof(wchar_t));
    return FromW(location.c_str());
}

}  // namespace

InetHeadRequest::InetHeadRequest(std::shared_ptr<InetSession> session, Text url, unsigned timeoutMs)
    : session_(std::move(session)), url_(std::move(url)), timeoutMs_(timeoutMs) {}

InetHeadRequest::~InetHeadRequest() {
    std::lock_guard<std::mutex> guard(lock_);
    CloseHandles();
}

// Under the lock, so that a Send torn down by Abort returns only once its connection is closed.
void InetHeadRequest::CloseHandles() {
    if (request_) InternetCloseHandle(request_);
    if (connection_) InternetCloseHandle(connection_);
    request_ = connection_ = nullptr;
}

void InetHeadRequest::Abort() {
    std::lock_guard<std::mutex> guard(lock_);
    aborted_ = true;
    CloseHandles();
}

// Under the lock: the connection and the request, not yet sent.
bool InetHeadRequest::Open() {
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    const std::wstring url(W(url_));
    if (!InternetCrackUrlW(url.c_str(), DWORD(url.size()), 0, &parts) || !parts.lpszHostName ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
        SetLastError(ERROR_INTERNET_INVALID_URL);
        return false;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path = parts.lpszUrlPath ? std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) : L"";
    if (parts.lpszExtraInfo) path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    // The fragment is the browser's, never sent.
    path = path.substr(0, path.find(L'#'));
    if (path.empty()) path = L"/";
    connection_ = InternetConnectW(session_->handle(), host.c_str(), parts.nPort, nullptr, nullptr,
                                   INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection_) return false;
    DWORD timeout = timeoutMs_;
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionW(connection_, option, &timeout, sizeof timeout);
    DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                  INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI |
                  INTERNET_FLAG_NO_AUTH;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
    request_ = HttpOpenRequestW(connection_, L"GET", path.c_str(), nullptr, nullptr, nullptr, flags, 0);
    return request_ != nullptr;
}

InetHead InetHeadRequest::Send() {
    InetHead head;
    void* request;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (aborted_) {
            head.failure = InetFailure::kAborted;
            return head;
        }
        if (!session_->handle() || !Open()) {
            head.failure = FailureOf(GetLastError());
            CloseHandles();
            return head;
        }
        request = request_;
    }
    static constexpr wchar_t kHeaders[] = L"Connection: close\r\n";
    const ULONGLONG start = GetTickCount64();
    const bool sent = HttpSendRequestW(request, kHeaders, DWORD(-1), nullptr, 0);
    DWORD error = sent ? 0 : GetLastError();
    // Wine reports its receive timeout as a broken answer: past the bound, it is the bound.
    if (!sent && GetTickCount64() - start >= timeoutMs_) error = ERROR_INTERNET_TIMEOUT;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Torn down meanwhile: the handle is no longer ours to ask.
        if (aborted_) {
            head.failure = InetFailure::kAborted;
            return head;
        }
        if (!sent) {
            head.failure = FailureOf(error);
        } else {
            DWORD status = 0, size = sizeof status;
            if (HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                               nullptr))
                head.status = int(status);
            else
                head.failure = InetFailure::kNoAnswer;
            if (head.status >= 300 && head.status < 400) head.location = QueryLocation(request);
        }
        CloseHandles();
    }
    return head;
}

}  // namespace lc

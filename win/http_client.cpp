#include "win/http_client.h"

#include <windows.h>
#include <wininet.h>

#include <string>

#include "win/handles.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr wchar_t kUserAgent[] = L"Linkcellar";

// Shared by the caller and the request thread; whichever lets go last frees it, so a request still
// stuck after the caller gave up touches nothing that is gone.
struct RequestJob {
    LONG refs = 2;
    HINTERNET session = nullptr;
    HttpRequest request;
    std::string body;  // the request's body, owned here since the caller may be gone
    HttpResponse response;

    void Release() {
        if (InterlockedDecrement(&refs) == 0) delete this;
    }
};

std::string QueryHeader(HINTERNET request, DWORD what) {
    char buffer[512];
    DWORD size = sizeof buffer - 1;
    if (!HttpQueryInfoA(request, what, buffer, &size, nullptr)) return std::string();
    return std::string(buffer, size);
}

void RunRequest(RequestJob& job) {
    HttpResponse& out = job.response;
    const Text& url = job.request.url;
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof parts;
    wchar_t host[256] = {}, path[2048] = {};
    parts.lpszHostName = host;
    parts.dwHostNameLength = 255;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 2047;
    if (!InternetCrackUrlW(W(url), DWORD(url.size()), 0, &parts)) {
        out.error = "the address cannot be read";
        return;
    }
    const bool https = parts.nScheme == INTERNET_SCHEME_HTTPS;
    const InternetHandle connection(
        InternetConnectW(job.session, host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) {
        out.error = "cannot reach the server";
        return;
    }
    // No cache, no dialogs, no sign-in of its own (the request carries its own), and certificate
    // errors are failures: nothing here asks WinINet to ignore them.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                  INTERNET_FLAG_NO_AUTH | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_PRAGMA_NOCACHE;
    if (https) flags |= INTERNET_FLAG_SECURE;
    const Text method = Widen(job.request.method);
    const InternetHandle request(
        HttpOpenRequestW(connection.get(), W(method), path, nullptr, nullptr, nullptr, flags, 0));
    if (!request) {
        out.error = "cannot make the request";
        return;
    }
    Text headers;
    for (const auto& [name, value] : job.request.headers)
        headers += Widen(name) + u": " + Widen(value) + u"\r\n";
    if (!HttpSendRequestW(request.get(), headers.empty() ? nullptr : W(headers), DWORD(headers.size()),
                          job.body.empty() ? nullptr : job.body.data(), DWORD(job.body.size()))) {
        const DWORD code = GetLastError();
        out.error =
            code == ERROR_INTERNET_TIMEOUT ? "no answer from the server"
            : code >= ERROR_INTERNET_SEC_CERT_DATE_INVALID && code <= ERROR_INTERNET_SEC_CERT_CN_INVALID
                ? "the server's certificate is not valid"
            : code == ERROR_INTERNET_INVALID_CA || code == ERROR_INTERNET_SEC_CERT_ERRORS ||
                    code == ERROR_INTERNET_SEC_CERT_REV_FAILED || code == ERROR_INTERNET_SEC_INVALID_CERT
                ? "the server's certificate is not trusted"
                : "the request failed (error " + std::to_string(code) + ")";
        return;
    }
    DWORD status = 0, size = sizeof status;
    if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                        nullptr)) {
        out.error = "the server's answer cannot be read";
        return;
    }
    out.etag = QueryHeader(request.get(), HTTP_QUERY_ETAG);
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!InternetReadFile(request.get(), chunk, sizeof chunk, &got)) {
            out.error = "the answer was cut off";
            out.body.clear();
            return;
        }
        if (got == 0) break;
        if (out.body.size() + got > CXWinInetHttp::kMaxBodyBytes) {
            out.error = "the answer is too large";
            out.body.clear();
            return;
        }
        out.body.append(chunk, got);
    }
    out.status = int(status);
}

DWORD WINAPI RequestThread(void* param) {
    RequestJob* job = static_cast<RequestJob*>(param);
    try {
        RunRequest(*job);
    } catch (...) {
        job->response = HttpResponse();
        job->response.error = "not enough memory for the answer";
    }
    job->Release();
    return 0;
}

}  // namespace

CXWinInetHttp::CXWinInetHttp(unsigned timeoutMs)
    : timeoutMs_(timeoutMs), cancel_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void CXWinInetHttp::Cancel() {
    if (cancel_) SetEvent(cancel_.get());
}

bool CXWinInetHttp::Cancelled() const {
    return cancel_ && WaitForSingleObject(cancel_.get(), 0) == WAIT_OBJECT_0;
}

void CXWinInetHttp::Send(const HttpRequest& request, HttpResponse& response) {
    response = HttpResponse();
    if (Cancelled()) {
        response.error = kCancelledError;
        return;
    }
    RequestJob* job = new RequestJob;
    job->request = request;
    job->body.assign(request.body);
    job->request.body = std::string_view();
    InternetHandle session(InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) {
        job->Release();
        job->Release();
        response.error = "the Internet layer cannot be started";
        return;
    }
    DWORD timeout = timeoutMs_;
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
          INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
        InternetSetOptionW(session.get(), option, &timeout, sizeof timeout);
    job->session = session.get();
    KernelHandle thread(CreateThread(nullptr, 0, RequestThread, job, 0, nullptr));
    if (!thread) {
        job->Release();
        job->Release();
        response.error = "no thread for the request";
        return;
    }
    const HANDLE waits[2] = {thread.get(), cancel_.get()};
    const DWORD woke = WaitForMultipleObjects(cancel_ ? 2 : 1, waits, FALSE, timeoutMs_);
    thread.Reset();
    // Closing the session ends whatever is still pending on it; the thread then lets go of the job.
    session.Reset();
    if (woke == WAIT_OBJECT_0)
        response = std::move(job->response);
    else if (woke == WAIT_OBJECT_0 + 1)
        response.error = kCancelledError;
    else
        response.error = "no answer from the server within " + std::to_string(timeoutMs_ / 1000) + " seconds";
    job->Release();
}

}  // namespace lc

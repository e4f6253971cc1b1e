/*
 * Keeps the sync copy as one file in a WebDAV folder, read with GET and replaced with a
 * conditional PUT. The address is first split into a user and a folder URL, which every request
 * builds on. Read hands out the file's ETag as a version, and Write sends it back as a condition,
 * so a copy that changed in between is reported instead of overwritten.
 */
#include "model/sync_webdav.h"

#include <chrono>
#include <thread>

namespace lc {
namespace {

// Asking again for a settled ETag: a second after the write that made it weak, at most twice.
constexpr unsigned kSettleMs = 1100;
constexpr int kSettleTries = 2;

bool StartsWithNoCase(TextView text, TextView head) {
    return text.size() >= head.size() && EqualsNoCaseAZ(text.substr(0, head.size()), head);
}

// Each three bytes become four digits of six bits, and a short last group is padded: "Ma" gives
// "TWE=". The bytes go through uint8_t because a signed char above 127 would spill ones into the
// higher bits.
std::string Base64(std::string_view bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 |
                           (i + 1 < bytes.size() ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(uint8_t(bytes[i + 2])) : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

}  // namespace

// The header's user name ends at the first colon, which is why ParseWebDavAddress refuses a user
// name with one.
std::string BasicAuthorization(TextView user, TextView password) {
    return "Basic " + Base64(Utf16ToUtf8(user) + ":" + Utf16ToUtf8(password));
}

// On success the folder holds no user name and ends in a slash, so a file name can be appended
// directly. On failure the address may be partly filled; use it only after true.
bool ParseWebDavAddress(const Text& place, WebDavAddress& address, std::string& error) {
    address = WebDavAddress();
    TextView rest = place;
    Text scheme;
    if (StartsWithNoCase(rest, u"https://")) {
        address.https = true;
        scheme = u"https://";
    } else if (StartsWithNoCase(rest, u"http://")) {
        scheme = u"http://";
    } else {
        error = "a WebDAV address starts with https:// or http://";
        return false;
    }
    rest.remove_prefix(scheme.size());
    const size_t slash = rest.find(u'/');
    TextView authority = rest.substr(0, slash);
    TextView path = slash == TextView::npos ? TextView(u"/") : rest.substr(slash);
    // The last @ ends the user name, so a name may itself contain one. The path is already cut
    // off, so an @ there does not count.
    const size_t at = authority.rfind(u'@');
    if (at != TextView::npos) {
        const TextView user = authority.substr(0, at);
        if (user.find(u':') != TextView::npos) {
            error = "the password does not belong in the address: give it in LINKCELLAR_SYNC_PASSWORD";
            return false;
        }
        address.user = Text(user);
        authority.remove_prefix(at + 1);
    }
    if (authority.empty()) {
        error = "the address names no server";
        return false;
    }
    // A ? or # would start a query or fragment, and the file name appended later would land in it
    // instead of in the path.
    for (char16_t c : Text(authority) + Text(path))
        if (c <= u' ' || c == u'?' || c == u'#') {
            error = "the address holds a character it cannot hold";
            return false;
        }
    address.folder = scheme + Text(authority) + Text(path);
    if (address.folder.back() != u'/') address.folder += u'/';
    return true;
}

CXWebDavSyncPlace::CXWebDavSyncPlace(CXHttpClient& http, WebDavAddress address, Text password, Wait wait)
    : http_(http), address_(std::move(address)), wait_(std::move(wait)) {
    // This reads the member, since the parameter has been moved from. Without a user no
    // Authorization header is sent and the password goes unused.
    if (!address_.user.empty()) authorization_ = BasicAuthorization(address_.user, password);
    if (!wait_) wait_ = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

Text CXWebDavSyncPlace::Name() const {
    if (address_.user.empty()) return address_.folder;
    // Steps past "://" to put the user back where the address had it; this relies on the folder
    // starting with a scheme.
    const size_t hostAt = address_.folder.find(u"://") + 3;
    Text name = address_.folder;
    name.insert(hostAt, address_.user + u"@");
    return name;
}

void CXWebDavSyncPlace::Request(const char* method, HttpResponse& response, std::string_view body,
                                const std::string& condition, const std::string& value) {
    HttpRequest request;
    request.method = method;
    request.url = address_.folder + kSyncCopyName;
    if (!authorization_.empty()) request.headers.emplace_back("Authorization", authorization_);
    if (!condition.empty()) request.headers.emplace_back(condition, value);
    if (request.method == "PUT") request.headers.emplace_back("Content-Type", "application/octet-stream");
    request.body = body;
    response = HttpResponse();
    http_.Send(request, response);
}

// Handles the outcomes Read and Write share. True means only that some other status came back,
// which the caller still has to judge.
bool CXWebDavSyncPlace::Answered(const HttpResponse& response, std::string& error) {
    if (response.status == 0) {
        error = response.error.empty() ? "no answer from the server" : response.error;
        return false;
    }
    if (response.status == 401) {
        error = "the server refused the user name or password";
        return false;
    }
    if (response.status == 403) {
        error = "the server refused access";
        return false;
    }
    return true;
}

// When the file is missing the version stays empty, which Write takes as "create it".
CXSyncPlace::Status CXWebDavSyncPlace::Read(std::string& bytes, std::string& version, std::string& error) {
    bytes.clear();
    version.clear();
    for (int tries = 0;; ++tries) {
        HttpResponse response;
        Request("GET", response);
        if (!Answered(response, error)) return Status::kFailed;
        if (response.status == 404) return Status::kMissing;
        if (response.status != 200) {
            error = "the server answered " + std::to_string(response.status);
            return Status::kFailed;
        }
        const bool weak = response.etag.rfind("W/", 0) == 0;
        // If-Match compares strongly, so a weak tag would not match in Write. At most three GETs
        // are made, with two waits of 1100 ms; the third answer is taken even if its tag is still
        // weak.
        if (weak && tries < kSettleTries) {
            wait_(kSettleMs);
            continue;
        }
        bytes = std::move(response.body);
        // Without an ETag the copy can only be written over whatever is there.
        version = response.etag.empty() ? "*" : response.etag;
        return Status::kOk;
    }
}

// An empty version writes only if no file is there yet; "*" writes over any existing file;
// otherwise the file must still carry that ETag. A failed condition comes back as 412 and leaves
// the server's copy as it was, so the caller gets kChanged and can read again.
CXSyncPlace::Status CXWebDavSyncPlace::Write(std::string_view bytes, const std::string& version,
                                             std::string& error) {
    HttpResponse response;
    if (version.empty())
        Request("PUT", response, bytes, "If-None-Match", "*");
    else
        Request("PUT", response, bytes, "If-Match", version);
    if (!Answered(response, error)) return Status::kFailed;
    if (response.status == 412) return Status::kChanged;
    if (response.status == 200 || response.status == 201 || response.status == 204) return Status::kOk;
    error = response.status == 409 ? "the folder does not exist on the server"
                                   : "the server answered " + std::to_string(response.status);
    return Status::kFailed;
}

}  // namespace lc

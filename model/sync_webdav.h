// A WebDAV server as a sync place: the copy is read with GET and its ETag, and written with PUT
// only over that ETag (If-Match), or only where there is none yet (If-None-Match: *), so that two
// machines syncing at the same moment never overwrite each other.
#pragma once

#include <functional>
#include <string>

#include "model/sync.h"
#include "util/http.h"
#include "util/text.h"

namespace lc {

struct WebDavAddress {
    Text folder;  // scheme, host, port and path, ending with "/", without the user name
    Text user;
    bool https = false;
};

// "https://alice@host/dav/" (or http); the path is a folder that holds the copy. False, with the
// reason, for anything else (a password in the address is refused: it belongs in the environment).
bool ParseWebDavAddress(const Text& place, WebDavAddress& address, std::string& error);

class CXWebDavSyncPlace : public CXSyncPlace {
public:
    // How long to wait before asking again, for the server's ETag to settle: a server (Apache's
    // mod_dav) gives a weak ETag for a file written within the last second, and a weak ETag never
    // matches If-Match.
    using Wait = std::function<void(unsigned ms)>;

    CXWebDavSyncPlace(CXHttpClient& http, WebDavAddress address, Text password, Wait wait = {});
    Text Name() const override;
    Status Read(std::string& bytes, std::string& version, std::string& error) override;
    Status Write(std::string_view bytes, const std::string& version, std::string& error) override;

private:
    void Request(const char* method, HttpResponse& response, std::string_view body = {},
                 const std::string& condition = {}, const std::string& value = {});
    static bool Answered(const HttpResponse& response, std::string& error);

    CXHttpClient& http_;
    WebDavAddress address_;
    std::string authorization_;
    Wait wait_;
};

// The text of Basic authentication for the user and password.
std::string BasicAuthorization(TextView user, TextView password);

}  // namespace lc

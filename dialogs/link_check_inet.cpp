#include "dialogs/link_check_inet.h"

#include "win/inet.h"

namespace lc {
namespace {

LinkError ErrorOf(InetFailure failure) {
    switch (failure) {
        case InetFailure::kNone: return LinkError::kNone;
        case InetFailure::kCannotConnect: return LinkError::kRefused;
        case InetFailure::kTimedOut: return LinkError::kTimedOut;
        case InetFailure::kNameNotFound: return LinkError::kNameNotFound;
        case InetFailure::kNoAnswer: return LinkError::kNoAnswer;
        case InetFailure::kBadAddress: return LinkError::kBadAddress;
        case InetFailure::kSecure: return LinkError::kSecure;
        case InetFailure::kAborted:
        case InetFailure::kOther: break;
    }
    return LinkError::kOther;
}

class InternetLinkRequest : public CXLinkRequest {
public:
    InternetLinkRequest(std::shared_ptr<InetSession> session, const Text& address, unsigned timeoutMs)
        : request_(std::move(session), address, timeoutMs) {}
    LinkHop Run() override {
        InetHead head = request_.Send();
        return {head.status, ErrorOf(head.failure), std::move(head.location)};
    }
    void Abort() override { request_.Abort(); }

private:
    InetHeadRequest request_;
};

class InternetLinkFetcher : public CXLinkFetcher {
public:
    std::unique_ptr<CXLinkRequest> Open(const Text& address, unsigned timeoutMs) override {
        return std::make_unique<InternetLinkRequest>(session_, address, timeoutMs);
    }

private:
    std::shared_ptr<InetSession> session_ = std::make_shared<InetSession>();
};

}  // namespace

std::shared_ptr<CXLinkFetcher> MakeInternetLinkFetcher() {
    return std::make_shared<InternetLinkFetcher>();
}

}  // namespace lc

#include "dialogs/link_check_model.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lc {
namespace {

using Clock = std::chrono::steady_clock;

bool StartsWithAZ(TextView text, TextView prefix) {
    return text.size() >= prefix.size() && LowerAZ(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

struct CXLinkCheck::Shared {
    // One worker's place: the link it follows and the request it has open.
    struct Slot {
        bool busy = false;
        unsigned check = 0;  // the check the link belongs to
        size_t index = 0;
        Clock::time_point deadline;
        bool timedOut = false;  // the watchdog counted the link and tore its request down
        bool dropped = false;   // its check stopped: the watchdog tears its request down
        std::shared_ptr<CXLinkRequest> request;
    };
    struct Outcome {
        int status = 0;
        LinkError error = LinkError::kNone;
    };

    std::mutex lock;
    std::condition_variable work;   // workers: an address to take, or quit
    std::condition_variable watch;  // the watchdog: a deadline to keep, or quit
    std::vector<Slot> slots;
    bool quit = false;

    unsigned check = 0;
    std::vector<Text> addresses;  // the checkable ones
    std::vector<size_t> indexes;  // of each in the addresses given to Start
    std::shared_ptr<CXLinkFetcher> fetcher;
    Limits limits;
    size_t next = 0;
    size_t done = 0;
    bool stopped = true;
    std::vector<Failure> failures;

    bool Current(const Slot& slot) const { return !stopped && slot.check == check; }

    // Under the lock.
    void Record(size_t index, Outcome outcome) {
        ++done;
        if (IsLinkFailure(outcome.status, outcome.error))
            failures.push_back({index, outcome.status, outcome.error});
        if (done == addresses.size()) stopped = true;
    }

    // Under the lock: what is under way is torn down by the watchdog, so that closing a
    // connection never holds the window's thread.
    void DropAll() {
        for (Slot& slot : slots)
            if (slot.busy) slot.dropped = true;
        watch.notify_one();
    }

    // Follows the link's redirects until an answer, a failure or its deadline. False when the
    // answer is not wanted any more (timed out and counted, stopped, or another check started).
    bool Follow(Slot& slot, Text address, CXLinkFetcher& fetcher, Limits limits, Outcome& outcome) {
        for (int redirects = 0;; ++redirects) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(slot.deadline - Clock::now()).count();
            if (left <= 0) {
                outcome = {0, LinkError::kTimedOut};
                return true;
            }
            std::shared_ptr<CXLinkRequest> request = fetcher.Open(address, unsigned(left));
            {
                std::lock_guard<std::mutex> guard(lock);
                if (slot.timedOut || !Current(slot)) return false;
                slot.request = request;
            }
            const LinkHop hop = request->Run();
            {
                std::lock_guard<std::mutex> guard(lock);
                slot.request.reset();
                if (slot.timedOut || !Current(slot)) return false;
            }
            if (!IsRedirectStatus(hop.status) || hop.location.empty()) {
                outcome = {hop.status, hop.error};
                return true;
            }
            if (redirects == limits.maxRedirects) {
                outcome = {hop.status, LinkError::kTooManyRedirects};
                return true;
            }
            address = ResolveRedirect(address, hop.location);
            // Somewhere no request can go (mail, another scheme): the server answered.
            if (!IsCheckableLinkAddress(address)) {
                outcome = {hop.status, LinkError::kNone};
                return true;
            }
        }
    }

    static void Work(std::shared_ptr<Shared> s, size_t slotIndex) {
        std::unique_lock<std::mutex> guard(s->lock);
        Slot& slot = s->slots[slotIndex];
        while (true) {
            s->work.wait(guard, [&] { return s->quit || (!s->stopped && s->next < s->addresses.size()); });
            if (s->quit) return;
            const size_t position = s->next++;
            slot.busy = true;
            slot.check = s->check;
            slot.index = s->indexes[position];
            slot.timedOut = false;
            slot.dropped = false;
            slot.deadline = Clock::now() + std::chrono::milliseconds(s->limits.timeLimitMs);
            const Text address = s->addresses[position];
            const std::shared_ptr<CXLinkFetcher> fetcher = s->fetcher;
            const Limits limits = s->limits;
            guard.unlock();
            s->watch.notify_one();
            Outcome outcome;
            const bool wanted = s->Follow(slot, address, *fetcher, limits, outcome);
            guard.lock();
            slot.busy = false;
            if (wanted && !slot.timedOut && s->Current(slot)) s->Record(slot.index, outcome);
        }
    }

    // Counts a link that ran out of time as failed, and tears its request down as well as those of
    // a check that was stopped.
    static void Watch(std::shared_ptr<Shared> s) {
        std::unique_lock<std::mutex> guard(s->lock);
        while (true) {
            const Clock::time_point now = Clock::now();
            Clock::time_point next = Clock::time_point::max();
            std::vector<std::shared_ptr<CXLinkRequest>> abort;
            for (Slot& slot : s->slots) {
                if (!slot.busy) continue;
                if (slot.dropped && slot.request) {
                    slot.dropped = false;
                    abort.push_back(slot.request);
                }
                if (slot.timedOut) continue;
                if (slot.deadline > now) {
                    next = std::min(next, slot.deadline);
                    continue;
                }
                slot.timedOut = true;
                if (s->Current(slot)) s->Record(slot.index, {0, LinkError::kTimedOut});
                if (slot.request) abort.push_back(slot.request);
            }
            if (!abort.empty()) {
                guard.unlock();
                for (const auto& request : abort) request->Abort();
                abort.clear();
                guard.lock();
                continue;
            }
            if (s->quit) return;
            if (next == Clock::time_point::max())
                s->watch.wait(guard);
            else
                s->watch.wait_until(guard, next);
        }
    }
};

CXLinkCheck::CXLinkCheck(int parallel) : parallel_(parallel < 1 ? 1 : parallel) {}

CXLinkCheck::~CXLinkCheck() {
    if (!shared_) return;
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->quit = true;
    shared_->stopped = true;
    shared_->DropAll();
    shared_->work.notify_all();
}

void CXLinkCheck::Start(std::vector<Text> addresses, std::shared_ptr<CXLinkFetcher> fetcher, Limits limits) {
    if (!shared_) {
        shared_ = std::make_shared<Shared>();
        shared_->slots.resize(size_t(parallel_));
        for (size_t i = 0; i < shared_->slots.size(); ++i) std::thread(Shared::Work, shared_, i).detach();
        std::thread(Shared::Watch, shared_).detach();
    }
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        Shared& s = *shared_;
        s.DropAll();
        ++s.check;
        s.addresses.clear();
        s.indexes.clear();
        for (size_t i = 0; i < addresses.size(); ++i) {
            if (!IsCheckableLinkAddress(addresses[i])) continue;
            s.addresses.push_back(std::move(addresses[i]));
            s.indexes.push_back(i);
        }
        s.fetcher = std::move(fetcher);
        s.limits = limits;
        s.next = 0;
        s.done = 0;
        s.failures.clear();
        s.stopped = s.addresses.empty() || !s.fetcher;
    }
    shared_->work.notify_all();
}

void CXLinkCheck::Stop() {
    if (!shared_) return;
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->stopped = true;
    shared_->DropAll();
}

CXLinkCheck::Progress CXLinkCheck::Take() {
    Progress progress;
    if (!shared_) return progress;
    std::lock_guard<std::mutex> guard(shared_->lock);
    progress.running = !shared_->stopped;
    progress.done = shared_->done;
    progress.total = shared_->addresses.size();
    progress.failures.swap(shared_->failures);
    return progress;
}

int CXLinkCheck::OpenRequests() const {
    if (!shared_) return 0;
    std::lock_guard<std::mutex> guard(shared_->lock);
    return int(std::count_if(shared_->slots.begin(), shared_->slots.end(),
                             [](const Shared::Slot& slot) { return slot.request != nullptr; }));
}

bool IsCheckableLinkAddress(TextView address) {
    return StartsWithAZ(address, u"http://") || StartsWithAZ(address, u"https://");
}

Text ResolveRedirect(TextView base, TextView location) {
    if (IsCheckableLinkAddress(location)) return Text(location);
    const size_t schemeEnd = base.find(u"://");
    if (schemeEnd == TextView::npos) return Text(location);
    // Any other scheme stands for itself ("mailto:", "ftp://").
    const size_t colon = location.find(u':');
    const size_t slash = location.find_first_of(u"/?#");
    if (colon != TextView::npos && (slash == TextView::npos || colon < slash)) return Text(location);
    if (location.substr(0, 2) == u"//") return Text(base.substr(0, schemeEnd + 1)) + Text(location);
    const size_t authorityEnd = std::min(base.find_first_of(u"/?#", schemeEnd + 3), base.size());
    const TextView origin = base.substr(0, authorityEnd);
    if (!location.empty() && location[0] == u'/') return Text(origin) + Text(location);
    // Relative to the base's folder: its path up to the last slash, without query or fragment.
    const TextView path = base.substr(authorityEnd, base.find_first_of(u"?#", authorityEnd) - authorityEnd);
    const size_t lastSlash = path.rfind(u'/');
    const TextView folder = lastSlash == TextView::npos ? TextView(u"/") : path.substr(0, lastSlash + 1);
    if (!location.empty() && (location[0] == u'?' || location[0] == u'#'))
        return Text(origin) + Text(path.empty() ? TextView(u"/") : path) + Text(location);
    return Text(origin) + Text(folder) + Text(location);
}

bool IsRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool IsLinkFailure(int status, LinkError error) {
    return error != LinkError::kNone || status <= 0 || status >= 400;
}

namespace {

struct StatusName {
    int status;
    const char16_t* text;
};

constexpr StatusName kStatusNames[] = {
    {400, u"Bad Request"},
    {401, u"Unauthorized"},
    {402, u"Payment Required"},
    {403, u"Forbidden"},
    {404, u"Not Found"},
    {405, u"Method Not Allowed"},
    {406, u"Not Acceptable"},
    {407, u"Proxy Authentication Required"},
    {408, u"Request Timeout"},
    {409, u"Conflict"},
    {410, u"Gone"},
    {411, u"Length Required"},
    {412, u"Precondition Failed"},
    {414, u"URI Too Long"},
    {415, u"Unsupported Media Type"},
    {429, u"Too Many Requests"},
    {451, u"Unavailable For Legal Reasons"},
    {500, u"Internal Server Error"},
    {501, u"Not Implemented"},
    {502, u"Bad Gateway"},
    {503, u"Service Unavailable"},
    {504, u"Gateway Timeout"},
    {505, u"HTTP Version Not Supported"},
};

}  // namespace

Text LinkFailureText(int status, LinkError error) {
    switch (error) {
        case LinkError::kRefused: return u"connection refused";
        case LinkError::kTimedOut: return u"timed out";
        case LinkError::kTooManyRedirects: return u"too many redirects";
        case LinkError::kNameNotFound: return u"name not found";
        case LinkError::kNoAnswer: return u"no answer";
        case LinkError::kBadAddress: return u"bad address";
        case LinkError::kSecure: return u"secure connection failed";
        case LinkError::kOther: return u"cannot connect";
        case LinkError::kNone: break;
    }
    if (status <= 0) return u"no answer";
    for (const StatusName& name : kStatusNames)
        if (name.status == status) return FromInt(status) + u" " + name.text;
    return u"HTTP " + FromInt(status);
}

Text LinkCheckProgressText(const CXLinkCheck::Progress& progress, size_t failed) {
    Text line = u"Checked " + FromInt((long long)progress.done) + u" of " +
                FromInt((long long)progress.total) + u" links";
    if (failed) line += u", " + FromInt((long long)failed) + u" failed";
    return line;
}

}  // namespace lc

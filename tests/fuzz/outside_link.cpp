// Links from outside over any bytes (a hand-over of a second start, or a request as UTF-16 text):
// no crash, and whatever is taken passes the checks every outside link must pass.
#include <cstdint>
#include <string_view>

#include "exchange/outside_link.h"

namespace {

void Check(const std::vector<lc::Text>& arguments) {
    using namespace lc;
    const OutsideRequestResult result = ReadOutsideRequest(arguments);
    if (result.request == OutsideRequest::kRefused && result.reason.empty()) __builtin_trap();
    if (result.request != OutsideRequest::kAdd) return;
    const OutsideLink& link = result.link;
    if (link.target.empty() || !OutsideTextProblem(link.target, kMaxOutsideAddress).empty() ||
        !OutsideTextProblem(link.name, kMaxOutsideName).empty())
        __builtin_trap();
    if (link.kind == OutsideLinkKind::kWeb && !IsOutsideWebAddress(link.target)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Text sender;
    std::vector<Text> arguments;
    if (DecodeHandOver(bytes, sender, arguments)) {
        Check(arguments);
        OutsideRefusalMessage(sender, u"x");
    }
    // The bytes as one request of the scheme, with and without its prefix.
    Text request;
    for (size_t i = 0; i + 1 < size; i += 2) request.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    Check({request});
    Check({Text(kAddScheme) + u"add?" + request});
    Text url, title;
    if (ParseAddRequest(request, url, title) && request.size() > kMaxOutsideRequest) __builtin_trap();
    return 0;
}

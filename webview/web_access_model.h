// A laid-out web view document as a screen reader reads it: its text in lines and its links, in
// reading order (top to bottom, then left to right), each with its place in document pixels.
#pragma once

#include <vector>

#include "webview/web_layout_model.h"

namespace lc {

struct WebAccessElement {
    enum Kind { kText, kLink };
    Kind kind = kText;
    Text name;  // the line's words, or the link's
    Text href;  // links: the address as the page gives it
    int link = -1;  // links: the link's number in reading order (WebLink::index)
    WebRect rect;
};

std::vector<WebAccessElement> WebAccessElements(const WebLayout& layout);

}  // namespace lc

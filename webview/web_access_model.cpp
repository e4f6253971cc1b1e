/*
 * Turns a laid-out page into the list of lines and links that a screen reader steps through. Each
 * text run goes either to the link whose rectangle holds it or to the line being gathered, which
 * ends at a link or where the next run does not continue it. At the end the links join the lines
 * and the whole list is sorted by place.
 */
#include "webview/web_access_model.h"

#include <algorithm>

namespace lc {
namespace {

// Tests the centre of `r`, so a run that overhangs the link's edge by a little still belongs to
// it.
bool Inside(const WebRect& outer, const WebRect& r) {
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    return x >= outer.left && x < outer.right && y >= outer.top && y < outer.bottom;
}

void Append(WebAccessElement& e, const WebDrawItem& item) {
    if (e.name.empty()) {
        e.rect = item.rect;
    } else {
        // Runs of a line meet; a gap between them is a space the page did not write.
        if (item.rect.left > e.rect.right && e.name.back() != u' ') e.name.push_back(u' ');
        e.rect.left = std::min(e.rect.left, item.rect.left);
        e.rect.top = std::min(e.rect.top, item.rect.top);
        e.rect.right = std::max(e.rect.right, item.rect.right);
        e.rect.bottom = std::max(e.rect.bottom, item.rect.bottom);
    }
    e.name += item.text;
}

void Trim(Text& t) {
    while (!t.empty() && (t.back() == u' ' || t.back() == u'\n')) t.pop_back();
    size_t lead = 0;
    while (lead < t.size() && t[lead] == u' ') ++lead;
    t.erase(0, lead);
}

}  // namespace

std::vector<WebAccessElement> WebAccessElements(const WebLayout& layout) {
    std::vector<WebAccessElement> out;
    // Kept in step with layout.links by position, so a link without text also gets an element.
    std::vector<WebAccessElement> links(layout.links.size());
    for (size_t i = 0; i < layout.links.size(); ++i) {
        links[i].kind = WebAccessElement::kLink;
        links[i].href = layout.links[i].href;
        links[i].rect = layout.links[i].rect;
        links[i].link = layout.links[i].index;
    }
    WebAccessElement line;
    auto endLine = [&] {
        Trim(line.name);
        // A line of blanks only is empty after trimming and is left out.
        if (!line.name.empty()) out.push_back(line);
        line = WebAccessElement();
    };
    for (const WebDrawItem& item : layout.items) {
        if (item.kind != WebDrawItem::kText || item.text.empty()) continue;
        bool inLink = false;
        for (size_t i = 0; i < layout.links.size() && !inLink; ++i) {
            if (Inside(layout.links[i].rect, item.rect)) {
                const WebRect keep = links[i].rect;
                Append(links[i], item);
                // Append sets the rectangle from the runs, but a link keeps the one the layout
                // gave it.
                links[i].rect = keep;
                inLink = true;
            }
        }
        if (inLink) {
            endLine();  // the words after a link are read after it
            continue;
        }
        // A run that starts left of the last one, or below it, starts a new line.
        if (!line.name.empty() && (item.rect.top >= line.rect.bottom || item.rect.left < line.rect.right - 1))
            endLine();
        Append(line, item);
    }
    endLine();
    for (WebAccessElement& link : links) {
        Trim(link.name);
        if (link.name.empty()) link.name = link.href;  // a picture link: its address
        out.push_back(link);
    }
    // Stable, so at equal places a line stays before a link, as they were added.
    std::stable_sort(out.begin(), out.end(), [](const WebAccessElement& a, const WebAccessElement& b) {
        if (a.rect.top != b.rect.top) return a.rect.top < b.rect.top;
        return a.rect.left < b.rect.left;
    });
    return out;
}

}  // namespace lc

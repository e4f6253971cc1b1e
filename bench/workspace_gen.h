// The generated workspace of the storage and edit benchmarks: 20 pages x 20 panels x 500 items
// (200,000 items with realistic names and addresses, groups a few levels deep), made once.
#pragma once

#include <string>
#include <vector>

#include "bench/generator.h"
#include "model/archive.h"
#include "model/item.h"
#include "model/page_file.h"
#include "util/text.h"

namespace lc::bench {

inline std::string Title(Random& r) {
    std::string t = Capitalised(RandomWord(r));
    const int extra = r.Below(3);
    for (int i = 0; i < extra; ++i) t += " " + RandomWord(r);
    if (r.Below(4) == 0) t += " " + std::to_string(2000 + r.Below(30));
    return t;
}
inline std::string Address(Random& r) {
    std::string a = r.Below(5) ? "https://www." : "http://";
    a += RandomWord(r) + RandomWord(r) + "." + kTlds[r.Below(6)] + "/" + RandomWord(r);
    const int parts = r.Below(3);
    for (int i = 0; i < parts; ++i) a += "/" + RandomWord(r) + "-" + std::to_string(r.Below(10000));
    if (r.Below(3) == 0) a += ".html";
    if (r.Below(4) == 0) a += "?id=" + std::to_string(r.Next() % 1000000) + "&lang=en";
    return a;
}

// Writes the item records of one panel: `count` items, groups up to three levels deep.
inline void WritePanelItems(CXArchive& out, Random& r, int count) {
    int depth = 0;
    for (int i = 0; i < count; ++i) {
        const int roll = r.Below(100);
        if (depth > 0 && roll < 8) --depth;  // close a group before this item
        const int kind = r.Below(100);
        const Text name = Utf8ToUtf16(Title(r));
        if (kind < 12 && depth < 3 && i + 1 < count) {
            out.WriteItem(name, CXObjGroup(), depth++);
        } else if (kind < 70) {
            out.WriteItem(name, CXObjWeb(Utf8ToUtf16(Address(r))), depth);
        } else if (kind < 78) {
            const Text target = Utf8ToUtf16("https://search." + RandomWord(r) + ".com/find?q=$param$");
            out.WriteItem(name + u"\t" + Utf8ToUtf16(RandomWord(r)), CXObjWeb(target), depth);
        } else if (kind < 88) {
            const Text path = Utf8ToUtf16("C:\\Users\\anna\\Documents\\" + Capitalised(RandomWord(r)) + "\\" + RandomWord(r) +
                                          "-" + std::to_string(r.Below(100)) + ".pdf");
            out.WriteItem(name, CXObjFile(path), depth);
        } else if (kind < 94) {
            out.WriteItem(name, CXObjFolder(Utf8ToUtf16("D:\\Archive\\" + Capitalised(RandomWord(r)) + "\\")), depth);
        } else {
            const Text body =
                Utf8ToUtf16(Title(r) + "\r\n" + Title(r) + " " + RandomWord(r) + "\r\nsee " + Address(r));
            out.WriteItem(name, CXObjText(20 + r.Below(80), body), depth);
        }
    }
}

inline constexpr int kPages = 20;
inline constexpr int kPanels = 20;
inline constexpr int kItemsPerPanel = 500;
inline constexpr int kItems = kPages * kPanels * kItemsPerPanel;

// The page texts of the generated workspace, made once.
inline const std::vector<Text>& WorkspaceTexts() {
    static const std::vector<Text> texts = [] {
        std::vector<Text> pages;
        Random r(20240601);
        for (int p = 0; p < kPages; ++p) {
            CXArchive out;
            out.WriteRecord(KEY_PAG, Utf8ToUtf16(Title(r)));
            out.WriteColour(r.Next() & 0xFFFFFF);
            for (int w = 0; w < kPanels; ++w) {
                out.WriteRecord(TAG_WND, Utf8ToUtf16(Title(r)));
                out.WriteRect({(w % 5) * 310, (w / 5) * 420, (w % 5) * 310 + 300, (w / 5) * 420 + 400});
                out.WriteColour(r.Next() & 0xFFFFFF);
                WritePanelItems(out, r, kItemsPerPanel);
            }
            pages.push_back(out.text());
        }
        return pages;
    }();
    return texts;
}


// The pages' record streams read into the collection, one page after another.
inline void ReadPages(const std::vector<Text>& texts, CXPageBuilder& pages) {
    for (const Text& text : texts) {
        CXArchive archive;
        archive.SetText(text);
        archive.LoadText();
        ReadPage(archive, pages);
    }
}

}  // namespace lc::bench

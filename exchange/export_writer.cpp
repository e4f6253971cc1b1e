#include "exchange/export_writer.h"

#include "model/item.h"
#include "model/page_file.h"
#include "model/tree_model.h"
#include "model/tree_node.h"
#include "util/file.h"

namespace lc {
namespace {

// The head around the title. The charset is the one ExportFileBytes writes (UTF-16 after its mark).
constexpr char16_t kHeadStart[] = u"<html><head><meta charset=\"utf-16\"><title>";
constexpr char16_t kHeadStyle[] =
    u"</title>"
    u"<style>body{font-family:tahoma;font-size:12px;color:#333;}h1{font-size:16px;}h2{font-size:14px;}"
    u"a{color:#347;text-decoration:none;}a:visited{color:#747;}a:hover{text-decoration:underline;}"
    u".pad{padding-left:20px;}</style></head>\n<body>\n";
constexpr char16_t kTail[] = u"</body></html>";
constexpr char16_t kPadOpen[] = u"<div class=pad>\n";
constexpr char16_t kPadClose[] = u"</div>\n";

void Escape(Text& out, TextView text, bool attribute) {
    for (char16_t c : text) {
        switch (c) {
            case u'&': out += u"&amp;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case u'"':
                if (attribute)
                    out += u"&quot;";
                else
                    out.push_back(c);
                break;
            case u'\'':
                if (attribute)
                    out += u"&#39;";
                else
                    out.push_back(c);
                break;
            default: out.push_back(c);
        }
    }
}

// Nodes with other tags add no line of their own, but WriteExportNodes still visits their
// children.
void WriteNodeLine(Text& out, const CXTreeNode& node) {
    const uint32_t tag = node.ItemTag();
    const Text text = node.text();
    if (tag == TAG_WEB) {
        // Replaced before the scheme test, so the test sees the same target that would go into the
        // link.
        const Text target = ReplaceParam(node.Payload(), u"");
        if (IsScriptTarget(target)) {
            // A script would run in the reader's browser at a click: shown, not linked.
            Escape(out, text, false);
            out += u" (";
            Escape(out, target, false);
            out += u")<br>\n";
            return;
        }
        out += u"<a href='";
        // The href value stands in single quotes, so an apostrophe must be escaped or it would end
        // the address early: a'b becomes a&#39;b.
        Escape(out, target, true);
        out += u"'>";
        Escape(out, text, false);
        out += u"</a><br>\n";
    } else if (tag == TAG_GRP) {
        out += u"<b>";
        Escape(out, text, false);
        out += u"</b><br>\n";
    }
}

}  // namespace

bool IsScriptTarget(TextView target) {
    // The scheme as a browser reads it: leading spaces and controls skipped, tabs and line breaks
    // inside ignored, letters in either case.
    Text scheme;
    for (char16_t c : target) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || (scheme.empty() && c <= u' ')) continue;
        if (c == u':') return scheme == u"javascript" || scheme == u"vbscript" || scheme == u"data";
        scheme.push_back(LowerAZ(c));
        // The longest scheme looked for, "javascript", has 10 letters, so an eleventh settles the
        // answer. A leading space or a tab in the middle of "Java Script:" style input is dropped
        // by the test above only where that test allows it; a space inside stays and prevents a
        // match.
        if (scheme.size() > 10) return false;
    }
    return false;
}

std::vector<ExportPage> ExportPagesOf(const CXPageSource& pages, int page) {
    std::vector<ExportPage> out;
    for (int i = 0; i < pages.PageCount(); ++i) {
        // Any negative page selects all; a number past the last page gives an empty list.
        if (page >= 0 && i != page) continue;
        ExportPage e{pages.PageName(i), {}};
        for (int j = 0; j < pages.PanelCount(i); ++j) {
            const PanelData panel = pages.Panel(i, j);
            // A panel without a tree gets a null first node, for which WriteExportNodes writes
            // nothing.
            e.panels.push_back({panel.name, panel.tree ? panel.tree->Root()->firstChild : nullptr});
        }
        out.push_back(std::move(e));
    }
    return out;
}

Text EscapeHtmlText(TextView text) {
    Text out;
    Escape(out, text, false);
    return out;
}

Text EscapeHtmlAttribute(TextView text) {
    Text out;
    Escape(out, text, true);
    return out;
}

void WriteExportNodes(Text& out, const CXTreeNode* first) {
    // Depth first without recursion: the stack holds, for each open level, the next sibling to write.
    std::vector<const CXTreeNode*> pending;
    const CXTreeNode* node = first;
    while (true) {
        if (!node) {
            if (pending.empty()) return;
            out += kPadClose;
            node = pending.back();
            pending.pop_back();
            continue;
        }
        WriteNodeLine(out, *node);
        if (node->firstChild) {
            out += kPadOpen;
            // Pushed even when null, so each opened block has one entry and gets one closing tag.
            // For A with child B, followed by C, the order is A, open, B, close, C.
            pending.push_back(node->nextSibling);
            node = node->firstChild;
        } else {
            node = node->nextSibling;
        }
    }
}

void WriteExportPage(Text& out, const ExportPage& page) {
    out += u"<h1>";
    Escape(out, page.name, false);
    out += u"</h1>\n";
    out += kPadOpen;
    for (const ExportPanel& panel : page.panels) {
        out += u"<h2>";
        Escape(out, panel.name, false);
        out += u"</h2>\n";
        WriteExportNodes(out, panel.firstNode);
    }
    out += kPadClose;
}

Text ExportTitleOf(const CXPageSource& pages, int page) {
    return page >= 0 && page < pages.PageCount() ? pages.PageName(page) : Text(kExportAllPagesTitle);
}

Text ExportDocument(const std::vector<ExportPage>& pages, TextView title) {
    Text out = kHeadStart;
    Escape(out, title, false);
    out += kHeadStyle;
    for (const ExportPage& page : pages) WriteExportPage(out, page);
    out += kTail;
    return out;
}

std::string ExportFileBytes(TextView document) {
    std::string bytes = "\xFF\xFE";
    // Two bytes for the mark, two for each character, and 64 spare bytes that cover 32 added
    // carriage returns; beyond that the string grows by itself.
    bytes.reserve(2 + document.size() * 2 + 64);
    auto put = [&bytes](char16_t c) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    };
    for (char16_t c : document) {
        // Expects bare "\n" line ends: a "\r\n" in the document would come out with two carriage
        // returns.
        if (c == u'\n') put(u'\r');
        put(c);
    }
    return bytes;
}

bool WriteExport(const Text& path, const std::vector<ExportPage>& pages, TextView title) {
    return WriteFileAtomic(path, ExportFileBytes(ExportDocument(pages, title)));
}

}  // namespace lc

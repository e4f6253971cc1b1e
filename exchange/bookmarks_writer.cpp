#include "exchange/bookmarks_writer.h"

#include "exchange/import_folder.h"
#include "model/item.h"
#include "model/tree_node.h"
#include "util/file.h"

namespace lc {
namespace {

constexpr char16_t kHead[] =
    u"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    u"<!-- This is an automatically generated file.\n"
    u"     It will be read and overwritten.\n"
    u"     DO NOT EDIT! -->\n"
    u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    u"<TITLE>Bookmarks</TITLE>\n"
    u"<H1>Bookmarks</H1>\n"
    u"<DL><p>\n";
constexpr char16_t kTail[] = u"</DL>\n";

class Writer {
public:
    Writer(long long addDate, BookmarksExportCounts& counts)
        : date_(FromInt(addDate)), counts_(counts) {}

    Text out = kHead;

    void Folder(TextView title) {
        Indent();
        out += u"<DT><H3 ADD_DATE=\"" + date_ + u"\" LAST_MODIFIED=\"" + date_ + u"\">" + EscapeHtmlText(title) +
               u"</H3>\n";
        Indent();
        out += u"<DL><p>\n";
        ++depth_;
        ++counts_.folders;
    }
    void EndFolder() {
        --depth_;
        Indent();
        out += u"</DL><p>\n";
    }

    // The node, its following siblings, and below each of them its children.
    void Nodes(const CXTreeNode* first) {
        // Depth first without recursion: for each open level the next sibling to write, and
        // whether that level is a folder of its own (a group) or the children of another item,
        // which a browser cannot nest under a bookmark and so follow it on its level.
        struct Level {
            const CXTreeNode* next;
            bool folder;
        };
        std::vector<Level> pending;
        const CXTreeNode* node = first;
        while (true) {
            if (!node) {
                if (pending.empty()) return;
                const Level level = pending.back();
                pending.pop_back();
                if (level.folder) EndFolder();
                node = level.next;
                continue;
            }
            const bool group = node->ItemTag() == TAG_GRP;
            if (group)
                Folder(node->text());
            else
                Item(*node);
            if (node->firstChild) {
                pending.push_back({node->nextSibling, group});
                node = node->firstChild;
            } else {
                if (group) EndFolder();
                node = node->nextSibling;
            }
        }
    }

private:
    void Indent() { out.append(size_t(4 * (depth_ + 1)), u' '); }

    void Item(const CXTreeNode& node) {
        Text target = node.ItemTag() == TAG_WEB ? node.Payload() : Text();
        if (node.ItemTag() != TAG_WEB || !IsImportableAddress(target) || IsScriptTarget(target)) {
            ++counts_.leftOut;
            return;
        }
        // The name without the parameter the user last typed.
        Text name(NamePart(node.text(), node.flags));
        // A search with a keyword is a keyword bookmark, its parameter "%s"; one without keeps its
        // address as stored, which a browser cannot fill in either way.
        Text keyword, shown;
        if (target.find(u"$param$") != Text::npos && SplitNameKeyword(name, keyword, shown)) {
            target = ReplaceAll(target, u"$param$", u"%s");
            name = shown;
        }
        Indent();
        out += u"<DT><A HREF=\"" + EscapeHtmlAttribute(target) + u"\" ADD_DATE=\"" + date_ + u"\"";
        if (!keyword.empty()) out += u" SHORTCUTURL=\"" + EscapeHtmlAttribute(keyword) + u"\"";
        out += u">" + EscapeHtmlText(name) + u"</A>\n";
        ++counts_.links;
    }

    Text date_;
    BookmarksExportCounts& counts_;
    int depth_ = 0;
};

}  // namespace

bool SplitNameKeyword(TextView name, Text& keyword, Text& shownName) {
    const TextView trailing = TrailingKeyword(name);
    if (!trailing.empty()) {
        keyword = Text(trailing);
        shownName = Text(name.substr(0, name.size() - trailing.size() - 3));  // without " (" and ")"
        return true;
    }
    if (name.size() > 2 && name[0] == u'[') {
        const size_t close = name.find(u']');
        if (close != TextView::npos && IsKeywordWord(name.substr(1, close - 1))) {
            keyword = Text(name.substr(1, close - 1));
            shownName = Text(name);
            return true;
        }
    }
    return false;
}

std::string BookmarksFileBytes(const std::vector<ExportPage>& pages, long long addDate,
                               BookmarksExportCounts& counts) {
    counts = BookmarksExportCounts();
    Writer writer(addDate, counts);
    for (const ExportPage& page : pages) {
        writer.Folder(page.name);
        for (const ExportPanel& panel : page.panels) {
            writer.Folder(panel.name);
            writer.Nodes(panel.firstNode);
            writer.EndFolder();
        }
        writer.EndFolder();
    }
    writer.out += kTail;
    return Utf16ToUtf8(writer.out);
}

bool WriteBookmarksFile(const Text& path, const std::vector<ExportPage>& pages, long long addDate,
                        BookmarksExportCounts& counts) {
    return WriteFileAtomic(path, BookmarksFileBytes(pages, addDate, counts));
}

Text BookmarksExportReport(const BookmarksExportCounts& counts) {
    Text text = u"Export done: " + FromInt(static_cast<long long>(counts.links)) + u" links in " +
                FromInt(static_cast<long long>(counts.folders)) + u" folders";
    if (counts.leftOut > 0)
        text += u"\n" + FromInt(static_cast<long long>(counts.leftOut)) +
                u" notes, file and folder shortcuts and script addresses left out: browsers do not keep them";
    return text;
}

}  // namespace lc

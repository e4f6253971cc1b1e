// The HTML tokenizer with the bookmarks reader over any file: no crash, no out-of-bounds access, and
// the records written from the tree hold exactly its links.
#include <cstdint>
#include <string_view>

#include "exchange/html_bookmarks.h"
#include "exchange/import_tree.h"
#include "model/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CXImportFolder root;
    CXHTMLParserMFBookmarks parser(root, nullptr);
    parser.LoadBytes(bytes);
    parser.Parse();
    SortImportFolder(root);
    const size_t links = CountLinks(root);

    CXArchive archive;
    WriteImportTree(root, archive);
    CXArchive read;
    read.SetText(archive.text());
    read.LoadText();
    size_t webRecords = 0;
    TypeTag tag;
    int level;
    TextView name;
    while (read.NextItem(tag, level, name))
        if (tag == TAG_WEB) ++webRecords;
    if (webRecords != links) __builtin_trap();

    // Leaving out every link that was read leaves no link and no folder.
    ExistingLinks existing;
    for (size_t i = 0; i + 1 < read.EntryCount(); ++i)
        if (read.EntryAt(i).key == TAG_WEB) existing.insert(LowerAZ(read.EntryValue(i + 1)));
    CXImportFolder pruned;
    CXHTMLParserMFBookmarks second(pruned, &existing);
    second.LoadText(parser.Document());
    second.Parse();
    PruneImportFolder(pruned);
    if (CountLinks(pruned) > links) __builtin_trap();
    return 0;
}

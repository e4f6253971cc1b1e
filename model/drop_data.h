// Data dropped on the workspace, turned into item records: the program's own record text, file
// lists (file and folder shortcuts, shell links resolved) and texts (notes, addresses, paths).
#pragma once

#include <string>
#include <vector>

#include "model/archive.h"
#include "util/text.h"

namespace lc {

// What a drag offers, decided when it enters a window.
enum DragKind : int {
    DK_NONE = 0,
    DK_FILES = 1,
    DK_OWN = 2,   // the "XLinkcellar" format
    DK_ANSI = 3,  // 8-bit text: recognised, but gives nothing to insert
    DK_TEXT = 4,  // UTF-16 text
};

constexpr int kDroppedNoteSize = 50;

struct DropData {
    int kind = DK_NONE;
    std::string ownBytes;     // DK_OWN: the block of UTF-16LE text as it came
    std::vector<Text> files;  // DK_FILES: full paths
    Text text;                // DK_TEXT
};

// The file system as a drop sees it; the Windows build resolves shell links through the shell.
class CXDropFileSystem {
public:
    virtual ~CXDropFileSystem() = default;
    // False when the path's attributes cannot be read.
    virtual bool GetAttributes(const Text& path, bool& isFolder) = 0;
    // The target of a shell link; false (target unchanged) when it does not resolve.
    virtual bool ResolveShellLink(const Text& path, Text& target) = 0;
};

// The local file system, without shell links.
class CXPlainFileSystem : public CXDropFileSystem {
public:
    bool GetAttributes(const Text& path, bool& isFolder) override;
    bool ResolveShellLink(const Text&, Text&) override { return false; }
};

// Appends the item records for the dropped data to `records`. The own format's text ends at its
// first zero character.
void ReadDropData(const DropData& data, CXArchive& records, CXDropFileSystem& files);
// A level-0 file or folder shortcut record for a path. The name is the part after the last
// backslash, for a file without its extension; the whole path when that leaves nothing.
void WriteShortcutRecord(const Text& path, CXArchive& records, CXDropFileSystem& files);
// A text with a line feed becomes a note named "note", one beginning with "http" an internet
// shortcut named after what follows the first "://", anything else a shortcut for the text as a path.
void WriteTextRecord(const Text& text, CXArchive& records, CXDropFileSystem& files);

}  // namespace lc

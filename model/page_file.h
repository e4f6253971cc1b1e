// Page files: one page of the workspace as a record stream, and the small interfaces through which
// the page collection is read when saving and built when loading.
#pragma once

#include <vector>

#include "model/archive.h"
#include "util/text.h"

namespace lc {

class CXTreeDoc;

// One panel as a page file stores it.
struct PanelData {
    Text name;
    Rect rect;  // in the page's client coordinates, scroll displacement included
    Colour colour = kWhite;
    const CXTreeDoc* tree = nullptr;
};

// What writing pages reads of the page collection.
class CXPageSource {
public:
    virtual ~CXPageSource() = default;
    virtual int PageCount() const = 0;
    virtual Text PageName(int page) const = 0;  // the text of the page's tab
    virtual Colour PageColour(int page) const = 0;
    virtual int PanelCount(int page) const = 0;
    virtual PanelData Panel(int page, int panel) const = 0;
};

// What reading a page asks of the page collection.
class CXPageBuilder {
public:
    virtual ~CXPageBuilder() = default;
    // Appends a page after the last one.
    virtual void AddPage(TextView name, Colour colour) = 0;
    // Appends a panel to the page added last, from the panel record that is current in the archive
    // (ReadPanelRecord gives its rectangle and colour); returns the panel's tree, or none when no
    // panel could be made (its items are then skipped).
    virtual CXTreeDoc* AddPanelFromData(const CXArchive& record, TextView name) = 0;
};

// The whole collection, as a restore replaces its pages.
class CXPageCollection : public CXPageSource, public CXPageBuilder {
public:
    virtual void DeletePage(int index) = 0;  // without asking
    virtual void SelectPage(int index) = 0;
};

// The rectangle and colour of the current panel record: "pos" as x,y,w,h (a missing or short value
// gives kDefaultPanelRect) and "col" (white when missing).
constexpr Rect kDefaultPanelRect{0, 0, 300, 200};
void ReadPanelRecord(const CXArchive& record, Rect& rect, Colour& colour);

// The record stream of one page: header, then every panel with its whole tree.
void WritePage(const CXPageSource& pages, int index, CXArchive& archive);
// The record stream of every page, in order. Writing a page only reads it, so the pages are
// written side by side; a failure (no memory) is thrown on the caller's thread.
std::vector<Text> WriteEveryPage(const CXPageSource& pages);
// Builds one page from a parsed record stream and appends it. Items nested deeper than a tree
// takes are kept at the deepest level it takes; the result is how many were placed so.
int ReadPage(CXArchive& archive, CXPageBuilder& pages);

// The file forms. SavePage is false when the file could not be written (the old one then stays);
// LoadPage is false when the file cannot be opened or gives no record of a page; it adds
// ReadPage's count to `movedUp`.
bool SavePage(const CXPageSource& pages, int index, const Text& path);
bool LoadPage(CXPageBuilder& pages, const Text& path, int* movedUp = nullptr);
// LoadPage's first half: the file's text parsed into the archive, for ReadPage. False when the file
// cannot be opened or gives no record of a page.
bool ReadPageFile(const Text& path, CXArchive& archive);

}  // namespace lc

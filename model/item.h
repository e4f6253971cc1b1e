// The items a tree node carries: groups, text notes, file, folder and internet shortcuts, and the
// item part of a panel. The name of an item is not kept here: it is the node's text. A tree's node
// holds its item's data itself (tree_node.h); these objects carry items to and from it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/archive.h"
#include "util/text.h"

namespace lc {

class CXTreeNode;

// Kinds of text an item gives and takes.
enum TextKind : int {
    TK_SEARCH = 1,  // search and tooltip text
    TK_BODY = 2,    // note body
    TK_NAME = 3,    // the name shown in the row
    TK_PARAM = 4,   // the parameter of an internet shortcut
    TK_TARGET = 5,  // what opening the item launches
};

// The node flags an item reads and sets (the tree owns the full set).
constexpr uint16_t NF_NOTE = 0x08;
constexpr uint16_t NF_PARAM = 0x40;

// Icon indexes into the trees' shared image list.
constexpr int kIconNone = -1;
constexpr int kIconWindow = 0;
constexpr int kIconGroup = 2;
constexpr int kIconFile = 3;
constexpr int kIconFolder = 4;
constexpr int kIconText = 5;
constexpr int kIconWeb = 6;

// The placeholder in an internet shortcut's target that the parameter replaces.
inline constexpr TextView kParamPlaceholder = u"$param$";

// A note's size as a record gives it ("siz="): held within what a row can be, so that a damaged or
// hostile file cannot make a row height, or the sum of the heights, overflow.
constexpr int kMaxNoteSize = 32767;
int NoteSizeOfRecord(TextView value);

// What an item of the given type says, shared by the item objects and the tree's nodes, which hold
// the same data without an object. The payload is a shortcut's target or a text note's body.
int ItemIcon(TypeTag tag);
bool IsShortcutTag(TypeTag tag);
// The text of the given kind for a node with this text and these flags.
void GetItemText(TypeTag tag, TextView nodeText, uint16_t nodeFlags, TextView payload, int kind, Text& out);
// Stores an edited text of the given kind: renames and parameters change the node text, a note's
// body its payload.
void SetItemText(TypeTag tag, TextView text, Text& nodeText, uint16_t nodeFlags, Text& payload, int kind);
// The node flags and row height an item sets once the node carries it; standardRowHeight is h0 + 4.
void ApplyItemToNode(TypeTag tag, TextView payload, int noteSize, uint16_t& nodeFlags, int& rowHeight,
                     int standardRowHeight);
// The item's own keys after its record line (a panel item writes its own).
void WriteItemKeys(CXArchive& archive, TypeTag tag, int noteSize, TextView payload);

class CXObject {
public:
    virtual ~CXObject() = default;
    virtual uint32_t TypeTag() const = 0;
    int IconIndex() const { return ItemIcon(TypeTag()); }
    // A shortcut's target, a note's body; empty for the other items.
    virtual TextView Payload() const { return TextView(); }
    virtual int NoteSize() const { return 0; }
    // What binding the item does to a node's flags and row height (h0 + 4 is the standard one);
    // the tree applies the row height through its own SetRowHeight.
    void OnBind(uint16_t& nodeFlags, int& rowHeight, int standardRowHeight) const {
        ApplyItemToNode(TypeTag(), Payload(), NoteSize(), nodeFlags, rowHeight, standardRowHeight);
    }
    // The item's own keys after its record line.
    virtual void WriteKeys(CXArchive& archive) const {
        WriteItemKeys(archive, TypeTag(), NoteSize(), Payload());
    }
    // The text of the given kind for a node with this text and these flags.
    void GetText(Text& out, TextView nodeText, uint16_t nodeFlags, int kind) const {
        GetItemText(TypeTag(), nodeText, nodeFlags, Payload(), kind, out);
    }
    // Stores an edited text of the given kind; renames and parameters change the node text.
    virtual void SetText(TextView text, Text& nodeText, uint16_t nodeFlags, int kind) {
        Text unused;
        SetItemText(TypeTag(), text, nodeText, nodeFlags, unused, kind);
    }
};

class CXObjNull : public CXObject {
public:
    uint32_t TypeTag() const override { return 0; }
};

class CXObjGroup : public CXObject {
public:
    uint32_t TypeTag() const override { return TAG_GRP; }
};

class CXObjText : public CXObject {
public:
    CXObjText() = default;
    CXObjText(int size, Text body) : size(size), body(std::move(body)) {}
    uint32_t TypeTag() const override { return TAG_TXT; }
    TextView Payload() const override { return body; }
    int NoteSize() const override { return size; }
    void SetText(TextView text, Text& nodeText, uint16_t nodeFlags, int kind) override {
        SetItemText(TAG_TXT, text, nodeText, nodeFlags, body, kind);
    }

    int size = 0;  // extra row height in pixels
    Text body;
};

class CXObjShortcut : public CXObject {
public:
    CXObjShortcut() = default;
    explicit CXObjShortcut(Text target) : target(std::move(target)) {}
    TextView Payload() const override { return target; }

    Text target;
};

class CXObjFile : public CXObjShortcut {
public:
    using CXObjShortcut::CXObjShortcut;
    uint32_t TypeTag() const override { return TAG_FIL; }
};

class CXObjFolder : public CXObjShortcut {
public:
    using CXObjShortcut::CXObjShortcut;
    uint32_t TypeTag() const override { return TAG_DIR; }
};

class CXObjWeb : public CXObjShortcut {
public:
    using CXObjShortcut::CXObjShortcut;
    uint32_t TypeTag() const override { return TAG_WEB; }
};

// The item part of a panel: its colour, name and rectangle as last written for drag and drop.
class CXObjWindow : public CXObject {
public:
    uint32_t TypeTag() const override { return TAG_WND; }
    void WriteKeys(CXArchive& archive) const override;

    Colour colour = kWhite;
    Text name;
    Rect savedRect;
};

// The item for a record of the given tag, filled from the current record of the archive: "web",
// "fil", "dir" take the text block as target, "txt" the size and the body, "grp" and "wnd" make
// groups, anything else a null item.
std::unique_ptr<CXObject> MakeItem(TypeTag tag, const CXArchive& record);

// The name and parameter parts of a node text (split at the first TAB while the node has NF_PARAM).
TextView NamePart(TextView nodeText, uint16_t nodeFlags);
TextView ParamPart(TextView nodeText, uint16_t nodeFlags);

// Letters, digits, "-", "." and "_" stay; every other byte of the UTF-8 form becomes %XX.
Text PercentEncode(TextView parameter);
// Every "$param$" of the target replaced, scanning on after each inserted text.
Text ReplaceParam(TextView target, TextView replacement);

// A name as it may enter the model: CR, LF and TAB become single spaces (a CR LF pair counts as
// one line break). With keepFirstTab, the first TAB stays: it separates a name from its parameter.
Text CleanName(TextView name, bool keepFirstTab = false);

// What opening the item launches: "web" its kind 5 text, "fil" and "dir" the stored target. False
// for every other kind of item.
bool LaunchTarget(TypeTag tag, TextView nodeText, uint16_t nodeFlags, TextView payload, Text& target);
bool LaunchTarget(const CXObject& item, TextView nodeText, uint16_t nodeFlags, Text& target);
bool LaunchTarget(const CXTreeNode& node, Text& target);

// What opening each node launches, in the nodes' order; nodes whose item opens nothing (groups,
// notes, nodes without an item) are left out.
std::vector<Text> CollectLaunchTargets(const std::vector<CXTreeNode*>& nodes);

// Hands a target to the desktop's "open" action; the Windows build supplies it.
using ShellOpenFn = void (*)(const Text& target);
// Opens the item through the shell; false when the item opens nothing.
bool OpenItem(const CXObject& item, TextView nodeText, uint16_t nodeFlags, ShellOpenFn open);

}  // namespace lc

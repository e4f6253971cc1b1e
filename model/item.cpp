/*
 * Works out from a tag, node text, flags and payload what an item shows, stores and opens. With
 * NF_PARAM set, node text is a name, a tab and a parameter; NamePart and ParamPart do the
 * splitting that the get and set functions rely on. ApplyItemToNode derives that flag for web
 * items from the payload, so it has to run before their text is split. WriteItemKeys and MakeItem
 * are the two directions of storage, and the LaunchTarget overloads feed OpenItem and
 * CollectLaunchTargets.
 */
#include "model/item.h"

#include <algorithm>

#include "model/tree_node.h"

namespace lc {

// ---- what each type of item says ----

int ItemIcon(TypeTag tag) {
    switch (tag) {
        case TAG_WND: return kIconWindow;
        case TAG_GRP: return kIconGroup;
        case TAG_FIL: return kIconFile;
        case TAG_DIR: return kIconFolder;
        case TAG_TXT: return kIconText;
        case TAG_WEB: return kIconWeb;
        default: return kIconNone;
    }
}

bool IsShortcutTag(TypeTag tag) {
    return tag == TAG_WEB || tag == TAG_FIL || tag == TAG_DIR;
}

// For node text "Find", tab, "a b", TK_TARGET puts "a%20b" in the payload's placeholder, while
// TK_SEARCH gives "Find", a line break and the payload with the plain "a b". A kind that does not
// fit the tag, such as TK_TARGET on a group, falls through to the whole node text, tab included.
void GetItemText(TypeTag tag, TextView nodeText, uint16_t nodeFlags, TextView payload, int kind, Text& out) {
    if (IsShortcutTag(tag) && (kind == TK_TARGET || kind == TK_SEARCH)) {
        const bool hasParam = (nodeFlags & NF_PARAM) != 0;
        if (kind == TK_TARGET) {
            if (hasParam)
                out = ReplaceParam(payload, PercentEncode(ParamPart(nodeText, nodeFlags)));
            else
                out.assign(payload);
        } else if (hasParam) {
            out.assign(NamePart(nodeText, nodeFlags));
            out += u"\r\n";
            out += ReplaceParam(payload, ParamPart(nodeText, nodeFlags));
        } else {
            out.assign(nodeText);
            out += u"\r\n";
            out.append(payload);
        }
        return;
    }
    if (tag == TAG_TXT && kind == TK_BODY) {
        out.assign(payload);
        return;
    }
    switch (kind) {
        case TK_NAME: out.assign(NamePart(nodeText, nodeFlags)); break;
        case TK_PARAM: out.assign(ParamPart(nodeText, nodeFlags)); break;
        default: out.assign(nodeText); break;
    }
}

// NamePart and ParamPart return views into nodeText, so the new string is built apart and moved in
// last. Renaming "Find", tab, "cats" to "Look" keeps tab and "cats". A shortcut's payload is never
// changed here.
void SetItemText(TypeTag tag, TextView text, Text& nodeText, uint16_t nodeFlags, Text& payload, int kind) {
    if (kind == TK_NAME) {
        Text renamed(text);
        if (nodeFlags & NF_PARAM) {
            renamed.push_back(u'\t');
            renamed.append(ParamPart(nodeText, nodeFlags));
        }
        nodeText = std::move(renamed);
    } else if (kind == TK_PARAM) {
        Text withParam(NamePart(nodeText, nodeFlags));
        withParam.push_back(u'\t');
        withParam.append(text);
        nodeText = std::move(withParam);
    } else if (kind == TK_BODY && tag == TAG_TXT) {
        payload.assign(text);
    }
}

// A negative size is valid and makes the note's row lower than the standard one.
int NoteSizeOfRecord(TextView value) {
    return std::clamp(ToInt(value), -kMaxNoteSize, kMaxNoteSize);
}

void ApplyItemToNode(TypeTag tag, TextView payload, int noteSize, uint16_t& nodeFlags, int& rowHeight,
                     int standardRowHeight) {
    if (tag == TAG_TXT) {
        nodeFlags |= NF_NOTE;
        rowHeight = standardRowHeight + noteSize;
    } else if (tag == TAG_WEB) {
        // The flag follows the payload both ways, so this must run again after a web payload
        // changes. Clearing it leaves the node text alone, and a tab in it then counts as part of
        // the name.
        if (payload.find(kParamPlaceholder) != TextView::npos)
            nodeFlags |= NF_PARAM;
        else
            nodeFlags &= uint16_t(~NF_PARAM);
    }
}

void WriteItemKeys(CXArchive& archive, TypeTag tag, int noteSize, TextView payload) {
    if (tag == TAG_TXT) {
        archive.WriteRecord(KEY_SIZ, FromInt(noteSize));
        archive.WriteBlock(payload);
    } else if (IsShortcutTag(tag)) {
        archive.WriteBlock(payload);
    }
}

// ---- panel item ----

void CXObjWindow::WriteKeys(CXArchive& archive) const {
    archive.WriteColour(colour);
    archive.WriteRect(savedRect);
}

// ---- helpers ----

std::unique_ptr<CXObject> MakeItem(TypeTag tag, const CXArchive& record) {
    switch (tag) {
        // The Text copies give the item its own payload, independent of the record's life.
        case TAG_WEB: return std::make_unique<CXObjWeb>(Text(record.Value(KEY_BLOCK, TextView())));
        case TAG_FIL: return std::make_unique<CXObjFile>(Text(record.Value(KEY_BLOCK, TextView())));
        case TAG_DIR: return std::make_unique<CXObjFolder>(Text(record.Value(KEY_BLOCK, TextView())));
        case TAG_TXT:
            return std::make_unique<CXObjText>(NoteSizeOfRecord(record.Value(KEY_SIZ, TextView())),
                                               Text(record.Value(KEY_BLOCK, TextView())));
        // A window tag also yields a CXObjGroup, so the colour and rectangle that CXObjWindow
        // writes are not read here.
        case TAG_GRP:
        case TAG_WND: return std::make_unique<CXObjGroup>();
        // An unknown tag gets a CXObjNull, so the result is never a null pointer.
        default: return std::make_unique<CXObjNull>();
    }
}

TextView NamePart(TextView nodeText, uint16_t nodeFlags) {
    if (!(nodeFlags & NF_PARAM)) return nodeText;
    return nodeText.substr(0, nodeText.find(u'\t'));
}

TextView ParamPart(TextView nodeText, uint16_t nodeFlags) {
    if (!(nodeFlags & NF_PARAM)) return TextView();
    // Only the first tab separates: "a", tab, "b", tab, "c" has the parameter "b", tab, "c". The
    // view returned is valid only as long as the node text.
    const size_t tab = nodeText.find(u'\t');
    return tab == TextView::npos ? TextView() : nodeText.substr(tab + 1);
}

Text PercentEncode(TextView parameter) {
    static const char kHex[] = "0123456789ABCDEF";
    // Escapes are made per UTF-8 byte, so "é" becomes "%C3%A9".
    const std::string bytes = Utf16ToUtf8(parameter);
    Text out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and b >> 4 would index
        // outside kHex.
        const unsigned char b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
            b == '.' || b == '_') {
            out.push_back(char16_t(b));
        } else {
            out.push_back(u'%');
            out.push_back(char16_t(kHex[b >> 4]));
            out.push_back(char16_t(kHex[b & 15]));
        }
    }
    return out;
}

Text ReplaceParam(TextView target, TextView replacement) {
    return ReplaceAll(target, kParamPlaceholder, replacement);
}

Text CleanName(TextView name, bool keepFirstTab) {
    Text out;
    out.reserve(name.size());
    // Starting as true when no tab is to be kept sends every tab to the space branch.
    bool tabKept = !keepFirstTab;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c == u'\t' && !tabKept) {
            out.push_back(c);
            tabKept = true;
        } else if (c == u'\r' || c == u'\n' || c == u'\t') {
            out.push_back(u' ');
            // A CR LF pair gives one space, not two.
            if (c == u'\r' && i + 1 < name.size() && name[i + 1] == u'\n') ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool LaunchTarget(TypeTag tag, TextView nodeText, uint16_t nodeFlags, TextView payload, Text& target) {
    if (tag == TAG_WEB) {
        GetItemText(tag, nodeText, nodeFlags, payload, TK_TARGET, target);
        return true;
    }
    if (tag == TAG_FIL || tag == TAG_DIR) {
        // The payload is used as it stands: a placeholder in a file or folder path is not
        // replaced, unlike in a web target.
        target.assign(payload);
        return true;
    }
    return false;
}

bool LaunchTarget(const CXObject& item, TextView nodeText, uint16_t nodeFlags, Text& target) {
    return LaunchTarget(item.TypeTag(), nodeText, nodeFlags, item.Payload(), target);
}

bool LaunchTarget(const CXTreeNode& node, Text& target) {
    if (!IsShortcutTag(node.ItemTag())) return false;
    return LaunchTarget(node.ItemTag(), node.text(), node.flags, node.Payload(), target);
}

bool OpenItem(const CXObject& item, TextView nodeText, uint16_t nodeFlags, ShellOpenFn open) {
    Text target;
    if (!LaunchTarget(item, nodeText, nodeFlags, target)) return false;
    // True means the item has a target, even when open is empty; the outcome of opening is not
    // reported.
    if (open) open(target);
    return true;
}

std::vector<Text> CollectLaunchTargets(const std::vector<CXTreeNode*>& nodes) {
    std::vector<Text> targets;
    Text target;
    for (const CXTreeNode* node : nodes) {
        // One string is reused for all nodes, which is sound because it is copied only after
        // LaunchTarget has just filled it. Order and duplicates are kept.
        if (node && LaunchTarget(*node, target)) targets.push_back(target);
    }
    return targets;
}

}  // namespace lc

#include "model/item.h"

#include "model/tree_node.h"

namespace lc {

// ---- base ----

void CXObject::OnBind(uint16_t&, int&, int) const {}

void CXObject::WriteKeys(CXArchive&) const {}

void CXObject::GetText(Text& out, TextView nodeText, uint16_t nodeFlags, int kind) const {
    switch (kind) {
        case TK_NAME: out.assign(NamePart(nodeText, nodeFlags)); break;
        case TK_PARAM: out.assign(ParamPart(nodeText, nodeFlags)); break;
        default: out.assign(nodeText); break;
    }
}

void CXObject::SetText(TextView text, Text& nodeText, uint16_t nodeFlags, int kind) {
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
    }
}

// ---- text note ----

void CXObjText::OnBind(uint16_t& nodeFlags, int& rowHeight, int standardRowHeight) const {
    nodeFlags |= NF_NOTE;
    rowHeight = standardRowHeight + size;
}

void CXObjText::WriteKeys(CXArchive& archive) const {
    archive.WriteRecord(KEY_SIZ, FromInt(size));
    archive.WriteBlock(body);
}

void CXObjText::GetText(Text& out, TextView nodeText, uint16_t nodeFlags, int kind) const {
    if (kind == TK_SEARCH)
        out.assign(nodeText);
    else if (kind == TK_BODY)
        out = body;
    else
        CXObject::GetText(out, nodeText, nodeFlags, kind);
}

void CXObjText::SetText(TextView text, Text& nodeText, uint16_t nodeFlags, int kind) {
    if (kind == TK_BODY)
        body.assign(text);
    else
        CXObject::SetText(text, nodeText, nodeFlags, kind);
}

// ---- shortcuts ----

void CXObjShortcut::WriteKeys(CXArchive& archive) const {
    archive.WriteBlock(target);
}

void CXObjShortcut::GetText(Text& out, TextView nodeText, uint16_t nodeFlags, int kind) const {
    const bool hasParam = (nodeFlags & NF_PARAM) != 0;
    if (kind == TK_TARGET) {
        out = hasParam ? ReplaceParam(target, PercentEncode(ParamPart(nodeText, nodeFlags))) : target;
    } else if (kind == TK_SEARCH) {
        if (hasParam) {
            out.assign(NamePart(nodeText, nodeFlags));
            out += u"\r\n";
            out += ReplaceParam(target, ParamPart(nodeText, nodeFlags));
        } else {
            out.assign(nodeText);
            out += u"\r\n";
            out += target;
        }
    } else {
        CXObject::GetText(out, nodeText, nodeFlags, kind);
    }
}

void CXObjWeb::OnBind(uint16_t& nodeFlags, int&, int) const {
    if (target.find(kParamPlaceholder) != Text::npos)
        nodeFlags |= NF_PARAM;
    else
        nodeFlags &= uint16_t(~NF_PARAM);
}

// ---- panel item ----

void CXObjWindow::WriteKeys(CXArchive& archive) const {
    archive.WriteColour(colour);
    archive.WriteRect(savedRect);
}

// ---- helpers ----

std::unique_ptr<CXObject> MakeItem(TypeTag tag, const CXArchive& record) {
    switch (tag) {
        case TAG_WEB: return std::make_unique<CXObjWeb>(Text(record.Value(KEY_BLOCK, TextView())));
        case TAG_FIL: return std::make_unique<CXObjFile>(Text(record.Value(KEY_BLOCK, TextView())));
        case TAG_DIR: return std::make_unique<CXObjFolder>(Text(record.Value(KEY_BLOCK, TextView())));
        case TAG_TXT:
            return std::make_unique<CXObjText>(ToInt(record.Value(KEY_SIZ, TextView())),
                                               Text(record.Value(KEY_BLOCK, TextView())));
        case TAG_GRP:
        case TAG_WND: return std::make_unique<CXObjGroup>();
        default: return std::make_unique<CXObjNull>();
    }
}

TextView NamePart(TextView nodeText, uint16_t nodeFlags) {
    if (!(nodeFlags & NF_PARAM)) return nodeText;
    return nodeText.substr(0, nodeText.find(u'\t'));
}

TextView ParamPart(TextView nodeText, uint16_t nodeFlags) {
    if (!(nodeFlags & NF_PARAM)) return TextView();
    const size_t tab = nodeText.find(u'\t');
    return tab == TextView::npos ? TextView() : nodeText.substr(tab + 1);
}

Text PercentEncode(TextView parameter) {
    static const char kHex[] = "0123456789ABCDEF";
    const std::string bytes = Utf16ToUtf8(parameter);
    Text out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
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
    bool tabKept = !keepFirstTab;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c == u'\t' && !tabKept) {
            out.push_back(c);
            tabKept = true;
        } else if (c == u'\r' || c == u'\n' || c == u'\t') {
            out.push_back(u' ');
            if (c == u'\r' && i + 1 < name.size() && name[i + 1] == u'\n') ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool LaunchTarget(const CXObject& item, TextView nodeText, uint16_t nodeFlags, Text& target) {
    const uint32_t tag = item.TypeTag();
    if (tag == TAG_WEB) {
        item.GetText(target, nodeText, nodeFlags, TK_TARGET);
        return true;
    }
    const auto* shortcut = dynamic_cast<const CXObjShortcut*>(&item);
    if (shortcut && (tag == TAG_FIL || tag == TAG_DIR)) {
        target = shortcut->target;
        return true;
    }
    return false;
}

bool OpenItem(const CXObject& item, TextView nodeText, uint16_t nodeFlags, ShellOpenFn open) {
    Text target;
    if (!LaunchTarget(item, nodeText, nodeFlags, target)) return false;
    if (open) open(target);
    return true;
}

std::vector<Text> CollectLaunchTargets(const std::vector<CXTreeNode*>& nodes) {
    std::vector<Text> targets;
    Text target;
    for (const CXTreeNode* node : nodes) {
        if (node && node->item && LaunchTarget(*node->item, node->text, node->flags, target))
            targets.push_back(target);
    }
    return targets;
}

}  // namespace lc

/*
 * Turns a drop into item records appended to a record stream. ReadDropData branches on the kind:
 * the own format's bytes are decoded and appended as record text, while paths and plain text go
 * through WriteShortcutRecord or WriteTextRecord, which build level-0 items. The records are only
 * written to the buffer, so LoadText must run before NextItem can step through them.
 */
#include "model/drop_data.h"

#include "model/item.h"
#include "util/file.h"

namespace lc {
namespace {

bool StartsWithNoCaseAZ(TextView text, TextView prefix) {
    return text.size() >= prefix.size() && EqualsNoCaseAZ(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool CXPlainFileSystem::GetAttributes(const Text& path, bool& isFolder) {
    if (FolderExists(path)) {
        isFolder = true;
        return true;
    }
    if (FileExists(path)) {
        isFolder = false;
        return true;
    }
    return false;
}

void WriteShortcutRecord(const Text& path, CXArchive& records, CXDropFileSystem& files) {
    // A path whose attributes cannot be read counts as a folder.
    bool droppedFolder = true;
    // Set again because a failed call may already have changed the flag.
    if (!files.GetAttributes(path, droppedFolder)) droppedFolder = true;
    bool folder = droppedFolder;
    Text target = path;
    if (!folder && path.size() > 4 && EqualsNoCaseAZ(LastCharacters(path), u".lnk")) {
        Text resolved;
        if (files.ResolveShellLink(path, resolved)) {
            target = resolved;
            // Only `folder` follows the link's target; `droppedFolder` keeps describing the
            // dropped path, so C:\a\Docs.lnk leading to a folder gives a folder record named from
            // "Docs".
            if (!files.GetAttributes(target, folder)) folder = true;
        }
    }

    // The name comes from the dropped path; a link is a file there, so ".lnk" goes too.
    Text name;
    const size_t slash = path.rfind(u'\\');
    if (slash != Text::npos) {
        name = path.substr(slash + 1);
        if (!droppedFolder) {
            // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".profile" gives an
            // empty name, replaced by the whole path below.
            const size_t dot = name.rfind(u'.');
            if (dot != Text::npos) name.resize(dot);
        }
    }
    if (name.empty()) name = path;
    name = CleanName(name);

    if (folder)
        records.WriteItem(name, CXObjFolder(target), 0);
    else
        records.WriteItem(name, CXObjFile(target), 0);
}

void WriteTextRecord(const Text& text, CXArchive& records, CXDropFileSystem& files) {
    // Tested first, so a text of several lines that begins with "http" still becomes a note.
    if (text.find(u'\n') != Text::npos) {
        records.WriteItem(u"note", CXObjText(kDroppedNoteSize, text), 0);
    } else if (StartsWithNoCaseAZ(text, u"http")) {
        const size_t scheme = text.find(u"://");
        const Text name =
            CleanName(scheme == Text::npos ? TextView(text) : TextView(text).substr(scheme + 3));
        records.WriteItem(name, CXObjWeb(text), 0);
    } else {
        WriteShortcutRecord(text, records, files);
    }
}

void ReadDropData(const DropData& data, CXArchive& records, CXDropFileSystem& files) {
    switch (data.kind) {
        case DK_OWN: {
            // The block may be larger than what was written: the text ends at its first zero.
            Text text;
            text.reserve(data.ownBytes.size() / 2);
            // Low byte first; an odd last byte is ignored.
            for (size_t i = 0; i + 1 < data.ownBytes.size(); i += 2) {
                const char16_t c = char16_t(uint8_t(data.ownBytes[i]) | (uint8_t(data.ownBytes[i + 1]) << 8));
                if (c == 0) break;
                text.push_back(c);
            }
            // Without this break the first new record would run on from the buffer's last line.
            if (!records.text().empty() && !text.empty()) records.text() += u"\r\n";
            records.text() += text;
            break;
        }
        case DK_FILES:
            for (const Text& path : data.files) WriteShortcutRecord(path, records, files);
            break;
        case DK_TEXT: WriteTextRecord(data.text, records, files); break;
        default: break;  // 8-bit text and unknown data give nothing to insert
    }
}

}  // namespace lc

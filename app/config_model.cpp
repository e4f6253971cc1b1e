/*
 * Converts between the text of config.ini and the two structs the program works with, using a
 * CXArchiveIni that lives only for one call. ReadConfig and WriteConfig work purely on text, and
 * LoadConfigFile and SaveConfigFile put the file access around them. The key names are repeated in
 * the reading and the writing half, so a key added to one needs its line in the other or the
 * setting is lost at the next save. WithPages takes another path: it edits existing text line by
 * line, so keys it does not know survive.
 */
#include "app/config_model.h"

#include <algorithm>

#include "dialogs/settings_model.h"
#include "model/backup.h"

namespace lc {

namespace {

// Works on an archive whose text is already loaded. Each key that is absent gets the default given
// beside it, so the values `s` held before do not matter.
void ReadSettings(const CXArchiveIni& ini, const Text& desktopFolder, Settings& s) {
    s.editMode = ini.GetInt("editMode", 1);
    s.gridSnap = ini.GetInt("gridSnap", 1);
    // Held to what the settings page offers: a grid far wider than a panel snaps every one to 0,0.
    s.gridSize = std::clamp(ini.GetInt("gridSize", 15), 0, kMaxGridSize);
    s.taskbarShow = ini.GetInt("taskbarShow", 1);
    s.updateCheck = Narrow(ini.Lookup("updateCheck", u""));
    // The desktop is offered only when the key is missing; an empty value stays empty.
    s.exportFolder = Text(ini.Lookup("exportFolder", desktopFolder));
    s.exportFile = Text(ini.Lookup("exportFile", u"export"));
    s.hotKey = Text(ini.Lookup("hotKey", kDefaultHotKeyText));
    SyncSettings& sync = s.sync;
    sync.kind = ini.GetInt("syncKind", SyncSettings::kNone);
    // A number that names no known kind counts as no sync, so later code meets only the declared
    // kinds.
    if (sync.kind != SyncSettings::kWebDav && sync.kind != SyncSettings::kFolder)
        sync.kind = SyncSettings::kNone;
    sync.address = Text(ini.Lookup("syncAddress", u""));
    sync.user = Text(ini.Lookup("syncUser", u""));
    sync.password = Text(ini.Lookup("syncPassword", u""));
    sync.folder = Text(ini.Lookup("syncFolder", u""));
    sync.machine = Text(ini.Lookup("syncMachine", u""));
    sync.every = ini.GetInt("syncEvery", 15);
    // A missing key gives 15 minutes, but a number that is not offered, such as 30, turns timed
    // syncing off instead of being rounded to a neighbour.
    if (sync.every != 5 && sync.every != 15 && sync.every != 60) sync.every = SyncSettings::kByHandOnly;
    sync.last = Text(ini.Lookup("syncLast", u""));
    // The names are appended below, so a list left from an earlier read has to go first.
    s.autoBackup.clear();
    const TextView listed = ini.Lookup("autoBackup", u"");
    if (!listed.empty()) {
        // Only the newest names the daily backup keeps: a longer list would be kept and written
        // back whole, and shrink by one name a day.
        size_t from = 0, commas = 0;
        // Walks back from the end, counting commas, and stops just behind the one that precedes
        // the newest names. If two were kept, "a,b,c" would stop at from = 2 and leave "b,c". With
        // too few commas `from` stays 0 and the whole list is used.
        for (size_t at = listed.size(); at > 0 && from == 0; --at)
            if (listed[at - 1] == u',' && ++commas == kAutoBackupsKept) from = at;
        const TextView names = listed.substr(from);
        size_t start = 0;
        // Runs at least once and takes the rest of the text as the last name. Empty text would
        // therefore yield one empty name, which is why it is excluded above.
        while (true) {
            const size_t comma = names.find(u',', start);
            s.autoBackup.emplace_back(
                names.substr(start, comma == TextView::npos ? TextView::npos : comma - start));
            if (comma == TextView::npos) break;
            start = comma + 1;
        }
    }
}

void WriteSettings(CXArchiveIni& ini, const Settings& s) {
    ini.PutInt("editMode", s.editMode);
    ini.PutInt("gridSnap", s.gridSnap);
    ini.PutInt("gridSize", s.gridSize);
    ini.PutInt("taskbarShow", s.taskbarShow);
    ini.PutText("exportFolder", TextView(s.exportFolder));
    ini.PutText("exportFile", TextView(s.exportFile));
    ini.PutText("updateCheck", std::string_view(s.updateCheck));
    // An empty list writes no key at all, which reads back as an empty list.
    if (!s.autoBackup.empty()) {
        Text joined;
        for (size_t i = 0; i < s.autoBackup.size(); ++i) {
            if (i) joined += u',';
            joined += s.autoBackup[i];
        }
        ini.PutText("autoBackup", TextView(joined));
    }
    ini.PutText("hotKey", TextView(s.hotKey));
    const SyncSettings& sync = s.sync;
    // After sync is switched off, the place and the account are still written as long as a last
    // sync is recorded. With neither a kind nor a last sync, all eight keys stay out.
    if (sync.kind != SyncSettings::kNone || !sync.last.empty()) {
        ini.PutInt("syncKind", sync.kind);
        ini.PutText("syncAddress", TextView(sync.address));
        ini.PutText("syncUser", TextView(sync.user));
        ini.PutText("syncPassword", TextView(sync.password));
        ini.PutText("syncFolder", TextView(sync.folder));
        ini.PutText("syncMachine", TextView(sync.machine));
        ini.PutInt("syncEvery", sync.every);
        ini.PutText("syncLast", TextView(sync.last));
    }
}

}  // namespace

// The text must be set and then loaded before the first lookup. A result of -1 from GetRect marks
// a place that could not be read; for the main window it is kept in posState, for the find dialog
// it becomes a flag.
void ReadConfig(const Text& text, const Text& desktopFolder, Settings& settings, WindowConfig& window) {
    CXArchiveIni ini;
    ini.SetText(text);
    ini.LoadText();
    window.posState = ini.GetRect("pos", window.pos, nullptr);
    window.pagCount = ini.GetInt("pagCount", 0);
    window.pagCurrent = ini.GetInt("pagCurrent", 0);
    ReadSettings(ini, desktopFolder, settings);
    window.findOn = ini.GetInt("findOn", 0);
    window.findPosRead = ini.GetRect("findPos", window.findPos, nullptr) != -1;
}

Text WriteConfig(const Settings& settings, const WindowConfig& window) {
    CXArchiveIni ini;
    ini.PutInt("pagCount", window.pagCount);
    ini.PutInt("pagCurrent", window.pagCurrent);
    // States other than 1 and 2 are written as 0, so a window that began with -1 is read back as a
    // normal one next time.
    ini.PutRect("pos", window.pos, window.posState == 1 || window.posState == 2 ? window.posState : 0);
    WriteSettings(ini, settings);
    ini.PutInt("findOn", window.findOn);
    ini.PutRect("findPos", window.findPos, 0);
    return ini.text();
}

// The null list leaves the autoBackup line of the text untouched.
Text WithRestoredPages(TextView text, int pageCount) {
    return WithPages(text, pageCount, 0, nullptr);
}

// The new lines come first, followed by the old text without the keys they replace. When a list is
// given, the old autoBackup line is dropped even if the list is empty, so an empty list removes
// the key.
Text WithPages(TextView text, int pageCount, int pageCurrent, const std::vector<Text>* autoBackup) {
    CXArchiveIni ini;
    ini.PutInt("pagCount", pageCount);
    ini.PutInt("pagCurrent", pageCurrent);
    if (autoBackup && !autoBackup->empty()) {
        Settings listed;
        listed.autoBackup = *autoBackup;
        // A scratch archive lets WriteSettings join the names, so the list has the same form here
        // as in a normal save; only that one value is then taken out.
        CXArchiveIni names;
        WriteSettings(names, listed);
        names.LoadText();
        ini.PutText("autoBackup", names.Lookup("autoBackup", u""));
    }
    Text out = ini.text();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        end = end == TextView::npos ? text.size() : end + 1;
        const TextView line = text.substr(start, end - start);
        const TextView name = line.substr(0, line.find(u'='));
        if (!EqualsNoCaseAZ(name, u"pagCount") && !EqualsNoCaseAZ(name, u"pagCurrent") &&
            !(autoBackup && EqualsNoCaseAZ(name, u"autoBackup"))) {
            out.append(line);
            // The last line may lack its line break; adding one lets further text be appended
            // without running into it.
            if (line.back() != u'\n') out += u"\r\n";
        }
        start = end;
    }
    return out;
}

void LoadConfigFile(const Text& path, const Text& desktopFolder, Settings& settings, WindowConfig& window) {
    Text text;
    // A failed read continues with empty text, so the defaults come from the same lookups as for a
    // file without keys.
    if (!ReadTextFile(path, text)) text.clear();
    ReadConfig(text, desktopFolder, settings, window);
}

bool SaveConfigFile(const Text& path, const Settings& settings, const WindowConfig& window) {
    return WriteTextFile(path, WriteConfig(settings, window));
}

}  // namespace lc

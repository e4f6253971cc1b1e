/*
 * Builds page file names and recognises those of pages and backups. MatchesForm compares backup
 * names with a digit pattern, while a page name is parsed to a number and then compared with what
 * PageFileName writes for it, so reading and writing cannot drift apart.
 */
#include "util/data_names.h"

#include <cstdio>

namespace lc {
namespace {

// Whether the name has the form, in which 0 stands for a digit; other letters in any case.
bool MatchesForm(TextView name, TextView form) {
    // The form must be in lower case, since only the name is lowered. Digits are not checked as a
    // date: 9999-99-99-auto.bkp matches.
    if (name.size() != form.size()) return false;
    for (size_t i = 0; i < form.size(); ++i) {
        const bool digit = name[i] >= u'0' && name[i] <= u'9';
        if (form[i] == u'0' ? !digit : LowerAZ(name[i]) != form[i]) return false;
    }
    return true;
}

}  // namespace

Text PageFileName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "page%02d.ini", index + 1);
    return Widen(name);
}

int PageNumberOfName(TextView name) {
    constexpr TextView kHead = u"page", kTail = u".ini";
    constexpr size_t kMaxDigits = 9;  // stays within int
    // This also keeps the pieces cut below in bounds and apart: the shortest name let through has
    // 4 + 2 + 4 = 10 characters.
    if (name.size() < kHead.size() + 2 + kTail.size() ||
        name.size() > kHead.size() + kMaxDigits + kTail.size())
        return 0;
    if (!EqualsNoCaseAZ(name.substr(0, kHead.size()), kHead) ||
        !EqualsNoCaseAZ(name.substr(name.size() - kTail.size()), kTail))
        return 0;
    const TextView digits = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
    int number = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return 0;
        number = number * 10 + (c - u'0');
    }
    // Only the spelling the program writes: page01.ini, never page1.ini or page001.ini.
    if (number < 1 || !EqualsNoCaseAZ(PageFileName(number - 1), name)) return 0;
    return number;
}

bool IsAutoBackupName(TextView name) {
    return MatchesForm(name, u"0000-00-00-auto.bkp");
}

bool IsSyncBackupName(TextView name) {
    return MatchesForm(name, u"0000-00-00-sync.bkp");
}

bool IsProgramBackupName(TextView name) {
    return IsAutoBackupName(name) || IsSyncBackupName(name) || MatchesForm(name, u"0000-00-00-backup.bkp") ||
           MatchesForm(name, u"0000-00-00-recovery.bkp");
}

}  // namespace lc

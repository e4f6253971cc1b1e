// The names the organizer gives its files in its data folder and its backup folder. The program
// finds its pages by them, and the uninstaller deletes nothing else.
#pragma once

#include "util/text.h"

namespace lc {

// The folder the installation makes under the folder the user chose (and the one a VirtualStore
// folder of Program Files mirrors it in).
inline constexpr char16_t kProductFolderName[] = u"Linkcellar";
// What the installation puts in it.
inline constexpr char16_t kProgramFileName[] = u"Linkcellar.exe";
inline constexpr char16_t kHelpFileName[] = u"help.mht";
inline constexpr char16_t kUninstallerFileName[] = u"uninstall-linkcellar.exe";
inline constexpr char16_t kUninstallLogFileName[] = u"uninstall.log";

inline constexpr char16_t kConfigFileName[] = u"config.ini";
// The record of a save under way (see util/save_set.h), and the copy of the pages a fault left.
inline constexpr char16_t kSaveRecordName[] = u"commit.ini";
inline constexpr char16_t kRecoveryCopyName[] = u"recovery.bkp";
// The workspace as it was at the last sync, which the next sync merges against.
inline constexpr char16_t kSyncBaseName[] = u"sync-base.bkp";
// The folder of the backups in the data folder.
inline constexpr char16_t kBackupFolderName[] = u"Backup";

// "page%02d.ini" with the index plus 1: index 0 is page01.ini.
Text PageFileName(int index);
// The page number of a page file name (1 for page01.ini), or 0 for any other name.
int PageNumberOfName(TextView name);

// Whether a name is one the daily backup makes: "NNNN-NN-NN-auto.bkp", digits for N.
bool IsAutoBackupName(TextView name);
// Whether a name is one a sync that changed the workspace makes first: "NNNN-NN-NN-sync.bkp". These
// are kept with the daily backups.
bool IsSyncBackupName(TextView name);
// Whether a name is one the program gives a backup: the daily backup's, a sync's, "NNNN-NN-NN-backup.bkp"
// that the backup page offers, or "NNNN-NN-NN-recovery.bkp" that a recovery copy is kept as.
bool IsProgramBackupName(TextView name);

}  // namespace lc

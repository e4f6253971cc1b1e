// The claim on a data folder: one program at a time works on a folder's files, the organizer for
// as long as it runs and the command-line tool for the length of a sync. Two of them would write
// over each other's pages.
#pragma once

#include "util/text.h"
#include "win/handles.h"

namespace lc {

// The claim's name, "Local\Linkcellar-...": from what the file system knows the folder by, so that
// another spelling of the same folder or a link to it names the same claim; from the folder's text
// where the file system tells nothing. An empty folder is the current one.
Text DataFolderClaimName(const Text& folder);

// Takes the folder's claim: a named mapping of one window handle's size, where the organizer notes
// its window for a second start to find. `first` tells whether nobody held the claim before; the
// claim lasts as long as the handle. An empty handle: the system made none.
KernelHandle ClaimDataFolderMapping(const Text& folder, bool& first);

}  // namespace lc

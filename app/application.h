// What the whole program shares, made before its first window and released after its last: the
// kit (the look, the tooltip, the in-place editor, where hints go), the settings and the modified
// flag. wWinMain makes one for the run; a Windows test program makes one for all its tests. Like
// the kit, an application is the current one from its making until its release.
#pragma once

#include "app/config_model.h"
#include "uikit/kit.h"
#include "util/current.h"
#include "util/serialized_access.h"

namespace lc {

class CXApplication : public Current<CXApplication> {
public:
    // The dialogs and bars change these, never config.ini.
    Settings& settings() { return settings_; }
    // Set by every change to pages, panels and items; the main window saves within a minute of it.
    CXSerializedAccessInt& modified() { return modified_; }

private:
    Settings settings_;
    CXSerializedAccessInt modified_;
    CXKit kit_;  // current while this is; its windows go first
};

// The current application.
inline CXApplication& App() {
    return CXApplication::Get();
}

}  // namespace lc

// Opens the targets of "Open All" one second apart from a timer instead of waiting in between,
// so the window goes on painting and answering (a log-off query among others) while they open.
//
//   std::vector<CXTreeNode*> tops;
//   tree.GetSelectedTops(tops);
//   TheOpenAll().Start(CollectLaunchTargets(tops), shellOpen);
#pragma once

#include <windows.h>

#include "dialogs/open_all_model.h"
#include "model/item.h"

namespace lc {

class CXOpenAll {
public:
    ~CXOpenAll() { Stop(); }
    CXOpenAll(const CXOpenAll&) = delete;
    CXOpenAll& operator=(const CXOpenAll&) = delete;

    // Opens the first target now and each further one a second after the one before. Targets
    // given while earlier ones are still waiting follow them.
    void Start(const std::vector<Text>& targets, ShellOpenFn open);
    bool Running() const { return timer_ != 0; }
    size_t Pending() const { return queue_.Pending(); }
    // Forgets what has not been opened yet.
    void Stop();

private:
    friend CXOpenAll& TheOpenAll();
    CXOpenAll() = default;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
    void OpenNext();

    CXOpenAllQueue queue_;
    ShellOpenFn open_ = nullptr;
    UINT_PTR timer_ = 0;
    bool opening_ = false;  // the shell may run messages, the timer among them, while it opens
};

// The program's one opener.
CXOpenAll& TheOpenAll();

}  // namespace lc

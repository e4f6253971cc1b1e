// Opens the targets of "Open All" one second apart from a timer instead of waiting in between,
// so the window goes on painting and answering (a log-off query among others) while they open.
// The timer belongs to a message-only window of the opener's own: releasing the opener ends it.
//
//   std::vector<CXTreeNode*> tops;
//   tree.GetSelectedTops(tops);
//   openAll_.Start(CollectLaunchTargets(tops), shellOpen);
#pragma once

#include <windows.h>

#include "dialogs/open_all_model.h"
#include "model/item.h"
#include "win/window.h"

namespace lc {

class CXOpenAll : private Window {
public:
    CXOpenAll() = default;
    ~CXOpenAll() override { Stop(); }
    CXOpenAll(const CXOpenAll&) = delete;
    CXOpenAll& operator=(const CXOpenAll&) = delete;

    // Opens the first target now and each further one a second after the one before. Targets
    // given while earlier ones are still waiting follow them.
    void Start(const std::vector<Text>& targets, ShellOpenFn open);
    bool Running() const { return timing_; }
    size_t Pending() const { return queue_.Pending(); }
    // Forgets what has not been opened yet.
    void Stop();

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    static constexpr UINT_PTR kTimer = 1;
    void OpenNext();

    CXOpenAllQueue queue_;
    ShellOpenFn open_ = nullptr;
    bool timing_ = false;
    bool opening_ = false;  // the shell may run messages, the timer among them, while it opens
};

}  // namespace lc

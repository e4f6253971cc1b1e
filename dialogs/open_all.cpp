#include "dialogs/open_all.h"

#include "win/shell.h"

namespace lc {

CXOpenAll& TheOpenAll() {
    static CXOpenAll opener;
    return opener;
}

void CXOpenAll::Start(const std::vector<Text>& targets, ShellOpenFn open) {
    open_ = open ? open : &ShellOpen;
    queue_.Add(targets);
    if (!Running()) OpenNext();
}

void CXOpenAll::Stop() {
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
    queue_.Clear();
}

void CXOpenAll::OpenNext() {
    if (opening_) return;  // the next tick takes it
    Text target;
    if (!queue_.Next(target)) {
        Stop();
        return;
    }
    // The pause runs from this opening; the timer is set before the shell is asked, which may
    // take its time.
    if (!timer_) timer_ = SetTimer(nullptr, 0, CXOpenAllQueue::kPauseMs, &CXOpenAll::OnTimer);
    opening_ = true;
    if (open_) open_(target);
    opening_ = false;
    if (queue_.Empty()) Stop();
}

void CALLBACK CXOpenAll::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    CXOpenAll& opener = TheOpenAll();
    if (id != opener.timer_) {
        KillTimer(nullptr, id);
        return;
    }
    opener.OpenNext();
}

}  // namespace lc

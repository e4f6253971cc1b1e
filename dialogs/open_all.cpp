#include "dialogs/open_all.h"

#include "win/shell.h"

namespace lc {

void CXOpenAll::Start(const std::vector<Text>& targets, ShellOpenFn open) {
    open_ = open ? open : &ShellOpen;
    queue_.Add(targets);
    if (!Running()) OpenNext();
}

void CXOpenAll::Stop() {
    if (timing_) StopTimer(kTimer);
    timing_ = false;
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
    if (!timing_) {
        if (!hwnd()) Create(kDefaultClass, 0, 0, RECT{}, HWND_MESSAGE);
        timing_ = StartTimer(kTimer, CXOpenAllQueue::kPauseMs);
    }
    opening_ = true;
    if (open_) open_(target);
    opening_ = false;
    if (queue_.Empty()) Stop();
}

LRESULT CXOpenAll::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kTimer) {
        if (timing_) OpenNext();
        return 0;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc

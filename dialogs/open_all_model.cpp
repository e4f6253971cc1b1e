/*
 * Hands out launch targets first in, first out, so targets added while others wait are served
 * after them.
 */
#include "dialogs/open_all_model.h"

#include "model/tree_node.h"

namespace lc {

void CXOpenAllQueue::Add(const std::vector<Text>& targets) {
    targets_.insert(targets_.end(), targets.begin(), targets.end());
}

bool CXOpenAllQueue::Next(Text& target) {
    if (targets_.empty()) return false;
    target = std::move(targets_.front());
    targets_.pop_front();
    return true;
}

}  // namespace lc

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

std::vector<Text> CollectLaunchTargets(const std::vector<CXTreeNode*>& nodes) {
    std::vector<Text> targets;
    Text target;
    for (const CXTreeNode* node : nodes) {
        if (node && node->item && LaunchTarget(*node->item, node->text, node->flags, target))
            targets.push_back(target);
    }
    return targets;
}

}  // namespace lc

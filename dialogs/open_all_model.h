// "Open All": the launch targets of the selected items, taken when the command runs and then
// opened one at a time, so that a deleted or changed item cannot matter any more and the program
// goes on handling its messages between two openings.
#pragma once

#include <deque>
#include <vector>

#include "model/item.h"
#include "util/text.h"

namespace lc {

class CXTreeNode;

class CXOpenAllQueue {
public:
    // The pause after each opening.
    static constexpr unsigned kPauseMs = 1000;

    void Add(const std::vector<Text>& targets);
    // Takes the next target; false when none is left.
    bool Next(Text& target);
    bool Empty() const { return targets_.empty(); }
    size_t Pending() const { return targets_.size(); }
    void Clear() { targets_.clear(); }

private:
    std::deque<Text> targets_;
};

}  // namespace lc

// Text metrics for model tests: 13 pixels high, 7 pixels per character.
#pragma once

#include "model/tree_geometry.h"

namespace lc::test {

class FixedMetrics : public CXTextMetrics {
public:
    int FontHeight() const override { return 13; }
    int TextWidth(TextView text) const override { return int(text.size()) * 7; }
};

}  // namespace lc::test

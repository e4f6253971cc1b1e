// What the context menus decide without a window.
#pragma once

#include "util/text.h"

namespace lc {

// A context menu's title: a text longer than 50 characters is cut to 46 and " ..." follows.
Text CutMenuTitle(TextView text);

}  // namespace lc

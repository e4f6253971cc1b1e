// The name of the computer the program runs on.
#pragma once

#include "util/text.h"

namespace lc {

// The computer's name as the system gives it; "this machine" when it has none.
Text ComputerName();

}  // namespace lc

// The models' rectangles as Win32 takes them, and back.
#pragma once

#include <windows.h>

#include "model/archive.h"

namespace lc {

inline RECT ToRECT(const Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

inline Rect ToRect(const RECT& r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}

}  // namespace lc

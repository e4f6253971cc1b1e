/*
 * Shortens overlong titles to exactly 50 UTF-16 units, dots included.
 */
#include "uikit/menu_model.h"

namespace lc {

Text CutMenuTitle(TextView text) {
    if (text.size() <= 50) return Text(text);
    return Text(text.substr(0, 46)) + u" ...";
}

}  // namespace lc

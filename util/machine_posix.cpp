/*
 * Takes the host name through gethostname, keeping the buffer's last byte zero.
 */
#include <unistd.h>

#include "util/machine.h"

namespace lc {

Text ComputerName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return u"this machine";
    return Utf8ToUtf16(name);
}

}  // namespace lc

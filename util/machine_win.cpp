/*
 * Takes the name from GetComputerNameW, which sets size to the length without the terminating
 * zero.
 */
#include <windows.h>

#include "util/machine.h"

namespace lc {

Text ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size) || size == 0) return u"this machine";
    return Text(reinterpret_cast<const char16_t*>(name), size);
}

}  // namespace lc

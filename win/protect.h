// Secrets kept for the current Windows user only (the system's data protection call): what
// config.ini holds of a password can be turned back into it only by the same user on the same
// machine.
#pragma once

#include "util/text.h"

namespace lc {

// The protected form of the text, in hexadecimal; empty when the system refuses.
Text ProtectForUser(const Text& clear);
// The text back from its protected form; false for anything else (damaged, another user's).
bool UnprotectForUser(const Text& stored, Text& clear);

}  // namespace lc

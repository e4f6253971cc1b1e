// Character references of HTML: the named ones of HTML5 (every name browsers decode and write) and
// numeric ones of any plane. One table for everything that reads HTML.
#pragma once

#include "util/text.h"

namespace lc {

// The text with every reference that ends with ";" decoded: a known name, "&#" and decimal digits,
// "&#x" and hexadecimal digits. A code point above U+FFFF becomes a surrogate pair; 0, a surrogate
// and anything above U+10FFFF become U+FFFD, and 0x80 to 0x9F the Windows-1252 characters as
// browsers read them. Unknown names, and references without their ";", stay as written. Linear in
// the text.
Text DecodeCharacterReferences(TextView text);

// The characters of a named reference given without "&" and ";" (one, or two for a few
// combinations); false for a name HTML does not know.
bool LookupNamedReference(TextView name, char32_t& first, char32_t& second);

}  // namespace lc

// A saved web page in one file (MHTML): a MIME message whose first HTML part is the page and whose
// other parts are the pictures it shows, each named by its Content-Location or Content-ID.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "util/text.h"

namespace lc {

struct MhtmlDocument {
    Text html;      // the page, decoded to text
    Text location;  // the page's own address, the base of the relative ones it names
    // Every other part by its address ("cid:<id>" for a part named by Content-ID), decoded bytes.
    std::map<Text, std::string> parts;
};

// Reads a whole file; false when it is not a MIME message holding an HTML part.
bool ReadMhtml(std::string_view bytes, MhtmlDocument& out);

// The two transfer encodings: "=XX" escapes and soft line breaks; base64 skipping what is not of
// its alphabet and stopping at "=".
std::string DecodeQuotedPrintable(std::string_view s);
std::string DecodeBase64(std::string_view s);

// An address named inside a page read against the page's own address: absolute ones ("scheme:")
// as they are, "/path" on the base's host, others beside the base's last "/".
Text ResolveAddress(TextView base, TextView address);

}  // namespace lc

// The About page: the page template of the resource pack with its placeholders filled in.
#pragma once

#include <string>

#include "util/text.h"

namespace lc {

struct AboutTexts {
    std::string page;          // the template
    std::string version;       // "v1.0"; shown without its first character
    std::string addressForm;   // "res://%s/img/%d"
    std::string makerLogo;     // placeholder for the maker's logo ("mark.gif")
    std::string productLogo;   // placeholder for the product logo ("logo.png")
    std::string versionMark;   // "$ver$"
};

// Picture numbers of the two logos inside the program file.
constexpr int kMakerLogoImage = 144;
constexpr int kProductLogoImage = 152;

// Every placeholder replaced: the logos by the address form filled with the program's path and
// the picture's number, the version mark by the version. Characters of the path that 8-bit text
// cannot carry, and those HTML gives a meaning, go in as character references, so the address
// names the file exactly.
std::string BuildAboutPage(const AboutTexts& texts, TextView programPath);

}  // namespace lc

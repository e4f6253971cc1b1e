/*
 * Builds the page on a copy of the template by three replacements in a row, each searching the
 * result of the one before: two logo addresses, then the version.
 */
#include "dialogs/about_model.h"

namespace lc {
namespace {

std::string ReplaceAll8(std::string s, const std::string& from, const std::string& to) {
    // An empty search text would be found at every position, and the loop would never end.
    if (from.empty()) return s;
    size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        // Going on behind the inserted text keeps a replacement that contains the placeholder from
        // being replaced again.
        at += to.size();
    }
    return s;
}

std::string PathForHtml(TextView path) {
    std::string out;
    for (const char16_t c : path) {
        if (c < 0x80 && c != u'&' && c != u'"' && c != u'<' && c != u'>' && c != u'\'' && c >= 0x20)
            out += char(c);
        else
            out += "&#" + std::to_string(unsigned(c)) + ";";
    }
    return out;
}

// The address form with its "%s" and "%d" filled in, in the order they come.
std::string FormatAddress(const std::string& form, const std::string& path, int number) {
    std::string out;
    for (size_t i = 0; i < form.size(); ++i) {
        // "%%" gives one percent sign; a percent sign at the end or before another letter is
        // copied as it stands. The path is not scanned, so percent signs in it stay.
        if (form[i] == '%' && i + 1 < form.size()) {
            const char conversion = form[i + 1];
            if (conversion == 's' || conversion == 'd' || conversion == '%') {
                out += conversion == 's' ? path : conversion == 'd' ? std::to_string(number) : "%";
                ++i;
                continue;
            }
        }
        out += form[i];
    }
    return out;
}

}  // namespace

std::string BuildAboutPage(const AboutTexts& texts, TextView programPath) {
    const std::string path = PathForHtml(programPath);
    std::string page = texts.page;
    page = ReplaceAll8(page, texts.makerLogo, FormatAddress(texts.addressForm, path, kMakerLogoImage));
    page = ReplaceAll8(page, texts.productLogo, FormatAddress(texts.addressForm, path, kProductLogoImage));
    // "v1.0" goes in as "1.0". The test for empty is needed because substr(1) throws on an empty
    // string.
    page = ReplaceAll8(page, texts.versionMark, texts.version.empty() ? std::string() : texts.version.substr(1));
    return page;
}

}  // namespace lc

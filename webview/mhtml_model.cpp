/*
 * Turns the bytes of a saved page into text and a map of named parts. ReadMhtml reads the outer
 * headers, cuts the body at its boundary lines and undoes each part's transfer encoding; the first
 * HTML part also goes through its charset and becomes the page. Until that decoding the parts are
 * views into the caller's bytes, so nothing is copied early. ResolveAddress is separate text work
 * that joins an address in a page to the page's own. No state is kept between calls.
 */
#include "webview/mhtml_model.h"

#include <vector>

#include "exchange/html_parser.h"

namespace lc {
namespace {

// The headers are copies, but `body` points into the bytes given to ReadMhtml, so a Part must not
// outlive them.
struct Part {
    std::map<std::string, std::string> headers;  // lower-case names, unfolded values
    std::string_view body;
};

// Changes only ASCII letters and keeps the length, so a position found in the lowered copy is also
// right in the original. Parameter depends on that.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// One line without its end; `pos` moves past the line end.
std::string_view NextLine(std::string_view s, size_t& pos) {
    const size_t start = pos;
    size_t end = s.find('\n', pos);
    if (end == std::string_view::npos) end = s.size();
    // On a last line without a line feed `pos` becomes the size, which ends the callers' loops.
    // For "a\r\nb" the calls give "a" with `pos` 3, then "b" with `pos` 4.
    pos = end < s.size() ? end + 1 : end;
    std::string_view line = s.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Headers up to the first empty line; continuation lines (starting with blank or tab) are joined.
// Returns where the body starts.
size_t ReadHeaders(std::string_view s, std::map<std::string, std::string>& headers) {
    size_t pos = 0;
    std::string name;
    while (pos < s.size()) {
        const std::string_view line = NextLine(s, pos);
        // `pos` is already past the empty line here, so it is the body's start. Without an empty
        // line the whole text counts as headers and the body is empty.
        if (line.empty()) break;
        if ((line[0] == ' ' || line[0] == '\t') && !name.empty()) {
            headers[name] += ' ';
            headers[name] += Trim(line);
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        name = Lower(Trim(line.substr(0, colon)));
        // A header that comes twice keeps its last value. The key is lower case, so lookups must
        // use lower-case names.
        headers[name] = std::string(Trim(line.substr(colon + 1)));
    }
    return pos;
}

// A parameter of a header value ("boundary", "charset"), quotes removed; empty when missing.
std::string Parameter(const std::string& value, std::string_view name) {
    // The search runs in the lowered copy, so `name` must be given in lower case. The result is
    // cut from `value` itself, because a boundary has to keep its capitals to match the lines of
    // the body.
    const std::string lower = Lower(value);
    size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        // The name must start a word: in "x-boundary=a; boundary=b" the first hit follows a "-",
        // so it is passed over and "b" is returned.
        const bool startsWord = at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ' || lower[at - 1] == '\t';
        size_t eq = at + name.size();
        while (eq < lower.size() && lower[eq] == ' ') ++eq;
        if (!startsWord || eq >= lower.size() || lower[eq] != '=') {
            at += name.size();
            continue;
        }
        size_t start = eq + 1;
        while (start < value.size() && value[start] == ' ') ++start;
        if (start < value.size() && value[start] == '"') {
            // With no closing quote the rest of the value is taken.
            const size_t end = value.find('"', start + 1);
            return value.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        }
        size_t end = start;
        while (end < value.size() && value[end] != ';' && value[end] != ' ' && value[end] != '\t') ++end;
        return value.substr(start, end - start);
    }
    return std::string();
}

std::string MediaType(const std::map<std::string, std::string>& headers) {
    const auto it = headers.find("content-type");
    // A part without a type counts as plain text, so it is not taken for the page.
    if (it == headers.end()) return "text/plain";
    const std::string value = Lower(it->second);
    return std::string(Trim(value.substr(0, value.find(';'))));
}

std::string Header(const std::map<std::string, std::string>& headers, const char* name) {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// Only base64 and quoted-printable change the bytes. Any other encoding, or none, gives a plain
// copy of the body.
std::string DecodeBody(const Part& part) {
    const std::string encoding = Lower(Header(part.headers, "content-transfer-encoding"));
    if (encoding == "base64") return DecodeBase64(part.body);
    if (encoding == "quoted-printable") return DecodeQuotedPrintable(part.body);
    return std::string(part.body);
}

// The parts between the boundary lines; the text before the first one and after the closing one is
// not a part.
std::vector<Part> SplitParts(std::string_view body, const std::string& boundary) {
    std::vector<Part> parts;
    const std::string marker = "--" + boundary;
    size_t pos = 0;
    // Stands for "no boundary line yet", which keeps the text before the first one from becoming a
    // part.
    size_t partStart = std::string_view::npos;
    while (pos < body.size()) {
        const size_t lineStart = pos;
        const std::string_view line = NextLine(body, pos);
        if (line.substr(0, marker.size()) != marker) continue;
        // Other text after the marker, such as trailing blanks, is ignored.
        const bool closing = line.substr(marker.size(), 2) == "--";
        if (partStart != std::string_view::npos) {
            // The line end before the boundary belongs to the boundary.
            size_t end = lineStart;
            if (end > partStart && body[end - 1] == '\n') --end;
            if (end > partStart && body[end - 1] == '\r') --end;
            Part part;
            const std::string_view whole = body.substr(partStart, end - partStart);
            const size_t bodyAt = ReadHeaders(whole, part.headers);
            part.body = whole.substr(bodyAt);
            parts.push_back(std::move(part));
        }
        if (closing) return parts;
        // The next part starts after this boundary line. It is added only when another boundary
        // line ends it.
        partStart = pos;
    }
    return parts;
}

// Without a charset name DecodeHtmlFile gets the bytes to work out; a name other than UTF-8 goes
// to Widen.
Text DecodeCharset(const std::string& bytes, const std::string& charset) {
    const std::string lower = Lower(charset);
    if (lower == "utf-8" || lower == "utf8") return Utf8ToUtf16Lenient(bytes);
    if (lower.empty()) return DecodeHtmlFile(bytes);
    return Widen(bytes);
}

}  // namespace

std::string DecodeQuotedPrintable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '=') {
            out += c;
            continue;
        }
        // A soft line break: "=" at the end of a line, blanks allowed before the line end.
        size_t j = i + 1;
        while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
        if (j < s.size() && (s[j] == '\r' || s[j] == '\n')) {
            if (s[j] == '\r' && j + 1 < s.size() && s[j + 1] == '\n') ++j;
            // Leaves `i` on the last character of the line end, and the loop's own step passes it:
            // "ab=\r\ncd" becomes "abcd".
            i = j;
            continue;
        }
        // A "=" followed by nothing but blanks up to the end of the input is dropped with them.
        if (j >= s.size()) break;
        const int high = i + 1 < s.size() ? HexDigitValue(s[i + 1]) : -1;
        const int low = i + 2 < s.size() ? HexDigitValue(s[i + 2]) : -1;
        if (high < 0 || low < 0) {
            out += c;  // not an escape: kept as it stands
            continue;
        }
        // "=C3" gives 12 * 16 + 3 = 195. Two digits are skipped here and the "=" by the loop.
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string DecodeBase64(std::string_view s) {
    std::string out;
    out.reserve(s.size() / 4 * 3);
    unsigned bits = 0;
    int count = 0;
    for (const char c : s) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') break;
        else continue;
        // Older bits may fall off the top; only the lowest `count` bits are still unwritten, at
        // most 12 here. For "TW" the values 19 and 22 make 1238, and 1238 >> 4 is 77, the letter
        // "M". Fewer than 8 bits left at the end are dropped.
        bits = (bits << 6) | unsigned(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    return out;
}

Text ResolveAddress(TextView base, TextView address) {
    // "scheme:" with letters before the colon; a drive letter alone ("C:") is a path.
    const size_t colon = address.find(u':');
    // Must come before the scheme test's result is used for joining: "C:\a.png" is already a full
    // path.
    if (colon == 1 && address.size() > 2 && (address[2] == u'\\' || address[2] == u'/')) return Text(address);
    if (colon != TextView::npos && colon > 1) {
        bool scheme = true;
        for (size_t i = 0; i < colon; ++i) {
            const char16_t c = LowerAZ(address[i]);
            if (!((c >= u'a' && c <= u'z') || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))))
                scheme = false;
        }
        if (scheme) return Text(address);
    }
    if (base.empty() || address.empty()) return Text(address);
    if (address[0] == u'/') {
        const size_t hostStart = base.find(u"://");
        if (hostStart == TextView::npos) return Text(address);
        const size_t pathStart = base.find(u'/', hostStart + 3);
        return Text(base.substr(0, pathStart)) + Text(address);
    }
    // The new fragment replaces the base's own: "p.htm#a" with "#b" becomes "p.htm#b".
    if (address[0] == u'#' ) return Text(base.substr(0, base.find(u'#'))) + Text(address);
    // Both slashes count, so the base may be a file path: "C:\web\a.htm" with "b.png" gives
    // "C:\web\b.png".
    const size_t slash = base.find_last_of(u"/\\");
    if (slash == TextView::npos) return Text(address);
    return Text(base.substr(0, slash + 1)) + Text(address);
}

bool ReadMhtml(std::string_view bytes, MhtmlDocument& out) {
    // Cleared first, so nothing of an earlier document remains, also when false is returned.
    out = MhtmlDocument();
    std::map<std::string, std::string> headers;
    const size_t bodyAt = ReadHeaders(bytes, headers);
    const std::string type = MediaType(headers);
    std::vector<Part> parts;
    if (type.substr(0, 10) == "multipart/") {
        const std::string boundary = Parameter(Header(headers, "content-type"), "boundary");
        if (boundary.empty()) return false;
        parts = SplitParts(bytes.substr(bodyAt), boundary);
    } else if (type == "text/html") {
        // A message that is itself the HTML page is treated as its own single part, so the loop
        // below serves both forms.
        Part single;
        single.headers = headers;
        single.body = bytes.substr(bodyAt);
        parts.push_back(std::move(single));
    } else {
        return false;
    }
    bool haveHtml = false;
    for (const Part& part : parts) {
        const Text location = Widen(Trim(Header(part.headers, "content-location")));
        // Only the first HTML part is the page; later ones, such as frames, are stored like the
        // pictures.
        if (!haveHtml && MediaType(part.headers) == "text/html") {
            haveHtml = true;
            out.html = DecodeCharset(DecodeBody(part), Parameter(Header(part.headers, "content-type"), "charset"));
            out.location = location;
            continue;
        }
        std::string id(Trim(Header(part.headers, "content-id")));
        if (id.size() >= 2 && id.front() == '<' && id.back() == '>') id = id.substr(1, id.size() - 2);
        // The page has no way to name such a part.
        if (location.empty() && id.empty()) continue;
        std::string decoded = DecodeBody(part);
        // A part with both names is stored under both, so the copy is made before the move below.
        // An id "<a@b>" is stored as "cid:a@b".
        if (!id.empty()) out.parts[u"cid:" + Widen(id)] = decoded;
        if (!location.empty()) out.parts[location] = std::move(decoded);
    }
    return haveHtml;
}

}  // namespace lc

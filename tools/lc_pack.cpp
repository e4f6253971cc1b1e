// Build-time tool for the organizer's program file:
//   lc-pack build --dir DIR --host HOST [--site URL] --uninstaller EXE --out FILE.cpp
//       builds the resource pack from DIR/entries.txt, compresses it and writes it as C++ data; the
//       web site's addresses start with URL (by default "https://" and the host);
//   lc-pack extract --dir DIR --host HOST --entry N --out FILE
//       writes one entry exactly as the pack holds it (for preparing a data folder);
//   lc-pack count-marker FILE [--expect N]
//       counts the setup marker's bytes in a file (exit 1 when the count is not the expected one);
//   lc-pack clear-marker IN OUT
//       copies a program file with every setup marker cleared.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "util/text.h"

namespace {

constexpr int kEntryCount = 28;
const unsigned char kMarker[4] = {0x77, 0xEE, 0xEE, 0x11};

int Fail(const std::string& message) {
    std::fprintf(stderr, "lc-pack: %s\n", message.c_str());
    return 1;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

std::string ReplaceKey(std::string s, const std::string& key, const std::string& value) {
    for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + value.size()))
        s.replace(p, key.size(), value);
    return s;
}

// The web site's address: @WEB_SITE@ (scheme and host) and @WEB_HOST@ (the host alone).
struct WebSite {
    std::string host;
    std::string site;
};

std::string Substitute(std::string s, const WebSite& web) {
    return ReplaceKey(ReplaceKey(std::move(s), "@WEB_SITE@", web.site), "@WEB_HOST@", web.host);
}

// Text escapes of the manifest: \n, \t and \\; any other backslash stands for itself.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if (s[i] == '\\' && (next == 'n' || next == 't' || next == '\\')) {
            out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : '\\');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// A readable UTF-8 source file as UTF-16LE with byte-order mark and CR LF line ends.
std::string ToUtf16File(const std::string& utf8, bool keepLastLineEnd) {
    std::string text;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r') continue;
        if (utf8[i] == '\n') text += "\r\n";
        else text.push_back(utf8[i]);
    }
    if (!keepLastLineEnd)
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const lc::Text wide = lc::Utf8ToUtf16(text);
    std::string out = "\xFF\xFE";
    for (char16_t c : wide) {
        out.push_back(char(c & 0xFF));
        out.push_back(char(c >> 8));
    }
    return out;
}

struct Options {
    std::map<std::string, std::string> named;
    std::vector<std::string> positional;
};

Options ParseOptions(int argc, char** argv, int first) {
    Options o;
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0 && i + 1 < argc) o.named[a.substr(2)] = argv[++i];
        else o.positional.push_back(a);
    }
    return o;
}

// Reads DIR/entries.txt: lines "N kind [argument]", '#' starts a comment line.
bool BuildEntries(const Options& o, std::vector<std::string>& entries, std::string& error) {
    const std::string dir = o.named.count("dir") ? o.named.at("dir") : ".";
    WebSite host;
    host.host = o.named.count("host") ? o.named.at("host") : "linkcellar.example";
    host.site = o.named.count("site") ? o.named.at("site") : "https://" + host.host;
    std::string manifest;
    if (!ReadFile(dir + "/entries.txt", manifest)) {
        error = "cannot read " + dir + "/entries.txt";
        return false;
    }
    entries.assign(kEntryCount, std::string());
    std::vector<bool> seen(kEntryCount, false);
    std::istringstream lines(manifest);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int index = -1;
        std::string kind;
        fields >> index >> kind;
        std::string arg;
        std::getline(fields, arg);
        if (!arg.empty() && arg[0] == ' ') arg.erase(0, 1);
        if (index < 0 || index >= kEntryCount || seen[size_t(index)]) {
            error = "bad or repeated entry number in: " + line;
            return false;
        }
        seen[size_t(index)] = true;
        std::string& e = entries[size_t(index)];
        std::string content;
        if (kind == "text") {
            e = Substitute(Unescape(arg), host);
        } else if (kind == "empty") {
            e.clear();
        } else if (kind == "uninstaller") {
            // Extracting other entries needs no built uninstaller.
            const bool extracting = !o.positional.empty() && o.positional[0] == "extract";
            if (!o.named.count("uninstaller") && extracting) continue;
            if (!o.named.count("uninstaller") || !ReadFile(o.named.at("uninstaller"), e)) {
                error = "cannot read the uninstaller";
                return false;
            }
        } else if (kind == "file" || kind == "subst" || kind == "utf16" || kind == "utf16-noeol") {
            if (!ReadFile(dir + "/" + arg, content)) {
                error = "cannot read " + dir + "/" + arg;
                return false;
            }
            if (kind == "file") e = content;
            else if (kind == "subst") e = Substitute(content, host);
            else e = ToUtf16File(Substitute(content, host), kind == "utf16");
        } else {
            error = "unknown entry kind in: " + line;
            return false;
        }
    }
    for (int i = 0; i < kEntryCount; ++i)
        if (!seen[size_t(i)]) {
            error = "entry " + std::to_string(i) + " is missing from the manifest";
            return false;
        }
    return true;
}

size_t CountMarkers(const std::string& bytes) {
    size_t count = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, kMarker, 4) == 0) ++count;
    return count;
}

int Build(const Options& o) {
    std::vector<std::string> entries;
    std::string error;
    if (!BuildEntries(o, entries, error)) return Fail(error);
    if (!o.named.count("out")) return Fail("build needs --out");
    std::string block;
    std::vector<uint32_t> offsets;
    for (const auto& e : entries) {
        offsets.push_back(uint32_t(block.size()));
        block += e;
        block.push_back('\0');
    }
    uLongf compressedSize = compressBound(uLong(block.size()));
    std::string compressed(compressedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                  reinterpret_cast<const Bytef*>(block.data()), uLong(block.size()), 9) != Z_OK)
        return Fail("compression failed");
    compressed.resize(compressedSize);
    if (CountMarkers(compressed) != 0) return Fail("the compressed pack holds the setup marker's bytes");

    std::ostringstream cpp;
    cpp << "// Generated by lc-pack from resources/pack; do not edit.\n#include <cstddef>\n#include <cstdint>\n"
        << "extern const std::uint32_t kPackOffsets[] = {";
    for (auto off : offsets) cpp << off << "u,";
    cpp << "0u};\nextern const std::size_t kPackCompressedSize = " << compressed.size()
        << "u;\nextern const std::size_t kPackSize = " << block.size()
        << "u;\nextern const unsigned char kPackData[] = {\n";
    for (size_t i = 0; i < compressed.size(); ++i) {
        cpp << unsigned(static_cast<unsigned char>(compressed[i])) << ',';
        if (i % 32 == 31) cpp << '\n';
    }
    cpp << "};\n";
    if (!WriteFile(o.named.at("out"), cpp.str())) return Fail("cannot write " + o.named.at("out"));
    std::printf("resource pack: %zu bytes, %zu compressed\n", block.size(), compressed.size());
    return 0;
}

int Extract(const Options& o) {
    std::vector<std::string> entries;
    std::string error;
    if (!BuildEntries(o, entries, error)) return Fail(error);
    if (!o.named.count("entry") || !o.named.count("out")) return Fail("extract needs --entry and --out");
    const int index = std::atoi(o.named.at("entry").c_str());
    if (index < 0 || index >= kEntryCount) return Fail("no such entry");
    return WriteFile(o.named.at("out"), entries[size_t(index)]) ? 0 : Fail("cannot write the entry");
}

int CountMarker(const Options& o) {
    std::string bytes;
    if (o.positional.empty() || !ReadFile(o.positional[0], bytes)) return Fail("cannot read the program file");
    const size_t count = CountMarkers(bytes);
    if (o.named.count("expect") && count != size_t(std::atoi(o.named.at("expect").c_str())))
        return Fail("setup marker found " + std::to_string(count) + " times in " + o.positional[0] +
                    ", expected " + o.named.at("expect"));
    std::printf("%zu\n", count);
    return 0;
}

int ClearMarker(const Options& o) {
    std::string bytes;
    if (o.positional.size() != 2 || !ReadFile(o.positional[0], bytes)) return Fail("usage: clear-marker IN OUT");
    size_t count = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, kMarker, 4) == 0) {
            std::memset(bytes.data() + i, 0, 4);
            ++count;
        }
    if (!WriteFile(o.positional[1], bytes)) return Fail("cannot write " + o.positional[1]);
    std::printf("%zu\n", count);
    return count == 1 ? 0 : Fail("expected exactly one setup marker");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lc-pack build|extract|count-marker|clear-marker ...\n");
        return 2;
    }
    const std::string command = argv[1];
    Options o = ParseOptions(argc, argv, 2);
    if (command == "extract") o.positional.insert(o.positional.begin(), "extract");
    if (command == "build") return Build(o);
    if (command == "extract") return Extract(o);
    if (command == "count-marker") return CountMarker(o);
    if (command == "clear-marker") return ClearMarker(o);
    std::fprintf(stderr, "lc-pack: unknown command %s\n", command.c_str());
    return 2;
}

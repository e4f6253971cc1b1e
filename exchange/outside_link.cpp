/*
 * Takes a request from outside the program to keep a link and turns it into either a link with its
 * kind, target and name or a refusal with a reason. ReadOutsideRequest tells the two forms apart,
 * an "/add" argument list or a single linkcellar: request, and both then pass the same checks on
 * text, length and kind of address. A second pair of functions packs a sender and its arguments
 * into bytes and unpacks them again, testing their form and size only; the content is tested when
 * the arguments are read as a request. Nothing is shared between calls.
 */
#include "exchange/outside_link.h"

#include "model/item.h"
#include "util/file.h"

namespace lc {
namespace {

// The longest argument list is "/add", an address and a name.
constexpr size_t kMaxHandOverArguments = 3;
// Bounds both the sender a message will quote and the sender piece a hand-over may carry.
constexpr size_t kMaxSenderName = 260;
// The longest name a message shows of an address; longer ones are cut with "...".
constexpr size_t kShownAddress = 100;

bool IsControl(char16_t c) {
    // C0, DEL and C1, and the two Unicode line breaks.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool IsDirectionChange(char16_t c) {
    // Marks, embeddings, overrides and isolates: each can make a text read otherwise than it is.
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The cut counts UTF-16 units: 101 of them come out as 100 and the three dots.
Text Shown(TextView address) {
    if (address.size() <= kShownAddress) return Text(address);
    return Text(address.substr(0, kShownAddress)) + u"...";
}

// A path by its form: a drive letter, a colon and a separator, or a separator first (a network
// path, or one from the root).
bool LooksLikePath(TextView text) {
    // The length test comes first because the others index up to the third character. "C:" alone
    // is therefore no path; it goes on as a web address and is refused there, since nothing
    // follows its colon.
    if (text.size() >= 3 && text[1] == u':' && (text[2] == u'\\' || text[2] == u'/') &&
        LowerAZ(text[0]) >= u'a' && LowerAZ(text[0]) <= u'z')
        return true;
    return !text.empty() && (text[0] == u'\\' || text[0] == u'/');
}

// Drops everything up to and including "://"; an address without it gives its whole text as the
// name.
Text NameOfAddress(const Text& address) {
    const size_t scheme = address.find(u"://");
    return CleanName(scheme == Text::npos ? TextView(address) : TextView(address).substr(scheme + 3));
}

// Trailing separators go first, or the last part would be empty: "C:\Links\" gives "Links". The
// loop stops at three characters so that "C:\" survives; nothing follows its separator, so the
// whole path becomes the name.
Text NameOfPath(Text path) {
    while (path.size() > 3 && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
    const size_t slash = path.find_last_of(u"\\/");
    return CleanName(slash == Text::npos || slash + 1 >= path.size() ? TextView(path) : TextView(path).substr(slash + 1));
}

OutsideRequestResult Refused(Text reason) {
    OutsideRequestResult result;
    result.request = OutsideRequest::kRefused;
    result.reason = std::move(reason);
    return result;
}

// The checks every link from outside passes, whatever brought it.
OutsideRequestResult Checked(OutsideLinkKind kind, const Text& address, const Text& givenName) {
    if (address.empty()) return Refused(u"no address was given");
    const Text addressProblem = OutsideTextProblem(address, kMaxOutsideAddress);
    if (!addressProblem.empty()) return Refused(u"the address " + addressProblem);
    const Text nameProblem = OutsideTextProblem(givenName, kMaxOutsideName);
    if (!nameProblem.empty()) return Refused(u"the name " + nameProblem);
    // Only web links need a known scheme. A path has none, and its existence is tested by the
    // caller.
    if (kind == OutsideLinkKind::kWeb && !IsOutsideWebAddress(address))
        return Refused(u"the address '" + Shown(address) + u"' is not a web, FTP or file address");
    OutsideRequestResult result;
    result.request = OutsideRequest::kAdd;
    result.link.kind = kind;
    result.link.target = address;
    result.link.name = CleanName(givenName);
    if (result.link.name.empty()) {
        // A name made from a long address is held to what a given name may be, cut between characters.
        Text& name = result.link.name;
        name = kind == OutsideLinkKind::kWeb ? NameOfAddress(address) : NameOfPath(address);
        if (name.size() > kMaxOutsideName) {
            name.resize(kMaxOutsideName);
            // The cut may fall between the halves of a surrogate pair; a high half left at the end
            // is dropped, so the name ends one unit shorter.
            if (name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
        }
    }
    return result;
}

// Low byte first, then a two-byte NUL: "A" becomes 41 00 00 00.
void PutUtf16(std::string& out, TextView text) {
    for (char16_t c : text) {
        out.push_back(char(c & 0xFF));
        out.push_back(char(c >> 8));
    }
    out.push_back('\0');
    out.push_back('\0');
}

}  // namespace

// "%C3%A9" gives the bytes C3 A9 and so the one character U+00E9. Escapes are gathered as bytes
// and decoded together, because a character may span several of them. A plus sign stays a plus
// sign. On false, `decoded` is unchanged.
bool PercentDecodeUtf8(TextView encoded, Text& decoded) {
    std::string bytes;
    bytes.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char16_t c = encoded[i];
        if (c == u'%') {
            // Both digits must be there: "%4" at the end fails, "%41" passes.
            if (i + 2 >= encoded.size()) return false;
            const int high = HexDigitValue(encoded[i + 1]), low = HexDigitValue(encoded[i + 2]);
            if (high < 0 || low < 0) return false;
            bytes.push_back(char(high * 16 + low));
            i += 2;
        } else if (c < 0x80) {
            bytes.push_back(char(c));
        } else {
            // A run at a time, so that a surrogate pair goes over as one character.
            size_t end = i;
            while (end < encoded.size() && encoded[end] >= 0x80) ++end;
            bytes += Utf16ToUtf8(encoded.substr(i, end - i));
            // The loop's own increment then moves to the first character after the run.
            i = end - 1;
        }
    }
    if (!IsValidUtf8(bytes)) return false;
    decoded = Utf8ToUtf16(bytes);
    return true;
}

// The outputs are set only once the whole request has been accepted, so a false leaves them as
// they were. The title may be missing, the url may not.
bool ParseAddRequest(TextView request, Text& url, Text& title) {
    const TextView scheme = kAddScheme;
    if (request.size() > kMaxOutsideRequest || request.size() < scheme.size() ||
        !EqualsNoCaseAZ(request.substr(0, scheme.size()), scheme))
        return false;
    TextView rest = request.substr(scheme.size());
    // Some browsers hand the scheme's request over as "linkcellar://add?...".
    if (rest.substr(0, 2) == u"//") rest.remove_prefix(2);
    const size_t question = rest.find(u'?');
    if (question == TextView::npos) return false;
    TextView verb = rest.substr(0, question);
    // Accepts "add/?" as well as "add?".
    if (!verb.empty() && verb.back() == u'/') verb.remove_suffix(1);
    if (!EqualsNoCaseAZ(verb, u"add")) return false;
    bool haveUrl = false, haveTitle = false;
    Text gotUrl, gotTitle;
    TextView query = rest.substr(question + 1);
    while (!query.empty()) {
        const size_t amp = query.find(u'&');
        const TextView pair = query.substr(0, amp);
        query = amp == TextView::npos ? TextView() : query.substr(amp + 1);
        // Pairs are split before decoding, so an "&" within a value must arrive as "%26". Only the
        // first "=" divides: "url=a=b" has the value "a=b".
        const size_t equals = pair.find(u'=');
        const TextView key = pair.substr(0, equals);
        const TextView value = equals == TextView::npos ? TextView() : pair.substr(equals + 1);
        Text* target = nullptr;
        if (EqualsNoCaseAZ(key, u"url")) {
            // A repeated key refuses the request rather than letting one value win silently.
            if (haveUrl) return false;
            haveUrl = true;
            target = &gotUrl;
        } else if (EqualsNoCaseAZ(key, u"title")) {
            if (haveTitle) return false;
            haveTitle = true;
            target = &gotTitle;
        } else {
            continue;  // keys of a later version
        }
        if (!PercentDecodeUtf8(value, *target)) return false;
    }
    if (!haveUrl) return false;
    url = std::move(gotUrl);
    title = std::move(gotTitle);
    return true;
}

TextFault FirstTextFault(TextView text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsControl(c)) return TextFault::kControl;
        if (IsDirectionChange(c)) return TextFault::kDirectionChange;
        if (c >= 0xDC00 && c <= 0xDFFF) return TextFault::kHalfPair;  // a low half without its high half
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return TextFault::kHalfPair;
            // Steps over the low half of a whole pair, so the low-half test above only meets stray
            // ones.
            ++i;
        }
    }
    return TextFault::kNone;
}

// An empty result means no problem; otherwise the words continue a sentence begun with "the
// address" or "the name". Length is tested first, which also bounds the scan.
Text OutsideTextProblem(TextView text, size_t maxLength) {
    if (text.size() > maxLength) return u"is longer than " + FromInt(static_cast<long long>(maxLength)) + u" characters";
    switch (FirstTextFault(text)) {
    case TextFault::kNone: break;
    case TextFault::kControl: return u"holds a line break or another control character";
    case TextFault::kDirectionChange: return u"holds a character that changes the direction of the text";
    case TextFault::kHalfPair: return u"holds half of a character that needs two";
    }
    return Text();
}

bool IsOutsideWebAddress(TextView address) {
    const size_t colon = address.find(u':');
    // A scheme with nothing after its colon is refused. What precedes the first colon counts as
    // the scheme, so "localhost:80" fails.
    if (colon == TextView::npos || colon + 1 >= address.size()) return false;
    const Text scheme = LowerAZ(address.substr(0, colon));
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"file";
}

// Arguments in neither form give a default result without a reason; once a form is recognised,
// every fault in it gives a refusal.
OutsideRequestResult ReadOutsideRequest(const std::vector<Text>& arguments) {
    if (arguments.empty()) return OutsideRequestResult();
    const Text& first = arguments[0];
    if (EqualsNoCaseAZ(first, u"/add")) {
        if (arguments.size() < 2) return Refused(u"no address was given");
        if (arguments.size() > 3) return Refused(u"more than an address and a name were given");
        const Text& address = arguments[1];
        const Text name = arguments.size() == 3 ? arguments[2] : Text();
        if (!LooksLikePath(address)) return Checked(OutsideLinkKind::kWeb, address, name);
        // The file system is asked only about a path that passes the checks.
        OutsideRequestResult checked = Checked(OutsideLinkKind::kFile, address, name);
        if (checked.request != OutsideRequest::kAdd) return checked;
        if (FolderExists(address)) {
            checked.link.kind = OutsideLinkKind::kFolder;
            // Added after the checks and the naming, so neither sees the separator.
            EnsureTrailingSeparator(checked.link.target);
        } else if (!PathExists(address)) {
            return Refused(u"there is no file or folder '" + Shown(address) + u"'");
        }
        return checked;
    }
    if (first.size() >= TextView(kAddScheme).size() &&
        EqualsNoCaseAZ(TextView(first).substr(0, TextView(kAddScheme).size()), kAddScheme)) {
        if (arguments.size() > 1) return Refused(u"more than one linkcellar: request was given");
        Text url, title;
        if (!ParseAddRequest(first, url, title))
            return Refused(u"the request is not of the form linkcellar:add?url=...&title=...");
        // A request of this form is held to the web schemes, so a drive path in it is refused:
        // "C:\a" has the scheme "c".
        return Checked(OutsideLinkKind::kWeb, url, title);
    }
    return OutsideRequestResult();
}

Text OutsideRefusalMessage(TextView sender, TextView reason) {
    // A program name that could make the message read otherwise than it is counts as unknown.
    const bool known = !sender.empty() && OutsideTextProblem(sender, kMaxSenderName).empty();
    const Text from = known ? u"the link that '" + Text(sender) + u"' sent" : Text(u"a link from outside");
    return u"Linkcellar did not keep " + from + u": " + Text(reason);
}

Text KeptMessage(TextView name) {
    return u"Kept: " + Text(name);
}

std::string EncodeHandOver(TextView sender, const std::vector<Text>& arguments) {
    std::string bytes;
    PutUtf16(bytes, sender);
    for (const Text& argument : arguments) PutUtf16(bytes, argument);
    return bytes;
}

bool DecodeHandOver(std::string_view bytes, Text& sender, std::vector<Text>& arguments) {
    // Each piece ends with a NUL of two bytes; the first is the sender, at least one argument follows.
    constexpr size_t kMaxBytes = 2 * (kMaxSenderName + 1 + kMaxOutsideRequest + 1 + kMaxOutsideAddress + 1 +
                                      kMaxOutsideName + 1);
    // Four bytes are the least: the NULs of an empty sender and one empty argument.
    if (bytes.size() % 2 != 0 || bytes.size() > kMaxBytes || bytes.size() < 4) return false;
    std::vector<Text> pieces(1);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        // The casts keep a byte of 0x80 or more from being sign-extended into the other half of
        // the unit.
        const char16_t c = char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        if (c == 0) {
            // With the sender and three arguments ended there are five pieces, so a fifth NUL
            // fails.
            if (pieces.size() > kMaxHandOverArguments + 1) return false;
            pieces.emplace_back();
        } else {
            pieces.back().push_back(c);
        }
    }
    // The last piece is what follows the final NUL: nothing.
    if (!pieces.back().empty() || pieces.size() < 3) return false;
    pieces.pop_back();
    if (pieces[0].size() > kMaxSenderName) return false;
    for (const Text& piece : pieces)
        if (piece.size() > kMaxOutsideRequest) return false;
    sender = std::move(pieces[0]);
    arguments.assign(std::make_move_iterator(pieces.begin() + 1), std::make_move_iterator(pieces.end()));
    return true;
}

}  // namespace lc

// Links that reach the program from outside it: the command line ("/add ADDRESS [NAME]"), the
// linkcellar: scheme a browser opens ("linkcellar:add?url=...&title=...") and what a second start
// hands to the running organizer. Everything is checked as an import checks what it reads before
// anything is added: a link that fails is refused with a reason, never kept.
#pragma once

#include <vector>

#include "util/text.h"

namespace lc {

// What one outside request adds: an internet shortcut, or a file or folder shortcut.
enum class OutsideLinkKind { kWeb, kFile, kFolder };

struct OutsideLink {
    OutsideLinkKind kind = OutsideLinkKind::kWeb;
    Text target;
    Text name;
};

// Bounds on what is taken from outside, counted in UTF-16 code units.
constexpr size_t kMaxOutsideAddress = 4096;
constexpr size_t kMaxOutsideName = 1024;
// The raw request: the encoded form of both, with room for the rest of the request.
constexpr size_t kMaxOutsideRequest = 3 * (kMaxOutsideAddress + kMaxOutsideName) + 64;

constexpr char16_t kAddScheme[] = u"linkcellar:";

// Percent-decoding whose bytes are UTF-8 ("%C3%A9" is "é"); false on a malformed escape or bytes
// that are not well-formed UTF-8. Other characters are taken as they stand ("+" stays "+").
bool PercentDecodeUtf8(TextView encoded, Text& decoded);
// "linkcellar:add?url=ADDRESS&title=NAME", both percent-encoded, in any order, the title optional;
// the scheme and the word add in either case. False when the text is not that form.
bool ParseAddRequest(TextView request, Text& url, Text& title);

// What keeps a text from being one line of plain, visible text, as links that come from outside (a
// command line, a .url file, a second start) must be: control characters (line breaks included),
// the marks and controls that reorder text for display (which can show an address other than the
// one opened) and halves of surrogate pairs.
enum class TextFault { kNone, kControl, kDirectionChange, kHalfPair };
TextFault FirstTextFault(TextView text);
// Why the text cannot be taken from outside (empty when it can): longer than the bound, or one of
// the faults above.
Text OutsideTextProblem(TextView text, size_t maxLength);
// Whether the address is one an import takes: http, https, ftp or file, with something after it.
bool IsOutsideWebAddress(TextView address);

// What an outside request asks for, read from the arguments after the program's path: "/add
// ADDRESS [NAME]" or one "linkcellar:" request. kNone when the arguments ask for no link (the
// program then starts as it always did).
enum class OutsideRequest { kNone, kAdd, kRefused };
struct OutsideRequestResult {
    OutsideRequest request = OutsideRequest::kNone;
    OutsideLink link;  // kAdd
    Text reason;       // kRefused: why, as the message names it
};
// Paths are told apart from web addresses by their form (a drive letter or "\\"); whether a path
// is a file or a folder is asked of the file system, and a path that names neither is refused.
OutsideRequestResult ReadOutsideRequest(const std::vector<Text>& arguments);

// The message for a refused request, naming the program that sent it when it is known.
Text OutsideRefusalMessage(TextView sender, TextView reason);
// The balloon tip's text once a link is kept.
Text KeptMessage(TextView name);

// What a second start hands to the running organizer: the sender program's name, then the
// arguments, each ended by a NUL. Read back only when well-formed and within the bounds.
std::string EncodeHandOver(TextView sender, const std::vector<Text>& arguments);
bool DecodeHandOver(std::string_view bytes, Text& sender, std::vector<Text>& arguments);

// The bookmarklet the manual and the settings offer: it opens the linkcellar: request for the page
// the browser shows.
constexpr char16_t kKeepBookmarklet[] =
    u"javascript:location.href='linkcellar:add?url='+encodeURIComponent(location.href)+'&title='+"
    u"encodeURIComponent(document.title)";

}  // namespace lc

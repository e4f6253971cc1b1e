/*
 * Shows an HTML page in a scrollable child window, follows its links and describes it to screen
 * readers. Navigate only posts a message; OnNavigateComplete then reads the target, builds a new
 * CXWebViewDocument and puts it in place of the old one. Text written before there is a document
 * waits in pending_, guarded by lock_, and is appended once the first one stands. New content and
 * new window sizes go through Relayout, which refreshes the layout, the accessible elements and
 * the scroll bar together. The layout is in document coordinates, so painting, hit testing and
 * accessibility each apply scrollTop_.
 */
#include "uikit/web_browser.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <unordered_map>

#include "exchange/html_parser.h"
#include "uikit/mhtml_model.h"
#include "uikit/web_layout_model.h"
#include "util/file.h"
#include "win/gdi.h"
#include "win/paint_buffer.h"
#include "win/shell.h"
#include "win/wtext.h"

namespace lc {

namespace {

constexpr const wchar_t* kClassName = L"LcWebView";
constexpr const char16_t* kBlank = u"about:blank";
constexpr int kLineStep = 20;   // pixels an arrow key or a scroll-bar arrow moves
constexpr int kWheelStep = 48;  // pixels one notch of the wheel moves

bool IsWebAddress(TextView address) {
    for (const char16_t* scheme : {u"http://", u"https://", u"mailto:", u"ftp://"}) {
        const TextView s(scheme);
        if (address.size() > s.size() && EqualsNoCaseAZ(address.substr(0, s.size()), s)) return true;
    }
    return false;
}

bool HasScheme(TextView address) {
    const size_t colon = address.find(u':');
    return colon != TextView::npos && colon > 1;
}

// A picture stored in a program file under the resource type IMG.
bool ReadProgramPicture(const Text& address, std::string& bytes) {
    Text path;
    int number = 0;
    if (!ParseResAddress(address, path, number)) return false;
    HMODULE module = nullptr;
    bool loaded = false;
    if (EqualsNoCaseAZ(TextView(path), TextView(ProgramFilePath()))) {
        // The running program is mapped already and GetModuleHandleW adds no reference, so loaded
        // stays false and the module is not freed below.
        module = GetModuleHandleW(nullptr);
    } else {
        // Mapped as data, so that looking for a picture runs none of the file's code.
        module = LoadLibraryExW(W(path), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        loaded = module != nullptr;
    }
    if (!module) return false;
    bool ok = false;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(number), L"IMG")) {
        const HGLOBAL data = LoadResource(module, found);
        const void* bits = data ? LockResource(data) : nullptr;
        if (bits) {
            bytes.assign(static_cast<const char*>(bits), SizeofResource(module, found));
            ok = true;
        }
    }
    // Must come after the bytes are copied, because the locked resource lies in the module's own
    // mapping.
    if (loaded) FreeLibrary(module);
    return ok;
}

}  // namespace

// The current document and what the screen needs of it: fonts, measured words, pictures as bitmaps.
struct CXWebViewDocument : public CXWebMetrics {
    CXWebPage page;
    WebLayout layout;
    // Words are measured on a bitmap like the one they are painted on: on a monochrome one the
    // system may fit the glyphs to whole pixels and so give other widths.
    DibSection measureBitmap = CreateDibSection(1, 1);
    // Declared after measureBitmap and therefore destroyed before it: a bitmap should not be
    // deleted while it is selected into a DC.
    MemoryDC measure;

    CXWebViewDocument() { measure.SelectBitmap(measureBitmap.bitmap.get()); }

    std::vector<std::pair<WebFont, Font>> fonts;
    std::vector<std::unordered_map<Text, int>> widths;  // by font, as fonts
    std::vector<std::pair<Text, Bitmap>> bitmaps;       // premultiplied, by source as the page names it

    // Finds the font or creates it, and returns its index. fonts and widths grow together, so one
    // index serves both, and since entries are not removed an index stays valid as long as the
    // document.
    int FontOf(const WebFont& font) {
        for (size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i].first == font) return int(i);
        }
        LOGFONTW lf{};
        // A negative height asks for the character height, without the internal leading that a
        // positive one would include.
        lf.lfHeight = -font.size;
        lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = font.italic;
        lf.lfUnderline = font.underline;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        lstrcpynW(lf.lfFaceName, W(font.face), LF_FACESIZE);
        fonts.emplace_back(font, Font(CreateFontIndirectW(&lf)));
        widths.emplace_back();
        return int(fonts.size() - 1);
    }
    HFONT Handle(const WebFont& font) { return fonts[size_t(FontOf(font))].second.get(); }

    // Measures each text once per font and answers repeats from the cache. This matters because
    // every append and every change of the window's size lays out the whole page again.
    int TextWidth(const WebFont& font, TextView text) override {
        const int index = FontOf(font);
        auto& known = widths[size_t(index)];
        const Text key(text);
        const auto found = known.find(key);
        if (found != known.end()) return found->second;
        Select select(measure.dc(), fonts[size_t(index)].second.get());
        SIZE size{};
        GetTextExtentPoint32W(measure.dc(), W(key), int(key.size()), &size);
        known.emplace(key, int(size.cx));
        return int(size.cx);
    }
    int Ascent(const WebFont& font) override { return Metrics(font).tmAscent; }
    int Descent(const WebFont& font) override { return Metrics(font).tmDescent; }
    TEXTMETRICW Metrics(const WebFont& font) {
        Select select(measure.dc(), Handle(font));
        TEXTMETRICW tm{};
        GetTextMetricsW(measure.dc(), &tm);
        return tm;
    }
    // The natural size in pixels. False tells the layout that the page has no picture for this
    // source.
    bool ImageSize(TextView source, int& width, int& height) override {
        const RgbaImage* image = page.Image(source);
        if (!image) return false;
        width = image->width;
        height = image->height;
        return true;
    }

    // Converts a picture on its first use and keeps the result. A failure is kept too, as a null
    // bitmap, so later paints do not try the same conversion again.
    HBITMAP BitmapOf(const Text& source) {
        for (const auto& [name, bitmap] : bitmaps) {
            if (name == source) return bitmap.get();
        }
        const RgbaImage* image = page.Image(source);
        Bitmap made;
        if (image) {
            DibSection dib = CreateDibSection(image->width, image->height);
            if (dib.bits) {
                // AlphaBlend takes premultiplied pixels.
                for (size_t i = 0; i < image->pixels.size(); ++i) {
                    const std::uint32_t p = image->pixels[i];
                    const std::uint32_t a = p >> 24;
                    // Each colour is scaled by alpha: with alpha 128, a red of 200 becomes 200 *
                    // 128 / 255 = 100.
                    const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255,
                                        b = (p & 0xFF) * a / 255;
                    dib.bits[i] = (a << 24) | (r << 16) | (g << 8) | b;
                }
                made = std::move(dib.bitmap);
            }
        }
        bitmaps.emplace_back(source, std::move(made));
        return bitmaps.back().second.get();
    }
};

CXWebBrowser::CXWebBrowser() = default;

CXWebBrowser::~CXWebBrowser() {
    access_.Disconnect();
    // Destroyed here, while this class's members and its OnMessage still exist. From the base
    // destructor the virtual call would no longer reach the WM_DESTROY case below.
    Destroy();
}

bool CXWebBrowser::CreateView(int id, HWND parent, const RECT& rect) {
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW))) return false;
    if (!Create(kClassName, 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rect, parent, id)) return false;
    // The blank page arrives by a posted message too, so there is no document yet when this
    // returns; text written until then is kept for it.
    return Navigate(kBlank);
}

// True means only that the navigation was posted; whether the target could be read shows later in
// openFailed_.
bool CXWebBrowser::Navigate(const Text& target) {
    if (!hwnd()) return false;
    target_ = target;
    // The number marks the latest request. Two calls in a row post 1 and 2; when message 1 is
    // handled serial_ is already 2, so it is dropped, and message 2 loads the target stored last.
    return Post(kNavigateComplete, ++serial_);
}

void CXWebBrowser::WriteHtml(std::string_view text) {
    if (text.empty()) return;
    // One conversion for both paths, so a text shows the same whenever it was written.
    const Text html = AnsiToText(text);
    if (!document_) {
        std::lock_guard<std::mutex> hold(lock_);
        pending_ += html;
        return;
    }
    AppendToDocument(html);
}

Text CXWebBrowser::DocumentHtml() const {
    return document_ ? document_->page.html : Text();
}

Text CXWebBrowser::PendingText() {
    std::lock_guard<std::mutex> hold(lock_);
    return pending_;
}

int CXWebBrowser::DocumentHeight() const {
    return document_ ? document_->layout.height : 0;
}

// Builds the new document aside and swaps it in when it is ready, so the old page stays usable
// until then. A file that cannot be read still gives a document, one that holds the error message.
void CXWebBrowser::OnNavigateComplete(unsigned serial) {
    // A later navigation replaces one still in flight.
    if (serial != serial_) return;
    auto document = std::make_unique<CXWebViewDocument>();
    CXWebPage& page = document->page;
    bool failed = false;
    if (target_ != kBlank) {
        std::string bytes;
        MhtmlDocument mhtml;
        if (!ReadWholeFile(target_, bytes)) {
            page.html = u"<p>Cannot open file '" + target_ + u"'</p>";
            // A multipart archive brings its own location and parts, tried first; any other
            // content is taken as plain HTML located at its own path.
            failed = true;
        } else if (ReadMhtml(bytes, mhtml)) {
            page.html = std::move(mhtml.html);
            page.location = std::move(mhtml.location);
            page.parts = std::move(mhtml.parts);
        } else {
            page.html = DecodeHtmlFile(bytes);
            page.location = target_;
        }
    }
    const bool localFile = target_ != kBlank && !HasScheme(target_);
    // localFile is captured by value because the function is kept in the page and outlives this
    // call.
    page.fetch = [localFile](const Text& address, std::string& bytes) {
        if (ReadProgramPicture(address, bytes)) return true;
        // Beside a document read from disk, pictures named by a relative path are files too.
        return localFile && !HasScheme(address) && ReadWholeFile(address, bytes);
    };
    page.Rebuild();
    document_ = std::move(document);
    openFailed_ = failed;
    scrollTop_ = 0;
    Text pending;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // The swap empties pending_ and keeps the lock short: parsing and layout happen after it
        // is released.
        pending.swap(pending_);
    }
    if (!pending.empty()) {
        AppendToDocument(pending);
        // AppendToDocument has already laid out and invalidated, so doing it below as well would
        // be wasted work.
        return;
    }
    Relayout();
    Invalidate();
}

// Needs a document; both callers make sure of one. The page is rebuilt and laid out in full each
// time, so many small writes cost far more than one large one.
void CXWebBrowser::AppendToDocument(const Text& html) {
    document_->page.html += html;
    document_->page.Rebuild();
    Relayout();
    Invalidate();
}

void CXWebBrowser::Relayout() {
    // inLayout_ stops a nested call while the layout is being written, for instance from a WM_SIZE
    // that arrives in the middle.
    if (!document_ || !hwnd() || inLayout_) return;
    inLayout_ = true;
    const RECT client = ClientRect();
    LayoutWebPage(document_->page.dom, Width(client), Height(client), *document_, document_->layout);
    inLayout_ = false;
    // Child numbers of screen readers are positions in this list, so it is replaced with every
    // layout and the change is announced.
    accessElements_ = WebAccessElements(document_->layout);
    CXAccessibility::Notify(EVENT_OBJECT_REORDER, hwnd(), kAccSelf);
    // A page that hides its overflow has no scroll bar; the others always have one, so the width
    // does not change with the document's length. Showing or hiding it lays out again.
    const bool bar = (GetWindowLongW(hwnd(), GWL_STYLE) & WS_VSCROLL) != 0;
    if (bar != document_->layout.scrolls) {
        // This changes the client width, so the lines must be broken again. The next pass finds
        // the window style in agreement with the page and goes on to UpdateScrollBar.
        ShowScrollBar(hwnd(), SB_VERT, document_->layout.scrolls);
        Relayout();
        return;
    }
    UpdateScrollBar();
}

void CXWebBrowser::UpdateScrollBar() {
    const RECT client = ClientRect();
    const int height = DocumentHeight();
    // Clamped before the early return, so that a page without a scroll bar keeps a valid position
    // too. A document of 1000 pixels in a window of 300 allows 0 to 700.
    scrollTop_ = std::clamp(scrollTop_, 0, std::max(0, height - Height(client)));
    if (!document_ || !document_->layout.scrolls) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The range includes its last value. With a height of 1000 and a page of 300 the bar's largest
    // position is 999 - 300 + 1 = 700, the same limit as the clamp above.
    info.nMax = std::max(0, height - 1);
    info.nPage = UINT(std::max(0, int(Height(client))));
    info.nPos = scrollTop_;
    SetScrollInfo(hwnd(), SB_VERT, &info, TRUE);
}

// Takes any position, even a negative one, and leaves the limits to UpdateScrollBar. The
// comparison follows the clamping, so scrolling on at either end repaints nothing.
void CXWebBrowser::ScrollTo(int y) {
    const int before = scrollTop_;
    scrollTop_ = y;
    UpdateScrollBar();
    if (scrollTop_ != before) Invalidate();
}

// Returns the target of the first link under a client point, or an empty text. Right and bottom
// edges are outside, so links that touch do not overlap.
Text CXWebBrowser::LinkAt(POINT client) const {
    if (!document_) return Text();
    const int y = client.y + scrollTop_;
    for (const WebLink& link : document_->layout.links) {
        if (client.x >= link.rect.left && client.x < link.rect.right && y >= link.rect.top && y < link.rect.bottom)
            return link.href;
    }
    return Text();
}

// Follows a link according to its resolved address: an anchor of this page scrolls, a web or mail
// address is handed on, and anything else does nothing.
void CXWebBrowser::OpenLink(const Text& href) {
    if (!document_ || href.empty()) return;
    const CXWebPage& page = document_->page;
    const Text address = ResolveAddress(page.location, href);
    const size_t hash = address.find(u'#');
    // With the page at "C:\a.htm", the address "C:\a.htm#tips" is the same document and scrolls to
    // the anchor "tips". An unknown anchor leaves the position as it is.
    const bool sameDocument =
        href[0] == u'#' || (hash != Text::npos && !page.location.empty() && address.substr(0, hash) == page.location);
    if (sameDocument) {
        const auto anchor = document_->layout.anchors.find(address.substr(hash + 1));
        if (anchor != document_->layout.anchors.end()) ScrollTo(anchor->second);
        return;
    }
    // Documents of the web and mail go to the system; the view itself shows only its own pages.
    if (IsWebAddress(address)) (open_ ? open_ : &ShellOpen)(address);
}

// Not const, because fonts and bitmaps are created when an item first needs them.
void CXWebBrowser::Paint(HDC dc, const RECT& client) {
    if (!document_) {
        FillSolid(dc, client, RGB(0xFF, 0xFF, 0xFF));
        return;
    }
    const WebLayout& layout = document_->layout;
    FillSolid(dc, client, layout.canvas);
    SetBkMode(dc, TRANSPARENT);
    const int top = scrollTop_, bottom = scrollTop_ + Height(client);
    MemoryDC pictures(dc);
    std::vector<INT> advances;
    for (const WebDrawItem& item : layout.items) {
        // Items wholly above or below the visible strip are skipped, so their pictures are not
        // converted before they scroll into view.
        if (item.rect.bottom <= top || item.rect.top >= bottom) continue;
        const RECT r{item.rect.left, item.rect.top - top, item.rect.right, item.rect.bottom - top};
        switch (item.kind) {
            case WebDrawItem::kFill: FillSolid(dc, r, item.colour); break;
            case WebDrawItem::kText: {
                Select font(dc, document_->Handle(layout.fonts[size_t(item.font)]));
                SetTextColor(dc, item.colour);
                // Each character advances by what measuring gave it: some systems draw a string
                // narrower than they measure it, which would leave gaps between the words.
                const int n = int(item.text.size());
                advances.resize(size_t(n));
                int fit = 0;
                SIZE size{};
                const bool measured = GetTextExtentExPointW(dc, W(item.text), n, INT_MAX, &fit, advances.data(), &size);
                // Turns running totals into single advances: 7, 12, 20 becomes 7, 5, 8. It goes
                // from the end because each step needs the total before it unchanged.
                for (int i = n - 1; i > 0; --i) advances[size_t(i)] -= advances[size_t(i - 1)];
                ExtTextOutW(dc, r.left, r.top, 0, nullptr, W(item.text), UINT(n), measured ? advances.data() : nullptr);
                break;
            }
            case WebDrawItem::kImage: {
                const HBITMAP bitmap = document_->BitmapOf(item.text);
                const RgbaImage* image = document_->page.Image(item.text);
                // Either one may be missing: the picture itself, or the bitmap when its conversion
                // failed.
                if (!bitmap || !image) break;
                pictures.SelectBitmap(bitmap);
                const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
                AlphaBlend(dc, r.left, r.top, Width(r), Height(r), pictures.dc(), 0, 0, image->width, image->height,
                           blend);
                break;
            }
        }
    }
}

void CXWebBrowser::OnScroll(int code) {
    // A page step leaves 20 pixels of the previous view in sight: 280 in a window 300 high. It
    // never falls below one line step, however low the window is.
    const int page = std::max(kLineStep, int(Height(ClientRect())) - kLineStep);
    switch (code) {
        case SB_LINEUP: ScrollTo(scrollTop_ - kLineStep); break;
        case SB_LINEDOWN: ScrollTo(scrollTop_ + kLineStep); break;
        case SB_PAGEUP: ScrollTo(scrollTop_ - page); break;
        case SB_PAGEDOWN: ScrollTo(scrollTop_ + page); break;
        case SB_TOP: ScrollTo(0); break;
        // Past the end on purpose; ScrollTo brings it back to the last valid position.
        case SB_BOTTOM: ScrollTo(DocumentHeight()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            // The position is read from the bar because the message carries only 16 bits of it,
            // too few for a document taller than 65535 pixels.
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd(), SB_VERT, &info);
            ScrollTo(info.nTrackPos);
            break;
        }
    }
}

void CXWebBrowser::OnKey(int key) {
    switch (key) {
        case VK_UP: OnScroll(SB_LINEUP); break;
        case VK_DOWN: OnScroll(SB_LINEDOWN); break;
        case VK_PRIOR: OnScroll(SB_PAGEUP); break;
        case VK_NEXT:
        case VK_SPACE: OnScroll(SB_PAGEDOWN); break;
        case VK_HOME: OnScroll(SB_TOP); break;
        case VK_END: OnScroll(SB_BOTTOM); break;
    }
}

LRESULT CXWebBrowser::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case kNavigateComplete: OnNavigateComplete(unsigned(wp)); return 0;
        // Paint fills the whole client area, so erasing it first would only add flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
            return 0;
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wp), ClientRect()); return 0;
        case WM_SIZE: Relayout(); Invalidate(); return 0;
        case WM_VSCROLL: OnScroll(LOWORD(wp)); return 0;
        // Multiplying first keeps fine wheel steps: a delta of 30 moves 30 * 48 / 120 = 12 pixels.
        // Turning the wheel away from the user gives a positive delta and scrolls up.
        case WM_MOUSEWHEEL: ScrollTo(scrollTop_ - GET_WHEEL_DELTA_WPARAM(wp) * kWheelStep / WHEEL_DELTA); return 0;
        // Without this a dialog would use the arrow keys to move the focus between its controls.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN: OnKey(int(wp)); return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd());
            pressedLink_ = LinkAt(PointFromLParam(lp));
            return 0;
        case WM_LBUTTONUP: {
            const Text link = LinkAt(PointFromLParam(lp));
            // The pressed link is cleared on every release, so it cannot match a later one by
            // chance.
            const Text pressed = std::exchange(pressedLink_, Text());
            // A press that slides off the link opens nothing.
            if (!link.empty() && link == pressed) OpenLink(link);
            return 0;
        }
        case WM_SETCURSOR:
            if (LOWORD(lp) == HTCLIENT) {
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(hwnd(), &p);
                SetCursor(LoadCursorW(nullptr, LinkAt(p).empty() ? IDC_ARROW : IDC_HAND));
                // TRUE keeps the default handling from setting the cursor again. Outside the
                // client area, as over the scroll bar, the default applies.
                return TRUE;
            }
            break;
        case WM_CONTEXTMENU: return 0;  // the program's pages have no context menu
        case WM_DESTROY:
            access_.Disconnect();
            // With the list empty, AccDescribe and FollowLink refuse every child from here on.
            accessElements_.clear();
            document_.reset();
            break;
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
        case kFollowLink: FollowLink(int(wp)); return 0;
    }
    return Window::OnMessage(msg, wp, lp);
}

// ---- for screen readers

bool CXWebBrowser::AccDescribe(int child, CXAccElement& out) {
    if (!hwnd()) return false;
    const bool focused = GetFocus() == hwnd();
    if (child == kAccSelf) {
        out.role = ROLE_SYSTEM_DOCUMENT;
        out.state = STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0);
        if (document_) {
            out.name = document_->layout.title;
            out.value = document_->page.location;
        }
        out.screen = ScreenRect(hwnd());
        return true;
    }
    // Children count from 1, so child 1 is element 0.
    if (child < 1 || size_t(child) > accessElements_.size()) return false;
    const WebAccessElement& e = accessElements_[size_t(child - 1)];
    const RECT client = ClientRect();
    const RECT r{e.rect.left, e.rect.top - scrollTop_, e.rect.right, e.rect.bottom - scrollTop_};
    RECT shown{};
    // An element scrolled out of view is still described in full and only marked as off screen, so
    // the whole page can be read without scrolling.
    const bool onScreen = IntersectRect(&shown, &client, &r) != 0;
    out.name = e.name;
    out.screen = ClientToScreenRect(hwnd(), r);
    if (e.kind == WebAccessElement::kLink) {
        out.role = ROLE_SYSTEM_LINK;
        out.value = document_ ? ResolveAddress(document_->page.location, e.href) : e.href;
        out.state = STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
        out.defaultAction = u"Jump";
    } else {
        out.role = ROLE_SYSTEM_STATICTEXT;
        out.state = STATE_SYSTEM_READONLY;
    }
    if (!onScreen) out.state |= STATE_SYSTEM_OFFSCREEN;
    return true;
}

int CXWebBrowser::AccFocus() {
    return hwnd() && GetFocus() == hwnd() ? kAccSelf : kAccNone;
}

bool CXWebBrowser::AccDoDefaultAction(int child) {
    if (!hwnd() || child < 1 || size_t(child) > accessElements_.size()) return false;
    if (accessElements_[size_t(child - 1)].kind != WebAccessElement::kLink) return false;
    // Posted, so that the screen reader's call returns before the link is opened.
    return Post(kFollowLink, WPARAM(child));
}

void CXWebBrowser::FollowLink(int child) {
    // Checked again, because a new layout between the post and this message may have shortened the
    // list.
    if (child < 1 || size_t(child) > accessElements_.size()) return;
    // A copy, since a layout during OpenLink would replace the list that holds the original.
    const Text href = accessElements_[size_t(child - 1)].href;
    OpenLink(href);
}

}  // namespace lc

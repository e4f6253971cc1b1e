/*
 * Implements the window that shows HTML pages and saved web pages, with scrolling, text selection,
 * links and an interface for screen readers. Navigate only posts a message; OnNavigateComplete
 * builds the new document, puts it in place of the old one and adds the text WriteHtml gathered
 * before there was a document. A change of the page's HTML is followed by Rebuild, Relayout and a
 * repaint. Relayout also renews the accessible elements and resets the selection, because both
 * refer to positions in the layout. The layout uses document pixels: a client y plus scrollTop_.
 */
#include "webview/web_browser.h"

#include <wincodec.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <unordered_map>

#include "exchange/html_parser.h"
#include "webview/mhtml_model.h"
#include "webview/web_layout_model.h"
#include "util/file.h"
#include "win/clipboard.h"
#include "win/gdi.h"
#include "win/handles.h"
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
    // The running program's own file is already loaded, so its module is used as it is and must
    // not be freed below.
    if (EqualsNoCaseAZ(TextView(path), TextView(ProgramFilePath()))) {
        module = GetModuleHandleW(nullptr);
    } else {
        // Loaded as data: the file's resources can be read, but none of its code runs.
        module = LoadLibraryExW(W(path), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        loaded = module != nullptr;
    }
    if (!module) return false;
    bool ok = false;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(number), L"IMG")) {
        const HGLOBAL data = LoadResource(module, found);
        const void* bits = data ? LockResource(data) : nullptr;
        if (bits) {
            // Copied out before FreeLibrary, since the resource's memory goes away with the
            // module.
            bytes.assign(static_cast<const char*>(bits), SizeofResource(module, found));
            ok = true;
        }
    }
    if (loaded) FreeLibrary(module);
    return ok;
}

// Being called at all is the answer: the system found a font of that family. Returning 0 ends the
// enumeration at the first one.
int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// GIF, JPEG and the other formats the system's imaging component reads, as 32-bit pixels.
bool DecodeWithSystem(std::string_view bytes, RgbaImage& out) {
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return false;
    // A failure is not fatal: COM may already run on this thread in another mode. Only a
    // successful call is balanced by CoUninitialize below.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool ok = false;
    {
        // The interface pointers live in this inner block so that they are released before
        // CoUninitialize.
        ComPtr<IWICImagingFactory> factory;
        // The first factory is the one every supported system has.
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    factory.OutVoid())) &&
            FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    factory.OutVoid())))
            factory.Reset();
        ComPtr<IWICStream> stream;
        ComPtr<IWICBitmapDecoder> decoder;
        ComPtr<IWICBitmapFrameDecode> frame;
        ComPtr<IWICFormatConverter> converter;
        UINT width = 0, height = 0;
        // The chain stops at the first failure. The stream reads the caller's memory in place, so
        // `bytes` must stay valid until the pixels are copied. The size limits are those of PNG
        // pictures and are checked before any pixel is allocated.
        ok = factory && SUCCEEDED(factory->CreateStream(reinterpret_cast<IWICStream**>(stream.OutVoid()))) &&
             SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                                    DWORD(bytes.size()))) &&
             SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                        reinterpret_cast<IWICBitmapDecoder**>(decoder.OutVoid()))) &&
             SUCCEEDED(decoder->GetFrame(0, reinterpret_cast<IWICBitmapFrameDecode**>(frame.OutVoid()))) &&
             SUCCEEDED(factory->CreateFormatConverter(reinterpret_cast<IWICFormatConverter**>(converter.OutVoid()))) &&
             SUCCEEDED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                             nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
             SUCCEEDED(converter->GetSize(&width, &height)) && width > 0 && height > 0 &&
             width <= UINT(kMaxImageSide) && height <= UINT(kMaxImageSide) &&
             long(width) * long(height) <= kMaxImagePixels;
        if (ok) {
            // BGRA bytes are 0xAARRGGBB words on this little-endian system.
            out.width = int(width);
            out.height = int(height);
            out.pixels.assign(size_t(width) * height, 0);
            // The row length is width * 4 bytes. The limits above keep the total at 4194304 * 4 =
            // 16777216 bytes, well within a UINT.
            ok = SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                                 reinterpret_cast<BYTE*>(out.pixels.data())));
        }
    }
    if (SUCCEEDED(com)) CoUninitialize();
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
    // Declared after the bitmap, so it is destroyed before it; GDI does not delete a bitmap that
    // is still selected into a device context.
    MemoryDC measure;

    CXWebViewDocument() { measure.SelectBitmap(measureBitmap.bitmap.borrow()); }

    // One index serves `fonts` and `widths`, so an entry must be added to both together. Entries
    // are not removed, which keeps an index valid as long as the document.
    std::vector<std::pair<WebFont, Font>> fonts;
    std::vector<std::unordered_map<Text, int>> widths;  // by font, as fonts
    std::vector<std::pair<Text, Bitmap>> bitmaps;       // premultiplied, by source as the page names it

    // Returns the index of the font, creating it on first use. The index belongs to this cache,
    // not to layout.fonts.
    int FontOf(const WebFont& font) {
        for (size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i].first == font) return int(i);
        }
        LOGFONTW lf{};
        // A negative height asks for the size of the characters; a positive one would mean the
        // whole line cell.
        lf.lfHeight = -font.size;
        lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = font.italic;
        lf.lfUnderline = font.underline;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        // Cuts a long name to what the structure holds and still ends it with a zero.
        lstrcpynW(lf.lfFaceName, W(font.face), LF_FACESIZE);
        fonts.emplace_back(font, Font(CreateFontIndirectW(&lf)));
        widths.emplace_back();
        return int(fonts.size() - 1);
    }
    FontRef Handle(const WebFont& font) { return fonts[size_t(FontOf(font))].second.borrow(); }

    // Layout asks for the same words again after each change of width, so each width is measured
    // once per font and then looked up.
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
    // The characters each family's font has, as sorted ranges, read once.
    std::map<Text, std::vector<std::pair<char32_t, char32_t>>> covered;
    std::map<Text, bool> families;

    // Tells whether the system has a family of this name. Creating a font would not show it, since
    // GDI silently substitutes another face. Both answers are remembered.
    bool HasFace(const Text& face) override {
        const auto known = families.find(face);
        if (known != families.end()) return known->second;
        LOGFONTW lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(lf.lfFaceName, W(face), LF_FACESIZE);
        bool found = false;
        EnumFontFamiliesExW(measure.dc(), &lf, &NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
        families.emplace(face, found);
        return found;
    }
    bool HasChar(const WebFont& font, char32_t c) override {
        auto known = covered.find(font.face);
        if (known == covered.end()) {
            std::vector<std::pair<char32_t, char32_t>> ranges;
            // One set of ranges serves each size and style of the face, read from a plain font of
            // size 16.
            WebFont plain{font.face, 16};
            Select select(measure.dc(), Handle(plain));
            // What the system draws for the name: for a family it lacks, the substitute's.
            const DWORD size = GetFontUnicodeRanges(measure.dc(), nullptr);
            if (size >= sizeof(GLYPHSET)) {
                // Allocated as DWORDs to give the structure its alignment, with the byte count
                // rounded up.
                std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
                GLYPHSET* set = reinterpret_cast<GLYPHSET*>(buffer.data());
                if (GetFontUnicodeRanges(measure.dc(), set)) {
                    for (DWORD i = 0; i < set->cRanges; ++i) {
                        // The system reports 16-bit characters here, so a character above U+FFFF
                        // is not found in any range.
                        const char32_t first = set->ranges[i].wcLow;
                        // The end is inclusive: a range from 0x20 with 95 glyphs ends at 0x7E.
                        ranges.emplace_back(first, first + set->ranges[i].cGlyphs - 1);
                    }
                }
            }
            std::sort(ranges.begin(), ranges.end());
            known = covered.emplace(font.face, std::move(ranges)).first;
        }
        const auto& ranges = known->second;
        // Finds the first range that starts after `c`; only the one before it can hold `c`. With
        // 20-7E and A0-FF, 0x85 leads to the first range, which ends too early, so the result is
        // false.
        auto it = std::upper_bound(ranges.begin(), ranges.end(), std::make_pair(c, char32_t(0xFFFFFFFF)));
        return it != ranges.begin() && c <= std::prev(it)->second;
    }

    bool ImageSize(TextView source, int& width, int& height) override {
        const RgbaImage* image = page.Image(source);
        if (!image) return false;
        width = image->width;
        height = image->height;
        return true;
    }

    // Makes the bitmap on first use and keeps it with the document. A picture that can't be had is
    // kept as an empty entry, so it isn't tried again at each repaint. The result is borrowed and
    // ends with the document.
    BitmapRef BitmapOf(const Text& source) {
        for (const auto& [name, bitmap] : bitmaps) {
            if (name == source) return bitmap.borrow();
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
                    // At alpha 128 a red of 200 becomes 200 * 128 / 255 = 100.
                    const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255,
                                        b = (p & 0xFF) * a / 255;
                    dib.bits[i] = (a << 24) | (r << 16) | (g << 8) | b;
                }
                made = std::move(dib.bitmap);
            }
        }
        bitmaps.emplace_back(source, std::move(made));
        return bitmaps.back().second.borrow();
    }
};

CXWebBrowser::CXWebBrowser() = default;

CXWebBrowser::~CXWebBrowser() {
    // WM_DESTROY disconnects too, so Disconnect may run twice for one view.
    access_.Disconnect();
    Destroy();
}

bool CXWebBrowser::CreateView(int id, HWND parent, const RECT& rect) {
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW))) return false;
    if (!Create(kClassName, 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rect, parent, id)) return false;
    // The blank page gives the view a document to write into once the posted message arrives. True
    // means the message was posted, not that the page is shown.
    return Navigate(kBlank);
}

bool CXWebBrowser::Navigate(const Text& target) {
    if (!hwnd()) return false;
    target_ = target;
    // The serial marks this request as the newest. After two calls in a row the first message
    // carries 1 while serial_ is 2, so it is ignored and only the second target is loaded.
    return Post(kNavigateComplete, ++serial_);
}

void CXWebBrowser::WriteHtml(std::string_view text) {
    if (text.empty()) return;
    // One conversion for both paths, so a text shows the same whenever it was written.
    const Text html = AnsiToText(text);
    if (!document_) {
        // Before the first document the text waits in pending_, which lock_ guards;
        // OnNavigateComplete takes it from there.
        std::lock_guard<std::mutex> hold(lock_);
        pending_ += html;
        return;
    }
    AppendToDocument(html);
}

Text CXWebBrowser::DocumentHtml() const {
    return document_ ? document_->page.html : Text();
}

// Returns a copy made under the lock and leaves the waiting text in place.
Text CXWebBrowser::PendingText() {
    std::lock_guard<std::mutex> hold(lock_);
    return pending_;
}

int CXWebBrowser::DocumentHeight() const {
    return document_ ? document_->layout.height : 0;
}

void CXWebBrowser::OnNavigateComplete(unsigned serial) {
    // A later navigation replaces one still in flight.
    if (serial != serial_) return;
    // Built completely before it replaces document_, so the old page stays whole until then.
    auto document = std::make_unique<CXWebViewDocument>();
    CXWebPage& page = document->page;
    bool failed = false;
    // For the blank address the HTML stays empty and only waiting text fills the page.
    if (target_ != kBlank) {
        std::string bytes;
        MhtmlDocument mhtml;
        if (!ReadWholeFile(target_, bytes)) {
            page.html = u"<p>Cannot open file '" + target_ + u"'</p>";
            failed = true;
        } else if (ReadMhtml(bytes, mhtml)) {
            page.html = std::move(mhtml.html);
            page.location = std::move(mhtml.location);
            page.parts = std::move(mhtml.parts);
        } else {
            // Anything that is not a MIME message with an HTML part is read as plain HTML, with
            // its own path as the base for relative addresses.
            page.html = DecodeHtmlFile(bytes);
            page.location = target_;
        }
    }
    // The function below captures this by value, because page.fetch stays in the document after
    // this call has returned.
    const bool localFile = target_ != kBlank && !HasScheme(target_);
    page.fetch = [localFile](const Text& address, std::string& bytes) {
        if (ReadProgramPicture(address, bytes)) return true;
        // Beside a document read from disk, pictures named by a relative path are files too.
        return localFile && !HasScheme(address) && ReadWholeFile(address, bytes);
    };
    page.decode = &DecodeWithSystem;
    page.Rebuild();
    document_ = std::move(document);
    openFailed_ = failed;
    scrollTop_ = 0;
    // The number counted the old page's links.
    focusLink_ = -1;
    Text pending;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Taking the text and emptying pending_ happen in one step under the lock, so no text is
        // added twice. The slower layout then runs without the lock.
        pending.swap(pending_);
    }
    if (!pending.empty()) {
        // Does its own layout and repaint, hence the return.
        AppendToDocument(pending);
        return;
    }
    Relayout();
    Invalidate();
}

// Needs a document; both callers make sure of it. The new text joins the end of the HTML and the
// page is rebuilt as a whole, so a tag may begin in one piece and end in the next.
void CXWebBrowser::AppendToDocument(const Text& html) {
    document_->page.html += html;
    document_->page.Rebuild();
    Relayout();
    Invalidate();
}

void CXWebBrowser::Relayout() {
    // inLayout_ stops a second layout from starting while one is still writing into the same
    // layout object.
    if (!document_ || !hwnd() || inLayout_) return;
    inLayout_ = true;
    const RECT client = ClientRect();
    LayoutWebPage(document_->page.dom, Width(client), Height(client), *document_, document_->layout);
    inLayout_ = false;
    // A child number for screen readers is a position in this list plus 1, so the list must be
    // renewed with the layout, and readers are told that the order changed.
    accessElements_ = WebAccessElements(document_->layout);
    CXAccessibility::Notify(EVENT_OBJECT_REORDER, hwnd(), kAccSelf);
    // The runs and links are new: the old places in them mean nothing now.
    anchor_ = focus_ = WebTextPoint{};
    // NextLink(0) gives back the focused number if the page still has such a link, otherwise -1.
    if (focusLink_ >= 0 && NextLink(0) < 0) focusLink_ = -1;
    // A page that hides its overflow has no scroll bar; the others always have one, so the width
    // does not change with the document's length. Showing or hiding it lays out again.
    const bool bar = (GetWindowLongW(hwnd(), GWL_STYLE) & WS_VSCROLL) != 0;
    if (bar != document_->layout.scrolls) {
        // The bar takes room from the client area, so the lines have to be broken again for the
        // new width. The repeated pass goes on to UpdateScrollBar once the window style and the
        // layout agree.
        ShowScrollBar(hwnd(), SB_VERT, document_->layout.scrolls);
        Relayout();
        return;
    }
    UpdateScrollBar();
}

void CXWebBrowser::UpdateScrollBar() {
    const RECT client = ClientRect();
    const int height = DocumentHeight();
    // The last position shows the document's end at the window's bottom: 500 pixels in a window of
    // 300 allow 0 to 200, and a shorter document only 0. This holds for pages without a scroll bar
    // as well.
    scrollTop_ = std::clamp(scrollTop_, 0, std::max(0, height - Height(client)));
    if (!document_ || !document_->layout.scrolls) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // A bar with nothing to scroll is greyed, not hidden, since hiding it would change the width.
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The maximum is inclusive. With 499 and a page of 300 the bar stops at 499 - 300 + 1 = 200,
    // the same limit as the clamp above.
    info.nMax = std::max(0, height - 1);
    info.nPage = UINT(std::max(0, int(Height(client))));
    info.nPos = scrollTop_;
    SetScrollInfo(hwnd(), SB_VERT, &info, TRUE);
}

// Callers may pass a position outside the document; UpdateScrollBar brings it into range. A call
// that ends where it began repaints nothing.
void CXWebBrowser::ScrollTo(int y) {
    const int before = scrollTop_;
    scrollTop_ = y;
    UpdateScrollBar();
    if (scrollTop_ != before) Invalidate();
}

Text CXWebBrowser::LinkAt(POINT client) const {
    if (!document_) return Text();
    // Link rectangles are in document pixels. Right and bottom edges are outside, so a point where
    // two links touch belongs to only one.
    const int y = client.y + scrollTop_;
    for (const WebLink& link : document_->layout.links) {
        if (client.x >= link.rect.left && client.x < link.rect.right && y >= link.rect.top && y < link.rect.bottom)
            return link.href;
    }
    return Text();
}

// Takes the address as the page gives it. A link into the same document scrolls to its anchor, a
// web or mail address is opened outside, and any other address does nothing.
void CXWebBrowser::OpenLink(const Text& href) {
    if (!document_ || href.empty()) return;
    const CXWebPage& page = document_->page;
    const Text address = ResolveAddress(page.location, href);
    const size_t hash = address.find(u'#');
    const bool sameDocument =
        href[0] == u'#' || (hash != Text::npos && !page.location.empty() && address.substr(0, hash) == page.location);
    if (sameDocument) {
        // For "#top" the key is "top" and the value found is the anchor's y in the document. An
        // unknown anchor leaves the page where it is.
        const auto anchor = document_->layout.anchors.find(address.substr(hash + 1));
        if (anchor != document_->layout.anchors.end()) ScrollTo(anchor->second);
        return;
    }
    // Documents of the web and mail go to the system; the view itself shows only its own pages.
    if (IsWebAddress(address)) (open_ ? open_ : &ShellOpen)(address);
}

void CXWebBrowser::DrawText(HDC dc, const WebDrawItem& item, const RECT& r, COLORREF colour) {
    // item.font counts in layout.fonts, while the document's cache has its own order, so Handle
    // looks the font up by its value.
    Select font(dc, document_->Handle(document_->layout.fonts[size_t(item.font)]));
    SetTextColor(dc, colour);
    // Each character advances by what measuring gave it: some systems draw a string narrower than
    // they measure it, which would leave gaps between the words.
    const int n = int(item.text.size());
    std::vector<INT> advances(static_cast<size_t>(n));
    int fit = 0;
    SIZE size{};
    const bool measured = GetTextExtentExPointW(dc, W(item.text), n, INT_MAX, &fit, advances.data(), &size);
    // The system returns running totals, but drawing needs single steps. Going from the end, each
    // total is reduced by one that is still unchanged: 7, 12, 20 becomes 7, 5, 8. From the front
    // the sums would be wrong.
    for (int i = n - 1; i > 0; --i) advances[size_t(i)] -= advances[size_t(i - 1)];
    // If measuring failed, the null makes the system use its own spacing.
    ExtTextOutW(dc, r.left, r.top, 0, nullptr, W(item.text), UINT(n), measured ? advances.data() : nullptr);
}

// Draws over what Paint has already drawn and needs a document. `top` is the document y at the
// window's upper edge.
void CXWebBrowser::PaintSelection(HDC dc, int top) {
    const WebLayout& layout = document_->layout;
    WebTextPoint a = anchor_, b = focus_;
    // The user may have selected backwards, so the ends are put in order in local copies; anchor_
    // and focus_ keep their roles.
    if (b < a) std::swap(a, b);
    const int bottom = top + Height(ClientRect());
    for (int run = a.run; run <= b.run && run < int(layout.runs.size()); ++run) {
        const WebDrawItem& item = layout.items[layout.runs[size_t(run)].item];
        if (item.rect.bottom <= top || item.rect.top >= bottom) continue;
        // Only the first and last runs are cut at a character; the runs between are taken whole.
        const WebTextPoint from = run == a.run ? a : WebTextPoint{run, 0};
        const WebTextPoint to = run == b.run ? b : WebTextPoint{run, int(item.text.size())};
        for (const WebRect& sel : WebSelectionRects(layout, *document_, from, to)) {
            const RECT r{sel.left, sel.top - top, sel.right, sel.bottom - top};
            FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            // The run's text again, in the highlight's own colour, only inside the highlight.
            const int saved = SaveDC(dc);
            IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
            DrawText(dc, item, RECT{item.rect.left, item.rect.top - top, item.rect.right, item.rect.bottom - top},
                     GetSysColor(COLOR_HIGHLIGHTTEXT));
            // Lifts the clipping again; otherwise it would also cut what is drawn next.
            RestoreDC(dc, saved);
        }
    }
}

void CXWebBrowser::Paint(HDC dc, const RECT& client) {
    // Before the first document arrives the window is plain white.
    if (!document_) {
        FillSolid(dc, client, RGB(0xFF, 0xFF, 0xFF));
        return;
    }
    const WebLayout& layout = document_->layout;
    FillSolid(dc, client, layout.canvas);
    SetBkMode(dc, TRANSPARENT);
    // The visible strip in document pixels; items that do not touch it are skipped.
    const int top = scrollTop_, bottom = scrollTop_ + Height(client);
    MemoryDC pictures(dc);
    for (const WebDrawItem& item : layout.items) {
        if (item.rect.bottom <= top || item.rect.top >= bottom) continue;
        const RECT r{item.rect.left, item.rect.top - top, item.rect.right, item.rect.bottom - top};
        switch (item.kind) {
            case WebDrawItem::kFill: FillSolid(dc, r, item.colour); break;
            case WebDrawItem::kText: DrawText(dc, item, r, item.colour); break;
            case WebDrawItem::kImage: {
                const BitmapRef bitmap = document_->BitmapOf(item.text);
                const RgbaImage* image = document_->page.Image(item.text);
                // A picture that could not be read leaves its place unpainted.
                if (!bitmap || !image) break;
                pictures.SelectBitmap(bitmap);
                const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
                // Scales from the picture's own size to the size the layout gave it, and blends by
                // the alpha of each premultiplied pixel.
                AlphaBlend(dc, r.left, r.top, Width(r), Height(r), pictures.dc(), 0, 0, image->width, image->height,
                           blend);
                break;
            }
        }
    }
    // Drawn after the items, as it has to cover the text with the highlight.
    if (anchor_ != focus_) PaintSelection(dc, top);
    if (focusLink_ >= 0 && GetFocus() == hwnd()) {
        // A link broken over lines has several pieces with one index, and each gets its own
        // rectangle.
        for (const WebLink& link : layout.links) {
            if (link.index != focusLink_) continue;
            const RECT r{link.rect.left - 1, link.rect.top - top, link.rect.right + 1, link.rect.bottom - top};
            DrawFocusRect(dc, &r);
        }
    }
}

// The pointer is good only until the next navigation or the window's end, and a relayout changes
// what it points to.
const WebLayout* CXWebBrowser::Layout() const {
    return document_ ? &document_->layout : nullptr;
}

Text CXWebBrowser::SelectedText() const {
    return document_ ? WebSelectedText(document_->layout, anchor_, focus_) : Text();
}

void CXWebBrowser::SelectAll() {
    if (!document_) return;
    anchor_ = WebTextPoint{};
    focus_ = WebTextEnd(document_->layout);
    Invalidate();
}

bool CXWebBrowser::CopySelection() {
    const Text text = SelectedText();
    // An empty selection leaves the clipboard as it was.
    return !text.empty() && CopyTextToClipboard(hwnd(), text);
}

// Returns the number of the link `step` away from the focused one, or -1 past either end, which
// lets Tab leave the page. With links 0 to 2 and the focus on 2, a step of 1 wants 3 and gives -1.
// A step of 0 only checks that the focused link still exists.
int CXWebBrowser::NextLink(int step) const {
    if (!document_) return -1;
    int last = -1;
    for (const WebLink& link : document_->layout.links) last = std::max(last, link.index);
    int want = focusLink_ + step;
    if (focusLink_ < 0 && step != 0) {
        // From no link: the first one in view going forwards, the last one in view going back.
        const int top = scrollTop_, bottom = scrollTop_ + Height(ClientRect());
        want = step > 0 ? 0 : last;
        for (const WebLink& link : document_->layout.links) {
            if (step > 0 && link.rect.top >= top) return link.index;
            // No return here: later links overwrite `want`, so the last one that ends above the
            // window's bottom remains.
            if (step < 0 && link.rect.bottom <= bottom) want = link.index;
        }
        // No link starts below the window's top, so going forwards begins again with the page's
        // first link.
        if (step > 0) return last >= 0 ? 0 : -1;
    }
    return want >= 0 && want <= last ? want : -1;
}

void CXWebBrowser::FocusLink(int index) {
    focusLink_ = index;
    if (document_ && index >= 0) {
        // Into view: the link's first piece whole when it is out of sight.
        for (const WebLink& link : document_->layout.links) {
            if (link.index != index) continue;
            const int height = Height(ClientRect());
            // The extra step leaves some of the surrounding text visible beside the link.
            if (link.rect.top < scrollTop_) ScrollTo(link.rect.top - kLineStep);
            else if (link.rect.bottom > scrollTop_ + height) ScrollTo(link.rect.bottom - height + kLineStep);
            break;
        }
    }
    Invalidate();
    // A reader follows the keyboard from link to link.
    const int child = AccLinkChild(index);
    // Readers are told only while the window has the keyboard focus; otherwise they would be led
    // away from the window in use.
    if (child != kAccNone && GetFocus() == hwnd()) CXAccessibility::Notify(EVENT_OBJECT_FOCUS, hwnd(), child);
}

void CXWebBrowser::FollowLink(int index) {
    if (!document_) return;
    for (const WebLink& link : document_->layout.links) {
        // The pieces of a broken link share their index, so the first one found is enough.
        if (link.index == index) return OpenLink(link.href);
    }
}

// Needs a document; the callers check for one.
WebTextPoint CXWebBrowser::HitText(POINT client) const {
    return WebHitText(document_->layout, *document_, client.x, client.y + scrollTop_);
}

// Moves only the free end of the selection; anchor_ stays. The page scrolls just far enough to
// show the line of the new end.
void CXWebBrowser::MoveSelectionEnd(WebTextPoint to) {
    focus_ = to;
    const WebRect caret = WebTextCaret(document_->layout, *document_, to);
    const int height = Height(ClientRect());
    if (caret.top < scrollTop_) ScrollTo(caret.top);
    else if (caret.bottom > scrollTop_ + height) ScrollTo(caret.bottom - height);
    Invalidate();
}

void CXWebBrowser::OnScroll(int code) {
    // Keeps one line step of the old view: a window of 300 pixels moves by 280. A very low window
    // still moves by 20.
    const int page = std::max(kLineStep, int(Height(ClientRect())) - kLineStep);
    switch (code) {
        case SB_LINEUP: ScrollTo(scrollTop_ - kLineStep); break;
        case SB_LINEDOWN: ScrollTo(scrollTop_ + kLineStep); break;
        case SB_PAGEUP: ScrollTo(scrollTop_ - page); break;
        case SB_PAGEDOWN: ScrollTo(scrollTop_ + page); break;
        case SB_TOP: ScrollTo(0); break;
        // Beyond the last position on purpose; ScrollTo brings it back into range.
        case SB_BOTTOM: ScrollTo(DocumentHeight()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            // The position in the message itself has only 16 bits, too few for a document over
            // 65535 pixels high, so the full one is asked for.
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd(), SB_VERT, &info);
            ScrollTo(info.nTrackPos);
            break;
        }
    }
}

// The order of the tests matters: copying and selecting all come first, then links, then Shift
// with an arrow key to select; what remains scrolls. Without this order Shift with Down would
// scroll instead of extending the selection.
void CXWebBrowser::OnKey(int key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    if (control && (key == 'A' || key == 'C' || key == VK_INSERT)) {
        if (key == 'A') SelectAll();
        else CopySelection();
        return;
    }
    if (key == VK_TAB) {
        const int next = NextLink(shift ? -1 : 1);
        if (next >= 0) FocusLink(next);
        return;
    }
    if (key == VK_RETURN) {
        if (focusLink_ >= 0) FollowLink(focusLink_);
        return;
    }
    if (shift && document_ && !document_->layout.runs.empty() &&
        (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END)) {
        const WebLayout& layout = document_->layout;
        // With nothing selected the selection starts at the top of what is in view.
        if (anchor_ == focus_) anchor_ = focus_ = HitText(POINT{0, 0});
        WebTextPoint to = focus_;
        switch (key) {
            case VK_LEFT: to = WebStepChar(layout, focus_, -1); break;
            case VK_RIGHT: to = WebStepChar(layout, focus_, 1); break;
            case VK_UP: to = WebStepLine(layout, *document_, focus_, -1); break;
            case VK_DOWN: to = WebStepLine(layout, *document_, focus_, 1); break;
            // With Control the end goes to the start or end of the document, without it to that of
            // the line.
            case VK_HOME: to = control ? WebTextPoint{} : WebLineEdge(layout, focus_, -1); break;
            case VK_END: to = control ? WebTextEnd(layout) : WebLineEdge(layout, focus_, 1); break;
        }
        MoveSelectionEnd(to);
        return;
    }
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
        // Reports the background as done. Paint fills the whole client area itself, and erasing
        // first would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
            return 0;
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wp), ClientRect()); return 0;
        case WM_SIZE: Relayout(); Invalidate(); return 0;
        case WM_VSCROLL: OnScroll(LOWORD(wp)); return 0;
        // Multiplied before dividing, so fine wheels keep their part steps: a delta of 120 moves
        // 48 pixels, one of 30 moves 12. Rolling forwards is positive and moves up.
        case WM_MOUSEWHEEL: ScrollTo(scrollTop_ - GET_WHEEL_DELTA_WPARAM(wp) * kWheelStep / WHEEL_DELTA); return 0;
        case WM_GETDLGCODE: {
            LRESULT code = DLGC_WANTARROWS;
            // Tab stays in the page while there is a link to go to; Enter when one has the focus.
            const MSG* key = reinterpret_cast<const MSG*>(lp);
            // Asks with the same step OnKey will use. At the last link the answer is no, and the
            // dialog moves the focus on. `key` is null when the dialog asks in general.
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_TAB && NextLink(GetKeyState(VK_SHIFT) < 0 ? -1 : 1) >= 0)
                code |= DLGC_WANTTAB;
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN && focusLink_ >= 0) code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_SETFOCUS:
            // Tabbed into: the first link, or the last one going backwards.
            if (GetKeyState(VK_TAB) < 0 && focusLink_ < 0) {
                const int next = NextLink(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
                if (next >= 0) FocusLink(next);
            }
            Invalidate();
            return 0;
        // The link's focus rectangle is drawn only while the window has the focus, so losing it
        // needs a repaint.
        case WM_KILLFOCUS: Invalidate(); return 0;
        case WM_KEYDOWN: OnKey(int(wp)); return 0;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd());
            const POINT p = PointFromLParam(lp);
            pressedLink_ = LinkAt(p);
            if (document_) {
                focus_ = HitText(p);
                // With Shift the old anchor stays and the click extends the selection.
                if (!(wp & MK_SHIFT)) anchor_ = focus_;
                selecting_ = true;
                // With the capture, moves and the button's release arrive even when the pointer
                // has left the window.
                SetCapture(hwnd());
                Invalidate();
            }
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            // The word under the pointer; the button's release that follows ends no selection.
            if (document_ && !document_->layout.runs.empty()) {
                // Sets both ends of the selection. selecting_ stays off, so moving the mouse now
                // does not change the word.
                WebWordAt(document_->layout, HitText(PointFromLParam(lp)), anchor_, focus_);
                Invalidate();
            }
            return 0;
        case WM_MOUSEMOVE:
            if (selecting_ && document_) {
                POINT p = PointFromLParam(lp);
                // Dragged past the top or the bottom: the page scrolls along.
                const int height = Height(ClientRect());
                if (p.y < 0) ScrollTo(scrollTop_ - kLineStep);
                else if (p.y >= height) ScrollTo(scrollTop_ + kLineStep);
                // Read after scrolling, because HitText adds scrollTop_.
                const WebTextPoint to = HitText(p);
                if (to != focus_) {
                    focus_ = to;
                    Invalidate();
                }
            }
            return 0;
        case WM_LBUTTONUP: {
            // Must be read before ReleaseCapture, which sends WM_CAPTURECHANGED and so clears
            // selecting_.
            const bool wasSelecting = std::exchange(selecting_, false);
            if (GetCapture() == hwnd()) ReleaseCapture();
            const Text link = LinkAt(PointFromLParam(lp));
            // Emptied at each release. A double click does not set it again, so its second release
            // opens nothing.
            const Text pressed = std::exchange(pressedLink_, Text());
            // A press that slides off the link, or selects text, opens nothing.
            if (!link.empty() && link == pressed && (!wasSelecting || anchor_ == focus_)) OpenLink(link);
            return 0;
        }
        // Another window took the capture, so the drag ends here and the selection stays as it is.
        case WM_CAPTURECHANGED: selecting_ = false; break;
        case WM_SETCURSOR:
            if (LOWORD(lp) == HTCLIENT) {
                POINT p;
                // This message carries no position, so the pointer's place is asked for.
                GetCursorPos(&p);
                ScreenToClient(hwnd(), &p);
                SetCursor(LoadCursorW(nullptr, LinkAt(p).empty() ? IDC_ARROW : IDC_HAND));
                return TRUE;
            }
            break;
        case WM_CONTEXTMENU: return 0;  // the program's pages have no context menu
        case WM_DESTROY:
            access_.Disconnect();
            // With the list empty, later questions about a child fail the range check instead of
            // reaching the document that is released next.
            accessElements_.clear();
            document_.reset();
            break;
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
        case kFollowLink: FollowAccessibleLink(int(wp)); return 0;
    }
    return Window::OnMessage(msg, wp, lp);
}

// ---- for screen readers

bool CXWebBrowser::AccDescribe(int child, CXAccElement& out) {
    if (!hwnd()) return false;
    if (child == kAccSelf) {
        DescribeFocusableSelf(hwnd(), ROLE_SYSTEM_DOCUMENT, out);
        out.state |= STATE_SYSTEM_READONLY;
        if (document_) {
            out.name = document_->layout.title;
            out.value = document_->page.location;
        }
        return true;
    }
    // Children are numbered from 1, so child 1 is element 0. A reader may hold a number from an
    // earlier layout, hence the check.
    if (child < 1 || size_t(child) > accessElements_.size()) return false;
    const WebAccessElement& e = accessElements_[size_t(child - 1)];
    const RECT client = ClientRect();
    // From document to client pixels; the result may lie outside the window and is then marked as
    // off screen below.
    const RECT r{e.rect.left, e.rect.top - scrollTop_, e.rect.right, e.rect.bottom - scrollTop_};
    RECT shown{};
    const bool onScreen = IntersectRect(&shown, &client, &r) != 0;
    out.name = e.name;
    out.screen = ClientToScreenRect(hwnd(), r);
    if (e.kind == WebAccessElement::kLink) {
        out.role = ROLE_SYSTEM_LINK;
        // Readers get the full address, while the element keeps it as the page wrote it.
        out.value = document_ ? ResolveAddress(document_->page.location, e.href) : e.href;
        out.state = STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
        if (child == AccFocus()) out.state |= STATE_SYSTEM_FOCUSED;
        out.defaultAction = u"Jump";
    } else {
        out.role = ROLE_SYSTEM_STATICTEXT;
        out.state = STATE_SYSTEM_READONLY;
    }
    if (!onScreen) out.state |= STATE_SYSTEM_OFFSCREEN;
    return true;
}

int CXWebBrowser::AccLinkChild(int index) const {
    if (index < 0) return kAccNone;
    // The first piece of a link broken over lines stands for the link.
    for (size_t i = 0; i < accessElements_.size(); ++i)
        if (accessElements_[i].kind == WebAccessElement::kLink && accessElements_[i].link == index) return int(i + 1);
    return kAccNone;
}

// Reports a focus only while the window has the keyboard: the focused link if there is one,
// otherwise the document itself.
int CXWebBrowser::AccFocus() {
    if (!hwnd() || GetFocus() != hwnd()) return kAccNone;
    const int link = AccLinkChild(focusLink_);
    return link != kAccNone ? link : kAccSelf;
}

bool CXWebBrowser::AccDoDefaultAction(int child) {
    if (!hwnd() || child < 1 || size_t(child) > accessElements_.size()) return false;
    if (accessElements_[size_t(child - 1)].kind != WebAccessElement::kLink) return false;
    // Posted, so the reader's call returns before the link is opened, which may start another
    // program.
    return Post(kFollowLink, WPARAM(child));
}

void CXWebBrowser::FollowAccessibleLink(int child) {
    // Checked again, as a new layout may have shortened the list since the message was posted.
    if (child < 1 || size_t(child) > accessElements_.size()) return;
    // A copy, which stays valid even if opening the link leads to a new layout that replaces the
    // elements.
    const Text href = accessElements_[size_t(child - 1)].href;
    OpenLink(href);
}

}  // namespace lc

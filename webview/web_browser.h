// A child window that shows HTML inside a dialog: the help document, the About page, the licence.
//
//   CXWebBrowser view;
//   view.CreateView(1003, dialog, rect);   // navigates to "about:blank"
//   view.WriteHtml(pageText);              // held back until the blank document is ready
//   view.Navigate(folder + u"help.mht");   // a file: HTML, or MHTML with its images
//
// Documents load asynchronously, as a browser's do: a navigation finishes when the view handles
// the message it posted to itself, and that is when the document exists. Text written before it
// exists waits, under the lock, and is written then, in the order it came, as one text.
//
// The view renders the documents itself (our own layout over the HTML tokenizer), so a page looks
// the same on every system: block flow, lists, tables, the style sheet's common properties, links
// and images from MHTML parts or from the program file ("res://<program path>/img/<number>",
// resource type IMG; PNG decoded by our own code, GIF and JPEG by the system's imaging component).
// Scripts are not run; the view has no context menu. A click on a link to "#name" scrolls there;
// web and mail links go to the shell's "open".
//
// Text is selected with the mouse (Shift extends), with Shift and the arrow keys, or all of it
// with Ctrl+A; Ctrl+C copies it as Unicode text. Tab and Shift+Tab move the focus from link to
// link (past the last one, on to the dialog's next control); Enter follows the focused link.
// A screen reader finds a document of text lines and links, whose links it can follow.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "webview/web_selection_model.h"
#include "util/serialized_access.h"
#include "webview/web_access_model.h"
#include "util/text.h"
#include "win/accessible.h"
#include "win/window.h"

namespace lc {

struct CXWebViewDocument;

// Opens an address outside the view (the shell's "open" by default).
using WebLinkOpenFn = void (*)(const Text& address);

class CXWebBrowser : public Window, public CXSerializedAccess, private CXAccessibleSource {
public:
    // Posted to itself when a navigation finishes; wParam is the navigation's number.
    static constexpr UINT kNavigateComplete = WM_APP + 0x31;
    // Posted to itself: a reader follows link element wParam, once its call has returned.
    static constexpr UINT kFollowLink = WM_APP + 0x32;

    CXWebBrowser();
    ~CXWebBrowser() override;

    // A visible child with the id over `rect` (the parent's client pixels), navigated to
    // "about:blank".
    bool CreateView(int id, HWND parent, const RECT& rect);
    // Appends 8-bit HTML (ANSI code page) to the current document; before the document exists the
    // text waits. An empty text writes nothing.
    void WriteHtml(std::string_view text);
    // A file path (HTML or MHTML) or "about:blank"; the document is replaced once it has loaded.
    bool Navigate(const Text& target);

    // Whether the current document exists (false from CreateView until its navigation finishes).
    bool HasDocument() const { return document_ != nullptr; }
    // Whether the current document stands for a file that could not be read.
    bool OpenFailed() const { return openFailed_; }
    // The HTML of the current document as written or loaded, and the text still waiting.
    Text DocumentHtml() const;
    Text PendingText();
    // Where the view is scrolled to, in pixels from the document's top.
    int ScrollTop() const { return scrollTop_; }
    void ScrollTo(int y);
    // The document's height as laid out for the current width.
    int DocumentHeight() const;
    // The address of the link at a client point, empty over none.
    Text LinkAt(POINT client) const;

    // Where links to other documents go; the shell's "open" unless a test installs its own.
    void SetLinkOpener(WebLinkOpenFn open) { open_ = open; }

    // The current document's layout (its text runs and links, in reading order); null without one.
    const WebLayout* Layout() const;
    // The selected text as Ctrl+C copies it; empty when nothing is selected.
    Text SelectedText() const;
    void SelectAll();
    // Copies the selection to the clipboard as Unicode text; false when nothing is selected or
    // the clipboard could not be had.
    bool CopySelection();
    // The number of the link with the keyboard focus (WebLink::index), -1 for none.
    int FocusedLink() const { return focusLink_; }
    // Moves the focus to that link and scrolls it into view; -1 takes the focus from the links.
    void FocusLink(int index);
    // Follows a link as a click on it does.
    void FollowLink(int index);

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnNavigateComplete(unsigned serial);
    void AppendToDocument(const Text& html);
    void Relayout();
    void UpdateScrollBar();
    void Paint(HDC dc, const RECT& client);
    void OpenLink(const Text& href);
    void OnKey(int key);
    void OnScroll(int code);
    // The link after (1) or before (-1) the focused one, -1 when there is none.
    int NextLink(int step) const;
    WebTextPoint HitText(POINT client) const;
    // Moves the selection's moving end and keeps it in view.
    void MoveSelectionEnd(WebTextPoint to);
    void PaintSelection(HDC dc, int top);
    void DrawText(HDC dc, const WebDrawItem& item, const RECT& r, COLORREF colour);

    // For screen readers: a document whose children are its lines and links.
    HWND AccWindow() const override { return hwnd(); }
    int AccChildCount() override { return hwnd() ? int(accessElements_.size()) : 0; }
    bool AccDescribe(int child, CXAccElement& out) override;
    int AccFocus() override;
    // The reader's child id of link `index` (WebLink::index), or kAccNone.
    int AccLinkChild(int index) const;
    bool AccDoDefaultAction(int child) override;
    void FollowAccessibleLink(int child);

    std::unique_ptr<CXWebViewDocument> document_;  // null while no document exists
    Text pending_;                     // guarded by lock_
    Text target_;                      // what the navigation in flight loads
    unsigned serial_ = 0;              // number of the latest navigation
    bool openFailed_ = false;          // the current document is the "Cannot open file" page
    int scrollTop_ = 0;
    Text pressedLink_;  // the link under the last button press
    WebTextPoint anchor_, focus_;  // the selection: where it started and its moving end
    bool selecting_ = false;       // the mouse button is down over the text
    int focusLink_ = -1;
    bool inLayout_ = false;
    WebLinkOpenFn open_ = nullptr;
    std::vector<WebAccessElement> accessElements_;  // of the layout shown
    CXAccessibility access_{*this};
};

}  // namespace lc

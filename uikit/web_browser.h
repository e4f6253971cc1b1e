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
// resource type IMG). Scripts are not run; the view has no context menu and no text selection.
// A click on a link to "#name" scrolls there; web and mail links go to the shell's "open".
// A screen reader finds a document of text lines and links, whose links it can follow.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "util/serialized_access.h"
#include "uikit/web_access_model.h"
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

    // For screen readers: a document whose children are its lines and links.
    HWND AccWindow() const override { return hwnd(); }
    int AccChildCount() override { return hwnd() ? int(accessElements_.size()) : 0; }
    bool AccDescribe(int child, CXAccElement& out) override;
    int AccFocus() override;
    bool AccDoDefaultAction(int child) override;
    void FollowLink(int child);

    std::unique_ptr<CXWebViewDocument> document_;  // null while no document exists
    Text pending_;                     // guarded by lock_
    Text target_;                      // what the navigation in flight loads
    unsigned serial_ = 0;              // number of the latest navigation
    bool openFailed_ = false;          // the current document is the "Cannot open file" page
    int scrollTop_ = 0;
    Text pressedLink_;  // the link under the last button press
    bool inLayout_ = false;
    WebLinkOpenFn open_ = nullptr;
    std::vector<WebAccessElement> accessElements_;  // of the layout shown
    CXAccessibility access_{*this};
};

}  // namespace lc

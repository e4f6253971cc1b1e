#include "workspace/ole_drag.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "support/win_test.h"
#include "win/com.h"
#include "win/wtext.h"

namespace lc {
namespace {

HGLOBAL Bytes(const std::string& bytes) {
    return GlobalCopy(bytes.data(), bytes.size());
}

HGLOBAL Wide(const std::wstring& text) {
    return GlobalCopy(text.data(), text.size() * sizeof(wchar_t));
}

// A file list as the shell offers it: the header, then the paths, each ending in a zero, and a
// final zero.
HGLOBAL FileList(const std::vector<std::wstring>& paths) {
    std::string bytes(sizeof(DROPFILES), '\0');
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const std::wstring& p : paths)
        bytes.append(reinterpret_cast<const char*>(p.c_str()), (p.size() + 1) * sizeof(wchar_t));
    bytes.append(2, '\0');
    return Bytes(bytes);
}

struct Read {
    int kind;
    DropData data;
};

Read ReadAll(std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks) {
    IDataObject* object = NewDataObject(std::move(blocks));
    Read r{DragKindOf(object), {}};
    if (r.kind != DK_NONE) {
        EXPECT_TRUE(ReadDataObject(object, r.kind, r.data));
    }
    object->Release();
    return r;
}

TEST(OleDrag, TellsWhatADragOffersAndReadsItWhole) {
    OleSession ole;
    // The own format wins over text; a block larger than what was written ends at its first zero.
    Read own = ReadAll({{CF_UNICODETEXT, Wide(L"text")},
                        {OwnClipboardFormat(), Bytes(std::string("g\0r\0p\0=\0" "0\0,\0A\0\0\0x\0", 18))}});
    EXPECT_EQ(own.kind, DK_OWN);
    EXPECT_EQ(own.data.ownBytes, std::string("g\0r\0p\0=\0" "0\0,\0A\0", 14));

    // Paths are taken whole, however long.
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'd') + L"\\report.final.pdf";
    Read files = ReadAll({{CF_HDROP, FileList({L"C:\\", longPath})}, {CF_UNICODETEXT, Wide(L"t")}});
    EXPECT_EQ(files.kind, DK_FILES);
    ASSERT_EQ(files.data.files.size(), 2u);
    EXPECT_EQ(files.data.files[0], u"C:\\");
    EXPECT_EQ(files.data.files[1], FromW(longPath.c_str()));

    Read text = ReadAll({{CF_UNICODETEXT, Wide(std::wstring(L"http://x.example/\0junk", 22))}});
    EXPECT_EQ(text.kind, DK_TEXT);
    EXPECT_EQ(text.data.text, u"http://x.example/");

    EXPECT_EQ(ReadAll({{CF_TEXT, Bytes("8-bit")}}).kind, DK_ANSI);
    EXPECT_EQ(ReadAll({{CF_BITMAP, Bytes("x")}}).kind, DK_NONE);
}

TEST(OleDrag, EffectsFollowTheKindAndCtrl) {
    const DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(AcceptedEffect(DK_OWN, 0, all), DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(AcceptedEffect(DK_OWN, MK_CONTROL, all), DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(AcceptedEffect(DK_FILES, 0, all), DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(AcceptedEffect(DK_TEXT, 0, DROPEFFECT_COPY), DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(AcceptedEffect(DK_OWN, 0, DROPEFFECT_COPY), DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(AcceptedEffect(DK_FILES, 0, DROPEFFECT_MOVE), DWORD(DROPEFFECT_NONE));
}

// A window that accepts drops (or refuses them) and keeps what it was given.
struct Target : CXDropHandler {
    void OnDragEnter(int k) override { kind = k; }
    bool OnDragOver(int, POINT p) override {
        last = p;
        ++overs;
        return accept;
    }
    bool OnDrop(const DropData& data, POINT) override {
        dropped = data;
        ++drops;
        return accept;
    }
    bool accept = true;
    int kind = -1;
    std::atomic<int> overs{0}, drops{0};
    POINT last{};
    DropData dropped;
};

// A plain window: the mouse finds it (a static control would let the mouse through).
HWND Popup(int x, int y) {
    static const ATOM cls = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LcDragTestWindow";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        return RegisterClassW(&wc);
    }();
    return CreateWindowExW(WS_EX_TOPMOST, MAKEINTATOM(cls), L"", WS_POPUP | WS_VISIBLE, x, y, 200, 150, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

void Mouse(DWORD flags, int x = 0, int y = 0) {
    test::SendMouse(flags, POINT{x, y});
}

// Drags the records from the source window onto the target window with real mouse input from a
// second thread, as a user would. (Ctrl is left to the effect table above: under Wine, a key sent
// this way is undone by the next pointer event from the X server, which carries the real keyboard's
// modifiers.)
DWORD DragAcross(HWND source, HWND target, Target& handler, TextView records) {
    RECT from, to;
    GetWindowRect(source, &from);
    GetWindowRect(target, &to);
    const POINT start{(from.left + from.right) / 2, (from.top + from.bottom) / 2};
    const POINT end{(to.left + to.right) / 2, (to.top + to.bottom) / 2};
    Mouse(MOUSEEVENTF_MOVE, start.x, start.y);
    Mouse(MOUSEEVENTF_LEFTDOWN);
    // The drag starts as the program sees the button go down (as a press handler would).
    EXPECT_TRUE(test::PumpUntil([] { return GetKeyState(VK_LBUTTON) < 0; }));
    std::atomic<bool> ended{false};
    std::thread user([&] {
        const int before = handler.overs;
        for (int step = 1; step <= 10; ++step) {
            Mouse(MOUSEEVENTF_MOVE, start.x + (end.x - start.x) * step / 10, start.y + (end.y - start.y) * step / 10);
            Sleep(15);  // pacing of the user's hand, not a wait for the program
        }
        // Hover over the target until it has been asked about the drag.
        const DWORD deadline = GetTickCount() + 5000;
        for (int jiggle = 0; handler.overs == before && !ended && GetTickCount() < deadline; ++jiggle) {
            Mouse(MOUSEEVENTF_MOVE, end.x + jiggle % 2, end.y);
            Sleep(15);
        }
        Mouse(MOUSEEVENTF_LEFTUP);
    });
    const DWORD effect = DragRecords(records);
    ended = true;
    user.join();
    return effect;
}

TEST(OleDrag, RecordsDraggedToAnotherWindowArriveAndTheEffectComesBack) {
    OleSession ole;
    ASSERT_TRUE(ole.ok());
    const HWND source = Popup(60, 60), target = Popup(420, 60);
    test::PumpUntil([] { return false; }, 50);
    Target handler;
    CXDropRegistration registration;
    ASSERT_TRUE(registration.Register(target, &handler));
    const Text records = u"grp=0,Group\r\nweb=1,Site\r\nhttp://site.example/";

    EXPECT_EQ(DragAcross(source, target, handler, records), DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(handler.kind, DK_OWN);
    ASSERT_EQ(handler.drops, 1);
    EXPECT_EQ(handler.dropped.ownBytes,
              std::string(reinterpret_cast<const char*>(records.data()), records.size() * 2));
    EXPECT_GE(handler.last.x, 0);  // client coordinates
    EXPECT_LT(handler.last.x, 200);

    EXPECT_EQ(DragAcross(source, target, handler, records), DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(handler.drops, 2);

    // A refused drop takes no effect, so a moving source keeps its items.
    handler.accept = false;
    EXPECT_EQ(DragAcross(source, target, handler, records), DWORD(DROPEFFECT_NONE));

    registration.Revoke();
    DestroyWindow(source);
    DestroyWindow(target);
}

}  // namespace
}  // namespace lc

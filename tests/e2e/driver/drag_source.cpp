// The driver's drag source: a small window that, when the mouse is pressed on it, drags a file as the
// desktop shell offers one (the shell's own data object for the path).
#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdio>

namespace {

class Source final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *out = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

IDataObject* ShellDataFor(const wchar_t* path) {
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(SHParseDisplayName(path, nullptr, &item, 0, nullptr))) return nullptr;
    IShellFolder* folder = nullptr;
    PCUITEMID_CHILD child = nullptr;
    IDataObject* data = nullptr;
    if (SUCCEEDED(SHBindToParent(item, IID_IShellFolder, reinterpret_cast<void**>(&folder), &child))) {
        folder->GetUIObjectOf(nullptr, 1, &child, IID_IDataObject, nullptr, reinterpret_cast<void**>(&data));
        folder->Release();
    }
    CoTaskMemFree(item);
    return data;
}

const wchar_t* g_path = nullptr;
DWORD g_effect = DROPEFFECT_NONE;
bool g_dragged = false;

LRESULT CALLBACK SourceProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN && !g_dragged) {
        g_dragged = true;
        if (IDataObject* data = ShellDataFor(g_path)) {
            Source source;
            DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &g_effect);
            data->Release();
        }
        DestroyWindow(hwnd);
        return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

// drag-source PATH X Y: shows the window "lc drag source" (120 x 80) at X, Y; a press on it drags
// the file. Prints the effect the drop took and ends once the drag is over.
int DragSource(const wchar_t* path, int x, int y) {
    if (FAILED(OleInitialize(nullptr))) return 1;
    g_path = path;
    WNDCLASSW wc{};
    wc.lpfnWndProc = SourceProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = L"LcDragSource";
    RegisterClassW(&wc);
    CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"lc drag source", WS_POPUP | WS_VISIBLE, x, y, 120, 80,
                    nullptr, nullptr, wc.hInstance, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::printf("%lu\n", g_effect);
    std::fflush(stdout);
    OleUninitialize();
    return g_dragged ? 0 : 1;
}

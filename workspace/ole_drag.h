// OLE drag and drop for the workspace: record text offered in the program's own format, and drop
// targets that tell what a drag offers and read it into a DropData for the model.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "model/drop_data.h"
#include "util/text.h"
#include "win/handles.h"

namespace lc {

// The format "XLinkcellar", registered on first use.
CLIPFORMAT OwnClipboardFormat();

// What a window does with drags over it; points are in the window's client coordinates. The drop
// target turns the answers into effects (AcceptedEffect).
class CXDropHandler {
public:
    virtual ~CXDropHandler() = default;
    // A drag entered; kind is DK_NONE when it offers nothing usable (no further calls follow then).
    virtual void OnDragEnter(int /*kind*/) {}
    // Whether the drag could drop at p.
    virtual bool OnDragOver(int kind, POINT p) = 0;
    virtual void OnDragLeave() {}
    // The dropped data, read whole; false when nothing was inserted (a moving source then keeps its
    // items).
    virtual bool OnDrop(const DropData& data, POINT p) = 0;
};

// The effect where a drop is possible: the program's own data moves, or is copied with Ctrl held;
// data from other programs is copied. DROPEFFECT_NONE when the source allows neither.
DWORD AcceptedEffect(int kind, DWORD keyState, DWORD allowed);

// A drop target registered on a window for as long as the object lives.
class CXDropRegistration {
public:
    CXDropRegistration() = default;
    ~CXDropRegistration() { Revoke(); }
    CXDropRegistration(const CXDropRegistration&) = delete;
    CXDropRegistration& operator=(const CXDropRegistration&) = delete;
    // Needs OLE on this thread (OleSession).
    bool Register(HWND window, CXDropHandler* handler);
    void Revoke();

private:
    HWND window_ = nullptr;
    ComPtr<IDropTarget> target_;
};

// What a data object offers, in the order of preference: the own format, a file list, UTF-16
// text, 8-bit text.
int DragKindOf(IDataObject* data);
// Reads the data of that kind. The own format's block ends at its first zero character or at its
// size, whichever comes first (a block may be larger than what was written); file paths are taken
// whole, however long; text ends at its terminating zero. False when it cannot be read.
bool ReadDataObject(IDataObject* data, int kind, DropData& out);

// A data object offering global-memory blocks, one per format; it takes the blocks over.
IDataObject* NewDataObject(std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks);
// A global-memory block with a copy of the bytes.
HGLOBAL GlobalCopy(const void* bytes, size_t size);

// Offers the record text in the own format (UTF-16 without a terminating zero), allowing copy,
// move and link, and runs the platform's drag loop until the button is released or Escape is
// pressed. The effect the drop took: DROPEFFECT_NONE when it was cancelled or refused.
DWORD DragRecords(TextView records);
// Runs the drag loop for any data object with the effects allowed; the effect the drop took.
DWORD DragDataObject(IDataObject* data, DWORD allowed);

}  // namespace lc

// The handle owners: each lets go of its handle exactly once, whichever way ownership travels.
#include "win/handles.h"

#include <gtest/gtest.h>

#include <utility>

namespace lc {
namespace {

// Checks the owners against what the system reports: GetHandleInformation for kernel handles,
// VirtualQuery for a mapped view, and a counting stub for COM references. The kernel handle and
// COM tests pass one resource along a chain of owners and look at it before and after the last
// owner's scope ends, so a close that comes too early and one that never comes fail at different
// lines. Raw values are kept beside the owners because an owner that has let go can no longer be
// asked about them.
bool IsOpen(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != 0;
}

TEST(Handles, KernelHandleClosesOnceWhereverItWent) {
    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(raw);
    {
        KernelHandle first(raw);
        KernelHandle second(std::move(first));
        EXPECT_FALSE(first);
        ASSERT_TRUE(second);
        KernelHandle third;
        third = std::move(second);
        EXPECT_EQ(third.get(), raw);
        EXPECT_TRUE(IsOpen(raw));
    }
    // Asked right after the scope ends, since the system may give a freed handle value to the next
    // object created.
    EXPECT_FALSE(IsOpen(raw));

    // Out() lets go of what was held before the new handle is written into it.
    HANDLE before = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    KernelHandle reused(before);
    *reused.Out() = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The right side of the assignment runs first, so the new event exists before Out() closes the
    // old one. The two can't share a value, and IsOpen(before) can't be answered by the new event.
    EXPECT_FALSE(IsOpen(before));
    EXPECT_TRUE(IsOpen(reused.get()));
    // Release() hands the handle back still open, so the test has to close it itself.
    HANDLE released = reused.Release();
    EXPECT_FALSE(reused);
    EXPECT_TRUE(IsOpen(released));
    CloseHandle(released);

    // A failed CreateFile gives INVALID_HANDLE_VALUE: empty, nothing to close.
    KernelHandle missing(CreateFileW(L"C:\\no such folder\\no such file", GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(missing);
}

TEST(Handles, RegistryKeyIsClosedAndMappedViewUnmapped) {
    RegistryKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    EXPECT_TRUE(key);
    key.Reset();
    EXPECT_FALSE(key);

    const KernelHandle mapping(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr));
    ASSERT_TRUE(mapping);
    // Kept outside the scope to query the range once the view is gone; it is never dereferenced.
    void* address = nullptr;
    {
        const MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 4096));
        ASSERT_TRUE(view);
        address = view.get();
        MEMORY_BASIC_INFORMATION info{};
        ASSERT_TRUE(VirtualQuery(address, &info, sizeof info));
        EXPECT_EQ(info.State, DWORD(MEM_COMMIT));
    }
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_TRUE(VirtualQuery(address, &info, sizeof info));
    // The mapping handle is still open here, so it is the end of the view that freed the range.
    EXPECT_EQ(info.State, DWORD(MEM_FREE));
}

// Counts what the owner does to it.
class Counted : public IUnknown {
public:
    explicit Counted(int& releases) : releases_(releases) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // Counts up and deletes nothing, because the objects live on the test's stack and must outlast
    // the pointers.
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(++releases_); }

private:
    int& releases_;
};

TEST(Handles, ComPtrReleasesItsOneReference) {
    int releasesA = 0, releasesB = 0;
    Counted a(releasesA), b(releasesB);
    {
        ComPtr<IUnknown> first(&a);
        ComPtr<IUnknown> second(std::move(first));
        EXPECT_FALSE(first);
        *second.OutVoid() = &b;  // an out parameter replaces what was held
        EXPECT_EQ(releasesA, 1);
        EXPECT_EQ(second.get(), &b);
        ComPtr<IUnknown> third;
        third = std::move(second);
        // Move assignment passes the reference on without releasing it; the one release comes when
        // third goes out of scope.
        EXPECT_EQ(releasesB, 0);
    }
    EXPECT_EQ(releasesA, 1);
    EXPECT_EQ(releasesB, 1);
}

}  // namespace
}  // namespace lc

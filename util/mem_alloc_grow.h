// A scratch buffer reused for many operations (compression work): it grows when asked for more
// than it holds and never shrinks before it is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lc {

class CXMemAllocGrow {
public:
    CXMemAllocGrow() = default;
    CXMemAllocGrow(const CXMemAllocGrow&) = delete;
    CXMemAllocGrow& operator=(const CXMemAllocGrow&) = delete;

    // Extra room added whenever the buffer has to grow.
    void SetReserve(size_t reserve) { reserve_ = reserve; }
    // A buffer of at least `size` bytes (reallocated to size + reserve when it is too small); the
    // contents are not kept when it grows. Null only when the memory cannot be had.
    uint8_t* Ensure(size_t size);

    uint8_t* Data() const { return data_.get(); }
    size_t Size() const { return size_; }
    size_t Capacity() const { return capacity_; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t reserve_ = 0;
};

}  // namespace lc

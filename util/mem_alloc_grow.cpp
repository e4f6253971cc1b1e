/*
 * Grows a scratch buffer on demand, replacing the block rather than copying it.
 */
#include "util/mem_alloc_grow.h"

#include <new>

namespace lc {

uint8_t* CXMemAllocGrow::Ensure(size_t size) {
    if (capacity_ < size || !data_) {
        // A sum that wraps past the top of size_t drops the reserve.
        size_t wanted = size + reserve_ < size ? size : size + reserve_;
        if (wanted == 0) wanted = 1;
        data_.reset();
        capacity_ = 0;
        data_.reset(new (std::nothrow) uint8_t[wanted]);
        if (!data_) {
            size_ = 0;
            return nullptr;
        }
        capacity_ = wanted;
    }
    size_ = size;
    return data_.get();
}

}  // namespace lc

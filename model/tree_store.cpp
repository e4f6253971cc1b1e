/*
 * Hands out nodes from chunks of 64 slots and their texts from separate chunks filled end to end.
 * Two masks in each node chunk say which slots are live or parked; iteration follows the live
 * mask, packing follows both, and ChunkOf finds a node's masks by its address. Releasing a text
 * only shifts byte counts, and the space comes back when packing copies the blocks still in use
 * into one new chunk. Node addresses therefore last, while pointers to texts do not survive
 * packing.
 */
#include "model/tree_store.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define LC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LC_ASAN 1
#endif
#endif

#ifdef LC_ASAN
#include <sanitizer/asan_interface.h>
// A freed slot or a dead text block is poisoned, so that a node used after its delete is caught.
#define LC_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define LC_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define LC_POISON(p, n) ((void)(p), (void)(n))
#define LC_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace lc {

CXNodeStore::~CXNodeStore() {
    for (const NodeChunk& c : chunks_) {
        // Slots on the free list may still be poisoned, so the whole chunk is unpoisoned before it
        // goes back to the heap.
        LC_UNPOISON(c.slots, kNodesPerChunk * sizeof(CXTreeNode));
        ::operator delete(c.slots);
    }
    FreeTextChunks();
}

// ---- nodes

CXTreeNode* CXNodeStore::New() {
    CXTreeNode* slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
        LC_UNPOISON(slot, sizeof(CXTreeNode));
    } else {
        // usedInLast_ starts at kNodesPerChunk, so the very first node takes this branch too.
        if (usedInLast_ == kNodesPerChunk) {
            auto* slots = static_cast<CXTreeNode*>(::operator new(kNodesPerChunk * sizeof(CXTreeNode)));
            chunks_.push_back(NodeChunk{slots, 0, 0});
            // Chunks mostly come at rising addresses: the new one usually goes at the end.
            auto at = byAddress_.end();
            while (at != byAddress_.begin() && std::less<const void*>()(slots, chunks_[*(at - 1)].slots))
                --at;
            byAddress_.insert(at, chunks_.size() - 1);
            usedInLast_ = 0;
        }
        slot = chunks_.back().slots + usedInLast_;
        chunks_.back().live |= uint64_t(1) << usedInLast_++;
        return new (slot) CXTreeNode;
    }
    CXTreeNode* node = new (slot) CXTreeNode;
    // A freed slot can lie in any chunk, so its mask has to be looked up.
    NodeChunk* c = ChunkOf(node);
    c->live |= uint64_t(1) << (node - c->slots);
    return node;
}

void CXNodeStore::Free(CXTreeNode* node) {
    NodeChunk* c = ChunkOf(node);
    if (!c) return;
    c->live &= ~(uint64_t(1) << (node - c->slots));
    LC_POISON(node, sizeof(CXTreeNode));
    free_.push_back(node);
}

void CXNodeStore::MoveBit(CXTreeNode* node, uint64_t NodeChunk::*from, uint64_t NodeChunk::*to) {
    NodeChunk* c = ChunkOf(node);
    if (!c) return;
    // The from bit is not checked, so the node must already be in that state; the to bit is set
    // regardless.
    const uint64_t bit = uint64_t(1) << (node - c->slots);
    c->*from &= ~bit;
    c->*to |= bit;
}

void CXNodeStore::Park(CXTreeNode* node) { MoveBit(node, &NodeChunk::live, &NodeChunk::parked); }

void CXNodeStore::Unpark(CXTreeNode* node) { MoveBit(node, &NodeChunk::parked, &NodeChunk::live); }

void CXNodeStore::FreeParked(CXTreeNode* node) {
    NodeChunk* c = ChunkOf(node);
    if (!c) return;
    const uint64_t bit = uint64_t(1) << (node - c->slots);
    // Stops a live or already freed node here; a slot pushed twice would be handed to two nodes.
    if (!(c->parked & bit)) return;
    c->parked &= ~bit;
    // Reads the node, so it must come before the poisoning.
    ReleaseTexts(node);
    LC_POISON(node, sizeof(CXTreeNode));
    free_.push_back(node);
}

CXNodeStore::NodeChunk* CXNodeStore::ChunkOf(const CXTreeNode* node) const {
    const std::less<const void*> before;
    // The last chunk starting at or before the node.
    auto it = std::upper_bound(byAddress_.begin(), byAddress_.end(), node,
                               [&](const CXTreeNode* n, size_t i) { return before(n, chunks_[i].slots); });
    if (it == byAddress_.begin()) return nullptr;
    const NodeChunk& c = chunks_[*(it - 1)];
    // An address in a gap between chunks finds the chunk below it and is turned away here.
    if (!before(node, c.slots + kNodesPerChunk)) return nullptr;
    return const_cast<NodeChunk*>(&c);
}

bool CXNodeStore::Holds(const CXTreeNode* node) const {
    const NodeChunk* c = ChunkOf(node);
    if (!c) return false;
    const std::ptrdiff_t slot = node - c->slots;
    // A pointer into the middle of a slot is no node.
    if (reinterpret_cast<const unsigned char*>(node) !=
        reinterpret_cast<const unsigned char*>(c->slots + slot))
        return false;
    return (c->live >> slot) & 1;
}

CXNodeStore::Iterator::Iterator(const CXNodeStore* store) : store_(store) {
    if (!store_ || store_->chunks_.empty()) return;
    left_ = store_->chunks_[0].live;
    Advance();
}

void CXNodeStore::Iterator::Advance() {
    while (!left_) {
        if (++chunk_ >= store_->chunks_.size()) {
            node_ = nullptr;
            return;
        }
        // A copy of the mask: nodes made or freed in this chunk during the walk are not noticed.
        left_ = store_->chunks_[chunk_].live;
    }
    const int slot = std::countr_zero(left_);
    // Clears the lowest set bit: 0b1100 gives slot 2 and leaves 0b1000.
    left_ &= left_ - 1;
    node_ = store_->chunks_[chunk_].slots + slot;
}

// ---- texts

size_t CXNodeStore::TextBytes(const CXTreeNode* node) {
    if (!node->texts_) return 0;
    const size_t chars = size_t(node->texts_->textSize) + node->texts_->payloadSize;
    // Rounded up to a multiple of 4: five one-byte characters after an 8-byte head make 13, stored
    // as 16. The result depends on the node's kind and character width, so a block must be
    // released before either changes.
    return (node->HeadBytes() + chars * (node->wide_ ? 2 : 1) + 3) & ~size_t(3);
}

unsigned char* CXNodeStore::NewTextChunk(size_t size) {
    auto* data = static_cast<unsigned char*>(::operator new(size));
    chunkBytes_ += size;
    textChunks_.push_back(TextChunk{data, size, 0});
    return data;
}

CXNodeTexts* CXNodeStore::AllocateTexts(size_t bytes) {
    // The caller must pass what TextBytes will give for the node, since packing sizes its chunk
    // from this sum.
    liveBytes_ += bytes;
    if (!textChunks_.empty()) {
        TextChunk& c = textChunks_[filling_];
        if (c.size - c.used >= bytes) {
            unsigned char* p = c.data + c.used;
            c.used += bytes;
            return reinterpret_cast<CXNodeTexts*>(p);
        }
    }
    // Chunks grow with the tree, so that a small tree wastes little and a large one asks seldom.
    const size_t size = std::min(kMaxTextChunk, std::max(kMinTextChunk, chunkBytes_ / 8));
    // At the minimum size of 4096, blocks above 2048 bytes go alone. If the very first block is
    // such a one, filling_ stays on that full chunk and the next block opens a new one.
    if (bytes > size / 2) {  // a long text gets a chunk of its own; the one being filled stays
        unsigned char* p = NewTextChunk(bytes);
        textChunks_.back().used = bytes;
        return reinterpret_cast<CXNodeTexts*>(p);
    }
    unsigned char* p = NewTextChunk(size);
    filling_ = textChunks_.size() - 1;
    textChunks_.back().used = bytes;
    return reinterpret_cast<CXNodeTexts*>(p);
}

void CXNodeStore::ReleaseTexts(const CXTreeNode* node) {
    const size_t bytes = TextBytes(node);
    if (!bytes) return;
    // The node still points at the block afterwards, so a second call would count it twice; the
    // caller must replace the pointer or free the node.
    liveBytes_ -= bytes;
    deadBytes_ += bytes;
    LC_POISON(node->texts_, bytes);
}

void CXNodeStore::PackTextsIfWasteful() {
    // With 100000 live bytes packing starts at 25000 dead ones; with 10000 live it waits for 4096
    // rather than 2500.
    if (deadBytes_ < kMinWaste || deadBytes_ < liveBytes_ / 4) return;
    std::vector<TextChunk> old;
    old.swap(textChunks_);
    chunkBytes_ = 0;
    // One chunk for every live block, with room to grow.
    const size_t live = liveBytes_;
    unsigned char* to = NewTextChunk(std::max(kMinTextChunk, live + live / 8));
    filling_ = 0;
    // Parked nodes keep their texts as well.
    for (const NodeChunk& c : chunks_) {
        for (uint64_t left = c.live | c.parked; left; left &= left - 1) {
            CXTreeNode* n = c.slots + std::countr_zero(left);
            const size_t bytes = TextBytes(n);
            if (!bytes) continue;
            std::memcpy(to, n->texts_, bytes);
            n->texts_ = reinterpret_cast<CXNodeTexts*>(to);
            to += bytes;
        }
    }
    textChunks_[0].used = live;
    deadBytes_ = 0;
    // The old chunks go only now, because the loop above copied out of them.
    for (const TextChunk& c : old) {
        LC_UNPOISON(c.data, c.size);
        ::operator delete(c.data);
    }
}

void CXNodeStore::FreeTextChunks() {
    for (const TextChunk& c : textChunks_) {
        LC_UNPOISON(c.data, c.size);
        ::operator delete(c.data);
    }
    textChunks_.clear();
}

size_t CXNodeStore::HeldBytes() const {
    // Whole chunks are counted, free slots and unused ends included; the vectors of chunk records
    // are left out.
    return chunks_.size() * kNodesPerChunk * sizeof(CXTreeNode) + chunkBytes_ +
           free_.capacity() * sizeof(CXTreeNode*);
}

}  // namespace lc

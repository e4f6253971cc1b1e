// The storage of one tree's nodes and their texts. Nodes sit in fixed-size slots of small chunks,
// so that a node keeps its address for life and a deleted node's slot goes to the next node made.
// Texts are one block a node, packed one after the other; a replaced or deleted block is only
// counted, and once the dead blocks reach a quarter of the live ones (and a minimum) every live
// block is copied into fresh space. So the slots never exceed the most nodes the tree ever held at
// once, and the texts take at most a quarter more than the live nodes hold, plus the unused end of
// one chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "model/tree_node.h"

namespace lc {

class CXNodeStore {
public:
    CXNodeStore() = default;
    ~CXNodeStore();
    CXNodeStore(const CXNodeStore&) = delete;
    CXNodeStore& operator=(const CXNodeStore&) = delete;

    // A cleared node, in a freed slot when there is one.
    CXTreeNode* New();
    // The node's texts must be released first.
    void Free(CXTreeNode* node);
    // Whether the node is a live node of this store.
    bool Holds(const CXTreeNode* node) const;
    // A parked node keeps its slot and its texts but is no live node (not held, not iterated):
    // a removed subtree that undo may put back as it was.
    void Park(CXTreeNode* node);
    void Unpark(CXTreeNode* node);
    // Frees a parked node and its texts.
    void FreeParked(CXTreeNode* node);

    // The live nodes in slot order (not the order they were made in).
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CXTreeNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = CXTreeNode* const*;
        using reference = CXTreeNode*;

        CXTreeNode* operator*() const { return node_; }
        Iterator& operator++() {
            Advance();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return node_ != other.node_; }

    private:
        friend class CXNodeStore;
        explicit Iterator(const CXNodeStore* store);
        void Advance();
        const CXNodeStore* store_ = nullptr;
        size_t chunk_ = 0;
        uint64_t left_ = 0;  // the live slots of the chunk not yet visited
        CXTreeNode* node_ = nullptr;
    };
    Iterator begin() const { return Iterator(this); }
    Iterator end() const { return Iterator(nullptr); }

    // A block of the given size (a multiple of 4) for a node's texts.
    CXNodeTexts* AllocateTexts(size_t bytes);
    void ReleaseTexts(const CXTreeNode* node);
    // Copies every live node's texts into fresh space when the dead blocks call for it.
    void PackTextsIfWasteful();
    static size_t TextBytes(const CXTreeNode* node);

    // Heap bytes held, for the benchmarks.
    size_t HeldBytes() const;

private:
    static constexpr size_t kNodesPerChunk = 64;
    static constexpr size_t kMinTextChunk = 4096;
    static constexpr size_t kMaxTextChunk = 256 * 1024;
    static constexpr size_t kMinWaste = 4096;

    struct NodeChunk {
        CXTreeNode* slots;
        uint64_t live;    // a bit a slot
        uint64_t parked;  // slots of parked nodes, not live
    };
    struct TextChunk {
        unsigned char* data;
        size_t size;
        size_t used;
    };
    unsigned char* NewTextChunk(size_t size);
    void FreeTextChunks();

    // The chunk holding the slot, or none.
    NodeChunk* ChunkOf(const CXTreeNode* node) const;
    // Moves the node's bit from one mask of its chunk to the other.
    void MoveBit(CXTreeNode* node, uint64_t NodeChunk::*from, uint64_t NodeChunk::*to);

    std::vector<NodeChunk> chunks_;
    std::vector<size_t> byAddress_;  // indexes of chunks_ in the order of their addresses
    size_t usedInLast_ = kNodesPerChunk;
    std::vector<CXTreeNode*> free_;  // freed slots, the last freed taken first

    std::vector<TextChunk> textChunks_;
    size_t filling_ = 0;     // the chunk new blocks go to
    size_t liveBytes_ = 0;   // in blocks of live nodes
    size_t deadBytes_ = 0;   // in blocks no node uses any more
    size_t chunkBytes_ = 0;  // every text chunk's size together
};

}  // namespace lc

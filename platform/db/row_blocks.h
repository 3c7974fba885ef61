#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "platform/rtl/variant.h"

namespace zv {

// The memory of full row blocks: blocks grow to kFullBytes and then stay at it, whatever the rows
// they hold. A full block given back is kept for the next result (up to 16 MB in all): a report
// that reads query after query takes the memory the last one left instead of asking the system
// for it again.
class RowBlockMemory {
  public:
    static constexpr std::size_t kFullBytes = 256 * 1024;

  protected:
    // Raises std::bad_alloc when there is no memory.
    static void* takeFull();
    static void giveFull(void* block) noexcept;
};

// The records of a dataset: each is a `Head` followed by the same number of values, held in
// blocks that never move. Reading a row costs no allocation of its own, and a value stays where
// it was read until its row is released. Blocks grow from a few rows (a look-up reads one) to
// kFullBytes; a row is made when it is first handed out, so a block costs nothing before.
template <typename Head>
class RowBlocks : RowBlockMemory {
  public:
    RowBlocks() = default;
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;
    ~RowBlocks() { freeBlocks(); }

    // Releases every row; rows of `width` values from now on. The first block stays when the
    // width does not change: a dataset opened again and again (a look-up per record) then asks
    // for no memory.
    void reset(std::size_t width) {
        if (width == width_ && !blocks_.empty() && !blocks_.front().full) {
            destroyRows(blocks_.front());
            blocks_.front().made = 0;
            for (std::size_t i = 1; i < blocks_.size(); ++i) freeBlock(blocks_[i]);
            blocks_.resize(1);
        } else {
            freeBlocks();
        }
        free_.clear();
        width_ = width;
    }
    std::size_t width() const { return width_; }

    // A new row: a fresh head and empty values.
    Head* add() {
        if (!free_.empty()) {
            Head* row = free_.back();
            free_.pop_back();
            return row;
        }
        if (blocks_.empty() || blocks_.back().made == blocks_.back().rows) newBlock();
        Block& b = blocks_.back();
        std::byte* at = b.memory + b.made * stride();
        // Neither constructor can throw.
        Head* head = ::new (at) Head();
        std::uninitialized_value_construct_n(valuesAt(at), width_);
        ++b.made;
        return head;
    }
    // The row's head is made afresh and its values cleared; a later add takes its place.
    void release(Head* row) noexcept {
        if (!row) return;
        *row = Head();
        for (Variant& v : values(row)) v = Variant();
        try {
            free_.push_back(row);
        } catch (const std::bad_alloc&) {
            // Not reused, then: the row stays empty until the blocks go.
        }
    }

    std::span<Variant> values(Head* row) const {
        return {valuesAt(reinterpret_cast<std::byte*>(row)), width_};
    }
    std::span<const Variant> values(const Head* row) const {
        return {valuesAt(reinterpret_cast<std::byte*>(const_cast<Head*>(row))), width_};
    }

  private:
    struct Block {
        std::byte* memory = nullptr;
        std::size_t rows = 0;
        std::size_t made = 0;  // rows made so far
        bool full = false;     // kFullBytes long, to be kept for the next result
    };
    static constexpr std::size_t kHeadBytes =
        (sizeof(Head) + alignof(Variant) - 1) / alignof(Variant) * alignof(Variant);
    static constexpr std::size_t kFirstBlockRows = 4;
    // Every row starts where a value could: heads stay aligned whatever the width.
    static_assert(alignof(Head) <= alignof(Variant));

    std::size_t stride() const { return kHeadBytes + width_ * sizeof(Variant); }
    static Variant* valuesAt(std::byte* row) {
        return std::launder(reinterpret_cast<Variant*>(row + kHeadBytes));
    }

    void newBlock() {
        const std::size_t fullRows = std::max<std::size_t>(kFullBytes / stride(), 1);
        std::size_t rows = blocks_.empty() ? kFirstBlockRows : blocks_.back().rows * 2;
        // A full block is always kFullBytes long, so any one can be kept for any width;
        // a row longer than that has a block of its own.
        const bool full = rows >= fullRows / 2 && stride() <= kFullBytes;
        if (rows >= fullRows / 2) rows = fullRows;
        // Room first: once the memory is taken, noting it cannot fail.
        if (blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.size() * 2 + 4);
        const std::size_t bytes = rows * stride();
        void* memory = full ? takeFull() : ::operator new(bytes);
        blocks_.push_back(Block{static_cast<std::byte*>(memory), rows, 0, full});
    }

    void destroyRows(const Block& b) noexcept {
        for (std::size_t i = 0; i < b.made; ++i) {
            std::byte* at = b.memory + i * stride();
            std::destroy_n(valuesAt(at), width_);
            std::launder(reinterpret_cast<Head*>(at))->~Head();
        }
    }
    void freeBlock(const Block& b) noexcept {
        destroyRows(b);
        if (b.full)
            giveFull(b.memory);
        else
            ::operator delete(b.memory);
    }
    void freeBlocks() noexcept {
        for (const Block& b : blocks_) freeBlock(b);
        blocks_.clear();
    }

    std::size_t width_ = 0;
    std::vector<Block> blocks_;
    std::vector<Head*> free_;
};

}  // namespace zv

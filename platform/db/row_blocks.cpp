#include "platform/db/row_blocks.h"

#include <sanitizer/asan_interface.h>

#include <mutex>
#include <new>

namespace zv {

namespace {

constexpr std::size_t kKeptBlocks = 64;

class KeptBlocks {
  public:
    void* take() {
        std::lock_guard lock(mutex_);
        if (count_ == 0) return nullptr;
        void* block = blocks_[--count_];
        ASAN_UNPOISON_MEMORY_REGION(block, RowBlockMemory::kFullBytes);
        return block;
    }
    bool keep(void* block) {
        std::lock_guard lock(mutex_);
        if (count_ == kKeptBlocks) return false;
        // A kept block is nobody's: under the address checker a read of it is an error.
        ASAN_POISON_MEMORY_REGION(block, RowBlockMemory::kFullBytes);
        blocks_[count_++] = block;
        return true;
    }

  private:
    std::mutex mutex_;
    void* blocks_[kKeptBlocks] = {};
    std::size_t count_ = 0;
};

// Never destroyed: a dataset that outlives the others at exit can still give its blocks back.
KeptBlocks& keptBlocks() {
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

}  // namespace

void* RowBlockMemory::takeFull() {
    if (void* kept = keptBlocks().take()) return kept;
    return ::operator new(kFullBytes);
}

void RowBlockMemory::giveFull(void* block) noexcept {
    if (!keptBlocks().keep(block)) ::operator delete(block);
}

}  // namespace zv

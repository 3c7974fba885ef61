#include "platform/db/row_blocks.h"

#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#include <sys/mman.h>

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
    void* block = keptBlocks().take();
    if (!block) {
        block = ::mmap(nullptr, kFullBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
    }
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker looks for pointers in the heap only: a long text held by a row of a mapped
    // block is not lost.
    __lsan_register_root_region(block, kFullBytes);
#endif
    return block;
}

void RowBlockMemory::giveFull(void* block) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_unregister_root_region(block, kFullBytes);
#endif
    if (!keptBlocks().keep(block)) ::munmap(block, kFullBytes);
}

}  // namespace zv

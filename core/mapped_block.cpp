/*
 * Holds one private anonymous mapping per object: the constructor maps it, a move hands over
 * pointer and size and leaves the source empty, and reset, shared by the destructor and move
 * assignment, unmaps it.
 */
#include "core/mapped_block.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace zv {

MappedBlock::MappedBlock(std::size_t bytes) : size_(bytes) {
    // mmap refuses a zero length, so an empty block keeps its null pointer.
    if (bytes == 0) return;
    void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(at);
}

MappedBlock::~MappedBlock() {
    reset();
}

MappedBlock::MappedBlock(MappedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedBlock& MappedBlock::operator=(MappedBlock&& other) noexcept {
    if (this != &other) {
        reset();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedBlock::reset() noexcept {
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace zv

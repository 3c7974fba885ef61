#pragma once
// Memory asked of the system for one block of a file's lines or rows and given back to it whole
// when the block goes: a run that lets its blocks go one by one while it builds the next ones
// holds no more than what is alive, whatever the allocator keeps for itself. Only the pages
// written are taken.

#include <cstddef>

namespace zv {

class MappedBlock {
  public:
    MappedBlock() = default;
    // Raises std::bad_alloc when the system has no room.
    explicit MappedBlock(std::size_t bytes);
    ~MappedBlock();
    MappedBlock(MappedBlock&& other) noexcept;
    MappedBlock& operator=(MappedBlock&& other) noexcept;
    MappedBlock(const MappedBlock&) = delete;
    MappedBlock& operator=(const MappedBlock&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Gives the memory back now; the block is empty.
    void reset() noexcept;

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zv

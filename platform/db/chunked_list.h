#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zv {

// A sequence held in chunks of a fixed size: growing it moves no element, no allocation is the
// size of the whole, and an element is found from its position by a shift and a mask. Inserting
// or erasing inside moves the elements after it, as a vector does.
template <typename T>
class ChunkedList {
  public:
    ChunkedList() = default;
    ChunkedList(ChunkedList&& other) noexcept
        : chunks_(std::move(other.chunks_)), size_(std::exchange(other.size_, 0)) {}
    ChunkedList& operator=(ChunkedList&& other) noexcept {
        chunks_ = std::move(other.chunks_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    const T& operator[](std::size_t i) const { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    T& front() { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }

    void push_back(T value) {
        if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<T[]>(kChunk));
        (*this)[size_] = std::move(value);
        ++size_;
    }
    void insert(std::size_t at, T value) {
        push_back(T{});
        for (std::size_t i = size_ - 1; i > at; --i) (*this)[i] = std::move((*this)[i - 1]);
        (*this)[at] = std::move(value);
    }
    void erase(std::size_t at) {
        for (std::size_t i = at; i + 1 < size_; ++i) (*this)[i] = std::move((*this)[i + 1]);
        (*this)[--size_] = T{};
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
    }

  private:
    static constexpr std::size_t kChunkBits = 8;
    static constexpr std::size_t kChunk = std::size_t{1} << kChunkBits;

    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace zv

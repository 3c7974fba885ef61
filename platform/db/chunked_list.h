#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zv {

// A sequence held in chunks of a fixed size: growing it moves no element, no allocation is the
// size of the whole, and an element is found from its position by a shift and a mask. Inserting
// or erasing inside moves the elements on the nearer side, so either end costs no move.
template <typename T>
class ChunkedList {
  public:
    ChunkedList() = default;
    ChunkedList(ChunkedList&& other) noexcept { *this = std::move(other); }
    ChunkedList& operator=(ChunkedList&& other) noexcept {
        chunks_ = std::move(other.chunks_);
        start_ = std::exchange(other.start_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return slot(start_ + i); }
    const T& operator[](std::size_t i) const {
        const std::size_t p = start_ + i;
        return chunks_[p >> kChunkBits][p & (kChunk - 1)];
    }
    T& front() { return (*this)[0]; }

    void push_back(T value) {
        if (start_ + size_ == chunks_.size() * kChunk)
            chunks_.push_back(std::make_unique<T[]>(kChunk));
        slot(start_ + size_) = std::move(value);
        ++size_;
    }
    void insert(std::size_t at, T value) {
        if (at < size_ / 2) {
            if (start_ == 0) {
                chunks_.insert(chunks_.begin(), std::make_unique<T[]>(kChunk));
                start_ = kChunk;
            }
            --start_;
            ++size_;
            for (std::size_t i = 0; i < at; ++i) (*this)[i] = std::move((*this)[i + 1]);
        } else {
            push_back(T{});
            for (std::size_t i = size_ - 1; i > at; --i) (*this)[i] = std::move((*this)[i - 1]);
        }
        (*this)[at] = std::move(value);
    }
    void erase(std::size_t at) {
        if (at < size_ / 2) {
            for (std::size_t i = at; i > 0; --i) (*this)[i] = std::move((*this)[i - 1]);
            (*this)[0] = T{};
            ++start_;
            --size_;
            if (start_ == kChunk) {
                chunks_.erase(chunks_.begin());
                start_ = 0;
            }
        } else {
            for (std::size_t i = at; i + 1 < size_; ++i) (*this)[i] = std::move((*this)[i + 1]);
            (*this)[--size_] = T{};
        }
    }
    // Keeps the first chunk: a list filled again at once (a look-up opened per record) asks for
    // no memory.
    void clear() {
        if (!chunks_.empty()) {
            for (std::size_t p = start_; p < start_ + size_ && p < kChunk; ++p) chunks_[0][p] = T{};
            chunks_.resize(1);
        }
        start_ = size_ = 0;
    }

  private:
    static constexpr std::size_t kChunkBits = 8;
    static constexpr std::size_t kChunk = std::size_t{1} << kChunkBits;

    T& slot(std::size_t p) { return chunks_[p >> kChunkBits][p & (kChunk - 1)]; }

    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t start_ = 0;  // the place of the first element in the first chunk
    std::size_t size_ = 0;
};

}  // namespace zv

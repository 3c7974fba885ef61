#include "platform/db/row_blocks.h"

#include <sanitizer/asan_interface.h>

#include <bit>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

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

    std::size_t count() {
        std::lock_guard lock(mutex_);
        return count_;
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

// The kinds a tag holds in its low four bits; its high four bits say how long the value is.
enum Kind : unsigned {
    kEmpty,
    kNull,
    kText,
    kArray,
    kSmallint,
    kInteger,
    kShortInt,
    kByte,
    kWord,
    kLongWord,
    kInt64,
    kBoolean,
    kCurrency,
    kDate,
    kDouble,
};
constexpr TVarType kFixed[] = {varSmallint, varInteger, varShortInt, varByte, varWord,  varLongWord,
                               varInt64,    varBoolean, varCurrency, varDate, varDouble};
// A text of up to this many bytes keeps its length in the tag.
constexpr unsigned kShortLength = 14;
constexpr unsigned kLongLength = 15;

// kEmpty for a kind of no fixed size.
unsigned fixedKind(TVarType t) {
    switch (t) {
        case varSmallint:
            return kSmallint;
        case varInteger:
            return kInteger;
        case varShortInt:
            return kShortInt;
        case varByte:
            return kByte;
        case varWord:
            return kWord;
        case varLongWord:
            return kLongWord;
        case varInt64:
            return kInt64;
        case varBoolean:
            return kBoolean;
        case varCurrency:
            return kCurrency;
        case varDate:
            return kDate;
        case varDouble:
            return kDouble;
        default:
            return kEmpty;
    }
}

// Integers as zigzag (small negatives stay short); a double's bits turned round, so that the
// zero bytes at the end of a round number's mantissa are the ones left out.
std::uint64_t packBits(unsigned kind, std::int64_t bits) {
    const auto u = static_cast<std::uint64_t>(bits);
    if (kind == kDouble) return __builtin_bswap64(u);
    return (u << 1) ^ static_cast<std::uint64_t>(bits >> 63);
}
std::int64_t unpackBits(unsigned kind, std::uint64_t u) {
    if (kind == kDouble) return static_cast<std::int64_t>(__builtin_bswap64(u));
    return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
}

std::size_t readLength(const std::byte*& at) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = std::to_integer<unsigned>(*at++);
        n |= static_cast<std::size_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return n;
    }
}

}  // namespace

void PackedValues::number(std::uint64_t v, std::size_t n) {
    // All eight bytes are written; only the `n` low ones are counted.
    std::byte* at = room(8);
    for (std::size_t i = 0; i < 8; ++i) at[i] = static_cast<std::byte>(v >> (8 * i));
    used_ += n;
}

void PackedValues::length(std::size_t n) {
    std::byte* at = room(10);
    do {
        const auto low = static_cast<unsigned>(n & 0x7F);
        n >>= 7;
        *at++ = static_cast<std::byte>(low | (n ? 0x80 : 0));
        ++used_;
    } while (n);
}

void PackedValues::addNull() {
    tag(kNull, 0);
    ++count_;
}

void PackedValues::addText(std::string_view text) {
    if (text.size() <= kShortLength) {
        tag(kText, static_cast<unsigned>(text.size()));
    } else {
        tag(kText, kLongLength);
        length(text.size());
    }
    if (!text.empty()) std::memcpy(room(text.size()), text.data(), text.size());
    used_ += text.size();
    ++count_;
}

void PackedValues::add(const Variant& value) {
    const TVarType t = value.type();
    if (t == varEmpty || t == varNull) {
        tag(t == varEmpty ? kEmpty : kNull, 0);
        ++count_;
    } else if (const unsigned kind = fixedKind(t); kind != kEmpty) {
        const std::uint64_t u = packBits(kind, value.bits());
        const auto n = static_cast<unsigned>((std::bit_width(u) + 7) / 8);
        tag(kind, n);
        number(u, n);
        ++count_;
    } else if (t == varArray) {
        tag(kArray, 0);
        length(value.arraySize());
        const std::size_t outer = count_;
        for (std::size_t i = 0; i < value.arraySize(); ++i) add(value[i]);
        count_ = outer + 1;
    } else if (t == varString) {
        addText(value.textView());
    } else {
        addText(value.AsString());
    }
}

Variant PackedValues::read(const std::byte*& at) {
    const auto t = std::to_integer<unsigned>(*at++);
    const unsigned kind = t & 0x0F;
    const unsigned info = t >> 4;
    switch (kind) {
        case kEmpty:
            return Variant();
        case kNull:
            return Null();
        case kText: {
            const std::size_t n = info == kLongLength ? readLength(at) : info;
            std::string_view text(reinterpret_cast<const char*>(at), n);
            at += n;
            return Variant(text);
        }
        case kArray: {
            std::vector<Variant> items(readLength(at));
            for (Variant& item : items) item = read(at);
            return Variant::array(std::move(items));
        }
        default: {
            std::uint64_t u = 0;
            for (unsigned i = 0; i < info; ++i)
                u |= static_cast<std::uint64_t>(std::to_integer<unsigned>(at[i])) << (8 * i);
            at += info;
            return Variant::fromBits(kFixed[kind - kSmallint], unpackBits(kind, u));
        }
    }
}

void PackedValues::skip(const std::byte*& at) {
    const auto t = std::to_integer<unsigned>(*at++);
    const unsigned kind = t & 0x0F;
    const unsigned info = t >> 4;
    switch (kind) {
        case kEmpty:
        case kNull:
            return;
        case kText:
            at += info == kLongLength ? readLength(at) : info;
            return;
        case kArray:
            for (std::size_t n = readLength(at); n > 0; --n) skip(at);
            return;
        default:
            at += info;
    }
}

Variant PackedValues::readAt(const std::byte* row, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) skip(row);
    return read(row);
}

void* RowBlockMemory::takeFull() {
    if (void* kept = keptBlocks().take()) return kept;
    return ::operator new(kFullBytes);
}

std::size_t RowBlockMemory::keptBytes() {
    return keptBlocks().count() * kFullBytes;
}

void RowBlockMemory::giveFull(void* block) noexcept {
    if (!keptBlocks().keep(block)) ::operator delete(block);
}

}  // namespace zv

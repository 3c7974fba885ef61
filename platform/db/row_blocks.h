#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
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
    // The bytes of the full blocks kept for the next result: measurements of what rows hold leave
    // them out.
    static std::size_t keptBytes();

  protected:
    // Raises std::bad_alloc when there is no memory.
    static void* takeFull();
    static void giveFull(void* block) noexcept;
};

// A packed value where it lies, no variant made: its kind as a variant's, its 64 bits (the
// fixed-size kinds, as Variant::bits gives them) or its text, which points into the row. An array
// is only read whole (Variant).
struct PackedCell {
    TVarType type = varNull;
    std::int64_t bits = 0;
    std::string_view text;

    bool isClear() const { return type == varNull || type == varEmpty; }
    bool isFixed() const {
        return type != varNull && type != varEmpty && type != varString && type != varArray;
    }
    // The value of a fixed-size kind (or null or empty), made where it is needed: no memory of
    // its own.
    Variant fixed() const {
        if (type == varNull) return Null();
        if (type == varEmpty) return Variant();
        return Variant::fromBits(type, bits);
    }
};

// The values of a row packed one after the other: a tag byte (the kind, and a length when it is
// short) and then only the bytes the value needs. A null costs one byte, a small amount four, a
// short text its length and one; a row of many columns costs close to its data.
class PackedValues {
  public:
    void clear() {
        used_ = 0;
        count_ = 0;
    }
    void add(const Variant& value);
    // A text value, straight from where it was read.
    void addText(std::string_view text) {
        const std::size_t n = text.size();
        std::byte* at = room(n + 11);
        std::size_t head = 1;
        if (n <= kShortLength) {
            at[0] = tagOf(kText, static_cast<unsigned>(n));
        } else {
            at[0] = tagOf(kText, kLongLength);
            for (std::size_t left = n;; left >>= 7) {
                const auto low = static_cast<unsigned>(left & 0x7F);
                at[head++] = static_cast<std::byte>(low | (left >> 7 ? 0x80 : 0));
                if (!(left >> 7)) break;
            }
        }
        if (n) std::memcpy(at + head, text.data(), n);
        used_ += head + n;
        ++count_;
    }
    void addNull() {
        *room(1) = tagOf(kNull, 0);
        ++used_;
        ++count_;
    }
    // Values straight from where they were read, packed as the variant of their kind would be:
    // an integer as varInteger when 32 bits hold it, else as varInt64.
    void addInteger(std::int64_t v) {
        fixed(v >= INT32_MIN && v <= INT32_MAX ? kInteger : kInt64, zigzag(v));
    }
    void addDouble(double v) { fixed(kDouble, __builtin_bswap64(std::bit_cast<std::uint64_t>(v))); }
    void addCurrency(Currency v) { fixed(kCurrency, zigzag(v.raw())); }
    void addDate(TDateTime v) { fixed(kDate, zigzag(v.milliseconds())); }
    void addBoolean(bool v) { fixed(kBoolean, v ? 2 : 0); }
    std::size_t count() const { return count_; }
    std::span<const std::byte> bytes() const { return {bytes_.data(), used_}; }

    // The value packed at `at`, which moves past it.
    static Variant read(const std::byte*& at) {
        const auto t = std::to_integer<unsigned>(*at);
        const unsigned kind = t & 0x0F;
        if (kind < kSmallint) return readUnsized(at);
        const std::int64_t v = fixedBits(at);
        // The kinds a table's columns give, made straight; the others by their bits.
        switch (kind) {
            case kInteger:
                if (v >= INT32_MIN && v <= INT32_MAX) return Variant(static_cast<int>(v));
                break;
            case kInt64:
                return Variant(static_cast<long long>(v));
            case kCurrency:
                return Variant(Currency::fromRaw(v));
            case kDate:
                return Variant(TDateTime::fromMilliseconds(v));
            case kDouble:
                return Variant(std::bit_cast<double>(v));
            default:
                break;
        }
        return fromBits(kind, v);
    }
    // The value packed at `at` where it lies, which moves past it; an array reads as its kind
    // only, to be read whole by read().
    static PackedCell cell(const std::byte*& at) {
        const auto t = std::to_integer<unsigned>(*at);
        const unsigned kind = t & 0x0F;
        if (kind >= kSmallint) {
            const TVarType type = kFixed[kind - kSmallint];
            return PackedCell{type, fixedBits(at), {}};
        }
        if (kind == kText) {
            ++at;
            const unsigned info = t >> 4;
            const std::size_t n = info == kLongLength ? readLength(at) : info;
            const std::string_view text(reinterpret_cast<const char*>(at), n);
            at += n;
            return PackedCell{varString, 0, text};
        }
        if (kind == kArray) {
            skip(at);
            return PackedCell{varArray, 0, {}};
        }
        ++at;
        return PackedCell{kind == kNull ? varNull : varEmpty, 0, {}};
    }
    static void skip(const std::byte*& at) {
        const auto t = std::to_integer<unsigned>(*at++);
        const unsigned kind = t & 0x0F;
        const unsigned info = t >> 4;
        if (kind == kText)
            at += info == kLongLength ? readLength(at) : info;
        else if (kind == kArray)
            for (std::size_t n = readLength(at); n > 0; --n) skip(at);
        else if (kind != kEmpty && kind != kNull)
            at += info;
    }
    // The value `index` of the packed row at `row`.
    static Variant readAt(const std::byte* row, std::size_t index);

  private:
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
    // A text of up to this many bytes keeps its length in the tag.
    static constexpr unsigned kShortLength = 14;
    static constexpr unsigned kLongLength = 15;

    // The variant kinds of the fixed-size tags, from kSmallint on.
    static constexpr TVarType kFixed[] = {varSmallint, varInteger,  varShortInt, varByte,
                                          varWord,     varLongWord, varInt64,    varBoolean,
                                          varCurrency, varDate,     varDouble};

    // Empty, null, text and array values.
    static Variant readUnsized(const std::byte*& at);
    static Variant fromBits(unsigned kind, std::int64_t bits) {
        return Variant::fromBits(kFixed[kind - kSmallint], bits);
    }
    // The 64 bits of the fixed-size value at `at`, which moves past it: a double's bits as
    // they were, an integer's undone from its zigzag.
    static std::int64_t fixedBits(const std::byte*& at) {
        const auto t = std::to_integer<unsigned>(*at);
        const unsigned info = t >> 4;
        std::uint64_t u = 0;
        for (unsigned i = 0; i < info; ++i)
            u |= static_cast<std::uint64_t>(std::to_integer<unsigned>(at[1 + i])) << (8 * i);
        at += 1 + info;
        if ((t & 0x0F) == kDouble) return static_cast<std::int64_t>(__builtin_bswap64(u));
        return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
    }
    static std::byte tagOf(unsigned kind, unsigned info) {
        return static_cast<std::byte>(kind | (info << 4));
    }
    // Integers as zigzag: small negatives stay short.
    static std::uint64_t zigzag(std::int64_t v) {
        return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
    }
    static std::size_t readLength(const std::byte*& at) {
        std::size_t n = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = std::to_integer<unsigned>(*at++);
            n |= static_cast<std::size_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return n;
        }
    }
    // Room for `n` more bytes at the end, which the caller writes before it counts them used.
    std::byte* room(std::size_t n) {
        if (bytes_.size() - used_ < n) [[unlikely]]
            grow(n);
        return bytes_.data() + used_;
    }
    void grow(std::size_t n);
    // The tag, then the low bytes of `u` up to its highest one that is not zero.
    void fixed(unsigned kind, std::uint64_t u) {
        const auto n = static_cast<unsigned>((std::bit_width(u) + 7) / 8);
        // All eight bytes are written; only the `n` low ones are counted.
        std::byte* at = room(9);
        at[0] = tagOf(kind, n);
        // Lowest byte first.
        if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap64(u);
        std::memcpy(at + 1, &u, sizeof u);
        used_ += 1 + n;
        ++count_;
    }
    void length(std::size_t n);

    // Grown ahead of need: only the first used_ bytes are the row's.
    std::vector<std::byte> bytes_;
    std::size_t used_ = 0;
    std::size_t count_ = 0;
};

// The records of a dataset: each a `Head`, held in blocks that never move, with its packed values
// in blocks of bytes beside them. Reading a row costs no allocation of its own; blocks grow from a
// few rows (a look-up reads one) to kFullBytes.
template <typename Head>
class RowBlocks : RowBlockMemory {
  public:
    RowBlocks() = default;
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;
    ~RowBlocks() {
        freeHeads();
        freeBytes();
    }

    // Releases every row. The first blocks stay: a dataset opened again and again (a look-up
    // per record) then asks for no memory.
    void reset() {
        if (!heads_.empty() && !heads_.front().full) {
            destroyHeads(heads_.front());
            heads_.front().used = 0;
            for (std::size_t i = 1; i < heads_.size(); ++i) {
                destroyHeads(heads_[i]);
                freeBlock(heads_[i]);
            }
            heads_.resize(1);
        } else {
            freeHeads();
        }
        // A long row's own block is not kept: the next result need not hold its memory.
        if (!bytes_.empty() && !bytes_.front().full && bytes_.front().size < kFullBytes) {
            bytes_.front().used = 0;
            for (std::size_t i = 1; i < bytes_.size(); ++i) freeBlock(bytes_[i]);
            bytes_.resize(1);
        } else {
            freeBytes();
        }
        free_.clear();
    }

    // A new row: a fresh head.
    Head* add() {
        if (!free_.empty()) {
            Head* row = free_.back();
            free_.pop_back();
            return row;
        }
        if (heads_.empty() || heads_.back().used == heads_.back().size) newHeadBlock();
        Block& b = heads_.back();
        // The constructor cannot throw.
        Head* head = ::new (b.memory + b.used) Head();
        b.used += kHeadBytes;
        return head;
    }
    // The row's head is made afresh; a later add takes its place. Its bytes stay unused until
    // the next reset.
    void release(Head* row) noexcept {
        if (!row) return;
        *row = Head();
        try {
            free_.push_back(row);
        } catch (const std::bad_alloc&) {
            // Not reused, then: the head stays empty until the blocks go.
        }
    }

    // `n` bytes that stay where they are until the next reset.
    std::byte* bytes(std::size_t n) {
        if (n > kFullBytes / 4) {
            // A long row has a block of its own, put before the one being filled.
            if (bytes_.size() == bytes_.capacity()) bytes_.reserve(bytes_.size() * 2 + 4);
            Block own = allocate(n);
            own.used = n;
            bytes_.insert(bytes_.empty() ? bytes_.end() : bytes_.end() - 1, own);
            return own.memory;
        }
        if (bytes_.empty() || bytes_.back().size - bytes_.back().used < n) newBytesBlock(n);
        Block& b = bytes_.back();
        std::byte* at = b.memory + b.used;
        b.used += n;
        return at;
    }

  private:
    struct Block {
        std::byte* memory = nullptr;
        std::size_t size = 0;
        std::size_t used = 0;
        bool full = false;  // kFullBytes long, to be kept for the next result
    };
    static constexpr std::size_t kHeadBytes = (sizeof(Head) + alignof(std::max_align_t) - 1) /
                                              alignof(std::max_align_t) * alignof(std::max_align_t);
    static constexpr std::size_t kFirstBytes = 1024;

    static Block allocate(std::size_t size) {
        const bool full = size == kFullBytes;
        void* memory = full ? takeFull() : ::operator new(size);
        return Block{static_cast<std::byte*>(memory), size, 0, full};
    }
    void push(std::vector<Block>& blocks, std::size_t size) {
        // Room first: once the memory is taken, noting it cannot fail.
        if (blocks.size() == blocks.capacity()) blocks.reserve(blocks.size() * 2 + 4);
        blocks.push_back(allocate(size));
    }
    void newHeadBlock() {
        const std::size_t size = heads_.empty() ? 4 * kHeadBytes : heads_.back().size * 2;
        push(heads_, std::min(size, kFullBytes / kHeadBytes * kHeadBytes));
    }
    // A block that holds at least `n` bytes (n is at most kFullBytes / 4).
    void newBytesBlock(std::size_t n) {
        std::size_t size = bytes_.empty() ? kFirstBytes : bytes_.back().size * 2;
        while (size < n) size *= 2;
        if (size >= kFullBytes / 2) size = kFullBytes;
        push(bytes_, size);
    }

    static void destroyHeads(const Block& b) noexcept {
        for (std::size_t at = 0; at < b.used; at += kHeadBytes)
            std::launder(reinterpret_cast<Head*>(b.memory + at))->~Head();
    }
    static void freeBlock(const Block& b) noexcept {
        if (b.full)
            giveFull(b.memory);
        else
            ::operator delete(b.memory);
    }
    void freeHeads() noexcept {
        for (const Block& b : heads_) {
            destroyHeads(b);
            freeBlock(b);
        }
        heads_.clear();
    }
    void freeBytes() noexcept {
        for (const Block& b : bytes_) freeBlock(b);
        bytes_.clear();
    }

    std::vector<Block> heads_;
    std::vector<Block> bytes_;
    std::vector<Head*> free_;
};

}  // namespace zv

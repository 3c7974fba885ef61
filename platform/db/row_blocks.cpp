/*
 * Packs variants into tagged bytes, unpacks the kinds whose length varies, and keeps a
 * process-wide stock of full row blocks. Packing goes through add(), which picks a tag and leaves
 * the payload to the inline writers; read() comes back here for empty, null, text and array
 * values. Row stores draw full blocks from the stock and return them to it under one mutex, with
 * operator new and delete as the fallback when it is empty or full.
 */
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
        // The poison set by keep() must come off before the block is handed out. Its bytes are
        // whatever the last holder left, not zeros.
        ASAN_UNPOISON_MEMORY_REGION(block, RowBlockMemory::kFullBytes);
        return block;
    }
    bool keep(void* block) {
        std::lock_guard lock(mutex_);
        // On false the caller still owns the block and has to free it, as giveFull() does.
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

}  // namespace

void PackedValues::grow(std::size_t n) {
    // Doubling keeps repeated appends cheap, and the second operand covers a value larger than
    // that: an empty row asked for 9 bytes gets 73. Resizing may move the bytes, so a pointer from
    // an earlier room() is stale afterwards.
    bytes_.resize(std::max(bytes_.size() * 2, used_ + n + 64));
}

void PackedValues::length(std::size_t n) {
    // Ten bytes hold any 64-bit length at seven bits each. 300 is written as 0xAC 0x02, and zero
    // still takes one byte.
    std::byte* at = room(10);
    do {
        const auto low = static_cast<unsigned>(n & 0x7F);
        n >>= 7;
        *at++ = static_cast<std::byte>(low | (n ? 0x80 : 0));
        ++used_;
    } while (n);
}

void PackedValues::add(const Variant& value) {
    switch (value.type()) {
        case varEmpty:
            *room(1) = tagOf(kEmpty, 0);
            ++used_;
            ++count_;
            return;
        case varNull:
            addNull();
            return;
        case varSmallint:
            fixed(kSmallint, zigzag(value.bits()));
            return;
        case varInteger:
            fixed(kInteger, zigzag(value.bits()));
            return;
        case varShortInt:
            fixed(kShortInt, zigzag(value.bits()));
            return;
        case varByte:
            fixed(kByte, zigzag(value.bits()));
            return;
        case varWord:
            fixed(kWord, zigzag(value.bits()));
            return;
        case varLongWord:
            fixed(kLongWord, zigzag(value.bits()));
            return;
        case varInt64:
            fixed(kInt64, zigzag(value.bits()));
            return;
        case varBoolean:
            fixed(kBoolean, zigzag(value.bits()));
            return;
        case varCurrency:
            fixed(kCurrency, zigzag(value.bits()));
            return;
        case varDate:
            fixed(kDate, zigzag(value.bits()));
            return;
        case varDouble:
            addDouble(value.AsFloat());
            return;
        case varArray: {
            *room(1) = tagOf(kArray, 0);
            ++used_;
            length(value.arraySize());
            // The nested add() calls count every item, but an array is one value of its row: with
            // 5 values before it, count_ ends at 6 however many items it has.
            const std::size_t outer = count_;
            for (std::size_t i = 0; i < value.arraySize(); ++i) add(value[i]);
            count_ = outer + 1;
            return;
        }
        case varString:
            addText(value.textView());
            return;
        default:
            // Any other kind is stored as its text, so it reads back as a string and not as its
            // original type.
            addText(value.AsString());
    }
}

Variant PackedValues::readUnsized(const std::byte*& at) {
    const auto t = std::to_integer<unsigned>(*at++);
    const unsigned info = t >> 4;
    switch (t & 0x0F) {
        case kText: {
            // Tag 0x52 is a text of five bytes; 0xF2 says the length follows the tag.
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
        case kNull:
            return Null();
        default:
            return Variant();
    }
}

Variant PackedValues::readAt(const std::byte* row, std::size_t index) {
    // Values have no index, so each earlier one is stepped over. The row must hold more than
    // `index` values, as no end is checked.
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

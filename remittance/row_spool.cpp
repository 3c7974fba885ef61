/*
 * Copies the rows of a query walk into a temporary file and hands them out again later. A
 * recording encodes each row into a buffer for its key, appends full buffers at the end of the
 * file and, on commit, enters the list of pieces in the map of walks. Replay loads those pieces
 * one by one and shows each row through a view that decodes columns on request. The spool owns the
 * descriptor, the end offset and the flag that admits one recording at a time. Failures are
 * returned as values, so that the caller can go back to the database.
 */
#include "remittance/row_spool.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/db/field.h"

namespace zv::remessa {

namespace {

// Every row is its length (4 bytes) and then each column: a tag and the value's bytes; a value of
// fixed size is its kind (1 byte) and its 64 bits.
enum Tag : unsigned char { kNull, kFixed, kText };

constexpr size_t kChunk = 1 << 16;

// Bytes go out in the machine's own order, since the process that writes them is the one that
// reads them back.
void put64(std::string& out, int64_t v) {
    char b[8];
    std::memcpy(b, &v, 8);
    out.append(b, 8);
}

int64_t get64(const char* p) {
    int64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// False for a value of a kind the file does not hold.
bool encode(std::string& out, const PackedCell& v) {
    // With its tag, a null takes 1 byte, a fixed value 1 + 1 + 8 = 10, and the text "ABC" 1 + 4 +
    // 3 = 8. placeUpTo() and decode() rely on these same sizes, so the three must change together.
    const TVarType t = v.type;
    if (v.isClear()) {
        out += static_cast<char>(kNull);
    } else if (Variant::fixedSize(t)) {
        out += static_cast<char>(kFixed);
        out += static_cast<char>(t);
        put64(out, v.bits);
    } else if (t == varString) {
        const std::string_view s = v.text;
        if (s.size() > UINT32_MAX) return false;
        out += static_cast<char>(kText);
        const auto n = static_cast<uint32_t>(s.size());
        char b[4];
        std::memcpy(b, &n, 4);
        out.append(b, 4);
        out += s;
    } else {
        return false;
    }
    return true;
}

// A kept row, its columns decoded when they are asked for; the places of its columns are found
// as far as they are asked for.
class SpooledRow : public RowView {
  public:
    explicit SpooledRow(const ColumnIndex& columns)
        : columns_(columns), offsets_(static_cast<size_t>(columns.count())) {}

    // Forgets the places found in the previous row but keeps the vector, so one object serves a
    // whole replay. The bytes are not copied and must stay in place while the row is used.
    void reset(const char* data, size_t size) {
        data_ = data;
        size_ = size;
        found_ = 0;
        next_ = 0;
        broken_ = false;
    }
    // False when the bytes are not a whole row of these columns.
    bool complete() { return placeUpTo(offsets_.size()) && next_ == size_; }

    CellValue value(std::string_view column) const override {
        const int i = columns_.indexOf(column);
        if (i < 0) throw MissingColumn(std::string(column));
        if (!placeUpTo(static_cast<size_t>(i) + 1)) return CellValue(Null());
        const char* p = data_ + offsets_[static_cast<size_t>(i)];
        // A text is seen where the kept row lies, as a query row's is.
        if (static_cast<unsigned char>(*p) == kText && !columns_.boolean(i)) {
            uint32_t n;
            std::memcpy(&n, p + 1, 4);
            return CellValue::textView(std::string_view(p + 5, n));
        }
        // Fixed values, nulls and texts in boolean columns are decoded to a Variant first, so that
        // cellOf() can apply the column's boolean flag.
        return cellOf(decode(offsets_[static_cast<size_t>(i)]), columns_.boolean(i));
    }
    bool hasColumn(std::string_view column) const override { return columns_.indexOf(column) >= 0; }

  private:
    Variant decode(size_t at) const {
        const char* p = data_ + at;
        switch (static_cast<unsigned char>(*p)) {
            case kFixed:
                return Variant::fromBits(static_cast<TVarType>(static_cast<unsigned char>(p[1])),
                                         get64(p + 2));
            case kText: {
                uint32_t n;
                std::memcpy(&n, p + 1, 4);
                return Variant(std::string_view(p + 5, n));
            }
            default:
                return Null();
        }
    }

    // Finds the places of the first n columns; false (and broken) when the bytes end before.
    bool placeUpTo(size_t n) const {
        // Columns vary in length, so one is found only by stepping over those before it. found_
        // and next_ remember how far that went, and a later call resumes there.
        while (found_ < n) {
            if (broken_ || next_ >= size_) return broken_ = true, false;
            const size_t p = next_;
            size_t need = 1;
            switch (static_cast<unsigned char>(data_[p])) {
                case kNull:
                    break;
                case kFixed:
                    need += 9;
                    break;
                case kText: {
                    // The length field must lie inside the row before it is read; the test below
                    // then covers the text itself. Comparing what is left, rather than adding to
                    // p, cannot overflow.
                    if (size_ - p < 5) return broken_ = true, false;
                    uint32_t len;
                    std::memcpy(&len, data_ + p + 1, 4);
                    need += 4 + static_cast<size_t>(len);
                    break;
                }
                default:
                    return broken_ = true, false;
            }
            if (size_ - p < need) return broken_ = true, false;
            offsets_[found_++] = p;
            next_ = p + need;
        }
        return true;
    }

    const ColumnIndex& columns_;
    mutable std::vector<size_t> offsets_;
    const char* data_ = nullptr;
    size_t size_ = 0;
    mutable size_t found_ = 0;
    mutable size_t next_ = 0;
    mutable bool broken_ = false;
};

}  // namespace

RowSpool::RowSpool() = default;

RowSpool::~RowSpool() {
    if (fd_ >= 0) ::close(fd_);
}

bool RowSpool::open() {
    if (fd_ >= 0) return true;
    // A failed attempt is remembered, so later walks do not try again to create the file.
    if (unusable_) return false;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (!ec) {
        // Unnamed, so that nothing is left behind however the run ends.
        fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        // Not every file system supports O_TMPFILE. The fallback makes a named file and unlinks it
        // at once; the descriptor keeps it usable until it is closed.
        if (fd_ < 0) {
            std::string name = (dir / "zorvafin-itens-XXXXXX").string();
            fd_ = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd_ >= 0) ::unlink(name.c_str());
        }
    }
    unusable_ = fd_ < 0;
    return !unusable_;
}

bool RowSpool::writeAt(int64_t offset, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset) + static_cast<off_t>(done));
        // An interrupted write is repeated and a short one continued from where it stopped. A
        // result of 0 counts as failure, or the loop might never end.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

RowSpool::Recording RowSpool::record(const std::string& key, const TDataSet& dataSet) {
    // The old rows go even when nothing new can be kept, so a replay cannot give rows from an
    // earlier walk. The empty Recording returned below ignores add() and answers false to
    // commit().
    walks_.erase(key);
    if (recording_ || !open()) return {};
    return Recording(this, key, &dataSet);
}

RowSpool::Recording::Recording(RowSpool* spool, std::string key, const TDataSet* dataSet)
    : spool_(spool),
      key_(std::move(key)),
      dataSet_(dataSet),
      columns_(std::make_shared<const ColumnIndex>(*dataSet)) {
    spool_->recording_ = true;
}

RowSpool::Recording::Recording(Recording&& o) noexcept
    : spool_(o.spool_),
      key_(std::move(o.key_)),
      dataSet_(o.dataSet_),
      columns_(std::move(o.columns_)),
      pending_(std::move(o.pending_)),
      ownSlot_(o.ownSlot_) {
    // The source lets go of the spool; otherwise its destructor would clear recording_ while the
    // new object is still keeping rows.
    o.spool_ = nullptr;
}

RowSpool::Recording::~Recording() {
    stop();
}

// Drops every key of the recording, not just one. Pieces already written stay in the file, but no
// walk refers to them.
void RowSpool::Recording::stop() {
    if (spool_) spool_->recording_ = false;
    spool_ = nullptr;
    pending_.clear();
}

size_t RowSpool::Recording::slot(const std::string& key) {
    for (size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i].first == key) return i;
    // First use of a key in this recording, so what an earlier walk left under it is dropped. The
    // index returned stays valid until stop(), because pending_ only grows until then.
    if (spool_) spool_->walks_.erase(key);
    pending_.emplace_back(key, Pending{});
    return pending_.size() - 1;
}

void RowSpool::Recording::add() {
    if (!ownSlot_) ownSlot_ = slot(key_);
    add(*ownSlot_);
}

void RowSpool::Recording::add(size_t slot) {
    if (!spool_ || slot >= pending_.size()) return;
    Pending& p = pending_[slot].second;
    std::string& buffer = p.buffer;
    if (buffer.capacity() < kChunk) buffer.reserve(kChunk + 4096);
    const size_t rowStart = buffer.size();
    // Room for the row's length, filled in once the columns are encoded. The place is kept as an
    // index because appending may move the buffer.
    buffer.append(4, '\0');
    const int columns = dataSet_->FieldCount();
    if (const std::byte* at = dataSet_->currentRow()) {
        for (int i = 0; i < columns; ++i)
            if (!encode(buffer, PackedValues::cell(at))) return stop();
    } else {
        for (int i = 0; i < columns; ++i)
            if (!encode(buffer, dataSet_->Fields(i).cell())) return stop();
    }
    const size_t length = buffer.size() - rowStart - 4;
    if (length > UINT32_MAX) return stop();
    const auto n = static_cast<uint32_t>(length);
    std::memcpy(buffer.data() + rowStart, &n, 4);
    ++p.rows;
    // Flushing happens only between rows, which is why a piece never splits one.
    if (buffer.size() >= kChunk && !flush(p)) stop();
}

// The key's rows go to the end of the file as one piece of it.
bool RowSpool::Recording::flush(Pending& p) {
    if (p.buffer.empty()) return true;
    if (!spool_->writeAt(spool_->end_, p.buffer)) return false;
    p.extents.push_back({spool_->end_, static_cast<int64_t>(p.buffer.size())});
    // The end moves only after a complete write, so the bytes of a failed one are overwritten by
    // the next.
    spool_->end_ += static_cast<int64_t>(p.buffer.size());
    p.buffer.clear();
    return true;
}

bool RowSpool::Recording::commit() {
    if (!spool_) return false;
    // Everything is written before any key is entered in walks_, so a full disk cannot leave some
    // keys kept and others missing.
    for (auto& [key, p] : pending_)
        if (!flush(p)) {
            stop();
            return false;
        }
    // A key the walk gave no row is kept with none.
    if (pending_.empty() && !key_.empty()) pending_.emplace_back(key_, Pending{});
    for (auto& [key, p] : pending_)
        spool_->walks_[key] = Walk{columns_, std::move(p.extents), p.rows};
    stop();
    return true;
}

RowSpool::Replay RowSpool::replay(const std::string& key, const RowFn& fn, int64_t& delivered) {
    delivered = 0;
    const auto it = walks_.find(key);
    if (it == walks_.end()) return Replay::NotKept;
    // A copy, because fn may record the same key again, which erases the entry while its pieces
    // and columns are still in use here.
    const Walk walk = it->second;
    SpooledRow row(*walk.columns);
    std::string buffer;
    // Reads a whole piece: it holds whole rows, and is a chunk and at most one row long.
    auto load = [&](const Extent& e) {
        buffer.resize(static_cast<size_t>(e.bytes));
        size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t n = ::pread(fd_, buffer.data() + done, buffer.size() - done,
                                      static_cast<off_t>(e.offset) + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    };
    int64_t read = 0;
    bool whole = true;
    for (const Extent& e : walk.extents) {
        if (!load(e)) {
            whole = false;
            break;
        }
        size_t pos = 0;
        while (pos < buffer.size()) {
            uint32_t length = 0;
            if (buffer.size() - pos < 4) break;
            std::memcpy(&length, buffer.data() + pos, 4);
            if (buffer.size() - pos - 4 < length) break;
            row.reset(buffer.data() + pos + 4, length);
            // Any early exit from this loop leaves pos short of the buffer's end, which is what
            // marks the piece as damaged below.
            if (!row.complete()) break;
            pos += 4 + length;
            ++read;
            // read counts the row before the call and delivered after it, so a row whose fn throws
            // is not counted as given.
            fn(row);
            ++delivered;
        }
        if (pos != buffer.size()) {
            whole = false;
            break;
        }
    }
    // The row count must match as well. On failure the walk is forgotten, and delivered tells the
    // caller how many rows to skip: after 120 rows given, the database takes over at the 121st.
    if (whole && read == walk.rows) return Replay::Done;
    walks_.erase(key);
    return Replay::Failed;
}

}  // namespace zv::remessa

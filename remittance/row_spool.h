#pragma once
// Rows of the query walks a run repeats, kept in an unnamed temporary file: a walk already read
// is walked again from there instead of asking the database a second time, and only the row at
// hand is held in memory. Keeping is never needed for a run to go on: a walk that cannot be kept
// (no temporary file, a full disk, a value of a kind not kept) is read from the database again.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "remittance/query_row.h"
#include "remittance/remittance_run.h"

namespace zv::remessa {

class RowSpool {
    // Rows of one key lie in pieces of the file, each of whole rows.
    struct Extent {
        int64_t offset = 0;
        int64_t bytes = 0;
    };

  public:
    RowSpool();
    ~RowSpool();
    RowSpool(const RowSpool&) = delete;
    RowSpool& operator=(const RowSpool&) = delete;

    // Keeps the rows of one walk of an open dataset, as they are read, under one key or under
    // several (the lots of a batch read at once): add() or add(slot(key)) on each row to keep, then
    // commit() once the walk has gone through every row. A walk not committed is forgotten.
    class Recording {
      public:
        Recording() = default;
        Recording(Recording&& other) noexcept;
        Recording& operator=(Recording&&) = delete;
        ~Recording();
        // Keeps the row at hand under the recording's key, or under the key of `slot` (slot(key)
        // once, for a key that comes back row after row).
        void add();
        void add(size_t slot);
        size_t slot(const std::string& key);
        // Every key's rows are kept; false when nothing could be (the walk is then forgotten).
        bool commit();
        bool keeping() const { return spool_ != nullptr; }

      private:
        friend class RowSpool;
        // A key's rows not yet in the file, and its pieces that are.
        struct Pending {
            std::string buffer;
            std::vector<Extent> extents;
            int64_t rows = 0;
        };
        Recording(RowSpool* spool, std::string key, const TDataSet* dataSet);
        bool flush(Pending& p);
        void stop();
        RowSpool* spool_ = nullptr;  // nullptr: nothing is kept
        std::string key_;
        const TDataSet* dataSet_ = nullptr;
        std::shared_ptr<const ColumnIndex> columns_;
        std::vector<std::pair<std::string, Pending>> pending_;
        std::optional<size_t> ownSlot_;
    };

    // Starts keeping the walk of `dataSet` (open) under `key` (or under the keys add() names),
    // replacing what was kept under them; nothing is kept while another walk is.
    Recording record(const std::string& key, const TDataSet& dataSet);

    enum class Replay {
        NotKept,  // nothing under the key: walk the database
        Done,     // every kept row was given to the function
        Failed,   // the file could not be read back: `delivered` rows were given, the rest are
                  // to come from the database
    };
    // Gives each row kept under `key` to `fn`, in the order they were read (`delivered` counts
    // the rows given); a row's values hold while `fn` runs. Errors of `fn` leave as they are
    // raised.
    Replay replay(const std::string& key, const RowFn& fn, int64_t& delivered);
    // Forgets every kept walk (none is being kept).
    void forget() {
        walks_.clear();
        end_ = 0;
    }
    // Whether rows are kept under `key`.
    bool kept(const std::string& key) const { return walks_.count(key) != 0; }

  private:
    struct Walk {
        std::shared_ptr<const ColumnIndex> columns;
        std::vector<Extent> extents;
        int64_t rows = 0;
    };
    bool open();
    bool writeAt(int64_t offset, const std::string& bytes);

    int fd_ = -1;
    bool unusable_ = false;   // the temporary file could not be made
    bool recording_ = false;  // one walk is kept at a time
    int64_t end_ = 0;         // of what is written in the file
    std::map<std::string, Walk> walks_;
};

}  // namespace zv::remessa

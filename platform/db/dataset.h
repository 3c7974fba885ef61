#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/db/chunked_list.h"
#include "platform/db/dataset_events.h"
#include "platform/db/field.h"
#include "platform/db/field_store.h"
#include "platform/db/row_blocks.h"
#include "platform/rtl/variant.h"

namespace zv {

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// A position that survives scrolling; valid while the record exists.
struct TBookmark {
    std::uint64_t id = 0;
    // Where the record was when the bookmark was taken: looked at first when going back to it.
    long place = -1;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TBookmark a, TBookmark b) { return a.id == b.id; }
};

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;

// Rows with typed fields, a current record, states and events. Rows are held in memory once read,
// unless the dataset is unidirectional: then only the current row is held and the dataset can only
// step forward. Descendants say where rows come from (a query, or nothing for a memory dataset)
// and where a posted or deleted row goes.
class TDataSet : public FieldStore {
  public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    std::string Name;

    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active);
    void Open();
    void Close();

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // Changes whenever the list of fields changes, and is never the same for two datasets: a
    // field looked up by name may be kept while it stays the same.
    std::uint64_t FieldsStamp() const { return fieldsStamp_; }
    TField& Fields(int i) const;
    // Case-insensitive; raises EDatabaseError "Field 'X' not found" for an unknown name.
    TField& FieldByName(const std::string& name) const;
    TField* FindField(const std::string& name) const;

    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty();
    // Reads every remaining row to count them. Unidirectional: the rows read so far, current one
    // included (the total once Eof), and nothing more is read.
    int RecordCount();
    // 1-based; 0 when there is no current record. Unidirectional: the rows read so far.
    int RecNo() const;
    void SetRecNo(int recNo);

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark) const;
    // `keyFields` separated by ';'; several fields take an array variant. Moves to the first match.
    bool Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options = 0);

    // Edit on an empty dataset inserts, as the original does.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Reads the rows again and keeps the current position where it still exists.
    void Refresh();
    // Posts a modified edit buffer, cancels an unmodified one.
    void CheckBrowseMode();
    // A field was written in the current edit or insert.
    bool Modified() const { return modified_; }
    virtual bool CanModify() const { return true; }
    TUpdateStatus UpdateStatus() const;

    // Only the current row is held: Next steps, First runs the rows again from the start (unless
    // still on the first one), and Prior, Last, backward MoveBy, SetRecNo, bookmarks, Locate,
    // Refresh and editing raise EDatabaseError.
    bool IsUniDirectional() const { return uniDirectional_; }

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, OnNewRecord;
    TDataSetNotifyEvent BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;

    // Used by TField and TDataSource.
    TDataSet& fieldsDataSet() override { return *this; }
    const Variant& fieldValue(int index) const override;
    PackedCell fieldCell(int index) const override;
    // The current record's values where they are packed, one after the other
    // (PackedValues::cell reads them in order); nullptr while editing or without a record.
    const std::byte* currentRow() const;
    const Variant& fieldOldValue(int index) const override;
    void setFieldValue(TField& field, Variant value) override;
    bool fieldModified(int index) const override;
    // The program stored this column of the current row by a statement of its own: the row takes
    // the value as read from the database, so it neither counts as changed nor loses the value on
    // cancel. An inserted row is not stored yet and is left alone.
    void setStoredFieldValue(TField& field, const Variant& value);
    void addDataSource(TDataSource* source);
    void removeDataSource(TDataSource* source);

  protected:
    // A record with values of its own: the edit buffer, a deleted row, what a post stores.
    struct Record {
        std::uint64_t id = 0;
        std::vector<Variant> values;
        // As read from the database or last applied; empty for an inserted record.
        std::vector<Variant> original;
        std::vector<bool> changed;
        TUpdateStatus status = usUnmodified;
    };

    // Creates the fields (addField) and prepares the rows.
    virtual void doOpen() = 0;
    virtual void doClose() {}
    // Reads one more row, adding one value per field to `row`; false when no row is left.
    virtual bool fetchRow(PackedValues& row);
    // Stores a posted record; the default keeps it in memory only.
    virtual void doPost(Record& record, bool inserted);
    // Removes a record at its source; returns false to keep it as a deleted row (cached updates).
    virtual bool doDelete(Record& record);
    virtual void checkCanModify() const;
    // Refresh reads the rows again from the source; false keeps them (memory datasets).
    virtual bool reloadable() const { return true; }
    // Makes the next fetchRow start again at the first row, as it was opened; false when the
    // source cannot.
    virtual bool restartRows() { return false; }
    // Only while inactive.
    void setUniDirectional(bool on);
    // Set by doOpen. With a field's index, each fetchRow gives only the value of that field, the
    // key of its row, and a record's whole row is read by fetchKeyedRows when something first
    // reads the record, with the records around it. -1 reads whole rows.
    void setKeysFirst(int keyField) { keyField_ = keyField; }
    bool keysFirst() const { return keyField_ >= 0; }
    // Keys first: the whole rows of the records whose keys are given (each packed as fetchRow
    // packed it), `rows[i]` that of `keys[i]`, one value per field; the row of a key that gives
    // none any more is left empty.
    virtual void fetchKeyedRows(std::span<const std::span<const std::byte>> keys,
                                std::vector<PackedValues>& rows);
    // setStoredFieldValue gave value `index` of record `id` as the database now holds it.
    virtual void storedValueSet(std::uint64_t /*id*/, std::size_t /*index*/,
                                const Variant& /*value*/) {}

    TField& addField(const std::string& name, TFieldType type, int size);
    void destroyFields();
    void dataEvent(TDataEvent event, TField* field = nullptr);
    std::uint64_t newRecordId() { return ++lastRecordId_; }

    // Drops every record, the deleted ones and the log of changes.
    void clearRecords();
    // The records of the log of changes, in its order, each as it stands (a deleted one as it was
    // deleted).
    std::vector<Record> loggedChanges() const;
    // Every record is taken as it stands now; the deleted ones are forgotten.
    void acceptChanges();
    // Modified records take back their original values, inserted ones go, and deleted ones come
    // back after the others.
    void revertChanges();
    bool changesLogged() const { return !changeLog_.empty(); }

  private:
    // What only an edited record has.
    struct RecordChanges {
        std::vector<Variant> original;
        std::vector<bool> changed;
    };
    // A record of the dataset: the head of its row of `rows_`, its values packed. Read keys
    // first and not yet read whole, it holds only its key: `packed` set with no `room`.
    struct StoredRecord {
        std::uint64_t id = 0;
        std::byte* packed = nullptr;
        std::unique_ptr<RecordChanges> changes;
        std::uint32_t room = 0;  // bytes at `packed`
        TUpdateStatus status = usUnmodified;
    };

    // The values of `r`, unpacked.
    std::vector<Variant> valuesOf(const StoredRecord& r) const;
    // Value `index` of `r`; of the current record it is kept unpacked while the record stays.
    const Variant& valueOf(const StoredRecord& r, std::size_t index) const;
    Variant valueAt(const StoredRecord& r, std::size_t index) const;
    // Makes `r` the shown record, none of its values unpacked; false when it has no values.
    bool show(const StoredRecord& r) const;
    void unpackShown(std::size_t index) const;
    // Where value `index` of the shown record starts in its row.
    const std::byte* placeOf(std::size_t index) const {
        if (index < shownPlaces_) return shownValues_[index].at;
        return findPlace(index);
    }
    const std::byte* findPlace(std::size_t index) const;
    Record copyOf(const StoredRecord& r) const;
    // Packs `values` into the row of `stored`, in its place when they fit.
    void pack(StoredRecord& stored, std::span<const Variant> values);
    void packRead(StoredRecord& stored, const PackedValues& row);
    // Moves `record` into `stored`, whose row it fills.
    void store(StoredRecord& stored, Record&& record);
    // A new row holding `record`.
    StoredRecord* newStored(Record&& record);
    void releaseRow(StoredRecord* row);
    void forgetShown() const { shown_ = nullptr; }
    // Keys first: the record holds only its key.
    bool keyOnly(const StoredRecord& r) const { return keyField_ >= 0 && r.packed && !r.room; }
    static std::span<const std::byte> keyOf(const StoredRecord& r);
    // The packed values of `r`, its whole row read first if it held only its key; null when
    // there are none.
    const std::byte* rowOf(const StoredRecord& r) const;
    // Reads the whole rows of the key-only records around the record at `index`, reading the
    // keys after it first.
    void fillAround(long index);

    bool readRow();
    bool fetchNext();
    void fetchAll();
    // What an open or a refresh does last: a dataset that can go back reads its rows (or keys)
    // to the end, which ends the statement's read.
    void readToTheEnd();
    void setCurrent(long index);
    void scrollTo(long index);
    void setState(TDataSetState state);
    void beginInsert(bool append);
    void noteChange(std::uint64_t id);
    long indexOf(const TBookmark& bookmark) const;
    bool stepForward();
    void checkBidirectional(const char* operation) const;
    static std::uint64_t newFieldsStamp();

    // The records and their values; declared before the list that points into it.
    RowBlocks<StoredRecord> rows_;
    // The records in their order.
    ChunkedList<StoredRecord*> records_;
    // Deleted rows kept for cached updates, in the order they were deleted.
    std::vector<Record> deleted_;
    // Ids in the order each record was first changed: the order updates are applied in.
    std::vector<std::uint64_t> changeLog_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<std::unique_ptr<TField>> fieldPool_;
    std::uint64_t fieldsStamp_ = newFieldsStamp();
    std::vector<TDataSource*> dataSources_;
    TDataSetState state_ = dsInactive;
    long current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool exhausted_ = true;
    // A row that failed to read while the rows were read to the end: raised once, when a reader
    // first goes past the rows read before it.
    std::exception_ptr failedRead_;
    bool modified_ = false;
    int disableCount_ = 0;
    bool pendingDataChange_ = false;
    std::uint64_t lastRecordId_ = 0;
    Record editBuffer_;
    long insertIndex_ = -1;
    bool uniDirectional_ = false;
    // Unidirectional: rows read since the rows (re)started; the current row is the last of them.
    long rowsRead_ = 0;
    // Unidirectional: the next row is read here, so a failing read leaves the current row whole.
    StoredRecord* spare_ = nullptr;
    // Where fetchRow packs a row before it is stored.
    PackedValues reading_;
    // Keys first: the field holding the key, and where fetchKeyedRows puts the rows it reads.
    int keyField_ = -1;
    std::vector<PackedValues> filling_;
    // A value of the shown record: unpacked when its turn is the record's; `at` is where it
    // starts in the row, known for the first shownPlaces_ values.
    struct ShownValue {
        Variant value;
        const std::byte* at = nullptr;
        std::uint64_t turn = 0;
    };
    // The record whose values are unpacked in shownValues_, as far as they were asked for.
    mutable const StoredRecord* shown_ = nullptr;
    mutable std::vector<ShownValue> shownValues_;
    mutable std::size_t shownPlaces_ = 0;
    mutable std::uint64_t shownTurn_ = 0;
};

}  // namespace zv

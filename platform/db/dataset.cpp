/*
 * Keeps a dataset's rows in memory, moves a cursor over them and edits one record at a time.
 * doOpen and fetchRow supply the rows; fetchNext packs each into a StoredRecord, and its values
 * are unpacked when asked for. Edit and Insert work in editBuffer_, which Post gives to doPost and
 * then packs into records_, and which Cancel discards. Changes still pending afterwards are
 * tracked by record status, changeLog_ and deleted_, for loggedChanges, acceptChanges or
 * revertChanges. State and cursor changes reach the data sources through dataEvent.
 */
#include "platform/db/dataset.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/db/dataset_events.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// A variant's value seen as a packed one: its text stays the variant's.
PackedCell cellOf(const Variant& v) {
    // A string cell views the variant's own text, so it lasts only while that variant is
    // unchanged. A type that is neither string nor of fixed size yields its type alone.
    const TVarType t = v.type();
    if (t == varString) return PackedCell{t, 0, v.textView()};
    if (Variant::fixedSize(t)) return PackedCell{t, v.bits(), {}};
    return PackedCell{t, 0, {}};
}

// One lasting null, so that functions returning a reference have something to refer to when there
// is no value.
const Variant& nullValue() {
    static const Variant v = Null();
    return v;
}

bool inEditModes(TDataSetState s) {
    return s == dsEdit || s == dsInsert;
}

}  // namespace

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
    // dataSetDestroyed does not call back into removeDataSource, so the list stays unchanged
    // during the loop.
    for (TDataSource* s : dataSources_) s->dataSetDestroyed();
}

void TDataSet::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open() {
    if (Active()) return;
    if (BeforeOpen) BeforeOpen(*this);
    clearRecords();
    // Fields of the same name and type survive reopening, with their handlers.
    fieldPool_ = std::move(fields_);
    fields_.clear();
    fieldsStamp_ = newFieldsStamp();
    try {
        doOpen();
        fieldPool_.clear();
        clearRecords();
        exhausted_ = false;
        // Read apart from the rest so that a failure on the very first row makes Open fail,
        // whereas readToTheEnd holds a later failure back. For a forward-only dataset this is the
        // one row read here.
        fetchNext();
        readToTheEnd();
        rowsRead_ = static_cast<long>(records_.size());
    } catch (...) {
        fieldPool_.clear();
        // An error while closing is swallowed, so the caller gets the one that made the opening
        // fail.
        try {
            doClose();
        } catch (...) {
        }
        clearRecords();
        exhausted_ = true;
        throw;
    }
    current_ = records_.empty() ? -1 : 0;
    bof_ = true;
    // An empty dataset is at both ends at once, so a loop that runs until the end does not start.
    eof_ = records_.empty();
    modified_ = false;
    setState(dsBrowse);
    dataEvent(deLayoutChange);
    if (AfterOpen) AfterOpen(*this);
    if (!records_.empty() && AfterScroll) AfterScroll(*this);
}

void TDataSet::Close() {
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    // An edit under way is dropped here, not posted; a caller that wants it kept must post first.
    modified_ = false;
    doClose();
    clearRecords();
    exhausted_ = true;
    rowsRead_ = 0;
    current_ = -1;
    eof_ = bof_ = true;
    setState(dsInactive);
    dataEvent(deLayoutChange);
    if (AfterClose) AfterClose(*this);
}

TField& TDataSet::Fields(int i) const {
    if (i < 0 || i >= FieldCount())
        throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return *fields_[static_cast<std::size_t>(i)];
}

TField* TDataSet::FindField(const std::string& name) const {
    // Names of another length never match: most fields are passed over without a compare.
    for (const auto& f : fields_)
        if (f->FieldName().size() == name.size() && SameText(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) const {
    if (TField* f = FindField(name)) return *f;
    throw EDatabaseError((Name.empty() ? std::string() : Name + ": ") + "Field '" + name +
                         "' not found");
}

TField& TDataSet::addField(const std::string& name, TFieldType type, int size) {
    int index = FieldCount();
    for (auto& f : fieldPool_) {
        // A reused field is moved out of the pool and leaves a null pointer behind, hence the test
        // of f before its use. An exact type match is needed too, or a new field is made.
        if (f && f->DataType() == type && f->FieldName().size() == name.size() &&
            SameText(f->FieldName(), name)) {
            f->setLayout(size, index);
            fields_.push_back(std::move(f));
            fieldsStamp_ = newFieldsStamp();
            return *fields_.back();
        }
    }
    fields_.push_back(std::make_unique<TField>(*this, name, type, size, index));
    fieldsStamp_ = newFieldsStamp();
    return *fields_.back();
}

void TDataSet::destroyFields() {
    fields_.clear();
    fieldsStamp_ = newFieldsStamp();
}

std::uint64_t TDataSet::newFieldsStamp() {
    // One counter serves all datasets, so a stamp is not shared by two field lists. The first one
    // given is 1, which leaves 0 free.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

bool TDataSet::fetchRow(PackedValues&) {
    return false;
}

void TDataSet::fetchKeyedRows(std::span<const std::span<const std::byte>> keys,
                              std::vector<PackedValues>& rows) {
    // Without an override each key gets an empty row, which fillAround then pads with nulls.
    rows.resize(keys.size());
    for (auto& r : rows) r.clear();
}

void TDataSet::clearRecords() {
    failedRead_ = nullptr;
    records_.clear();
    deleted_.clear();
    changeLog_.clear();
    spare_ = nullptr;
    forgetShown();
    // Released last: records_, spare_ and shown_ hold pointers into this storage and must be
    // emptied first.
    rows_.reset();
}

void TDataSet::releaseRow(StoredRecord* row) {
    // The shown record is known by its address. If the freed head were used for another record,
    // the old unpacked values would pass for the new one's.
    if (row == shown_) forgetShown();
    rows_.release(row);
}

void TDataSet::packRead(StoredRecord& stored, const PackedValues& row) {
    // The cached values and their places describe the bytes about to be overwritten.
    if (&stored == shown_) forgetShown();
    const auto bytes = row.bytes();
    if (bytes.size() > stored.room) {
        constexpr std::size_t kMostRoom = UINT32_MAX;
        if (bytes.size() > kMostRoom)
            throw EDatabaseError("Record too large: " + std::to_string(bytes.size()) + " bytes");
        // A row read again into the same head (a forward-only walk) grows by half at a time.
        const std::size_t room =
            stored.room ? std::min(bytes.size() + bytes.size() / 2, kMostRoom) : bytes.size();
        stored.packed = rows_.bytes(room);
        stored.room = static_cast<std::uint32_t>(room);
    }
    if (!bytes.empty()) std::memcpy(stored.packed, bytes.data(), bytes.size());
}

void TDataSet::pack(StoredRecord& stored, std::span<const Variant> values) {
    // reading_ is shared scratch space, also used by readRow. Missing values are packed as null,
    // so a row packed here has one value per field.
    reading_.clear();
    for (std::size_t i = 0; i < fields_.size(); ++i)
        reading_.add(i < values.size() ? values[i] : nullValue());
    packRead(stored, reading_);
}

// Reads the next row into reading_, one value per field (only the key, keys first); false when
// no row is left.
bool TDataSet::readRow() {
    reading_.clear();
    if (!fetchRow(reading_)) return false;
    if (!keysFirst())
        while (reading_.count() < fields_.size()) reading_.addNull();
    return true;
}

std::span<const std::byte> TDataSet::keyOf(const StoredRecord& r) {
    // The key is the first packed value, and skip moves `end` to just behind it. The span points
    // into the record's own bytes and copies nothing.
    const std::byte* end = r.packed;
    PackedValues::skip(end);
    return {r.packed, end};
}

const std::byte* TDataSet::rowOf(const StoredRecord& r) const {
    if (!keyOnly(r)) return r.packed;
    // The current record is the likeliest one, so its index is tried before the whole list is
    // searched. A record that is not in records_ cannot be filled and gives nullptr.
    long index = current_;
    if (index < 0 || index >= static_cast<long>(records_.size()) ||
        records_[static_cast<std::size_t>(index)] != &r) {
        index = -1;
        for (std::size_t i = 0; i < records_.size() && index < 0; ++i)
            if (records_[i] == &r) index = static_cast<long>(i);
    }
    // Reading a row is a cache of what the record shows: no value the dataset gives changes.
    if (index >= 0) const_cast<TDataSet*>(this)->fillAround(index);
    return keyOnly(r) ? nullptr : r.packed;
}

void TDataSet::fillAround(long index) {
    // The rows a grid paints around its current one, and those a forward walk reads next.
    constexpr long kWindow = 64;
    // A quarter of the window lies before the index. For index 100 the rows are 84 to 147. Near
    // the end it slides back: with 200 rows and index 195, `from` starts at 179, `end` is 200 and
    // `from` becomes 136.
    long from = std::max(0L, index - kWindow / 4);
    while (static_cast<long>(records_.size()) < from + kWindow && fetchNext()) {
    }
    const long end = std::min(from + kWindow, static_cast<long>(records_.size()));
    from = std::max(0L, end - kWindow);
    std::vector<StoredRecord*> wanted;
    std::vector<std::span<const std::byte>> keys;
    wanted.reserve(static_cast<std::size_t>(end - from));
    keys.reserve(static_cast<std::size_t>(end - from));
    for (long i = from; i < end; ++i) {
        StoredRecord* r = records_[static_cast<std::size_t>(i)];
        // Rows already read are left as they are, so overlapping windows ask for the missing ones
        // only.
        if (!keyOnly(*r)) continue;
        wanted.push_back(r);
        keys.push_back(keyOf(*r));
    }
    if (wanted.empty()) return;
    fetchKeyedRows(keys, filling_);
    PackedValues gone;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        // A fetch may give fewer rows than keys; `gone` stands in for those at the end and is
        // padded with nulls like an empty row.
        PackedValues& row = k < filling_.size() ? filling_[k] : gone;
        // A key whose row went (deleted, or out of the statement's filter since) reads empty.
        while (row.count() < fields_.size()) row.addNull();
        packRead(*wanted[k], row);
    }
}

std::vector<Variant> TDataSet::valuesOf(const StoredRecord& r) const {
    std::vector<Variant> values;
    values.reserve(fields_.size());
    // read moves `at` on to the next value, so one pass unpacks the whole row. When the row cannot
    // be had, every value is null.
    const std::byte* at = rowOf(r);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        values.push_back(at ? PackedValues::read(at) : Null());
    return values;
}

Variant TDataSet::valueAt(const StoredRecord& r, std::size_t index) const {
    // Walks the packed row directly and leaves the unpacked values of the shown record in place,
    // so a scan such as Locate's does not replace them.
    const std::byte* row = rowOf(r);
    if (!row || index >= fields_.size()) return Null();
    return PackedValues::readAt(row, index);
}

const Variant& TDataSet::valueOf(const StoredRecord& r, std::size_t index) const {
    if (index >= fields_.size()) return nullValue();
    // The shown record's row is whole: a read into it forgets it as shown.
    if ((shown_ != &r || shownValues_.size() != fields_.size()) && !show(r)) return nullValue();
    const ShownValue& v = shownValues_[index];
    if (v.turn != shownTurn_) unpackShown(index);
    return v.value;
}

bool TDataSet::show(const StoredRecord& r) const {
    if (!rowOf(r)) return false;
    if (shownValues_.size() != fields_.size()) shownValues_.assign(fields_.size(), ShownValue());
    // A new turn marks every value of the record before unread, with no pass over them.
    ++shownTurn_;
    shown_ = &r;
    // The first value starts where the row starts, which gives findPlace its point of departure.
    shownValues_[0].at = r.packed;
    shownPlaces_ = 1;
    return true;
}

const std::byte* TDataSet::findPlace(std::size_t index) const {
    // Values are found by walking the row; the places found so far are kept.
    while (shownPlaces_ <= index) {
        const std::byte* at = shownValues_[shownPlaces_ - 1].at;
        PackedValues::skip(at);
        shownValues_[shownPlaces_++].at = at;
    }
    return shownValues_[index].at;
}

void TDataSet::unpackShown(std::size_t index) const {
    const std::byte* at = placeOf(index);
    ShownValue& v = shownValues_[index];
    v.value = PackedValues::read(at);
    v.turn = shownTurn_;
    // Reading a value finds where the next one starts.
    if (index + 1 == shownPlaces_ && shownPlaces_ < shownValues_.size())
        shownValues_[shownPlaces_++].at = at;
}

bool TDataSet::fetchNext() {
    if (exhausted_) {
        // A failure kept by readToTheEnd surfaces here, when a caller asks for more rows than were
        // read. The exchange clears it, so it is raised once and later calls simply report the
        // end.
        if (failedRead_) std::rethrow_exception(std::exchange(failedRead_, nullptr));
        return false;
    }
    if (!readRow()) {
        exhausted_ = true;
        return false;
    }
    StoredRecord* row = rows_.add();
    try {
        if (keysFirst()) {
            // Only the key: the row is read when something reads the record.
            const auto key = reading_.bytes();
            // `room` stays 0 here, so packRead later gives the whole row new bytes instead of
            // writing over the key.
            row->packed = rows_.bytes(key.size());
            if (!key.empty()) std::memcpy(row->packed, key.data(), key.size());
        } else {
            packRead(*row, reading_);
        }
        row->id = newRecordId();
        records_.push_back(row);
    } catch (...) {
        // The head is not in any list yet, so nothing else would release it.
        releaseRow(row);
        throw;
    }
    return true;
}

void TDataSet::readToTheEnd() {
    // A statement stepped part-way holds a read open on the file, and a connection in the middle
    // of a read cannot wait for another job's write lock: a window left open while a person
    // thinks would make its own save fail. Keys first, only the keys are read here.
    if (uniDirectional_) return;
    try {
        // The rows read before a failure stay usable. The error waits in failedRead_ and, as
        // exhausted_ is set, no further row is asked of the statement.
        fetchAll();
    } catch (...) {
        failedRead_ = std::current_exception();
        exhausted_ = true;
    }
}

void TDataSet::fetchAll() {
    while (fetchNext()) {
    }
}

bool TDataSet::stepForward() {
    if (exhausted_) return false;
    if (!readRow()) {
        exhausted_ = true;
        return false;
    }
    // Two heads take turns. The new row is packed into the spare one and swapped in afterwards, so
    // a row that cannot be packed leaves the current record intact. Position 0 holds the current
    // row throughout.
    if (!spare_) spare_ = rows_.add();
    packRead(*spare_, reading_);
    spare_->id = newRecordId();
    // This is the case after First has cleared the records to start over: no old head exists to
    // swap with.
    if (records_.empty()) {
        records_.push_back(spare_);
        spare_ = nullptr;
    } else {
        std::swap(records_.front(), spare_);
    }
    ++rowsRead_;
    return true;
}

void TDataSet::checkBidirectional(const char* operation) const {
    if (uniDirectional_)
        throw EDatabaseError((Name.empty() ? std::string() : Name + ": ") +
                             "Operation not allowed on a unidirectional dataset (" + operation +
                             ")");
}

void TDataSet::setUniDirectional(bool on) {
    if (on == uniDirectional_) return;
    if (Active())
        throw EDatabaseError((Name.empty() ? std::string() : Name + ": ") +
                             "Cannot perform this operation on an open dataset");
    uniDirectional_ = on;
}

void TDataSet::checkCanModify() const {
    if (!CanModify()) throw EDatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::doPost(Record&, bool) {}

bool TDataSet::doDelete(Record&) {
    // True means that the record is gone for good; an override returns false to have Delete keep
    // it as a pending deletion.
    return true;
}

void TDataSet::setState(TDataSetState state) {
    if (state_ == state) return;
    state_ = state;
    dataEvent(deUpdateState);
}

void TDataSet::dataEvent(TDataEvent event, TField* field) {
    if (disableCount_ > 0) {
        // While controls are disabled, edits waiting in the controls are still collected and state
        // changes still pass, as sources track the state themselves. Anything except
        // deUpdateRecord is also remembered, so that EnableControls can announce it as one general
        // change.
        if (event != deUpdateRecord) pendingDataChange_ = true;
        if (event != deUpdateRecord && event != deUpdateState) return;
    }
    // A copy, since a handler may attach or detach a source during the loop.
    auto sources = dataSources_;
    for (TDataSource* s : sources) s->notify(event, field);
}

void TDataSet::addDataSource(TDataSource* source) {
    if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end())
        dataSources_.push_back(source);
}

void TDataSet::removeDataSource(TDataSource* source) {
    dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), source),
                       dataSources_.end());
}

void TDataSet::DisableControls() {
    ++disableCount_;
}

void TDataSet::EnableControls() {
    // Calls nest: two DisableControls need two EnableControls before the controls are refreshed,
    // and a surplus EnableControls does nothing.
    if (disableCount_ > 0 && --disableCount_ == 0 && pendingDataChange_) {
        pendingDataChange_ = false;
        dataEvent(deDataSetChange);
    }
}

// ---- values -------------------------------------------------------------------------------

const Variant& TDataSet::fieldValue(int index) const {
    if (index < 0) return nullValue();
    const auto i = static_cast<std::size_t>(index);
    // While editing, readers see the buffer, with what was typed so far; the stored row keeps the
    // values from before the edit.
    if (inEditModes(state_))
        return i < editBuffer_.values.size() ? editBuffer_.values[i] : nullValue();
    if (current_ < 0 || current_ >= static_cast<long>(records_.size())) return nullValue();
    return valueOf(*records_[static_cast<std::size_t>(current_)], i);
}

const std::byte* TDataSet::currentRow() const {
    // The values of an edit live unpacked in editBuffer_, so no packed row can stand for them.
    if (inEditModes(state_) || current_ < 0 || current_ >= static_cast<long>(records_.size()))
        return nullptr;
    return rowOf(*records_[static_cast<std::size_t>(current_)]);
}

PackedCell TDataSet::fieldCell(int index) const {
    if (index < 0) return {};
    const auto i = static_cast<std::size_t>(index);
    if (inEditModes(state_)) {
        if (i >= editBuffer_.values.size()) return {};
        return cellOf(editBuffer_.values[i]);
    }
    if (current_ < 0 || current_ >= static_cast<long>(records_.size()) || i >= fields_.size())
        return {};
    const StoredRecord& r = *records_[static_cast<std::size_t>(current_)];
    // Shares the shown record and its known places with valueOf, but reads the cell from the
    // packed bytes without building a Variant.
    if ((shown_ != &r || shownValues_.size() != fields_.size()) && !show(r)) return {};
    const std::byte* at = placeOf(i);
    const PackedCell c = PackedValues::cell(at);
    // Reading a value finds where the next one starts.
    if (i + 1 == shownPlaces_ && shownPlaces_ < shownValues_.size())
        shownValues_[shownPlaces_++].at = at;
    return c;
}

const Variant& TDataSet::fieldOldValue(int index) const {
    if (state_ == dsInsert || index < 0) return nullValue();
    if (current_ < 0 || current_ >= static_cast<long>(records_.size())) return nullValue();
    const StoredRecord& r = *records_[static_cast<std::size_t>(current_)];
    if (r.status == usInserted) return nullValue();
    const auto i = static_cast<std::size_t>(index);
    // After an earlier pending change `original` holds the first values. Without one the stored
    // row is itself the old record, even during an edit, which touches only the buffer.
    if (r.changes && !r.changes->original.empty())
        return i < r.changes->original.size() ? r.changes->original[i] : nullValue();
    return valueOf(r, i);
}

bool TDataSet::fieldModified(int index) const {
    const std::vector<bool>* changed = nullptr;
    // During an edit the flags are those of the buffer; otherwise they are those saved with the
    // record by its last post.
    if (inEditModes(state_))
        changed = &editBuffer_.changed;
    else if (current_ >= 0 && current_ < static_cast<long>(records_.size()))
        if (const auto& c = records_[static_cast<std::size_t>(current_)]->changes)
            changed = &c->changed;
    return changed && index >= 0 && index < static_cast<int>(changed->size()) &&
           (*changed)[static_cast<std::size_t>(index)];
}

void TDataSet::setStoredFieldValue(TField& field, const Variant& value) {
    if (state_ == dsInsert || current_ < 0 || current_ >= static_cast<long>(records_.size()))
        return;
    auto i = static_cast<std::size_t>(field.Index());
    StoredRecord& r = *records_[static_cast<std::size_t>(current_)];
    // An inserted record has no stored values from before, so there is nothing to correct.
    if (r.status == usInserted) return;
    if (i < fields_.size()) {
        // Values are packed one behind the other, so one of another length would shift those after
        // it: the whole row is unpacked and packed again.
        std::vector<Variant> values = valuesOf(r);
        values[i] = value;
        pack(r, values);
    }
    // The row, its original and the edit buffer all take the value, and neither `changed` nor
    // modified_ is set. The value therefore counts as what was read, not as an edit to be posted.
    if (r.changes && i < r.changes->original.size()) r.changes->original[i] = value;
    storedValueSet(r.id, i, value);
    if (inEditModes(state_) && i < editBuffer_.values.size()) editBuffer_.values[i] = value;
    dataEvent(deFieldChange, &field);
}

// ---- records ------------------------------------------------------------------------------

TDataSet::Record TDataSet::copyOf(const StoredRecord& r) const {
    Record copy;
    copy.id = r.id;
    copy.status = r.status;
    copy.values = valuesOf(r);
    if (r.changes) {
        copy.original = r.changes->original;
        copy.changed = r.changes->changed;
    }
    return copy;
}

void TDataSet::store(StoredRecord& stored, Record&& record) {
    // The allocation and the packing, which may fail, come before id, status and changes are
    // replaced. The values are read but not moved out of `record`; Post relies on that to take
    // their room back.
    std::unique_ptr<RecordChanges> changes;
    if (!record.original.empty() || !record.changed.empty())
        changes = std::make_unique<RecordChanges>(
            RecordChanges{std::move(record.original), std::move(record.changed)});
    pack(stored, record.values);
    stored.id = record.id;
    stored.status = record.status;
    stored.changes = std::move(changes);
}

TDataSet::StoredRecord* TDataSet::newStored(Record&& record) {
    StoredRecord* stored = rows_.add();
    try {
        store(*stored, std::move(record));
    } catch (...) {
        releaseRow(stored);
        throw;
    }
    return stored;
}

std::vector<TDataSet::Record> TDataSet::loggedChanges() const {
    std::unordered_map<std::uint64_t, const StoredRecord*> stored;
    std::unordered_map<std::uint64_t, const Record*> gone;
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->status != usUnmodified) stored.emplace(records_[i]->id, records_[i]);
    for (const auto& r : deleted_) gone.emplace(r.id, &r);
    std::vector<Record> changes;
    // The result follows the order in which records were first changed, whatever their place in
    // the dataset. An id found neither among the changed records nor among the deleted ones is
    // passed over.
    for (std::uint64_t id : changeLog_) {
        if (auto it = stored.find(id); it != stored.end())
            changes.push_back(copyOf(*it->second));
        else if (auto g = gone.find(id); g != gone.end())
            changes.push_back(*g->second);
    }
    return changes;
}

void TDataSet::acceptChanges() {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // The present values stay and become the base from which later edits are measured.
        records_[i]->status = usUnmodified;
        records_[i]->changes.reset();
    }
    deleted_.clear();
    changeLog_.clear();
}

void TDataSet::revertChanges() {
    // What may fail (room for the list, rows for the deleted records) comes before any change.
    decltype(records_) kept;
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->status != usInserted) kept.push_back(records_[i]);
    const std::size_t stored = kept.size();
    try {
        for (const Record& gone : deleted_) {
            Record back = gone;
            // A record that was edited and then deleted returns with its values from before the
            // edit. Restored records are added at the end, not at their former place.
            if (!back.original.empty()) back.values = std::move(back.original);
            back.original.clear();
            back.changed.clear();
            back.status = usUnmodified;
            kept.push_back(newStored(std::move(back)));
        }
    } catch (...) {
        for (std::size_t i = stored; i < kept.size(); ++i) releaseRow(kept[i]);
        throw;
    }
    for (std::size_t i = 0; i < records_.size(); ++i) {
        StoredRecord* r = records_[i];
        if (r->status == usInserted) {
            releaseRow(r);
            continue;
        }
        if (r->status == usModified && r->changes && !r->changes->original.empty())
            pack(*r, r->changes->original);
        r->changes.reset();
        r->status = usUnmodified;
    }
    records_ = std::move(kept);
    deleted_.clear();
    changeLog_.clear();
}

void TDataSet::setFieldValue(TField& field, Variant value) {
    if (!inEditModes(state_))
        throw EDatabaseError((Name.empty() ? std::string() : Name + ": ") +
                             "Dataset not in edit or insert mode");
    auto i = static_cast<std::size_t>(field.Index());
    // Grows the buffer to one value per field, so the write below stays in range.
    if (i >= editBuffer_.values.size()) editBuffer_.values.resize(fields_.size(), Null());
    if (!field.OnValidate) {
        editBuffer_.values[i] = std::move(value);
    } else {
        // The new value is in the buffer while OnValidate runs, so the handler reads it through
        // the field. If it throws, the previous value returns and neither the `changed` flag nor
        // modified_ is touched.
        Variant previous = std::move(editBuffer_.values[i]);
        editBuffer_.values[i] = std::move(value);
        try {
            field.OnValidate(field);
        } catch (...) {
            editBuffer_.values[i] = std::move(previous);
            throw;
        }
    }
    if (editBuffer_.changed.size() < fields_.size()) editBuffer_.changed.resize(fields_.size());
    // Set on each assignment, even when the new value equals the old one.
    editBuffer_.changed[i] = true;
    modified_ = true;
    dataEvent(deFieldChange, &field);
    if (field.OnChange) field.OnChange(field);
}

TUpdateStatus TDataSet::UpdateStatus() const {
    if (state_ == dsInsert) return usInserted;
    if (current_ < 0 || current_ >= static_cast<long>(records_.size())) return usUnmodified;
    return records_[static_cast<std::size_t>(current_)]->status;
}

// ---- navigation ---------------------------------------------------------------------------

void TDataSet::setCurrent(long index) {
    current_ = index;
    dataEvent(deDataSetScroll);
}

void TDataSet::scrollTo(long index) {
    if (BeforeScroll) BeforeScroll(*this);
    eof_ = bof_ = false;
    setCurrent(index);
    if (AfterScroll) AfterScroll(*this);
}

void TDataSet::First() {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    // With one row read or none, a forward-only dataset still stands at its start and need not run
    // again. Beyond that the statement must restart, and checkBidirectional raises the error when
    // it cannot.
    if (uniDirectional_ && rowsRead_ > 1) {
        if (!restartRows()) checkBidirectional("First");
        clearRecords();
        current_ = -1;
        rowsRead_ = 0;
        exhausted_ = false;
        stepForward();
    } else if (records_.empty()) {
        fetchNext();
    }
    bof_ = true;
    eof_ = records_.empty();
    setCurrent(records_.empty() ? -1 : 0);
    if (AfterScroll) AfterScroll(*this);
}

void TDataSet::Last() {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    checkBidirectional("Last");
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    fetchAll();
    // Last sets eof_ at once, although the cursor is on a record; MoveBy sets it only when asked
    // to go past the last one.
    eof_ = true;
    bof_ = records_.empty();
    setCurrent(static_cast<long>(records_.size()) - 1);
    if (AfterScroll) AfterScroll(*this);
}

int TDataSet::MoveBy(int distance) {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    if (distance < 0) checkBidirectional("Prior");
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    int moved = 0;
    long pos = current_;
    // With 10 rows and the cursor at index 7, MoveBy(5) reaches index 9, finds no more, sets eof_
    // and returns 2. Landing exactly on the last row leaves eof_ false, so a loop that tests eof_
    // after Next still visits that row.
    if (distance > 0 && !eof_) {
        bof_ = false;
        while (moved < distance) {
            if (uniDirectional_) {
                if (!stepForward()) {
                    eof_ = true;
                    break;
                }
                ++moved;
            } else if (pos + 1 < static_cast<long>(records_.size()) || fetchNext()) {
                ++pos;
                ++moved;
            } else {
                eof_ = true;
                break;
            }
        }
    } else if (distance < 0 && !bof_) {
        eof_ = false;
        while (moved > distance) {
            if (pos > 0) {
                --pos;
                --moved;
            } else {
                bof_ = true;
                break;
            }
        }
    }
    // A forward-only step replaces the record at position 0 and pos does not change, so there the
    // count of moves tells that the sources must be notified.
    if (pos != current_ || (uniDirectional_ && moved > 0)) setCurrent(pos);
    if (AfterScroll) AfterScroll(*this);
    return moved;
}

void TDataSet::Next() {
    MoveBy(1);
}

void TDataSet::Prior() {
    MoveBy(-1);
}

bool TDataSet::IsEmpty() {
    if (!Active()) return true;
    // The record being inserted counts, though it is in the buffer and not yet in records_.
    if (state_ == dsInsert) return false;
    if (records_.empty()) fetchNext();
    return records_.empty();
}

int TDataSet::RecordCount() {
    if (!Active()) return 0;
    // A forward-only dataset keeps no rows behind it, so this is the number read so far, not the
    // size of the result.
    if (uniDirectional_) return static_cast<int>(rowsRead_);
    fetchAll();
    return static_cast<int>(records_.size());
}

int TDataSet::RecNo() const {
    if (!Active() || state_ == dsInsert) return 0;
    if (uniDirectional_) return current_ < 0 ? 0 : static_cast<int>(rowsRead_);
    return static_cast<int>(current_ + 1);
}

void TDataSet::SetRecNo(int recNo) {
    checkBidirectional("RecNo");
    if (recNo < 1) return;
    CheckBrowseMode();
    // A number beyond the last row leaves the cursor where it is, but CheckBrowseMode has by then
    // ended any edit.
    while (static_cast<long>(records_.size()) < recNo && fetchNext()) {
    }
    if (recNo <= static_cast<long>(records_.size())) scrollTo(recNo - 1);
}

TBookmark TDataSet::GetBookmark() const {
    checkBidirectional("GetBookmark");
    if (current_ < 0 || current_ >= static_cast<long>(records_.size())) return {};
    return {records_[static_cast<std::size_t>(current_)]->id, current_};
}

long TDataSet::indexOf(const TBookmark& bookmark) const {
    if (!bookmark) return -1;
    // The place is a hint, trusted only when the id there still matches. After inserts or
    // deletions before it, the search by id finds the record at its new place.
    if (bookmark.place >= 0 && bookmark.place < static_cast<long>(records_.size()) &&
        records_[static_cast<std::size_t>(bookmark.place)]->id == bookmark.id)
        return bookmark.place;
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->id == bookmark.id) return static_cast<long>(i);
    return -1;
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
    return !uniDirectional_ && indexOf(bookmark) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    checkBidirectional("GotoBookmark");
    CheckBrowseMode();
    // Looked up after CheckBrowseMode, because posting an insert there can shift the records.
    long i = indexOf(bookmark);
    if (i < 0) throw EDatabaseError("Record not found");
    scrollTo(i);
}

namespace {

bool sameKey(const TField& field, const Variant& stored, const Variant& key, TLocateOptions opts) {
    // Two empty values match, and an empty one does not match a filled one; no conversion is tried
    // on either.
    if (VarIsClear(key) || VarIsClear(stored)) return VarIsClear(key) && VarIsClear(stored);
    try {
        switch (field.DataType()) {
            case ftString:
            case ftMemo: {
                std::string a = stored.AsString();
                std::string b = key.AsString();
                if (opts & loCaseInsensitive) {
                    a = AnsiUpperCase(a);
                    b = AnsiUpperCase(b);
                }
                // The key must be a prefix of the stored text: "SAO" finds "SAO PAULO". This
                // option has effect in the text branch alone.
                if (opts & loPartialKey) return a.compare(0, b.size(), b) == 0;
                return a == b;
            }
            case ftDate:
            case ftTime:
            case ftDateTime:
                return stored.AsDateTime() == key.AsDateTime();
            case ftBCD:
            case ftCurrency:
                return stored.AsCurrency() == key.AsCurrency();
            default:
                if (VarIsStr(stored)) return stored.AsString() == key.AsString();
                // Compared as floating point with a tolerance of 1e-9, so 0.1 + 0.2 matches 0.3
                // despite the rounding of binary fractions.
                return std::fabs(stored.AsFloat() - key.AsFloat()) < 1e-9;
        }
    } catch (const Exception&) {
        // A key that cannot be converted to the field's type, such as letters for a number, counts
        // as no match instead of stopping the search.
        return false;
    }
}

}  // namespace

bool TDataSet::Locate(const std::string& keyFields, const Variant& keyValues,
                      TLocateOptions options) {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    checkBidirectional("Locate");
    CheckBrowseMode();
    std::vector<TField*> keys;
    std::string rest = keyFields;
    while (!rest.empty()) {
        auto semi = rest.find(';');
        // "A; B" gives the fields A and B: blanks around a name are trimmed and empty parts
        // skipped. An unknown name raises in FieldByName.
        std::string name = Trim(rest.substr(0, semi));
        if (!name.empty()) keys.push_back(&FieldByName(name));
        rest = semi == std::string::npos ? std::string() : rest.substr(semi + 1);
    }
    if (keys.empty()) return false;
    std::vector<Variant> values;
    if (keys.size() == 1) {
        // A single field takes a plain value or an array of one; several fields need an array with
        // exactly one value each, in the order of the names.
        values.push_back(keyValues.isArray() && keyValues.arraySize() == 1 ? keyValues[0]
                                                                           : keyValues);
    } else {
        if (!keyValues.isArray() || keyValues.arraySize() != keys.size())
            throw EDatabaseError("Locate: " + std::to_string(keys.size()) + " key values expected");
        for (std::size_t i = 0; i < keys.size(); ++i) values.push_back(keyValues[i]);
    }
    fetchAll();
    for (std::size_t r = 0; r < records_.size(); ++r) {
        const StoredRecord& rec = *records_[r];
        bool match = true;
        for (std::size_t k = 0; k < keys.size() && match; ++k) {
            const int field = keys[k]->Index();
            // Keys first, the key is compared without reading the row.
            if (keyOnly(rec) && field == keyField_) {
                match = sameKey(*keys[k], PackedValues::readAt(rec.packed, 0), values[k], options);
                continue;
            }
            // The index is known here, so the window is filled directly, without the search rowOf
            // would make. In a scan from row 0 this reads rows 0 to 63, and the next fill, at row
            // 64, adds 64 to 111.
            if (keyOnly(rec)) fillAround(static_cast<long>(r));
            match = sameKey(*keys[k], valueAt(rec, static_cast<std::size_t>(field)), values[k],
                            options);
        }
        if (match) {
            // The cursor moves on a match only; a search that finds nothing leaves it in place.
            scrollTo(static_cast<long>(r));
            return true;
        }
    }
    return false;
}

// ---- editing ------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode() {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    if (!inEditModes(state_)) return;
    // Must come before the test of modified_: a control may write its pending text into a field
    // only now, which turns a cancel into a post. An insert in which nothing was set is dropped.
    dataEvent(deUpdateRecord);
    if (modified_)
        Post();
    else
        Cancel();
}

void TDataSet::Edit() {
    if (inEditModes(state_)) return;
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    checkBidirectional("Edit");
    if (IsEmpty()) {
        Insert();
        return;
    }
    checkCanModify();
    if (BeforeEdit) BeforeEdit(*this);
    // The edit works on a copy, so cancelling needs only to discard the buffer. The `changed`
    // flags start afresh for this edit.
    editBuffer_ = copyOf(*records_[static_cast<std::size_t>(current_)]);
    editBuffer_.changed.assign(fields_.size(), false);
    modified_ = false;
    setState(dsEdit);
    if (AfterEdit) AfterEdit(*this);
}

void TDataSet::beginInsert(bool append) {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    checkBidirectional(append ? "Append" : "Insert");
    CheckBrowseMode();
    checkCanModify();
    if (BeforeInsert) BeforeInsert(*this);
    if (BeforeScroll) BeforeScroll(*this);
    // Appending needs the true end, so unread rows are fetched before the size is taken as the
    // insert position.
    if (append) fetchAll();
    // The buffer's room is kept: a run of appends asks for no memory of its own per record.
    editBuffer_.id = newRecordId();
    editBuffer_.values.assign(fields_.size(), Null());
    editBuffer_.original.clear();
    editBuffer_.changed.assign(fields_.size(), false);
    editBuffer_.status = usInserted;
    // With 5 records and the cursor at 2, Insert aims at 2, before the current record, and Append
    // at 5. current_ itself waits for Post, so Cancel can return to the same record.
    insertIndex_ = append || current_ < 0 ? static_cast<long>(records_.size()) : current_;
    setState(dsInsert);
    try {
        // Runs in dsInsert so that the handler may assign defaults. modified_ is cleared after it,
        // so a record holding nothing but defaults is cancelled by CheckBrowseMode, not posted. If
        // the handler throws, the state goes back to dsBrowse.
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        setState(dsBrowse);
        throw;
    }
    modified_ = false;
    dataEvent(deDataSetChange);
    if (AfterInsert) AfterInsert(*this);
    if (AfterScroll) AfterScroll(*this);
}

void TDataSet::Insert() {
    beginInsert(false);
}

void TDataSet::Append() {
    beginInsert(true);
}

void TDataSet::noteChange(std::uint64_t id) {
    // A record edited several times stays in the log once, at the place of its first change.
    if (std::find(changeLog_.begin(), changeLog_.end(), id) == changeLog_.end())
        changeLog_.push_back(id);
}

void TDataSet::Post() {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    if (!inEditModes(state_)) return;
    dataEvent(deUpdateRecord);
    // Comes after the controls have written their text but before BeforePost, so that handler
    // cannot supply a missing required value.
    for (const auto& f : fields_)
        if (f->Required && VarIsClear(editBuffer_.values[static_cast<std::size_t>(f->Index())]))
            throw EDatabaseError("Field '" + f->FieldName() + "' must have a value");
    if (BeforePost) BeforePost(*this);
    if (state_ == dsInsert) {
        // The buffer is taken, not copied; a refused post gives it back for the next try.
        Record r = std::move(editBuffer_);
        try {
            doPost(r, true);
        } catch (...) {
            editBuffer_ = std::move(r);
            throw;
        }
        // Clamped, because records may have gone since the insert began; a position past the end
        // becomes an append.
        auto at = std::min<long>(insertIndex_, static_cast<long>(records_.size()));
        StoredRecord* row = newStored(std::move(r));
        // The values are packed in the row now: their room serves the next insert.
        editBuffer_.values = std::move(r.values);
        editBuffer_.values.clear();
        try {
            records_.insert(static_cast<std::size_t>(at), row);
        } catch (...) {
            releaseRow(row);
            throw;
        }
        // A new record cannot be in the log yet.
        if (records_[static_cast<std::size_t>(at)]->status != usUnmodified)
            changeLog_.push_back(records_[static_cast<std::size_t>(at)]->id);
        current_ = at;
    } else {
        // A copy is posted: if doPost throws, the buffer and the edit state remain and the user
        // can correct the record and post again.
        Record r = editBuffer_;
        StoredRecord& stored = *records_[static_cast<std::size_t>(current_)];
        // Taken at the first change only. If a value goes from 10 to 20 and later to 30 while
        // still pending, `original` keeps 10. A record that is itself a pending insert has no
        // original.
        if (r.original.empty() && r.status != usInserted) r.original = valuesOf(stored);
        doPost(r, false);
        store(stored, std::move(r));
        // doPost works on the record and may change its status; whatever is not usUnmodified
        // afterwards counts as a pending change.
        if (stored.status != usUnmodified) noteChange(stored.id);
    }
    eof_ = bof_ = false;
    modified_ = false;
    setState(dsBrowse);
    dataEvent(deDataSetChange);
    if (AfterPost) AfterPost(*this);
}

void TDataSet::Cancel() {
    if (!inEditModes(state_)) return;
    if (BeforeCancel) BeforeCancel(*this);
    bool wasInsert = state_ == dsInsert;
    editBuffer_ = Record{};
    modified_ = false;
    setState(dsBrowse);
    if (wasInsert && current_ >= static_cast<long>(records_.size()))
        current_ = static_cast<long>(records_.size()) - 1;
    // A cancelled insert changes the rows that are displayed, whereas a cancelled edit concerns
    // the current record alone.
    dataEvent(wasInsert ? deDataSetChange : deRecordChange);
    if (AfterCancel) AfterCancel(*this);
}

void TDataSet::Delete() {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    // The record being inserted was never stored, so deleting it amounts to cancelling the insert.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    checkBidirectional("Delete");
    if (IsEmpty()) throw EDatabaseError("Cannot perform this operation on an empty dataset");
    checkCanModify();
    if (state_ == dsEdit) {
        editBuffer_ = Record{};
        modified_ = false;
        setState(dsBrowse);
    }
    if (BeforeDelete) BeforeDelete(*this);
    if (BeforeScroll) BeforeScroll(*this);
    Record r = copyOf(*records_[static_cast<std::size_t>(current_)]);
    bool removed = doDelete(r);
    if (!removed) {
        // A pending insert that is deleted leaves nothing to write, so its log entry goes too.
        // Another record moves to deleted_ with its original values, which revertChanges needs to
        // bring it back.
        if (r.status == usInserted) {
            changeLog_.erase(std::remove(changeLog_.begin(), changeLog_.end(), r.id),
                             changeLog_.end());
        } else {
            if (r.original.empty()) r.original = r.values;
            r.status = usDeleted;
            noteChange(r.id);
            deleted_.push_back(std::move(r));
        }
    }
    // Released before the erase, while records_ still holds the pointer to it.
    releaseRow(records_[static_cast<std::size_t>(current_)]);
    records_.erase(static_cast<std::size_t>(current_));
    // The next record has moved into the deleted one's place, so current_ usually stays. After the
    // last one a further row is tried, then the cursor steps back; an empty list gives -1.
    if (current_ >= static_cast<long>(records_.size())) {
        if (!fetchNext()) current_ = static_cast<long>(records_.size()) - 1;
    }
    eof_ = records_.empty();
    bof_ = records_.empty();
    dataEvent(deDataSetChange);
    if (AfterDelete) AfterDelete(*this);
    if (AfterScroll) AfterScroll(*this);
}

void TDataSet::Refresh() {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    checkBidirectional("Refresh");
    CheckBrowseMode();
    // Loading the rows again would clear the log and the cached changes with them.
    if (!changeLog_.empty()) throw EDatabaseError("Cannot refresh a dataset with pending updates");
    if (BeforeRefresh) BeforeRefresh(*this);
    // Rows that cannot be read again stay as they are, and the controls are merely told to redraw.
    if (!reloadable()) {
        dataEvent(deDataSetChange);
        if (AfterRefresh) AfterRefresh(*this);
        return;
    }
    long keep = current_;
    fieldPool_ = std::move(fields_);
    fields_.clear();
    fieldsStamp_ = newFieldsStamp();
    doClose();
    clearRecords();
    doOpen();
    fieldPool_.clear();
    clearRecords();
    exhausted_ = false;
    // Reads as far as the former position before readToTheEnd, so a failure among these rows is
    // raised here and not held back.
    while (static_cast<long>(records_.size()) <= keep && fetchNext()) {
    }
    readToTheEnd();
    if (records_.empty())
        current_ = -1;
    else
        current_ = std::min<long>(std::max<long>(keep, 0), static_cast<long>(records_.size()) - 1);
    eof_ = records_.empty();
    bof_ = current_ <= 0;
    dataEvent(deDataSetChange);
    if (AfterRefresh) AfterRefresh(*this);
}

}  // namespace zv

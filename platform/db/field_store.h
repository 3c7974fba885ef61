#pragma once

#include "platform/db/row_blocks.h"
#include "platform/rtl/variant.h"

namespace zv {

class TDataSet;
class TField;

// What a field reads and writes its value through: the current record of its dataset, or the
// edit buffer while the dataset edits or inserts.
class FieldStore {
  public:
    // The dataset the fields belong to.
    virtual TDataSet& fieldsDataSet() = 0;
    virtual const Variant& fieldValue(int index) const = 0;
    // The same value where it lies, no variant made; its text is valid until the row changes.
    virtual PackedCell fieldCell(int index) const = 0;
    // As read from the database or last applied.
    virtual const Variant& fieldOldValue(int index) const = 0;
    virtual void setFieldValue(TField& field, Variant value) = 0;
    // Written since the record was read.
    virtual bool fieldModified(int index) const = 0;

  protected:
    ~FieldStore() = default;
};

}  // namespace zv

/*
 * Builds the fields of an in-memory dataset from its stored definitions when it opens, and can
 * drop the rows while it stays open.
 */
#include "platform/db/memory_dataset.h"

namespace zv {

TMemoryDataset::~TMemoryDataset() = default;

void TMemoryDataset::addFieldDef(const std::string& name, TFieldType type, int size,
                                 bool required) {
    fieldDefs_.push_back({name, type, size, required});
}

void TMemoryDataset::doOpen() {
    for (const auto& d : fieldDefs_) addField(d.Name, d.DataType, d.Size).Required = d.Required;
}

void TMemoryDataset::EmptyDataSet() {
    // A closed dataset is left as it is.
    if (!Active()) return;
    Cancel();
    clearRecords();
    First();
    dataEvent(deDataSetChange);
}

}  // namespace zv

#pragma once

#include <string>
#include <vector>

#include "platform/db/dataset.h"

namespace zv {

struct TFieldDef {
    std::string Name;
    TFieldType DataType = ftString;
    int Size = 0;
    bool Required = false;
};

// A dataset whose rows live only in memory (the host's work datasets). Define the fields with
// FieldDefs, then Open (or CreateDataSet); closing discards the rows.
class TMemoryDataset : public TDataSet {
  public:
    TMemoryDataset() = default;
    ~TMemoryDataset() override;

    std::vector<TFieldDef>& FieldDefs() { return fieldDefs_; }
    void addFieldDef(const std::string& name, TFieldType type, int size = 0, bool required = false);
    void CreateDataSet() { Open(); }
    // Removes every row, staying open.
    void EmptyDataSet();

  protected:
    void doOpen() override;

  private:
    std::vector<TFieldDef> fieldDefs_;
};

}  // namespace zv

#pragma once

#include "platform/db/dataset.h"
#include "platform/db/dataset_events.h"

namespace zv {

// What a data-aware control implements to follow its data source.
class TDataLink {
  public:
    virtual ~TDataLink();
    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const;
    bool Editing() const;

    // Open or close of the dataset.
    virtual void ActiveChanged() {}
    // Rows changed, or the record moved.
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled() { DataSetChanged(); }
    // A field (or, with nullptr, the whole record) changed.
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void EditingChanged() {}
    // Before a post: write pending edits into the fields.
    virtual void UpdateData() {}

  private:
    friend class TDataSource;
    TDataSource* source_ = nullptr;
};

}  // namespace zv

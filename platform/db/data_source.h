#pragma once

#include <functional>
#include <vector>

#include "platform/db/dataset.h"

namespace zv {

class TDataSource;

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

// Links one dataset to the controls that show it.
class TDataSource {
  public:
    TDataSource() = default;
    explicit TDataSource(TDataSet* dataSet);
    virtual ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    std::string Name;
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    TDataSetState State() const { return dataSet_ ? dataSet_->State() : dsInactive; }
    bool Enabled = true;
    bool AutoEdit = true;
    // Puts the dataset into edit state when a control starts editing (AutoEdit).
    void Edit();

    std::function<void(TDataSource&)> OnStateChange;
    // Field nullptr: the record or the rows changed as a whole.
    std::function<void(TDataSource&, TField*)> OnDataChange;
    std::function<void(TDataSource&)> OnUpdateData;

    void addLink(TDataLink* link);
    void removeLink(TDataLink* link);
    // Called by the dataset.
    void notify(TDataEvent event, TField* field);
    void dataSetDestroyed();

  private:
    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
    TDataSetState lastState_ = dsInactive;
};

}  // namespace zv
